#pragma once

#include <vector>

#include "platform/util/json.h"
#include "profile/castle.h"

namespace game {

/// Build state of the world map.
struct World {
  std::vector<Castle> castles;

  /// The six castles earth, desert, iceland, inferno, jade and olympus, nothing built.
  World();
};

FLOORBOUND_JSON_FIELDS(World, castles)

}  // namespace game
