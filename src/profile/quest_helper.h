#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "content/enemy_type.h"
#include "content/quest.h"

namespace game {

/// Counts quest progress in the profile: ids 1 to 3 count won levels, 4 to 11 defeats of one
/// monster kind each (KillQuests). Every change is saved at once.
class QuestHelper {
 public:
  /// The kill quests: enemy kind and quest id, in this order. Other kinds count for nothing.
  static const std::vector<std::pair<EnemyType, int32_t>>& KillQuests();
  /// The quest id that defeating `et` advances, if any.
  static std::optional<int32_t> KillQuestId(EnemyType et);

  /// The definition of the kill quest of `et`; null for kinds that count for no quest.
  static const Quest* GetQuest(EnemyType et);
  /// The first quest definition with `id`, or null.
  static const Quest* GetQuest(int32_t id);

  /// Adds to the kill quest of `et`; for other kinds nothing happens and nothing is saved.
  static void AddProgress(EnemyType et, int32_t progress);
  /// Adds to quest `questId`. An id without a definition is logged as an error and counts for
  /// nothing.
  static void AddProgress(int32_t questId, int32_t progress);
  /// Adds `progress` to the record of `q` (created with claimed false when missing; no cap),
  /// then saves.
  static void AddProgress(const Quest& q, int32_t progress);
  /// Drops every record and saves.
  static void ClearProgress();
  /// One more won level for each of the quests 1, 2 and 3.
  static void AddLevelQuestProgress();
};

}  // namespace game
