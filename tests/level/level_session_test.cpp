#include "game/level_session.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/level_layout.h"
#include "content/level_rules.h"
#include "content/level_solver.h"
#include "level/game.h"
#include "level/shipped_levels.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"

using game::Config;
using level_test::LevelName;
using level_test::Shipped;
using level_test::ShippedLevelCount;
using level_test::ShippedLevels;

namespace {

// The real level screen, driven through its input path, must win a shipped level with the
// drops the solver found, ending each move at the attack the solver predicts.
void PlaysTheSolversWinningDrops(int number, int64_t frameMs) {
  const Config& config = Shipped();
  ASSERT_LE(number, static_cast<int>(config.levels.size()));
  const auto solved = game::Solve(config.levels[static_cast<size_t>(number - 1)]);
  ASSERT_TRUE(solved.solvable) << "level " << number;
  std::vector<std::pair<int, int>> drops;
  for (const auto& step : solved.winningDrops) drops.emplace_back(step.tower, step.slot);

  const game::SimulationResult played = game::Simulate(config, number, drops, frameMs);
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
  PlaysTheSolversWinningDrops(GetParam(), game::LevelSession::DEFAULT_FRAME_MS);
}

INSTANTIATE_TEST_SUITE_P(Sample, ShippedLevelAtTheGamesFrame,
                         ::testing::ValuesIn(SampleCoveringEveryGroup()), LevelName);

// Every shipped level as the level screen first shows it: its towers fill the frame above the
// action bar and stay inside the screen, every occupant stands inside its floor, and the
// numbers of a floor sit inside it, clear of each other and larger than they were.
class ShippedLevelOnScreen : public ::testing::TestWithParam<int> {};

struct ScreenBox {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const platform::Element& e) {
    const platform::Affine2 m = platform::ElementToScreen(e);
    const platform::Rect r = e.LocalRect();
    for (const platform::Vec2 c :
         {platform::Vec2{r.x, r.y}, platform::Vec2{r.x + r.w, r.y + r.h}}) {
      const platform::Vec2 p = m.Apply(c);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
      y1 = std::max(y1, p.y);
    }
  }
  bool Inside(const ScreenBox& o, float slack = 1) const {
    return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
  }
  bool Overlaps(const ScreenBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

std::string Show(const ScreenBox& b) {
  return fmt::format("[{}..{} x {}..{}]", static_cast<int>(b.x0), static_cast<int>(b.x1),
                     static_cast<int>(b.y0), static_cast<int>(b.y1));
}

TEST_P(ShippedLevelOnScreen, FitsTheScreenAndItsFloors) {
  const int number = GetParam();
  platform::HeadlessBackend backend;
  game::LevelSession session(Shipped(), number, backend);
  const game::LevelMap map = game::Game::Map();
  ASSERT_NE(map.Root(), nullptr);
  const platform::Vec2 screen = backend.ScreenSize();
  const float px = screen.x / 1080;  // screen pixels per mock-up unit
  ScreenBox frame{game::FRAME_LEFT * px, game::FRAME_BOTTOM * px, game::FRAME_RIGHT * px,
                  game::FRAME_TOP * px};
  ScreenBox level;
  for (const auto& child : map.Root()->Children()) {
    if (child->Name() != "Scenery") {
      level.Add(*child);
      continue;
    }
    for (const auto& part : child->Children()) {
      ScreenBox b;
      b.Add(*part);
      EXPECT_TRUE(b.Inside(frame)) << "level " << number << ": " << part->Name() << " " << Show(b);
      level.Add(*part);
    }
  }
  EXPECT_TRUE(level.Inside(frame)) << "level " << number << ": " << Show(level);
  const float usedWidth = (level.x1 - level.x0) / (frame.x1 - frame.x0);
  const float usedHeight = (level.y1 - level.y0) / (frame.y1 - frame.y0);
  EXPECT_GT(std::max(usedWidth, usedHeight), 0.97f) << "level " << number << " fills its frame";
  // A level as wide as the screen but only a floor high would stand squeezed into the bottom of
  // it under empty sky: every level is tall enough to use at least half of the frame's height.
  EXPECT_GE(usedHeight, 0.5f) << "level " << number << " " << Show(level);

  const game::Level& data = map.Data();
  for (int t = 0; t < map.TowerCount(); ++t)
    for (int s = 0; s < map.SlotCount(t); ++s) {
      const platform::Element* floor = map.Floor(t, s);
      ScreenBox room;
      room.Add(*floor);
      std::vector<ScreenBox> numbers;
      const auto& occupants =
          data.towers[static_cast<size_t>(t)].slots[static_cast<size_t>(s)].enemies;
      size_t shown = 0, longest = 0;
      for (size_t j = 0; j < occupants.size(); ++j) {
        shown += game::RuleOf(occupants[j].type).showsLabel;
        if (const auto& l =
                game::Game::enemiesGUI[static_cast<size_t>(t)][static_cast<size_t>(s)][j])
          longest = std::max(longest, l->text.size());
      }
      for (size_t j = 0; j < occupants.size(); ++j) {
        const platform::Label* label =
            game::Game::enemiesGUI[static_cast<size_t>(t)][static_cast<size_t>(s)][j].Get();
        if (!label) continue;
        const std::string where = "level " + std::to_string(number) + " floor " +
                                  std::to_string(t) + ":" + std::to_string(s) + " occupant " +
                                  std::to_string(j);
        ScreenBox body;
        body.Add(*game::LevelMap::OccupantOf(label));
        EXPECT_TRUE(body.Inside(room)) << where << " " << Show(body) << " in " << Show(room);
        if (label->text.empty()) continue;
        ScreenBox box;
        box.Add(*label->GetElement());
        EXPECT_TRUE(box.Inside(room)) << where << " number " << Show(box) << " in " << Show(room);
        for (const ScreenBox& other : numbers) EXPECT_FALSE(box.Overlaps(other)) << where;
        numbers.push_back(box);
        // Short numbers are half as large again as the 42 (34 on a floor of three) they were;
        // a floor's numbers are all one size, so a long one among them makes them all shrink
        // to fit the floor.
        const float onScreen =
            label->fontSize * (box.y1 - box.y0) / label->GetElement()->Size().y / px;
        if (longest <= 2) {
          EXPECT_GE(onScreen, 1.5f * (shown >= 3 ? 34 : 42) - 0.5f) << where << " " << label->text;
        }
      }
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevelOnScreen, ::testing::Range(1, ShippedLevelCount() + 1),
                         LevelName);

// The hero's tower grows by a floor on most moves; when it outgrows the frame, the level draws
// back between moves so that it, its roof included, stays on the screen.
TEST(LevelScreen, TheHerosGrownTowerStaysInTheFrame) {
  const Config& config = Shipped();
  const int number = ShippedLevelCount();  // the last level has the most floors
  const auto solved = game::Solve(config.levels[static_cast<size_t>(number - 1)]);
  ASSERT_TRUE(solved.solvable);
  platform::HeadlessBackend backend;
  game::LevelSession session(config, number, backend);
  const float top = game::FRAME_TOP * backend.ScreenSize().x / 1080;
  size_t grown = 0;
  for (size_t i = 0; i + 1 < solved.winningDrops.size(); ++i) {
    const auto& step = solved.winningDrops[i];
    ASSERT_TRUE(session.Drop(step.tower, step.slot).accepted) << "drop " << i + 1;
    const platform::Element* heroTower = game::Game::Map().Root()->Child(0);
    grown = std::max(grown, heroTower->ChildCount());
    ScreenBox roof;
    roof.Add(*game::Game::Map().Root()->Find(std::string("Scenery/") + game::HERO_ROOF));
    EXPECT_LE(roof.y1, top + 1) << "after drop " << i + 1;
  }
  EXPECT_GE(grown, 6u) << "the tower grew well past the frame's height";
}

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
  const auto played = game::Simulate(config, 2, {{0, 0}, {0, 1}});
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
  const auto played = game::Simulate(config, 2, {{0, 0}, {1, 0}, {0, 0}});
  ASSERT_EQ(played.moves.size(), 3u);
  EXPECT_TRUE(played.moves[1].accepted);
  EXPECT_FALSE(played.moves[2].accepted);
  EXPECT_EQ(played.outcome, "open") << "the 99 above it was never fought";
  EXPECT_EQ(played.heroAtk, 5);
}

}  // namespace
