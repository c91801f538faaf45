/*
 * Forwards the game's ad requests to the current ad service, looked up afresh on each call, so
 * every caller copes with there being none. Rewards are tied to the life of the object that asked
 * for them, and interstitial readiness combines the SDK's answer with a pause measured in engine
 * time.
 */
#include "ads/game_sdk.h"

#include "ads/ads.h"
#include "content/config.h"
#include "platform/core/engine.h"
#include "platform/core/object_table.h"
#include "platform/log/log.h"

namespace game {

namespace {

/// The service, or null (logged the first time it is missing while an engine runs).
Ads* Service() {
  Ads* ads = Ads::instance.Get();
  // Serial of the engine last reported on, so that repeated polling does not flood the log.
  static uint64_t toldEngine = 0;
  if (!ads) {
    const platform::Engine* engine = platform::Engine::CurrentOrNull();
    const uint64_t serial = engine ? engine->Serial() : 0;
    if (serial != toldEngine) {
      toldEngine = serial;
      platform::log::Info("GameSDK: no ad service yet; ads are unavailable");
    }
  }
  return ads;
}

}  // namespace

const std::function<void()>& GameSDK::EmptyError() {
  static const std::function<void()> empty = [] {};
  return empty;
}

const std::function<void()>& GameSDK::EmptyInvalid() {
  static const std::function<void()> empty = [] {};
  return empty;
}

bool GameSDK::IsRewardVideoReady() {
  Ads* ads = Service();
  return ads && ads->RewardReady();
}

void GameSDK::ShowISRewardVideo(std::function<void()> cb, platform::ObjectId owner) {
  Ads* ads = Service();
  if (!ads) return;
  std::function<void()> guarded = std::move(cb);
  if (owner) {
    // Captures the id, not a pointer: it is resolved only when the reward arrives, by which time
    // the owner may be destroyed.
    guarded = [owner, cb = std::move(guarded)] {
      // Both elements and components live in the object table, so one check serves either.
      if (platform::ObjectTable::Get().Resolve(owner)) {
        if (cb) cb();
      } else {
        platform::log::Info("GameSDK: reward dropped, the screen that asked for it is gone");
      }
    };
  }
  ads->PlayAd(std::move(guarded), EmptyError(), EmptyInvalid());
}

void GameSDK::ShowISRewardVideo(std::function<void()> cb, const platform::ElementRef& owner) {
  ShowISRewardVideo(std::move(cb), owner.Id());
}

bool GameSDK::InVideoPause() {
  const Config* config = Config::Instance();
  const int32_t pause = config ? config->interstitialPauseAfterVideo : 0;
  const std::optional<int64_t> ended = Ads::LastRewardedVideoUs();
  const platform::Engine* engine = platform::Engine::CurrentOrNull();
  if (pause <= 0 || !ended || !engine) return false;
  // Widened before multiplying, since from 2148 seconds on the product would overflow 32 bits.
  // With a pause of 30 and an end at 100'000'000, interstitials are allowed again from exactly
  // 130'000'000.
  return engine->TimeUs() - *ended < int64_t{pause} * 1'000'000;
}

bool GameSDK::IsInterstitialAdReady() {
  Ads* ads = Service();
  if (!ads || !ads->InterstitialReady()) return false;
  // Asked after readiness, so the message appears only when a loaded interstitial is really held
  // back.
  if (InVideoPause()) {
    platform::log::Info("GameSDK: no interstitial so soon after a rewarded video");
    return false;
  }
  return true;
}

void GameSDK::ShowInterstitialAd(std::function<void()> /*cb*/) {
  if (Ads* ads = Service()) ads->ShowInterstitialAd();
}

}  // namespace game
