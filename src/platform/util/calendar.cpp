/*
 * Converts between calendar dates and day counts, and builds wall-clock second counts and time
 * stamps on top of them.
 */
#include "platform/util/calendar.h"

namespace platform {

namespace {
constexpr int64_t SECONDS_PER_DAY = 86'400;
constexpr int64_t MICROS_PER_SECOND = 1'000'000;
}  // namespace

// H. Hinnant's algorithms (days_from_civil, civil_from_days), over eras of 400 years.
int64_t DaysFromCivil(const CivilDate& date) {
  // Years start in March here, so January and February belong to the year before and a leap day
  // comes last.
  const int64_t y = date.year - (date.month <= 2);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t days) {
  const int64_t z = days + 719468;
  // The shift makes truncating division round down: z = -1 gives era -1, not 0.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
  return d;
}

// For -7 and 2, truncation gives -3; the signs differ and a remainder is left, so the result is
// -4.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

int64_t CalendarSeconds(const LocalDateTime& t) {
  return DaysFromCivil({t.year, t.month, t.day}) * SECONDS_PER_DAY + t.hour * 3600 + t.minute * 60 +
         t.second;
}

int64_t LocalTimeStamp(std::chrono::system_clock::time_point t) {
  const LocalDateTime local = ToLocal(t);
  const LocalDateTime epoch = ToLocal(std::chrono::system_clock::time_point{});
  // Microseconds are added before dividing, so -1 s plus 500,000 microseconds gives 0, not -1.
  const int64_t micros =
      (CalendarSeconds(local) - CalendarSeconds(epoch)) * MICROS_PER_SECOND + local.microsecond;
  return micros / MICROS_PER_SECOND;  // C++ division truncates toward zero
}

}  // namespace platform
