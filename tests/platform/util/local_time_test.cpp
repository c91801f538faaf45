/*
 * Checks the conversion between instants and local calendar fields, the replaceable global clock,
 * and the parser for local date-times. The time zone and the global clock belong to the whole
 * process, so a test sets the zone before it converts, and what was set is put back afterwards.
 * Los Angeles supplies the days of 23 and 25 hours, Shanghai a zone without clock changes in the
 * dates used.
 */
#include "platform/util/local_time.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

system_clock::time_point At(int64_t unixSeconds) {
  return system_clock::time_point(seconds(unixSeconds));
}

// Runs a test in one time zone and restores the process's TZ afterwards.
class ZoneTest : public testing::Test {
 protected:
  ZoneTest() {
    // The text is copied because the pointer from getenv may no longer be valid once the
    // environment changes. With TZ unset the optional stays empty, which the destructor keeps
    // apart from a TZ set to an empty text.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
  }
  ~ZoneTest() override { SetTimeZoneForTests(savedTz_ ? savedTz_->c_str() : nullptr); }

 private:
  std::optional<std::string> savedTz_;
};

struct ZoneCase {
  const char* zone;
  system_clock::time_point instant;
  LocalDateTime local;
  // Local times in the hour repeated when DST ends name two instants.
  bool ambiguous = false;
};

TEST_F(ZoneTest, ConvertsBetweenInstantsAndLocalTimes) {
  const ZoneCase cases[] = {
      {"Asia/Shanghai", At(1704067200), {2024, 1, 1, 8, 0, 0}},
      {"Asia/Shanghai", At(1719792000), {2024, 7, 1, 8, 0, 0}},  // no DST in summer
      {"Asia/Shanghai", At(1704067200) + 123456us, {2024, 1, 1, 8, 0, 0, 123456}},
      // Before 1970 the fraction still counts forward from the whole second.
      {"Asia/Shanghai", At(0) - 250ms, {1970, 1, 1, 7, 59, 59, 750000}},
      {"America/Los_Angeles", At(1705348800), {2024, 1, 15, 12, 0, 0}},  // PST, UTC-8
      {"America/Los_Angeles", At(1720110600), {2024, 7, 4, 9, 30, 0}},   // PDT, UTC-7
      // DST starts: the second after 01:59:59 PST is 03:00:00 PDT.
      {"America/Los_Angeles", At(1710064799), {2024, 3, 10, 1, 59, 59}},
      {"America/Los_Angeles", At(1710064800), {2024, 3, 10, 3, 0, 0}},
      // DST ends: the second after 01:59:59 PDT is 01:00:00 PST.
      {"America/Los_Angeles", At(1730624399), {2024, 11, 3, 1, 59, 59}, true},
      {"America/Los_Angeles", At(1730624400), {2024, 11, 3, 1, 0, 0}, true},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << " @" << system_clock::to_time_t(c.instant));
    SetTimeZoneForTests(c.zone);
    EXPECT_EQ(ToLocal(c.instant), c.local);
    const auto back = FromLocal(c.local);
    if (c.ambiguous) {
      // LocalDateTime has no UTC offset, so either reading is accepted. 01:59:59 on 3 November is
      // 1730624399 in PDT and 1730627999 in PST, one hour later.
      EXPECT_TRUE(back == c.instant || back == c.instant + 1h || back == c.instant - 1h);
    } else {
      EXPECT_EQ(back, c.instant);
    }
  }
}

TEST_F(ZoneTest, LocalDaysFollowTheZoneRules) {
  struct DayCase {
    const char* zone;
    LocalDateTime from, to;
    system_clock::duration length;
  };
  const DayCase cases[] = {
      {"Asia/Shanghai", {2024, 3, 9, 12}, {2024, 3, 10, 12}, 24h},
      {"America/Los_Angeles", {2024, 3, 9, 12}, {2024, 3, 10, 12}, 23h},
      {"America/Los_Angeles", {2024, 11, 2, 12}, {2024, 11, 3, 12}, 25h},
      // Out-of-range fields roll over, so "the next day" is day + 1 even at a month's end.
      {"America/Los_Angeles", {2024, 1, 31, 0}, {2024, 1, 32, 0}, 24h},
      {"America/Los_Angeles", {2024, 12, 31, 0}, {2024, 12, 31, 24}, 24h},
  };
  for (const DayCase& c : cases) {
    SetTimeZoneForTests(c.zone);
    // The difference is elapsed time, not calendar time: noon to noon over 10 March lacks the
    // skipped hour and gives 23h, over 3 November it has the repeated one and gives 25h.
    EXPECT_EQ(FromLocal(c.to) - FromLocal(c.from), c.length)
        << c.zone << " " << c.from.month << "/" << c.from.day;
  }
  SetTimeZoneForTests("America/Los_Angeles");
  // The way back gives normalized fields, so 32 January returns as 1 February. The extra
  // parentheses are needed because the macro would otherwise split its argument at the commas in
  // the braces.
  EXPECT_EQ(ToLocal(FromLocal({2024, 1, 32, 0})), (LocalDateTime{2024, 2, 1, 0}));
}

TEST(WallClockTest, GlobalClockCanBeFakedAndRestored) {
  FakeWallClock fake(At(1704067200));
  SetGlobalWallClock(&fake);
  EXPECT_EQ(GlobalWallClock().Now(), At(1704067200));
  fake.Advance(90min);
  EXPECT_EQ(GlobalWallClock().Now(), At(1704067200 + 5400));
  fake.Set(At(1719792000));
  // LocalNow() takes its time from the global clock too, so it follows the fake.
  EXPECT_EQ(LocalNow(), ToLocal(At(1719792000)));

  // The global clock refers to the local `fake`, so it has to be replaced before this function
  // ends. The checks above are EXPECT and not ASSERT, so a failure there does not skip this line.
  SetGlobalWallClock(nullptr);
  const auto now = system_clock::now();
  // The clock is read twice at slightly different moments, so the two times are compared with a
  // tolerance.
  EXPECT_LT(abs(GlobalWallClock().Now() - now), 1min);
}

// Unlike FromLocal, which rolls fields over, the parser refuses them: 2023-02-29 does not become 1
// March, nor 24:00 the next midnight. Seconds may be left out, the time of day may not, and text
// after the time is refused.
TEST(ParseLocalDateTimeTest, ReadsDatesThatExistAndRefusesTheRest) {
  const std::pair<const char*, std::optional<LocalDateTime>> cases[] = {
      {"2024-06-01 09:30:15", LocalDateTime{2024, 6, 1, 9, 30, 15, 0}},
      {"2024-06-01T09:30", LocalDateTime{2024, 6, 1, 9, 30, 0, 0}},
      {"2024-02-29 23:59:59", LocalDateTime{2024, 2, 29, 23, 59, 59, 0}},
      {"2023-02-29 12:00", std::nullopt},
      {"2024-13-01 12:00", std::nullopt},
      {"2024-06-01 24:00", std::nullopt},
      {"2024-06-01 09:30:60", std::nullopt},
      {"2024-06-01", std::nullopt},
      {"2024-06-01 09:30:15 tomorrow", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseLocalDateTime(text), expected);
  }
}

}  // namespace
}  // namespace platform
