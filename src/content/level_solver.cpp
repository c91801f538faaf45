/*
 * Plays drops on a state of one bit per floor plus the hero's attack and key, and searches the
 * orders that clear a level. The model numbers the floors once, when built; after that a drop
 * changes only the state passed in, so a caller that may discard the result tries it on a copy.
 * Solve settles the oversized and the already won level itself, passes the hunt for a single win
 * to SearchForWin, and otherwise counts orders depth first on an explicit stack. Paths that meet
 * in a state share its counts through a memo, from which one win is replayed.
 */
#include "content/level_solver.h"

#include <limits>
#include <unordered_map>

#include "content/level_rules.h"
#include "content/level_search.h"

namespace game {

LevelModel::LevelModel(const Level& level, int towersInViewAtStart)
    : level_(level), towersInViewAtStart_(towersInViewAtStart) {
  for (const Tower& tower : level.towers) {
    // Floors are numbered through the towers in order: with towers of 2 and 3 floors the first
    // indexes are 0 and 2, so slot 1 of tower 1 is bit 3.
    towerFirstIndex_.push_back(floorCount_);
    uint64_t mask = 0;
    for (const Slot& slot : tower.slots) {
      bool lock = false;
      for (const Enemy& e : slot.enemies) lock = lock || e.type == EnemyType::Lock;
      floorHasLock_.push_back(lock);
      // Shifting a 64-bit value by 64 or more is undefined, so floors past the limit get no bit;
      // they are still counted, which makes Fits false.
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
  // The index test comes first because a shift by -1 would be undefined.
  return index >= 0 && (state.cleared >> index & 1) != 0;
}

bool LevelModel::IsWon(const LevelState& state) const {
  // Without Fits, a level of 65 floors would count as won with its last floor uncleared, since
  // that floor has no bit in allFloors_. A level with no floors is won at once.
  return Fits() && (state.cleared & allFloors_) == allFloors_;
}

// One completely cleared tower is enough, whichever it is. An empty tower has mask 0, which would
// match any state and bring everything into view from the start, so it is skipped.
bool LevelModel::Panned(const LevelState& state) const {
  for (uint64_t mask : towerMasks_)
    if (mask != 0 && (state.cleared & mask) == mask) return true;
  return false;
}

bool LevelModel::Accepts(const LevelState& state, int tower, int slot) const {
  const int index = Index(tower, slot);
  if (index < 0) return false;
  // The key must be held before the drop: one lying on the same floor as the lock does not open
  // it.
  if (floorHasLock_[static_cast<size_t>(index)] && !state.hasKey) return false;
  if (towersInViewAtStart_ >= 0 && tower >= towersInViewAtStart_ && !Panned(state)) return false;
  return true;
}

bool LevelModel::AllTowersInView(const LevelState& state) const {
  return towersInViewAtStart_ < 0 ||
         static_cast<int>(level_.towers.size()) <= towersInViewAtStart_ || Panned(state);
}

// The state is changed as the occupants are met and is not rolled back: after Stopped or Lost it
// keeps the attack and any key taken so far, with the floor's bit still clear.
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
    // The attack goes through uint32_t so that a negative one does not spread its sign over the
    // upper half. The shift leaves bit 0 for the key: attack 5 with the key gives 11.
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(s.heroAtk)) << 1 | (s.hasKey ? 1 : 0)) +
         0x7f4a7c159e3779b9ULL + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

struct Entry {
  uint64_t winning = 0;
  uint64_t total = 0;
  // False while the state is still on the stack, which is how a move back to an ancestor is
  // recognised; the counts are complete only once this is set.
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
  // Compares before adding, because the unsigned sum would wrap round to a small number.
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

const char* ToString(SolveAnswer answer) {
  switch (answer) {
    case SolveAnswer::Won:
      return "won";
    case SolveAnswer::Unsolvable:
      return "unsolvable";
    case SolveAnswer::Unknown:
      break;
  }
  return "unknown";
}

SolveResult Solve(const Level& level, const SolveOptions& options) {
  SolveResult result;
  const LevelModel model(level, options.towersInViewAtStart);
  if (!model.Fits()) {
    result.error = "more than " + std::to_string(LevelModel::MAX_FLOORS) + " floors";
    return result;
  }
  std::vector<Move> moves;
  for (size_t t = 0; t < level.towers.size(); ++t)
    for (size_t s = 0; s < level.towers[t].slots.size(); ++s)
      moves.push_back({static_cast<int>(t), static_cast<int>(s)});

  const LevelState start = model.Start();
  // Already won means one order, the empty one, so winningDrops stays empty. This must precede
  // SearchForWin, which expects a level not yet won.
  if (model.IsWon(start)) {
    result.answer = SolveAnswer::Won;
    result.winningOrders = result.totalOrders = 1;
    return result;
  }
  if (!options.countOrders) return SearchForWin(level, model, options);

  std::unordered_map<LevelState, Entry, StateHash> memo;
  std::vector<Frame> stack;
  stack.push_back({start, &memo[start], -1});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // Two passes over the moves: first those that clear a floor or lose, then those that
    // stop early (and can be repeated), so a capped search still finds the plain wins.
    if (frame.next < 2 * moves.size()) {
      // With 3 moves, next runs from 0 to 5: 4 is move 1 in the second pass.
      const bool repeatPass = frame.next >= moves.size();
      const size_t next = frame.next++ % moves.size();
      const int m = static_cast<int>(next);
      LevelState child = frame.state;
      const DropOutcome outcome = model.Drop(child, moves[next].tower, moves[next].slot);
      if (outcome == DropOutcome::Refused || outcome == DropOutcome::Nothing) continue;
      // Both passes play the move, but its outcome fits just one of them, so it is counted once.
      if ((outcome == DropOutcome::Stopped) != repeatPass) continue;
      if (outcome == DropOutcome::Stopped) {
        if (child == frame.state) continue;  // nothing changed: not a move worth counting
        result.repeatableMoves = true;
      }
      // Set before the loop and limit checks below, so a state whose moves were merely skipped
      // there is not mistaken for a stuck one and given an order of its own.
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
      // Only new states are turned away at the limit. The search goes on through those already in
      // the memo, so it still ends normally, with counts that may be too low.
      if (memo.size() >= options.maxStates) {
        result.limitReached = std::to_string(options.maxStates) + " states";
        continue;
      }
      Entry* childEntry = &memo[child];  // unordered_map keeps element addresses on rehash
      // The push may move the stack's storage and leave `frame` dangling, so nothing may use it
      // afterwards.
      stack.push_back({child, childEntry, m});
      continue;
    }
    // Every move of this state has been tried.
    if (!frame.anyMove) frame.entry->total = 1;  // stuck: an order that ends here
    frame.entry->done = true;
    // Copied out along with the move, because pop_back destroys the frame that `frame` refers to.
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
  if (root.winning > 0)
    result.answer = SolveAnswer::Won;
  else
    result.answer = result.limitReached.empty() ? SolveAnswer::Unsolvable : SolveAnswer::Unknown;
  if (result.Solvable()) {
    // The memo holds one move per state, not a sequence, so the win is played again from the start
    // to collect the drops and the attack after each.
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
