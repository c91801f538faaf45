#pragma once

#include <cstdint>

#include "content/enum_json.h"

namespace game {

/// A level's goal. It picks the title text and the goal icon only: every level is won by
/// clearing every floor of every enemy tower.
enum class LevelType : int32_t {
  KillAll = 0,
  OpenChest = 1,
  SavePrincess = 2,
  CollectGold = 3,
};

/// Number of LevelType values.
inline constexpr int LEVEL_TYPE_COUNT = 4;

FLOORBOUND_JSON_ENUM_NUMBER(LevelType, LEVEL_TYPE_COUNT)

}  // namespace game
