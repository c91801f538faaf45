#include "profile/rank_helper.h"

#include "profile/player.h"

namespace game {

void RankHelper::UpdateRank() {
  const Player& player = Player::Instance();
  // There is no leaderboard service to send these to yet.
  [[maybe_unused]] const std::string& name = player.name;
  [[maybe_unused]] const std::string& country = player.country;
}

void RankHelper::SubmitScore(int32_t /*playerScore*/) {}

}  // namespace game
