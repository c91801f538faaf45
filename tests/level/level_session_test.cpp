#include "app/level_session.h"

#include <gtest/gtest.h>

#include "content/level_solver.h"
#include "platform/core/resources.h"

using game::Config;

namespace {

const Config& Shipped() {
  static const Config config = [] {
    const Config* c = Config::Instance();
    Config copy = c ? *c : Config{};
    Config::ResetForTests();
    return copy;
  }();
  return config;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

// The real level screen, driven through its input path, must win every shipped level with the
// drops the solver found, ending each move at the attack the solver predicts.
TEST_P(ShippedLevel, PlaysTheSolversWinningDrops) {
  const int number = GetParam();
  const Config& config = Shipped();
  ASSERT_LE(number, static_cast<int>(config.levels.size()));
  const auto solved = game::Solve(config.levels[static_cast<size_t>(number - 1)]);
  ASSERT_TRUE(solved.solvable) << "level " << number;
  std::vector<std::pair<int, int>> drops;
  for (const auto& step : solved.winningDrops) drops.emplace_back(step.tower, step.slot);

  const app::SimulationResult played = app::Simulate(config, number, drops);
  ASSERT_EQ(played.moves.size(), solved.winningDrops.size()) << "level " << number;
  for (size_t i = 0; i < played.moves.size(); ++i) {
    const auto& move = played.moves[i];
    EXPECT_TRUE(move.accepted) << "level " << number << " drop " << i + 1;
    EXPECT_EQ(move.heroAtk, solved.winningDrops[i].heroAtk)
        << "level " << number << " drop " << i + 1;
  }
  EXPECT_EQ(played.outcome, "won") << "level " << number;
  EXPECT_EQ(played.curLevelIndex, number + 1);
}

int ShippedLevelCount() {
  auto doc = platform::Resources::LoadJson("Config");
  return doc && doc->contains("levels") ? static_cast<int>((*doc)["levels"].size()) : 0;
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::Range(1, ShippedLevelCount() + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

TEST(Simulate, ARefusedDropAndALostLevel) {
  Config config = Shipped();
  game::Level level;
  level.heroAtk = 5;
  game::Tower tower;
  tower.slots.resize(2);
  tower.slots[0].enemies = {{game::EnemyType::Lock, 0}, {game::EnemyType::Monster1, 1}};
  tower.slots[1].enemies = {{game::EnemyType::Monster2, 9}};
  level.towers = {tower};
  config.levels = {level, level};
  const auto played = app::Simulate(config, 2, {{0, 0}, {0, 1}});
  ASSERT_EQ(played.moves.size(), 2u);
  EXPECT_FALSE(played.moves[0].accepted) << "a locked floor without a key";
  EXPECT_TRUE(played.moves[1].accepted);
  EXPECT_FALSE(played.moves[1].cleared);
  EXPECT_EQ(played.outcome, "lost");
  EXPECT_EQ(played.curLevelIndex, 2);
}

}  // namespace
