#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_ids.h"
#include "ads/ads.h"
#include "platform/adsdk/auto_presenter.h"
#include "platform/adsdk/simulated_ad_sdk.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "support/harness.h"

namespace game::adtest {

/// Default ad settings for these tests: the countdown is what the tests wait for.
inline platform::SimulatedAdSettings TestAdSettings() {
  platform::SimulatedAdSettings s;
  s.rewardCountdownMs = 5000;
  s.interstitialCountdownMs = 3000;
  return s;
}

/// The engine headless, knowing the `Ads` component besides its own types.
inline harness::Options AdOptions() {
  platform::RegisterComponent<Ads>("Ads");
  return harness::Options().EngineOnly();
}

/// A headless engine with the simulated SDK installed behind `Ads`. The SDK holds its answers
/// until `Settle`, so each step of a test decides when the SDK thread delivers and when the
/// frame loop takes the notifications over.
class AdWorld {
 public:
  explicit AdWorld(platform::SimulatedAdSettings settings = TestAdSettings()) : sdk(settings) {
    sdk.Scripted().HoldNotifications();
    sdk.SetPresenter(&presenter, &h.engine().MainQueue());
    Ads::SetSdk(&sdk);
  }
  ~AdWorld() {
    Ads::SetSdk(nullptr);
    Ads::SetDefaults(AdIds{});
  }

  /// Creates the service the way a screen does: a root carrying an `Ads` component.
  Ads& Boot(const std::string& adsFields = "") {
    h.LoadDesign(R"({"roots": [{"name": "Services", "components": [{"type": "Ads")" + adsFields +
                 R"(}]}]})");
    EXPECT_TRUE(Ads::instance);
    return *Ads::instance;
  }
  /// Boots, lets the SDK initialise and load a rewarded video and an interstitial.
  Ads& BootReady() {
    Ads& ads = Boot();
    Settle(2);
    EXPECT_TRUE(ads.RewardReady());
    EXPECT_TRUE(ads.InterstitialReady());
    log.Clear();
    return ads;
  }
  /// Lets the SDK thread deliver what it owes, then runs a frame that takes it over.
  void Settle(int rounds = 1) {
    for (int i = 0; i < rounds; ++i) {
      EXPECT_TRUE(sdk.DeliverPending());
      h.Frames(1);
    }
  }
  /// Plays the rewarded video that `PlayAd` started until its countdown ran out.
  void WatchToTheEnd() {
    Settle();  // play started; the ad goes on screen
    h.AdvanceMs(5000);
    Settle();  // ended, reward, closed
  }
  /// The game's log lines (the SDK's own debug lines and the screen loads left out).
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.text.rfind("AdSdk: ", 0) != 0 && line.text.rfind("Screen loaded: ", 0) != 0)
        out.push_back(line.text);
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : Lines()) n += l == line;
    return n;
  }

  platform::log::LogCapture log;
  harness::Harness h{AdOptions()};
  platform::AutoPresenter presenter{h.engine()};
  platform::SimulatedAdSdk sdk;
};

}  // namespace game::adtest
