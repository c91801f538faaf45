#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "content/config.h"

namespace game::levels_tool {

/// Plays `moves` ("t:s,t:s,…") on level `level` in the real level screen, headless; prints one
/// line per move and the outcome, or one JSON object with `json`. 0 when every move parsed and
/// the level ran.
int Simulate(const Config& config, int level, const std::string& moves, bool json,
             std::ostream& out, std::ostream& err);

/// Writes a picture of level `level` as the player first sees it (offscreen, no display).
int Preview(const Config& config, int level, const std::filesystem::path& file, std::ostream& out,
            std::ostream& err);

/// Prints where the hero and every floor of level `level` are, in mock-up coordinates
/// (1080 × 1920, y down), for input scripts and window tests: "hero X Y", "floor T S X Y".
int Points(const Config& config, int level, std::ostream& out);

}  // namespace game::levels_tool
