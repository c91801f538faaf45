#include "platform/util/calendar.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Leap days of ordinary years and of centuries (1900 and 2100 have none, 2000 and 1600 do),
// and dates before 1970.
TEST(CalendarTest, CountsDaysFromTheEpochBothWays) {
  const std::pair<CivilDate, int64_t> cases[] = {
      {{1970, 1, 1}, 0},       {{1969, 12, 31}, -1},    {{2000, 2, 29}, 11016},
      {{2000, 3, 1}, 11017},   {{1900, 2, 28}, -25509}, {{1900, 3, 1}, -25508},
      {{2100, 2, 28}, 47540},  {{2100, 3, 1}, 47541},   {{1600, 1, 1}, -135140},
      {{2024, 12, 31}, 20088},
  };
  for (const auto& [date, days] : cases) {
    SCOPED_TRACE(testing::Message() << date.year << "-" << date.month << "-" << date.day);
    EXPECT_EQ(DaysFromCivil(date), days);
    EXPECT_EQ(CivilFromDays(days), date);
  }
  // Every day of four centuries comes back as itself, one day after the one before.
  CivilDate previous = CivilFromDays(-146097 - 1);
  for (int64_t day = -146097; day <= 146097; ++day) {
    const CivilDate date = CivilFromDays(day);
    ASSERT_EQ(DaysFromCivil(date), day);
    ASSERT_LT(previous, date);
    previous = date;
  }
}

TEST(CalendarTest, FloorDivisionRoundsDownForNegativeNumbers) {
  EXPECT_EQ(FloorDiv(7, 2), 3);
  EXPECT_EQ(FloorDiv(-7, 2), -4);
  EXPECT_EQ(FloorDiv(-8, 2), -4);
  EXPECT_EQ(FloorDiv(-1, 86'400), -1);
  EXPECT_EQ(FloorDiv(0, 86'400), 0);
}

TEST(CalendarTest, ATimeStampCountsWallClockSecondsInTheZone) {
  using namespace std::chrono;
  SetTimeZoneForTests("Asia/Shanghai");  // UTC+8 all year
  const system_clock::time_point t = system_clock::time_point(seconds(1'700'000'000));
  EXPECT_EQ(LocalTimeStamp(t), 1'700'000'000);
  // A fraction of a second is dropped, before 1970 too.
  EXPECT_EQ(LocalTimeStamp(t + milliseconds(999)), 1'700'000'000);
  EXPECT_EQ(LocalTimeStamp(system_clock::time_point(milliseconds(-1500))), -1);
  SetTimeZoneForTests(nullptr);
}

}  // namespace
}  // namespace platform
