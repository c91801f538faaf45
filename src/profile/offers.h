#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

class Player;
struct Castle;
struct Skin;

/// What the player can pay for or claim at this moment, derived from the profile and the
/// configuration and never stored. Every price button, claim button and notice mark of the home
/// screen asks here, so a mark and the button it points at cannot disagree; the screen redraws
/// them whenever the profile changes (Player::OnChanged).
namespace offers {

/// Highest build level of a building.
inline constexpr int MAX_BUILD_LEVEL = 5;
/// Coins to raise a building from `level` to the next.
constexpr int32_t BuildPrice(int level) { return level * 500 + 1000; }
/// The level of building `building` of `castle` as the map shows it: stored levels outside 0
/// to 5 count as the nearest end, a missing building as 0.
int BuildingLevel(const Castle& castle, int building);
/// Whether building `building` of castle `castle` can be raised now: not finished, and the
/// balance covers its price.
bool CanBuild(const Player& p, size_t castle, int building);
/// The first building of castle `castle` that can be raised now; -1 when none can.
int FirstBuildable(const Player& p, size_t castle);
/// Whether any building of any castle can be raised now.
bool AnyBuildable(const Player& p);

/// Whether `skin` can be bought now: a coin skin, not owned, and the balance covers it.
bool CanBuySkin(const Player& p, const Skin& skin);
/// Whether any skin of the configuration can be bought now.
bool AnySkinToBuy(const Player& p);

/// Whether today's sign-in reward can be claimed: a new day began since the last claim.
bool SignInClaimable(const Player& p);

/// Whether quest `questId` can be claimed now: its goal is met and it is not claimed yet, on
/// the quests' day (a new day clears every quest at the panel's first look). The three level
/// quests count the first one's progress, as their card does.
bool QuestClaimable(const Player& p, int32_t questId);
/// The level quest the quests panel offers now: 1 until it is claimed, then 2, then 3.
int32_t CurrentLevelQuest(const Player& p);
/// Whether a card of the quests panel can be claimed: the current level quest or a kill quest.
bool AnyQuestClaimable(const Player& p);

/// The ten achievements: what each counts and the goal that meets it.
struct AchievementRule {
  enum class Counts { Level, SignIns, Skins } counts;
  int32_t target;
};
inline constexpr std::array<AchievementRule, 10> ACHIEVEMENTS{{
    {AchievementRule::Counts::Level, 50},
    {AchievementRule::Counts::Level, 200},
    {AchievementRule::Counts::Level, 500},
    {AchievementRule::Counts::Level, 1000},
    {AchievementRule::Counts::Level, 2000},
    {AchievementRule::Counts::SignIns, 10},
    {AchievementRule::Counts::SignIns, 20},
    {AchievementRule::Counts::SignIns, 30},
    {AchievementRule::Counts::Skins, 5},
    {AchievementRule::Counts::Skins, 10},
}};
/// The value achievement `j` counts now (the next level's number, sign-ins made, skins owned).
int32_t AchievementValue(const Player& p, int j);
bool AchievementMet(const Player& p, int j);
/// Met and not claimed yet.
bool AchievementClaimable(const Player& p, int j);
bool AnyAchievementClaimable(const Player& p);

}  // namespace offers
}  // namespace game
