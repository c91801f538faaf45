#include "app/game_services.h"

#include "ads/ads.h"
#include "game/game_types.h"
#include "platform/adsdk/ad_overlay.h"
#include "platform/adsdk/auto_presenter.h"

namespace app {

GameServices::GameServices(const Settings& settings, platform::Engine& engine, bool window,
                           platform::SimulatedAdSdk::Delivery delivery)
    : sdk_(std::make_unique<platform::SimulatedAdSdk>(settings.adsdk, delivery)) {
  if (window) {
    auto overlay = std::make_unique<platform::AdOverlay>();
    overlay->closePicture = {"art/ui/button_ad_close.svg"};  // in the look of the game's buttons
    presenter_ = std::move(overlay);
  } else {
    presenter_ = std::make_unique<platform::AutoPresenter>(engine);
  }
  sdk_->SetPresenter(presenter_.get(), &engine.MainQueue());
  game::Ads::SetDefaults(settings.adIds);
  game::Ads::SetSdk(sdk_.get());
  game::CreateServices();
}

GameServices::~GameServices() {
  // The SDK's thread must not hand anything more to the frame loop or the presenter.
  sdk_->SetPresenter(nullptr, nullptr);
  game::Ads::SetSdk(nullptr);
}

}  // namespace app
