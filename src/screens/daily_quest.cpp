#include "screens/daily_quest.h"

#include <fmt/format.h>

#include "content/quest.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "profile/util_helper.h"
#include "screens/panel_helpers.h"

namespace game {

using namespace platform;

namespace {

QuestProgress* Record(int32_t questId) {
  for (QuestProgress& r : Player::Instance().questProgress)
    if (r.questId == questId) return &r;
  return nullptr;
}

bool HasRecord(int32_t questId) { return Record(questId) != nullptr; }

/// Draws quest `q` with `progress` on a card; returns whether it can be claimed now.
bool Fill(Element* card, const Quest& q, int32_t progress, bool claimed, bool done) {
  if (Image* image = panel::ImageAt(card, "Image")) image->picture = q.questImg;
  // The quest's info is a key of the string table; its number is the requirement.
  panel::SetText(card, "ProgressBar/Title", TrCount(q.info, q.requirement, q.requirement));
  panel::SetText(card, "Button/Bonus", std::to_string(q.bonus));
  panel::SetFill(card, "ProgressBar/Progress", panel::FillOf(progress, q.requirement));
  panel::SetText(card, "ProgressBar/Number", fmt::format("{}/{}", progress, q.requirement));
  panel::Show(card, "Done", done);
  panel::Show(card, "Button", !done);
  const bool met = progress >= q.requirement;
  panel::Show(card, "Button/ClaimButtonDeactive", !met);
  return met && !claimed;
}

}  // namespace

void DailyQuest::Update() {
  if (Label* label = countdown.Get()) label->text = CountdownText();
}

std::string DailyQuest::CountdownText() {
  return Tr("daily_quest.countdown", FormatCountdown(UtilHelper::SecondsToTomorrow()));
}

int32_t DailyQuest::CurrentLevelQuest() {
  const QuestProgress* p1 = Record(1);
  if (!p1 || !p1->claimed) return 1;
  const QuestProgress* p2 = Record(2);
  if (!p2 || !p2->claimed) return 2;
  return 3;
}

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

  bool notice = false;
  const Ref<DailyQuest> self(this);
  if (!items.empty()) {
    Element* card = items[0].Get();
    const int32_t c = CurrentLevelQuest();
    const Quest* q = QuestHelper::GetQuest(c);
    const QuestProgress* p1 = Record(1);
    const QuestProgress* p3 = Record(3);
    const QuestProgress* pc = Record(c);
    if (card && q) {
      const int32_t progress = p1 ? p1->progress : 0;
      notice |= Fill(card, *q, progress, pc && pc->claimed, p3 && p3->claimed);
      panel::Rebind(panel::ButtonAt(card, "Button/ClaimButtonActive"), [self] {
        panel::PlayClick();
        if (DailyQuest* d = self.Get()) d->Claim(CurrentLevelQuest());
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
    const int32_t progress = r ? r->progress : 0;
    const bool claimed = r && r->claimed;
    notice |= Fill(card, *q, progress, claimed, claimed);
    panel::Rebind(panel::ButtonAt(card, "Button/ClaimButtonActive"), [self, id] {
      panel::PlayClick();
      if (DailyQuest* d = self.Get()) d->Claim(id);
    });
  }
  if (Element* b = questBtn.Get()) panel::Show(b, "Noti", notice);
}

void DailyQuest::Claim(int32_t questId) {
  const Quest* q = QuestHelper::GetQuest(questId);
  QuestProgress* r = Record(questId);
  // The press may come from a layout that let it through, or twice in one frame: pay only
  // what is due now.
  if (!q || !r || r->claimed || r->progress < q->requirement) return;
  Player& player = Player::Instance();
  player.SetCoin(player.Coin() + q->bonus);
  if ((r = Record(questId))) r->claimed = true;
  Player::Save();
  Refresh();
}

void DailyQuest::Reflect(TypeBuilder<DailyQuest>& t) {
  t.Field("countdown", &DailyQuest::countdown)
      .Field("items", &DailyQuest::items)
      .Field("questBtn", &DailyQuest::questBtn)
      .Method("Refresh", &DailyQuest::Refresh);
}

}  // namespace game
