#pragma once

#include <vector>

#include "content/enemy.h"
#include "platform/util/json.h"

namespace game {

/// One floor of a tower; the hero deals with its occupants from the last to the first.
struct Slot {
  std::vector<Enemy> enemies;
};

FLOORBOUND_JSON_FIELDS(Slot, enemies)

}  // namespace game
