#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

/// The game's screens by number. The engine's screen list is SCREEN_DOCUMENTS, in this order,
/// so a screen is loaded by its name here rather than by a bare number.
enum class ScreenId : int {
  Boot = 0,   ///< the loading screen with the progress bar
  Home = 1,   ///< the home screen
  Level = 2,  ///< the level being played
  Demo = 3,   ///< the engine's showcase of widgets (a development screen)
};

/// Number of ScreenId values.
inline constexpr int SCREEN_COUNT = 4;

/// The design document of each screen, by ScreenId.
inline constexpr std::array<const char*, SCREEN_COUNT> SCREEN_DOCUMENTS = {
    "screens/boot.json", "screens/home.json", "screens/level.json", "screens/demo.json"};

/// The design document of `screen`.
constexpr const char* ScreenDocument(ScreenId screen) {
  return SCREEN_DOCUMENTS[static_cast<size_t>(screen)];
}

/// The screen list as the engine takes it.
inline std::vector<std::string> ScreenDocuments() {
  return {SCREEN_DOCUMENTS.begin(), SCREEN_DOCUMENTS.end()};
}

}  // namespace game
