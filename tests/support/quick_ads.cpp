/*
 * Installs the simulated SDK once its presenter is set and, on destruction, detaches the presenter
 * before taking the SDK out of game::Ads.
 */
#include "support/quick_ads.h"

#include "ads/ads.h"

namespace harness {
namespace {

platform::SimulatedAdSettings Quick() {
  platform::SimulatedAdSettings s;
  s.loadDelayMs = 0;
  s.initDelayMs = 0;
  s.rewardCountdownMs = 100;
  s.interstitialCountdownMs = 100;
  return s;
}

}  // namespace

QuickAds::QuickAds(Harness& h, bool holdNotifications)
    : h_(h), hold_(holdNotifications), sdk_(Quick()), presenter_(h.engine()) {
  sdk_.SetPresenter(&presenter_, &h.engine().MainQueue());
  if (hold_) sdk_.Scripted().HoldNotifications();
  game::Ads::SetSdk(&sdk_);
}

QuickAds::~QuickAds() {
  sdk_.SetPresenter(nullptr, nullptr);
  game::Ads::SetSdk(nullptr);
}

void QuickAds::Settle() {
  // A frame follows each delivery because an answer taken in there can lead to a new request.
  for (int i = 0; i < 20; ++i) {
    if (hold_)
      sdk_.DeliverPending();
    else
      sdk_.WaitIdle();
    h_.Frames(1);
  }
}

}  // namespace harness
