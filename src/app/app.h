#pragma once

#include <filesystem>
#include <optional>
#include <string>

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
};

/// Parses the command line; returns nullopt after printing help or an error (exit code set).
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode);

/// Runs the game with these options; returns the process exit code.
int Run(const AppOptions& options);

}  // namespace app
