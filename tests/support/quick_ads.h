#pragma once

#include "platform/adsdk/auto_presenter.h"
#include "platform/adsdk/simulated_ad_sdk.h"
#include "support/harness.h"

namespace harness {

/// The simulated ad SDK as the screens' flow tests want it: it starts and fills at once, a
/// video's countdown is 100 ms, an AutoPresenter plays each ad to its end, and it stands behind
/// `game::Ads` until destroyed.
class QuickAds {
 public:
  /// With `holdNotifications`, the SDK thread keeps its answers until `Settle` asks for them,
  /// so a test decides when they arrive.
  explicit QuickAds(Harness& h, bool holdNotifications = false);
  ~QuickAds();
  QuickAds(const QuickAds&) = delete;
  QuickAds& operator=(const QuickAds&) = delete;

  platform::SimulatedAdSdk& sdk() { return sdk_; }
  platform::AutoPresenter& presenter() { return presenter_; }

  /// Lets the SDK's thread deliver and the frame loop take its notifications over, 20 frames.
  void Settle();

 private:
  Harness& h_;
  bool hold_;
  platform::SimulatedAdSdk sdk_;
  platform::AutoPresenter presenter_;
};

}  // namespace harness
