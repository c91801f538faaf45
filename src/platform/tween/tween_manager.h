#pragma once

#include <cstddef>

namespace platform {

/// Placeholder until the tween engine lands: steps nothing.
class TweenManager {
 public:
  void Update(float /*dt*/) {}
  size_t Count() const { return 0; }
};

}  // namespace platform
