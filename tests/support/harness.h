#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/screen_id.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/net/fake_http_client.h"
#include "platform/store/memory_store.h"
#include "platform/text/language.h"
#include "platform/util/json.h"

namespace game {
/// Names a screen in test failures.
inline void PrintTo(ScreenId screen, std::ostream* os) {
  const int n = static_cast<int>(screen);
  *os << "screen " << n;
  if (n >= 0 && n < SCREEN_COUNT) *os << " (" << ScreenDocument(screen) << ")";
}
}  // namespace game

namespace harness {

struct Options {
  /// Design documents by screen number; empty: the game's own screens.
  std::vector<std::string> screens;
  /// Game time of one frame.
  int64_t frameUs = 10'000;
  platform::Vec2 screen{1080, 1920};
  /// Register the game's component types too (not only the engine's).
  bool gameTypes = true;
  /// Assets folder; empty: the game's own.
  std::filesystem::path assetsRoot;
  /// The language the texts show in (the default, unless a test asks for another).
  platform::Language language = platform::DEFAULT_LANGUAGE;

  /// Only the engine's component types: for tests of the engine itself.
  Options& EngineOnly() {
    gameTypes = false;
    return *this;
  }
  Options& Screens(std::vector<std::string> s) {
    screens = std::move(s);
    return *this;
  }
  Options& Assets(std::filesystem::path root) {
    assetsRoot = std::move(root);
    return *this;
  }
  Options& Speaking(platform::Language l) {
    language = l;
    return *this;
  }
  Options& FrameUs(int64_t us) {
    frameUs = us;
    return *this;
  }
};

/// Makes the harness's engine. Each kind of harness defines it: the engine harness
/// (harness_engine.cpp) knows only the engine's component types and refuses `gameTypes`, so a
/// binary of engine tests links no game code; the game harness (harness_game.cpp) makes the
/// game's engine (game::MakeGameEngine) when `gameTypes` is set.
std::unique_ptr<platform::Engine> MakeEngine(platform::EngineOptions options, bool gameTypes);

/// The engine, headless, with a manual clock, an in-memory store and a scriptable HTTP client.
/// Drives it like a player: frames and time, drags and clicks through the real input path,
/// and reads back what the screen shows and what was stored.
class Harness {
 public:
  explicit Harness(Options options = {});
  ~Harness();

  platform::Engine& engine() { return *engine_; }
  platform::HeadlessBackend backend;
  platform::MemoryStore store;
  platform::FakeHttpClient http;

  /// Builds screen `n` now, as at start-up.
  void LoadScreen(int n);
  void LoadScreen(game::ScreenId screen) { LoadScreen(static_cast<int>(screen)); }
  /// The game's screen that is active (with the game's own screen list).
  game::ScreenId ActiveScreen() const;
  /// Builds a screen from an inline document (tests of the engine itself).
  void LoadDesign(std::string_view jsonText, const std::string& name = "test.json");
  void LoadDesignJson(const platform::Json& document, const std::string& name = "test.json");

  void Frames(int n);
  /// Runs frames until `ms` of game time have passed.
  void AdvanceMs(int64_t ms);
  int64_t NowMs() const { return engine_->TimeUs() / 1000; }

  /// Presses at the centre of `from`, moves in `steps` frames to the centre of `to`, releases.
  void Drag(const std::string& from, const std::string& to, int steps = 8);
  void Drag(platform::Vec2 from, platform::Vec2 to, int steps = 8);
  /// Presses and releases over the element at `path` (fails the test if something else would
  /// take the click).
  void Click(const std::string& path);
  /// Presses and releases at a screen point.
  void ClickAt(platform::Vec2 screenPos);
  void PressKey(int key);

  /// An element of the active screen (or of the kept-alive ones) by path; fails if missing.
  platform::Element* Find(const std::string& path);
  platform::Element* TryFind(const std::string& path);
  std::string LabelText(const std::string& path);
  bool Visible(const std::string& path);
  float Fill(const std::string& path);
  std::optional<std::string> Stored(const std::string& key) { return store.Get(key); }

  /// The centre of an element in screen pixels.
  platform::Vec2 ScreenCenter(const platform::Element& e);

 private:
  Options options_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace harness
