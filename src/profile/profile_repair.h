#pragma once

#include <string>
#include <vector>

namespace game {

class Config;
class Player;

/// Brings a profile read from the store back into the ranges the game works with, so that a
/// hand-edited, truncated or older document can never crash a screen or hold an impossible
/// balance.
class ProfileRepair {
 public:
  /// Number of achievements whose indices completedAchievementId may hold.
  static constexpr int ACHIEVEMENT_COUNT = 10;
  /// Highest build level of a building.
  static constexpr int MAX_BUILDING_LEVEL = 5;

  /// Repairs `p` in place: level number at least 1, sign-in index within the sign-in days, no
  /// negative counts or coins, owned skins that exist (once each) and a worn skin among them,
  /// achievement indices 0 to 9 once each, the six castles of seven buildings with levels 0 to
  /// 5 (build progress of a castle is kept when only its count of buildings is wrong), one
  /// quest record per defined quest. Checks that need the content are skipped when `config`
  /// is null. Returns one line per repair, e.g. "curLevelIndex 0 -> 1"; none for a sound
  /// profile.
  static std::vector<std::string> Repair(Player& p, const Config* config);
};

}  // namespace game
