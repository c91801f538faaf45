#pragma once

// Levels as scripts/gen_levels.py builds its hardest ones, only bigger: each filled along an
// intended order of drops with monsters just weaker than the hero will be when he gets to them
// (nineteen in twenty within a fifth of his attack), weapons, food, traps, Kappas, training
// posts, gold, a key with a lock or a chest. Few orders win them, and every one is solvable by
// construction. A small fixed generator, so that every machine builds the same levels.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/level.h"
#include "content/level_rules.h"
#include "content/level_solver.h"

namespace bench {

struct Lcg {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  }
  /// 0 .. n-1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  /// lo .. hi, both included.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  double Unit() { return Next() / 4294967296.0; }
};

namespace hard_levels_detail {

using game::EnemyType;

struct Builder {
  Lcg& rng;
  static constexpr double TIGHT = 0.95;  // gen_levels.py's tightness at its last level

  int32_t Monster(int64_t hero, double tight = TIGHT) {
    int64_t gap;
    if (rng.Unit() < tight)
      gap = rng.Between(1, std::max(1, static_cast<int>(hero * 18 / 100)));
    else
      gap = rng.Between(std::max(1, static_cast<int>(hero * 30 / 100)),
                        std::max(1, static_cast<int>(hero * 75 / 100)));
    return static_cast<int32_t>(std::max<int64_t>(1, hero - gap));
  }
  int32_t Share(int64_t hero, int lowPercent, int highPercent) {
    return static_cast<int32_t>(
        std::max<int64_t>(1, hero * rng.Between(lowPercent, highPercent) / 100));
  }

  // The occupants of a floor of `role` in the order the hero meets them, and his attack after.
  std::vector<game::Enemy> Fill(const std::string& role, int64_t& hero) {
    std::vector<game::Enemy> met;
    auto fight = [&](double tight = TIGHT) {
      const int32_t m = Monster(hero, tight);
      met.push_back({EnemyType::Monster1, m});
      hero += m;
    };
    if (role == "key") {
      if (rng.Unit() < 0.5) fight();
      met.push_back({EnemyType::Key, 0});
    } else if (role == "lock") {
      met.push_back({EnemyType::Lock, 0});
      fight();
    } else if (role == "chest") {
      met.push_back({EnemyType::Chest, 100 * rng.Between(1, 5)});
    } else if (role == "food") {
      static constexpr int32_t FOODS[] = {15, 15, 20, 20, 25, 30};
      const int32_t f = FOODS[rng.Below(6)];
      met.push_back({EnemyType::Food, f});
      hero += game::FoodBonus(f, static_cast<int32_t>(hero));
      if (rng.Unit() < 0.3) fight();
    } else if (role == "trap" || role == "kappa") {
      const int32_t cut = Share(hero, 30, 80);
      met.push_back({role == "trap" ? EnemyType::Trap : EnemyType::Kappa, -cut});
      hero -= cut;
    } else if (role == "post") {
      const int32_t change = rng.Unit() < 0.6 ? Share(hero, 20, 60) : -Share(hero, 20, 60);
      met.push_back({EnemyType::Muzhuang, change});
      hero += change;
    } else if (role == "item") {
      const int32_t gain = Share(hero, 20, 60);
      met.push_back({EnemyType::Sword, gain});
      hero += gain;
      if (rng.Unit() < 0.5) fight();
    } else if (role == "gold") {
      if (rng.Unit() < 0.6) fight();
      met.push_back({EnemyType::Gold, 100});
    } else {  // monsters: one, or two in a row
      fight();
      if (rng.Unit() < 0.25 + 0.2 * TIGHT) fight();
    }
    return met;
  }
};

inline std::string Role(Lcg& rng) {
  // gen_levels.py's weights, in tenths.
  static constexpr struct {
    const char* role;
    int weight;
  } ROLES[] = {{"monster", 100}, {"item", 30}, {"food", 20}, {"trap", 20},
               {"kappa", 20},    {"post", 15}, {"gold", 10}};
  int roll = rng.Below(215);
  for (const auto& r : ROLES) {
    if (roll < r.weight) return r.role;
    roll -= r.weight;
  }
  return "monster";
}

}  // namespace hard_levels_detail

/// A level of `floors` floors in towers of one to four, from `seed`.
inline game::Level HardLevel(int floors, uint64_t seed) {
  using namespace hard_levels_detail;
  Lcg rng{seed};
  for (;;) {
    const int towers = (floors + 3) / 4 + rng.Below(2);
    std::vector<int> counts(static_cast<size_t>(towers), 1);
    for (int f = towers; f < floors; ++f) {
      std::vector<size_t> open;
      for (size_t t = 0; t < counts.size(); ++t)
        if (counts[t] < 4) open.push_back(t);
      ++counts[open[static_cast<size_t>(rng.Below(static_cast<int>(open.size())))]];
    }
    std::vector<std::pair<int, int>> order;
    for (int t = 0; t < towers; ++t)
      for (int s = 0; s < counts[static_cast<size_t>(t)]; ++s) order.emplace_back(t, s);
    for (size_t i = order.size(); i > 1; --i)
      std::swap(order[i - 1], order[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);

    // The key before every lock and chest.
    std::vector<std::string> roles(order.size());
    const size_t key = static_cast<size_t>(rng.Below(static_cast<int>(order.size()) - 1));
    if (rng.Unit() < 0.6) {
      roles[key] = "key";
      const size_t later =
          key + 1 + static_cast<size_t>(rng.Below(static_cast<int>(order.size() - key - 1)));
      roles[later] = rng.Unit() < 0.5 ? "lock" : "chest";
    }
    for (std::string& role : roles)
      if (role.empty()) role = Role(rng);
    if (roles[0] == "trap" || roles[0] == "kappa") roles[0] = "monster";

    game::Level level;
    level.heroAtk = rng.Between(5, 12) + 40;
    level.towers.resize(static_cast<size_t>(towers));
    for (int t = 0; t < towers; ++t)
      level.towers[static_cast<size_t>(t)].slots.resize(
          static_cast<size_t>(counts[static_cast<size_t>(t)]));
    Builder builder{rng};
    int64_t hero = level.heroAtk;
    bool alive = true;
    for (size_t i = 0; i < order.size() && alive; ++i) {
      std::vector<game::Enemy> met = builder.Fill(roles[i], hero);
      alive = hero > 0 && hero < (int64_t{1} << 30);
      // The configuration lists a floor's occupants the other way round: the hero deals with
      // the last one first.
      std::reverse(met.begin(), met.end());
      level.towers[static_cast<size_t>(order[i].first)]
          .slots[static_cast<size_t>(order[i].second)]
          .enemies = std::move(met);
    }
    if (alive) return level;
  }
}

/// Whether the obvious play wins `level`: each time the drop that leaves the highest attack.
inline bool GreedyPlayWins(const game::Level& level) {
  const game::LevelModel model(level);
  game::LevelState state = model.Start();
  for (;;) {
    bool moved = false;
    game::LevelState best;
    for (size_t t = 0; t < level.towers.size(); ++t)
      for (size_t s = 0; s < level.towers[t].slots.size(); ++s) {
        game::LevelState next = state;
        const game::DropOutcome outcome =
            model.Drop(next, static_cast<int>(t), static_cast<int>(s));
        if (outcome != game::DropOutcome::Cleared) continue;
        if (!moved || next.heroAtk > best.heroAtk) best = next;
        moved = true;
      }
    if (!moved) return false;
    state = best;
    if (model.IsWon(state)) return true;
  }
}

/// The hard set: the first `count` levels of `floors` floors, from seeds counted up from a
/// fixed one, that the obvious play loses.
inline std::vector<game::Level> HardSet(int floors, int count) {
  std::vector<game::Level> levels;
  for (uint64_t seed = 0x4a7d0000u; static_cast<int>(levels.size()) < count; ++seed) {
    game::Level level = HardLevel(floors, seed);
    if (!GreedyPlayWins(level)) levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace bench
