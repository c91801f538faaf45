// A screen design: parsed and built by the design loader with every game component type
// registered, then copied; an error must come as a DesignError naming the document, never as
// a crash.
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/game_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/design/design_loader.h"
#include "platform/store/memory_store.h"
#include "platform/util/json.h"

namespace {

platform::Engine& TheEngine() {
  static platform::HeadlessBackend backend;
  static platform::MemoryStore store;
  static std::unique_ptr<platform::Engine> engine = [] {
    platform::EngineOptions options;
    options.backend = &backend;
    options.store = &store;
    return game::MakeGameEngine(std::move(options));
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Engine& engine = TheEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<platform::Json> doc = platform::ParseJson(text);
  if (!doc) return 0;
  try {
    auto roots = platform::design::BuildScreen(*doc, "fuzz.json");
    for (auto& root : roots) {
      engine.QueueDestroyOwned(platform::design::Clone(*root));
      engine.QueueDestroyOwned(std::move(root));
    }
  } catch (const platform::DesignError&) {
  }
  engine.FlushDestroyQueue();
  return 0;
}
