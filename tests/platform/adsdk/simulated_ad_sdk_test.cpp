/*
 * Checks what the listeners of the simulated ad SDK hear, in which order and on which thread,
 * while ads load, play and end. Recorders turn each callback into a short string in a shared
 * Journal, and the tests compare whole lists of these strings. In the fixture, notifications wait
 * for DeliverPending while a showing runs in game time through the presenter, so a test delivers
 * and advances the harness in turn. Tests outside the fixture run the SDK on its own clock, pump
 * it by hand, or read its settings from JSON and the environment.
 */
#include "platform/adsdk/simulated_ad_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/auto_presenter.h"
#include "platform/log/log.h"
#include "support/harness.h"

using namespace platform;

namespace {

/// What the listeners heard, and on which threads. Written on the SDK thread, read by the test.
class Journal {
 public:
  // Runs on whichever thread notifies, so the id it stores is that of the delivering thread. Text
  // and id go in under one lock.
  void Add(std::string what) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(what));
    threads_.insert(std::this_thread::get_id());
  }
  // Empties the list, so each call returns only what was heard since the one before. The thread
  // ids stay.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  // Covers the journal's whole life, since Take does not clear the ids; one stray delivery
  // anywhere in a test would show here.
  std::set<std::thread::id> Threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::set<std::thread::id> threads_;
};

// One object serves both interfaces, so the region and the initialisation result land in one list
// and their order can be checked.
class InitRecorder : public AdInitListener, public AdLocationListener {
 public:
  explicit InitRecorder(Journal& j) : j_(j) {}
  void OnSuccess() override { j_.Add("init ok"); }
  void OnError(const std::string& message) override { j_.Add("init failed: " + message); }
  void OnGetUserLocation(int region) override { j_.Add("region " + std::to_string(region)); }

 private:
  // Only a reference: the journal has to outlive each recorder, and with it an SDK that may still
  // notify one.
  Journal& j_;
};

class RewardedRecorder : public RewardedVideoListener {
 public:
  explicit RewardedRecorder(Journal& j) : j_(j) {}
  void OnLoaded(const std::string& p) override { j_.Add("loaded " + p); }
  // The error text is dropped and the code kept, so the tests depend on codes such as 2001 but not
  // on wording.
  void OnLoadFailed(const std::string& p, const std::string& code, const std::string&) override {
    j_.Add("load failed " + p + " " + code);
  }
  void OnPlayStarted(const std::string& p, const AdInfo&) override { j_.Add("started " + p); }
  void OnPlayEnded(const std::string& p, const AdInfo&) override { j_.Add("ended " + p); }
  void OnPlayFailed(const std::string& p, const std::string& code, const std::string&) override {
    j_.Add("play failed " + p + " " + code);
  }
  // The isReward flag is written down apart from OnReward, because the two can differ: a withheld
  // reward gives "closed rv reward" with no "reward rv" before it.
  void OnClosed(const std::string& p, bool isReward, const AdInfo&) override {
    j_.Add("closed " + p + (isReward ? " reward" : " no reward"));
  }
  void OnClicked(const std::string& p, const AdInfo&) override { j_.Add("clicked " + p); }
  void OnReward(const std::string& p, const AdInfo&) override { j_.Add("reward " + p); }

 private:
  Journal& j_;
};

class InterstitialRecorder : public InterstitialListener {
 public:
  explicit InterstitialRecorder(Journal& j) : j_(j) {}
  void OnLoaded(const std::string& p) override { j_.Add("loaded " + p); }
  void OnLoadFailed(const std::string& p, const std::string& code, const std::string&) override {
    j_.Add("load failed " + p + " " + code);
  }
  void OnShown(const std::string& p, const AdInfo&) override { j_.Add("shown " + p); }
  // This callback carries no error code, so its entry ends with the placement, unlike "play failed
  // rv 3001" of a rewarded ad.
  void OnShowFailed(const std::string& p) override { j_.Add("show failed " + p); }
  void OnClosed(const std::string& p, const AdInfo&) override { j_.Add("closed " + p); }
  void OnClicked(const std::string& p, const AdInfo&) override { j_.Add("clicked " + p); }
  void OnVideoStarted(const std::string& p, const AdInfo&) override {
    j_.Add("video started " + p);
  }
  void OnVideoEnded(const std::string& p, const AdInfo&) override { j_.Add("video ended " + p); }
  void OnVideoFailed(const std::string& p, const std::string& code, const std::string&) override {
    j_.Add("video failed " + p + " " + code);
  }

 private:
  Journal& j_;
};

using Events = std::vector<std::string>;

// The tests advance game time by these very countdowns, 3000 and 2000 ms; change them here and the
// AdvanceMs calls must follow.
SimulatedAdSettings Quick() {
  SimulatedAdSettings s;
  s.rewardCountdownMs = 3000;
  s.interstitialCountdownMs = 2000;
  return s;
}

/// An engine, a presenter that plays ads in game time, and the SDK, whose notifications are
/// held until the test delivers them.
class SimulatedAdSdkTest : public ::testing::Test {
 protected:
  // Holds notifications before anything can raise one, and hands over the engine's main queue,
  // through which the presenter gets its ads on the frame thread. Init is left to the tests, since
  // some need an SDK that is not yet initialised.
  explicit SimulatedAdSdkTest(SimulatedAdSettings settings = Quick()) : sdk(settings) {
    sdk.Scripted().HoldNotifications();
    sdk.SetPresenter(&presenter, &h.engine().MainQueue());
    sdk.SetRewardedVideoListener(rewarded);
    sdk.SetInterstitialListener(interstitial);
  }

  /// Initialises the SDK and delivers the outcome.
  void Initialise() {
    sdk.Init("app", "key", init);
    ASSERT_TRUE(sdk.DeliverPending());
    ASSERT_EQ(journal.Take(), Events{"init ok"});
  }
  Events Deliver() {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(sdk.DeliverPending());
    return journal.Take();
  }

  // The order of these members matters. The presenter is built from the harness's engine and the
  // recorders from the journal, so those come first. The SDK comes last and is therefore destroyed
  // first, while the presenter, queue and journal it uses still exist.
  harness::Harness h{harness::Options().EngineOnly()};
  AutoPresenter presenter{h.engine()};
  Journal journal;
  std::shared_ptr<InitRecorder> init = std::make_shared<InitRecorder>(journal);
  std::shared_ptr<RewardedRecorder> rewarded = std::make_shared<RewardedRecorder>(journal);
  std::shared_ptr<InterstitialRecorder> interstitial =
      std::make_shared<InterstitialRecorder>(journal);
  SimulatedAdSdk sdk;
};

TEST_F(SimulatedAdSdkTest, EveryNotificationArrivesOnTheSdkThreadInOrder) {
  // The region is asked for before Init and still answered, ahead of the initialisation result.
  sdk.GetUserLocation(init);
  sdk.Init("app", "key", init);
  EXPECT_EQ(Deliver(), (Events{"region 0", "init ok"}));
  sdk.LoadRewardedVideo("rv", {});
  sdk.LoadInterstitial("is", {{"UseRewardedVideoAsInterstitial", "0"}});
  EXPECT_EQ(journal.Take(), Events{});  // held until delivered
  EXPECT_EQ(Deliver(), (Events{"loaded rv", "loaded is"}));

  sdk.ShowRewardedVideo("rv");
  EXPECT_EQ(Deliver(), Events{"started rv"});
  h.Frames(1);  // the presenter takes the ad on the frame thread
  ASSERT_EQ(presenter.Showing(), 1);
  // The full reward countdown from Quick(). The end is then reported by the presenter but, like
  // the rest, is heard only on the next delivery.
  h.AdvanceMs(3000);
  EXPECT_EQ(Deliver(), (Events{"ended rv", "reward rv", "closed rv reward"}));

  sdk.ShowInterstitial("is");
  EXPECT_EQ(Deliver(), (Events{"shown is", "video started is"}));
  h.Frames(1);
  h.AdvanceMs(2000);
  EXPECT_EQ(Deliver(), (Events{"video ended is", "closed is"}));

  EXPECT_EQ(sdk.Counts().interstitial.lastExtras,
            (AdExtras{{"UseRewardedVideoAsInterstitial", "0"}}));
  // The set has exactly one id, so every callback in this test, region and initialisation
  // included, came on the SDK's thread; the next check shows that this is not the test's thread.
  EXPECT_EQ(journal.Threads(), (std::set<std::thread::id>{sdk.ThreadId()}));
  EXPECT_NE(sdk.ThreadId(), std::this_thread::get_id());
}

TEST_F(SimulatedAdSdkTest, RewardOnlyOnceTheCountdownRanOut) {
  Initialise();
  sdk.LoadRewardedVideo("rv", {});
  Deliver();
  sdk.ShowRewardedVideo("rv");
  EXPECT_EQ(Deliver(), Events{"started rv"});
  // 10 ms short of the 3000 ms countdown, so nothing may be heard yet. The 20 ms further down
  // bring the total to 3010.
  h.AdvanceMs(2990);
  EXPECT_EQ(Deliver(), Events{});
  EXPECT_FALSE(sdk.IsRewardedVideoReady("rv"));  // the showing used the ad up
  h.AdvanceMs(20);
  EXPECT_EQ(Deliver(), (Events{"ended rv", "reward rv", "closed rv reward"}));
}

TEST_F(SimulatedAdSdkTest, RewardedShowingsEndAsScripted) {
  // One showing: how the SDK is scripted, whether an ad is loaded first, when the presenter closes
  // it, and all that should be heard from the show call to the end.
  struct Case {
    const char* name;
    std::function<void(SimulatedAdSdk::Script&)> script;
    bool load;
    int closeAfterMs;  // -1: the presenter lets the countdown run out
    Events expected;
  };
  // Two pairs are easily confused. A withheld reward still closes with "reward", as the countdown
  // ran out, while an early close does not. Failed playback gives 3002, though an ad was loaded;
  // with nothing loaded the code is 3001.
  const std::vector<Case> cases = {
      {"runs out",
       [](auto&) {},
       true,
       -1,
       {"started rv", "ended rv", "reward rv", "closed rv reward"}},
      {"closed early", [](auto&) {}, true, 1000, {"started rv", "closed rv no reward"}},
      {"reward twice",
       [](auto& s) { s.RewardTwice(); },
       true,
       -1,
       {"started rv", "ended rv", "reward rv", "reward rv", "closed rv reward"}},
      {"reward withheld",
       [](auto& s) { s.WithholdReward(); },
       true,
       -1,
       {"started rv", "ended rv", "closed rv reward"}},
      {"playback fails", [](auto& s) { s.PlaybackFails(); }, true, -1, {"play failed rv 3002"}},
      {"nothing loaded", [](auto&) {}, false, -1, {"play failed rv 3001"}},
  };
  Initialise();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What is set through this handle stays in the SDK after the handle is gone, as with
    // HoldNotifications in the fixture's constructor.
    auto script = sdk.Scripted();
    c.script(script);
    if (c.load) {
      sdk.LoadRewardedVideo("rv", {});
      ASSERT_EQ(Deliver(), Events{"loaded rv"});
    }
    // Applies to the next showing only, so it is set just before the show call. At 1000 of 3000 ms
    // the ad closes without "ended" or "reward".
    if (c.closeAfterMs >= 0) presenter.CloseNextAfterMs(c.closeAfterMs);
    sdk.ShowRewardedVideo("rv");
    // The showing is heard in two parts: the start, or a failure, now, and the end after the
    // countdown. After a failure the second part is empty.
    Events heard = Deliver();
    h.Frames(1);  // the presenter takes the ad
    h.AdvanceMs(3000);
    for (auto& e : Deliver()) heard.push_back(e);
    EXPECT_EQ(heard, c.expected);
    // Holds for every case: a showing that failed in playback has used up its ad as well.
    EXPECT_FALSE(sdk.IsRewardedVideoReady("rv"));
    // The SDK is shared by all cases and keeps its script, so a flag left on would change the next
    // case.
    sdk.Scripted().RewardTwice(false).WithholdReward(false).PlaybackFails(false);
  }
}

TEST_F(SimulatedAdSdkTest, InterstitialShowings) {
  Initialise();
  sdk.ShowInterstitial("is");
  EXPECT_EQ(Deliver(), Events{"show failed is"});  // nothing loaded

  sdk.LoadInterstitial("is", {});
  Deliver();
  // 500 ms is less than the 2000 ms countdown, so the ad closes with no "video ended".
  presenter.CloseNextAfterMs(500);
  sdk.ShowInterstitial("is");
  Events heard = Deliver();
  h.Frames(1);
  h.AdvanceMs(500);
  for (auto& e : Deliver()) heard.push_back(e);
  EXPECT_EQ(heard, (Events{"shown is", "video started is", "closed is"}));
}

TEST_F(SimulatedAdSdkTest, LoadOutcomes) {
  struct Case {
    const char* name;
    double fillRate;
    // Outcomes for the first loads, one used per load; once they run out, fillRate decides. With
    // {false, true} and a rate of 1.0, three loads fail, succeed and succeed.
    std::vector<bool> script;
    Events expected;  // of three loads
  };
  const std::vector<Case> cases = {
      {"full fill", 1.0, {}, {"loaded rv", "loaded rv", "loaded rv"}},
      {"no fill", 0.0, {}, {"load failed rv 2001", "load failed rv 2001", "load failed rv 2001"}},
      {"scripted, then the fill rate",
       1.0,
       {false, true},
       {"load failed rv 2001", "loaded rv", "loaded rv"}},
      {"scripted against no fill",
       0.0,
       {true},
       {"loaded rv", "load failed rv 2001", "load failed rv 2001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s;
    s.fillRate = c.fillRate;
    SimulatedAdSdk local(s);
    local.Scripted().HoldNotifications().RewardedLoads(c.script);
    // The local SDK reports to the fixture's recorder. The fixture's own SDK is given nothing to
    // do here, so the journal holds only the local one's events.
    local.SetRewardedVideoListener(rewarded);
    local.Init("app", "key", nullptr);
    // The initialisation is delivered before the first load, since a load on an SDK that is not
    // initialised fails with 2002. It adds nothing to the journal, as Init got no listener.
    ASSERT_TRUE(local.DeliverPending());
    // All three loads name the same placement, and each gets its own answer even when an earlier
    // one has already filled it.
    for (int i = 0; i < 3; ++i) local.LoadRewardedVideo("rv", {});
    ASSERT_TRUE(local.DeliverPending());
    EXPECT_EQ(journal.Take(), c.expected);
  }
}

TEST_F(SimulatedAdSdkTest, LoadsFailUntilInitialised) {
  sdk.LoadRewardedVideo("rv", {});
  EXPECT_EQ(Deliver(), Events{"load failed rv 2002"});
  // A failed initialisation leaves the SDK as it was before Init: the load after it gets the same
  // 2002, here for an interstitial.
  sdk.Scripted().InitFails();
  sdk.Init("app", "key", init);
  EXPECT_EQ(Deliver(), Events{"init failed: simulated initialisation failure"});
  sdk.LoadInterstitial("is", {});
  EXPECT_EQ(Deliver(), Events{"load failed is 2002"});
}

TEST_F(SimulatedAdSdkTest, TheSameSeedFillsTheSameWay) {
  // Builds a fresh SDK for each run, so no random state carries over and the seed alone decides
  // the outcomes.
  auto outcomes = [this](uint64_t seed) {
    SimulatedAdSettings s;
    s.fillRate = 0.5;
    s.seed = seed;
    SimulatedAdSdk local(s);
    local.Scripted().HoldNotifications();
    local.SetRewardedVideoListener(rewarded);
    local.Init("app", "key", nullptr);
    local.DeliverPending();
    for (int i = 0; i < 40; ++i) local.LoadRewardedVideo("rv", {});
    local.DeliverPending();
    return journal.Take();
  };
  const Events first = outcomes(42);
  EXPECT_EQ(outcomes(42), first);
  // At a rate of 0.5 about 20 of the 40 loads should fill. The wide bounds only rule out a rate
  // that is ignored, and with the seed fixed the count does not change from run to run.
  const auto filled = std::count(first.begin(), first.end(), "loaded rv");
  EXPECT_GT(filled, 5);
  EXPECT_LT(filled, 35);
}

TEST_F(SimulatedAdSdkTest, AShowingClosedEarlyFreesTheSdkForTheNext) {
  // Otherwise the SDK would think the ad is still up and refuse every later showing.
  Initialise();
  // Two loads for one placement, yet only one showing comes of them: the second load does not
  // stack a second ad.
  sdk.LoadRewardedVideo("rv", {});
  sdk.LoadRewardedVideo("rv", {});
  Deliver();
  // 0 ms closes the ad as soon as the presenter takes it, so the single frame below is enough to
  // end the showing.
  presenter.CloseNextAfterMs(0);
  sdk.ShowRewardedVideo("rv");
  Deliver();
  h.Frames(1);
  EXPECT_EQ(Deliver(), Events{"closed rv no reward"});
  sdk.ShowRewardedVideo("rv");
  EXPECT_EQ(Deliver(), Events{"play failed rv 3001"});  // the cache holds one ad
}

// Held by pointer so that it can be destroyed in the middle of a showing. The presenter and the
// queue belong to the fixture and live on.
TEST_F(SimulatedAdSdkTest, AnAdEndingAfterTheSdkIsGoneIsIgnored) {
  auto local = std::make_unique<SimulatedAdSdk>(Quick());
  local->Scripted().HoldNotifications();
  local->SetPresenter(&presenter, &h.engine().MainQueue());
  local->Init("app", "key", nullptr);
  local->DeliverPending();
  local->LoadRewardedVideo("rv", {});
  local->DeliverPending();
  local->ShowRewardedVideo("rv");
  local->DeliverPending();
  // The presenter must have the ad before the SDK goes, or there would be no late end to report.
  h.Frames(1);
  ASSERT_EQ(presenter.Showing(), 1);
  local.reset();
  h.AdvanceMs(3000);  // the presenter reports the end to an SDK that no longer exists
  EXPECT_EQ(presenter.Showing(), 0);
}

// Runs in real time with neither harness nor held notifications; WaitIdle takes the place of
// DeliverPending.
TEST(SimulatedAdSdkTimingTest, WithoutHoldingNotificationsComeAfterTheirDelay) {
  Journal journal;
  auto rewarded = std::make_shared<RewardedRecorder>(journal);
  SimulatedAdSettings s;
  s.initDelayMs = 0;
  s.loadDelayMs = 30;
  s.rewardCountdownMs = 20;  // no presenter: the ad plays unseen on the SDK's clock
  SimulatedAdSdk sdk(s);
  sdk.SetRewardedVideoListener(rewarded);
  sdk.Init("app", "key", nullptr);
  ASSERT_TRUE(sdk.WaitIdle());
  // Taken before the load is asked for, so the 30 ms delay lies wholly inside the measured span.
  // Only a lower bound is checked: a slow machine makes the span longer and cannot fail the test.
  const auto start = std::chrono::steady_clock::now();
  sdk.LoadRewardedVideo("rv", {});
  ASSERT_TRUE(sdk.WaitIdle());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_EQ(journal.Take(), Events{"loaded rv"});
  sdk.ShowRewardedVideo("rv");
  ASSERT_TRUE(sdk.WaitIdle());
  EXPECT_EQ(journal.Take(), (Events{"started rv", "ended rv", "reward rv", "closed rv reward"}));
}

// A machine without threads pumps the SDK once a frame: nothing is delivered between pumps, and
// everything is delivered on the pumping thread, a notification's consequences included.
TEST(SimulatedAdSdkPumpTest, WithoutItsThreadTheSdkDeliversOnlyInsidePumpOnThePumpingThread) {
  Journal journal;
  auto init = std::make_shared<InitRecorder>(journal);
  auto rewarded = std::make_shared<RewardedRecorder>(journal);
  SimulatedAdSettings s;
  s.initDelayMs = 0;
  s.loadDelayMs = 0;
  s.rewardCountdownMs = 0;  // no presenter: the ad plays unseen on the SDK's clock
  // In this mode the SDK names the thread that built it as its own, which is why ThreadId matches
  // the test's thread below.
  SimulatedAdSdk sdk(s, SimulatedAdSdk::Delivery::Pump);
  EXPECT_EQ(sdk.ThreadId(), std::this_thread::get_id());
  sdk.SetRewardedVideoListener(rewarded);
  // Pumps until `want` has been heard (at most a generous while), and returns what was.
  auto pumpUntil = [&](const std::string& want) {
    Events heard;
    // Should the awaited event never come, the loop ends after 10 seconds and returns a list
    // without it, so the comparison fails instead of the test hanging.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::find(heard.begin(), heard.end(), want) == heard.end() &&
           std::chrono::steady_clock::now() < limit) {
      sdk.Pump();
      // Gathers across pumps, so the result is the same whether a showing's four events come in
      // one pump or several.
      for (std::string& e : journal.Take()) heard.push_back(std::move(e));
    }
    return heard;
  };
  sdk.Init("app", "key", init);
  EXPECT_TRUE(journal.Take().empty());  // due at once, but only a pump delivers it
  EXPECT_EQ(pumpUntil("init ok"), Events{"init ok"});
  sdk.LoadRewardedVideo("rv", {});
  EXPECT_TRUE(journal.Take().empty());
  EXPECT_EQ(pumpUntil("loaded rv"), Events{"loaded rv"});
  sdk.ShowRewardedVideo("rv");
  EXPECT_EQ(pumpUntil("closed rv reward"),
            (Events{"started rv", "ended rv", "reward rv", "closed rv reward"}));
  EXPECT_EQ(journal.Threads(), std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(SimulatedAdSettingsTest, ReadFromTheSettingsObject) {
  // Declared before the settings are read, since it is not passed to FromJson: it collects what is
  // reported while it exists.
  JsonReadProblems problems;
  const auto s = SimulatedAdSettings::FromJson(Json::parse(
      R"({"loadDelayMs": 0, "fillRate": 3, "regionCode": 1, "initFails": true,
          "rewardCountdownMs": "long"})"));
  // An explicit 0 is a value of its own and is not replaced by the default.
  EXPECT_EQ(s.loadDelayMs, 0);
  EXPECT_EQ(s.fillRate, 1.0);  // brought into range
  EXPECT_EQ(s.regionCode, AdSdk::REGION_EU);
  EXPECT_TRUE(s.initFails);
  EXPECT_EQ(s.rewardCountdownMs, 5000);  // wrong type: default kept, and reported
  EXPECT_EQ(s.initDelayMs, SimulatedAdSettings{}.initDelayMs);
  // Just the one problem: neither the fill rate brought down from 3 to 1.0 nor a key that is
  // absent, such as initDelayMs, is reported.
  ASSERT_EQ(problems.Items().size(), 1u);
  EXPECT_NE(problems.Items()[0].find("rewardCountdownMs"), std::string::npos);
}

TEST(SimulatedAdSettingsTest, EnvironmentOverridesTheSettings) {
  const std::map<std::string, std::string> env = {{"FLOORBOUND_AD_FILL", "0.25"},
                                                  {"FLOORBOUND_AD_DELAY_MS", "15"},
                                                  {"FLOORBOUND_AD_INIT_FAILS", "1"},
                                                  {"FLOORBOUND_AD_REGION", "eu"},
                                                  {"FLOORBOUND_AD_SEED", "7"}};
  // Has to exist before ApplyEnvironment runs, so that the error about the region is caught.
  log::LogCapture log;
  SimulatedAdSettings s = SimulatedAdSettings::FromJson(Json::parse(R"({"loadDelayMs": 100})"));
  // The lookup is passed in, so the test leaves the process environment alone. Null means the
  // variable is not set; the other pointers stay valid because env outlives the call.
  s.ApplyEnvironment([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(s.fillRate, 0.25);
  // The JSON gave 100; the environment is applied afterwards and wins.
  EXPECT_EQ(s.loadDelayMs, 15);
  EXPECT_TRUE(s.initFails);
  EXPECT_EQ(s.seed, 7u);
  EXPECT_EQ(s.regionCode, AdSdk::REGION_NON_EU);  // "eu" is not a number: ignored, logged
  EXPECT_TRUE(log.Contains(log::Level::Error, "FLOORBOUND_AD_REGION=eu"));
}

}  // namespace
