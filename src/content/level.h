#pragma once

#include <cstdint>
#include <vector>

#include "content/level_type.h"
#include "content/tower.h"
#include "platform/core/resources.h"
#include "platform/design/assets.h"
#include "platform/util/json.h"

namespace game {

/// One level: its goal, its element template, the hero's starting attack and the enemy towers
/// (tower t is the child at position t + 1 of the template).
struct Level {
  LevelType type = LevelType::KillAll;
  platform::DesignRef layoutTemplate;
  int32_t heroAtk = 0;
  std::vector<Tower> towers;
};

FLOORBOUND_JSON_FIELDS(Level, type, layoutTemplate, heroAtk, towers)

}  // namespace game
