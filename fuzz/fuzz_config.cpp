// The configuration asset: read as Config::Instance() reads it, and each of its levels laid
// out with the standard layout and built as the level screen builds it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "content/config.h"
#include "content/level_layout.h"
#include "game/game_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/design/design_loader.h"
#include "platform/store/memory_store.h"
#include "platform/util/json.h"

namespace {

// Bigger levels only take longer, and find nothing a small one would not.
constexpr size_t MAX_CELLS = 64;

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
  game::Config config;
  {
    platform::JsonReadProblems problems;
    doc->get_to(config);
    if (!problems.Empty()) return 0;  // refused, as the game refuses it
  }
  for (const game::Level& level : config.levels) {
    size_t cells = 0;
    for (const game::Tower& tower : level.towers) {
      cells += 1 + tower.slots.size();
      for (const game::Slot& slot : tower.slots) cells += slot.enemies.size();
    }
    if (cells > MAX_CELLS) continue;
    try {
      auto built = platform::design::BuildTemplate(game::StandardLayout(level), "fuzz layout");
      engine.QueueDestroyOwned(std::move(built));
    } catch (const std::exception&) {
      // A level the layout or the loader refuses with an error is handled by the game.
    }
  }
  engine.FlushDestroyQueue();
  return 0;
}
