#include "profile/util_helper.h"

#include <fmt/format.h>

#include "platform/util/random.h"

namespace game {

namespace {

using platform::LocalDateTime;

constexpr int64_t SECONDS_PER_DAY = 86'400;
constexpr int64_t MICROS_PER_SECOND = 1'000'000;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Whole seconds of a wall-clock date-time on a plain calendar (no zone, no DST).
int64_t CalendarSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * SECONDS_PER_DAY + t.hour * 3600 + t.minute * 60 +
         t.second;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

LocalDateTime UtilHelper::LocalEpoch() {
  return platform::ToLocal(std::chrono::system_clock::time_point{});
}

int64_t UtilHelper::NowTimeStamp() {
  const LocalDateTime now = platform::LocalNow();
  const int64_t micros =
      (CalendarSeconds(now) - CalendarSeconds(LocalEpoch())) * MICROS_PER_SECOND + now.microsecond;
  return micros / MICROS_PER_SECOND;  // C++ division truncates toward zero
}

LocalDateTime UtilHelper::ToLocalDateTime(int64_t timeStamp) {
  const int64_t total = CalendarSeconds(LocalEpoch()) + timeStamp;
  const int64_t days = FloorDiv(total, SECONDS_PER_DAY);
  const int64_t secondOfDay = total - days * SECONDS_PER_DAY;
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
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
  return now > dt && otherDate;
}

int64_t UtilHelper::SecondsToTomorrow() {
  const LocalDateTime now = platform::LocalNow();
  const int64_t sinceMidnight =
      (now.hour * 3600 + now.minute * 60 + now.second) * MICROS_PER_SECOND + now.microsecond;
  const int64_t left = (SECONDS_PER_DAY * MICROS_PER_SECOND - sinceMidnight) / MICROS_PER_SECOND;
  return left % SECONDS_PER_DAY;
}

std::string UtilHelper::TimeToTomorrow() {
  const int64_t left = SecondsToTomorrow();
  return fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

int UtilHelper::RandomNum(int max) { return platform::GlobalRandom().Range(0, max); }

}  // namespace game
