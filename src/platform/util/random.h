#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// A seeded pseudo-random source. The same seed gives the same sequence on every platform and
/// standard library (the engine is std::mt19937_64, whose output the standard fixes, and the
/// range mapping is our own), so a level generated from a seed is the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : engine_(seed) {}

  /// Uniform in [minInclusive, maxExclusive). Returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Restarts the sequence as if newly constructed with `seed`.
  void Seed(uint64_t seed) { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_;
};

/// The process-wide source for game code. Frame thread only. Seeded from std::random_device
/// unless SetGlobalSeed was called.
Random& GlobalRandom();
/// Reseeds GlobalRandom(), so a run (a replay, a test) is reproducible.
void SetGlobalSeed(uint64_t seed);

}  // namespace platform
