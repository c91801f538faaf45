/*
 * Builds the element tree of one small level from its generated layout and checks that tree and
 * level agree. The first tests look at the tree itself: the validator finds nothing wrong, labels
 * stand in matching order and floors stack upwards. The later ones lay a LevelMap over the tree
 * and go from indices to elements and back, then from each label to its occupant. The tests share
 * no tree, but they do share the level, and the counts and paths they expect are written out for
 * it. Game types have to be registered before a template is built, which the fixture does.
 */
#include "content/level_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level_map.h"
#include "content/level_rules.h"
#include "content/level_validator.h"
#include "game/game_types.h"
#include "platform/design/design_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/vertical_stack.h"

namespace game {
namespace {

using T = EnemyType;

void RegisterTypes() { game::RegisterGameTypes(); }

// Changing this level means changing the numbers in the tests: two towers of two and three floors,
// ten occupants with one lock among them. The lock stands in the middle of its floor, so the food
// after it keeps index 2 although the lock has no label.
Level SmallLevel() {
  Level level;
  level.heroAtk = 12;
  level.towers.push_back(
      Tower{{Slot{{{T::Monster1, 5}, {T::Lock, 0}, {T::Food, 15}}}, Slot{{{T::Key, 0}}}}});
  level.towers.push_back(Tower{{Slot{{{T::Chest, 3}}}, Slot{{{T::Trap, -2}, {T::Princess, 0}}},
                                Slot{{{T::Kappa, -4}, {T::Sword, 6}, {T::Gold, 50}}}}});
  return level;
}

class StandardLayoutTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so registration is repeated within one process.
  void SetUp() override { RegisterTypes(); }
};

TEST_F(StandardLayoutTest, GeneratedTemplateFollowsTheLayoutRules) {
  const Level level = SmallLevel();
  const auto problems = ValidateTemplate(level, 1, StandardLayout(level), "small");
  // Each problem becomes a failure of its own, so one run lists them all.
  for (const LevelProblem& p : problems) ADD_FAILURE() << ToString(p);
}

TEST_F(StandardLayoutTest, LabelsComeInTheOrderTheScreenMatchesThem) {
  const Level level = SmallLevel();
  auto root = platform::design::BuildTemplate(StandardLayout(level), "small");
  // Every occupant but the lock has one label, and within a floor the first label belongs to
  // the last occupant: [Monster1 5, Lock, Food 15] reads "×1.5" then "5". Keys, chests and the
  // captive show no number.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"VisitTower0/Slot2_0", {"×1.5", "5"}},
      {"VisitTower0/Slot2_1", {""}},
      {"VisitTower1/Slot2_0", {""}},
      {"VisitTower1/Slot2_1", {"", "-2"}},
      {"VisitTower1/Slot2_2", {"50", "6", "-4"}},
  };
  for (const auto& [path, texts] : expected) {
    const platform::Element* floor = root->Find(path);
    ASSERT_NE(floor, nullptr) << path;
    std::vector<std::string> found;
    // A label with empty text still takes its place in the list, so a key's floor reads as one
    // empty string and not as an empty list.
    for (platform::Label* label : floor->GetComponentsInChildren<platform::Label>(true))
      if (label->GetElement()->Name() == "Attack") found.push_back(label->text);
    EXPECT_EQ(found, texts) << path;
  }
  EXPECT_EQ(root->Find("HeroTower/HeroSlot/HeroDrag/Player/GUI/Attack")
                ->GetComponent<platform::Label>()
                ->text,
            "12");
}

TEST_F(StandardLayoutTest, FloorsStackFromTheGroundWithSlotZeroLowest) {
  const Level level = SmallLevel();
  auto root = platform::design::BuildTemplate(StandardLayout(level), "small");
  const platform::Element* tower = root->Find("VisitTower1");
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->Size().y, 3 * FLOOR_HEIGHT);
  // The stack lays the floors out when it wakes; do it here, outside a live screen.
  for (const auto& c : tower->Components()) {
    if (auto* stack = dynamic_cast<platform::VerticalStack*>(c.get())) stack->Layout();
  }
  // Starts far below any floor, so slot 0 passes the first comparison and each later slot is
  // compared with the one under it.
  float below = -1e9f;
  for (int s = 0; s < 3; ++s) {
    const platform::Element* floor = tower->Find("Slot2_" + std::to_string(s));
    ASSERT_NE(floor, nullptr);
    // Tree order runs from the top down: of three floors, slot 2 is sibling 0 and slot 0 is
    // sibling 2.
    EXPECT_EQ(floor->SiblingIndex(), 2 - s);
    EXPECT_GT(floor->LocalPosition().y, below) << "slot " << s;
    below = floor->LocalPosition().y;
  }
}

// The map of the layout -----------------------------------------------------------------------

// Floor (t, s) found by the pictures of the tree: tower t is the t-th image named "VisitTower…"
// in depth-first order, floor s of it the (n − 1 − s)-th image named "Slot2…" under it.
const platform::Element* FloorByImages(const platform::Element& root, int t, int s, int n) {
  std::vector<const platform::Element*> towers;
  for (platform::Image* image : root.GetComponentsInChildren<platform::Image>(true))
    if (image->GetElement()->Name().rfind("VisitTower", 0) == 0)
      towers.push_back(image->GetElement());
  // Too few towers gives null, which the caller's comparison then shows as a mismatch.
  if (t >= static_cast<int>(towers.size())) return nullptr;
  std::vector<const platform::Element*> floors;
  for (platform::Image* image :
       towers[static_cast<size_t>(t)]->GetComponentsInChildren<platform::Image>(true))
    if (image->GetElement()->Name().rfind("Slot2", 0) == 0) floors.push_back(image->GetElement());
  // With n = 3, slot 0 gives k = 2, the last picture, and slot 2 gives k = 0, the first.
  const int k = n - 1 - s;
  return k >= 0 && k < static_cast<int>(floors.size()) ? floors[static_cast<size_t>(k)] : nullptr;
}

TEST_F(StandardLayoutTest, TheMapFindsEveryFloorBothWays) {
  const Level level = SmallLevel();
  auto root = platform::design::BuildTemplate(StandardLayout(level), "small");
  const LevelMap map(root.get(), level);
  for (int t = 0; t < 2; ++t) {
    const int n = map.SlotCount(t);
    for (int s = 0; s < n; ++s) {
      platform::Element* floor = map.Floor(t, s);
      ASSERT_NE(floor, nullptr) << t << ", " << s;
      EXPECT_EQ(floor->Name(), "Slot2_" + std::to_string(s));
      EXPECT_EQ(floor->Parent(), map.Tower(t));
      EXPECT_EQ(map.Tower(t)->Name(), "VisitTower" + std::to_string(t));
      // FloorByImages goes by names and tree order without the map, so the two lookups check each
      // other.
      EXPECT_EQ(floor, FloorByImages(*root, t, s, n)) << "the pictures name the same floor";
      // FloorOf is given the floor element itself, while FloorAt below starts from something
      // inside the floor and has to find the floor around it.
      EXPECT_EQ(map.FloorOf(floor), (FloorIndex{t, s}));
      EXPECT_EQ(map.FloorAt(floor->Find(level_names::SPAWN_POINT)), (FloorIndex{t, s}));
      for (platform::Label* label : floor->GetComponentsInChildren<platform::Label>(true))
        EXPECT_EQ(map.FloorAt(label->GetElement()), (FloorIndex{t, s})) << "from inside";
    }
  }
}

TEST_F(StandardLayoutTest, NothingElseIsAFloor) {
  const Level level = SmallLevel();
  auto root = platform::design::BuildTemplate(StandardLayout(level), "small");
  const LevelMap map(root.get(), level);
  // Three ways out of range: a negative tower, slot 2 of a tower with two floors, and tower 2 of a
  // level with two.
  EXPECT_EQ(map.Floor(-1, 0), nullptr);
  EXPECT_EQ(map.Floor(0, 2), nullptr);
  EXPECT_EQ(map.Floor(2, 0), nullptr);
  EXPECT_EQ(map.Tower(2), nullptr) << "the scenery after the towers is no tower";
  for (const char* path :
       {"", "VisitTower0", "HeroTower/HeroSlot", "HeroTower/HeroSlot/HeroDrag", "Scenery/Base0"}) {
    const platform::Element* e = root->Find(path);
    // The path has to exist first; otherwise a misspelt one would give null and pass as "no
    // floor".
    ASSERT_NE(e, nullptr) << path;
    EXPECT_FALSE(map.FloorAt(e)) << path;
  }
  EXPECT_FALSE(map.FloorAt(nullptr));
  // A floor of another copy of the same layout is not this level's.
  auto other = platform::design::BuildTemplate(StandardLayout(level), "small");
  EXPECT_FALSE(map.FloorOf(other->Find("VisitTower0/Slot2_0")));
  // A map without a tree can still be built and asked: it finds no floor and matches no label.
  const LevelMap empty(nullptr, level);
  EXPECT_EQ(empty.Floor(0, 0), nullptr);
  EXPECT_TRUE(empty.MatchLabels().empty());
}

TEST_F(StandardLayoutTest, TheMapMatchesEachLabelToItsOccupant) {
  const Level level = SmallLevel();
  auto root = platform::design::BuildTemplate(StandardLayout(level), "small");
  const LevelMap map(root.get(), level);
  size_t occupants = 0, heroes = 0;
  for (const LabelMatch& m : map.MatchLabels()) {
    // The hero's label belongs to no occupant, so it is counted apart and not looked up in the
    // level.
    if (m.fit == LabelMatch::Fit::Hero) {
      ++heroes;
      continue;
    }
    // Stops the test before the indices below are used, since they are read as a place in the
    // level.
    ASSERT_EQ(m.fit, LabelMatch::Fit::Occupant) << m.label->text;
    ++occupants;
    const Enemy& e = level.towers[static_cast<size_t>(m.floor.tower)]
                         .slots[static_cast<size_t>(m.floor.slot)]
                         .enemies[static_cast<size_t>(m.index)];
    EXPECT_EQ(m.label->text, LabelText(e));
    // The index counts the lock too: the food of the first floor is entry 2 of its slot and so
    // "Occupant2".
    EXPECT_EQ(m.occupant->Name(), "Occupant" + std::to_string(m.index));
    EXPECT_EQ(m.occupant->Parent(), map.Floor(m.floor));
    EXPECT_NE(LevelMap::PictureOf(m.occupant), nullptr);
    // Checked in both directions: a kind whose rule names an animated picture must have one, and a
    // kind whose rule says None must give null.
    EXPECT_EQ(LevelMap::AnimatedPictureOf(m.occupant, e.type) != nullptr,
              RuleOf(e.type).picture != AnimatedPicture::None);
  }
  EXPECT_EQ(heroes, 1u);
  // The floors hold 3 + 1 and 1 + 2 + 3 occupants, ten in all, less the one lock.
  EXPECT_EQ(occupants, 9u) << "every occupant but the lock";
}

// The lock is looked up in the level alone, so a null tree will do. Locks stand at (0, 1) and (1,
// 0): the first is found, then, with it popped off the end of its floor, the second, and with
// tower 1 gone there is none.
TEST(LevelMap, TheFirstLockInTowerThenSlotOrder) {
  Level level;
  level.towers.push_back(Tower{{Slot{{{T::Key, 0}}}, Slot{{{T::Gold, 1}, {T::Lock, 0}}}}});
  level.towers.push_back(Tower{{Slot{{{T::Lock, 0}}}}});
  EXPECT_EQ(LevelMap(nullptr, level).FirstLockFloor(), (FloorIndex{0, 1}));
  level.towers[0].slots[1].enemies.pop_back();
  EXPECT_EQ(LevelMap(nullptr, level).FirstLockFloor(), (FloorIndex{1, 0}));
  level.towers.pop_back();
  EXPECT_FALSE(LevelMap(nullptr, level).FirstLockFloor());
}

}  // namespace
}  // namespace game
