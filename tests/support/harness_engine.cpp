// The engine harness: for binaries that test the engine alone and link no game code.
#include <gtest/gtest.h>

#include "platform/design/design_loader.h"
#include "support/harness.h"

namespace harness {

std::unique_ptr<platform::Engine> MakeEngine(platform::EngineOptions options, bool gameTypes) {
  // Without the game's types a game screen would fail later and more obscurely.
  EXPECT_FALSE(gameTypes) << "this test binary links the engine only: use Options().EngineOnly()";
  platform::design::RegisterEngineTypes();
  return std::make_unique<platform::Engine>(std::move(options));
}

}  // namespace harness
