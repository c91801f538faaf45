// The input script format: any text is either read or refused with a message naming the line;
// a script that reads is fed to the engine's input over its whole length.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "app/script_player.h"
#include "platform/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<app::ScriptPlayer> script = app::ScriptPlayer::Parse(text, error);
  if (!script) return 0;
  platform::Input input;
  int64_t lastMs = 0;
  for (const auto& step : script->Steps()) lastMs = std::max(lastMs, step.ms);
  // Times the parser takes fit game time in microseconds.
  if (lastMs > std::numeric_limits<int64_t>::max() / 1000 - 1) std::abort();
  // A few frames across the script's length, as the game's loop would feed it.
  for (int frame = 0; frame <= 16 && !script->Done(); ++frame) {
    input.BeginFrame({1080, 1920});
    script->Feed(input, (lastMs / 16 * frame + 1) * 1000, {1080, 1920});
  }
  return 0;
}
