#pragma once

#include <functional>

#include "platform/core/handles.h"

namespace game {

/// The gateway through which game code asks for ads; it always works on `Ads::instance`.
/// Until an ad service exists, the readiness queries answer false and the show requests do
/// nothing (the first such call logs it).
class GameSDK {
 public:
  GameSDK() = delete;

  /// Whether a rewarded video is ready (asked of the SDK at each call).
  static bool IsRewardVideoReady();
  /// Shows a rewarded video; `cb` runs each time the SDK grants its reward, until the next
  /// request replaces it. With no video ready, `cb` is dropped and a new video is requested.
  ///
  /// `owner` is the element or component whose screen `cb` acts on (usually the caller). The
  /// reward may come after that screen was replaced, and a callback run then would write to
  /// destroyed elements, so `cb` runs only while `owner` is alive. Without an owner it always
  /// runs.
  static void ShowISRewardVideo(std::function<void()> cb, platform::ObjectId owner = {});
  static void ShowISRewardVideo(std::function<void()> cb, const platform::ElementRef& owner);
  /// Whether an interstitial is ready (asked of the SDK at each call) and may be shown: never
  /// within Config::interstitialPauseAfterVideo seconds after a rewarded video ended.
  static bool IsInterstitialAdReady();
  /// Whether interstitials are held back now because a rewarded video ended a short while ago.
  static bool InVideoPause();
  /// Shows the interstitial without checking readiness. `cb` is never called: the caller goes
  /// on without waiting for the interstitial to close.
  static void ShowInterstitialAd(std::function<void()> cb);

 private:
  static const std::function<void()>& EmptyError();
  static const std::function<void()>& EmptyInvalid();
};

}  // namespace game
