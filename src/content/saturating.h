#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Coins, attack values, quest progress and the level number are 32-bit counters that a long
// game, a reward or a hand-edited profile can push to the edge. Adding to them past the edge
// must stop there rather than wrap round to a large negative number (and is undefined
// behaviour in C++), so every sum and product of such values goes through these.

/// `value` as an int32_t, held at its limits (a sum or product computed in a wider type).
constexpr int32_t SatNarrow(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

/// `a + b`, held at the int32_t limits instead of overflowing.
constexpr int32_t SatAdd(int32_t a, int32_t b) {
  return SatNarrow(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

/// `a - b`, held at the int32_t limits.
constexpr int32_t SatSub(int32_t a, int32_t b) {
  return SatNarrow(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

/// `a * b`, held at the int32_t limits.
constexpr int32_t SatMul(int32_t a, int32_t b) {
  return SatNarrow(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

}  // namespace game
