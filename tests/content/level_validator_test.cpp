/*
 * Checks that the validator reports the right problem at the right place, and nothing for sound
 * levels. The template tests generate a correct document for a fixed level, let one small edit
 * break it and look for the expected path and message among the reports. The helpers at the top
 * make those edits by walking the JSON along an element path. The later tests break the level
 * instead of the template: ValidateLevel also judges whether some order of drops wins, while
 * ValidateLevelData is tried on levels whose structure alone is wrong.
 */
#include "content/level_validator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/level_layout.h"
#include "content/level_rules.h"
#include "content/meeting_table.h"
#include "game/game_types.h"

namespace game {
namespace {

using platform::Json;
using T = EnemyType;

// Tests without a fixture class have to call this themselves before they validate a whole level.
void RegisterTypes() { game::RegisterGameTypes(); }

// The broken-template cases name these floors and occupants by index, so reordering anything here
// moves their paths. Tower 0 has a plain floor with two occupants and a locked one; tower 1 has
// the chest, the key that both lock and chest need, and the trap.
Level Fixture() {
  Level level;
  level.heroAtk = 10;
  level.towers.push_back(
      Tower{{Slot{{{T::Monster1, 3}, {T::Sword, 2}}}, Slot{{{T::Lock, 0}, {T::Sword2, 4}}}}});
  level.towers.push_back(
      Tower{{Slot{{{T::Chest, 5}}}, Slot{{{T::Key, 0}}}, Slot{{{T::Trap, -1}}}}});
  return level;
}

// The element node at an element path of a template document.
Json& At(Json& doc, const std::string& path) {
  // Walks one name at a time. For "VisitTower0/Slot2_0" the first slash is at 11, so the first
  // name is characters 0 to 10 and the next search starts at 12; with no slash left, the rest of
  // the path is the last name. An empty path gives the document itself. The reference points into
  // the document, so edits through it change the template.
  Json* node = &doc;
  size_t start = 0;
  while (start < path.size()) {
    const size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
    // The search does not stop at a match, so of several children with one name the last is taken.
    Json* next = nullptr;
    for (Json& child : (*node)["children"])
      if (child["name"] == name) next = &child;
    // Throwing makes a case with a wrong path fail under that path, before anything is validated.
    if (!next) throw std::runtime_error("the fixture has no " + path);
    node = next;
    start = slash == std::string::npos ? path.size() : slash + 1;
  }
  return *node;
}

// An element is erased from its parent's list, so the path is split at its last slash: the part
// before it leads to the parent, and a path without a slash names a child of the root. Unlike At,
// this takes the first child of that name.
void Remove(Json& doc, const std::string& path) {
  const size_t slash = path.rfind('/');
  Json& parent = slash == std::string::npos ? doc : At(doc, path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  Json& children = parent["children"];
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]["name"] == name) {
      // Erasing shifts the later children, so the loop ends here.
      children.erase(i);
      return;
    }
  throw std::runtime_error("the fixture has no " + path);
}

// Gives the first component of the type for editing in place, and throws if the node has none, so
// that a case cannot go on without its edit.
Json& ComponentOf(Json& node, const std::string& type) {
  for (Json& c : node["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no " + type);
}

// The element itself stays, so the validator can still name its path when it reports what it
// lacks.
void RemoveComponent(Json& node, const std::string& type) {
  Json& list = node["components"];
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]["type"] == type) {
      list.erase(i);
      return;
    }
  throw std::runtime_error("no " + type);
}

// One way to spoil the fixture's template, with the report it must cause. The level stays whole,
// so the two no longer agree.
struct BrokenTemplate {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::function<void(Json&)> breakIt;
  // Compared whole with the reported path; empty where the report names no element.
  std::string where;
  std::string what;  // part of the message
};

class BrokenTemplates : public ::testing::TestWithParam<BrokenTemplate> {
 protected:
  void SetUp() override { RegisterTypes(); }
};

// A plain C string, so it has to be made a std::string before more of a path can be added with +.
// The floor holds Monster1 as Occupant0 and Sword as Occupant1.
const char* const FLOOR00 = "VisitTower0/Slot2_0";

TEST_P(BrokenTemplates, ReportLevelPathAndProblem) {
  const BrokenTemplate& c = GetParam();
  const Level level = Fixture();
  Json doc = StandardLayout(level);
  c.breakIt(doc);
  const std::vector<LevelProblem> problems = ValidateTemplate(level, 7, doc, "broken.json");
  bool found = false;
  // One edit may cause several reports, so it is enough that one of them has both the path and the
  // message.
  for (const LevelProblem& p : problems)
    found = found || (p.where == c.where && p.what.find(c.what) != std::string::npos);
  std::string all;
  for (const LevelProblem& p : problems) all += "\n  " + ToString(p);
  EXPECT_TRUE(found) << "expected \"" << c.where << ": …" << c.what << "…\", got:" << all;
  // Searching backwards from position 0 can match at the start alone, so this asks that each
  // report begin with the level number passed in.
  for (const LevelProblem& p : problems) EXPECT_EQ(ToString(p).rfind("level 7: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Validator, BrokenTemplates,
    ::testing::Values(
        BrokenTemplate{"TowerRenamed", [](Json& d) { At(d, "VisitTower1")["name"] = "Tower1"; },
                       "Tower1", "\"VisitTower"},
        BrokenTemplate{"FloorRenamed",
                       [](Json& d) { At(d, "VisitTower1/Slot2_1")["name"] = "Floor1"; },
                       "VisitTower1/Floor1", "\"Slot2"},
        BrokenTemplate{"FloorMissing", [](Json& d) { Remove(d, "VisitTower1/Slot2_2"); },
                       "VisitTower1", "3 floor(s)"},
        BrokenTemplate{"SpawnPointMissing",
                       [](Json& d) { Remove(d, std::string(FLOOR00) + "/SpawnPoint"); }, FLOOR00,
                       "\"SpawnPoint\""},
        BrokenTemplate{"SelectedMissing",
                       [](Json& d) { Remove(d, std::string(FLOOR00) + "/Selected"); }, FLOOR00,
                       "\"Selected\""},
        BrokenTemplate{"LockedFloorWithoutItemLock",
                       [](Json& d) { Remove(d, "VisitTower0/Slot2_1/ItemLock"); },
                       "VisitTower0/Slot2_1", "\"ItemLock\""},
        BrokenTemplate{"ItemLockWithoutLock",
                       [](Json& d) {
                         // Copies the marker onto a floor without a lock; the locked floor keeps
                         // its own, so the extra one is what gets reported.
                         At(d, FLOOR00)["children"].push_back(
                             At(d, "VisitTower0/Slot2_1/ItemLock"));
                       },
                       std::string(FLOOR00) + "/ItemLock", "holds no Lock"},
        BrokenTemplate{"LockThatCannotOpen",
                       [](Json& d) {
                         // Exchanges the skeleton for another occupant's and leaves the component
                         // in place, so the report expected is about the animation "Open".
                         ComponentOf(At(d, "VisitTower0/Slot2_1/ItemLock/Skeleton"),
                                     "SkeletonGraphic")["skeletonData"] =
                             "skeletons/occupants/princess.json";
                       },
                       "VisitTower0/Slot2_1/ItemLock/Skeleton", "\"Open\""},
        BrokenTemplate{"ChestWithoutMarker",
                       [](Json& d) { Remove(d, "VisitTower1/Slot2_0/ItemChest"); },
                       "VisitTower1/Slot2_0", "\"ItemChest/Skeleton\""},
        BrokenTemplate{"OccupantWithoutLabel",
                       [](Json& d) { Remove(d, std::string(FLOOR00) + "/Occupant0/AttackBox"); },
                       FLOOR00, "occupant 0, monster1 (0), has no \"Attack\" label"},
        BrokenTemplate{"LabelTooMany",
                       [](Json& d) {
                         // Labels are matched by position, the last occupant first. With two boxes
                         // in the sword, its own label goes to the sword and the copy to the
                         // monster, so the monster's real label is the one left over. That is why
                         // the report names Occupant0 although Occupant1 was changed.
                         Json& sword = At(d, std::string(FLOOR00) + "/Occupant1");
                         sword["children"].push_back(At(sword, "AttackBox"));
                       },
                       std::string(FLOOR00) + "/Occupant0/AttackBox/Attack", "fits no occupant"},
        BrokenTemplate{"OccupantsOutOfOrder",
                       [](Json& d) {
                         // The occupants are the floor's last two children, Occupant1 before
                         // Occupant0; swapping them puts the monster ahead of the sword.
                         Json& kids = At(d, FLOOR00)["children"];
                         std::swap(kids[kids.size() - 1], kids[kids.size() - 2]);
                       },
                       std::string(FLOOR00) + "/Occupant0", "out of order"},
        BrokenTemplate{"MonsterWithoutGround",
                       [](Json& d) { Remove(d, std::string(FLOOR00) + "/Occupant0/Ground"); },
                       std::string(FLOOR00) + "/Occupant0", "\"Ground\""},
        BrokenTemplate{"MonsterThatCannotDie",
                       [](Json& d) {
                         ComponentOf(At(d, std::string(FLOOR00) + "/Occupant0/Ground"),
                                     "SkeletonGraphic")["skeletonData"] =
                             "skeletons/occupants/trap.json";
                       },
                       std::string(FLOOR00) + "/Occupant0/Ground", "no animation \"Die\""},
        BrokenTemplate{"StartingAnimationMissing",
                       [](Json& d) {
                         // The skeleton file stays the right one; it just has no animation of this
                         // name.
                         ComponentOf(At(d, std::string(FLOOR00) + "/Occupant0/Ground"),
                                     "SkeletonGraphic")["startingAnimation"] = "dance";
                       },
                       std::string(FLOOR00) + "/Occupant0/Ground", "\"dance\""},
        BrokenTemplate{"TrapWithoutSkeleton",
                       [](Json& d) {
                         RemoveComponent(At(d, "VisitTower1/Slot2_2/Occupant0/Render"),
                                         "SkeletonGraphic");
                       },
                       "VisitTower1/Slot2_2/Occupant0/Render", "SkeletonGraphic"},
        BrokenTemplate{"PictureMissing",
                       [](Json& d) {
                         ComponentOf(At(d, "VisitTower1/Slot2_1"), "Image")["picture"] =
                             "art/towers/missing.svg";
                       },
                       "VisitTower1/Slot2_1", "no file \"art/towers/missing.svg\""},
        BrokenTemplate{"UnknownComponent",
                       [](Json& d) {
                         // The edit is on VisitTower1, yet the report is expected with an empty
                         // path.
                         At(d, "VisitTower1")["components"].push_back(Json{{"type", "Nope"}});
                       },
                       "", "unknown component type \"Nope\""},
        BrokenTemplate{
            "HeroNotDraggable",
            [](Json& d) { RemoveComponent(At(d, "HeroTower/HeroSlot/HeroDrag"), "Movable"); },
            "HeroTower/HeroSlot/HeroDrag", "Movable"},
        BrokenTemplate{"HeroWithoutLabel",
                       [](Json& d) { Remove(d, "HeroTower/HeroSlot/HeroDrag/Player/GUI"); },
                       "HeroTower/HeroSlot/HeroDrag/Player", "\"GUI/Attack\""},
        BrokenTemplate{"NoTowerExplosion", [](Json& d) { Remove(d, "HeroTower/ExplosionTower"); },
                       "HeroTower", "\"ExplosionTower\""}),
    [](const ::testing::TestParamInfo<BrokenTemplate>& tested) {
      return std::string(tested.param.name);
    });

// The validator reads each meeting of the table as the rule decides it: a level whose one
// meeting is lost cannot be won, a chest without a key can never be opened, and the others
// are sound levels.
class ValidatorMeetings : public ::testing::TestWithParam<meeting_table::MeetingCase> {
 protected:
  void SetUp() override { RegisterTypes(); }
};

// The number of problems is checked as well as their text, so a meeting reported twice, or for a
// second reason, fails too.
TEST_P(ValidatorMeetings, AgreeWithTheTable) {
  const meeting_table::MeetingCase& c = GetParam();
  // Level 2, because level 1 may have a single floor and a case where the hero brings a key needs
  // a floor for that key.
  const std::vector<LevelProblem> problems = ValidateLevel(meeting_table::LevelOf(c), 2);
  std::string all;
  for (const LevelProblem& p : problems) all += "\n  " + ToString(p);
  switch (c.end) {
    case Meeting::End::Next:
      EXPECT_TRUE(problems.empty()) << all;
      break;
    case Meeting::End::Lost:
      ASSERT_EQ(problems.size(), 1u) << all;
      EXPECT_EQ(problems[0].what, "no order of drops wins the level");
      break;
    case Meeting::End::EndsMove:
      // A chest that cannot be opened also keeps the level from being won, but the one report
      // allowed is the one about the key.
      ASSERT_EQ(problems.size(), 1u) << all;
      EXPECT_EQ(problems[0].where, "towers[0].slots[0].enemies[0]");
      EXPECT_NE(problems[0].what.find("no Key"), std::string::npos) << all;
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ValidatorMeetings, ::testing::ValuesIn(meeting_table::Cases()),
                         [](const auto& tested) { return meeting_table::TestName(tested.param); });

TEST(LevelValidation, ALevelNoOrderWinsIsReported) {
  RegisterTypes();
  // Both monsters are stronger than the hero, whichever he meets first.
  Level level;
  level.heroAtk = 5;
  level.towers.push_back(Tower{{Slot{{{T::Monster1, 7}}}, Slot{{{T::Monster2, 6}}}}});
  const auto problems = ValidateLevel(level, 4);
  ASSERT_EQ(problems.size(), 1u);
  // The whole text is compared, which fixes its form: level number, place, then message. The place
  // is "towers", since no single floor is to blame.
  EXPECT_EQ(ToString(problems[0]), "level 4: towers: no order of drops wins the level");
  // With 7 he beats the 6 first and then the 7 (13 > 7): one order wins, and that is enough.
  level.heroAtk = 7;
  EXPECT_TRUE(ValidateLevel(level, 4).empty());
}

// Each level breaks one rule, and exactly one problem may come of it: an empty tower, for example,
// must not also be reported for its floors.
TEST(LevelDataValidation, ReportsLevelsThatCannotBePlayed) {
  struct DataCase {
    Level level;
    std::string where;
    std::string what;
  };
  Level noTowers;
  Level emptyTower;
  emptyTower.towers.push_back(Tower{});
  Level emptyFloor;
  emptyFloor.towers.push_back(Tower{{Slot{}}});
  // The lock is the second entry, so the report must point at enemies[1] and not at the monster
  // beside it.
  Level lockNoKey;
  lockNoKey.towers.push_back(Tower{{Slot{{{T::Monster1, 1}, {T::Lock, 0}}}}});
  Level chestNoKey;
  chestNoKey.towers.push_back(Tower{{Slot{{{T::Gold, 1}}}, Slot{{{T::Chest, 0}}}}});
  const std::vector<DataCase> cases = {
      {noTowers, "towers", "at least one tower"},
      {emptyTower, "towers[0]", "at least one floor"},
      {emptyFloor, "towers[0].slots[0]", "at least one occupant"},
      {lockNoKey, "towers[0].slots[0].enemies[1]", "no Key"},
      {chestNoKey, "towers[0].slots[1].enemies[0]", "no Key"},
  };
  for (const DataCase& c : cases) {
    // Any number but 1 would do; as level 1 the two floors of chestNoKey would break the
    // single-floor rule as well.
    const auto problems = ValidateLevelData(c.level, 3);
    ASSERT_EQ(problems.size(), 1u) << c.where;
    EXPECT_EQ(problems[0].level, 3);
    EXPECT_EQ(problems[0].where, c.where);
    EXPECT_NE(problems[0].what.find(c.what), std::string::npos) << problems[0].what;
  }
  // Lock and chest both stand in the fixture, and its one key answers for the two of them.
  EXPECT_TRUE(ValidateLevelData(Fixture(), 3).empty());
}

// A drop in level 1 starts no move (the tutorial's button does, once), so a second floor
// there could never be entered: such a level 1 is refused, wherever the floors stand.
TEST(LevelDataValidation, TheTutorialLevelHasASingleFloor) {
  Level twoFloors;
  twoFloors.heroAtk = 10;
  twoFloors.towers.push_back(Tower{{Slot{{{T::Monster1, 3}}}, Slot{{{T::Monster1, 4}}}}});
  Level twoTowers;
  twoTowers.heroAtk = 10;
  twoTowers.towers = {Tower{{Slot{{{T::Monster1, 3}}}}}, Tower{{Slot{{{T::Gold, 1}}}}}};
  // Two floors in one tower and one floor in each of two towers must both be refused, so floors
  // are counted over the whole level and the report names "towers".
  for (const Level& level : {twoFloors, twoTowers}) {
    const auto problems = ValidateLevelData(level, 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, "towers");
    EXPECT_NE(problems[0].what.find("single floor"), std::string::npos) << problems[0].what;
    EXPECT_TRUE(ValidateLevelData(level, 2).empty()) << "only level 1 is held to it";
  }
  Level oneFloor;
  oneFloor.heroAtk = 10;
  oneFloor.towers.push_back(Tower{{Slot{{{T::Monster1, 3}}}}});
  EXPECT_TRUE(ValidateLevelData(oneFloor, 1).empty());
}

}  // namespace
}  // namespace game
