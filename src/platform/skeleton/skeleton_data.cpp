/*
 * Turns a skeleton's JSON document into SkeletonData and answers lookups by name on the result.
 * SkeletonData::Parse runs a SkeletonParser that reads bones, slots, skins and animations in that
 * order, replacing names by indices into what was read before. The first error ends the parse with
 * a message that gives the JSON path, and the half-filled data is dropped. Bones and slots stay in
 * document order because their index is their identity, while animations and the skins after the
 * default one are sorted for binary search.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

namespace {

// JSON pointer escaping, so a path into a member named "a/b" still reads back unambiguously.
std::string Join(const std::string& path, std::string_view key) {
  // Escaping the tilde as well keeps the two cases apart: the key "a/b" gives "a~1b", while a key
  // that really reads "a~1b" gives "a~01b".
  std::string out = path + "/";
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Join(const std::string& path, size_t index) {
  return path + "/" + std::to_string(index);
}

template <typename T>
void SortByName(std::vector<T>& items) {
  std::sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.name < b.name; });
}

// Needs items sorted by SortByName. lower_bound only finds the first name not less than the one
// wanted, so the name is compared again before a pointer is returned; nullptr means not found. The
// pointer is good only as long as the vector does not change.
template <typename T>
const T* FindByName(const std::vector<T>& items, std::string_view name) {
  auto it = std::lower_bound(items.begin(), items.end(), name,
                             [](const T& item, std::string_view n) { return item.name < n; });
  return it != items.end() && it->name == name ? &*it : nullptr;
}

// A linear search, since bones and slots are not sorted by name. Returns the index of the first
// match or -1, which callers test for.
template <typename T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The outer vector is indexed by slot and each map by attachment name, so the same name can stand
// for different pictures on different slots. An index out of range finds nothing.
const AttachmentData* Skin::Find(int slot, std::string_view attachmentName) const {
  if (slot < 0 || static_cast<size_t>(slot) >= attachments.size()) return nullptr;
  const auto& map = attachments[static_cast<size_t>(slot)];
  auto it = map.find(attachmentName);
  return it != map.end() ? &it->second : nullptr;
}

/// Reads one skeleton document into SkeletonData, stopping at the first error.
class SkeletonParser {
 public:
  SkeletonParser(std::string_view sourceName, SkeletonData& data) : source(sourceName), out(data) {}

  bool Parse(const json& root) {
    if (!IsObject(root, "")) return false;
    if (!Number(root, "", "width", out.width, true) ||
        !Number(root, "", "height", out.height, true)) {
      return false;
    }
    // Number has already refused anything but numbers, so only the sign and zero are left to check
    // here.
    if (out.width <= 0 || out.height <= 0) return Fail("", "width and height must be positive");
    // The order matters: slots look up bones, skins look up slots, and animations look up both.
    // The chain stops at the first step that returns false, so its error message is not
    // overwritten.
    return ParseBones(root) && ParseSlots(root) && ParseSkins(root) && ParseAnimations(root);
  }

  std::string error;

 private:
  // Always returns false, so a check can be written as "condition || Fail(...)" or "return
  // Fail(...)". With source "hero.json" a message reads: hero.json: /bones/2/parent: unknown bone
  // "arm". An empty path means the document root and is shown as "/".
  bool Fail(const std::string& path, std::string_view message) {
    error = fmt::format("{}: {}: {}", source, path.empty() ? "/" : path, message);
    return false;
  }

  bool IsObject(const json& j, const std::string& path) {
    return j.is_object() || Fail(path, "expected an object");
  }
  bool IsArray(const json& j, const std::string& path) {
    return j.is_array() || Fail(path, "expected an array");
  }

  // Refuses members outside the list, so a misspelt timeline such as "rotation" is an error
  // instead of an animation that silently lacks it. Only animations and their timelines are
  // checked this way; unknown members elsewhere are ignored.
  bool OnlyKeys(const json& obj, const std::string& path, std::initializer_list<const char*> keys,
                const char* what) {
    for (const auto& item : obj.items()) {
      // Named, not a structured binding: clang 14 (the fuzz build) cannot capture those.
      const std::string& key = item.key();
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
        return Fail(Join(path, key), fmt::format("unknown {} \"{}\"", what, key));
      }
    }
    return true;
  }

  // A missing member keeps `value` unless `required`; a present one must be a number.
  bool Number(const json& obj, const std::string& path, const char* key, float& value,
              bool required = false) {
    auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(path, key), "missing number");
    if (!it->is_number()) return Fail(Join(path, key), "expected a number");
    const double number = it->get<double>();
    // Far past any design size; also keeps the narrowing to float well defined.
    if (std::fabs(number) > 1e9) return Fail(Join(path, key), "number out of range");
    value = static_cast<float>(number);
    return true;
  }

  // Follows the rule of Number for a missing member. A required string must also have text, while
  // an optional one may be given as "".
  bool String(const json& obj, const std::string& path, const char* key, std::string& value,
              bool required = false) {
    auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(path, key), "missing string");
    if (!it->is_string()) return Fail(Join(path, key), "expected a string");
    value = it->get<std::string>();
    if (required && value.empty()) return Fail(Join(path, key), "must not be empty");
    return true;
  }

  bool ColorValue(const json& obj, const std::string& path, const char* key, Color& value,
                  bool required = false) {
    std::string text;
    if (!String(obj, path, key, text, required)) return false;
    // An absent or empty optional colour leaves the caller's value as it was; a required one
    // cannot get here empty, because String has refused it.
    if (text.empty() && !required) return true;
    if (!Color::Parse(text, value)) {
      return Fail(Join(path, key), fmt::format("invalid colour \"{}\"", text));
    }
    return true;
  }

  bool ParseBones(const json& root) {
    auto it = root.find("bones");
    // Bones are the one list that must be present and filled; slots, skins and animations may be
    // left out.
    if (it == root.end() || !it->is_array() || it->empty()) {
      return Fail("/bones", "expected a non-empty array");
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& j = (*it)[i];
      const std::string path = Join("/bones", i);
      BoneData bone;
      std::string parent;
      if (!IsObject(j, path) || !String(j, path, "name", bone.name, true) ||
          !String(j, path, "parent", parent) || !Number(j, path, "x", bone.position.x) ||
          !Number(j, path, "y", bone.position.y) || !Number(j, path, "rotation", bone.rotation) ||
          !Number(j, path, "scaleX", bone.scale.x) || !Number(j, path, "scaleY", bone.scale.y)) {
        return false;
      }
      // Lookups by name return the first match, so a second bone of the same name could never be
      // reached as a parent or by a slot or timeline.
      if (IndexByName(out.bones, bone.name) >= 0) {
        return Fail(Join(path, "name"), fmt::format("duplicate bone \"{}\"", bone.name));
      }
      if (!parent.empty()) {
        // Searches only the bones read so far, so a parent's index is always lower than its
        // child's, which rules out cycles. A bone that names itself is not in the list yet and is
        // reported as unknown.
        bone.parent = IndexByName(out.bones, parent);
        if (bone.parent < 0) {
          // Parents come first so world transforms resolve in one pass; say which rule broke.
          const bool later =
              std::any_of(it->begin() + static_cast<long>(i) + 1, it->end(), [&](const json& b) {
                return b.is_object() && b.contains("name") && b["name"] == parent;
              });
          return Fail(Join(path, "parent"),
                      later ? fmt::format("bone \"{}\" must be listed before its children", parent)
                            : fmt::format("unknown bone \"{}\"", parent));
        }
      }
      out.bones.push_back(std::move(bone));
    }
    return true;
  }

  bool ParseSlots(const json& root) {
    auto it = root.find("slots");
    if (it == root.end()) return true;
    if (!IsArray(*it, "/slots")) return false;
    for (size_t i = 0; i < it->size(); ++i) {
      const json& j = (*it)[i];
      const std::string path = Join("/slots", i);
      SlotData slot;
      std::string bone;
      if (!IsObject(j, path) || !String(j, path, "name", slot.name, true) ||
          !String(j, path, "bone", bone, true) || !ColorValue(j, path, "color", slot.color)) {
        return false;
      }
      auto att = j.find("attachment");
      // A null attachment counts as a missing one: the name stays empty and the slot shows nothing
      // in the setup pose.
      if (att != j.end() && !att->is_null()) {
        if (!String(j, path, "attachment", slot.attachment)) return false;
      }
      if (IndexByName(out.slots, slot.name) >= 0) {
        return Fail(Join(path, "name"), fmt::format("duplicate slot \"{}\"", slot.name));
      }
      slot.bone = IndexByName(out.bones, bone);
      if (slot.bone < 0) return Fail(Join(path, "bone"), fmt::format("unknown bone \"{}\"", bone));
      // The position in this list is also the draw order, as Skeleton::CollectDraws walks the
      // slots from first to last.
      out.slots.push_back(std::move(slot));
    }
    return true;
  }

  bool ParseSkins(const json& root) {
    // The default skin takes index 0 whether or not the document has one, with an empty map for
    // each slot. FindSkin, SkinNames and the sort below rely on this place.
    out.skins.push_back(Skin{"default", {}});
    out.skins.front().attachments.resize(out.slots.size());
    auto it = root.find("skins");
    if (it == root.end()) return true;
    if (!IsObject(*it, "/skins")) return false;
    for (const auto& [skinName, skinJson] : it->items()) {
      const std::string skinPath = Join("/skins", skinName);
      if (!IsObject(skinJson, skinPath)) return false;
      const bool isDefault = skinName == "default";
      if (!isDefault) out.skins.push_back(Skin{skinName, {}});
      // This reference would dangle if the vector of skins grew; the next push_back comes only in
      // the next round of the loop, after its last use.
      Skin& skin = isDefault ? out.skins.front() : out.skins.back();
      // Remembers whether the document itself lists "default". Without that, FindSkin and
      // SkinNames act as if there were no such skin, though its empty entry exists.
      out.hasDefaultSkin |= isDefault;
      skin.attachments.resize(out.slots.size());
      for (const auto& [slotName, slotJson] : skinJson.items()) {
        const std::string slotPath = Join(skinPath, slotName);
        const int slot = IndexByName(out.slots, slotName);
        if (slot < 0) return Fail(slotPath, fmt::format("unknown slot \"{}\"", slotName));
        if (!IsObject(slotJson, slotPath)) return false;
        for (const auto& [attName, attJson] : slotJson.items()) {
          const std::string path = Join(slotPath, attName);
          AttachmentData att;
          if (!IsObject(attJson, path) || !String(attJson, path, "picture", att.picture, true) ||
              !Number(attJson, path, "x", att.position.x) ||
              !Number(attJson, path, "y", att.position.y) ||
              !Number(attJson, path, "rotation", att.rotation) ||
              !Number(attJson, path, "width", att.size.x, true) ||
              !Number(attJson, path, "height", att.size.y, true)) {
            return false;
          }
          if (att.size.x <= 0 || att.size.y <= 0) {
            return Fail(path, "width and height must be positive");
          }
          skin.attachments[static_cast<size_t>(slot)].emplace(attName, std::move(att));
        }
      }
    }
    // Leaves index 0 out, or "blue" would move in front of "default". FindSkin searches exactly
    // this range, so both must use the same start and order.
    std::sort(out.skins.begin() + 1, out.skins.end(),
              [](const Skin& a, const Skin& b) { return a.name < b.name; });
    return true;
  }

  // Reads a timeline's keys: each an object with a "time" not before the previous key's.
  template <typename T, typename ReadValue>
  bool ParseKeys(const json& j, const std::string& path, std::vector<TimelineKey<T>>& keys,
                 float& duration, ReadValue readValue) {
    if (!IsArray(j, path)) return false;
    // With this check each timeline that is present has a key, so taking the last key below is
    // valid, and so is an animation's treatment of an empty list as "not keyed".
    if (j.empty()) return Fail(path, "a timeline needs at least one key");
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string keyPath = Join(path, i);
      TimelineKey<T> key;
      if (!IsObject(j[i], keyPath) || !Number(j[i], keyPath, "time", key.time, true)) return false;
      // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, values run towards
      // the second key until time 1 and go on from the third.
      if (key.time < 0 || (!keys.empty() && key.time < keys.back().time)) {
        return Fail(Join(keyPath, "time"), "keys must be in time order from 0");
      }
      if (!readValue(j[i], keyPath, key.value)) return false;
      keys.push_back(std::move(key));
    }
    // The duration is shared by all timelines of an animation and only grows: if one ends at 0.5
    // and another at 1.2, it becomes 1.2. An animation without timelines keeps 0.
    duration = std::max(duration, keys.back().time);
    return true;
  }

  bool ParseBoneTimelines(const json& j, const std::string& path, Animation& anim) {
    if (!IsObject(j, path)) return false;
    for (const auto& [boneName, tj] : j.items()) {
      const std::string bonePath = Join(path, boneName);
      BoneTimeline tl;
      tl.bone = IndexByName(out.bones, boneName);
      if (tl.bone < 0) return Fail(bonePath, fmt::format("unknown bone \"{}\"", boneName));
      if (!IsObject(tj, bonePath) ||
          !OnlyKeys(tj, bonePath, {"rotate", "translate", "scale"}, "timeline")) {
        return false;
      }
      // Makes a reader for x and y whose missing members take the fallback. Translations are added
      // to the setup pose and scales multiplied with it, so 0 and 1 are the values that change
      // nothing: a key with only "x": 2 reads as (2, 0) for translate and (2, 1) for scale.
      auto vec = [this](float fallback) {
        return [this, fallback](const json& k, const std::string& p, Vec2& v) {
          v = {fallback, fallback};
          return Number(k, p, "x", v.x) && Number(k, p, "y", v.y);
        };
      };
      if (auto r = tj.find("rotate"); r != tj.end()) {
        auto read = [this](const json& k, const std::string& p, float& v) {
          // Unlike x and y, a rotation has no fallback: a key without "value" is an error.
          return Number(k, p, "value", v, true);
        };
        if (!ParseKeys(*r, Join(bonePath, "rotate"), tl.rotate, anim.duration, read)) return false;
      }
      if (auto t = tj.find("translate"); t != tj.end()) {
        if (!ParseKeys(*t, Join(bonePath, "translate"), tl.translate, anim.duration, vec(0))) {
          return false;
        }
      }
      if (auto s = tj.find("scale"); s != tj.end()) {
        if (!ParseKeys(*s, Join(bonePath, "scale"), tl.scale, anim.duration, vec(1))) {
          return false;
        }
      }
      anim.bones.push_back(std::move(tl));
    }
    return true;
  }

  bool ParseSlotTimelines(const json& j, const std::string& path, Animation& anim) {
    if (!IsObject(j, path)) return false;
    for (const auto& [slotName, tj] : j.items()) {
      const std::string slotPath = Join(path, slotName);
      SlotTimeline tl;
      tl.slot = IndexByName(out.slots, slotName);
      if (tl.slot < 0) return Fail(slotPath, fmt::format("unknown slot \"{}\"", slotName));
      if (!IsObject(tj, slotPath) || !OnlyKeys(tj, slotPath, {"color", "attachment"}, "timeline")) {
        return false;
      }
      if (auto c = tj.find("color"); c != tj.end()) {
        auto read = [this](const json& k, const std::string& p, Color& v) {
          // The colour is required here, so a key cannot silently fall back to the default value
          // of its type.
          return ColorValue(k, p, "color", v, true);
        };
        if (!ParseKeys(*c, Join(slotPath, "color"), tl.color, anim.duration, read)) return false;
      }
      if (auto a = tj.find("attachment"); a != tj.end()) {
        auto read = [this](const json& k, const std::string& p, std::optional<std::string>& v) {
          auto name = k.find("name");
          // The name has to be written out even to hide the slot. Null leaves the optional empty,
          // which hides it; "" is refused by String, so hiding has one spelling only.
          if (name == k.end()) return Fail(Join(p, "name"), "missing string or null");
          if (name->is_null()) return true;
          v.emplace();
          return String(k, p, "name", *v, true);
        };
        if (!ParseKeys(*a, Join(slotPath, "attachment"), tl.attachment, anim.duration, read)) {
          return false;
        }
      }
      anim.slots.push_back(std::move(tl));
    }
    return true;
  }

  bool ParseAnimations(const json& root) {
    auto it = root.find("animations");
    if (it == root.end()) return true;
    if (!IsObject(*it, "/animations")) return false;
    for (const auto& [name, aj] : it->items()) {
      const std::string path = Join("/animations", name);
      Animation anim;
      anim.name = name;
      if (!IsObject(aj, path) || !OnlyKeys(aj, path, {"bones", "slots"}, "member")) return false;
      if (auto b = aj.find("bones"); b != aj.end()) {
        if (!ParseBoneTimelines(*b, Join(path, "bones"), anim)) return false;
      }
      if (auto s = aj.find("slots"); s != aj.end()) {
        if (!ParseSlotTimelines(*s, Join(path, "slots"), anim)) return false;
      }
      out.animations.push_back(std::move(anim));
    }
    // FindAnimation searches by halves and needs this order. Sorting comes last because it moves
    // the elements; the tracks of an AnimationState later keep pointers to them.
    SortByName(out.animations);
    return true;
  }

  std::string_view source;
  SkeletonData& out;
};

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const json& document,
                                                        std::string_view sourceName,
                                                        std::string* error) {
  // Filled through a mutable pointer and returned as a pointer to const, so holders of the result
  // can share it without one changing it for another.
  auto data = std::make_shared<SkeletonData>();
  SkeletonParser parser(sourceName, *data);
  if (!parser.Parse(document)) {
    // The message may be moved out because the parser is not used again.
    if (error) *error = std::move(parser.error);
    return nullptr;
  }
  return data;
}

int SkeletonData::FindBone(std::string_view name) const { return IndexByName(bones, name); }

int SkeletonData::FindSlot(std::string_view name) const { return IndexByName(slots, name); }

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  return FindByName(animations, name);
}

std::vector<std::string> SkeletonData::AnimationNames() const {
  std::vector<std::string> names;
  for (const auto& anim : animations) names.push_back(anim.name);
  return names;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  if (name == "default") return hasDefaultSkin ? &skins.front() : nullptr;
  // Starting at the second entry needs a non-empty list, which ParseSkins guarantees by adding the
  // default skin first.
  auto it = std::lower_bound(skins.begin() + 1, skins.end(), name,
                             [](const Skin& skin, std::string_view n) { return skin.name < n; });
  return it != skins.end() && it->name == name ? &*it : nullptr;
}

std::vector<std::string> SkeletonData::SkinNames() const {
  std::vector<std::string> names;
  for (const auto& skin : skins) {
    if (&skin != &skins.front() || hasDefaultSkin) names.push_back(skin.name);
  }
  // The default skin is stored in front of the sorted rest, so the names need a sort of their own:
  // default, blue, red comes back as blue, default, red.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
