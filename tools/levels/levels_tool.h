#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "content/config.h"

namespace game::levels_tool {

/// The configuration file used when none is given: the shipped assets/config.json.
std::filesystem::path DefaultConfigFile();

/// Reads a configuration file with the game's reader. Problems go to `err`; nullopt when the
/// file is missing, not JSON, or has members the reader refuses.
[[nodiscard]] std::optional<Config> LoadConfig(const std::filesystem::path& file,
                                               std::ostream& err);

/// Registers the component types the level templates use.
void RegisterTypes();

/// Whether `level` (a --level value) names a level: from 1, and, unless `wraps` (the game
/// plays on past the last level), not past the configuration's last. Says what is wrong
/// with it to `err` when not.
bool CheckLevelNumber(const Config& config, int level, bool wraps, std::ostream& err);

/// Each command prints to `out` and returns the process exit code (0 only on success).
int Validate(const Config& config, std::ostream& out);
/// `level` is 1-based.
int SolveLevel(const Config& config, int level, std::ostream& out);
int SolveAll(const Config& config, std::ostream& out);
/// Writes level_NNN.json (NNN the level number) for every level into `dir`.
int Generate(const Config& config, const std::filesystem::path& dir, std::ostream& out);

}  // namespace game::levels_tool
