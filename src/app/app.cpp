#include "app/app.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "platform/store/sqlite_store.h"
#include "screens/game_types.h"

namespace app {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "floorbound";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "floorbound";
  return std::filesystem::current_path() / "floorbound-data";
}

std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
  AppOptions o;
  CLI::App cli{"Floorbound: drag the hero up the towers."};
  cli.add_flag("--headless", o.headless, "Run without a window (deterministic, for tests)");
  cli.add_option("--frames", o.frames, "Run this many frames, then exit");
  cli.add_option("--data-dir", o.dataDir, "Folder of the saved profile (default: XDG data home)");
  cli.add_option("--settings", o.settingsFile, "Deployment settings file (JSON)");
  cli.add_option("--screen", o.screen, "Start at this screen number");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame (offscreen)");
  cli.add_option("--script", o.script, "Replay timed input from this file");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

int Run(const AppOptions& options) {
  game::RegisterGameTypes();
  auto store = platform::SqliteStore::Open(options.dataDir / "prefs.sqlite3");
  if (!store) {
    platform::log::Error("Cannot open the profile store in " + options.dataDir.string());
    return 1;
  }
  int count = 0;
  const char* const* docs = game::ScreenDocuments(count);
  platform::HeadlessBackend backend;
  platform::EngineOptions eo;
  eo.backend = &backend;
  eo.store = store.get();
  eo.screens.assign(docs, docs + count);
  platform::Engine engine(std::move(eo));
  const int first = options.screen >= 0 ? options.screen : 0;
  try {
    engine.Screens().LoadNow(first);
  } catch (const std::exception& e) {
    platform::log::Error(std::string("Cannot start: ") + e.what());
    return 1;
  }
  const int64_t frameUs = 1000000 / 60;
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    engine.RunFrame(frameUs);
    if (engine.QuitRequested()) break;
    if (!options.headless) std::this_thread::sleep_for(std::chrono::microseconds(frameUs));
  }
  return 0;
}

}  // namespace app
