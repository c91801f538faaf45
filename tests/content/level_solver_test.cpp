#include "content/level_solver.h"

#include <gtest/gtest.h>

#include "content/level_rules.h"
#include "content/meeting_table.h"

namespace game {
namespace {

using T = EnemyType;
using Floor = std::vector<Enemy>;

Level MakeLevel(int32_t heroAtk, std::vector<std::vector<Floor>> towers) {
  Level level;
  level.heroAtk = heroAtk;
  for (auto& floors : towers) {
    Tower tower;
    for (auto& floor : floors) tower.slots.push_back(Slot{floor});
    level.towers.push_back(tower);
  }
  return level;
}

struct Case {
  const char* name;
  Level level;
  bool solvable;
  uint64_t winningOrders;
  uint64_t totalOrders;
  int32_t finalAtk;  // after the winning sequence
};

class SolveTable : public ::testing::TestWithParam<Case> {};

// Replays `drops` with the model: every one clears its floor, with the attack the step says,
// and the level ends won.
void ExpectWins(const Level& level, const std::vector<SolveStep>& drops) {
  LevelModel model(level);
  LevelState state = model.Start();
  for (const SolveStep& step : drops) {
    EXPECT_NE(model.Drop(state, step.tower, step.slot), DropOutcome::Lost);
    EXPECT_EQ(state.heroAtk, step.heroAtk);
  }
  EXPECT_TRUE(model.IsWon(state));
}

TEST_P(SolveTable, FindsTheKnownAnswer) {
  const Case& c = GetParam();
  SolveOptions counting;
  counting.countOrders = true;
  const SolveResult r = Solve(c.level, counting);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.solvable, c.solvable);
  EXPECT_EQ(r.winningOrders, c.winningOrders);
  EXPECT_EQ(r.totalOrders, c.totalOrders);
  if (c.solvable) {
    ASSERT_FALSE(r.winningDrops.empty());
    EXPECT_EQ(r.winningDrops.back().heroAtk, c.finalAtk);
    // Replaying the sequence with the model must win, step by step.
    LevelModel model(c.level);
    LevelState state = model.Start();
    for (const SolveStep& step : r.winningDrops) {
      EXPECT_EQ(model.Drop(state, step.tower, step.slot), DropOutcome::Cleared);
      EXPECT_EQ(state.heroAtk, step.heroAtk);
    }
    EXPECT_TRUE(model.IsWon(state));
  } else {
    EXPECT_TRUE(r.winningDrops.empty());
  }
  // The search that keeps only the highest attack per cleared floors gives the same answer.
  const SolveResult merged = Solve(c.level);
  EXPECT_TRUE(merged.complete);
  EXPECT_EQ(merged.solvable, c.solvable);
  if (c.solvable) ExpectWins(c.level, merged.winningDrops);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolveTable,
    ::testing::Values(
        Case{"SingleWeakerMonster", MakeLevel(10, {{{{T::Monster1, 5}}}}), true, 1, 1, 15},
        Case{"EqualAttackLoses", MakeLevel(10, {{{{T::Monster1, 10}}}}), false, 0, 1, 0},
        Case{"WeakerFirstIsTheOnlyWinningOrder",
             MakeLevel(10, {{{{T::Monster1, 8}}, {{T::Monster2, 15}}}}), true, 1, 2, 33},
        Case{"FoodTruncatesTowardZero", MakeLevel(15, {{{{T::Food, 15}}}}), true, 1, 1, 22},
        // 1.3f is a little below 1.3, so single precision gives 2, not 3.
        Case{"FoodInSinglePrecision", MakeLevel(10, {{{{T::Food, 13}}}}), true, 1, 1, 12},
        Case{"FoodBelowOneTakesAway", MakeLevel(10, {{{{T::Food, 5}}}}), true, 1, 1, 5},
        Case{"KappaDrainingToZeroLoses", MakeLevel(5, {{{{T::Kappa, -5}}}}), false, 0, 1, 0},
        Case{"KappaBeatenLeavesTheDifference", MakeLevel(6, {{{{T::Kappa, -5}}}}), true, 1, 1, 1},
        Case{"LastOccupantFirst", MakeLevel(8, {{{{T::Monster1, 12}, {T::Sword, 5}}}}), true, 1, 1,
             25},
        Case{"KeyOpensTheLockedFloor",
             MakeLevel(5, {{{{T::Key, 0}}, {{T::Lock, 0}, {T::Monster1, 3}}}}), true, 1, 1, 8},
        Case{"ChestWaitsForTheKey", MakeLevel(5, {{{{T::Chest, 0}}, {{T::Key, 0}}}}), true, 1, 1,
             5},
        Case{"TrapTakingEverythingLoses", MakeLevel(10, {{{{T::Trap, -10}}}}), false, 0, 1, 0},
        Case{"TrapLeavingOneIsSurvived", MakeLevel(10, {{{{T::Trap, -9}}}}), true, 1, 1, 1},
        Case{"TrainingPostTakingEverythingLoses", MakeLevel(10, {{{{T::Muzhuang, -10}}}}), false, 0,
             1, 0},
        Case{"NoOrderWins", MakeLevel(5, {{{{T::Monster1, 7}}, {{T::Monster2, 20}}}}), false, 0, 2,
             0},
        Case{"EveryOrderWins",
             MakeLevel(10, {{{{T::Monster1, 1}}, {{T::Monster2, 2}}, {{T::Monster3, 3}}}}), true, 6,
             6, 16},
        Case{"SeveralTowers", MakeLevel(5, {{{{T::Monster1, 3}}}, {{{T::Monster2, 7}}}}), true, 1,
             2, 15},
        // Gold, princess and an opened chest change nothing; a level of them always wins.
        Case{"NothingToFight", MakeLevel(1, {{{{T::Gold, 100}}, {{T::Princess, 0}}}}), true, 2, 2,
             1}),
    [](const ::testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

// The solver's model plays each meeting of the table as the rule decides it: the move's
// outcome, the attack (lost or not) and the key.
class SolverMeetings : public ::testing::TestWithParam<meeting_table::MeetingCase> {};

TEST_P(SolverMeetings, AgreeWithTheTable) {
  const meeting_table::MeetingCase& c = GetParam();
  const Level level = meeting_table::LevelOf(c);
  const LevelModel model(level);
  LevelState state = model.Start();
  if (c.hasKey) {
    ASSERT_EQ(model.Drop(state, 0, 0), DropOutcome::Cleared);
  }
  const DropOutcome outcome = model.Drop(state, 0, meeting_table::MeetingSlot(c));
  switch (c.end) {
    case Meeting::End::Next:
      EXPECT_EQ(outcome, DropOutcome::Cleared);
      EXPECT_TRUE(model.IsWon(state));
      break;
    case Meeting::End::Lost:
      EXPECT_EQ(outcome, DropOutcome::Lost);
      break;
    case Meeting::End::EndsMove:
      EXPECT_EQ(outcome, DropOutcome::Stopped);
      EXPECT_FALSE(model.IsCleared(state, 0, meeting_table::MeetingSlot(c)));
      break;
  }
  EXPECT_EQ(state.heroAtk, c.after);
  EXPECT_EQ(state.hasKey, c.hasKey || c.takesKey);
}

INSTANTIATE_TEST_SUITE_P(Table, SolverMeetings, ::testing::ValuesIn(meeting_table::Cases()),
                         [](const auto& tested) { return meeting_table::TestName(tested.param); });

TEST(LevelModel, ChestWithoutKeyKeepsWhatCameBeforeItAndTheFloorStaysOpen) {
  // The sword (last) is taken before the chest stops the move; each new drop takes it again.
  const Level level = MakeLevel(10, {{{{T::Chest, 0}, {T::Sword, 3}}, {{T::Key, 0}}}});
  const LevelModel model(level);
  LevelState state = model.Start();
  EXPECT_EQ(model.Drop(state, 0, 0), DropOutcome::Stopped);
  EXPECT_EQ(state.heroAtk, 13);
  EXPECT_FALSE(model.IsCleared(state, 0, 0));
  EXPECT_EQ(model.Drop(state, 0, 0), DropOutcome::Stopped);
  EXPECT_EQ(state.heroAtk, 16);
  EXPECT_EQ(model.Drop(state, 0, 1), DropOutcome::Cleared);
  EXPECT_TRUE(state.hasKey);
  EXPECT_EQ(model.Drop(state, 0, 0), DropOutcome::Cleared);
  EXPECT_EQ(state.heroAtk, 19);
  // A cleared floor takes the drop and nothing happens.
  const LevelState before = state;
  EXPECT_EQ(model.Drop(state, 0, 0), DropOutcome::Nothing);
  EXPECT_EQ(state, before);
}

TEST(LevelModel, LockedFloorRefusesTheHeroUntilAKeyIsTaken) {
  const Level level = MakeLevel(5, {{{{T::Lock, 0}, {T::Monster1, 3}}}, {{{T::Key, 0}}}});
  const LevelModel model(level);
  LevelState state = model.Start();
  EXPECT_FALSE(model.Accepts(state, 0, 0));
  EXPECT_EQ(model.Drop(state, 0, 0), DropOutcome::Refused);
  EXPECT_EQ(state, model.Start());
  EXPECT_EQ(model.Drop(state, 1, 0), DropOutcome::Cleared);
  EXPECT_TRUE(model.Accepts(state, 0, 0));
  EXPECT_EQ(model.Drop(state, 0, 0), DropOutcome::Cleared);
  EXPECT_TRUE(model.IsWon(state));
  EXPECT_FALSE(model.Accepts(state, 2, 0));
  EXPECT_FALSE(model.Accepts(state, 0, 1));
}

TEST(Solve, TowersOffScreenWaitForTheCameraPan) {
  // Tower 1 first is the only way to win, but it is out of view until a tower is cleared.
  const Level level = MakeLevel(5, {{{{T::Monster1, 7}}}, {{{T::Monster2, 3}}}});
  EXPECT_TRUE(Solve(level).solvable);
  SolveOptions options;
  options.towersInViewAtStart = 1;
  EXPECT_FALSE(Solve(level, options).solvable);
  options.countOrders = true;
  const SolveResult r = Solve(level, options);
  EXPECT_FALSE(r.solvable);
  EXPECT_EQ(r.totalOrders, 1u);
}

TEST(Solve, RepeatableChestFloorStopsAtTheStateLimit) {
  // Each drop on the chest floor adds 2 without clearing it: the states never run out.
  const Level level =
      MakeLevel(10, {{{{T::Chest, 0}, {T::Sword, 2}}, {{T::Monster1, 11}}, {{T::Key, 0}}}});
  SolveOptions options;
  options.maxStates = 500;
  options.countOrders = true;
  const SolveResult r = Solve(level, options);
  EXPECT_FALSE(r.complete);
  EXPECT_TRUE(r.repeatableMoves);
  EXPECT_TRUE(r.solvable);
  EXPECT_LE(r.statesExplored, 500u);
  LevelModel model(level);
  LevelState state = model.Start();
  for (const SolveStep& step : r.winningDrops) model.Drop(state, step.tower, step.slot);
  EXPECT_TRUE(model.IsWon(state));
}

TEST(Solve, MergedSearchPumpsAChestFloorWhenThatIsTheOnlyWay) {
  // The sword before the chest adds 2 each time the chest stops the move: three times, and
  // the monster of 15 falls; the key comes after him.
  const Level level = MakeLevel(
      10,
      {{{{T::Chest, 0}, {T::Sword, 2}}, {{T::Monster1, 15}}, {{T::Monster2, 30}, {T::Key, 0}}}});
  const SolveResult r = Solve(level);
  EXPECT_TRUE(r.complete);
  ASSERT_TRUE(r.solvable);
  EXPECT_TRUE(r.repeatableMoves);
  ExpectWins(level, r.winningDrops);
}

TEST(Solve, MergedSearchKeepsEveryAttackWhereAHigherOneCanDoWorse) {
  // Food of a negative multiplier turns the attack round: after x2 and +5 the hero has 25 or
  // 30 depending on the order, and only 25 gets through x-1, +40 and the monster of 12.
  const Level level = MakeLevel(10, {{{{T::Food, 20}}, {{T::Sword, 5}}, {{T::Food, -10}}},
                                     {{{T::Muzhuang, 40}}, {{T::Monster1, 12}}}});
  EXPECT_FALSE(AttackIsMonotonic(level));
  SolveOptions counting;
  counting.countOrders = true;
  ASSERT_TRUE(Solve(level, counting).solvable);
  const SolveResult r = Solve(level);
  EXPECT_TRUE(r.complete);
  ASSERT_TRUE(r.solvable);
  ExpectWins(level, r.winningDrops);
}

TEST(Solve, MergedSearchAnswersALevelTooBigToCount) {
  // 24 floors of weak monsters in any order: far too many orders to count, one answer found
  // without exploring them.
  std::vector<std::vector<Floor>> towers(4);
  for (size_t t = 0; t < towers.size(); ++t)
    for (int s = 0; s < 6; ++s) towers[t].push_back({{T::Monster1, 1 + static_cast<int>(t) + s}});
  const Level level = MakeLevel(10, towers);
  const SolveResult r = Solve(level);
  EXPECT_TRUE(r.complete);
  ASSERT_TRUE(r.solvable);
  EXPECT_EQ(r.winningDrops.size(), 24u);
  EXPECT_LT(r.statesExplored, 10'000u);
  ExpectWins(level, r.winningDrops);
}

TEST(Solve, MergedSearchSaysUnsolvableOnlyAfterEveryUndominatedState) {
  // Every order of the first 20 floors ends at the same attack, below the last monster.
  std::vector<std::vector<Floor>> towers(4);
  for (auto& tower : towers)
    for (int s = 0; s < 5; ++s) tower.push_back({{T::Sword, 1}});
  towers[3].push_back({{T::Monster1, 1000}});
  const Level level = MakeLevel(10, towers);
  const SolveResult r = Solve(level);
  EXPECT_TRUE(r.complete);
  EXPECT_FALSE(r.solvable);
  EXPECT_TRUE(r.winningDrops.empty());
}

TEST(Solve, RefusesLevelsTooBigToModel) {
  std::vector<Floor> floors(LevelModel::MAX_FLOORS + 1, Floor{{T::Gold, 1}});
  const SolveResult r = Solve(MakeLevel(1, {floors}));
  EXPECT_FALSE(r.solvable);
  EXPECT_FALSE(r.error.empty());
}

TEST(LevelRules, LabelTexts) {
  EXPECT_EQ(LabelText({T::Food, 15}), "×1.5");
  EXPECT_EQ(LabelText({T::Food, 20}), "×2");
  EXPECT_EQ(LabelText({T::Food, 5}), "×0.5");
  EXPECT_EQ(LabelText({T::Monster1, -7}), "-7");
}

}  // namespace
}  // namespace game
