/*
 * Checks how a single meeting between the hero and an occupant is decided. The parameterised test
 * runs the shared meeting table through Meet, which returns a change of attack, and adds that
 * change with AttackAfter to get the hero's new attack. The plain tests then look at pick-ups that
 * are not shown, locks with and without the key, and attacks at the limits of int32_t.
 */
#include "content/level_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "content/meeting_table.h"

namespace game {
namespace {

using meeting_table::MeetingCase;
using T = EnemyType;

class MeetingRule : public ::testing::TestWithParam<MeetingCase> {};

TEST_P(MeetingRule, DecidesTheMeeting) {
  const MeetingCase& c = GetParam();
  const Meeting m = Meet(c.occupant, c.hero, c.hasKey);
  EXPECT_EQ(m.end, c.end);
  EXPECT_EQ(AttackAfter(c.hero, m.atkChange), c.after);
  EXPECT_EQ(m.beaten, c.beaten);
  EXPECT_EQ(m.takesKey, c.takesKey);
}

INSTANTIATE_TEST_SUITE_P(Table, MeetingRule, ::testing::ValuesIn(meeting_table::Cases()),
                         [](const auto& tested) { return meeting_table::TestName(tested.param); });

TEST(MeetingRule, APickUpWithoutItsPictureIsPassedBy) {
  // Shown, these would give +4, +10 (10 times 2) and the key, so zero change and no key prove the
  // meeting was skipped.
  for (const Enemy e : {Enemy{T::Sword, 4}, Enemy{T::Food, 20}, Enemy{T::Key, 0}}) {
    const Meeting m = Meet(e, 10, false, /*shown=*/false);
    EXPECT_TRUE(m.passed) << RuleOf(e.type).art;
    EXPECT_EQ(m.end, Meeting::End::Next);
    EXPECT_EQ(m.atkChange, 0);
    EXPECT_FALSE(m.takesKey);
  }
  // Only pick-ups are passed by: a monster without a picture is fought all the same.
  EXPECT_EQ(Meet({T::Monster1, 3}, 10, false, false).atkChange, 3);
}

TEST(MeetingRule, ALockStopsTheHeroUntilHeHasTheKey) {
  const Meeting without = Meet({T::Lock, 0}, 10, false);
  EXPECT_EQ(without.end, Meeting::End::EndsMove);
  EXPECT_FALSE(without.passed);
  const Meeting with = Meet({T::Lock, 0}, 10, true);
  EXPECT_EQ(with.end, Meeting::End::Next);
  EXPECT_TRUE(with.passed) << "a lock the key has opened is passed without a wait";
}

TEST(MeetingRule, TheAttackSaturatesInsteadOfWrapping) {
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(AttackAfter(MAX - 1, 5), MAX);
  EXPECT_EQ(AttackAfter(MIN + 1, -5), MIN);
  // A result below zero is kept: saturation acts at the limits of int32_t, not at zero.
  EXPECT_EQ(AttackAfter(7, -9), -2);
  // Whether a trap leaves the hero anything is judged without wrapping either.
  EXPECT_EQ(Meet({T::Trap, MIN}, MAX, false).end, Meeting::End::Lost);
  EXPECT_EQ(Meet({T::Trap, -MAX}, MAX, false).end, Meeting::End::Lost);
  // MAX + (1 - MAX) leaves 1, the smallest attack that survives; the line before leaves exactly 0
  // and loses.
  EXPECT_EQ(Meet({T::Trap, 1 - MAX}, MAX, false).end, Meeting::End::Next);
}

}  // namespace
}  // namespace game
