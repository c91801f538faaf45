#pragma once

#include <atomic>
#include <chrono>
#include <compare>
#include <optional>
#include <string_view>

namespace platform {

/// A calendar date and time of day in the process's local time zone (TZ).
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;

  /// Chronological order (members are compared from the year down).
  auto operator<=>(const LocalDateTime&) const = default;
};

/// The source of wall-clock time. Game code asks GlobalWallClock(), so tests can fake the date.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
};

/// The real clock.
class SystemWallClock final : public WallClock {
 public:
  std::chrono::system_clock::time_point Now() const override {
    return std::chrono::system_clock::now();
  }
};

/// A clock that only moves when told to. Safe to read from any thread.
class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(std::chrono::system_clock::time_point start = {}) { Set(start); }

  std::chrono::system_clock::time_point Now() const override {
    return std::chrono::system_clock::time_point(
        std::chrono::system_clock::duration(ticks_.load(std::memory_order_relaxed)));
  }
  void Set(std::chrono::system_clock::time_point now) {
    ticks_.store(now.time_since_epoch().count(), std::memory_order_relaxed);
  }
  void Advance(std::chrono::system_clock::duration by) {
    ticks_.fetch_add(by.count(), std::memory_order_relaxed);
  }

 private:
  std::atomic<std::chrono::system_clock::rep> ticks_{0};
};

/// The local date and time of `time` in the current TZ (localtime_r).
LocalDateTime ToLocal(std::chrono::system_clock::time_point time);

/// The instant of a local date and time in the current TZ (mktime with DST left to the zone
/// rules). Out-of-range fields are normalised, so day 32 of January is the 1st of February and
/// hour 24 is midnight of the next day. A time that a DST change skips or repeats is resolved
/// the way the C library resolves it.
std::chrono::system_clock::time_point FromLocal(const LocalDateTime& local);

/// Reads "YYYY-MM-DD HH:MM:SS" (or with a "T" between date and time, or without the seconds):
/// a date and time that exists on the calendar; nullopt otherwise.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

/// The clock game code reads. The system clock unless SetGlobalWallClock installed another.
WallClock& GlobalWallClock();
/// Installs `clock` (owned by the caller, alive until replaced); nullptr restores the system
/// clock.
void SetGlobalWallClock(WallClock* clock);

/// ToLocal(GlobalWallClock().Now()).
LocalDateTime LocalNow();

/// Sets TZ (e.g. "Asia/Shanghai") and re-reads it; nullptr unsets TZ, leaving the system zone.
/// For tests and tools only: not thread-safe with other code that reads the local time.
void SetTimeZoneForTests(const char* tz);

}  // namespace platform
