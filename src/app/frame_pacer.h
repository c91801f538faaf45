#pragma once

#include <chrono>

namespace app {

/// Keeps a window's frames at the display's rate. Where presenting waits for the display
/// (vsync) the deadline has passed by the time a frame is shown and nothing more is waited;
/// where it does not (Xvfb, some drivers) the pacer sleeps out the rest of the frame, so that
/// an idle screen does not spin a core. A frame that ran late starts the next one at once,
/// without trying to catch up.
class FramePacer {
 public:
  /// `hz` <= 0: 60.
  explicit FramePacer(double hz);

  /// Call once after each presented frame.
  void Wait();
  std::chrono::microseconds Period() const { return period_; }

 private:
  std::chrono::microseconds period_;
  std::chrono::steady_clock::time_point deadline_;
  bool started_ = false;
};

}  // namespace app
