#pragma once

#include <cstdint>
#include <string>

#include "platform/core/resources.h"
#include "platform/design/assets.h"
#include "platform/util/json.h"

namespace game {

/// A daily quest. Ids 1 to 3 count won levels, 4 to 11 defeats of one monster kind.
struct Quest {
  int32_t id = 0;
  /// The description shown to the player: a key of the string table, whose text takes the
  /// requirement ("Win {0} levels").
  std::string info;
  int32_t bonus = 0;        ///< coins paid on claim
  int32_t requirement = 0;  ///< progress needed
  platform::PictureRef questImg;
};

FLOORBOUND_JSON_FIELDS(Quest, id, info, bonus, requirement, questImg)

}  // namespace game
