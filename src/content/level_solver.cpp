#include "content/level_solver.h"

#include <limits>
#include <unordered_map>

#include "content/level_rules.h"

namespace game {

LevelModel::LevelModel(const Level& level, int towersInViewAtStart)
    : level_(level), towersInViewAtStart_(towersInViewAtStart) {
  for (const Tower& tower : level.towers) {
    towerFirstIndex_.push_back(floorCount_);
    uint64_t mask = 0;
    for (const Slot& slot : tower.slots) {
      bool lock = false;
      for (const Enemy& e : slot.enemies) lock = lock || e.type == EnemyType::Lock;
      floorHasLock_.push_back(lock);
      if (floorCount_ < MAX_FLOORS) mask |= uint64_t{1} << floorCount_;
      ++floorCount_;
    }
    towerMasks_.push_back(mask);
    allFloors_ |= mask;
  }
}

int LevelModel::Index(int tower, int slot) const {
  if (tower < 0 || tower >= static_cast<int>(level_.towers.size())) return -1;
  const auto t = static_cast<size_t>(tower);
  if (slot < 0 || slot >= static_cast<int>(level_.towers[t].slots.size())) return -1;
  const int index = towerFirstIndex_[t] + slot;
  return index < MAX_FLOORS ? index : -1;
}

LevelState LevelModel::Start() const { return LevelState{0, level_.heroAtk, false}; }

bool LevelModel::IsCleared(const LevelState& state, int tower, int slot) const {
  const int index = Index(tower, slot);
  return index >= 0 && (state.cleared >> index & 1) != 0;
}

bool LevelModel::IsWon(const LevelState& state) const {
  return Fits() && (state.cleared & allFloors_) == allFloors_;
}

bool LevelModel::Accepts(const LevelState& state, int tower, int slot) const {
  const int index = Index(tower, slot);
  if (index < 0) return false;
  if (floorHasLock_[static_cast<size_t>(index)] && !state.hasKey) return false;
  if (towersInViewAtStart_ >= 0 && tower >= towersInViewAtStart_) {
    bool panned = false;
    for (uint64_t mask : towerMasks_)
      panned = panned || (mask != 0 && (state.cleared & mask) == mask);
    if (!panned) return false;
  }
  return true;
}

DropOutcome LevelModel::Drop(LevelState& state, int tower, int slot) const {
  if (!Accepts(state, tower, slot)) return DropOutcome::Refused;
  const int index = Index(tower, slot);
  if ((state.cleared >> index & 1) != 0) return DropOutcome::Nothing;
  // Accepted, so both are in range.
  const std::vector<Enemy>& occupants =
      level_.towers[static_cast<size_t>(tower)].slots[static_cast<size_t>(slot)].enemies;
  for (auto it = occupants.rbegin(); it != occupants.rend(); ++it) {
    const Meeting meeting = Meet(*it, state.heroAtk, state.hasKey);
    // The change is the hero's even when the meeting kills him, as the screen shows it.
    state.heroAtk = AttackAfter(state.heroAtk, meeting.atkChange);
    state.hasKey = state.hasKey || meeting.takesKey;
    switch (meeting.end) {
      case Meeting::End::Lost:
        return DropOutcome::Lost;
      case Meeting::End::EndsMove:
        return DropOutcome::Stopped;
      case Meeting::End::Next:
        break;
    }
  }
  state.cleared |= uint64_t{1} << index;
  return DropOutcome::Cleared;
}

namespace {

struct StateHash {
  size_t operator()(const LevelState& s) const {
    uint64_t h = s.cleared * 0x9e3779b97f4a7c15ULL;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(s.heroAtk)) << 1 | (s.hasKey ? 1 : 0)) +
         0x7f4a7c159e3779b9ULL + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

struct Entry {
  uint64_t winning = 0;
  uint64_t total = 0;
  bool done = false;
  /// The first move found to lead to a win, counting only states finished before this one,
  /// so following it always ends in a won level.
  int bestMove = -1;
};

struct Move {
  int tower;
  int slot;
};

struct Frame {
  LevelState state;
  Entry* entry;
  int viaMove;  // the move from the parent frame, -1 for the start
  size_t next = 0;
  bool anyMove = false;
};

uint64_t Add(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                      : a + b;
}

}  // namespace

bool AttackIsMonotonic(const Level& level) {
  for (const Tower& tower : level.towers)
    for (const Slot& slot : tower.slots)
      for (const Enemy& e : slot.enemies)
        if (GroupOf(e.type) == OccupantGroup::Food && e.atk < 0) return false;
  return true;
}

namespace {

// What the merged search keeps per set of cleared floors and key: the view (which towers are
// in sight) follows from the cleared floors, so these two say which drops are accepted.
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

// Depth first from the start, the most promising drop first (one that clears a floor, then
// the highest attack after it), keeping per cleared floors and key only the highest attack
// seen: every rule is monotonic in the attack (a monster falls to any attack above its own
// and gives the same; items, food of a positive multiplier and traps give at least as much to
// a higher attack; keys, locks and chests do not look at it), so from the same floors and key
// a higher attack wins whatever a lower one wins. A dominated state is never expanded.
SolveResult SolveMerged(const Level& level, const LevelModel& model,
                        const std::vector<std::pair<int, int>>& moves, const SolveOptions& options,
                        SolveResult result) {
  const bool monotonic = AttackIsMonotonic(level);
  struct Node {
    LevelState state;
    int parent;
    int move;
  };
  std::vector<Node> nodes;
  std::unordered_map<FloorsAndKey, int32_t, FloorsAndKeyHash> best;
  auto keyOf = [&](const LevelState& s) {
    return FloorsAndKey{s.cleared, s.hasKey, monotonic ? 0 : s.heroAtk};
  };
  // Records `s` unless a state with the same floors and key has an attack at least as high.
  auto improves = [&](const LevelState& s) {
    auto [it, added] = best.try_emplace(keyOf(s), s.heroAtk);
    if (added) return true;
    if (!monotonic || s.heroAtk <= it->second) return false;
    it->second = s.heroAtk;
    return true;
  };
  // An upper bound of what the floors not cleared yet can give: every positive gain added
  // and every multiplier above one applied on top (adding first and multiplying last is the
  // most any order gets). A state in which some monster left cannot be passed even so, with
  // everything but that monster's own value, can never win (used only where the attack is
  // monotonic: no negative multipliers).
  struct FloorBound {
    int index;
    double gain = 0, factor = 1;
    std::vector<double> monsters;
    bool repeatable = false;  // a chest or lock can stop the move after gains: no bound
  };
  std::vector<FloorBound> floors;
  for (size_t t = 0; t < level.towers.size(); ++t)
    for (size_t sl = 0; sl < level.towers[t].slots.size(); ++sl) {
      FloorBound f{model.Index(static_cast<int>(t), static_cast<int>(sl)), 0, 1, {}, false};
      for (const Enemy& e : level.towers[t].slots[sl].enemies) {
        const OccupantGroup g = GroupOf(e.type);
        if (g == OccupantGroup::Food)
          f.factor *= std::max(1.0, e.atk / 10.0);
        else if (g != OccupantGroup::Key && g != OccupantGroup::Gold &&
                 g != OccupantGroup::Princess && g != OccupantGroup::Chest &&
                 g != OccupantGroup::Lock)
          f.gain += std::max(0, e.atk);
        if (g == OccupantGroup::Monster || g == OccupantGroup::DrainingMonster)
          f.monsters.push_back(e.atk);
        if (g == OccupantGroup::Chest || g == OccupantGroup::Lock) f.repeatable = true;
      }
      floors.push_back(f);
    }
  auto hopeless = [&](const LevelState& s) {
    if (!monotonic) return false;
    double gain = 0, factor = 1;
    for (const FloorBound& f : floors) {
      if (f.index < 0 || (s.cleared >> f.index & 1) != 0) continue;
      if (f.repeatable) return false;
      gain += f.gain;
      factor *= f.factor;
    }
    const double atk = std::max(0.0, static_cast<double>(s.heroAtk));
    for (const FloorBound& f : floors) {
      if (f.index < 0 || (s.cleared >> f.index & 1) != 0) continue;
      for (double m : f.monsters)
        if ((atk + gain - std::max(0.0, m)) * factor <= m) return true;
    }
    return false;
  };

  const LevelState start = model.Start();
  nodes.push_back({start, -1, -1});
  improves(start);
  std::vector<int> stack;
  if (!hopeless(start)) stack.push_back(0);
  struct Child {
    LevelState state;
    int move;
    bool cleared;
  };
  std::vector<Child> children;
  int won = -1;
  while (!stack.empty() && won < 0) {
    const int index = stack.back();
    stack.pop_back();
    const LevelState state = nodes[static_cast<size_t>(index)].state;
    // Overtaken by a higher attack on the same floors since it was queued.
    if (monotonic && best.at(keyOf(state)) != state.heroAtk) continue;
    if (++result.statesExplored > options.maxStates) {
      result.complete = false;
      break;
    }
    children.clear();
    for (int m = 0; m < static_cast<int>(moves.size()); ++m) {
      LevelState child = state;
      const auto [tower, slot] = moves[static_cast<size_t>(m)];
      const DropOutcome outcome = model.Drop(child, tower, slot);
      if (outcome != DropOutcome::Cleared && outcome != DropOutcome::Stopped) continue;
      if (outcome == DropOutcome::Stopped) {
        if (child == state) continue;
        result.repeatableMoves = true;
      }
      if (model.IsWon(child)) {
        nodes.push_back({child, index, m});
        won = static_cast<int>(nodes.size()) - 1;
        break;
      }
      children.push_back({child, m, outcome == DropOutcome::Cleared});
    }
    if (won >= 0) break;
    // Pushed worst first, so that the best is searched next.
    std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
      if (a.cleared != b.cleared) return !a.cleared;
      return a.state.heroAtk < b.state.heroAtk;
    });
    for (const Child& c : children) {
      if (hopeless(c.state) || !improves(c.state)) continue;
      nodes.push_back({c.state, index, c.move});
      stack.push_back(static_cast<int>(nodes.size()) - 1);
    }
  }
  if (won >= 0) {
    result.solvable = true;
    result.complete = true;
    std::vector<SolveStep> steps;
    for (int n = won; nodes[static_cast<size_t>(n)].parent >= 0;
         n = nodes[static_cast<size_t>(n)].parent) {
      const Node& node = nodes[static_cast<size_t>(n)];
      const auto [tower, slot] = moves[static_cast<size_t>(node.move)];
      steps.push_back({tower, slot, node.state.heroAtk});
    }
    result.winningDrops.assign(steps.rbegin(), steps.rend());
  }
  return result;
}

}  // namespace

SolveResult Solve(const Level& level, const SolveOptions& options) {
  SolveResult result;
  const LevelModel model(level, options.towersInViewAtStart);
  if (!model.Fits()) {
    result.error = "more than " + std::to_string(LevelModel::MAX_FLOORS) + " floors";
    result.complete = false;
    return result;
  }
  std::vector<Move> moves;
  for (size_t t = 0; t < level.towers.size(); ++t)
    for (size_t s = 0; s < level.towers[t].slots.size(); ++s)
      moves.push_back({static_cast<int>(t), static_cast<int>(s)});

  const LevelState start = model.Start();
  if (model.IsWon(start)) {
    result.solvable = true;
    result.winningOrders = result.totalOrders = 1;
    return result;
  }
  if (!options.countOrders) {
    std::vector<std::pair<int, int>> pairs;
    for (const Move& m : moves) pairs.emplace_back(m.tower, m.slot);
    return SolveMerged(level, model, pairs, options, result);
  }

  std::unordered_map<LevelState, Entry, StateHash> memo;
  std::vector<Frame> stack;
  stack.push_back({start, &memo[start], -1});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // Two passes over the moves: first those that clear a floor or lose, then those that
    // stop early (and can be repeated), so a capped search still finds the plain wins.
    if (frame.next < 2 * moves.size()) {
      const bool repeatPass = frame.next >= moves.size();
      const size_t next = frame.next++ % moves.size();
      const int m = static_cast<int>(next);
      LevelState child = frame.state;
      const DropOutcome outcome = model.Drop(child, moves[next].tower, moves[next].slot);
      if (outcome == DropOutcome::Refused || outcome == DropOutcome::Nothing) continue;
      if ((outcome == DropOutcome::Stopped) != repeatPass) continue;
      if (outcome == DropOutcome::Stopped) {
        if (child == frame.state) continue;  // nothing changed: not a move worth counting
        result.repeatableMoves = true;
      }
      frame.anyMove = true;
      Entry& entry = *frame.entry;
      if (outcome == DropOutcome::Lost) {
        entry.total = Add(entry.total, 1);
        continue;
      }
      if (model.IsWon(child)) {
        entry.winning = Add(entry.winning, 1);
        entry.total = Add(entry.total, 1);
        if (entry.bestMove < 0) entry.bestMove = m;
        continue;
      }
      auto found = memo.find(child);
      if (found != memo.end()) {
        // A state still being searched is an ancestor: the order would go round in a loop.
        if (!found->second.done) continue;
        entry.winning = Add(entry.winning, found->second.winning);
        entry.total = Add(entry.total, found->second.total);
        if (found->second.winning > 0 && entry.bestMove < 0) entry.bestMove = m;
        continue;
      }
      if (memo.size() >= options.maxStates) {
        result.complete = false;
        continue;
      }
      Entry* childEntry = &memo[child];  // unordered_map keeps element addresses on rehash
      stack.push_back({child, childEntry, m});
      continue;
    }
    // Every move of this state has been tried.
    if (!frame.anyMove) frame.entry->total = 1;  // stuck: an order that ends here
    frame.entry->done = true;
    const Entry finished = *frame.entry;
    const int via = frame.viaMove;
    stack.pop_back();
    if (stack.empty()) break;
    Entry& parent = *stack.back().entry;
    parent.winning = Add(parent.winning, finished.winning);
    parent.total = Add(parent.total, finished.total);
    if (finished.winning > 0 && parent.bestMove < 0) parent.bestMove = via;
  }

  result.statesExplored = memo.size();
  const Entry& root = memo.at(start);
  result.winningOrders = root.winning;
  result.totalOrders = root.total;
  result.solvable = root.winning > 0;
  if (result.solvable) {
    LevelState state = start;
    while (!model.IsWon(state)) {
      // A state with a winning order has a best move.
      const Move& m = moves[static_cast<size_t>(memo.at(state).bestMove)];
      model.Drop(state, m.tower, m.slot);
      result.winningDrops.push_back({m.tower, m.slot, state.heroAtk});
    }
  }
  return result;
}

}  // namespace game
