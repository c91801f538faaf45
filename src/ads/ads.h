#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/ad_sdk.h"
#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/reflect.h"

namespace game {

struct AdIds;

/// The one component that talks to the advertising mediation SDK. When created it becomes the
/// process-wide `instance`, initialises the SDK and, once that succeeded, keeps a rewarded
/// video and an interstitial loaded. Game code reaches it only through `GameSDK`.
///
/// The SDK answers on a thread of its own; each of its notifications is handed over to the
/// frame loop before anything is logged or done, so the stored callbacks and the reloads run
/// on the frame thread like the rest of the game and nothing needs a lock.
class Ads : public platform::Component {
 public:
  class AInitListener;
  class GetLocationListener;
  class RewardedVideoListener;
  class InterstitalCallback;

  std::string appID;
  std::string appKey;
  std::string placement;
  std::string placement2;

  /// The service; resolves to null before the first one is created and once it is gone.
  static platform::Ref<Ads> instance;

  /// The SDK every `Ads` talks to (not owned). The app installs it before any `Ads` exists.
  static void SetSdk(platform::AdSdk* sdk);
  static platform::AdSdk* Sdk();
  /// Identifiers that new `Ads` components start with (a design may still override them).
  static void SetDefaults(AdIds ids);
  static const AdIds& Defaults();

  Ads();

  /// Switches the SDK's debug logging on, asks for the user's region and initialises the SDK.
  void InitializeAds();
  /// Requests a rewarded video for `placement`.
  void LoadVideo();
  /// Requests an interstitial for `placement2`.
  void loadInterstitialAd();
  /// Whether the SDK has a rewarded video ready for `placement`.
  bool RewardReady() const;
  /// Whether the SDK has an interstitial ready for `placement2`.
  bool InterstitialReady() const;
  /// Shows the interstitial of `placement2`, ready or not (callers ask `InterstitialReady`).
  void ShowInterstitialAd();
  /// Game time (Engine::TimeUs) at which the last rewarded video of this engine ended (its
  /// reward came or it closed); none before the first.
  static std::optional<int64_t> LastRewardedVideoUs();
  /// Shows a rewarded video if one is ready, keeping `success` (run when the SDK grants the
  /// reward) and `error` (run when playback fails) until the next showing; otherwise runs
  /// `invalid` at once and requests a new video. `success` and `error` may be empty.
  void PlayAd(std::function<void()> success, std::function<void()> error,
              std::function<void()> invalid);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(platform::TypeBuilder<Ads>& t);

  /// Carries SDK notifications over to the frame loop; shared with the listeners, which the
  /// SDK may keep after this component (and its engine) are gone.
  class Handoff;

 private:
  bool _ready = false;
  std::shared_ptr<RewardedVideoListener> _callbackListener;
  std::shared_ptr<InterstitalCallback> callback;
  std::shared_ptr<Handoff> handoff_;

  static std::function<void()> success;
  static std::function<void()> error;
};

/// Answers the SDK's initialisation.
class Ads::AInitListener : public platform::AdInitListener {
 public:
  explicit AInitListener(std::shared_ptr<Handoff> handoff) : handoff_(std::move(handoff)) {}
  void OnSuccess() override;
  void OnError(const std::string& message) override;

 private:
  std::shared_ptr<Handoff> handoff_;
};

/// Answers the region request; asks for the consent dialog inside the EU while consent is open.
class Ads::GetLocationListener : public platform::AdLocationListener {
 public:
  explicit GetLocationListener(std::shared_ptr<Handoff> handoff) : handoff_(std::move(handoff)) {}
  void OnGetUserLocation(int region) override;

 private:
  std::shared_ptr<Handoff> handoff_;
};

/// Turns rewarded-video notifications into reloads and the stored callbacks.
class Ads::RewardedVideoListener : public platform::RewardedVideoListener {
 public:
  explicit RewardedVideoListener(std::shared_ptr<Handoff> handoff) : handoff_(std::move(handoff)) {}
  void OnLoaded(const std::string& placementId) override;
  void OnLoadFailed(const std::string& placementId, const std::string& code,
                    const std::string& message) override;
  void OnPlayStarted(const std::string& placementId, const platform::AdInfo& info) override;
  void OnPlayEnded(const std::string& placementId, const platform::AdInfo& info) override;
  void OnPlayFailed(const std::string& placementId, const std::string& code,
                    const std::string& message) override;
  void OnClosed(const std::string& placementId, bool isReward,
                const platform::AdInfo& info) override;
  void OnClicked(const std::string& placementId, const platform::AdInfo& info) override;
  void OnReward(const std::string& placementId, const platform::AdInfo& info) override;

 private:
  std::shared_ptr<Handoff> handoff_;
};

/// Logs interstitial notifications and reloads after a showing or a failed load.
class Ads::InterstitalCallback : public platform::InterstitialListener {
 public:
  explicit InterstitalCallback(std::shared_ptr<Handoff> handoff) : handoff_(std::move(handoff)) {}
  void OnLoaded(const std::string& placementId) override;
  void OnLoadFailed(const std::string& placementId, const std::string& code,
                    const std::string& message) override;
  void OnShown(const std::string& placementId, const platform::AdInfo& info) override;
  void OnShowFailed(const std::string& placementId) override;
  void OnClosed(const std::string& placementId, const platform::AdInfo& info) override;
  void OnClicked(const std::string& placementId, const platform::AdInfo& info) override;
  void OnVideoStarted(const std::string& placementId, const platform::AdInfo& info) override;
  void OnVideoEnded(const std::string& placementId, const platform::AdInfo& info) override;
  void OnVideoFailed(const std::string& placementId, const std::string& code,
                     const std::string& message) override;

 private:
  std::shared_ptr<Handoff> handoff_;
};

}  // namespace game
