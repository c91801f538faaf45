#include "ads/ads.h"

#include <exception>
#include <mutex>

#include "ads/ad_ids.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"

namespace game {

using platform::AdInfo;
using platform::AdSdk;
namespace log = platform::log;

// ---------------------------------------------------------------------------------------------
// Hand-over to the frame loop

class Ads::Handoff {
 public:
  /// From now on posted work goes to `queue` (the frame loop of the engine that runs the Ads).
  void Open(platform::MainThreadQueue* queue) {
    std::lock_guard lock(mutex_);
    queue_ = queue;
  }
  /// Drops all later work: the Ads and perhaps its engine are going away.
  void Close() {
    std::lock_guard lock(mutex_);
    queue_ = nullptr;
  }
  /// Any thread. `work` runs on the frame thread in the next frame, or never once closed.
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (!queue_) return;
    queue_->Post([work = std::move(work)] {
      // A failing game callback ends that notification only, as a failing click handler does.
      try {
        work();
      } catch (const std::exception& e) {
        log::Error(std::string("Unhandled error in an ad notification: ") + e.what());
      } catch (...) {
        log::Error("Unhandled error in an ad notification");
      }
    });
  }

 private:
  std::mutex mutex_;
  platform::MainThreadQueue* queue_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Class-wide state

platform::Ref<Ads> Ads::instance;
std::function<void()> Ads::success;
std::function<void()> Ads::error;

namespace {
AdSdk* gSdk = nullptr;
AdIds& DefaultIds() {
  static AdIds ids;
  return ids;
}

// When the last rewarded video ended, in the game time of the engine it ended in: another
// engine (a restarted game, the next test) has a clock of its own.
struct VideoEnd {
  uint64_t engine = 0;
  int64_t us = 0;
};
VideoEnd& LastVideoEnd() {
  static VideoEnd end;
  return end;
}

void NoteRewardedVideoEnd() {
  if (const platform::Engine* engine = platform::Engine::CurrentOrNull())
    LastVideoEnd() = {engine->Serial(), engine->TimeUs()};
}
}  // namespace

std::optional<int64_t> Ads::LastRewardedVideoUs() {
  const platform::Engine* engine = platform::Engine::CurrentOrNull();
  const VideoEnd& end = LastVideoEnd();
  if (!engine || end.engine == 0 || end.engine != engine->Serial()) return std::nullopt;
  return end.us;
}

void Ads::SetSdk(AdSdk* sdk) { gSdk = sdk; }
AdSdk* Ads::Sdk() { return gSdk; }
void Ads::SetDefaults(AdIds ids) { DefaultIds() = std::move(ids); }
const AdIds& Ads::Defaults() { return DefaultIds(); }

// ---------------------------------------------------------------------------------------------
// The component

Ads::Ads() : handoff_(std::make_shared<Handoff>()) {
  const AdIds& ids = Defaults();
  appID = ids.appID;
  appKey = ids.appKey;
  placement = ids.placement;
  placement2 = ids.placement2;
}

void Ads::Reflect(platform::TypeBuilder<Ads>& t) {
  t.Field("appID", &Ads::appID)
      .Field("appKey", &Ads::appKey)
      .Field("placement", &Ads::placement)
      .Field("placement2", &Ads::placement2);
}

void Ads::Awake() {
  instance = this;
  // Taken now, on the frame thread: the SDK's threads must never ask for the current engine.
  handoff_->Open(&GetEngine().MainQueue());
  InitializeAds();
}

void Ads::Start() {
  // The service outlives the screen that hosts it, like the process-wide slot that holds it.
  GetEngine().Screens().KeepAlive(GetElement());
}

void Ads::OnDestroy() {
  handoff_->Close();
  if (instance.Get() == this) {
    // The stored callbacks belong to the game this engine runs; an engine made after this one
    // must not run them.
    success = nullptr;
    error = nullptr;
  }
}

void Ads::InitializeAds() {
  AdSdk* sdk = Sdk();
  if (!sdk) {
    log::Error("No advertising SDK is installed; ads are off");
    return;
  }
  sdk->SetDebugLogging(true);
  sdk->GetUserLocation(std::make_shared<GetLocationListener>(handoff_));
  sdk->Init(appID, appKey, std::make_shared<AInitListener>(handoff_));
}

void Ads::LoadVideo() {
  AdSdk* sdk = Sdk();
  if (!sdk) return;
  try {
    if (!_callbackListener) {
      _callbackListener = std::make_shared<RewardedVideoListener>(handoff_);
      log::Info("Developer init video....placementId:" + placement);
      sdk->SetRewardedVideoListener(_callbackListener);
    }
    sdk->LoadRewardedVideo(placement, platform::AdExtras{});
  } catch (const std::exception& e) {
    log::Error(std::string("Rewarded video request failed: ") + e.what());
  } catch (...) {
    log::Error("Rewarded video request failed");
  }
}

void Ads::loadInterstitialAd() {
  AdSdk* sdk = Sdk();
  if (!sdk) return;
  try {
    if (!callback) {
      callback = std::make_shared<InterstitalCallback>(handoff_);
      sdk->SetInterstitialListener(callback);
    }
    // Without this the SDK may fill an interstitial slot with a rewarded video.
    sdk->LoadInterstitial(placement2, platform::AdExtras{{"UseRewardedVideoAsInterstitial", "0"}});
  } catch (const std::exception& e) {
    log::Error(std::string("Interstitial request failed: ") + e.what());
  } catch (...) {
    log::Error("Interstitial request failed");
  }
}

bool Ads::RewardReady() const {
  AdSdk* sdk = Sdk();
  return sdk && sdk->IsRewardedVideoReady(placement);
}

bool Ads::InterstitialReady() const {
  AdSdk* sdk = Sdk();
  return sdk && sdk->IsInterstitialReady(placement2);
}

void Ads::ShowInterstitialAd() {
  if (AdSdk* sdk = Sdk()) sdk->ShowInterstitial(placement2);
}

void Ads::PlayAd(std::function<void()> successCallback, std::function<void()> errorCallback,
                 std::function<void()> invalid) {
  AdSdk* sdk = Sdk();
  if (sdk && sdk->IsRewardedVideoReady(placement)) {
    success = std::move(successCallback);
    error = std::move(errorCallback);
    sdk->ShowRewardedVideo(placement);
    return;
  }
  if (invalid) invalid();
  LoadVideo();
}

// ---------------------------------------------------------------------------------------------
// Listeners. Each runs on an SDK thread and only posts; the posted work runs on the frame
// thread and acts on the service in `instance`.

void Ads::AInitListener::OnSuccess() {
  handoff_->Post([] {
    if (Ads* ads = instance.Get()) {
      ads->LoadVideo();
      ads->loadInterstitialAd();
    }
    log::Info("初始化成功");
  });
}

void Ads::AInitListener::OnError(const std::string& message) {
  handoff_->Post([message] { log::Info("初始化失败：" + message); });
}

void Ads::GetLocationListener::OnGetUserLocation(int region) {
  handoff_->Post([region] {
    log::Info("Developer callback didGetUserLocation(): " + std::to_string(region));
    AdSdk* sdk = Sdk();
    if (sdk && region == AdSdk::REGION_EU && sdk->ConsentLevel() == AdSdk::CONSENT_UNSET)
      sdk->ShowConsentDialog();
  });
}

void Ads::RewardedVideoListener::OnLoaded(const std::string&) {
  handoff_->Post([] {
    log::Info("Developer onRewardedVideoAdLoaded------");
    if (Ads* ads = instance.Get()) ads->_ready = true;
  });
}

void Ads::RewardedVideoListener::OnLoadFailed(const std::string&, const std::string& code,
                                              const std::string& message) {
  handoff_->Post([code, message] {
    log::Info("Developer onRewardedVideoAdLoadFail------:code" + code + "--message:" + message);
    if (Ads* ads = instance.Get()) ads->LoadVideo();
  });
}

void Ads::RewardedVideoListener::OnPlayStarted(const std::string&, const AdInfo&) {
  handoff_->Post([] { log::Info("Developer onRewardedVideoAdPlayStart------"); });
}

void Ads::RewardedVideoListener::OnPlayEnded(const std::string&, const AdInfo&) {
  handoff_->Post([] {
    log::Info("Developer onRewardedVideoAdPlayEnd------");
    if (Ads* ads = instance.Get()) ads->LoadVideo();
  });
}

void Ads::RewardedVideoListener::OnPlayFailed(const std::string&, const std::string& code,
                                              const std::string& message) {
  handoff_->Post([code, message] {
    log::Info("Developer onRewardedVideoAdPlayFail------code:" + code + "---message:" + message);
    // Copied first: the callback may start another showing, which replaces the stored pair.
    if (auto run = error) run();
  });
}

void Ads::RewardedVideoListener::OnClosed(const std::string&, bool isReward, const AdInfo&) {
  handoff_->Post([isReward] {
    NoteRewardedVideoEnd();
    // The flag is only logged: the reward notification alone decides the reward.
    log::Info(std::string("Developer onRewardedVideoAdPlayClosed------isReward:") +
              (isReward ? "True" : "False"));
    if (Ads* ads = instance.Get()) ads->LoadVideo();
  });
}

void Ads::RewardedVideoListener::OnClicked(const std::string&, const AdInfo&) {
  handoff_->Post([] { log::Info("Developer onRewardVideoAdPlayClicked------"); });
}

void Ads::RewardedVideoListener::OnReward(const std::string&, const AdInfo&) {
  handoff_->Post([] {
    NoteRewardedVideoEnd();
    log::Info("Developer onReward------");
    // Kept after it runs: a second reward notification pays again.
    if (auto run = success) run();
    log::Info("success");
  });
}

void Ads::InterstitalCallback::OnLoaded(const std::string& placementId) {
  handoff_->Post(
      [placementId] { log::Info("Developer callback onInterstitialAdLoad :" + placementId); });
}

void Ads::InterstitalCallback::OnLoadFailed(const std::string& placementId, const std::string& code,
                                            const std::string& message) {
  handoff_->Post([placementId, code, message] {
    log::Info("Developer callback onInterstitialAdLoadFail :" + placementId + "--code:" + code +
              "--msg:" + message);
    if (Ads* ads = instance.Get()) ads->loadInterstitialAd();
  });
}

void Ads::InterstitalCallback::OnShown(const std::string& placementId, const AdInfo&) {
  handoff_->Post([placementId] {
    log::Info("Developer callback onInterstitialAdShow :" + placementId);
    if (Ads* ads = instance.Get()) ads->loadInterstitialAd();
  });
}

void Ads::InterstitalCallback::OnShowFailed(const std::string& placementId) {
  handoff_->Post([placementId] {
    log::Info("Developer callback onInterstitialAdFailedToShow :" + placementId);
  });
}

void Ads::InterstitalCallback::OnClosed(const std::string& placementId, const AdInfo&) {
  handoff_->Post([placementId] {
    log::Info("Developer callback onInterstitialAdClose :" + placementId);
    if (Ads* ads = instance.Get()) ads->loadInterstitialAd();
  });
}

void Ads::InterstitalCallback::OnClicked(const std::string& placementId, const AdInfo&) {
  handoff_->Post(
      [placementId] { log::Info("Developer callback onInterstitialAdClick :" + placementId); });
}

void Ads::InterstitalCallback::OnVideoStarted(const std::string& placementId, const AdInfo&) {
  handoff_->Post([placementId] {
    log::Info("Developer callback onInterstitialAdStartPlayingVideo :" + placementId);
  });
}

void Ads::InterstitalCallback::OnVideoEnded(const std::string& placementId, const AdInfo&) {
  handoff_->Post([placementId] {
    log::Info("Developer callback onInterstitialAdEndPlayingVideo :" + placementId);
    if (Ads* ads = instance.Get()) ads->loadInterstitialAd();
  });
}

void Ads::InterstitalCallback::OnVideoFailed(const std::string& placementId,
                                             const std::string& code, const std::string& message) {
  handoff_->Post([placementId, code, message] {
    log::Info("Developer callback onInterstitialAdFailedToPlayVideo :" + placementId +
              "--code:" + code + "--msg:" + message);
  });
}

}  // namespace game
