#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/enemy.h"
#include "content/enemy_type.h"
#include "content/level.h"
#include "content/level_type.h"
#include "content/quest.h"
#include "content/skin.h"
#include "content/skin_type.h"
#include "content/slot.h"
#include "content/tower.h"
#include "platform/core/resources.h"
#include "platform/design/assets.h"
#include "platform/util/json.h"

namespace game {

/// The game's content and economy constants, shipped as the asset "Config"
/// (assets/config.json) and only read. One per process, reached through Instance().
class Config {
 public:
  /// Turns on diagnostic lines: the load line and the profile's JSON dumps.
  bool debug = false;
  /// Coin balance of a new profile.
  int32_t playerInitCoin = 500;
  /// Skin a new profile owns and wears; the id of an entry of `skins`.
  int32_t playerInitSkinId = 1;
  /// Coins of the seven sign-in days, in day order.
  std::vector<int32_t> sevenDayRewards{3500, 4000, 4500, 5000, 5500, 6000, 7000};
  /// Multiplier of a sign-in amount claimed with a rewarded video.
  int32_t rewardFactor = 2;
  /// Castle building pictures, each found by its name ("earth-10").
  std::vector<platform::PictureRef> castleImages;
  /// Every hero skin, in shop order.
  std::vector<Skin> skins;
  /// Every quest definition.
  std::vector<Quest> quests;
  /// First level number at whose start an interstitial may show.
  int32_t afterLevelShowAd = 0;
  /// Levels between two interstitials from afterLevelShowAd on.
  int32_t adInterval = 0;
  /// Seconds after a rewarded video during which no interstitial shows, whatever the level
  /// rhythm says: a player who has just watched a video is not shown another at once. 0 leaves
  /// interstitials to the rhythm alone.
  int32_t interstitialPauseAfterVideo = 60;
  /// Level number n (1-based) plays entry n - 1.
  std::vector<Level> levels;

  /// The configuration, loaded on first use from the asset "Config". Null when it cannot be
  /// loaded (missing, not JSON, or a member of the wrong type); each such access logs the
  /// error and the next one tries again.
  [[nodiscard]] static const Config* Instance();

  /// Installs `config` as the instance (tests); nullptr forgets the instance, so the next
  /// Instance() loads the asset again.
  static void SetInstanceForTests(std::unique_ptr<Config> config);
  /// Forgets the instance (tests, tools that rewrite the asset).
  static void ResetForTests() { SetInstanceForTests(nullptr); }
};

FLOORBOUND_JSON_FIELDS(Config, debug, playerInitCoin, playerInitSkinId, sevenDayRewards,
                       rewardFactor, castleImages, skins, quests, afterLevelShowAd, adInterval,
                       interstitialPauseAfterVideo, levels)

}  // namespace game
