#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/json.h"
#include "profile/hook_list.h"
#include "profile/preferences.h"
#include "profile/quest_progress.h"
#include "profile/world.h"

namespace game {

/// The persistent player profile: one per process, reached through Instance(), stored as
/// compact JSON under KeyHelper::PLAYER_DATA_KEY and written back whole after every change.
/// The members are the document's members, in this order.
///
/// The property setters run the hooks below, through which the screen components that show
/// the value refresh themselves (coin labels, settings panels, hero renderers, the sign-in
/// panel), hidden ones included, and then save. The profile knows no screen component.
class Player {
 public:
  std::string name;
  /// A random UUID made with the profile.
  std::string id;
  std::string country;
  int32_t curLevelIndex = 1;
  int32_t claimDailyRewardIndex = 0;
  /// Sign-in rewards ever claimed.
  int32_t claimDailyRewardCounts = 0;
  int64_t lastClaimTimeStamp = 0;
  int32_t curSkinId = 1;
  std::vector<int32_t> ownedSkinId;
  std::vector<int32_t> completedAchievementId;
  World world;
  std::vector<QuestProgress> questProgress;
  /// Kept in the document; nothing reads it.
  int64_t lastQuestRefreshTimeStamp = 0;
  game::Preferences preferences;
  int32_t coin = 500;

  /// A new profile: a new id, the configuration's starting coins and skin (owned and worn),
  /// six unbuilt castles, every preference on.
  Player();

  /// The current profile; on first use read from the store, or created and saved when the
  /// store has none. A stored document that cannot be read is kept under a backup key and
  /// replaced by a new profile; members of the wrong type get their defaults, values out of
  /// their range are repaired (ProfileRepair), the original kept under a backup key too and
  /// the result saved. When the store cannot read the document at all, a new profile is played
  /// but never saved, so the stored one is not overwritten (SaveGuard).
  static Player& Instance();
  /// Whether a current profile is held (Instance() would not read the store).
  static bool IsLoaded();
  /// Saves the current profile (creating it first if there is none).
  static void Save();
  /// Stores `p` and makes it the current profile (a copy of it, when `p` is not the current
  /// profile object). A write the store refuses leaves the profile unsaved, to be saved again
  /// later, and tells the player (SaveGuard).
  static void Save(Player& p);
  /// Deletes the stored document and forgets the current profile: the next Instance() makes a
  /// new one. References to the old profile dangle afterwards.
  static void Reset();
  /// Forgets the current profile without touching the store (tests, a restarted engine).
  static void ForgetCurrent();

  int32_t CurLevelIndex() const { return curLevelIndex; }
  /// Stores `value` (at least 1), saves, then updates the leaderboard.
  void SetCurLevelIndex(int32_t value);
  int32_t ClaimDailyRewardIndex() const { return claimDailyRewardIndex; }
  /// Stores `value`, or 0 once it reaches the number of sign-in days; refreshes the sign-in
  /// panel (OnClaimUIChanged); counts one more claim; saves.
  void SetClaimDailyRewardIndex(int32_t value);
  int64_t LastClaimTimeStamp() const { return lastClaimTimeStamp; }
  /// Refreshes the sign-in panel (OnClaimUIChanged), then saves.
  void SetLastClaimTimeStamp(int64_t value);
  int32_t CurSkinId() const { return curSkinId; }
  /// Refreshes every hero renderer (OnCurSkinChanged), then saves.
  void SetCurSkinId(int32_t value);
  game::Preferences& Preferences() { return preferences; }
  const game::Preferences& Preferences() const { return preferences; }
  /// Refreshes every settings panel (OnPreferencesChanged), then saves.
  void SetPreferences(const game::Preferences& value);
  int32_t Coin() const { return coin; }
  /// Shows `value` on every coin label (OnCoinChanged), then saves.
  void SetCoin(int32_t value);
  /// Every gain and every spending of coins: adds `amount` (negative to spend) to the balance,
  /// held between 0 and the largest balance instead of wrapping, then as SetCoin.
  void AddCoins(int32_t amount);

  /// Refreshes of the components that show the profile, run by the setters before they save.
  /// The components live in modules above this one, so they are wired in where the game's
  /// types are registered, each hook under its component's name (setting a name again
  /// replaces it):
  ///
  ///   Player::OnCurSkinChanged.Set("HeroRenderer", [](int32_t id) {
  ///     for (auto* r : UtilHelper::FindObjectsOfTypeAll<HeroRenderer>()) r->UpdateRenderer(id);
  ///   });
  ///
  /// OnCoinChanged runs with the new balance (coin labels); OnPreferencesChanged after any
  /// preference changed (settings panels); OnCurSkinChanged with the new skin id (hero
  /// renderers); OnClaimUIChanged after a change of the sign-in index or time stamp (the
  /// sign-in panel's UpdateClaimUI). OnChanged runs after every save, and so after every
  /// change of the profile, which is saved at once (what the screen derives from the whole
  /// profile: what can be bought, built and claimed).
  inline static HookList<int32_t> OnCoinChanged;
  inline static HookList<> OnPreferencesChanged;
  inline static HookList<int32_t> OnCurSkinChanged;
  inline static HookList<> OnClaimUIChanged;
  inline static HookList<> OnChanged;

 private:
  static std::unique_ptr<Player>& Current();
};

FLOORBOUND_JSON_FIELDS(Player, name, id, country, curLevelIndex, claimDailyRewardIndex,
                       claimDailyRewardCounts, lastClaimTimeStamp, curSkinId, ownedSkinId,
                       completedAchievementId, world, questProgress, lastQuestRefreshTimeStamp,
                       preferences, coin)

}  // namespace game
