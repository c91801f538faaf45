/*
 * Answers what the player can build, buy or claim right now, from the Player, the Config and the
 * achievement table, changing none of them. Per-item tests hold the rules, and the broader checks
 * run them over the candidates until one passes. A missing Config leaves no skins to buy, and
 * quests or buildings that cannot be found count as unavailable.
 */
#include "profile/offers.h"

#include <algorithm>

#include "content/config.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "profile/util_helper.h"

namespace game::offers {

namespace {

bool Owns(const Player& p, int32_t id) {
  return std::find(p.ownedSkinId.begin(), p.ownedSkinId.end(), id) != p.ownedSkinId.end();
}

const QuestProgress* Record(const Player& p, int32_t questId) {
  for (const QuestProgress& r : p.questProgress)
    if (r.questId == questId) return &r;
  return nullptr;
}

bool IsLevelQuest(int32_t questId) { return questId >= 1 && questId <= 3; }

}  // namespace

int BuildingLevel(const Castle& castle, int building) {
  if (building < 0 || building >= static_cast<int>(castle.buildings.size())) return 0;
  // Clamping keeps a stored level outside the range usable: -2 reads as 0, and anything above
  // MAX_BUILD_LEVEL reads as the maximum.
  return std::clamp(castle.buildings[static_cast<size_t>(building)].index, 0, MAX_BUILD_LEVEL);
}

bool CanBuild(const Player& p, size_t castle, int building) {
  if (castle >= p.world.castles.size()) return false;
  const Castle& c = p.world.castles[castle];
  // Checked here as well because BuildingLevel gives 0 for a missing building, which would
  // otherwise pass for one not yet built.
  if (building < 0 || building >= static_cast<int>(c.buildings.size())) return false;
  const int level = BuildingLevel(c, building);
  // The level test comes first, so BuildPrice is never asked for a price beyond the last level.
  return level < MAX_BUILD_LEVEL && p.Coin() >= BuildPrice(level);
}

int FirstBuildable(const Player& p, size_t castle) {
  if (castle >= p.world.castles.size()) return -1;
  const int count = static_cast<int>(p.world.castles[castle].buildings.size());
  for (int b = 0; b < count; ++b)
    if (CanBuild(p, castle, b)) return b;
  return -1;
}

bool AnyBuildable(const Player& p) {
  for (size_t k = 0; k < p.world.castles.size(); ++k)
    if (FirstBuildable(p, k) >= 0) return true;
  return false;
}

bool CanBuySkin(const Player& p, const Skin& skin) {
  return skin.type == SkinType::Coin && !Owns(p, skin.id) && p.Coin() >= skin.price;
}

bool AnySkinToBuy(const Player& p) {
  const Config* config = Config::Instance();
  if (!config) return false;
  return std::any_of(config->skins.begin(), config->skins.end(),
                     [&](const Skin& s) { return CanBuySkin(p, s); });
}

bool SignInClaimable(const Player& p) { return UtilHelper::IsGreaterDay(p.LastClaimTimeStamp()); }

bool QuestClaimable(const Player& p, int32_t questId) {
  // A new day clears every quest the moment the panel looks: nothing of yesterday is due.
  if (UtilHelper::IsGreaterDay(p.lastQuestRefreshTimeStamp)) return false;
  const Quest* q = QuestHelper::GetQuest(questId);
  const QuestProgress* r = Record(p, questId);
  if (!q || !r || r->claimed) return false;
  // Quests 1 to 3 share the progress counted in quest 1's record, while each keeps its own claimed
  // flag. With quest 1 at progress 4, a quest 2 requiring 4 is claimable even if its own record
  // shows 0.
  const QuestProgress* counted = IsLevelQuest(questId) ? Record(p, 1) : r;
  return counted && counted->progress >= q->requirement;
}

// The level quests are taken in order, each coming up once the one before is claimed. 3 is
// returned even after it is claimed; QuestClaimable then turns it down.
int32_t CurrentLevelQuest(const Player& p) {
  const QuestProgress* p1 = Record(p, 1);
  if (!p1 || !p1->claimed) return 1;
  const QuestProgress* p2 = Record(p, 2);
  if (!p2 || !p2->claimed) return 2;
  return 3;
}

bool AnyQuestClaimable(const Player& p) {
  if (QuestClaimable(p, CurrentLevelQuest(p))) return true;
  const Config* config = Config::Instance();
  if (!config) return false;
  return std::any_of(config->quests.begin(), config->quests.end(), [&](const Quest& q) {
    // Level quests are skipped because only the current one, tested above, may count; a later one
    // could already have enough shared progress.
    return !IsLevelQuest(q.id) && QuestClaimable(p, q.id);
  });
}

int32_t AchievementValue(const Player& p, int j) {
  if (j < 0 || j >= static_cast<int>(ACHIEVEMENTS.size())) return 0;
  switch (ACHIEVEMENTS[static_cast<size_t>(j)].counts) {
    case AchievementRule::Counts::Level:
      return p.CurLevelIndex();
    case AchievementRule::Counts::SignIns:
      return p.claimDailyRewardCounts;
    case AchievementRule::Counts::Skins:
      return static_cast<int32_t>(p.ownedSkinId.size());
  }
  return 0;
}

bool AchievementMet(const Player& p, int j) {
  // AchievementValue gives 0 for a bad index, so the range must be tested again before the table
  // is read for the target.
  if (j < 0 || j >= static_cast<int>(ACHIEVEMENTS.size())) return false;
  return AchievementValue(p, j) >= ACHIEVEMENTS[static_cast<size_t>(j)].target;
}

// The position in ACHIEVEMENTS doubles as the id recorded in completedAchievementId, so reordering
// the table would attach old claims to other achievements.
bool AchievementClaimable(const Player& p, int j) {
  const auto& done = p.completedAchievementId;
  return AchievementMet(p, j) && std::find(done.begin(), done.end(), j) == done.end();
}

bool AnyAchievementClaimable(const Player& p) {
  for (int j = 0; j < static_cast<int>(ACHIEVEMENTS.size()); ++j)
    if (AchievementClaimable(p, j)) return true;
  return false;
}

}  // namespace game::offers
