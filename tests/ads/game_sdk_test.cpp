/*
 * Checks when GameSDK reports an ad as ready and which callbacks it runs, with the simulated SDK
 * behind the Ads service. Callbacks bump local counters, and the tests move time and deliveries
 * forward by hand, so each one fixes exactly what the SDK has reported when the next request is
 * made. The last test ties a reward to an owner and removes that owner while the ad is on screen.
 */
#include "ads/game_sdk.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_world.h"
#include "platform/core/element.h"
#include "platform/ui/label.h"

namespace game {
namespace {

using adtest::AdWorld;

TEST(GameSdkTest, WithoutAServiceNothingIsReadyAndRequestsDoNothing) {
  platform::log::LogCapture log;
  harness::Harness h{harness::Options().EngineOnly()};
  int ran = 0;
  EXPECT_FALSE(GameSDK::IsRewardVideoReady());
  EXPECT_FALSE(GameSDK::IsInterstitialAdReady());
  GameSDK::ShowISRewardVideo([&] { ++ran; });
  GameSDK::ShowInterstitialAd([&] { ++ran; });
  h.Frames(2);
  EXPECT_EQ(ran, 0);
  int told = 0;
  for (const auto& line : log.Lines()) told += line.text.find("no ad service") != std::string::npos;
  // Two questions and two requests were made, but the missing service is mentioned once in all.
  EXPECT_EQ(told, 1);
}

TEST(GameSdkTest, ARequestWithNoVideoReadyDropsTheCallbackAndLoadsOne) {
  AdWorld w;
  w.Boot();
  w.Settle();  // initialised; the first loads are still on their way
  ASSERT_FALSE(GameSDK::IsRewardVideoReady());
  // Taken before the request, so that the loads already started by the service are not mistaken
  // for the one the request adds.
  const int loads = w.sdk.Counts().rewarded.loads;
  int ran = 0;
  GameSDK::ShowISRewardVideo([&] { ++ran; });
  EXPECT_EQ(w.sdk.Counts().rewarded.loads, loads + 1);
  EXPECT_EQ(w.sdk.Counts().rewarded.shows, 0);
  w.Settle();
  EXPECT_TRUE(GameSDK::IsRewardVideoReady());
  // A reward arriving later must find no callback: this separates a dropped callback from one kept
  // waiting for the next video.
  w.sdk.InjectRewarded([&](auto& l) { l.OnReward(Ads::instance->placement, {}); });
  w.Settle();
  EXPECT_EQ(ran, 0);
}

TEST(GameSdkTest, TheSecondRequestsCallbackReplacesTheFirst) {
  platform::SimulatedAdSettings s = adtest::TestAdSettings();
  // Room for two videos keeps one ready after the first request has taken the other; otherwise the
  // second request would find none and its callback would be dropped.
  s.cacheSize = 2;
  AdWorld w(s);
  Ads& ads = w.BootReady();
  ads.LoadVideo();
  w.Settle();  // two videos loaded
  int first = 0, second = 0;
  GameSDK::ShowISRewardVideo([&] { ++first; });
  ASSERT_TRUE(GameSDK::IsRewardVideoReady());
  // No Settle comes between the two requests, so this one arrives before the SDK has reported
  // anything about the first.
  GameSDK::ShowISRewardVideo([&] { ++second; });
  w.WatchToTheEnd();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(GameSdkTest, TheInterstitialCallbackNeverRuns) {
  // Only the first interstitial fills, so the second request finds none.
  platform::SimulatedAdSettings s = adtest::TestAdSettings();
  s.fillRate = 0;
  AdWorld w(s);
  // The script has to be set before BootReady starts the loads. The rewarded load is scripted as
  // well because BootReady expects both kinds to be ready, and a fill rate of 0 would leave it
  // empty.
  w.sdk.Scripted().RewardedLoads({true}).InterstitialLoads({true});
  w.BootReady();
  ASSERT_TRUE(GameSDK::IsInterstitialAdReady());
  int ran = 0;
  GameSDK::ShowInterstitialAd([&] { ++ran; });
  w.Settle();
  w.h.AdvanceMs(3000);
  w.Settle();
  // The close line proves that the ad ran to its end, so the zero at the end of the test is not
  // just an ad that never played.
  EXPECT_EQ(w.Count("Developer callback onInterstitialAdClose :" + Ads::instance->placement2), 1);
  GameSDK::ShowInterstitialAd([&] { ++ran; });  // none ready: the SDK refuses
  w.Settle();
  EXPECT_EQ(
      w.Count("Developer callback onInterstitialAdFailedToShow :" + Ads::instance->placement2), 1);
  EXPECT_EQ(ran, 0);
}

constexpr const char* LEVEL = R"({"roots": [
  {"name": "Services", "components": [{"type": "Ads"}]},
  {"name": "Level", "components": [{"type": "Canvas"}],
   "children": [{"name": "Coins", "components": [{"type": "Label", "text": "100"}]}]}]})";
// This screen declares no Ads component, so a service found after loading it can only be the one
// that LEVEL created.
constexpr const char* HOME = R"({"roots": [{"name": "Home", "components": [{"type": "Canvas"}]}]})";

TEST(GameSdkTest, ARewardRunsOnlyWhileItsOwnerIsAlive) {
  enum class Owner { None, Element, Component };
  enum class Then { Nothing, DestroyOwner, ReplaceScreen };
  struct Case {
    const char* name;
    Owner owner;
    Then then;
    bool runs;
  };
  const Case cases[] = {
      {"no owner", Owner::None, Then::Nothing, true},
      {"owner alive", Owner::Component, Then::Nothing, true},
      {"owner element destroyed", Owner::Element, Then::DestroyOwner, false},
      {"owner's screen replaced", Owner::Component, Then::ReplaceScreen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case starts the log empty, so the counts of 1 below belong to this
    // case alone.
    AdWorld w;
    w.h.LoadDesign(LEVEL);
    w.Settle(2);
    ASSERT_TRUE(GameSDK::IsRewardVideoReady());
    platform::Element* coins = w.h.Find("Level/Coins");
    auto* label = coins->GetComponent<platform::Label>();
    // Writes through a raw pointer, as a level's reward does: run after its screen is gone
    // it would write to freed memory.
    auto reward = [label] { label->SetText("500"); };
    if (c.owner == Owner::None) GameSDK::ShowISRewardVideo(reward);
    if (c.owner == Owner::Element) GameSDK::ShowISRewardVideo(reward, coins);
    if (c.owner == Owner::Component) GameSDK::ShowISRewardVideo(reward, label->Id());
    // The ad goes on screen while the owner still lives; the owner is removed only afterwards,
    // before the countdown ends.
    w.Settle();
    if (c.then == Then::DestroyOwner) coins->Destroy();
    if (c.then == Then::ReplaceScreen) w.h.LoadDesign(HOME);
    w.h.AdvanceMs(5000);
    w.Settle();
    // The reward is reported and logged in every case. Losing the owner holds back only the
    // caller's callback.
    EXPECT_EQ(w.Count("Developer onReward------"), 1);
    EXPECT_EQ(w.Count("success"), 1);
    ASSERT_TRUE(Ads::instance);  // the service outlives the level screen
    if (c.runs) {
      EXPECT_EQ(w.h.LabelText("Level/Coins"), "500");
    } else {
      EXPECT_EQ(w.h.TryFind("Level/Coins"), nullptr);
    }
  }
}

}  // namespace
}  // namespace game
