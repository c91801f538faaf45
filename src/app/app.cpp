#include "app/app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

#include "app/desktop_machine.h"
#include "app/frame_pacer.h"
#include "app/game_session.h"
#include "app/script_player.h"
#include "app/settings.h"
#include "app/startup.h"
#include "content/screen_id.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace app {

namespace {

constexpr int64_t FRAME_US = 1'000'000 / 60;
constexpr int64_t MAX_FRAME_US = 100'000;
constexpr int SCREENSHOT_FRAMES = 60;

// A screen number that fits an int, or a screen name (letters, digits, '_' and '-', not only
// digits).
bool ParseScreen(const std::string& text, int& number, std::string& name) {
  if (text.find_first_not_of("0123456789") == std::string::npos) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size();
  }
  if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
      std::string::npos)
    return false;
  name = text;
  return true;
}

}  // namespace

std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
  AppOptions o;
  CLI::App cli{"Floorbound: drag the hero up the towers."};
  cli.add_flag("--headless", o.headless, "Run without a window (deterministic, for tests)");
  cli.add_option("--frames", o.frames, "Run this many frames (0 or more), then exit")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            int frames = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
            if (ec != std::errc() || end != text.data() + text.size() || frames < 0)
              return "takes a whole number of frames from 0 to " +
                     std::to_string(std::numeric_limits<int>::max()) + ", not " + text;
            return "";
          },
          "FRAMES"));
  cli.add_option("--data-dir", o.dataDir, "Folder of the saved profile (default: XDG data home)");
  cli.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: the build's)");
  cli.add_option("--settings", o.settingsFile, "Deployment settings file (JSON)");
  std::string screen;
  cli.add_option("--screen", screen, "Start at this screen: a number or a name (\"demo\")");
  cli.add_option("--screenshot", o.screenshot,
                 "Render offscreen (no display needed) and write a PNG of the last frame");
  cli.add_option("--script", o.script, "Replay timed input from this file");
  cli.add_option("--print-store", o.printStore, "Print the stored value of a key and exit");
  cli.add_flag("--dev", o.dev,
               "Development aids: D on the home screen wipes the profile, the home screen "
               "jumps to level 29");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  if (!screen.empty() && !ParseScreen(screen, o.screen, o.screenName)) {
    std::cerr << "--screen: " << screen << " is no screen number or screen name\n";
    exitCode = 2;
    return std::nullopt;
  }
  if (o.headless && o.frames < 0 && o.printStore.empty()) {
    // A fixed-step loop without a window has nothing that would ever end it.
    std::cerr << "--headless needs --frames N: without a window nothing else ends the run\n";
    exitCode = 2;
    return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    std::cerr << "--screenshot draws offscreen with the software renderer; it cannot be "
                 "combined with --headless\n";
    exitCode = 2;
    return std::nullopt;
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

int Run(const AppOptions& options) {
  std::string settingsError;
  std::optional<Settings> settings = LoadSettings(options.settingsFile, &settingsError);
  if (!settings) {
    platform::log::Error(settingsError);
    return 1;
  }
  for (const std::string& warning : settings->warnings) platform::log::Error("Warning: " + warning);
  settings->dev = settings->dev || options.dev;
  if (!options.printStore.empty()) return PrintStored(options.dataDir, options.printStore) ? 0 : 1;
  DesktopOptions desktop;
  desktop.headless = options.headless;
  desktop.offscreen = !options.screenshot.empty();
  desktop.dataDir = options.dataDir;
  desktop.assetsRoot =
      options.assetsDir.empty() ? std::filesystem::path(FLOORBOUND_ASSETS_DIR) : options.assetsDir;
  if (const auto problem = CheckAssets(desktop.assetsRoot)) {
    platform::log::Error("Cannot start: " + *problem);
    return 1;
  }

  std::optional<ScriptPlayer> script;
  if (!options.script.empty()) {
    std::string error;
    script = ScriptPlayer::Load(options.script, error);
    if (!script) {
      platform::log::Error("Cannot read the input script " + error);
      return 1;
    }
  }

  // The one place where the machine's services are chosen; the game gets them as interfaces.
  const std::unique_ptr<DesktopMachine> machine = DesktopMachine::Open(desktop, *settings);
  if (!machine) return 1;
  const int first = options.screen >= 0 ? options.screen : static_cast<int>(game::ScreenId::Boot);
  const std::unique_ptr<GameSession> session =
      GameSession::Start(*settings, machine->Services(), first, options.screenName);
  if (!session) return 1;
  platform::Engine& engine = session->Engine();

  // Headless and offscreen runs step a fixed 1/60 s so that they repeat exactly; the window
  // follows the clock.
  const bool fixedStep = machine->FixedStep();
  const int frames =
      options.frames >= 0 ? options.frames : (desktop.offscreen ? SCREENSHOT_FRAMES : -1);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  FramePacer pacer(machine->RefreshRate());
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    int64_t dtUs = FRAME_US;
    if (!fixedStep && frame > 0) {
      const auto now = Clock::now();
      dtUs = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
      dtUs = std::clamp<int64_t>(dtUs, 0, MAX_FRAME_US);
      last = now;
    } else if (!fixedStep) {
      last = Clock::now();
    }
    if (script && !script->Feed(engine, engine.TimeUs() + dtUs)) {
      platform::log::Error("Input script stopped: " + script->Error());
      return 1;
    }
    session->Frame(dtUs);
    if (session->Ended()) break;
    if (!fixedStep) pacer.Wait();  // the display's rate, with or without vsync
  }
  if (!session->Failure().empty()) {
    platform::log::Error("Stopped: " + session->Failure());
    return 1;
  }
  if (desktop.offscreen && !machine->SaveScreenshot(options.screenshot)) return 1;
  return 0;
}

}  // namespace app
