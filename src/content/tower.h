#pragma once

#include <vector>

#include "content/slot.h"
#include "platform/util/json.h"

namespace game {

/// An enemy tower. Slot s of n is the floor element at position n - 1 - s of the tower
/// element, so the first slot is the lowest floor.
struct Tower {
  std::vector<Slot> slots;
};

FLOORBOUND_JSON_FIELDS(Tower, slots)

}  // namespace game
