#pragma once

#include <memory>

#include "app/settings.h"
#include "platform/adsdk/ad_presenter.h"
#include "platform/adsdk/simulated_ad_sdk.h"
#include "platform/core/engine.h"

namespace app {

/// The process-wide services a game session runs with: the simulated ad SDK and how it
/// presents test ads (an overlay in a window, game-time playback when headless), and the
/// audio and ad components kept alive across screen loads. Made after the engine, before
/// the first screen; gone before the engine.
class GameServices {
 public:
  /// `delivery`: Pump on a machine without threads, whose frame loop then pumps AdSdk().
  GameServices(
      const Settings& settings, platform::Engine& engine, bool window,
      platform::SimulatedAdSdk::Delivery delivery = platform::SimulatedAdSdk::Delivery::OwnThread);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  platform::SimulatedAdSdk& AdSdk() { return *sdk_; }

 private:
  std::unique_ptr<platform::SimulatedAdSdk> sdk_;
  std::unique_ptr<platform::AdPresenter> presenter_;
};

}  // namespace app
