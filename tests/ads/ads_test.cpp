/*
 * Drives the `Ads` service against a simulated SDK and checks its log lines, its load counts and
 * the callbacks it runs. A test starts something with `Boot`, `PlayAd` or an injected
 * notification; `Settle` then makes the SDK thread deliver its answers into the main queue and
 * runs the frame that handles them. Since an answer often triggers another request, the number of
 * `Settle` rounds decides how far such a chain has got, and assertions between the rounds pin down
 * the order. The last test drops the held delivery and lets both threads run at their own pace.
 */
#include "ads/ads.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_world.h"

namespace game {
namespace {

using adtest::AdWorld;
using platform::AdInfo;
using platform::AdSdk;
using platform::SimulatedAdSdk;
using Lines = std::vector<std::string>;

TEST(AdsTest, CreationInitialisesTheSdkAndLoadsBothKindsOnlyAfterSuccess) {
  AdWorld w;
  AdIds ids;
  ids.appID = "deployappid001";
  ids.appKey = "00112233445566778899aabbccddeeff";
  // The defaults have to be in place before `Boot`, because creating the component already hands
  // the id and key to the SDK. The design then overrides `placement2` alone, so each setting is
  // seen to come from its own source.
  Ads::SetDefaults(ids);
  Ads& ads = w.Boot(R"(, "placement2": "designint0001x")");
  EXPECT_EQ(ads.placement, AdIds{}.placement);  // no setting: the development default

  // Read before any `Settle`: the SDK still holds its answers, so these counts show what creation
  // does by itself, which is one location request, one initialisation and no load.
  auto calls = w.sdk.Counts();
  EXPECT_TRUE(calls.debugLogging);
  EXPECT_EQ(calls.locationRequests, 1);
  EXPECT_EQ(calls.inits, 1);
  EXPECT_EQ(calls.appId, "deployappid001");
  EXPECT_EQ(calls.appKey, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(calls.rewarded.loads + calls.interstitial.loads, 0);

  // This round delivers the answer to the initialisation, and the frame that handles it requests
  // both loads. Their results are only owed now and need the second round below.
  w.Settle();
  calls = w.sdk.Counts();
  EXPECT_EQ(calls.rewarded.loads, 1);
  EXPECT_EQ(calls.rewarded.lastPlacement, ads.placement);
  EXPECT_TRUE(calls.rewarded.lastExtras.empty());
  EXPECT_EQ(calls.interstitial.loads, 1);
  EXPECT_EQ(calls.interstitial.lastPlacement, "designint0001x");
  EXPECT_EQ(calls.interstitial.lastExtras,
            (platform::AdExtras{{"UseRewardedVideoAsInterstitial", "0"}}));
  // The order matters: the location answer is handled first, and the rewarded load logs its line
  // before the success line is written, so the loads start from inside the success handling.
  EXPECT_EQ(w.Lines(),
            (Lines{"Developer callback didGetUserLocation(): 0",
                   "Developer init video....placementId:" + ads.placement, "初始化成功"}));
  w.Settle();
  EXPECT_TRUE(ads.RewardReady());
  EXPECT_TRUE(ads.InterstitialReady());
}

TEST(AdsTest, AfterAFailedInitialisationNoInterstitialIsEverReady) {
  AdWorld w;
  w.sdk.Scripted().InitFails();
  Ads& ads = w.Boot();
  w.Settle();
  EXPECT_EQ(w.Count("初始化失败：simulated initialisation failure"), 1);
  EXPECT_EQ(w.Count("初始化成功"), 0);
  for (int i = 0; i < 5; ++i) {
    int invalid = 0;
    // `invalid` is checked before the next `Settle`, so the refusal has to run inside the call
    // itself and not through the queue.
    ads.PlayAd([] {}, [] {}, [&] { ++invalid; });
    EXPECT_EQ(invalid, 1);
    w.Settle(3);
    EXPECT_FALSE(ads.InterstitialReady());
    EXPECT_FALSE(ads.RewardReady());
  }
  EXPECT_EQ(w.sdk.Counts().interstitial.loads, 0);
  // A lower bound only: a load that is answered with a failure is requested again, so the count
  // can exceed the five calls.
  EXPECT_GE(w.sdk.Counts().rewarded.loads, 5);  // each PlayAd still asks for a video
}

TEST(AdsTest, TheConsentDialogOnlyForEuUsersWhoseConsentIsOpen) {
  struct Case {
    int region;
    int consent;
    int dialogs;
  };
  const Case cases[] = {{AdSdk::REGION_EU, AdSdk::CONSENT_UNSET, 1},
                        {AdSdk::REGION_EU, AdSdk::CONSENT_GRANTED, 0},
                        {AdSdk::REGION_EU, AdSdk::CONSENT_DENIED, 0},
                        {AdSdk::REGION_NON_EU, AdSdk::CONSENT_UNSET, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "region " << c.region << " consent " << c.consent);
    // A new world for each case, because the service asks for the region once, when it is created.
    // The scripted region and consent must therefore be set before `Boot`.
    AdWorld w;
    w.sdk.Scripted().Region(c.region, c.consent);
    w.Boot();
    EXPECT_EQ(w.sdk.Counts().consentDialogs, 0);  // not before the region is known
    w.Settle(3);
    EXPECT_EQ(w.Count("Developer callback didGetUserLocation(): " + std::to_string(c.region)), 1);
    EXPECT_EQ(w.sdk.Counts().consentDialogs, c.dialogs);
  }
}

/// One notification of the SDK: what the service must log and what it must do.
struct Row {
  const char* name;
  std::function<void(AdWorld&, const Ads&)> notify;
  Lines lines;
  // The four counts are changes caused by this one notification, not totals. Trailing zeros are
  // left out of a row, so `1` alone means one rewarded reload, and `0, 0, 0, 1` means one run of
  // the error callback and no reload.
  int rewardedReloads = 0;
  int interstitialReloads = 0;
  int successes = 0;
  int errors = 0;
};

// Makes the SDK send a notification that no showing or load has caused. It travels the normal way:
// the service acts on it only after `DeliverPending` and a frame.
void Rewarded(AdWorld& w, std::function<void(platform::RewardedVideoListener&)> f) {
  w.sdk.InjectRewarded(std::move(f));
}
void Interstitial(AdWorld& w, std::function<void(platform::InterstitialListener&)> f) {
  w.sdk.InjectInterstitial(std::move(f));
}

TEST(AdsTest, EveryNotificationLogsItsLineAndDoesItsAction) {
  const AdInfo info{"simulated", "", "test", 0};
  const std::vector<Row> rows = {
      {"rewarded loaded",
       [](AdWorld& w, const Ads& a) { Rewarded(w, [p = a.placement](auto& l) { l.OnLoaded(p); }); },
       {"Developer onRewardedVideoAdLoaded------"}},
      {"rewarded load failed",
       [](AdWorld& w, const Ads& a) {
         // The placement is copied into the lambda, as the call is made later, when the SDK
         // delivers. A failed load is answered with one new load straight away.
         Rewarded(w, [p = a.placement](auto& l) { l.OnLoadFailed(p, "204", "no fill"); });
       },
       {"Developer onRewardedVideoAdLoadFail------:code204--message:no fill"},
       1},
      {"playback started",
       [&](AdWorld& w, const Ads& a) {
         Rewarded(w, [p = a.placement, info](auto& l) { l.OnPlayStarted(p, info); });
       },
       {"Developer onRewardedVideoAdPlayStart------"}},
      {"playback ended",
       [&](AdWorld& w, const Ads& a) {
         // The end of playback requests a reload, and so does the closing further down, so a video
         // watched to its end causes two load requests.
         Rewarded(w, [p = a.placement, info](auto& l) { l.OnPlayEnded(p, info); });
       },
       {"Developer onRewardedVideoAdPlayEnd------"},
       1},
      {"playback failed",
       [](AdWorld& w, const Ads& a) {
         Rewarded(w, [p = a.placement](auto& l) { l.OnPlayFailed(p, "3002", "decoder"); });
       },
       {"Developer onRewardedVideoAdPlayFail------code:3002---message:decoder"},
       0,
       0,
       0,
       1},
      {"closed with the reward flag",
       [&](AdWorld& w, const Ads& a) {
         // The flag only changes the logged text. Neither closing row expects a success, since
         // payment hangs on the separate reward notification.
         Rewarded(w, [p = a.placement, info](auto& l) { l.OnClosed(p, true, info); });
       },
       {"Developer onRewardedVideoAdPlayClosed------isReward:True"},
       1},
      {"closed without the reward flag",
       [&](AdWorld& w, const Ads& a) {
         Rewarded(w, [p = a.placement, info](auto& l) { l.OnClosed(p, false, info); });
       },
       {"Developer onRewardedVideoAdPlayClosed------isReward:False"},
       1},
      {"rewarded clicked",
       [&](AdWorld& w, const Ads& a) {
         Rewarded(w, [p = a.placement, info](auto& l) { l.OnClicked(p, info); });
       },
       {"Developer onRewardVideoAdPlayClicked------"}},
      {"reward granted",
       [&](AdWorld& w, const Ads& a) {
         // The only row that runs the success callback. The "success" line comes after the
         // notification's own line.
         Rewarded(w, [p = a.placement, info](auto& l) { l.OnReward(p, info); });
       },
       {"Developer onReward------", "success"},
       0,
       0,
       1},
      {"interstitial loaded",
       [](AdWorld& w, const Ads& a) {
         // The literal in the expected line is the value `placement2` has when neither
         // `SetDefaults` nor the design sets it, as in this test.
         Interstitial(w, [p = a.placement2](auto& l) { l.OnLoaded(p); });
       },
       {"Developer callback onInterstitialAdLoad :fbdevint5q9x7p"}},
      {"interstitial load failed",
       [](AdWorld& w, const Ads& a) {
         Interstitial(w, [p = a.placement2](auto& l) { l.OnLoadFailed(p, "204", "no fill"); });
       },
       {"Developer callback onInterstitialAdLoadFail :fbdevint5q9x7p--code:204--msg:no fill"},
       0,
       1},
      {"interstitial shown",
       [&](AdWorld& w, const Ads& a) {
         // Shown, closed and video ended each request an interstitial load, while a failure to
         // show or to play the video requests none.
         Interstitial(w, [p = a.placement2, info](auto& l) { l.OnShown(p, info); });
       },
       {"Developer callback onInterstitialAdShow :fbdevint5q9x7p"},
       0,
       1},
      {"interstitial failed to show",
       [](AdWorld& w, const Ads& a) {
         Interstitial(w, [p = a.placement2](auto& l) { l.OnShowFailed(p); });
       },
       {"Developer callback onInterstitialAdFailedToShow :fbdevint5q9x7p"}},
      {"interstitial closed",
       [&](AdWorld& w, const Ads& a) {
         Interstitial(w, [p = a.placement2, info](auto& l) { l.OnClosed(p, info); });
       },
       {"Developer callback onInterstitialAdClose :fbdevint5q9x7p"},
       0,
       1},
      {"interstitial clicked",
       [&](AdWorld& w, const Ads& a) {
         Interstitial(w, [p = a.placement2, info](auto& l) { l.OnClicked(p, info); });
       },
       {"Developer callback onInterstitialAdClick :fbdevint5q9x7p"}},
      {"interstitial video started",
       [&](AdWorld& w, const Ads& a) {
         Interstitial(w, [p = a.placement2, info](auto& l) { l.OnVideoStarted(p, info); });
       },
       {"Developer callback onInterstitialAdStartPlayingVideo :fbdevint5q9x7p"}},
      {"interstitial video ended",
       [&](AdWorld& w, const Ads& a) {
         Interstitial(w, [p = a.placement2, info](auto& l) { l.OnVideoEnded(p, info); });
       },
       {"Developer callback onInterstitialAdEndPlayingVideo :fbdevint5q9x7p"},
       0,
       1},
      {"interstitial video failed",
       [](AdWorld& w, const Ads& a) {
         Interstitial(w, [p = a.placement2](auto& l) { l.OnVideoFailed(p, "3002", "decoder"); });
       },
       {"Developer callback onInterstitialAdFailedToPlayVideo :fbdevint5q9x7p--code:3002--msg:"
        "decoder"}},
  };

  AdWorld w;
  Ads& ads = w.BootReady();
  int successes = 0, errors = 0, invalid = 0;
  // This call stores the callbacks that the whole table uses. The playback failed and reward
  // granted rows would have nothing to run without it.
  ads.PlayAd([&] { ++successes; }, [&] { ++errors; }, [&] { ++invalid; });
  ASSERT_EQ(invalid, 0);
  w.Settle();  // the video is now on screen and stays there through the table
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    w.log.Clear();
    // Counts and callback totals keep growing through the table, so each row compares with a
    // snapshot taken just before its notification.
    const auto before = w.sdk.Counts();
    const int successesBefore = successes, errorsBefore = errors;
    row.notify(w, ads);
    ASSERT_TRUE(w.sdk.DeliverPending());
    // Delivery alone has only put the notification in the main queue. The frame on the next line
    // is what runs the handler.
    EXPECT_EQ(w.Lines(), Lines{}) << "acted before the frame loop took it over";
    w.h.Frames(1);
    EXPECT_EQ(w.Lines(), row.lines);
    const auto after = w.sdk.Counts();
    EXPECT_EQ(after.rewarded.loads - before.rewarded.loads, row.rewardedReloads);
    EXPECT_EQ(after.interstitial.loads - before.interstitial.loads, row.interstitialReloads);
    EXPECT_EQ(successes - successesBefore, row.successes);
    EXPECT_EQ(errors - errorsBefore, row.errors);
    // The answer to a reload logs a loaded line of its own. It is taken in here and wiped by the
    // `Clear` at the top of the loop, otherwise it would appear among the next row's lines.
    w.Settle();  // what a reload brings back stays out of the next row
  }
}

// GoogleTest builds a new fixture for each test, so the world, its scripts and the three callback
// counters start afresh every time.
class RewardedFlowTest : public ::testing::Test {
 protected:
  AdWorld w;
  int a = 0, b = 0, invalid = 0;
};

TEST(AdsTest, NotReadyCallsInvalidBeforeTheNewLoadAndKeepsTheStoredSuccess) {
  // Only the first video fills, so after it has been watched none is ready.
  int a = 0, b = 0, invalid = 0;
  platform::SimulatedAdSettings s = adtest::TestAdSettings();
  // The scripted answers cover the first load of each kind, which `BootReady` needs. Loads after
  // that fall back on the fill rate of 0 and fail.
  s.fillRate = 0;
  AdWorld world(s);
  world.sdk.Scripted().RewardedLoads({true}).InterstitialLoads({true});
  Ads& ads = world.BootReady();
  ads.PlayAd([&] { ++a; }, nullptr, [&] { ++invalid; });
  world.WatchToTheEnd();
  ASSERT_EQ(a, 1);
  ASSERT_FALSE(ads.RewardReady());

  int loadsWhenInvalidRan = -1;
  // Taken right before the call, since failed loads are retried and each `Settle` may add to the
  // count.
  const int loadsBefore = world.sdk.Counts().rewarded.loads;
  // The callback reads the load count while it runs. Finding the old value there and one more
  // after the call proves that the refusal comes before the new load; -1 would mean that it never
  // ran.
  ads.PlayAd([&] { ++b; }, nullptr,
             [&] { loadsWhenInvalidRan = world.sdk.Counts().rewarded.loads; });
  EXPECT_EQ(loadsWhenInvalidRan, loadsBefore);
  EXPECT_EQ(world.sdk.Counts().rewarded.loads, loadsBefore + 1);

  // A reward that comes without a new showing still pays the stored success, not the refused.
  world.sdk.InjectRewarded([&](auto& l) { l.OnReward(ads.placement, AdInfo{}); });
  world.Settle();
  // The injected reward raises `a` from 1 to 2 and leaves `b` at 0: the first success stays stored
  // after it was paid, and a refused `PlayAd` does not overwrite it.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
}

TEST_F(RewardedFlowTest, AnEmptySuccessReplacesTheOldOneAndBothLinesAreLogged) {
  Ads& ads = w.BootReady();
  ads.PlayAd([&] { ++a; }, nullptr, [&] { ++invalid; });
  w.WatchToTheEnd();
  ASSERT_EQ(a, 1);
  w.Settle();  // the reloaded video comes in
  w.log.Clear();
  // Unlike a refused call, an accepted one replaces the stored success even when the new one is
  // empty. Had the old one stayed, `a` would become 2.
  ads.PlayAd(nullptr, nullptr, [&] { ++invalid; });
  w.WatchToTheEnd();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(invalid, 0);
  const Lines lines = w.Lines();
  auto reward = std::find(lines.begin(), lines.end(), "Developer onReward------");
  ASSERT_NE(reward, lines.end());
  ASSERT_NE(reward + 1, lines.end());
  // The "success" line has to follow directly, which shows that it is logged even with no callback
  // to run.
  EXPECT_EQ(*(reward + 1), "success");
}

TEST_F(RewardedFlowTest, ASecondRewardNotificationPaysAgain) {
  w.sdk.Scripted().RewardTwice();
  Ads& ads = w.BootReady();
  ads.PlayAd([&] { ++a; }, nullptr, [&] { ++invalid; });
  w.WatchToTheEnd();
  // The stored callback is not dropped after its first run, so two reward notifications from one
  // showing take `a` from 0 to 2.
  EXPECT_EQ(a, 2);
}

TEST_F(RewardedFlowTest, ClosedWithTheRewardFlagButNoRewardNotificationPaysNothing) {
  w.sdk.Scripted().WithholdReward();
  Ads& ads = w.BootReady();
  ads.PlayAd([&] { ++a; }, [&] { ++b; }, [&] { ++invalid; });
  w.WatchToTheEnd();
  EXPECT_EQ(w.Count("Developer onRewardedVideoAdPlayClosed------isReward:True"), 1);
  EXPECT_EQ(w.Count("Developer onReward------"), 0);
  // The counters can only grow, so a sum of 0 means that none of the three callbacks ran.
  EXPECT_EQ(a + b + invalid, 0);
}

TEST_F(RewardedFlowTest, ClosingEarlyPaysNothingAndPlaybackFailureRunsTheErrorCallback) {
  Ads& ads = w.BootReady();
  // The ad closes after 1000 of its 5000 ms, before the countdown is over. `WatchToTheEnd` still
  // advances the full time, so a late reward would be noticed.
  w.presenter.CloseNextAfterMs(1000);
  ads.PlayAd([&] { ++a; }, [&] { ++b; }, [&] { ++invalid; });
  w.WatchToTheEnd();
  EXPECT_EQ(w.Count("Developer onRewardedVideoAdPlayClosed------isReward:False"), 1);
  EXPECT_EQ(a + b, 0);

  w.Settle();  // reloaded
  w.sdk.Scripted().PlaybackFails();
  // Taken once the reload after the first showing is in, so a difference at the end could only
  // come from the failed playback.
  const int loadsBefore = w.sdk.Counts().rewarded.loads;
  ads.PlayAd([&] { ++a; }, [&] { ++b; }, [&] { ++invalid; });
  w.Settle(2);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(w.sdk.Counts().rewarded.loads, loadsBefore);  // a failed playback is not reloaded
}

TEST_F(RewardedFlowTest, TheInitVideoLineOnlyOnTheFirstLoad) {
  w.sdk.Scripted().RewardedLoads({false, false});  // two failed loads are retried at once
  Ads& ads = w.Boot();
  // Four rounds carry the chain through: the first handles the initialisation and sends load one,
  // the second and third see a failure and retry, and the fourth brings in the third load.
  // `LoadVideo` then makes the fourth.
  w.Settle(4);
  ads.LoadVideo();
  ads.PlayAd([] {}, [] {}, [] {});
  w.Settle(2);
  EXPECT_GE(w.sdk.Counts().rewarded.loads, 4);
  EXPECT_EQ(w.Count("Developer init video....placementId:" + ads.placement), 1);
  // The listeners are set once however many loads follow. Setting them again with each load would
  // show up in these counts.
  EXPECT_EQ(w.sdk.Counts().rewarded.listenerSets, 1);
  EXPECT_EQ(w.sdk.Counts().interstitial.listenerSets, 1);
}

TEST_F(RewardedFlowTest, NotificationsRunOnlyInsideTheFrameOnTheFrameThread) {
  Ads& ads = w.BootReady();
  std::thread::id ranOn;
  uint64_t ranInFrame = 0;
  ads.PlayAd(
      [&] {
        // The callback records its thread and frame number, and the checks below compare both with
        // what the test saw from outside.
        ++a;
        ranOn = std::this_thread::get_id();
        ranInFrame = w.h.engine().FrameCount();
      },
      nullptr, [&] { ++invalid; });
  w.Settle();
  w.h.AdvanceMs(5000);
  ASSERT_TRUE(w.sdk.DeliverPending());  // the SDK thread has delivered the reward by now
  EXPECT_EQ(a, 0);
  EXPECT_EQ(w.Count("Developer onReward------"), 0);
  EXPECT_GT(w.h.engine().MainQueue().Pending(), 0u);
  const uint64_t frame = w.h.engine().FrameCount();
  w.h.Frames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_NE(ranOn, w.sdk.ThreadId());
  // The frame number read before `Frames` is one lower than the one seen in the callback, because
  // the engine has already counted the new frame when it drains the queue.
  EXPECT_EQ(ranInFrame, frame + 1);
}

TEST(AdsThreadTest, TakesOverFromAnSdkThreadThatRunsFreely) {
  // No held notifications: the SDK thread delivers while the frame loop runs.
  platform::SimulatedAdSettings s;
  s.initDelayMs = 0;
  s.loadDelayMs = 1;
  s.rewardCountdownMs = 200;
  AdWorld w(s);
  // `AdWorld` holds notifications from its constructor on, so the hold is lifted here, before
  // `Boot` starts the SDK's work.
  w.sdk.Scripted().HoldNotifications(false);
  Ads& ads = w.Boot();
  // Runs frames until the condition holds, 2000 at most. Every eighth frame gives the SDK thread
  // up to 20 ms of real time to catch up, so a condition that never holds costs about 250 waits,
  // or five seconds, instead of hanging. The final check covers the last frame.
  auto frameUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      w.h.Frames(1);
      if (i % 8 == 0) w.sdk.WaitIdle(std::chrono::milliseconds(20));
    }
    return done();
  };
  ASSERT_TRUE(frameUntil([&] { return ads.RewardReady(); }));
  const auto frameThread = std::this_thread::get_id();
  int paid = 0;
  bool onFrameThread = false;
  ads.PlayAd(
      [&] {
        ++paid;
        onFrameThread = std::this_thread::get_id() == frameThread;
      },
      nullptr, [] {});
  ASSERT_TRUE(frameUntil([&] { return paid > 0; }));
  EXPECT_TRUE(onFrameThread);
  EXPECT_TRUE(frameUntil([&] { return ads.RewardReady(); }));  // reloaded after closing
}

}  // namespace
}  // namespace game
