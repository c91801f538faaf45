#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "content/level.h"

namespace platform {
class Element;
class Label;
}  // namespace platform

namespace game {

/// The names by which the game finds the parts of a level's element tree (the standard layout
/// writes them, the validator checks them, the level screen and its tools look them up).
namespace level_names {
/// Enemy tower t is the root's child t + 1 and its name begins with this.
inline constexpr std::string_view TOWER_PREFIX = "VisitTower";
/// A floor of an enemy tower: a child of the tower, the last slot first.
inline constexpr std::string_view FLOOR_PREFIX = "Slot2";
/// Children of a floor: where the hero stands, the highlight shown while he is dragged over
/// it, the lock (only on a floor that holds a `Lock`) and where he walks to open a chest.
inline constexpr const char* SPAWN_POINT = "SpawnPoint";
inline constexpr const char* SELECTED = "Selected";
inline constexpr const char* ITEM_LOCK = "ItemLock";
inline constexpr const char* LOCK_PICTURE = "ItemLock/Skeleton";
inline constexpr const char* CHEST_PICTURE = "ItemChest/Skeleton";
/// An occupant's element on a floor is named this and its index among the floor's occupants.
inline constexpr std::string_view OCCUPANT_PREFIX = "Occupant";
/// The value label of an occupant (its grandparent is the occupant's element) or of the hero.
inline constexpr const char* LABEL = "Attack";
/// Children of an occupant's element: its picture and, for animated kinds, where it stands.
inline constexpr const char* RENDER = "Render";
inline constexpr const char* GROUND = "Ground";
/// The hero's parent, his value label under it, and the sparks of his tower.
inline constexpr const char* HERO_PLAYER = "Player";
inline constexpr const char* HERO_LABEL = "GUI/Attack";
inline constexpr const char* EXPLOSION = "ExplosionTower";

bool IsTowerName(std::string_view name);
bool IsFloorName(std::string_view name);
}  // namespace level_names

/// A floor of an enemy tower.
struct FloorIndex {
  int tower = -1;
  int slot = -1;
  bool operator==(const FloorIndex&) const = default;
};

/// How one "Attack" label of a level's tree is matched to an occupant.
struct LabelMatch {
  enum class Fit {
    Occupant,        ///< the label of occupant (tower, slot, index)
    Hero,            ///< the hero's own label (its grandparent is "Player")
    NotOnAFloor,     ///< its grandparent is not an element of a floor of a tower
    NoOccupantLeft,  ///< every occupant of its floor but the locks has a label already
  };
  platform::Label* label = nullptr;
  /// The label's grandparent: the occupant's element (null when there is none).
  platform::Element* occupant = nullptr;
  Fit fit = Fit::NotOnAFloor;
  FloorIndex floor;
  int index = -1;
};

/// Where a level's towers, floors and occupants are in its element tree: enemy tower t is the
/// root's child t + 1, floor s of it the tower's child (slot count of t) − 1 − s, an
/// occupant's element the grandparent of its "Attack" label. A view: the root and the level
/// must outlive it.
class LevelMap {
 public:
  /// `root` may be null: nothing is then found.
  LevelMap(platform::Element* root, const Level& level) : root_(root), level_(level) {}

  platform::Element* Root() const { return root_; }
  const Level& Data() const { return level_; }
  int TowerCount() const { return static_cast<int>(level_.towers.size()); }
  /// Slot count of tower `t`, 0 when there is no such tower.
  int SlotCount(int t) const;

  /// Enemy tower `t`, or null.
  platform::Element* Tower(int t) const;
  /// Floor `s` of tower `t`, or null.
  platform::Element* Floor(int t, int s) const;
  platform::Element* Floor(FloorIndex f) const { return Floor(f.tower, f.slot); }
  /// Which floor `floor` is; nothing when it is not a floor of an enemy tower of this level.
  std::optional<FloorIndex> FloorOf(const platform::Element* floor) const;
  /// The floor `e` is or lies in, if any.
  std::optional<FloorIndex> FloorAt(const platform::Element* e) const;

  /// The first floor, in tower order and then slot order, that holds a `Lock`.
  std::optional<FloorIndex> FirstLockFloor() const;

  /// Every "Attack" label of the tree, hidden ones included, in depth-first order. Each label
  /// on a floor takes the last occupant of that floor, locks aside, that has none yet.
  std::vector<LabelMatch> MatchLabels() const;

  /// The occupant element of a label (its grandparent), or null.
  static platform::Element* OccupantOf(const platform::Label* label);
  /// The occupant's picture ("Render"), or null.
  static platform::Element* PictureOf(const platform::Element* occupant);
  /// Where the occupant stands ("Ground"), or null.
  static platform::Element* GroundOf(const platform::Element* occupant);
  /// The child of the occupant whose skeletal picture animates a `type`, or null.
  static platform::Element* AnimatedPictureOf(const platform::Element* occupant, EnemyType type);

 private:
  platform::Element* root_;
  const Level& level_;
};

}  // namespace game
