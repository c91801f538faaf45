#include "screens/achievement.h"

#include <algorithm>

#include <fmt/format.h>

#include "content/config.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/ui/button.h"
#include "platform/text/texts.h"
#include "profile/player.h"
#include "screens/panel_helpers.h"

namespace game {

using namespace platform;

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

int32_t Claimed() { return static_cast<int32_t>(Player::Instance().completedAchievementId.size()); }

}  // namespace

Achievement::Achievement() {
  SetTables();
  const auto level = [] { return Player::Instance().CurLevelIndex(); };
  const auto claims = [] { return Player::Instance().claimDailyRewardCounts; };
  const auto skins = [] { return static_cast<int32_t>(Player::Instance().ownedSkinId.size()); };
  const std::function<int32_t()> sources[COUNT] = {level,  level,  level,  level, level,
                                                   claims, claims, claims, skins, skins};
  for (int j = 0; j < COUNT; ++j) {
    cur.push_back(sources[j]);
    conditions.push_back(
        [this, j] { return cur[static_cast<size_t>(j)]() >= progresses[static_cast<size_t>(j)]; });
  }
}

void Achievement::SetTables() {
  progresses = {50, 200, 500, 1000, 2000, 10, 20, 30, 5, 10};
  // The titles say the targets: levels reached, sign-ins, skins owned.
  const char* kinds[] = {"achievement.reach_level", "achievement.reach_level",
                         "achievement.reach_level", "achievement.reach_level",
                         "achievement.reach_level", "achievement.sign_in",
                         "achievement.sign_in",     "achievement.sign_in",
                         "achievement.own_skins",   "achievement.own_skins"};
  requirements.clear();
  for (size_t j = 0; j < progresses.size(); ++j)
    requirements.push_back(platform::TrCount(kinds[j], progresses[j], progresses[j]));
}

int32_t Achievement::BonusSkinId(int k) {
  const Config* config = Config::Instance();
  if (!config) return 0;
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
  if (Image* bar = progressBar.Get()) bar->fillAmount = static_cast<float>(claimed) / COUNT;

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
    if (Element* parent = e->Parent())
      panel::Show(parent, fmt::format("Done{}", k + 1), Contains(player.ownedSkinId, id));
    panel::Rebind(e->GetComponent<Button>(), [self, k] {
      if (Achievement* a = self.Get()) a->TakeSkin(k);
    });
  }

  bool notice = false;
  for (int j = 0; j < COUNT && static_cast<size_t>(j) < items.size(); ++j) {
    Element* card = items[static_cast<size_t>(j)].Get();
    if (!card) continue;
    const size_t n = static_cast<size_t>(j);
    const bool done = Contains(player.completedAchievementId, j);
    panel::Show(card, "Done", done);
    panel::Show(card, "Button", !done);
    panel::Rebind(panel::ButtonAt(card, "Button/ClaimButtonActive"), [self, j] {
      if (Achievement* a = self.Get()) a->Claim(j);
    });
    const int32_t value = cur[n]();
    panel::SetText(card, "ProgressBar/Title", requirements[n]);
    panel::SetText(card, "ProgressBar/Number", fmt::format("{}/{}", value, progresses[n]));
    panel::SetFill(card, "ProgressBar/Progress", panel::FillOf(value, progresses[n]));
    panel::SetText(card, "Button/Bonus", std::to_string(n < bonuses.size() ? bonuses[n] : 0));
    const bool met = conditions[n]();
    panel::Show(card, "Button/ClaimButtonDeactive", !met);
    notice |= met && !done;
  }
  if (notice)
    if (Element* b = questBtn.Get()) panel::Show(b, "Noti", true);
}

void Achievement::Claim(int j) {
  Player& player = Player::Instance();
  const size_t n = static_cast<size_t>(j);
  // A press that slipped past the layout, or a second one in the same frame, pays nothing.
  if (j < 0 || j >= COUNT || Contains(player.completedAchievementId, j) || !conditions[n]()) return;
  player.completedAchievementId.push_back(j);
  player.SetCoin(player.Coin() + (n < bonuses.size() ? bonuses[n] : 0));
  Player::Save();
  Refresh();
}

void Achievement::TakeSkin(int k) {
  Player& player = Player::Instance();
  const int32_t id = BonusSkinId(k);
  if (id == 0 || Contains(player.ownedSkinId, id)) return;
  if (Claimed() < SKIN_THRESHOLDS[static_cast<size_t>(k)]) return;
  player.ownedSkinId.push_back(id);
  Refresh();
  Player::Save();
}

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
