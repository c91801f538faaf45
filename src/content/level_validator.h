#pragma once

#include <string>
#include <vector>

#include "content/level.h"
#include "platform/util/json.h"

namespace game {

/// One thing wrong with a level.
struct LevelProblem {
  /// The level number (1-based).
  int level = 0;
  /// Where: an element path inside the template ("VisitTower0/Slot2_1/ItemLock"), a place in
  /// the level's data ("towers[0].slots[1]"), or "layoutTemplate".
  std::string where;
  std::string what;
  bool operator==(const LevelProblem&) const = default;
};

/// "level 3: VisitTower0/Slot2_1: no child "SpawnPoint"".
std::string ToString(const LevelProblem& problem);

/// Checks the level's data on its own: towers, floors and occupants that a level needs and
/// that the screen can show, locks and chests that some key opens.
std::vector<LevelProblem> ValidateLevelData(const Level& level, int levelNumber);

/// The rules of the level's data and that some order of drops wins it when every tower is in
/// view: what the game checks of each level before it starts (its template is checked when
/// the level is built, and in full by floorbound-levels validate).
std::vector<LevelProblem> ValidateLevelRules(const Level& level, int levelNumber);

/// Checks a template document for `level`: that it loads (component types, fields, every
/// picture and skeleton it names) and follows the layout the level screen relies on: enemy
/// towers as root children 1..N named "VisitTower…", floors "Slot2…" in reverse slot order
/// with "SpawnPoint", "Selected", "ItemLock" exactly where a lock is, "ItemChest/Skeleton"
/// where a chest is, one "Attack" label per occupant but locks (matched the way the screen
/// matches them), "Render" and "Ground" as each kind needs, the animations the fights play,
/// and the hero's elements. Component types must be registered before.
std::vector<LevelProblem> ValidateTemplate(const Level& level, int levelNumber,
                                           const platform::Json& document,
                                           const std::string& documentName);

/// Both checks, with the level's template read from the assets (or the standard layout when
/// `layoutTemplate` is empty). A generated template that no longer matches the data is a
/// problem too, and so is sound data that no order of drops wins.
std::vector<LevelProblem> ValidateLevel(const Level& level, int levelNumber);

}  // namespace game
