#include "content/level_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.h"
#include "content/level_rules.h"
#include "content/level_validator.h"
#include "platform/design/design_loader.h"
#include "platform/ui/label.h"
#include "platform/ui/vertical_stack.h"

namespace game {
namespace {

using T = EnemyType;

void RegisterTypes() { app::RegisterGameTypes(); }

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
  void SetUp() override { RegisterTypes(); }
};

TEST_F(StandardLayoutTest, GeneratedTemplateFollowsTheLayoutRules) {
  const Level level = SmallLevel();
  const auto problems = ValidateTemplate(level, 1, StandardLayout(level), "small");
  for (const LevelProblem& p : problems) ADD_FAILURE() << ToString(p);
}

TEST_F(StandardLayoutTest, LabelsComeInTheOrderTheScreenMatchesThem) {
  const Level level = SmallLevel();
  auto root = platform::design::BuildTemplate(StandardLayout(level), "small");
  // Every occupant but the lock has one label, and within a floor the first label belongs to
  // the last occupant: [Monster1 5, Lock, Food 15] reads "x1.5" then "5".
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"VisitTower0/Slot2_0", {"x1.5", "5"}},
      {"VisitTower0/Slot2_1", {"0"}},
      {"VisitTower1/Slot2_0", {"3"}},
      {"VisitTower1/Slot2_1", {"0", "-2"}},
      {"VisitTower1/Slot2_2", {"50", "6", "-4"}},
  };
  for (const auto& [path, texts] : expected) {
    const platform::Element* floor = root->Find(path);
    ASSERT_NE(floor, nullptr) << path;
    std::vector<std::string> found;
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
  float below = -1e9f;
  for (int s = 0; s < 3; ++s) {
    const platform::Element* floor = tower->Find("Slot2_" + std::to_string(s));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->SiblingIndex(), 2 - s);
    EXPECT_GT(floor->LocalPosition().y, below) << "slot " << s;
    below = floor->LocalPosition().y;
  }
}

}  // namespace
}  // namespace game
