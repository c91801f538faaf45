#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/machine.h"
#include "app/settings.h"

namespace platform {
class CurlHttpClient;
class FontconfigLookup;
class LockstepHttpClient;
class RecoveringStore;
class SdlBackend;
}  // namespace platform

namespace app {

class PlatformLink;

/// How the desktop runs the game.
struct DesktopOptions {
  /// No window: the headless backend, which draws nothing.
  bool headless = false;
  /// No window either: SDL's software renderer into a surface, for a screenshot.
  bool offscreen = false;
  /// Where the profile (prefs.sqlite3) and the embedded platform's files are.
  std::filesystem::path dataDir;
  std::filesystem::path assetsRoot;
};

/// The desktop's machine: an SDL window (or an offscreen surface, or nothing), fontconfig's
/// fonts, the profile in a SQLite file of the data folder, libcurl for HTTPS, the account
/// platform (the embedded one unless the settings name another), and threads. A window follows the
/// real clock; headless and offscreen runs step a fixed frame, so their HTTP answers come in
/// lockstep with the frames and nothing runs on a thread of its own that could change what a frame
/// sees.
class DesktopMachine {
 public:
  /// The profile's store in the data folder.
  static constexpr const char* STORE_FILE = "prefs.sqlite3";

  /// Checks the assets (see CheckAssets) beside the opening of the window, leaving what it read
  /// for the game's loaders. Null, with the reason logged, when the assets are not sound or the
  /// window or the surface cannot be opened.
  static std::unique_ptr<DesktopMachine> Open(const DesktopOptions& options,
                                              const Settings& settings);
  ~DesktopMachine();
  DesktopMachine(const DesktopMachine&) = delete;
  DesktopMachine& operator=(const DesktopMachine&) = delete;

  Machine& Services() { return machine_; }
  /// Writes the last frame of the offscreen surface as a PNG; false (logged) without one.
  bool SaveScreenshot(const std::filesystem::path& file) const;
  /// Whether frames step a fixed time (headless, offscreen) rather than follow the clock.
  bool FixedStep() const { return fixedStep_; }
  /// The display's refresh rate (60 without a window).
  double RefreshRate() const;

 private:
  DesktopMachine() = default;

  // Destroyed from the bottom up: the HTTP clients before the platform they talk to; a window's
  // backend (and its fonts) is left to the process instead (see the destructor).
  std::unique_ptr<platform::FontconfigLookup> fonts_;
  std::unique_ptr<platform::Backend> backend_;
  platform::SdlBackend* sdl_ = nullptr;
  std::unique_ptr<platform::RecoveringStore> store_;
  std::unique_ptr<PlatformLink> platformLink_;
  std::unique_ptr<platform::CurlHttpClient> curl_;
  std::unique_ptr<platform::LockstepHttpClient> lockstep_;
  bool fixedStep_ = false;
  Machine machine_;
};

/// `--print-store KEY`: writes the value stored under `key` in the store `file` to `out` and
/// returns 0; otherwise logs why not (no store there, no such key, a store that cannot be
/// read) and returns 1. A look from outside, maybe while the game runs: it opens the file for
/// reading only, so it never creates, moves or repairs anything, and reads a read-only store.
/// The account's install credential is never shown.
int PrintStore(const std::filesystem::path& file, const std::string& key, std::ostream& out);

}  // namespace app
