#include "screens/daily_reward.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "ads/game_sdk.h"
#include "content/config.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/tween/tween.h"
#include "platform/text/texts.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/panel_helpers.h"

namespace game {

using namespace platform;

namespace {

constexpr int kBurstCoins = 8;
constexpr float kCoinSize = 84;
constexpr float kFlySeconds = 0.55f;
constexpr float kCoinStagger = 0.06f;
// Above every panel of the screen.
constexpr int kBurstLayer = 2000;

const std::vector<int32_t>& Rewards() {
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

template <class T>
void Collect(Element* e, std::vector<Ref<T>>& out, bool (*wanted)(const std::string&)) {
  if (wanted(e->Name()))
    if (T* c = e->GetComponent<T>()) out.emplace_back(c);
  for (const auto& child : e->Children()) Collect(child.get(), out, wanted);
}

void SetPicture(const Ref<Image>& image, const PictureRef& picture) {
  if (Image* i = image.Get()) i->picture = picture;
}

void SetShown(Component* c, bool shown) {
  if (c) c->GetElement()->SetActive(shown);
}

/// The first element named `name` below `root` (hidden ones included) carrying a T.
template <class T>
T* FirstNamed(Element* root, const std::string& name, const char* parentName = nullptr) {
  if (root->Name() == name &&
      (!parentName || (root->Parent() && root->Parent()->Name() == parentName)))
    if (T* c = root->GetComponent<T>()) return c;
  for (const auto& child : root->Children())
    if (T* c = FirstNamed<T>(child.get(), name, parentName)) return c;
  return nullptr;
}

}  // namespace

void DailyReward::Gather() {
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
  Collect<Image>(root, dayPics, [](const std::string& n) { return n.rfind("Day", 0) == 0; });
}

void DailyReward::Update() {
  if (Element* f = fetch.Get()) {
    const bool waiting = !GameSDK::IsRewardVideoReady();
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
  if (Label* x = FirstNamed<Label>(root, "X5Text")) x->SetText(Tr("format.times", Factor()));
  if (Label* t = FirstNamed<Label>(root, "Text", "WatchCoinButton"))
    t->text = std::to_string(Amount(Player::Instance().ClaimDailyRewardIndex()) * Factor());
}

void DailyReward::UpdateClaimUI() {
  Gather();
  const bool can = Claimable();
  if (Element* b = dailyBtn.Get()) panel::Show(b, "Noti", can);

  const int32_t idx = Player::Instance().ClaimDailyRewardIndex();
  const Ref<DailyReward> self(this);
  const size_t cards = donePics.size();
  for (size_t n = 0; n < cards; ++n) {
    const int32_t i = static_cast<int32_t>(n);
    const bool last = n + 1 == cards;
    const auto& cur = last ? curDay7 : curDay;
    const auto& further = last ? furtherDay7 : furtherDay;
    const auto& past = last ? pastDay7 : pastDay;
    Button* claim = n < claimButtons.size() ? claimButtons[n].Get() : nullptr;
    Image* pending = n < claimPendingButtons.size() ? claimPendingButtons[n].Get() : nullptr;
    const Ref<Image> day = n < dayPics.size() ? dayPics[n] : Ref<Image>();

    SetShown(donePics[n].Get(), i < idx);
    SetShown(claim, false);
    SetShown(pending, false);
    SetPicture(day, past);
    if (i == idx && can) {
      SetPicture(day, cur);
      SetShown(claim, true);
      panel::Rebind(claim, [self] {
        panel::PlayClick();
        ClaimAct(Amount(Player::Instance().ClaimDailyRewardIndex()), self);
      });
    } else if (i < idx) {
      if (idx == i + 1 && !can) SetPicture(day, cur);
    } else {
      SetPicture(day, further);
      SetShown(pending, true);
    }
  }

  Button* watch = FirstNamed<Button>(GetElement(), "WatchCoinButton");
  if (!watch) return;
  watch->GetElement()->SetActive(can);
  if (!can) return;
  panel::Rebind(watch, [self] {
    panel::PlayClick();
    // No owner: the reward may come after the home screen was replaced, and must still pay.
    GameSDK::ShowISRewardVideo(
        [self] { ClaimAct(Amount(Player::Instance().ClaimDailyRewardIndex()) * Factor(), self); });
  });
}

bool DailyReward::ClaimAct(int32_t coinAmount, Ref<DailyReward> panel) {
  if (!Claimable()) return false;
  Player& player = Player::Instance();
  player.SetCoin(player.Coin() + coinAmount);
  player.SetClaimDailyRewardIndex(player.ClaimDailyRewardIndex() + 1);
  player.SetLastClaimTimeStamp(UtilHelper::NowTimeStamp());
  if (DailyReward* p = panel.Get()) {
    Element* from = p->GetElement();
    // The coins leave from the card that was claimed: the last one done.
    for (const auto& done : p->donePics)
      if (Image* d = done.Get(); d && d->GetElement()->ActiveSelf())
        from = d->GetElement()->Parent();
    p->PlayBurst(from);
  }
  return true;
}

void DailyReward::PlayBurst(Element* from) {
  Element* target = coinTarget.Get();
  if (!target || !from || coinPicture.Empty()) return;
  if (Element* old = burst_.Get()) old->Destroy();
  Element* root = GetElement()->Root();
  Element* burst = root->CreateChild("CoinBurst");
  burst->SetLayer(kBurstLayer);
  burst->Rect().anchorMin = {0, 0};
  burst->Rect().anchorMax = {1, 1};
  burst->Rect().sizeDelta = {0, 0};
  burst_ = burst;
  const Vec3 start = from->WorldPosition();
  const Vec3 end = target->WorldPosition();
  const ElementRef burstRef(burst);
  for (int k = 0; k < kBurstCoins; ++k) {
    Element* coin = burst->CreateChild("Coin" + std::to_string(k + 1));
    coin->Rect().sizeDelta = {kCoinSize, kCoinSize};
    Image* image = coin->AddComponent<Image>();
    image->picture = coinPicture;
    image->raycastTarget = false;
    // A ring around the card, so the coins set off as a burst rather than in a line.
    const float a = 6.2831853f * static_cast<float>(k) / kBurstCoins;
    coin->SetWorldPosition({start.x + 90 * std::cos(a), start.y + 90 * std::sin(a), start.z});
    auto fly = tween::Move(coin, end, kFlySeconds)
                   .SetDelay(kCoinStagger * static_cast<float>(k))
                   .SetEase(ease::InQuad);
    if (k + 1 == kBurstCoins)
      fly.OnComplete([burstRef] {
        if (Element* b = burstRef.Get()) b->Destroy();
      });
  }
}

void DailyReward::Reflect(TypeBuilder<DailyReward>& t) {
  t.Field("dailyBtn", &DailyReward::dailyBtn)
      .Field("fetch", &DailyReward::fetch)
      .Field("curDay", &DailyReward::curDay)
      .Field("furtherDay", &DailyReward::furtherDay)
      .Field("pastDay", &DailyReward::pastDay)
      .Field("curDay7", &DailyReward::curDay7)
      .Field("furtherDay7", &DailyReward::furtherDay7)
      .Field("pastDay7", &DailyReward::pastDay7)
      .Field("coinTarget", &DailyReward::coinTarget)
      .Field("coinPicture", &DailyReward::coinPicture)
      .Method("UpdateText", &DailyReward::UpdateText)
      .Method("UpdateClaimUI", &DailyReward::UpdateClaimUI);
}

}  // namespace game
