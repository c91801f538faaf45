#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "content/enemy.h"
#include "content/enemy_type.h"

namespace game {

/// How the hero deals with an occupant of a floor.
enum class OccupantGroup {
  Monster,          ///< beaten only by a strictly greater attack, which then absorbs its value
  DrainingMonster,  ///< a monster that also kills when it would bring the hero to 0 or below
  PickUpItem,       ///< adds its value
  Food,             ///< multiplies the attack by its value in tenths
  Key,              ///< opens locks and chests for the rest of the level
  Gold,             ///< nothing
  TrainingPost,     ///< adds its value unless that would bring the hero to 0 or below
  Chest,            ///< ends the move (floor not cleared) without a key
  Lock,             ///< ends the move (floor not cleared) without a key
  Princess,         ///< nothing
  Trap,             ///< like a training post, sprung by the hero
};

/// The child of an occupant element whose skeletal picture animates it.
enum class AnimatedPicture {
  None,
  Ground,  ///< the occupant's child "Ground"
  Render,  ///< the occupant's child "Render" (traps: the sprung trap)
};

/// Everything the level screen and the content tools need to know about one kind.
struct OccupantRule {
  EnemyType type;
  OccupantGroup group;
  AnimatedPicture picture;
  /// Whether the occupant shows its value on an "Attack" label (every kind but the lock).
  bool showsLabel;
  /// File stem of its art: assets/art/occupants/{art}.svg, and for animated kinds
  /// assets/skeletons/occupants/{art}.json.
  std::string_view art;
};

/// The rule of every kind, indexed by its number.
std::span<const OccupantRule> OccupantRules();
/// The rule of `type`; throws std::out_of_range for a number that is no declared kind.
const OccupantRule& RuleOf(EnemyType type);

inline OccupantGroup GroupOf(EnemyType type) { return RuleOf(type).group; }
/// Monsters and draining monsters: the kinds the hero fights.
inline bool IsFought(EnemyType type) {
  const OccupantGroup g = GroupOf(type);
  return g == OccupantGroup::Monster || g == OccupantGroup::DrainingMonster;
}
/// "Ground", "Render" or nullptr: the child holding the occupant's skeletal picture.
const char* AnimatedPictureChild(EnemyType type);
/// The picture of `type`, e.g. "art/occupants/monster3.svg".
std::string PicturePath(EnemyType type);
/// The skeleton of an animated kind, e.g. "skeletons/occupants/monster3.json"; empty for kinds
/// without an animated picture.
std::string SkeletonPath(EnemyType type);
/// The skeleton that shows a floor's lock (it has an "Open" animation).
inline constexpr std::string_view LOCK_SKELETON = "skeletons/occupants/lock.json";

/// The text of an occupant's label: food as a multiplier ("×1.5" for 15, "×2" for 20), none for
/// keys, chests and the captive (their value changes nothing), every other kind its value.
std::string LabelText(const Enemy& enemy);

/// The attack food adds: (atk / 10 - 1) * heroAtk in single precision, truncated toward zero,
/// so 15 on a hero of 15 adds 7 and 13 on a hero of 10 adds 2 (1.3f is a little below 1.3).
int32_t FoodBonus(int32_t foodAtk, int32_t heroAtk);

/// The hero's attack after `change`, kept in 32 bits: no sane level comes near the limits, so
/// it saturates there rather than wrap.
int32_t AttackAfter(int32_t heroAtk, int32_t change);

/// What one meeting of the hero with an occupant decides. The move-and-fight sequence of the
/// level screen animates it; the solver and the validator reason with it.
struct Meeting {
  enum class End {
    Next,      ///< go on with the next occupant
    Lost,      ///< the hero dies once this meeting's change is applied; the level is lost
    EndsMove,  ///< a chest or lock without a key: the move stops, the floor stays uncleared
  };
  End end = End::Next;
  /// Change of the hero's attack, applied whatever `end` says: a trap that kills still takes
  /// its value, and a draining monster that kills has still been beaten and absorbed.
  int32_t atkChange = 0;
  /// A fought monster is beaten: it dies, its value goes to the hero and its kind counts for
  /// the kill quests.
  bool beaten = false;
  /// The hero takes a key; locks and chests open for him for the rest of the level.
  bool takesKey = false;
  /// Nothing to deal with (a pick-up without its picture, a lock the key has opened): the
  /// sequence goes on with the next occupant at once, without a wait.
  bool passed = false;

  bool operator==(const Meeting&) const = default;
};

/// The one rule of the meeting of the hero, of attack `heroAtk` and holding a key or not, with
/// `occupant`. `shown`: the occupant has its picture ("Render") on the floor; a pick-up
/// without one is passed by.
Meeting Meet(const Enemy& occupant, int32_t heroAtk, bool hasKey, bool shown = true);

}  // namespace game
