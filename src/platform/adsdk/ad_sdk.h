#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {

/// What the mediation SDK tells about the network that served an ad. The game ignores it; it
/// is there so listeners get what a real SDK hands them.
struct AdInfo {
  std::string network;
  std::string placementId;
  std::string adId;
  double revenue = 0;
};

/// Extra options of a load request, text keys to text values.
using AdExtras = std::map<std::string, std::string>;

/// Outcome of the SDK's initialisation. Called on a thread of the SDK.
class AdInitListener {
 public:
  virtual ~AdInitListener() = default;
  virtual void OnSuccess() = 0;
  virtual void OnError(const std::string& message) = 0;
};

/// The user's region, once the SDK knows it. Called on a thread of the SDK.
class AdLocationListener {
 public:
  virtual ~AdLocationListener() = default;
  virtual void OnGetUserLocation(int region) = 0;
};

/// Notifications about rewarded videos. Called on a thread of the SDK, never on the thread
/// that made the request.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void OnLoaded(const std::string& placementId) = 0;
  virtual void OnLoadFailed(const std::string& placementId, const std::string& code,
                            const std::string& message) = 0;
  virtual void OnPlayStarted(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnPlayEnded(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnPlayFailed(const std::string& placementId, const std::string& code,
                            const std::string& message) = 0;
  virtual void OnClosed(const std::string& placementId, bool isReward, const AdInfo& info) = 0;
  virtual void OnClicked(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnReward(const std::string& placementId, const AdInfo& info) = 0;
};

/// Notifications about interstitials. Called on a thread of the SDK, never on the thread that
/// made the request.
class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void OnLoaded(const std::string& placementId) = 0;
  virtual void OnLoadFailed(const std::string& placementId, const std::string& code,
                            const std::string& message) = 0;
  virtual void OnShown(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnShowFailed(const std::string& placementId) = 0;
  virtual void OnClosed(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnClicked(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnVideoStarted(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnVideoEnded(const std::string& placementId, const AdInfo& info) = 0;
  virtual void OnVideoFailed(const std::string& placementId, const std::string& code,
                             const std::string& message) = 0;
};

/// The advertising mediation SDK as the game uses it. Requests return at once; every outcome
/// comes later as a notification on a thread of the SDK, so listeners must hand their work
/// over to the frame loop. The SDK shares ownership of registered listeners, because it may
/// still be delivering to one when its registrant goes away.
class AdSdk {
 public:
  /// Region code of a user inside the EU.
  static constexpr int REGION_EU = 1;
  /// Region code of a user outside the EU.
  static constexpr int REGION_NON_EU = 0;
  /// Consent level of a user who has not answered the consent dialog yet.
  static constexpr int CONSENT_UNSET = -1;
  static constexpr int CONSENT_DENIED = 0;
  static constexpr int CONSENT_GRANTED = 1;

  virtual ~AdSdk() = default;

  virtual void SetDebugLogging(bool on) = 0;
  /// Asks for the user's region; the answer goes to `listener`.
  virtual void GetUserLocation(std::shared_ptr<AdLocationListener> listener) = 0;
  virtual int ConsentLevel() const = 0;
  virtual void ShowConsentDialog() = 0;
  virtual void Init(const std::string& appId, const std::string& appKey,
                    std::shared_ptr<AdInitListener> listener) = 0;

  /// Every later rewarded-video notification goes to `listener` (replacing an earlier one).
  virtual void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) = 0;
  virtual void LoadRewardedVideo(const std::string& placementId, const AdExtras& extras) = 0;
  virtual bool IsRewardedVideoReady(const std::string& placementId) const = 0;
  virtual void ShowRewardedVideo(const std::string& placementId) = 0;

  /// Every later interstitial notification goes to `listener` (replacing an earlier one).
  virtual void SetInterstitialListener(std::shared_ptr<InterstitialListener> listener) = 0;
  virtual void LoadInterstitial(const std::string& placementId, const AdExtras& extras) = 0;
  virtual bool IsInterstitialReady(const std::string& placementId) const = 0;
  virtual void ShowInterstitial(const std::string& placementId) = 0;
};

}  // namespace platform
