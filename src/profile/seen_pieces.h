#pragma once

#include <string_view>

namespace game {

/// What the player has seen of the pieces of the levels, under its own key of the store
/// (KeyHelper::SEEN_PIECES_KEY), apart from the profile document: which introductions he has
/// been shown, and which of those he has since looked up in the library. Pieces are named by
/// their introduction's id. A record that cannot be read counts as empty: the worst that comes
/// of it is a card shown again.
class SeenPieces {
 public:
  /// The card of `id` has been shown and closed.
  static bool Introduced(std::string_view id);
  /// Records that it has; false when the store refused it (the card then comes again).
  static bool MarkIntroduced(std::string_view id);
  /// Introduced, and not yet looked at in the library: the library marks it as new.
  static bool IsNew(std::string_view id);
  static bool MarkLookedAt(std::string_view id);
  /// Forgets everything (a profile wiped to start again).
  static void Forget();
};

}  // namespace game
