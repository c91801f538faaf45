#include "content/level_search.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "content/level_rules.h"

// The search keeps to states that can still win and tries the most promising drop first. Its
// rules rest on three facts of the occupant rule, each checked on the level before it is used:
//
// Monotonic (no food of a negative multiplier): a higher attack never does worse. A monster
// falls to any attack above its own and gives the same; items, training posts, traps and
// Kappas add the same to any attack and a higher one survives whatever a lower one survives;
// food of a multiplier of at least zero gives a higher attack at least as much; keys, locks,
// chests, gold and the captive do not look at it. So of two states with the same floors
// cleared and the same key, the one with the higher attack wins whatever the other wins, and
// only the highest attack seen per floors and key is searched (memoised dominance).
//
// Bounded: where no floor can stop the move after it changed the attack (a chest met after
// other occupants, without the key), each floor is met once, so what the floors left can give
// is bounded: every gain above zero added first and every multiplier above one applied last is
// the most any order gets. A monster that even that attack, without the monster's own value,
// does not beat can never be passed.
//
// Exchangeable (monotonic, every food multiplies by at least one, no monster or item of a
// negative value, a positive starting attack, no floor that stops after a change, and no
// attack near the 32-bit limit): every step f of a move then satisfies f(x + d) >= f(x) + d
// for d >= 0 (a fixed change keeps the difference, food multiplies it), and an alive hero has
// a positive attack. Two rules follow, by exchanging drops in a winning order:
// - A free floor, one that clears now and changes the attack by a fixed amount of at least
//   zero whatever it is (no food), is taken at once, alone. If some order wins, taking the
//   free floor first wins too: every later state has at least the attack, the key and the
//   cleared floors it had (so every drop is still accepted and still survived), and at the
//   free floor's old place the difference is at least its own change. The floors free in a
//   state stay free after one of them is taken, so the search takes all of them, in any order,
//   to the same state.
// - A drain floor, whose occupants only take attack away as traps do (traps, training posts
//   and Kappas of negative values, gold, the captive), is survived exactly when the attack
//   exceeds what it takes. Once every tower is in view, moving the drain floors of a winning
//   order to its end wins too: everything else then meets at least the attack it met, and
//   before the drains the attack exceeds the final one, which is positive, by all they take,
//   so each is survived in any order. The search leaves them for last and then takes them in
//   one order; and a state whose most reachable attack does not exceed what the drain floors
//   left take (every step f(x - d) <= f(x) - d as above) can never win.
namespace game {

namespace {

using G = OccupantGroup;

// What the search knows of a floor before it starts.
struct FloorFacts {
  int tower = 0;
  int slot = 0;
  int index = 0;
  // No food: a drop changes the attack by `change` whatever it is, when the hero survives.
  bool fixedChange = true;
  int64_t change = 0;
  bool drainOnly = false;
  // Without the key, a chest stops the move after occupants that changed the attack, so the
  // floor can be entered again and again for their gains.
  bool stopsAfterChange = false;
  // For the bound: the gains above zero, what is taken, multipliers above one, the monsters.
  double gain = 0;
  double taken = 0;
  double factor = 1;
  std::vector<double> monsters;
};

struct LevelFacts {
  std::vector<FloorFacts> floors;
  bool monotonic = true;
  bool exchangeable = true;
};

LevelFacts Analyse(const Level& level, const LevelModel& model) {
  LevelFacts facts;
  facts.monotonic = AttackIsMonotonic(level);
  facts.exchangeable = facts.monotonic && level.heroAtk > 0;
  for (size_t t = 0; t < level.towers.size(); ++t)
    for (size_t s = 0; s < level.towers[t].slots.size(); ++s) {
      FloorFacts f;
      f.tower = static_cast<int>(t);
      f.slot = static_cast<int>(s);
      f.index = model.Index(f.tower, f.slot);
      const std::vector<Enemy>& occupants = level.towers[t].slots[s].enemies;
      bool changed = false, drains = false, others = false;
      // In the order the hero meets them: the last first.
      for (auto it = occupants.rbegin(); it != occupants.rend(); ++it) {
        const Enemy& e = *it;
        const G group = GroupOf(e.type);
        switch (group) {
          case G::Food: {
            f.fixedChange = false;
            // A little above the game's single-precision multiplier, so the bound stays one.
            const double factor = static_cast<float>(e.atk) / 10.0f;
            f.factor *= std::max(1.0, factor * (1 + 1e-6));
            changed = changed || e.atk != 10;
            if (e.atk < 10) facts.exchangeable = false;
            others = true;
            break;
          }
          case G::Monster:
          case G::PickUpItem:
          case G::DrainingMonster:
          case G::TrainingPost:
          case G::Trap:
            f.change += e.atk;
            f.gain += std::max(0, e.atk);
            f.taken += std::max(0, -e.atk);
            changed = changed || e.atk != 0;
            if (group == G::Monster || group == G::DrainingMonster) f.monsters.push_back(e.atk);
            if ((group == G::Monster || group == G::PickUpItem) && e.atk < 0)
              facts.exchangeable = false;
            if (group == G::Monster || group == G::PickUpItem || e.atk >= 0)
              others = true;
            else
              drains = true;
            break;
          case G::Chest:
            f.stopsAfterChange = f.stopsAfterChange || changed;
            others = true;
            break;
          case G::Key:
          case G::Lock:
            others = true;
            break;
          case G::Gold:
          case G::Princess:
            break;
        }
      }
      f.drainOnly = drains && !others;
      if (f.stopsAfterChange) facts.exchangeable = false;
      facts.floors.push_back(std::move(f));
    }
  return facts;
}

// What the search keeps per set of cleared floors and key: the view (which towers are in
// sight) follows from the cleared floors, so these two say which drops are accepted.
struct FloorsAndKey {
  uint64_t cleared;
  bool hasKey;
  int32_t atk;  // compared only where the attack is not monotonic
  bool operator==(const FloorsAndKey&) const = default;
};
struct FloorsAndKeyHash {
  size_t operator()(const FloorsAndKey& k) const {
    uint64_t h = k.cleared * 0x9e3779b97f4a7c15ULL ^ (k.hasKey ? 0x51afd7ed558ccd6dULL : 0);
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(k.atk)) * 0xc4ceb9fe1a85ec53ULL;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

bool IsCleared(const LevelState& s, const FloorFacts& f) { return (s.cleared >> f.index & 1) != 0; }

class Search {
 public:
  Search(const Level& level, const LevelModel& model, const SolveOptions& options)
      : model_(model), options_(options), facts_(Analyse(level, model)) {}

  SolveResult Run() {
    SolveResult result;
    nodes_.push_back({model_.Start(), -1, -1});
    const int start = Settle(0);
    if (won_ < 0 && !Hopeless(Node(start).state)) {
      Improves(Node(start).state);
      stack_.push_back(start);
    }
    while (!stack_.empty() && won_ < 0) {
      const int index = stack_.back();
      stack_.pop_back();
      const LevelState state = Node(index).state;
      // Overtaken by a higher attack on the same floors since it was queued.
      if (facts_.monotonic && best_.at(KeyOf(state)) != state.heroAtk) continue;
      if (++result.statesExplored > options_.maxStates) {
        result.limitReached = std::to_string(options_.maxStates) + " states";
        break;
      }
      Expand(index, result);
    }
    if (won_ < 0) {
      result.answer = result.limitReached.empty() ? SolveAnswer::Unsolvable : SolveAnswer::Unknown;
      return result;
    }
    result.answer = SolveAnswer::Won;
    std::vector<SolveStep> steps;
    for (int n = won_; Node(n).parent >= 0; n = Node(n).parent) {
      const FloorFacts& f = facts_.floors[static_cast<size_t>(Node(n).floor)];
      steps.push_back({f.tower, f.slot, Node(n).state.heroAtk});
    }
    result.winningDrops.assign(steps.rbegin(), steps.rend());
    return result;
  }

 private:
  struct SearchNode {
    LevelState state;
    int parent;
    int floor;  // the drop that led here, an index of facts_.floors
  };
  struct Child {
    int node;
    bool cleared;
  };

  SearchNode& Node(int index) { return nodes_[static_cast<size_t>(index)]; }

  FloorsAndKey KeyOf(const LevelState& s) const {
    return FloorsAndKey{s.cleared, s.hasKey, facts_.monotonic ? 0 : s.heroAtk};
  }

  // Records `s` unless a state with the same floors and key has an attack at least as high.
  bool Improves(const LevelState& s) {
    auto [it, added] = best_.try_emplace(KeyOf(s), s.heroAtk);
    if (added) return true;
    if (!facts_.monotonic || s.heroAtk <= it->second) return false;
    it->second = s.heroAtk;
    return true;
  }

  // A new node for the drop on `floor` from node `parent`, which left `state`; notes a win.
  int Add(int parent, int floor, const LevelState& state) {
    nodes_.push_back({state, parent, floor});
    const int index = static_cast<int>(nodes_.size()) - 1;
    if (model_.IsWon(state)) won_ = index;
    return index;
  }

  // What the floors not cleared in a state can still do to the attack.
  struct Reach {
    bool bounded = true;  // no floor left can be entered again and again for its gains
    double gain = 0, taken = 0, factor = 1;
    // No order gets more than this from `atk`.
    double Most(double atk) const { return (std::max(0.0, atk) + gain) * factor; }
  };

  Reach ReachOf(const LevelState& s) const {
    Reach r;
    for (const FloorFacts& f : facts_.floors) {
      if (IsCleared(s, f)) continue;
      r.bounded = r.bounded && !(f.stopsAfterChange && !s.hasKey);
      r.gain += f.gain;
      r.taken += f.taken;
      r.factor *= f.factor;
    }
    return r;
  }

  // The exchange rules hold from `s` on: the level allows them, and no attack reached from
  // here can come to the 32-bit limit, where sums saturate and no longer keep differences.
  bool Exchangeable(const LevelState& s, const Reach& r) const {
    return facts_.exchangeable && r.Most(s.heroAtk) < std::numeric_limits<int32_t>::max();
  }

  // Takes every free floor from node `index` on, one node a drop; the last node.
  int Settle(int index) {
    if (!Exchangeable(Node(index).state, ReachOf(Node(index).state))) return index;
    for (bool took = true; took && won_ < 0;) {
      took = false;
      for (size_t i = 0; i < facts_.floors.size() && won_ < 0; ++i) {
        const FloorFacts& f = facts_.floors[i];
        LevelState state = Node(index).state;
        if (IsCleared(state, f) || !f.fixedChange || f.change < 0) continue;
        if (model_.Drop(state, f.tower, f.slot) != DropOutcome::Cleared) continue;
        index = Add(index, static_cast<int>(i), state);
        took = true;
      }
    }
    return index;
  }

  bool Hopeless(const LevelState& s) const {
    if (!facts_.monotonic) return false;
    const Reach r = ReachOf(s);
    if (!r.bounded) return false;
    if (facts_.exchangeable && r.Most(s.heroAtk) - r.taken <= 0) return true;
    for (const FloorFacts& f : facts_.floors) {
      if (IsCleared(s, f)) continue;
      for (double m : f.monsters)
        if (r.Most(s.heroAtk) - std::max(0.0, m) * r.factor <= m) return true;
    }
    return false;
  }

  void Expand(int index, SolveResult& result) {
    const LevelState state = Node(index).state;
    const bool deferDrains = Exchangeable(state, ReachOf(state)) && model_.AllTowersInView(state);
    bool onlyDrainsLeft = deferDrains;
    for (const FloorFacts& f : facts_.floors)
      onlyDrainsLeft = onlyDrainsLeft && (IsCleared(state, f) || f.drainOnly);
    children_.clear();
    for (size_t i = 0; i < facts_.floors.size() && won_ < 0; ++i) {
      const FloorFacts& f = facts_.floors[i];
      if (deferDrains && f.drainOnly && !onlyDrainsLeft) continue;
      LevelState child = state;
      const DropOutcome outcome = model_.Drop(child, f.tower, f.slot);
      if (outcome != DropOutcome::Cleared && outcome != DropOutcome::Stopped) continue;
      if (outcome == DropOutcome::Stopped) {
        if (child == state) continue;
        result.repeatableMoves = true;
      }
      const int node = Settle(Add(index, static_cast<int>(i), child));
      children_.push_back({node, outcome == DropOutcome::Cleared});
      // What is left are drains, survived in any order or in none.
      if (onlyDrainsLeft) break;
    }
    if (won_ >= 0) return;
    // Pushed worst first, so that the best is searched next.
    std::sort(children_.begin(), children_.end(), [&](const Child& a, const Child& b) {
      if (a.cleared != b.cleared) return !a.cleared;
      return Node(a.node).state.heroAtk < Node(b.node).state.heroAtk;
    });
    for (const Child& c : children_) {
      const LevelState& s = Node(c.node).state;
      if (Hopeless(s) || !Improves(s)) continue;
      stack_.push_back(c.node);
    }
  }

  const LevelModel& model_;
  const SolveOptions& options_;
  const LevelFacts facts_;
  std::vector<SearchNode> nodes_;
  std::unordered_map<FloorsAndKey, int32_t, FloorsAndKeyHash> best_;
  std::vector<int> stack_;
  std::vector<Child> children_;
  int won_ = -1;
};

}  // namespace

SolveResult SearchForWin(const Level& level, const LevelModel& model, const SolveOptions& options) {
  return Search(level, model, options).Run();
}

}  // namespace game
