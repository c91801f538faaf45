#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/store/store_opening.h"

namespace app {

/// Checks, before anything is shown, what the game cannot run without: every JSON asset under
/// `assetsRoot` (configuration, screen designs, level templates, skeletons) parses, the
/// configuration has no member of the wrong type, and every document the configuration and
/// the screen designs name exists. Returns the first problem as one line naming the file;
/// nullopt when all is well. Pictures and sounds are not checked here: the game has a
/// fallback for each (a placeholder picture, silence).
std::optional<std::string> CheckAssets(const std::filesystem::path& assetsRoot);

/// Whether a window can be opened: nullopt when a display is set (DISPLAY or WAYLAND_DISPLAY)
/// or SDL is told explicitly which video driver to use (SDL_VIDEODRIVER); otherwise the
/// message to stop with, since SDL would fall back to an invisible offscreen window.
std::optional<std::string> CheckDisplay(
    const std::function<const char*(const char*)>& getenv = nullptr);

/// Tells the player, once, what opening the store had to do: that a damaged save was set aside
/// (and whether what could be read was kept), or that nothing will be saved. Needs the engine
/// running, for the notice on screen.
void TellAboutStore(const platform::StoreOpening& opening);

}  // namespace app
