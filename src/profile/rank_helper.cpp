#include "profile/rank_helper.h"

#include <algorithm>
#include <string>

#include "content/config.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "profile/platform_account.h"
#include "profile/player.h"

namespace game {

using namespace platform;

void RankHelper::UpdateRank() {
  Engine* engine = Engine::CurrentOrNull();
  HttpClient* http = engine ? engine->Http() : nullptr;
  if (!http) return;
  // Past the last shipped level the game plays levels again; the ranking counts the shipped
  // ones, which the platform checks.
  int32_t level = Player::Instance().CurLevelIndex();
  if (const Config* config = Config::Instance(); config && !config->levels.empty())
    level = std::min(level, static_cast<int32_t>(config->levels.size()));
  std::string problem;
  const auto request = PlatformAccount::SignedRequest(engine->Store(), UPDATE_PATH,
                                                      {{"level", std::to_string(level)}}, &problem);
  // Before the first login (a development start on the home screen) there is nobody to rank.
  if (!request) return;
  http->Get(*request, [level](HttpResponse response) {
    const PlatformAnswer answer = PlatformAccount::Read(response);
    switch (answer.outcome) {
      case PlatformAnswer::Outcome::Accepted:
        log::Info("Rank: the platform has level " + std::to_string(level));
        break;
      case PlatformAnswer::Outcome::Refused:
        log::Info("Rank: the platform refused level " + std::to_string(level) + ": " +
                  answer.message);
        break;
      case PlatformAnswer::Outcome::Failed:
        log::Info("Rank: level " + std::to_string(level) + " not sent: " + answer.message);
        break;
    }
  });
}

void RankHelper::SubmitScore(int32_t /*playerScore*/) {}

}  // namespace game
