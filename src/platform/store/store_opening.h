#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/store/key_value_store.h"

namespace platform {

/// What opening the player's store had to do so that nothing readable was lost, for the game
/// to tell the player. Every machine's store reports it the same way.
struct StoreOpening {
  /// Where the damaged store now lives; empty when nothing was moved.
  std::filesystem::path movedAside;
  /// Values copied from the damaged store into the new one.
  size_t salvaged = 0;
  /// The store could only be opened for reading; `readOnlyBecause` says why (ReadOnly, or Full
  /// when there was no room to open it for writing).
  bool readOnly = false;
  StoreFailure readOnlyBecause = StoreFailure::None;
  /// Why the store could not be opened at all (None when it could).
  StoreFailure unavailable = StoreFailure::None;
};

}  // namespace platform
