#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

#include "platform/util/local_time.h"

namespace platform {

/// A date of the proleptic Gregorian calendar.
struct CivilDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  auto operator<=>(const CivilDate&) const = default;
};

/// Days from 1970-01-01 to `date` (negative before it).
int64_t DaysFromCivil(const CivilDate& date);
/// The date `days` days after 1970-01-01 (before it when negative).
CivilDate CivilFromDays(int64_t days);

/// `a / b` rounded toward minus infinity (`b` > 0).
int64_t FloorDiv(int64_t a, int64_t b);

/// Whole seconds from 1970-01-01 00:00 to the wall-clock date-time `t` on a plain calendar of
/// 86,400-second days (no zone, no daylight saving time).
int64_t CalendarSeconds(const LocalDateTime& t);

/// The game's time stamp of `t`: whole seconds (fractions dropped toward zero) from
/// 1970-01-01 00:00 UTC to `t`, both taken as wall-clock date-times of this process's time zone
/// (TZ). The game signs its requests with the stamp of its clock, and the account platform
/// checks it by reading its own clock the same way.
int64_t LocalTimeStamp(std::chrono::system_clock::time_point t);

}  // namespace platform
