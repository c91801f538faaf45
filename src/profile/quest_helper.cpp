/*
 * Leads from an enemy kind to a quest id, from the id to its definition and from there to the
 * player's record. The AddProgress overloads follow that chain, and the last one changes the
 * record and saves. Won levels enter the chain at the id.
 */
#include "profile/quest_helper.h"

#include "content/config.h"
#include "content/saturating.h"
#include "platform/log/log.h"
#include "profile/player.h"

namespace game {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::pair<EnemyType, int32_t>>& QuestHelper::KillQuests() {
  static const std::vector<std::pair<EnemyType, int32_t>> killQuests{
      {EnemyType::Monster1, 4},   {EnemyType::Monster3, 5}, {EnemyType::Monster7, 6},
      {EnemyType::Monster8, 7},   {EnemyType::Monster9, 8}, {EnemyType::Monster12, 9},
      {EnemyType::Monster11, 10}, {EnemyType::Kappa, 11},
  };
  return killQuests;
}

std::optional<int32_t> QuestHelper::KillQuestId(EnemyType et) {
  for (const auto& [type, id] : KillQuests())
    if (type == et) return id;
  return std::nullopt;
}

const Quest* QuestHelper::GetQuest(EnemyType et) {
  const std::optional<int32_t> id = KillQuestId(et);
  return id ? GetQuest(*id) : nullptr;
}

// The result points into the config's own quest list, so it must not be kept beyond a change of
// that list. Without a config the answer is null, as for an unknown id.
const Quest* QuestHelper::GetQuest(int32_t id) {
  const Config* config = Config::Instance();
  if (!config) return nullptr;
  for (const Quest& q : config->quests)
    if (q.id == id) return &q;
  return nullptr;
}

void QuestHelper::AddProgress(EnemyType et, int32_t progress) {
  const std::optional<int32_t> id = KillQuestId(et);
  if (id) AddProgress(*id, progress);
}

void QuestHelper::AddProgress(int32_t questId, int32_t progress) {
  const Quest* q = GetQuest(questId);
  if (!q) {
    platform::log::ErrorF("No quest with id {} in the configuration; its progress is not counted",
                          questId);
    return;
  }
  AddProgress(*q, progress);
}

void QuestHelper::AddProgress(const Quest& q, int32_t progress) {
  Player& player = Player::Instance();
  // Points into the player's vector; nothing is inserted between the search and the update, so it
  // stays valid.
  QuestProgress* record = nullptr;
  for (QuestProgress& p : player.questProgress) {
    if (p.questId == q.id) {
      record = &p;
      break;
    }
  }
  if (record) {
    record->progress = SatAdd(record->progress, progress);
  } else {
    // A first defeat counted as 1 for quest 4 creates the record {4, 1, false}.
    player.questProgress.push_back({q.id, progress, false});
  }
  Player::Save(player);
}

void QuestHelper::ClearProgress() {
  Player& player = Player::Instance();
  player.questProgress.clear();
  Player::Save(player);
}

// Each call looks up and saves on its own, so a missing definition skips just that quest.
void QuestHelper::AddLevelQuestProgress() {
  AddProgress(1, 1);
  AddProgress(2, 1);
  AddProgress(3, 1);
}

}  // namespace game
