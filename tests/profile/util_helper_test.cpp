/*
 * Checks the time helpers against a clock and time zone set by hand, then the random numbers and
 * the component searches. The time tests set the zone first, because the same local date and time
 * is a different instant in each zone, and only then move the clock and call the helper. Stamps
 * are whole seconds, and they are tested both for deciding whether a new day has begun and for
 * turning back into local time.
 */
#include "profile/util_helper.h"

#include <gtest/gtest.h>

#include "profile/game_test_fixture.h"
#include "screens/coin_display.h"
#include "screens/setting.h"

namespace game {
namespace {

using platform::LocalDateTime;

class UtilHelperTest : public test::GameTest {
 protected:
  // One zone lies east of UTC and one west of it, and the second also has summer time, so local
  // midnight falls on either side of the UTC date change.
  static constexpr const char* ZONES[] = {"Asia/Shanghai", "America/Los_Angeles"};
};

TEST_F(UtilHelperTest, NewDayMeansALaterInstantOnAnotherCalendarDate) {
  struct Case {
    const char* what;
    LocalDateTime stampAt;
    LocalDateTime testedAt;
    bool greater;
  };
  // Both conditions are needed. From 5 March back to 20 February the day number grows but the
  // instant is earlier, so it is no new day. From 31 December to 1 January the day number falls,
  // yet it is one.
  const Case cases[] = {
      {"earlier the same day", {2024, 3, 5, 8, 0, 0}, {2024, 3, 5, 23, 59, 59}, false},
      {"the same second", {2024, 3, 5, 8, 0, 0}, {2024, 3, 5, 8, 0, 0}, false},
      {"23:59 the evening before", {2024, 3, 4, 23, 59, 0}, {2024, 3, 5, 0, 0, 1}, true},
      {"the same day of an earlier month", {2024, 2, 5, 12, 0, 0}, {2024, 3, 5, 12, 0, 0}, true},
      {"the same date a year earlier", {2023, 3, 5, 12, 0, 0}, {2024, 3, 5, 9, 0, 0}, true},
      {"across new year", {2023, 12, 31, 22, 0, 0}, {2024, 1, 1, 0, 30, 0}, true},
      {"the end of February", {2024, 2, 29, 12, 0, 0}, {2024, 3, 1, 0, 0, 0}, true},
      {"clock set back a day", {2024, 3, 5, 12, 0, 0}, {2024, 3, 4, 12, 0, 0}, false},
      {"clock set back a month", {2024, 3, 5, 12, 0, 0}, {2024, 2, 20, 12, 0, 0}, false},
      // In Los Angeles this day is 23 hours long (DST starts at 02:00).
      {"over a DST change", {2024, 3, 9, 23, 0, 0}, {2024, 3, 10, 3, 30, 0}, true},
  };
  for (const char* zone : ZONES) {
    platform::SetTimeZoneForTests(zone);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << zone << ": " << c.what);
      SetLocalNow(c.stampAt);
      const int64_t stamp = UtilHelper::NowTimeStamp();
      SetLocalNow(c.testedAt);
      EXPECT_EQ(UtilHelper::IsGreaterDay(stamp), c.greater);
      // The overload that takes a local date and time must agree with the one that takes a stamp.
      EXPECT_EQ(UtilHelper::IsGreaterDay(c.stampAt), c.greater);
    }
  }
}

TEST_F(UtilHelperTest, StampsCountFromTheLocalEpochAndReadBackAsWallClockTime) {
  struct Case {
    const char* zone;
    LocalDateTime epoch;
  };
  // Stamp 0 is midnight UTC on 1 January 1970: 08:00 that day at UTC+8, and 16:00 the day before
  // at UTC-8.
  const Case cases[] = {
      {"Asia/Shanghai", {1970, 1, 1, 8, 0, 0}},
      {"America/Los_Angeles", {1969, 12, 31, 16, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    platform::SetTimeZoneForTests(c.zone);
    EXPECT_EQ(UtilHelper::LocalEpoch(), c.epoch);
    EXPECT_EQ(UtilHelper::ToLocalDateTime(0), c.epoch);
    // Fractions are dropped: 1.9 s after the local epoch is stamp 1.
    clock.Set(std::chrono::system_clock::time_point(std::chrono::milliseconds(1900)));
    EXPECT_EQ(UtilHelper::NowTimeStamp(), 1);
    // Summer and winter alike, a stamp converts back to the time on the wall when taken.
    for (const LocalDateTime taken :
         {LocalDateTime{2024, 7, 15, 12, 34, 56}, LocalDateTime{2024, 1, 15, 0, 0, 5}}) {
      SetLocalNow(taken);
      // Los Angeles is at UTC-7 in July and UTC-8 in January. Reading the July stamp back with the
      // January offset would give 11:34:56 instead of 12:34:56.
      EXPECT_EQ(UtilHelper::ToLocalDateTime(UtilHelper::NowTimeStamp()), taken);
    }
    // Stamp 0 (a profile that never claimed) is a new day on any later date.
    SetLocalNow({2024, 3, c.epoch.day == 1 ? 1 : 31, 12, 0, 0});
    // The clock stands on the epoch's own day number, 1 in Shanghai and 31 in Los Angeles, so
    // comparing day numbers alone would miss the new day.
    EXPECT_TRUE(UtilHelper::IsGreaterDay(0));
  }
}

TEST_F(UtilHelperTest, TimeToTomorrowShowsWholeHoursMinutesAndSeconds) {
  struct Case {
    LocalDateTime now;
    const char* left;
  };
  // Fractions are cut, not rounded: at 21:15:30.4 there are 2:44:29.6 left, shown as 02:44:29. At
  // midnight exactly a full day is left, and the hours read 00 rather than 24.
  const Case cases[] = {
      {{2024, 3, 5, 21, 15, 30, 400000}, "02:44:29"},
      {{2024, 3, 5, 0, 0, 1}, "23:59:59"},
      {{2024, 3, 5, 0, 0, 0}, "00:00:00"},
      {{2024, 3, 5, 23, 59, 59, 999999}, "00:00:00"},
      {{2024, 12, 31, 12, 0, 0}, "12:00:00"},
  };
  for (const char* zone : ZONES) {
    platform::SetTimeZoneForTests(zone);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << zone << " " << c.left);
      SetLocalNow(c.now);
      EXPECT_EQ(UtilHelper::TimeToTomorrow(), c.left);
    }
  }
}

TEST_F(UtilHelperTest, RandomNumStaysBelowItsBound) {
  for (int i = 0; i < 50; ++i) {
    // The bound itself is excluded, so 0 is the only possible result for 1.
    EXPECT_EQ(UtilHelper::RandomNum(1), 0);
    const int n = UtilHelper::RandomNum(3);
    EXPECT_TRUE(n >= 0 && n < 3) << n;
  }
}

TEST_F(UtilHelperTest, SearchesFindHiddenComponentsInTreeOrder) {
  EXPECT_TRUE(UtilHelper::FindObjectsOfTypeAll<CoinDisplay>().empty());
  h.LoadDesignJson(test::CanvasScreen(
      {{{"name", "Hidden"}, {"active", false}, {"children", {test::CoinLabel("A", true)}}},
       test::CoinLabel("B", true)}));
  const auto all = UtilHelper::FindObjectsOfTypeAll<CoinDisplay>();
  // Stops the test here on a wrong count, since the lines below index the list.
  ASSERT_EQ(all.size(), 2u);
  // A sits under an inactive parent and still comes first: the order follows the tree, not what is
  // visible.
  EXPECT_EQ(all[0]->GetElement()->Name(), "A");
  EXPECT_EQ(all[1]->GetElement()->Name(), "B");
  EXPECT_EQ(UtilHelper::FindObjectOfTypeAll<CoinDisplay>(), all[0]);
  EXPECT_EQ(UtilHelper::FindObjectOfTypeAll<Setting>(), nullptr);
}

}  // namespace
}  // namespace game
