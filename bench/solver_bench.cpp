// The level solver on levels of 10, 14, 18 and 24 floors, made here from a fixed seed: each
// solvable in many orders, with monsters, weapons and food as the shipped levels mix them,
// only bigger. A 24-floor level should solve in under 100 ms. The same levels with a strong
// last monster show what proving that there is no answer costs.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/level.h"
#include "content/level_rules.h"
#include "content/level_solver.h"

namespace {

using namespace game;

// A small fixed generator, so that every machine builds the same levels.
struct Lcg {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// `floors` floors in towers of four (the last takes what is left), filled along a random
// order of the floors in which the hero always wins: mostly monsters a little weaker than the
// hero is at that point, some weapons and food (which makes the attack depend on the order),
// as the shipped levels mix them.
Level MakeLevel(int floors, uint64_t seed, bool strongLast = false) {
  Lcg rng{seed};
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
  state.counters["solvable"] = r.solvable;
  state.counters["complete"] = r.complete;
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
  state.counters["solvable"] = r.solvable;
  state.counters["complete"] = r.complete;
  state.counters["states"] = static_cast<double>(r.statesExplored);
}
BENCHMARK(BM_SolveStrongLastMonster)
    ->Arg(10)
    ->Arg(14)
    ->Arg(18)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);

}  // namespace
