#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/ad_presenter.h"
#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/simulated_ad_settings.h"

namespace platform {

class MainThreadQueue;

/// Our stand-in for an advertising mediation SDK. Loads fill after a delay with the configured
/// chance; a shown ad plays as a test ad through an `AdPresenter` (or, without one, for its
/// countdown on the SDK's own clock) and pays its reward only when the countdown ran out.
/// Every notification is delivered on the SDK's own worker thread, never on the caller's; on a
/// machine without threads (Delivery::Pump), on the frame thread, which pumps the SDK once a
/// frame. Thread-safe. Destroy it (or unset the presenter) before the engine whose queue it was
/// given.
class SimulatedAdSdk : public AdSdk {
 public:
  /// Where notifications are delivered.
  enum class Delivery {
    OwnThread,  ///< on the SDK's worker thread, as a real SDK does
    Pump,       ///< inside Pump(), on the thread that calls it (a machine without threads)
  };

  /// Notification codes of the simulated SDK.
  static constexpr const char* CODE_NO_FILL = "2001";
  static constexpr const char* CODE_NOT_INITIALISED = "2002";
  static constexpr const char* CODE_NOT_READY = "3001";
  static constexpr const char* CODE_PLAYBACK_FAILED = "3002";
  static constexpr const char* CODE_ALREADY_SHOWING = "3003";

  explicit SimulatedAdSdk(SimulatedAdSettings settings = {},
                          Delivery delivery = Delivery::OwnThread);
  ~SimulatedAdSdk() override;
  SimulatedAdSdk(const SimulatedAdSdk&) = delete;
  SimulatedAdSdk& operator=(const SimulatedAdSdk&) = delete;

  void SetDebugLogging(bool on) override;
  void GetUserLocation(std::shared_ptr<AdLocationListener> listener) override;
  int ConsentLevel() const override;
  void ShowConsentDialog() override;
  void Init(const std::string& appId, const std::string& appKey,
            std::shared_ptr<AdInitListener> listener) override;
  void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) override;
  void LoadRewardedVideo(const std::string& placementId, const AdExtras& extras) override;
  bool IsRewardedVideoReady(const std::string& placementId) const override;
  void ShowRewardedVideo(const std::string& placementId) override;
  void SetInterstitialListener(std::shared_ptr<InterstitialListener> listener) override;
  void LoadInterstitial(const std::string& placementId, const AdExtras& extras) override;
  bool IsInterstitialReady(const std::string& placementId) const override;
  void ShowInterstitial(const std::string& placementId) override;

  /// Where test ads go, and the frame loop's queue through which the SDK reaches it (the
  /// presenter runs on the frame thread). Null for both: ads play unseen for their countdown.
  void SetPresenter(AdPresenter* presenter, MainThreadQueue* frameQueue);

  struct State;

  /// Test controls. Each call takes effect for requests made after it.
  class Script {
   public:
    /// Outcomes of the next rewarded loads in order (true: an ad is loaded, false: no fill);
    /// once used up, the fill rate decides again.
    Script& RewardedLoads(const std::vector<bool>& outcomes);
    Script& InterstitialLoads(const std::vector<bool>& outcomes);
    /// Rewarded showings fail to play (the ad is used up) while on.
    Script& PlaybackFails(bool on = true);
    /// A completed rewarded ad reports its reward twice while on.
    Script& RewardTwice(bool on = true);
    /// A completed rewarded ad closes with its reward flag set but never reports the reward.
    Script& WithholdReward(bool on = true);
    Script& InitFails(bool on = true);
    Script& Region(int regionCode, int consentLevel);
    /// Holds every notification (and ignores every delay) until `DeliverPending`, so a test
    /// decides when the SDK answers.
    Script& HoldNotifications(bool on = true);

   private:
    friend class SimulatedAdSdk;
    explicit Script(State& state) : state_(state) {}
    Script& Loads(AdFormat format, const std::vector<bool>& outcomes);
    State& state_;
  };
  Script Scripted();

  /// What the SDK was asked about one kind of ad, for tests.
  struct KindCalls {
    int listenerSets = 0;
    int loads = 0;
    int shows = 0;
    std::string lastPlacement;
    AdExtras lastExtras;
  };
  /// What the SDK was asked, for tests.
  struct Calls {
    bool debugLogging = false;
    int locationRequests = 0;
    int consentDialogs = 0;
    int inits = 0;
    std::string appId;
    std::string appKey;
    KindCalls rewarded;
    KindCalls interstitial;
  };
  Calls Counts() const;

  /// Delivers a rewarded-video notification of the test's choosing to the registered listener,
  /// on the SDK thread like every other (held like them while notifications are held).
  void InjectRewarded(std::function<void(RewardedVideoListener&)> notify);
  void InjectInterstitial(std::function<void(InterstitialListener&)> notify);

  /// Releases the held notifications and waits until the SDK thread has delivered everything
  /// that is due, including what those deliveries led to inside the SDK. False on timeout.
  /// (With Delivery::Pump nothing is delivered while this and WaitIdle wait: pump instead.)
  bool DeliverPending(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// Waits until nothing is scheduled (held notifications aside) and nothing is being
  /// delivered. False on timeout.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// The thread on which notifications are delivered (with Delivery::Pump, the one that made
  /// the SDK).
  std::thread::id ThreadId() const;
  /// With Delivery::Pump, delivers what is due on the calling (frame) thread; call once a
  /// frame. With the SDK's own thread, does nothing.
  void Pump();

 private:
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace platform
