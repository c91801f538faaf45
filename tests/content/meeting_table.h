#pragma once

// One table of meetings of the hero with an occupant, run against the occupant rule and
// against each of its users: the solver, the validator and the level screen.

#include <cctype>
#include <string>
#include <vector>

#include "content/level.h"
#include "content/level_rules.h"

namespace meeting_table {

using game::Enemy;
using game::EnemyType;
using End = game::Meeting::End;

struct MeetingCase {
  const char* name;
  int32_t hero;
  Enemy occupant;
  /// A key was taken on an earlier floor.
  bool hasKey;
  End end;
  /// The hero's attack once the meeting is over, lost or not.
  int32_t after;
  /// The occupant is a beaten monster, counted for its kill quest.
  bool beaten = false;
  bool takesKey = false;
};

inline const std::vector<MeetingCase>& Cases() {
  using T = EnemyType;
  static const std::vector<MeetingCase> cases = {
      {"greater wins and absorbs", 11, {T::Monster1, 10}, false, End::Next, 21, true},
      {"equal loses", 10, {T::Monster1, 10}, false, End::Lost, 10},
      // A draining monster that leaves nothing is still beaten and absorbed, then kills.
      {"kappa to zero loses", 5, {T::Kappa, -5}, false, End::Lost, 0, true},
      {"kappa above zero wins", 6, {T::Kappa, -5}, false, End::Next, 1, true},
      {"a stronger kappa loses", 5, {T::Kappa, 7}, false, End::Lost, 5},
      {"training post to zero loses", 10, {T::Muzhuang, -10}, false, End::Lost, 10},
      {"a training post adds", 3, {T::Muzhuang, 4}, false, End::Next, 7},
      {"trap leaves the rest", 10, {T::Trap, -3}, false, End::Next, 7},
      // A trap is sprung whatever it leaves: it takes its value, then he falls.
      {"trap to zero loses", 3, {T::Trap, -3}, false, End::Lost, 0},
      {"trap below zero loses", 2, {T::Trap, -5}, false, End::Lost, -3},
      {"food truncates", 15, {T::Food, 15}, false, End::Next, 22},
      {"food doubles", 7, {T::Food, 20}, false, End::Next, 14},
      {"food halves", 10, {T::Food, 5}, false, End::Next, 5},
      {"an item adds", 3, {T::Sword, 4}, false, End::Next, 7},
      {"gold is only shown", 3, {T::Gold, 50}, false, End::Next, 3},
      {"the princess is reached", 3, {T::Princess, 1}, false, End::Next, 3},
      {"the key is taken", 3, {T::Key, 0}, false, End::Next, 3, false, true},
      {"a chest without a key ends the move", 5, {T::Chest, 0}, false, End::EndsMove, 5},
      {"a chest with the key opens", 5, {T::Chest, 0}, true, End::Next, 5},
      {"the key passes a lock", 5, {T::Lock, 0}, true, End::Next, 5},
  };
  return cases;
}

/// The floor of the meeting: floor 0 of tower 0, or floor 1 when a key floor comes first.
inline int MeetingSlot(const MeetingCase& c) { return c.hasKey ? 1 : 0; }

/// A level of one tower: a floor with the key first when the hero holds one, then the floor of
/// the occupant alone.
inline game::Level LevelOf(const MeetingCase& c) {
  game::Level level;
  level.heroAtk = c.hero;
  game::Tower tower;
  if (c.hasKey) tower.slots.push_back(game::Slot{{{EnemyType::Key, 0}}});
  tower.slots.push_back(game::Slot{{c.occupant}});
  level.towers.push_back(tower);
  return level;
}

inline std::string TestName(const MeetingCase& c) {
  std::string n = c.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

}  // namespace meeting_table
