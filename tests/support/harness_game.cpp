// The game harness: the engine as the game makes it, with every game type and screen.
#include "game/game_types.h"
#include "platform/design/design_loader.h"
#include "support/harness.h"

namespace harness {

std::unique_ptr<platform::Engine> MakeEngine(platform::EngineOptions options, bool gameTypes) {
  if (gameTypes) return game::MakeGameEngine(std::move(options));
  platform::design::RegisterEngineTypes();
  return std::make_unique<platform::Engine>(std::move(options));
}

}  // namespace harness
