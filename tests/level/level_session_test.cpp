#include "app/level_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/level_rules.h"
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

// The real level screen, driven through its input path, must win a shipped level with the
// drops the solver found, ending each move at the attack the solver predicts.
void PlaysTheSolversWinningDrops(int number, int64_t frameMs) {
  const Config& config = Shipped();
  ASSERT_LE(number, static_cast<int>(config.levels.size()));
  const auto solved = game::Solve(config.levels[static_cast<size_t>(number - 1)]);
  ASSERT_TRUE(solved.solvable) << "level " << number;
  std::vector<std::pair<int, int>> drops;
  for (const auto& step : solved.winningDrops) drops.emplace_back(step.tower, step.slot);

  const app::SimulationResult played = app::Simulate(config, number, drops, frameMs);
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

// The shipped levels as the asset stores them, read once: the test list is made from them.
const platform::Json& ShippedLevels() {
  static const platform::Json levels = [] {
    auto doc = platform::Resources::LoadJson("Config");
    return doc && doc->contains("levels") ? (*doc)["levels"] : platform::Json::array();
  }();
  return levels;
}

int ShippedLevelCount() { return static_cast<int>(ShippedLevels().size()); }

// Level 1 (the tutorial's) and, picked greedily, levels that between them hold an occupant of
// every group the shipped levels use: each group's part of the sequence then runs at the
// game's own frame at least once.
std::vector<int> SampleCoveringEveryGroup() {
  const platform::Json& levels = ShippedLevels();
  std::vector<std::set<game::OccupantGroup>> groups;
  std::set<game::OccupantGroup> left;
  for (const platform::Json& level : levels) {
    groups.emplace_back();
    for (const platform::Json& tower : level.value("towers", platform::Json::array()))
      for (const platform::Json& slot : tower.value("slots", platform::Json::array()))
        for (const platform::Json& enemy : slot.value("enemies", platform::Json::array())) {
          const int type = enemy.value("type", -1);
          if (type < 0 || type >= game::ENEMY_TYPE_COUNT) continue;
          groups.back().insert(game::GroupOf(static_cast<game::EnemyType>(type)));
        }
    left.insert(groups.back().begin(), groups.back().end());
  }
  std::vector<int> sample;
  if (groups.empty()) return sample;
  sample.push_back(1);
  for (game::OccupantGroup g : groups[0]) left.erase(g);
  while (!left.empty()) {
    size_t best = 0, bestCount = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
      size_t count = 0;
      for (game::OccupantGroup g : groups[i]) count += left.count(g);
      if (count > bestCount) best = i, bestCount = count;
    }
    sample.push_back(static_cast<int>(best) + 1);
    for (game::OccupantGroup g : groups[best]) left.erase(g);
  }
  std::sort(sample.begin(), sample.end());
  return sample;
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
  return "level" + std::to_string(info.param);
}

// Every shipped level at frames of 100 ms: still shorter than the sequence's shortest wait
// (250 ms), so each wait and walk ends on the same step of the sequence as at the game's 10 ms
// frames, in a tenth of the frames. A rule of the screen that parts from the solver's still
// shows as a wrong attack or outcome.
class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, PlaysTheSolversWinningDrops) { PlaysTheSolversWinningDrops(GetParam(), 100); }

INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::Range(1, ShippedLevelCount() + 1),
                         LevelName);

// A sample at the game's own frame, for what only fine frames would show.
class ShippedLevelAtTheGamesFrame : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelAtTheGamesFrame, PlaysTheSolversWinningDrops) {
  PlaysTheSolversWinningDrops(GetParam(), app::LevelSession::DEFAULT_FRAME_MS);
}

INSTANTIATE_TEST_SUITE_P(Sample, ShippedLevelAtTheGamesFrame,
                         ::testing::ValuesIn(SampleCoveringEveryGroup()), LevelName);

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

// A floor the hero has left goes into his tower once he moves on: a drop asked for there is
// refused without touching the screen, rather than landing on what now stands in its place.
TEST(Simulate, AFloorGoneIntoTheHerosTowerIsRefused) {
  Config config = Shipped();
  game::Level level;
  level.heroAtk = 5;
  game::Tower first;
  first.slots.resize(2);
  first.slots[0].enemies = {{game::EnemyType::Gold, 1}};
  first.slots[1].enemies = {{game::EnemyType::Monster2, 99}};
  game::Tower second;
  second.slots.resize(1);
  second.slots[0].enemies = {{game::EnemyType::Gold, 1}};
  level.towers = {first, second};
  config.levels = {level, level};
  // Floor 0:0, then tower 1 (floor 0:0 goes into the hero's tower), then 0:0 again.
  const auto played = app::Simulate(config, 2, {{0, 0}, {1, 0}, {0, 0}});
  ASSERT_EQ(played.moves.size(), 3u);
  EXPECT_TRUE(played.moves[1].accepted);
  EXPECT_FALSE(played.moves[2].accepted);
  EXPECT_EQ(played.outcome, "open") << "the 99 above it was never fought";
  EXPECT_EQ(played.heroAtk, 5);
}

}  // namespace
