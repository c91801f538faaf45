#pragma once

namespace game {

/// Keys of the key-value store that the game uses.
struct KeyHelper {
  /// The player profile document.
  static constexpr const char* PLAYER_DATA_KEY = "player_data";
  /// What the player has seen of the levels' pieces (SeenPieces), kept out of the profile.
  static constexpr const char* SEEN_PIECES_KEY = "seen_pieces";
};

}  // namespace game
