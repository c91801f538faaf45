/*
 * Runs a panel of achievement cards that pay coins and of skins unlocked by the number of claims.
 * The constructor builds one value reader and one condition per achievement, both of which look at
 * the live profile when called. Refresh draws everything from them and binds the buttons to Claim
 * and TakeSkin. Those two check the profile again before changing it, so what is on screen never
 * decides a reward.
 */
#include "screens/achievement.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/config.h"
#include "panels/panel_helpers.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "platform/ui/button.h"
#include "profile/offers.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"
#include "screens/daily_quest.h"
#include "screens/reward_fx.h"

namespace game {

using namespace platform;

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Counts list entries, so an id stored twice would count as two claims toward the bar and the skin
// thresholds.
int32_t Claimed() { return static_cast<int32_t>(Player::Instance().completedAchievementId.size()); }

}  // namespace

// The index is captured by value, as each closure outlives its loop pass. The conditions look up
// the target when called, so they follow the tables SetTables rebuilds; those need at least COUNT
// rules.
Achievement::Achievement() {
  SetTables();
  for (int j = 0; j < COUNT; ++j) {
    cur.push_back([j] { return offers::AchievementValue(Player::Instance(), j); });
    conditions.push_back(
        [this, j] { return cur[static_cast<size_t>(j)]() >= progresses[static_cast<size_t>(j)]; });
  }
}

void Achievement::SetTables() {
  // Cleared first because Refresh calls this again: appended rows would leave the old titles and
  // targets at the front.
  progresses.clear();
  requirements.clear();
  using Counts = offers::AchievementRule::Counts;
  for (const offers::AchievementRule& rule : offers::ACHIEVEMENTS) {
    progresses.push_back(rule.target);
    // The title says the target: a level reached, sign-ins made, skins owned.
    const char* key = rule.counts == Counts::Level     ? "achievement.reach_level"
                      : rule.counts == Counts::SignIns ? "achievement.sign_in"
                                                       : "achievement.own_skins";
    requirements.push_back(platform::TrCount(key, rule.target, rule.target));
  }
}

int32_t Achievement::BonusSkinId(int k) {
  const Config* config = Config::Instance();
  if (!config) return 0;
  // Only achievement skins advance this counter, since the type is tested first. For k = 1 the
  // first such skin is passed over at 0 and the second is returned at 1.
  int seen = 0;
  for (const Skin& s : config->skins)
    if (s.type == SkinType::Achievement && seen++ == k) return s.id;
  return 0;
}

void Achievement::Refresh() {
  SetTables();
  Player& player = Player::Instance();
  const int32_t claimed = Claimed();
  if (Label* text = progressText.Get()) text->SetText(Tr("achievement.progress", claimed, 10));
  // The cast comes before the division: 3 claimed gives 0.3, where whole numbers would give 0.
  if (Image* bar = progressBar.Get()) bar->fillAmount = static_cast<float>(claimed) / COUNT;

  // The handlers hold this reference and test it on each press, so a press after the panel is gone
  // does nothing.
  const Ref<Achievement> self(this);
  for (int k = 0; k < static_cast<int>(SKIN_THRESHOLDS.size()); ++k) {
    SkeletonGraphic* picture = static_cast<size_t>(k) < skinBonus.size()
                                   ? skinBonus[static_cast<size_t>(k)].Get()
                                   : nullptr;
    if (!picture) continue;
    const int32_t id = BonusSkinId(k);
    // A panel that was never shown has not built its pictures yet.
    picture->initialSkinName = fmt::format("captain{}", id);
    picture->Initialize(false);
    picture->SetSkin(picture->initialSkinName);
    picture->SetToSetupPose();
    picture->Refresh();
    Element* e = picture->GetElement();
    // The marks are numbered from 1: bonus 0 has "Done1".
    if (Element* parent = e->Parent())
      panel::Show(parent, fmt::format("Done{}", k + 1), Contains(player.ownedSkinId, id));
    panel::Rebind(e->GetComponent<Button>(), [self, k] {
      if (Achievement* a = self.Get()) a->TakeSkin(k);
    });
  }

  // Stops at the shorter of COUNT and the cards the design supplies.
  for (int j = 0; j < COUNT && static_cast<size_t>(j) < items.size(); ++j) {
    Element* card = items[static_cast<size_t>(j)].Get();
    if (!card) continue;
    const size_t n = static_cast<size_t>(j);
    const bool done = Contains(player.completedAchievementId, j);
    panel::Show(card, "Done", done);
    panel::Show(card, "Button", !done);
    panel::Rebind(panel::ButtonAt(card, "Button/ClaimButtonActive"), [self, j] {
      AudioHelper::Click();
      if (Achievement* a = self.Get()) a->Claim(j);
    });
    // The count never passes the goal: a met goal is a full bar with its done mark.
    const int32_t value = cur[n]();
    const bool met = conditions[n]();
    panel::SetText(card, "ProgressBar/Title", requirements[n]);
    // A value of 12 against a target of 10 reads "10/10".
    panel::SetText(card, "ProgressBar/Number",
                   fmt::format("{}/{}", std::min(value, progresses[n]), progresses[n]));
    panel::SetFill(card, "ProgressBar/Progress", panel::FillOf(value, progresses[n]));
    panel::Show(card, "ProgressBar/Check", met);
    panel::SetText(card, "Button/Bonus", std::to_string(n < bonuses.size() ? bonuses[n] : 0));
    panel::Show(card, "Button/ClaimButtonDeactive", !met);
  }
  // The mark follows what can be claimed, off once the last one is; a button it shares with
  // the quests panel stays on while a quest can be claimed.
  bool notice = offers::AnyAchievementClaimable(player);
  // The search includes hidden elements, so a closed quests panel still keeps the shared mark on.
  if (const DailyQuest* quests = UtilHelper::FindObjectOfTypeAll<DailyQuest>();
      quests && quests->questBtn == questBtn)
    notice = notice || offers::AnyQuestClaimable(player);
  if (Element* b = questBtn.Get()) panel::Show(b, "Noti", notice);
}

void Achievement::Claim(int j) {
  Player& player = Player::Instance();
  // A negative index wraps to a huge number here, but the range check returns before it is used.
  const size_t n = static_cast<size_t>(j);
  // A press that slipped past the layout, or a second one in the same frame, pays nothing.
  if (j < 0 || j >= COUNT || !offers::AchievementClaimable(player, j)) return;
  // Recorded before the coins are added, so anything AddCoins sets off already sees this
  // achievement as claimed.
  player.completedAchievementId.push_back(j);
  // The design may supply fewer bonuses than achievements; one without an entry is still claimed,
  // for 0 coins.
  player.AddCoins(n < bonuses.size() ? bonuses[n] : 0);
  platform::log::InfoF("Achievement {} claimed", j);
  if (n < items.size())
    if (Element* card = items[n].Get()) RewardFx::CoinsFrom(panel::At(card, "Button"));
}

void Achievement::TakeSkin(int k) {
  Player& player = Player::Instance();
  const int32_t id = BonusSkinId(k);
  // Id 0 means the configuration has no skin for this bonus, or is not there at all.
  if (id == 0 || Contains(player.ownedSkinId, id)) return;
  // Claims are compared, not spent: with 5 claimed, bonus 0 (3 needed) can be taken and bonus 1 (6
  // needed) cannot. Taking one leaves the count as it is.
  if (Claimed() < SKIN_THRESHOLDS[static_cast<size_t>(k)]) return;
  player.ownedSkinId.push_back(id);
  Player::Save();
  platform::log::InfoF("Skin {} taken for achievements", id);
  // The skin is owned and the save requested by now; a missing picture only skips the effect.
  if (static_cast<size_t>(k) < skinBonus.size())
    if (SkeletonGraphic* picture = skinBonus[static_cast<size_t>(k)].Get())
      RewardFx::CelebrateAt(picture->GetElement(), platform::Tr(WEAR_HINT));
}

// Registers the members the design fills in. The titles, targets, value readers and conditions are
// left out because the code builds them itself.
void Achievement::Reflect(TypeBuilder<Achievement>& t) {
  t.Field("items", &Achievement::items)
      .Field("skinBonus", &Achievement::skinBonus)
      .Field("questBtn", &Achievement::questBtn)
      .Field("progressBar", &Achievement::progressBar)
      .Field("progressText", &Achievement::progressText)
      .Field("bonuses", &Achievement::bonuses)
      .Method("Refresh", &Achievement::Refresh);
}

}  // namespace game
