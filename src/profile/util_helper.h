#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/util/local_time.h"

namespace game {

/// Time stamps and calendar days on the device's local clock, a bounded random number, and
/// searches for components of the active screen.
///
/// A time stamp counts whole seconds from the local epoch: 1970-01-01 00:00 UTC written as a
/// local date-time in the current time zone. Stamps are differences of wall-clock date-times,
/// so a stamp converts back to the wall-clock time at which it was taken.
class UtilHelper {
 public:
  /// The stamp of the current local date-time (fractions dropped toward zero).
  static int64_t NowTimeStamp();
  /// 1970-01-01 00:00 UTC as a local date-time.
  static platform::LocalDateTime LocalEpoch();
  /// The local date-time of a stamp: the local epoch plus `timeStamp` seconds.
  static platform::LocalDateTime ToLocalDateTime(int64_t timeStamp);

  /// Whether a new day has begun since the stamp (see the LocalDateTime overload).
  static bool IsGreaterDay(int64_t timeStamp);
  /// Whether a new day has begun since `dt`: now is strictly later and on another calendar
  /// date. A clock set back before `dt` gives false.
  static bool IsGreaterDay(const platform::LocalDateTime& dt);
  /// "hh:mm:ss" left until the next local midnight (exactly at midnight "00:00:00").
  static std::string TimeToTomorrow();
  /// Whole seconds left until the next local midnight, 0 to 86399 (what TimeToTomorrow writes).
  static int64_t SecondsToTomorrow();

  /// Uniform in 0 to max - 1 (platform::GlobalRandom()).
  static int RandomNum(int max);

  /// Every T of the active screen, hidden ones included: roots in order, each element before
  /// its children. Elements kept alive across screen loads are not searched.
  template <class T>
  static std::vector<T*> FindObjectsOfTypeAll() {
    return platform::Engine::Current().Screens().FindAll<T>();
  }
  /// The first of FindObjectsOfTypeAll<T>(), or null.
  template <class T>
  static T* FindObjectOfTypeAll() {
    return platform::Engine::Current().Screens().FindFirst<T>();
  }
};

}  // namespace game
