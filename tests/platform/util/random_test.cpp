/*
 * Checks the seeded integer generator: equal seeds give equal sequences, reseeding starts a
 * sequence again, values stay inside a half-open range and large samples spread evenly. Draw
 * collects a run of values so that two sequences can be compared in one expectation. The seeds are
 * fixed, so the statistical tests see the same draws on each run.
 */
#include "platform/util/random.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

std::vector<int> Draw(Random& random, int count, int minInclusive, int maxExclusive) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Range(minInclusive, maxExclusive));
  return values;
}

TEST(RandomTest, SequenceDependsOnlyOnSeed) {
  Random a(42), b(42), c(43);
  const std::vector<int> first = Draw(a, 64, 0, 1000);
  EXPECT_EQ(first, Draw(b, 64, 0, 1000));
  EXPECT_NE(first, Draw(c, 64, 0, 1000));
  a.Seed(42);
  EXPECT_EQ(first, Draw(a, 64, 0, 1000));
  // Pinned values: a level generated from a seed must come out the same on every build.
  Random pinned(2024);
  EXPECT_EQ(Draw(pinned, 8, 0, 100), (std::vector<int>{74, 69, 81, 14, 12, 77, 16, 5}));
}

TEST(RandomTest, RangeStaysWithinBounds) {
  struct Case {
    int minInclusive, maxExclusive;
  };
  const Case cases[] = {
      {0, 1}, {-5, 5}, {7, 10}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 3}, {INT_MIN, INT_MAX}};
  Random random(1);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Range(c.minInclusive, c.maxExclusive);
      ASSERT_GE(value, c.minInclusive);
      ASSERT_LT(value, c.maxExclusive);
      seen.insert(value);
    }
    // Widened before subtracting, because INT_MAX - INT_MIN is 4294967295 and would overflow an
    // int.
    const long long span = static_cast<long long>(c.maxExclusive) - c.minInclusive;
    // 2000 draws are ample to hit up to 10 values, so a missing one means an end of the range is
    // unreachable. For wide ranges only the bounds are checked.
    if (span <= 10) {
      EXPECT_EQ(static_cast<long long>(seen.size()), span) << c.minInclusive;
    }
  }
}

TEST(RandomTest, EmptyRangeGivesItsMinimum) {
  Random random(1);
  EXPECT_EQ(random.Range(3, 3), 3);
  // A maximum below the minimum counts as empty too.
  EXPECT_EQ(random.Range(5, -5), 5);
}

TEST(RandomTest, RangeIsUniform) {
  Random random(7);
  constexpr int BUCKETS = 10, DRAWS = 100000;
  int counts[BUCKETS] = {};
  for (int i = 0; i < DRAWS; ++i) ++counts[random.Range(0, BUCKETS)];
  for (int count : counts) {
    // The tolerance is 5 percent: 10000 / 20 = 500, so 9500 to 10500 hits pass.
    EXPECT_NEAR(count, DRAWS / BUCKETS, DRAWS / BUCKETS / 20);
  }
  // Half of the full int range lies below zero.
  int negative = 0;
  for (int i = 0; i < DRAWS; ++i) negative += random.Range(INT_MIN, INT_MAX) < 0;
  EXPECT_NEAR(negative, DRAWS / 2, DRAWS / 100);
}

TEST(RandomTest, GlobalSeedMakesRunsReproducible) {
  SetGlobalSeed(99);
  const std::vector<int> first = Draw(GlobalRandom(), 16, 0, 1 << 20);
  SetGlobalSeed(99);
  EXPECT_EQ(Draw(GlobalRandom(), 16, 0, 1 << 20), first);
}

}  // namespace
}  // namespace platform
