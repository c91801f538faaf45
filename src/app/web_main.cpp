// The browser's main: the page's side of the game. The machine (app/web_machine.h) makes the
// services and the game session (app/game_session.h) starts and runs the game as on the
// desktop; what is left here is the page's own: its origin and languages, the loop on the
// browser's animation frames (main returns once the first screen is loaded), the marks the page
// and its tests watch, and the calls the page makes into the game.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/game_session.h"
#include "app/script_player.h"
#include "app/settings.h"
#include "app/web_machine.h"
#include "content/screen_id.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace {

constexpr int64_t MAX_FRAME_US = 100'000;

EM_JS(char*, fb_page_origin, (), { return stringToNewUTF8(location.origin); });
// The browser's languages, most wanted first, as a locale list ("zh-CN:en-US").
EM_JS(char*, fb_page_languages, (), {
  var list = navigator.languages || (navigator.language ? [navigator.language] : []);
  return stringToNewUTF8(list.join(":"));
});
EM_JS(void, fb_page_mark, (const char* name), {
  if (Module.floorboundMark) Module.floorboundMark(UTF8ToString(name));
});

std::string PageOrigin() {
  char* raw = fb_page_origin();
  std::string origin(raw);
  free(raw);
  return origin;
}

std::vector<std::string> PageLanguages() {
  char* raw = fb_page_languages();
  std::vector<std::string> locales;
  std::string_view list(raw);
  while (!list.empty()) {
    const size_t colon = list.find(':');
    if (colon != 0) locales.emplace_back(list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  free(raw);
  return locales;
}

// Everything a running game holds, for the life of the page.
struct Session {
  app::Settings settings;
  std::unique_ptr<app::WebMachine> machine;
  std::unique_ptr<app::GameSession> game;
  // Input sent by the page (drives and tests), its times counted from when it came.
  std::optional<app::ScriptPlayer> script;
  int64_t scriptStartUs = 0;
  std::chrono::steady_clock::time_point last;
  int64_t frames = 0;
  bool stopped = false;
  // The time each frame's work took on the page's thread (update, drawing, handing the frame
  // to WebGL), in ms, since the page last asked (floorbound_frame_stats).
  std::vector<double> frameMs;
};

Session* g_session = nullptr;

void Frame(void* arg) {
  auto& s = *static_cast<Session*>(arg);
  if (s.stopped) return;
  const auto now = std::chrono::steady_clock::now();
  struct Timed {
    Session& s;
    std::chrono::steady_clock::time_point start;
    ~Timed() {
      if (s.frameMs.size() < 100'000)
        s.frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
  } timed{s, now};
  // A hidden tab gets no frames: the game resumes where it stood, not a long step later.
  const int64_t dtUs =
      s.frames == 0
          ? 1'000'000 / 60
          : std::clamp<int64_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(now - s.last).count(), 0,
                MAX_FRAME_US);
  s.last = now;
  s.machine->BeforeFrame();
  platform::Engine& engine = s.game->Engine();
  if (s.script && !s.script->Feed(engine, engine.TimeUs() + dtUs - s.scriptStartUs)) {
    platform::log::Error("Input script stopped: " + s.script->Error());
    s.script.reset();
  }
  s.game->Frame(dtUs);
  if (++s.frames == 1) fb_page_mark("first-frame");
  if (!s.game->Failure().empty()) {
    platform::log::Error("Stopped: " + s.game->Failure());
    s.stopped = true;
    fb_page_mark("stopped");
    emscripten_cancel_main_loop();
  }
}

}  // namespace

extern "C" {

/// Runs `text` as an input script (see app/script_player.h), its times counted from now;
/// replaces the one before. Returns 0 and logs why when it does not parse.
EMSCRIPTEN_KEEPALIVE int floorbound_run_script(const char* text) {
  if (!g_session || !g_session->game) return 0;
  std::string error;
  std::optional<app::ScriptPlayer> script = app::ScriptPlayer::Parse(text, error);
  if (!script) {
    platform::log::Error("Cannot read the input script " + error);
    return 0;
  }
  g_session->script = std::move(script);
  g_session->scriptStartUs = g_session->game->Engine().TimeUs();
  return 1;
}

/// The frames' work times since the last call, as JSON {"frames", "mean_ms", "p50_ms",
/// "p95_ms", "max_ms"} (malloc'd, for the page to free), and starts counting again.
EMSCRIPTEN_KEEPALIVE char* floorbound_frame_stats() {
  std::vector<double> ms;
  if (g_session) ms.swap(g_session->frameMs);
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (const double m : ms) sum += m;
  auto at = [&](double q) {
    return ms.empty() ? 0.0
                      : ms[std::min(ms.size() - 1,
                                    static_cast<size_t>(q * static_cast<double>(ms.size())))];
  };
  const std::string json = fmt::format(
      R"({{"frames":{},"mean_ms":{:.3f},"p50_ms":{:.3f},"p95_ms":{:.3f},"max_ms":{:.3f}}})",
      ms.size(), ms.empty() ? 0.0 : sum / static_cast<double>(ms.size()), at(0.5), at(0.95),
      ms.empty() ? 0.0 : ms.back());
  return strdup(json.c_str());
}

/// Writes the browser has not answered yet (the page waits for none before it closes, but
/// tests do).
EMSCRIPTEN_KEEPALIVE int floorbound_pending_writes() {
  return g_session && g_session->machine ? g_session->machine->PendingWrites() : 0;
}
}

int main() {
  std::string error;
  std::optional<app::Settings> settings = app::LoadSettings({}, &error);
  if (!settings) {
    platform::log::Error(error);
    return 1;
  }
  auto* s = new Session();  // lives as long as the page
  g_session = s;
  s->settings = std::move(*settings);

  // The platform serves this page: its API is at the page's own origin.
  s->machine = app::WebMachine::Open({PageOrigin(), PageLanguages()});
  if (s->machine)
    s->game = app::GameSession::Start(s->settings, s->machine->Services(),
                                      static_cast<int>(game::ScreenId::Boot), "");
  if (!s->game) {
    fb_page_mark("stopped");
    return 1;
  }
  // The browser's animation frames drive the loop; main returns and the page keeps running.
  emscripten_set_main_loop_arg(Frame, s, 0, false);
  return 0;
}
