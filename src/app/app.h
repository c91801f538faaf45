#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/util/local_time.h"

namespace app {

/// What the command line asks for.
struct AppOptions {
  bool headless = false;
  int frames = -1;  ///< run this many frames and exit; -1 = until the window closes
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;  ///< empty: the build's assets folder
  std::filesystem::path settingsFile;
  int screen = -1;  ///< start at this screen instead of the first
  /// ...or at the screen of this document name ("demo" for screens/demo.json)
  std::string screenName;
  std::filesystem::path screenshot;
  std::filesystem::path script;
  std::string printStore;  ///< print the stored value of this key and exit
  bool dev = false;        ///< the development aids (also `"dev": true` in the settings)
  /// The local date and time the run starts at instead of now (see RunClock).
  std::optional<platform::LocalDateTime> clock;
};

/// Parses the command line; returns nullopt after printing help or an error (exit code set).
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode);

/// The XDG data home's floorbound folder ($XDG_DATA_HOME/floorbound or ~/.local/share/floorbound).
std::filesystem::path DefaultDataDir();

/// The exit status of a run that ended with progress the store refused to the last (a full
/// disk, a read-only or locked file): the log says why.
inline constexpr int EXIT_UNSAVED = 3;

/// Runs the game with these options; returns the process exit code: 0, EXIT_UNSAVED, 1 when
/// the game could not start or stopped on an error, 2 for a wrong command line.
int Run(const AppOptions& options);

}  // namespace app
