#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"
#include "platform/skeleton/animation.h"

// Skeleton files (assets/skeletons/*.json), y up, design pixels, origin at the feet:
//   width, height            the character's box
//   bones[]                  name, parent (listed before its children), x, y, rotation (degrees,
//                            counter-clockwise), scaleX, scaleY
//   slots[]                  draw order: name, bone, attachment (null: hidden), color "#rrggbbaa"
//   skins.NAME.SLOT.ATTACHMENT   picture (asset path), x, y, rotation (its centre in the bone's
//                            space), width, height; a worn skin falls back to "default"
//   animations.NAME.bones.BONE   rotate [{time, value}], translate [{time, x, y}],
//                            scale [{time, x, y}]: offsets to the setup pose, linear between keys
//   animations.NAME.slots.SLOT   color [{time, color}] (linear), attachment [{time, name}] (steps)
// An animation lasts until its last key.

namespace platform {

/// A bone's setup pose, relative to its parent (y up, design pixels, degrees counter-clockwise).
struct BoneData {
  std::string name;
  /// Index of the parent bone, always lower than this bone's own index; -1 for a root.
  int parent = -1;
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
};

/// A slot holds one attachment at a time on a bone; slots are listed in draw order.
struct SlotData {
  std::string name;
  int bone = -1;
  /// The attachment shown in the setup pose; empty when the slot starts hidden.
  std::string attachment;
  Color color;
};

/// A picture placed on a bone: its centre's offset and rotation in the bone's space, and its
/// size in design pixels.
struct AttachmentData {
  /// Asset path relative to the assets root, e.g. "art/hero/body.svg".
  std::string picture;
  Vec2 position;
  float rotation = 0;
  Vec2 size;
};

/// A named set of attachments, keyed by slot and attachment name.
struct Skin {
  std::string name;
  /// One map per slot, indexed like SkeletonData::Slots().
  std::vector<std::map<std::string, AttachmentData, std::less<>>> attachments;

  /// The attachment `attachmentName` of slot `slot`, or nullptr.
  const AttachmentData* Find(int slot, std::string_view attachmentName) const;
};

/// Everything loaded from one skeleton file. Immutable once parsed and shared between all the
/// skeletons that show it.
class SkeletonData {
 public:
  /// Parses our skeleton JSON. On failure returns nullptr and, when `error` is given, writes a
  /// message naming the source and the JSON path, e.g.
  /// `hero.json: /bones/2/parent: unknown bone "x"`.
  [[nodiscard]] static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& document,
                                                                 std::string_view sourceName,
                                                                 std::string* error);

  /// The character's box in design pixels; the origin is at its feet.
  float Width() const { return width; }
  float Height() const { return height; }

  /// Bones, parents before children.
  const std::vector<BoneData>& Bones() const { return bones; }
  /// Slots in draw order, back to front.
  const std::vector<SlotData>& Slots() const { return slots; }
  /// Index of a bone or slot by name, or -1.
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;

  const Animation* FindAnimation(std::string_view name) const;
  bool HasAnimation(std::string_view name) const { return FindAnimation(name) != nullptr; }
  /// Animation names, sorted.
  std::vector<std::string> AnimationNames() const;

  const Skin* FindSkin(std::string_view name) const;
  /// The skin every lookup falls back to; an empty skin when the file has none.
  const Skin& DefaultSkin() const { return skins.front(); }
  /// Skin names, sorted, including "default" when the file has one.
  std::vector<std::string> SkinNames() const;
  const std::vector<Skin>& Skins() const { return skins; }

 private:
  friend class SkeletonParser;

  float width = 0, height = 0;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  /// skins[0] is always the default skin; the rest follow sorted by name.
  std::vector<Skin> skins;
  bool hasDefaultSkin = false;
  std::vector<Animation> animations;  // sorted by name
};

}  // namespace platform
