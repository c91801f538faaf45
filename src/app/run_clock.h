#pragma once

#include <chrono>

#include "platform/util/local_time.h"

namespace app {

/// The wall clock of a run started with `--clock`: it starts at the given instant and moves
/// with the run, by each frame's game time in a run with a fixed step (so the same script
/// gives the same dates) and by real time in a window. While alive it is the global wall
/// clock, which every date rule of the game reads (UtilHelper::NowTimeStamp()), and which
/// the embedded platform reads too, so that its logins agree with the game's time.
class RunClock {
 public:
  explicit RunClock(std::chrono::system_clock::time_point start);
  ~RunClock();
  RunClock(const RunClock&) = delete;
  RunClock& operator=(const RunClock&) = delete;

  /// After a frame of `us` microseconds of game time (a fixed-step run).
  void AdvanceGameTime(int64_t us);
  /// Moves to the start plus the real time since the clock was made (a window).
  void FollowRealTime();

 private:
  std::chrono::system_clock::time_point start_;
  std::chrono::steady_clock::time_point madeAt_;
  platform::FakeWallClock clock_;
};

}  // namespace app
