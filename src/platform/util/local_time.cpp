/*
 * Converts between system-clock instants and local calendar fields through the C library, and
 * reads such fields from text. The current time comes from one process-wide atomic pointer: while
 * it is null, a function-local system clock answers, otherwise the installed clock does. The
 * conversions depend on TZ, which is process state too.
 */
#include "platform/util/local_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace platform {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

SystemWallClock& SystemClock() {
  static SystemWallClock clock;
  return clock;
}

std::atomic<WallClock*> installedClock{nullptr};

}  // namespace

LocalDateTime ToLocal(system_clock::time_point time) {
  // Floor, so an instant before 1970 keeps a non-negative microsecond part.
  const auto whole = std::chrono::floor<seconds>(time);
  const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalDateTime local;
  local.year = tm.tm_year + 1900;
  local.month = tm.tm_mon + 1;
  local.day = tm.tm_mday;
  local.hour = tm.tm_hour;
  local.minute = tm.tm_min;
  local.second = tm.tm_sec;
  // An instant 0.25 s before the epoch floors to -1 s, so this yields 750000 rather than a
  // negative part.
  local.microsecond = static_cast<int>(duration_cast<microseconds>(time - whole).count());
  return local;
}

system_clock::time_point FromLocal(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // A negative flag makes mktime work out whether daylight saving applies; 0 would claim standard
  // time and shift summer times.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  return system_clock::time_point(duration_cast<system_clock::duration>(seconds(t))) +
         microseconds(local.microsecond);
}

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
  LocalDateTime t;
  char dash1 = 0, dash2 = 0, between = 0, colon1 = 0, colon2 = 0;
  int used = 0;
  const std::string copy(text);
  const int read = std::sscanf(copy.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%n", &t.year, &dash1, &t.month,
                               &dash2, &t.day, &between, &t.hour, &colon1, &t.minute, &used);
  // Nine conversions are expected because %n stores the offset reached without being counted.
  if (read != 9 || dash1 != '-' || dash2 != '-' || (between != ' ' && between != 'T') ||
      colon1 != ':')
    return std::nullopt;
  std::string_view rest = std::string_view(copy).substr(static_cast<size_t>(used));
  if (!rest.empty()) {
    int more = 0;
    // The seconds must use up the whole remainder, so trailing text such as "12:30:45x" is
    // refused.
    if (std::sscanf(copy.c_str() + used, "%c%2d%n", &colon2, &t.second, &more) != 2 ||
        colon2 != ':' || static_cast<size_t>(more) != rest.size())
      return std::nullopt;
  }
  static constexpr int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  // The month is checked before it indexes DAYS. February allows 29 minus 1 outside leap years, so
  // 2023-02-29 fails and 2024-02-29 passes. The lower bounds matter because %2d also reads a sign.
  if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DAYS[t.month - 1] - (t.month == 2 && !leap) || t.hour > 23 || t.minute > 59 ||
      t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
    return std::nullopt;
  return t;
}

WallClock& GlobalWallClock() {
  // Acquire pairs with the release store in SetGlobalWallClock, so a thread that sees the pointer
  // also sees the clock's construction.
  WallClock* clock = installedClock.load(std::memory_order_acquire);
  return clock ? *clock : SystemClock();
}

void SetGlobalWallClock(WallClock* clock) {
  installedClock.store(clock, std::memory_order_release);
}

LocalDateTime LocalNow() { return ToLocal(GlobalWallClock().Now()); }

void SetTimeZoneForTests(const char* tz) {
  if (tz) {
    setenv("TZ", tz, 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace platform
