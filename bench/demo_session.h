#pragma once

// The game set up as the app sets it up, on the demo screen (every widget, a skeleton,
// particles, Chinese and English text), over any backend: for the benchmarks that run the
// engine on it and for demo_recorder.

#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_services.h"
#include "app/game_types.h"
#include "app/settings.h"
#include "content/screen_id.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/store/memory_store.h"

namespace bench {

inline constexpr int64_t FRAME_US = 1'000'000 / 60;

/// The engine on `backend` with the game's services and the demo screen loaded; throws when
/// the settings or the demo cannot be loaded.
class DemoSession {
 public:
  DemoSession(platform::Backend& backend, bool window) {
    std::string error;
    const auto settings = app::LoadSettings({}, &error);
    if (!settings) throw std::runtime_error(error);
    platform::EngineOptions options;
    options.backend = &backend;
    options.store = &store_;
    engine_ = app::MakeGameEngine(std::move(options));
    services_ = std::make_unique<app::GameServices>(*settings, *engine_, window);
    engine_->Screens().LoadNow(game::ScreenId::Demo);
  }
  ~DemoSession() {
    services_.reset();
    engine_.reset();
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
