/*
 * Works out a valid version of each part of a profile, writes it into the same object and collects
 * a text line for each correction. Single numbers go through one helper that acts only on a
 * difference. Skins, achievements and castles are built as fresh values and compared with the
 * stored ones, so a sound profile passes through without a line. The order matters for skins: the
 * owned list is settled before the worn skin is checked against it. Nothing is saved here; the
 * caller receives the lines.
 */
#include "profile/profile_repair.h"

#include <fmt/format.h>
#include <algorithm>

#include "content/config.h"
#include "profile/player.h"
#include "profile/world.h"

namespace game {

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives text such as "[1,2]", used for id lists and for the building levels of a castle.
std::string List(const std::vector<int32_t>& ids) {
  return fmt::format("[{}]", fmt::join(ids, ","));
}

// Keeps the first of each id that `keep` accepts, in order.
std::vector<int32_t> Filtered(const std::vector<int32_t>& ids, auto keep) {
  std::vector<int32_t> out;
  for (int32_t id : ids)
    if (keep(id) && !Contains(out, id)) out.push_back(id);
  return out;
}

}  // namespace

std::vector<std::string> ProfileRepair::Repair(Player& p, const Config* config) {
  std::vector<std::string> repairs;
  // The line is formatted before the assignment, since it needs the old value. Callers may pass a
  // value that is already right as `fixed`; then nothing happens.
  auto fixInt = [&](const char* name, auto& value, auto fixed) {
    if (value == fixed) return;
    repairs.push_back(fmt::format("{} {} -> {}", name, value, fixed));
    value = fixed;
  };

  fixInt("curLevelIndex", p.curLevelIndex, std::max<int32_t>(p.curLevelIndex, 1));
  // Without a config, the table of a default-constructed Config sets the number of days.
  const size_t days = config ? config->sevenDayRewards.size() : Config().sevenDayRewards.size();
  // With 7 days, index 6 is kept and 7 or -1 becomes 0. The minimum of 1 keeps index 0 acceptable
  // even when the reward table is empty.
  const bool dayKnown = p.claimDailyRewardIndex >= 0 &&
                        static_cast<size_t>(p.claimDailyRewardIndex) < std::max<size_t>(days, 1);
  fixInt("claimDailyRewardIndex", p.claimDailyRewardIndex, dayKnown ? p.claimDailyRewardIndex : 0);
  fixInt("claimDailyRewardCounts", p.claimDailyRewardCounts,
         std::max<int32_t>(p.claimDailyRewardCounts, 0));
  fixInt("coin", p.coin, std::max<int32_t>(p.coin, 0));

  // Skins: owned ones that exist, each once; the worn one among them.
  auto skinExists = [&](int32_t id) {
    if (!config) return true;
    return std::any_of(config->skins.begin(), config->skins.end(),
                       [id](const Skin& s) { return s.id == id; });
  };
  const int32_t initialSkin = config ? config->playerInitSkinId : Config().playerInitSkinId;
  std::vector<int32_t> owned = Filtered(p.ownedSkinId, skinExists);
  // From here on the owned list is never empty, which the front() call below depends on.
  if (owned.empty()) owned.push_back(initialSkin);
  if (owned != p.ownedSkinId) {
    repairs.push_back(fmt::format("ownedSkinId {} -> {}", List(p.ownedSkinId), List(owned)));
    p.ownedSkinId = owned;
  }
  if (!Contains(p.ownedSkinId, p.curSkinId) || !skinExists(p.curSkinId)) {
    // Prefers the initial skin if it is owned, otherwise the first owned one: with skins [3,5]
    // owned, initial skin 1 and worn skin 9, the player ends up wearing 3.
    const int32_t worn = Contains(p.ownedSkinId, initialSkin) ? initialSkin : p.ownedSkinId.front();
    fixInt("curSkinId", p.curSkinId, worn);
  }

  // Order is kept, so [2,2,12,0] becomes [2,0].
  const std::vector<int32_t> achievements = Filtered(p.completedAchievementId, [](int32_t index) {
    return index >= 0 && index < ACHIEVEMENT_COUNT;
  });
  if (achievements != p.completedAchievementId) {
    repairs.push_back(fmt::format("completedAchievementId {} -> {}", List(p.completedAchievementId),
                                  List(achievements)));
    p.completedAchievementId = achievements;
  }

  // The world map: its six castles in their order, each of seven buildings of levels 0 to 5.
  // A castle found under its name keeps the levels of the buildings it has.
  World world;
  // Levels are copied into a newly built World, so castles or buildings absent from the profile
  // keep their starting state, and unknown names or surplus buildings are left behind. A stored
  // level of 9 becomes 5 and -1 becomes 0. If a name occurs twice, the first castle counts.
  for (Castle& castle : world.castles) {
    const auto stored = std::find_if(p.world.castles.begin(), p.world.castles.end(),
                                     [&](const Castle& c) { return c.name == castle.name; });
    if (stored == p.world.castles.end()) continue;
    for (size_t b = 0; b < castle.buildings.size() && b < stored->buildings.size(); ++b)
      castle.buildings[b].index =
          std::clamp<int32_t>(stored->buildings[b].index, 0, MAX_BUILDING_LEVEL);
  }
  auto describe = [](const World& w) {
    std::vector<std::string> castles;
    for (const Castle& c : w.castles) {
      std::vector<int32_t> levels;
      for (const Building& b : c.buildings) levels.push_back(b.index);
      castles.push_back(c.name + List(levels));
    }
    return fmt::format("{}", fmt::join(castles, " "));
  };
  // The texts cover castle names, their order and building levels, so these decide whether the
  // world is replaced. Both are made before the move empties `world`.
  const std::string before = describe(p.world), after = describe(world);
  if (before != after) {
    repairs.push_back(fmt::format("world.castles {} -> {}", before, after));
    p.world = std::move(world);
  }

  // Quest records: one per defined quest, progress not below 0.
  std::vector<QuestProgress> quests;
  std::vector<int32_t> dropped;
  // The first record of an id wins. Stored ids 2, 2, 99 with no quest 99 defined leave one record
  // and report [2,99] as dropped; without a config, 99 stays and only the second 2 goes.
  for (const QuestProgress& q : p.questProgress) {
    const bool defined = !config || std::any_of(config->quests.begin(), config->quests.end(),
                                                [&](const Quest& d) { return d.id == q.questId; });
    const bool seen = std::any_of(quests.begin(), quests.end(),
                                  [&](const QuestProgress& k) { return k.questId == q.questId; });
    if (!defined || seen) {
      dropped.push_back(q.questId);
      continue;
    }
    quests.push_back(q);
    if (quests.back().progress < 0) {
      repairs.push_back(fmt::format("questProgress {} progress {} -> 0", q.questId, q.progress));
      quests.back().progress = 0;
    }
  }
  if (!dropped.empty()) {
    repairs.push_back(fmt::format("questProgress records of quests {} dropped", List(dropped)));
  }
  // Assigned without a comparison, because corrected progress values exist only in the new list.
  p.questProgress = std::move(quests);
  return repairs;
}

}  // namespace game
