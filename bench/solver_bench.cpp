// The level solver on levels of 10, 14, 18 and 24 floors, made here from a fixed seed: each
// solvable in many orders, with monsters, weapons and food as the shipped levels mix them,
// only bigger. The same levels with a strong last monster show what proving that there is no
// answer costs. And the hard set: levels of 24 and 32 floors that few orders win and the
// obvious play loses, each to be solved in under 100 ms.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/level.h"
#include "content/level_rules.h"
#include "content/level_solver.h"
#include "hard_levels.h"

namespace {

using namespace game;

// `floors` floors in towers of four (the last takes what is left), filled along a random
// order of the floors in which the hero always wins: mostly monsters a little weaker than the
// hero is at that point, some weapons and food (which makes the attack depend on the order),
// as the shipped levels mix them.
Level MakeLevel(int floors, uint64_t seed, bool strongLast = false) {
  bench::Lcg rng{seed};
  Level level;
  level.heroAtk = 10;
  const int towers = (floors + 3) / 4;
  level.towers.resize(static_cast<size_t>(towers));
  for (int t = 0; t < towers; ++t)
    level.towers[static_cast<size_t>(t)].slots.resize(
        static_cast<size_t>(std::min(4, floors - 4 * t)));
  std::vector<Slot*> order;
  for (Tower& tower : level.towers)
    for (Slot& slot : tower.slots) order.push_back(&slot);
  for (size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);
  int64_t atk = level.heroAtk;
  for (Slot* slot : order) {
    if (slot == order.back() && strongLast) {
      // A last monster half again as strong as the hero gets along this order: won only by
      // an order that ends stronger, if any.
      slot->enemies.push_back({EnemyType::Monster1, static_cast<int32_t>(atk + atk / 4)});
      break;
    }
    const int roll = rng.Below(10);
    if (roll < 6) {
      // Between a third and nine tenths of the hero's attack: beaten here, and maybe earlier.
      const int64_t monster = std::max<int64_t>(1, atk * (30 + rng.Below(60)) / 100);
      slot->enemies.push_back({EnemyType::Monster1, static_cast<int32_t>(monster)});
      atk += monster;
    } else if (roll < 8) {
      const int64_t item = std::max<int64_t>(1, atk * (10 + rng.Below(40)) / 100);
      slot->enemies.push_back({EnemyType::Sword, static_cast<int32_t>(item)});
      atk += item;
    } else {
      const int32_t food = rng.Below(2) ? 15 : 20;
      slot->enemies.push_back({EnemyType::Food, food});
      atk += FoodBonus(food, static_cast<int32_t>(atk));
    }
  }
  return level;
}

void BM_Solve(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  const Level level = MakeLevel(floors, 0x5eed0000u + static_cast<uint64_t>(floors));
  SolveResult r;
  for (auto _ : state) {
    r = Solve(level);
    benchmark::DoNotOptimize(r);
  }
  state.counters["solvable"] = r.Solvable();
  state.counters["states"] = static_cast<double>(r.statesExplored);
  state.counters["drops"] = static_cast<double>(r.winningDrops.size());
}
BENCHMARK(BM_Solve)->Arg(10)->Arg(14)->Arg(18)->Arg(24)->Unit(benchmark::kMillisecond);

// The same levels with a strong last monster: some have no answer, which the search must
// prove by ruling out every order that is not dominated (or bounded out).
void BM_SolveStrongLastMonster(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  const Level level = MakeLevel(floors, 0x5eed0000u + static_cast<uint64_t>(floors), true);
  SolveResult r;
  for (auto _ : state) {
    r = Solve(level);
    benchmark::DoNotOptimize(r);
  }
  state.counters["solvable"] = r.Solvable();
  state.counters["unknown"] = r.answer == SolveAnswer::Unknown;
  state.counters["states"] = static_cast<double>(r.statesExplored);
}
BENCHMARK(BM_SolveStrongLastMonster)
    ->Arg(10)
    ->Arg(14)
    ->Arg(18)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);

// The hard set: twenty levels of 24 and of 32 floors (bench/hard_levels.h), each solvable by
// construction, won by few orders and lost by the obvious play. Every level is timed on its own;
// the counters give the median and the worst of the set, in milliseconds, and how many came back
// unknown (a limit reached) or, wrongly, unsolvable.
constexpr int HARD_SET_SIZE = 20;

void BM_SolveHardSet(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  const std::vector<Level> levels = bench::HardSet(floors, HARD_SET_SIZE);
  std::vector<double> ms(levels.size(), 1e300);
  int unknown = 0, unsolvable = 0;
  double states = 0;
  for (auto _ : state) {
    unknown = unsolvable = 0;
    states = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const SolveResult r = Solve(levels[i]);
      const auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(r);
      ms[i] = std::min(ms[i], std::chrono::duration<double, std::milli>(t1 - t0).count());
      unknown += r.answer == SolveAnswer::Unknown;
      unsolvable += r.answer == SolveAnswer::Unsolvable;
      states = std::max(states, static_cast<double>(r.statesExplored));
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_ms"] = (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
  state.counters["worst_ms"] = sorted.back();
  state.counters["unknown"] = unknown;
  state.counters["unsolvable"] = unsolvable;
  state.counters["most_states"] = states;
}
BENCHMARK(BM_SolveHardSet)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
