/*
 * Converts between the local wall clock and whole-second stamps, and answers questions about the
 * local day. NowTimeStamp and ToLocalDateTime are two directions of one conversion, so both must
 * count from the same local epoch.
 */
#include "profile/util_helper.h"

#include <fmt/format.h>

#include "platform/util/calendar.h"
#include "platform/util/random.h"

namespace game {

namespace {

using platform::CalendarSeconds;
using platform::LocalDateTime;

constexpr int64_t SECONDS_PER_DAY = 86'400;
constexpr int64_t MICROS_PER_SECOND = 1'000'000;

}  // namespace

LocalDateTime UtilHelper::LocalEpoch() {
  return platform::ToLocal(std::chrono::system_clock::time_point{});
}

int64_t UtilHelper::NowTimeStamp() {
  return platform::LocalTimeStamp(platform::GlobalWallClock().Now());
}

LocalDateTime UtilHelper::ToLocalDateTime(int64_t timeStamp) {
  const int64_t total = CalendarSeconds(LocalEpoch()) + timeStamp;
  // Rounds down, not toward zero, so times before day 0 stay valid: a total of -1 gives day -1 and
  // second 86399, which is 23:59:59.
  const int64_t days = platform::FloorDiv(total, SECONDS_PER_DAY);
  const int64_t secondOfDay = total - days * SECONDS_PER_DAY;
  const platform::CivilDate date = platform::CivilFromDays(days);
  LocalDateTime t;
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  return t;
}

bool UtilHelper::IsGreaterDay(int64_t timeStamp) {
  return IsGreaterDay(ToLocalDateTime(timeStamp));
}

bool UtilHelper::IsGreaterDay(const LocalDateTime& dt) {
  const LocalDateTime now = platform::LocalNow();
  // The whole date, not only the day of the month: a stamp from the 5th of last month is a
  // new day on the 5th of this one.
  const bool otherDate = now.year != dt.year || now.month != dt.month || now.day != dt.day;
  // Both parts are needed: 23:59 to 00:01 counts after two minutes, while 00:01 to 23:59 on one
  // date does not.
  return now > dt && otherDate;
}

int64_t UtilHelper::SecondsToTomorrow() {
  const LocalDateTime now = platform::LocalNow();
  const int64_t sinceMidnight =
      (now.hour * 3600 + now.minute * 60 + now.second) * MICROS_PER_SECOND + now.microsecond;
  // Part seconds are dropped: at 23:59:58.5 there are 1.5 s left, which gives 1.
  const int64_t left = (SECONDS_PER_DAY * MICROS_PER_SECOND - sinceMidnight) / MICROS_PER_SECOND;
  // Exactly at midnight a full 86400 s are left, which the remainder turns into 0.
  return left % SECONDS_PER_DAY;
}

std::string UtilHelper::TimeToTomorrow() {
  const int64_t left = SecondsToTomorrow();
  // For example, 3725 seconds left reads "01:02:05".
  return fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

int UtilHelper::RandomNum(int max) { return platform::GlobalRandom().Range(0, max); }

}  // namespace game
