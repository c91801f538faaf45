/*
 * Draws the sign-in reward cards and pays at most one reward a day, either plain or multiplied
 * after a rewarded video. Both `UpdateText` and `UpdateClaimUI` first have `Gather` find the
 * cards' parts by element name, and part n of each list is taken as belonging to card n. The
 * player's reward index and last claim time are the state behind it: the index picks the card and
 * the amount, the time decides whether a claim is due. Both buttons end in `ClaimAct`, which
 * checks again before paying.
 */
#include "screens/daily_reward.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "ads/game_sdk.h"
#include "content/config.h"
#include "panels/panel_helpers.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"
#include "screens/reward_fx.h"

namespace game {

using namespace platform;

namespace {

const std::vector<int32_t>& Rewards() {
  // Static because a reference to its list is returned and must outlive the call; `Factor` returns
  // a number, so a temporary is enough there.
  static const Config fallback;
  const Config* config = Config::Instance();
  return config ? config->sevenDayRewards : fallback.sevenDayRewards;
}

int32_t Factor() {
  const Config* config = Config::Instance();
  return config ? config->rewardFactor : Config().rewardFactor;
}

/// Amount number `index` of the sequence; 0 outside it.
int32_t Amount(int32_t index) {
  const auto& rewards = Rewards();
  return index >= 0 && static_cast<size_t>(index) < rewards.size()
             ? rewards[static_cast<size_t>(index)]
             : 0;
}

// Walks the tree depth first, a parent before its children, so the lists follow the order of the
// cards. A matching name without the component adds nothing and moves later parts up one place, so
// every card needs each part.
template <class T>
void Collect(Element* e, std::vector<Ref<T>>& out, bool (*wanted)(const std::string&)) {
  if (wanted(e->Name()))
    if (T* c = e->GetComponent<T>()) out.emplace_back(c);
  for (const auto& child : e->Children()) Collect(child.get(), out, wanted);
}

/// The element a card's part sits on, null when the part is missing.
template <class T>
Element* On(const std::vector<Ref<T>>& parts, size_t n) {
  T* part = n < parts.size() ? parts[n].Get() : nullptr;
  return part ? part->GetElement() : nullptr;
}

}  // namespace

void DailyReward::Gather() {
  // Emptied first, since each redraw gathers again and would otherwise add the same parts twice.
  // Without an element the lists stay empty and no card is drawn.
  coinTexts.clear();
  donePics.clear();
  claimButtons.clear();
  claimPendingButtons.clear();
  dayPics.clear();
  Element* root = GetElement();
  if (!root) return;
  Collect<Label>(root, coinTexts, [](const std::string& n) { return n == "Coin"; });
  Collect<Image>(root, donePics, [](const std::string& n) { return n == "Done"; });
  Collect<Button>(root, claimButtons, [](const std::string& n) { return n == "ClaimButton"; });
  Collect<Image>(root, claimPendingButtons,
                 [](const std::string& n) { return n == "ClaimPendingButton"; });
  // Matches names that begin with "Day", such as "Day1": searching backwards from position 0 can
  // only find it at the very start.
  Collect<Image>(root, dayPics, [](const std::string& n) { return n.rfind("Day", 0) == 0; });
}

void DailyReward::Update() {
  if (Element* f = fetch.Get()) {
    const bool waiting = !GameSDK::IsRewardVideoReady();
    // Runs every frame, so the element is switched only when its state differs.
    if (f->ActiveSelf() != waiting) f->SetActive(waiting);
  }
}

bool DailyReward::Claimable() {
  return UtilHelper::IsGreaterDay(Player::Instance().LastClaimTimeStamp());
}

void DailyReward::UpdateText() {
  Gather();
  const auto& rewards = Rewards();
  for (size_t i = 0; i < rewards.size() && i < coinTexts.size(); ++i)
    if (Label* label = coinTexts[i].Get()) label->text = std::to_string(rewards[i]);
  Element* root = GetElement();
  // Shows the configured factor, whatever number the element's name carries.
  if (Label* x = panel::FirstNamed<Label>(root, "X5Text")) x->SetText(Tr("format.times", Factor()));
  // The amount the video pays: with a next reward of 100 and a factor of 5, "500".
  if (Label* t = panel::FirstNamed<Label>(root, "Text", "WatchCoinButton"))
    t->text = std::to_string(Amount(Player::Instance().ClaimDailyRewardIndex()) * Factor());
}

void DailyReward::UpdateClaimUI() {
  Gather();
  const bool can = Claimable();
  if (Element* b = dailyBtn.Get()) panel::Show(b, "Noti", can);

  const int32_t idx = Player::Instance().ClaimDailyRewardIndex();
  const Ref<DailyReward> self(this);
  // The done marks set the number of cards, and the last of them takes the day 7 pictures.
  const size_t cards = donePics.size();
  for (size_t n = 0; n < cards; ++n) {
    const int32_t i = static_cast<int32_t>(n);
    const bool last = n + 1 == cards;
    const auto& cur = last ? curDay7 : curDay;
    const auto& further = last ? furtherDay7 : furtherDay;
    const auto& past = last ? pastDay7 : pastDay;
    Button* claim = n < claimButtons.size() ? claimButtons[n].Get() : nullptr;
    Element* pending = On(claimPendingButtons, n);
    Element* day = On(dayPics, n);

    // Each card is first put in its plain past state, so the branches below only switch on what
    // differs and nothing remains from an earlier draw.
    panel::Show(On(donePics, n), i < idx);
    panel::Show(On(claimButtons, n), false);
    panel::Show(pending, false);
    panel::SetPicture(day, past);
    // With index 2 and a claim due, cards 0 and 1 are done, card 2 is current with its claim
    // button, and the later ones are pending.
    if (i == idx && can) {
      panel::SetPicture(day, cur);
      panel::Show(On(claimButtons, n), true);
      panel::Rebind(claim, [self] {
        AudioHelper::Click();
        // The amount is looked up at the press, not when the button is bound, so it follows the
        // index of that moment.
        ClaimAct(Amount(Player::Instance().ClaimDailyRewardIndex()), self);
      });
    } else if (i < idx) {
      // After today's claim the index has moved on: at 3, card 2 keeps the current picture beside
      // its done mark, while card 3 is drawn as pending until the next day.
      if (idx == i + 1 && !can) panel::SetPicture(day, cur);
    } else {
      panel::SetPicture(day, further);
      panel::Show(pending, true);
    }
  }

  Button* watch = panel::FirstNamed<Button>(GetElement(), "WatchCoinButton");
  if (!watch) return;
  watch->GetElement()->SetActive(can);
  if (!can) return;
  panel::Rebind(watch, [self] {
    AudioHelper::Click();
    // No owner: the reward may come after the home screen was replaced, and must still pay.
    GameSDK::ShowISRewardVideo(
        [self] { ClaimAct(Amount(Player::Instance().ClaimDailyRewardIndex()) * Factor(), self); });
  });
}

bool DailyReward::ClaimAct(int32_t coinAmount, Ref<DailyReward> panel) {
  // A second press, or a video reward arriving after the plain claim, stops here and pays nothing.
  if (!Claimable()) return false;
  Player& player = Player::Instance();
  // Taken before the index moves on, since it names the card the coins fly from. A negative index
  // counts as 0, as the cast would make it huge.
  const size_t claimed = static_cast<size_t>(std::max(player.ClaimDailyRewardIndex(), 0));
  player.AddCoins(coinAmount);
  player.SetClaimDailyRewardIndex(player.ClaimDailyRewardIndex() + 1);
  // This stamp is what makes `Claimable` false for the rest of the day.
  player.SetLastClaimTimeStamp(UtilHelper::NowTimeStamp());
  platform::log::InfoF("Sign-in reward claimed: {} coins", coinAmount);
  // Payment is complete by now; only the coin animation needs the panel, which may be gone after a
  // video. Without a day picture the coins leave from the panel itself.
  if (DailyReward* p = panel.Get()) {
    // The coins leave from the card that was claimed (its day picture's element).
    Element* from = claimed < p->dayPics.size() && p->dayPics[claimed]
                        ? p->dayPics[claimed]->GetElement()
                        : p->GetElement();
    RewardFx::CoinsFrom(from);
  }
  return true;
}

// The part lists are not registered, as `Gather` rebuilds them from the tree.
void DailyReward::Reflect(TypeBuilder<DailyReward>& t) {
  t.Field("dailyBtn", &DailyReward::dailyBtn)
      .Field("fetch", &DailyReward::fetch)
      .Field("curDay", &DailyReward::curDay)
      .Field("furtherDay", &DailyReward::furtherDay)
      .Field("pastDay", &DailyReward::pastDay)
      .Field("curDay7", &DailyReward::curDay7)
      .Field("furtherDay7", &DailyReward::furtherDay7)
      .Field("pastDay7", &DailyReward::pastDay7)
      .Method("UpdateText", &DailyReward::UpdateText)
      .Method("UpdateClaimUI", &DailyReward::UpdateClaimUI);
}

}  // namespace game
