#include "app/app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

#include "app/desktop_machine.h"
#include "app/frame_pacer.h"
#include "app/game_session.h"
#include "app/run_clock.h"
#include "app/script_player.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/stop_signal.h"
#include "content/screen_id.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/util/local_time.h"
#include "profile/save_guard.h"

namespace app {

namespace {

// Integer division gives 16,666, so 60 fixed steps add up to 999,960 microseconds, slightly less
// than a second.
constexpr int64_t FRAME_US = 1'000'000 / 60;
// Caps what one windowed frame may advance: after a stall of 2 seconds the game moves on by only
// 0.1 seconds.
constexpr int64_t MAX_FRAME_US = 100'000;
// Used when --screenshot comes without --frames, which gives the first screen about a second of
// game time before the picture is taken.
constexpr int SCREENSHOT_FRAMES = 60;

// A screen number that fits an int, or a screen name (letters, digits, '_' and '-', not only
// digits).
bool ParseScreen(const std::string& text, int& number, std::string& name) {
  if (text.empty()) return false;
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

std::filesystem::path DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say: it
  // would put the profile wherever the game happens to be started.
  if (const char* xdg = std::getenv("XDG_DATA_HOME");
      xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "floorbound";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "floorbound";
  return std::filesystem::current_path() / "floorbound-data";
}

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
  const CLI::Option* screenOption = cli.add_option(
      "--screen", screen,
      "Start at this screen: 0 boot, 1 home, 2 level, 3 demo, or a document name (\"demo\")");
  cli.add_option("--screenshot", o.screenshot,
                 "Render offscreen (no display needed) and write a PNG of the last frame");
  cli.add_option("--script", o.script, "Replay timed input from this file");
  cli.add_option("--print-store", o.printStore, "Print the stored value of a key and exit");
  std::string clock;
  cli.add_option("--clock", clock,
                 "Start the game's clock at this local time (\"2024-06-01 09:30:00\"); it then "
                 "moves with the game's time (headless) or real time (a window)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            if (platform::ParseLocalDateTime(text)) return "";
            return "takes a local date and time as YYYY-MM-DD HH:MM[:SS], not " + text;
          },
          "DATETIME"));
  cli.add_flag("--dev", o.dev,
               "Development aids: D on the home screen wipes the profile, the home screen "
               "jumps to level 29");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help is 0; every mistake in the command line is 2, whatever CLI11 numbers it.
    exitCode = cli.exit(e) == 0 ? 0 : 2;
    return std::nullopt;
  }
  if (screenOption->count() > 0 && !ParseScreen(screen, o.screen, o.screenName)) {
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
  if (!clock.empty()) o.clock = platform::ParseLocalDateTime(clock);
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

int Run(const AppOptions& options) {
  InstallStopSignals();
  // First, so that everything that reads the date (the store's names for damaged files
  // included) reads this clock; and last to go, after the platform that reads it too.
  std::optional<RunClock> runClock;
  if (options.clock) runClock.emplace(platform::FromLocal(*options.clock));
  std::string settingsError;
  std::optional<Settings> settings = LoadSettings(options.settingsFile, &settingsError);
  if (!settings) {
    platform::log::Error(settingsError);
    return 1;
  }
  for (const std::string& warning : settings->warnings) platform::log::Error("Warning: " + warning);
  settings->dev = settings->dev || options.dev;
  const std::filesystem::path storeFile = options.dataDir / DesktopMachine::STORE_FILE;
  if (!options.printStore.empty()) return PrintStore(storeFile, options.printStore, std::cout);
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
  int exitCode = 0;
  bool stopped = false;  // by the player, a signal or a failure, before the frames ran out
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    if (const int signal = StopSignal()) {
      platform::log::InfoF("Stopping: {}", strsignal(signal));
      stopped = true;
      break;
    }
    int64_t dtUs = FRAME_US;
    if (!fixedStep && frame > 0) {
      const auto now = Clock::now();
      dtUs = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
      dtUs = std::clamp<int64_t>(dtUs, 0, MAX_FRAME_US);
      last = now;
    } else if (!fixedStep) {
      last = Clock::now();
    }
    if (runClock) {
      if (fixedStep)
        runClock->AdvanceGameTime(dtUs);
      else
        runClock->FollowRealTime();
    }
    if (script && !script->Feed(engine, engine.TimeUs() + dtUs)) {
      platform::log::Error("Input script stopped: " + script->Error());
      exitCode = 1;
      stopped = true;
      break;
    }
    session->Frame(dtUs);
    if (session->Ended()) {
      if (engine.GetInput().QuitRequested()) platform::log::Info("Stopping: the window is closed");
      stopped = true;
      break;
    }
    if (!fixedStep) pacer.Wait();  // the display's rate, with or without vsync
  }
  // A script that the frames did not play to its end tested less than it says.
  if (!stopped && script) {
    if (const auto unfinished = script->Unfinished()) {
      platform::log::Error("Input script not finished: " + *unfinished);
      exitCode = 1;
    }
  }
  if (!session->Failure().empty()) {
    platform::log::Error("Stopped: " + session->Failure());
    exitCode = 1;
  }
  // However the run ends, what the player did is in the store before the process goes.
  if (!game::SaveGuard::SaveBeforeExit()) {
    platform::log::ErrorF(
        "Exiting with progress that is not saved ({}): the stored profile is as it was before",
        game::SaveGuard::Blocked() ? "the stored profile could not be read"
                                   : platform::Describe(game::SaveGuard::Failure()));
    if (exitCode == 0) exitCode = EXIT_UNSAVED;
  }
  if (exitCode == 0 && desktop.offscreen && !machine->SaveScreenshot(options.screenshot))
    exitCode = 1;
  return exitCode;
}

}  // namespace app
