#pragma once

#include <cstdint>
#include <string>

#include "platform/store/key_value_store.h"

namespace game {

/// Makes sure a save that did not reach the store is never lost without the player knowing:
/// the profile stays marked unsaved, it is saved again at the next change and at quiet
/// moments (a screen change, and every RETRY_SECONDS of play), and a notice on screen says
/// that progress cannot be saved and why, once, until a save succeeds.
///
/// When the stored profile could not be read at all, saving is blocked for the rest of the
/// run, so the profile played in its place never overwrites it.
class SaveGuard {
 public:
  /// Seconds of game time between two retries while saves fail.
  static constexpr double RETRY_SECONDS = 5;
  /// The notice key of the save failure.
  static constexpr const char* NOTICE_KEY = "save";

  /// Whether the profile has changes the store does not have.
  static bool Unsaved();
  /// Why the last save failed (None after a success).
  static platform::StoreFailure Failure();
  /// Whether saving is blocked because the stored profile could not be read.
  static bool Blocked();

  /// Reports the outcome of a write of the profile: `stored`, or the store's reason.
  static void Saved(bool stored, platform::StoreFailure why);
  /// From now on every save is refused: the stored profile could not be read (`why`).
  static void Block(platform::StoreFailure why);
  /// Saves the current profile again if it is unsaved (a quiet moment).
  static void Retry();
  /// Back to the starting state (no failure, nothing blocked, no retry timer).
  static void Reset();

  /// What the player is told for a save that failed with `why`.
  static std::string Message(platform::StoreFailure why);
  /// What the player is told when the stored profile cannot be read.
  static std::string BlockedMessage();

 private:
  /// Arms the retries in the running engine (once per engine).
  static void WatchQuietMoments();
};

}  // namespace game
