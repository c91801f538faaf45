/*
 * Converts between instants and local calendar fields through the C library, and hands out the
 * clock that supplies the present instant. LocalNow joins the two. The time zone and the installed
 * clock are shared by the whole process, so changing either affects later calls on other threads
 * too.
 */
#include "platform/util/local_time.h"

#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

// Built on first use, so it is ready even for code that runs during static initialisation.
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
  // A quarter second before 1970 floors to -1 s, which leaves 750000 here.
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
  // A 0 would declare the time to be standard time and shift summer times in zones with DST.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  return system_clock::time_point(duration_cast<system_clock::duration>(seconds(t))) +
         microseconds(local.microsecond);
}

WallClock& GlobalWallClock() {
  // Pairs with the release store below, so a thread that sees the pointer also sees the clock's
  // construction finished.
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
  // Needed because localtime_r is not required to notice a changed TZ by itself.
  tzset();
}

}  // namespace platform
