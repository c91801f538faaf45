#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Work handed to the frame loop from other threads; drained first thing each frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  /// Runs what was posted before the call; work posted meanwhile waits for the next drain.
  void Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& work : batch) work();
  }
  size_t Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
