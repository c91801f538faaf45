#include "screens/daily_quest.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/quest.h"
#include "panels/panel_helpers.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "profile/offers.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"
#include "screens/reward_fx.h"

namespace game {

using namespace platform;

namespace {

// Linear search by id. The result points into the profile's own list, so look it up again after a
// call that may add or clear records.
QuestProgress* Record(int32_t questId) {
  for (QuestProgress& r : Player::Instance().questProgress)
    if (r.questId == questId) return &r;
  return nullptr;
}

bool HasRecord(int32_t questId) { return Record(questId) != nullptr; }

/// Draws quest `q` with `progress` on a card. The count never passes the goal: a met goal is a
/// full bar with its done mark.
void Fill(Element* card, const Quest& q, int32_t progress, bool done) {
  if (Image* image = panel::ImageAt(card, "Image")) image->picture = q.questImg;
  // The quest's info is a key of the string table; its number is the requirement.
  panel::SetText(card, "ProgressBar/Title", TrCount(q.info, q.requirement, q.requirement));
  panel::SetText(card, "Button/Bonus", std::to_string(q.bonus));
  panel::SetFill(card, "ProgressBar/Progress", panel::FillOf(progress, q.requirement));
  const bool met = progress >= q.requirement;
  panel::SetText(card, "ProgressBar/Number",
                 fmt::format("{}/{}", std::min(progress, q.requirement), q.requirement));
  panel::Show(card, "ProgressBar/Check", met);
  panel::Show(card, "Done", done);
  panel::Show(card, "Button", !done);
  panel::Show(card, "Button/ClaimButtonDeactive", !met);
}

}  // namespace

void DailyQuest::Update() {
  if (Label* label = countdown.Get()) label->text = CountdownText();
}

std::string DailyQuest::CountdownText() {
  return Tr("daily_quest.countdown", FormatCountdown(UtilHelper::SecondsToTomorrow()));
}

int32_t DailyQuest::CurrentLevelQuest() { return offers::CurrentLevelQuest(Player::Instance()); }

void DailyQuest::Refresh() {
  Player& player = Player::Instance();
  // The progress of a day lasts until the first look at the quests on a later day, whether
  // or not the sign-in reward was claimed in between.
  if (UtilHelper::IsGreaterDay(player.lastQuestRefreshTimeStamp)) {
    player.lastQuestRefreshTimeStamp = UtilHelper::NowTimeStamp();
    QuestHelper::ClearProgress();  // saves the new stamp too
  }
  if (!HasRecord(1) && !HasRecord(2) && !HasRecord(3)) {
    QuestHelper::AddProgress(1, 0);
    QuestHelper::AddProgress(2, 0);
    QuestHelper::AddProgress(3, 0);
  }

  const Ref<DailyQuest> self(this);
  if (!items.empty()) {
    Element* card = items[0].Get();
    const int32_t c = CurrentLevelQuest();
    const Quest* q = QuestHelper::GetQuest(c);
    const QuestProgress* p1 = Record(1);
    const QuestProgress* p3 = Record(3);
    if (card && q) {
      Fill(card, *q, p1 ? p1->progress : 0, p3 && p3->claimed);
      panel::Rebind(panel::ButtonAt(card, "Button/ClaimButtonActive"), [self] {
        AudioHelper::Click();
        if (DailyQuest* d = self.Get()) d->Claim(0, CurrentLevelQuest());
      });
    } else if (card) {
      log::Error(fmt::format("DailyQuest: no definition of quest {}", c));
    }
  }
  for (size_t k = 1; k < items.size(); ++k) {
    Element* card = items[k].Get();
    const int32_t id = static_cast<int32_t>(k) + 3;
    const Quest* q = QuestHelper::GetQuest(id);
    if (!card || !q) {
      if (card) log::Error(fmt::format("DailyQuest: no definition of quest {}", id));
      continue;
    }
    if (!HasRecord(id)) QuestHelper::AddProgress(id, 0);
    const QuestProgress* r = Record(id);
    Fill(card, *q, r ? r->progress : 0, r && r->claimed);
    panel::Rebind(panel::ButtonAt(card, "Button/ClaimButtonActive"), [self, k, id] {
      AudioHelper::Click();
      if (DailyQuest* d = self.Get()) d->Claim(k, id);
    });
  }
  if (Element* b = questBtn.Get()) panel::Show(b, "Noti", offers::AnyQuestClaimable(player));
}

void DailyQuest::Claim(size_t card, int32_t questId) {
  Player& player = Player::Instance();
  // The press may come from a layout that let it through, or twice in one frame: pay only
  // what is due now.
  if (!offers::QuestClaimable(player, questId)) return;
  const Quest* q = QuestHelper::GetQuest(questId);
  player.AddCoins(q->bonus);
  if (QuestProgress* r = Record(questId)) r->claimed = true;
  Player::Save();
  platform::log::InfoF("Quest {} claimed: {} coins", questId, q->bonus);
  if (card < items.size())
    if (Element* from = items[card].Get()) RewardFx::CoinsFrom(panel::At(from, "Button"));
}

void DailyQuest::Reflect(TypeBuilder<DailyQuest>& t) {
  t.Field("countdown", &DailyQuest::countdown)
      .Field("items", &DailyQuest::items)
      .Field("questBtn", &DailyQuest::questBtn)
      .Method("Refresh", &DailyQuest::Refresh);
}

}  // namespace game
