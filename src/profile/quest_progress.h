#pragma once

#include <cstdint>

#include "platform/util/json.h"

namespace game {

/// Progress of one quest in the profile.
struct QuestProgress {
  int32_t questId = 0;
  int32_t progress = 0;
  /// The quest's bonus has been taken.
  bool claimed = false;
};

FLOORBOUND_JSON_FIELDS(QuestProgress, questId, progress, claimed)

}  // namespace game
