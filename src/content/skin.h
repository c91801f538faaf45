#pragma once

#include <cstdint>
#include <string>

#include "content/skin_type.h"
#include "platform/core/resources.h"
#include "platform/design/assets.h"
#include "platform/util/json.h"

namespace game {

/// A hero skin: a named skin inside skeletal-animation data.
struct Skin {
  int32_t id = 0;     ///< unique; the profile stores ids
  int32_t price = 0;  ///< coins, for SkinType::Coin
  SkinType type = SkinType::Ads;
  platform::SkeletonRef data;
  std::string skinName;
};

FLOORBOUND_JSON_FIELDS(Skin, id, price, type, data, skinName)

}  // namespace game
