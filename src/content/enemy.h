#pragma once

#include <cstdint>

#include "content/enemy_type.h"
#include "platform/util/json.h"

namespace game {

/// One occupant of a floor.
struct Enemy {
  EnemyType type = EnemyType::Monster1;
  /// Monsters: the strength to beat and the amount absorbed. Items, training posts and traps:
  /// added to the hero's attack. Food: a multiplier in tenths. Others: a shown number only.
  int32_t atk = 0;
};

FLOORBOUND_JSON_FIELDS(Enemy, type, atk)

}  // namespace game
