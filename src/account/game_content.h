#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace account {

/// What the service checks requests against in the game's own content: the levels it ships
/// and the countries of its name popup.
struct GameContent {
  /// Levels 1 to this are the game's.
  int levelCount = 0;
  /// The country names the game sends, in its table's order.
  std::vector<std::string> countries;

  /// The content of an assets folder (its configuration asset) and the game's country table.
  static std::optional<GameContent> Load(const std::filesystem::path& assets, std::string* error);
  /// The content of the assets the game was built with, read once; empty (no level, no
  /// country) when they cannot be read, which is logged.
  static const GameContent& Shipped();
  /// The assets folder the game was built with.
  static std::filesystem::path ShippedAssets();
};

}  // namespace account
