#pragma once

#include <cstdint>

#include "content/enum_json.h"

namespace game {

/// How a hero skin is obtained.
enum class SkinType : int32_t {
  Ads = 0,          ///< by watching a rewarded video
  Coin = 1,         ///< bought for its price in coins
  Achievement = 2,  ///< granted by the achievements panel
};

/// Number of SkinType values.
inline constexpr int SKIN_TYPE_COUNT = 3;

FLOORBOUND_JSON_ENUM_NUMBER(SkinType, SKIN_TYPE_COUNT)

}  // namespace game
