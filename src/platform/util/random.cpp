#include "platform/util/random.h"

namespace platform {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling: draws at or above the largest multiple of span would favour the low
  // values, so they are drawn again (rare: span is at most 2^32 out of 2^64).
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

Random& GlobalRandom() {
  static Random random([] {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  }());
  return random;
}

void SetGlobalSeed(uint64_t seed) { GlobalRandom().Seed(seed); }

}  // namespace platform
