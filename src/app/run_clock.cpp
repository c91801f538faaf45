/*
 * Puts a settable clock in place of the system's for as long as the object lives.
 */
#include "app/run_clock.h"

namespace app {

RunClock::RunClock(std::chrono::system_clock::time_point start)
    : start_(start), madeAt_(std::chrono::steady_clock::now()), clock_(start) {
  platform::SetGlobalWallClock(&clock_);
}

RunClock::~RunClock() { platform::SetGlobalWallClock(nullptr); }

void RunClock::AdvanceGameTime(int64_t us) { clock_.Advance(std::chrono::microseconds(us)); }

void RunClock::FollowRealTime() {
  // Counted from the start each time, so rounding never adds up over frames.
  clock_.Set(start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::steady_clock::now() - madeAt_));
}

}  // namespace app
