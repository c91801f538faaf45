#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/backend/sqlite/recovering_store.h"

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

/// Opens the profile store `file` (moving a damaged one aside, reading a read-only one).
std::unique_ptr<platform::RecoveringStore> OpenStore(const std::filesystem::path& file);

/// `--print-store KEY`: writes the value stored under `key` in the store `file` to `out` and
/// returns 0; otherwise logs why not (no store there, no such key, a store that cannot be
/// read) and returns 1. A look from outside, maybe while the game runs: it opens the file for
/// reading only, so it never creates, moves or repairs anything, and reads a read-only store.
/// The account's install credential is never shown.
int PrintStore(const std::filesystem::path& file, const std::string& key, std::ostream& out);

/// Tells the player, once, what opening the store had to do: that a damaged save was set aside
/// (and whether what could be read was kept), or that nothing will be saved. Needs the engine
/// running, for the notice on screen.
void TellAboutStore(const platform::RecoveringStore& store);

}  // namespace app
