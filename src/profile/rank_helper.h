#pragma once

#include <cstdint>

namespace game {

/// The leaderboard service: tells the account platform how far the player has come.
class RankHelper {
 public:
  static constexpr const char* UPDATE_PATH = "/v1/rank/update";

  /// Sends the profile's level (the level the player has reached) to the platform, off the
  /// frame: the answer is only logged. Does nothing before a login stored the player id.
  static void UpdateRank();
  static void SubmitScore(int32_t playerScore);
};

}  // namespace game
