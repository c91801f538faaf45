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
#include "platform/util/json.h"

namespace platform {

class MainThreadQueue;

/// How the simulated SDK behaves: the "adsdk" object of the deployment settings, then the
/// FLOORBOUND_AD_* environment variables.
struct SimulatedAdSettings {
  int loadDelayMs = 800;  ///< from a load request to its outcome
  int initDelayMs = 300;  ///< from initialisation (and the region request) to its outcome
  double fillRate = 1.0;  ///< chance that a load gets an ad, 0 to 1
  int regionCode = AdSdk::REGION_NON_EU;
  int consentLevel = AdSdk::CONSENT_UNSET;
  int rewardCountdownMs = 5000;  ///< how long a rewarded test ad must stay up to pay
  int interstitialCountdownMs = 3000;
  int cacheSize = 1;  ///< loaded ads kept per placement
  uint64_t seed = 1;  ///< drives the fill decisions, so a run can be repeated
  bool initFails = false;

  /// Reads the "adsdk" settings object; missing members keep their defaults, wrong ones are
  /// reported (see JsonReadProblems) and keep them too.
  static SimulatedAdSettings FromJson(const Json& adsdk);
  /// Applies FLOORBOUND_AD_FILL, FLOORBOUND_AD_DELAY_MS, FLOORBOUND_AD_INIT_DELAY_MS,
  /// FLOORBOUND_AD_REGION, FLOORBOUND_AD_CONSENT, FLOORBOUND_AD_COUNTDOWN_MS,
  /// FLOORBOUND_AD_SEED and FLOORBOUND_AD_INIT_FAILS (0 or 1). A value that does not parse is
  /// logged as an error and ignored. `getenv` is replaceable for tests.
  void ApplyEnvironment(const std::function<const char*(const char*)>& getenv = nullptr);
  /// Brings out-of-range values back into range (negative delays, fill outside 0..1).
  void Clamp();
};

FLOORBOUND_JSON_FIELDS(SimulatedAdSettings, loadDelayMs, initDelayMs, fillRate, regionCode,
                       consentLevel, rewardCountdownMs, interstitialCountdownMs, cacheSize, seed,
                       initFails)

/// Our stand-in for an advertising mediation SDK. Loads fill after a delay with the configured
/// chance; a shown ad plays as a test ad through an `AdPresenter` (or, without one, for its
/// countdown on the SDK's own clock) and pays its reward only when the countdown ran out.
/// Every notification is delivered on the SDK's own worker thread, never on the caller's.
/// Thread-safe. Destroy it (or unset the presenter) before the engine whose queue it was given.
class SimulatedAdSdk : public AdSdk {
 public:
  /// Notification codes of the simulated SDK.
  static constexpr const char* CODE_NO_FILL = "2001";
  static constexpr const char* CODE_NOT_INITIALISED = "2002";
  static constexpr const char* CODE_NOT_READY = "3001";
  static constexpr const char* CODE_PLAYBACK_FAILED = "3002";
  static constexpr const char* CODE_ALREADY_SHOWING = "3003";

  explicit SimulatedAdSdk(SimulatedAdSettings settings = {});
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
    State& state_;
  };
  Script Scripted();

  /// What the SDK was asked, for tests.
  struct Calls {
    bool debugLogging = false;
    int locationRequests = 0;
    int consentDialogs = 0;
    int inits = 0;
    std::string appId;
    std::string appKey;
    int rewardedListenerSets = 0;
    int interstitialListenerSets = 0;
    int rewardedLoads = 0;
    int interstitialLoads = 0;
    int rewardedShows = 0;
    int interstitialShows = 0;
    std::string lastRewardedPlacement;
    std::string lastInterstitialPlacement;
    AdExtras lastRewardedExtras;
    AdExtras lastInterstitialExtras;
  };
  Calls Counts() const;

  /// Delivers a rewarded-video notification of the test's choosing to the registered listener,
  /// on the SDK thread like every other (held like them while notifications are held).
  void InjectRewarded(std::function<void(RewardedVideoListener&)> notify);
  void InjectInterstitial(std::function<void(InterstitialListener&)> notify);

  /// Releases the held notifications and waits until the SDK thread has delivered everything
  /// that is due, including what those deliveries led to inside the SDK. False on timeout.
  bool DeliverPending(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// Waits until nothing is scheduled (held notifications aside) and nothing is being
  /// delivered. False on timeout.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// The thread on which notifications are delivered.
  std::thread::id ThreadId() const;

 private:
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace platform
