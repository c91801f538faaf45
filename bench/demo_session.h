#pragma once

// The game set up as the app sets it up, on the demo screen (every widget, a skeleton,
// particles, Chinese and English text), over any backend: for the benchmarks that run the
// engine on it and for demo_recorder.

#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_services.h"
#include "app/settings.h"
#include "content/screen_id.h"
#include "game/game_types.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/store/memory_store.h"
#include "profile/player.h"

namespace bench {

inline constexpr int64_t FRAME_US = 1'000'000 / 60;
/// The level the level-screen benchmarks play: a late one, with many floors and occupants.
inline constexpr int BENCH_LEVEL = 90;

/// The screen of a short name: "demo", "home" or "level" (anything else: the demo).
inline game::ScreenId ScreenByName(const std::string& name) {
  if (name == "home") return game::ScreenId::Home;
  if (name == "level") return game::ScreenId::Level;
  return game::ScreenId::Demo;
}

/// The engine on `backend` with the game's services and a screen (the demo unless told
/// otherwise) loaded, with the profile at level `level` when it is above 0; throws when the
/// settings or the screen cannot be loaded.
class DemoSession {
 public:
  DemoSession(platform::Backend& backend, bool window, game::ScreenId screen = game::ScreenId::Demo,
              int level = 0) {
    std::string error;
    const auto settings = app::LoadSettings({}, &error);
    if (!settings) throw std::runtime_error(error);
    platform::EngineOptions options;
    options.backend = &backend;
    options.store = &store_;
    engine_ = game::MakeGameEngine(std::move(options));
    services_ = std::make_unique<app::GameServices>(*settings, *engine_, window);
    if (level > 0) game::Player::Instance().SetCurLevelIndex(level);
    engine_->Screens().LoadNow(screen);
  }
  ~DemoSession() {
    services_.reset();
    engine_.reset();
    game::Player::ForgetCurrent();
  }
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  platform::Engine& GetEngine() { return *engine_; }

 private:
  platform::MemoryStore store_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<app::GameServices> services_;
};

}  // namespace bench
