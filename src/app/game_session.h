#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/game_services.h"
#include "app/machine.h"
#include "app/settings.h"
#include "platform/core/engine.h"

namespace app {

/// One run of the game on a machine, from its first screen to its last frame: the engine and
/// the process-wide services, made from the machine's services alone. The frame loop belongs to
/// the machine (the desktop's own loop, a browser's animation frames), which calls Frame() with
/// each frame's game time.
class GameSession {
 public:
  /// Starts at screen `first` (a number), or at the screen whose design document is
  /// `firstName` ("demo" or "screens/demo.json") when that is not empty. Null, with the reason
  /// logged, when there is no such screen or the first screen cannot be built.
  static std::unique_ptr<GameSession> Start(const Settings& settings, Machine& machine, int first,
                                            const std::string& firstName);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  platform::Engine& Engine() { return *engine_; }
  /// Runs one frame `dtUs` microseconds of game time after the previous one.
  void Frame(int64_t dtUs);
  /// Whether the run is over: the player quit, or the game cannot go on (Failure()).
  bool Ended() const { return engine_->QuitRequested(); }
  /// Why the game could not go on; empty when it could.
  const std::string& Failure() const { return engine_->Failure(); }

 private:
  GameSession() = default;

  std::unique_ptr<platform::Engine> engine_;
  // Outlives no screen but dies before the engine: the ad SDK's thread stops first.
  std::optional<GameServices> services_;
};

}  // namespace app
