/*
 * Translates between the level's data and its element tree, in both directions. Indices become
 * elements by child position, elements become indices by sibling position, and both directions
 * rest on the same child order, so a change to one must be mirrored in the other. Label matching
 * builds on this: it climbs from a label to its occupant element and floor, then picks an entry of
 * that floor's data. Nothing is cached; each call reads the tree and the level as they are then.
 */
#include "content/level_map.h"

#include <map>

#include "content/level_rules.h"
#include "platform/core/element.h"
#include "platform/ui/label.h"

namespace game {

using platform::Element;

namespace level_names {

bool IsTowerName(std::string_view name) { return name.starts_with(TOWER_PREFIX); }
bool IsFloorName(std::string_view name) { return name.starts_with(FLOOR_PREFIX); }

}  // namespace level_names

int LevelMap::SlotCount(int t) const {
  if (t < 0 || t >= TowerCount()) return 0;
  return static_cast<int>(level_.towers[static_cast<size_t>(t)].slots.size());
}

Element* LevelMap::Tower(int t) const {
  if (!root_ || t < 0 || t >= TowerCount()) return nullptr;
  return root_->Child(static_cast<size_t>(t) + 1);
}

Element* LevelMap::Floor(int t, int s) const {
  Element* tower = Tower(t);
  const int n = SlotCount(t);
  if (!tower || s < 0 || s >= n) return nullptr;
  // Slots are stored in reverse: with 3 slots, slot 0 is child 2 and slot 2 is child 0.
  return tower->Child(static_cast<size_t>(n - 1 - s));
}

std::optional<FloorIndex> LevelMap::FloorOf(const Element* floor) const {
  if (!root_ || !floor || !level_names::IsFloorName(floor->Name())) return std::nullopt;
  const Element* tower = floor->Parent();
  if (!tower || tower->Parent() != root_) return std::nullopt;
  // The hero's tower is child 0 and gives t = -1; SlotCount then returns 0, so s can be computed
  // before the range check rejects both.
  const int t = tower->SiblingIndex() - 1;
  const int s = SlotCount(t) - 1 - floor->SiblingIndex();
  if (t < 0 || t >= TowerCount() || s < 0 || s >= SlotCount(t)) return std::nullopt;
  return FloorIndex{t, s};
}

std::optional<FloorIndex> LevelMap::FloorAt(const Element* e) const {
  for (; e; e = e->Parent())
    if (auto f = FloorOf(e)) return f;
  return std::nullopt;
}

std::optional<FloorIndex> LevelMap::FirstLockFloor() const {
  for (int t = 0; t < TowerCount(); ++t)
    for (int s = 0; s < SlotCount(t); ++s)
      for (const Enemy& e :
           level_.towers[static_cast<size_t>(t)].slots[static_cast<size_t>(s)].enemies)
        if (e.type == EnemyType::Lock) return FloorIndex{t, s};
  return std::nullopt;
}

std::vector<LabelMatch> LevelMap::MatchLabels() const {
  std::vector<LabelMatch> out;
  if (!root_) return out;
  std::map<std::pair<int, int>, std::vector<bool>> taken;
  for (platform::Label* label : root_->GetComponentsInChildren<platform::Label>(true)) {
    if (label->GetElement()->Name() != level_names::LABEL) continue;
    LabelMatch m;
    m.label = label;
    m.occupant = OccupantOf(label);
    // Tested before the floor lookup, so the hero's label never uses up an occupant, even if he
    // stands on an enemy floor.
    if (m.occupant && m.occupant->Name() == level_names::HERO_PLAYER) {
      m.fit = LabelMatch::Fit::Hero;
      out.push_back(m);
      continue;
    }
    const std::optional<FloorIndex> floor =
        m.occupant ? FloorOf(m.occupant->Parent()) : std::nullopt;
    // The fit keeps its default, NotOnAFloor.
    if (!floor) {
      out.push_back(m);
      continue;
    }
    m.floor = *floor;
    const std::vector<Enemy>& occupants = level_.towers[static_cast<size_t>(floor->tower)]
                                              .slots[static_cast<size_t>(floor->slot)]
                                              .enemies;
    std::vector<bool>& used = taken[{floor->tower, floor->slot}];
    // Sizes the marks at the floor's first label; later labels find the size unchanged and the
    // marks kept.
    used.resize(occupants.size(), false);
    // With a monster, a lock and a sword, the first label takes index 2, the second skips the lock
    // and takes 0, and a third finds none left.
    int j = static_cast<int>(occupants.size()) - 1;
    while (j >= 0 && (used[static_cast<size_t>(j)] ||
                      !RuleOf(occupants[static_cast<size_t>(j)].type).showsLabel))
      --j;
    if (j < 0) {
      m.fit = LabelMatch::Fit::NoOccupantLeft;
    } else {
      used[static_cast<size_t>(j)] = true;
      m.fit = LabelMatch::Fit::Occupant;
      m.index = j;
    }
    out.push_back(m);
  }
  return out;
}

Element* LevelMap::OccupantOf(const platform::Label* label) {
  Element* holder = label ? label->GetElement()->Parent() : nullptr;
  return holder ? holder->Parent() : nullptr;
}

Element* LevelMap::PictureOf(const Element* occupant) {
  return occupant ? occupant->Find(level_names::RENDER) : nullptr;
}

Element* LevelMap::GroundOf(const Element* occupant) {
  return occupant ? occupant->Find(level_names::GROUND) : nullptr;
}

Element* LevelMap::AnimatedPictureOf(const Element* occupant, EnemyType type) {
  // Looked up before the null test, so an undeclared type throws even without an occupant.
  const char* child = AnimatedPictureChild(type);
  return occupant && child ? occupant->Find(child) : nullptr;
}

}  // namespace game
