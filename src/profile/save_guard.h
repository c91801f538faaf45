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
  /// The last save of a run that is ending (the window closed, a signal, the last frame).
  /// Nothing to do for a profile that is saved. An unsaved one is saved again, and while the
  /// store fails in a way that passes (another program's lock, a device error) again every
  /// LAST_SAVE_PAUSE_MS until `limitMs` have gone by; a full disk or a read-only file is tried
  /// once. True when nothing is left unsaved; false, with the reason in Failure(), otherwise
  /// (always while saving is blocked).
  static bool SaveBeforeExit(int64_t limitMs = LAST_SAVE_LIMIT_MS);
  /// How long the last save may keep a run from ending, and the pause between its tries.
  static constexpr int64_t LAST_SAVE_LIMIT_MS = 2000;
  static constexpr int64_t LAST_SAVE_PAUSE_MS = 100;
  /// Back to the starting state (no failure, nothing blocked, no retry timer).
  static void Reset();

  /// What the player is told for a save that failed with `why`.
  static std::string Message(platform::StoreFailure why);
  /// What the player is told when the stored profile cannot be read (`why`).
  static std::string BlockedMessage(platform::StoreFailure why);

 private:
  /// Arms the retries in the running engine (once per engine).
  static void WatchQuietMoments();
};

}  // namespace game
