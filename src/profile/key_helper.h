#pragma once

namespace game {

/// Keys of the key-value store that the game uses.
struct KeyHelper {
  /// The player profile document.
  static constexpr const char* PLAYER_DATA_KEY = "player_data";
};

}  // namespace game
