#include "app/frame_pacer.h"

#include <thread>

namespace app {

FramePacer::FramePacer(double hz) : period_(static_cast<int64_t>(1e6 / (hz > 0 ? hz : 60.0))) {}

void FramePacer::Wait() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    deadline_ = now;
  }
  deadline_ += period_;
  if (deadline_ <= now) {
    deadline_ = now;  // late (or held by vsync): go on at once
    return;
  }
  std::this_thread::sleep_until(deadline_);
}

}  // namespace app
