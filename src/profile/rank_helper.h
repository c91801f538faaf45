#pragma once

#include <cstdint>

namespace game {

/// The leaderboard service. The game shows the leaderboard panel as designed and submits
/// nothing, so both operations are without effect.
class RankHelper {
 public:
  /// Reads the profile's name and country; changes nothing.
  static void UpdateRank();
  static void SubmitScore(int32_t playerScore);
};

}  // namespace game
