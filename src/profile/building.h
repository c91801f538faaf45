#pragma once

#include <cstdint>

#include "platform/util/json.h"

namespace game {

/// One building of a castle.
struct Building {
  /// Build level: 0 = not built, up to 5.
  int32_t index = 0;
};

FLOORBOUND_JSON_FIELDS(Building, index)

}  // namespace game
