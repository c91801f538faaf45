#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/level.h"

namespace game {

/// Where a level run stands between two drops: the floors cleared (bit FloorModel::Index),
/// the hero's attack and whether he has taken a key.
struct LevelState {
  uint64_t cleared = 0;
  int32_t heroAtk = 0;
  bool hasKey = false;
  bool operator==(const LevelState&) const = default;
};

/// What one drop of the hero on a floor does.
enum class DropOutcome {
  Refused,  ///< not a floor he may be dropped on (no such floor, locked without a key, not in view)
  Nothing,  ///< the floor is cleared already
  Cleared,  ///< every occupant dealt with; the floor is cleared
  Stopped,  ///< a chest or lock without a key ended the move; the floor stays uncleared, but
            ///< the occupants met before it have changed the attack
  Lost,     ///< the hero died
};

/// The rules of a level as a pure function of LevelState: which floors a drop may target and
/// what the move-and-fight sequence does to the state. The level must outlive the model.
class LevelModel {
 public:
  /// Levels with more floors than this cannot be modelled.
  static constexpr int MAX_FLOORS = 64;

  /// `towersInViewAtStart` < 0: every tower can be reached from the start. Otherwise towers
  /// from that index on are off screen until the camera pans, which happens when the first
  /// tower is cleared completely.
  explicit LevelModel(const Level& level, int towersInViewAtStart = -1);

  /// False when the level has more than MAX_FLOORS floors.
  bool Fits() const { return floorCount_ <= MAX_FLOORS; }
  int FloorCount() const { return floorCount_; }
  /// The bit of floor (tower, slot), or -1 when there is no such floor.
  int Index(int tower, int slot) const;

  LevelState Start() const;
  bool IsCleared(const LevelState& state, int tower, int slot) const;
  /// Every floor of every tower is cleared.
  bool IsWon(const LevelState& state) const;
  /// Whether a drop on (tower, slot) is accepted: the floor exists, is in view, and holds no
  /// lock unless a key has been taken. A cleared floor accepts the drop (and nothing happens).
  bool Accepts(const LevelState& state, int tower, int slot) const;
  /// Every tower is in view: none waits for the camera's pan (or it has panned).
  bool AllTowersInView(const LevelState& state) const;
  /// Applies a drop on (tower, slot) to `state`: occupants from the last to the first, each
  /// met by the one occupant rule. A lost move leaves the attack the hero fell with.
  DropOutcome Drop(LevelState& state, int tower, int slot) const;

 private:
  bool Panned(const LevelState& state) const;

  const Level& level_;
  int towersInViewAtStart_;
  int floorCount_ = 0;
  std::vector<int> towerFirstIndex_;
  uint64_t allFloors_ = 0;
  std::vector<uint64_t> towerMasks_;
  std::vector<bool> floorHasLock_;
};

/// Limits of a search.
struct SolveOptions {
  /// Distinct states the search may visit; past it the answer is SolveAnswer::Unknown (unless
  /// a win was found first).
  size_t maxStates = 1'000'000;
  /// See LevelModel.
  int towersInViewAtStart = -1;
  /// Count every order of drops (winning and all), which visits every attack each set of
  /// floors can be cleared with and grows exponentially with the floors. Without it the search
  /// keeps, for each set of cleared floors and key, only the highest attack reached, and stops
  /// at the first win: fast for any level, and the counts stay 0.
  bool countOrders = false;
};

/// One drop of a winning sequence and the hero's attack after the move.
struct SolveStep {
  int tower = 0;
  int slot = 0;
  int32_t heroAtk = 0;
  bool operator==(const SolveStep&) const = default;
};

/// What a search concluded about a level.
enum class SolveAnswer {
  Won,         ///< some order of drops wins: SolveResult::winningDrops is one
  Unsolvable,  ///< every order was ruled out: none wins
  Unknown,     ///< a limit stopped the search before it knew (SolveResult::limitReached), or
               ///< the level cannot be searched at all (SolveResult::error)
};

/// "won", "unsolvable" or "unknown".
const char* ToString(SolveAnswer answer);

/// What the search found. An order is a sequence of drops that each change something, from
/// the start to a won or lost level or to a state where no drop changes anything.
struct SolveResult {
  SolveAnswer answer = SolveAnswer::Unknown;
  /// The limit that stopped the search, in words ("1000000 states"); empty when none did.
  /// With a limit reached the answer is Won or Unknown, never Unsolvable, and the counts are
  /// lower bounds.
  std::string limitReached;
  /// Why the level could not be searched at all (empty when it could).
  std::string error;
  /// One winning sequence of drops (empty when not solvable).
  std::vector<SolveStep> winningDrops;
  /// Orders that win, and all orders; both stop at the largest uint64_t. Counted only with
  /// SolveOptions::countOrders (0 otherwise).
  uint64_t winningOrders = 0;
  uint64_t totalOrders = 0;
  size_t statesExplored = 0;
  /// Some drop changes the attack without clearing its floor (occupants met before a chest
  /// without a key), so the same floor can be entered again and again. Orders that come back
  /// to a state they passed are not counted.
  bool repeatableMoves = false;

  bool Solvable() const { return answer == SolveAnswer::Won; }
};

/// Whether a higher attack never does worse than a lower one on `level`: true unless it holds
/// food of a negative multiplier (which takes more from a stronger hero). Where it holds, a
/// search may drop any state whose floors and key another state reached with a higher attack.
bool AttackIsMonotonic(const Level& level);

/// Searches the drops of `level`: for one winning sequence (see level_search.h), or
/// (countOrders) through every order, memoised on the state.
SolveResult Solve(const Level& level, const SolveOptions& options = {});

}  // namespace game
