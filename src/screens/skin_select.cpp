/*
 * Draws the skin shop's cards from the configuration and the player's profile, and carries out
 * what a press on them asks. A refresh pairs each configured skin with the card at the same index,
 * chooses which controls show and leaves handlers that carry the skin's id, so a press looks up
 * the skin and the profile afresh. Buying and the video reward both add the id to the owned list,
 * save the profile and then celebrate, without calling the redraw themselves. The frame update
 * only switches the waiting marks that a refresh has collected.
 */
#include "screens/skin_select.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ads/game_sdk.h"
#include "content/config.h"
#include "panels/panel_helpers.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_cache.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/text/texts.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "profile/offers.h"
#include "profile/player.h"
#include "screens/audio_helper.h"
#include "screens/reward_fx.h"

namespace game {

using namespace platform;

namespace {

bool Owns(const Player& p, int32_t id) {
  return std::find(p.ownedSkinId.begin(), p.ownedSkinId.end(), id) != p.ownedSkinId.end();
}

/// The configured skin with this id.
const Skin* FindSkin(int32_t id) {
  // The result points into the configuration's own list, so callers use it at once and keep only
  // the id. It is null without a configuration or for an unknown id.
  if (const Config* config = Config::Instance())
    for (const Skin& s : config->skins)
      if (s.id == id) return &s;
  return nullptr;
}

// The previews reload and rebuild their pictures the way the hero renderer of the level screen
// does (the shop cannot depend on the level screen's code).
void ReloadAnimationData(const SkeletonRef& data) {
  // The cached entry is dropped before it is asked for again, so that Get has to load it anew. A
  // failed load is only logged and the caller goes on.
  if (data.Empty()) return;
  SkeletonCache& cache = Engine::Current().Skeletons();
  cache.Drop(data.path);
  std::string error;
  if (!cache.Get(data.path, &error))
    platform::log::ErrorF("A skin's skeleton cannot be reloaded: {}", error);
}

void ReinitializeComponent(SkeletonGraphic* graphic) {
  if (!graphic) return;
  graphic->Initialize(true);
  graphic->Refresh();
}

}  // namespace

void SkinSelect::ShowPreview(Element* hero, const Skin& skin) {
  auto* graphic = hero ? hero->GetComponentInChildren<SkeletonGraphic>(true) : nullptr;
  if (!graphic) return;
  // Callers set initialSkinName first. The rebuild comes before the skin and the looping idle
  // animation, so these are applied to the rebuilt graphic and not to the state it replaces.
  auto apply = [&] {
    ReinitializeComponent(graphic);
    graphic->SetSkin(skin.skinName);
    graphic->SetAnimation(0, "idle", true);
    graphic->startingLoop = true;
    graphic->skeletonData = skin.data;
    graphic->SetToSetupPose();
    graphic->Refresh();
  };
  // A preview that already shows the right data and skin is left alone: reloading is costly.
  if (!(graphic->skeletonData == skin.data)) {
    graphic->skeletonData = skin.data;
    graphic->initialSkinName = skin.skinName;
    ReloadAnimationData(skin.data);
    apply();
  }
  // Reached with a difference only when the data matched but the skin did not: after the block
  // above the names are equal, so one call never reloads twice.
  if (graphic->initialSkinName != skin.skinName) {
    graphic->initialSkinName = skin.skinName;
    ReloadAnimationData(graphic->skeletonData);
    apply();
  }
}

void SkinSelect::Refresh() {
  const Config* config = Config::Instance();
  if (!config) return;
  Player& player = Player::Instance();
  const Ref<SkinSelect> self(this);
  // Stops at the shorter list: with 8 skins and 6 cards, the last 2 skins are not drawn.
  for (size_t k = 0; k < config->skins.size() && k < presets.size(); ++k) {
    const Skin& skin = config->skins[k];
    Element* card = presets[k].Get();
    if (!card) continue;
    const bool worn = skin.id == player.curSkinId;
    panel::Show(card->Find("Used"), worn);
    panel::Show(card->Find("DockDeactive/DockActive"), worn);

    Element* hero = card->Find("Hero");
    const int32_t id = skin.id;
    if (auto* button = hero ? hero->GetComponent<Button>() : nullptr) {
      // A refresh runs many times on the same card; without this, a tap after three refreshes
      // would run three handlers. Ownership is tested at the tap, so a skin obtained since the
      // last refresh can be worn at once.
      button->RemoveAllListeners();
      button->AddListener([id] {
        AudioHelper::Click();
        Player& p = Player::Instance();
        if (Owns(p, id)) p.SetCurSkinId(id);
      });
    }
    ShowPreview(hero, skin);

    const bool owned = Owns(player, skin.id);
    Element* buy = card->Find("BuyButton");
    Element* buyDisabled = card->Find("BuyDisableButton");
    Element* ads = card->Find("AdsButton");
    Element* achievement = card->Find("AchievementButton");
    panel::SetFirstLabel(buy, std::to_string(skin.price));
    panel::SetFirstLabel(buyDisabled, std::to_string(skin.price));
    // Everything is hidden first and the skin's type then shows its own control below. An owned
    // skin leaves the loop before that, so its card offers nothing.
    panel::Show(buy, false);
    panel::Show(buyDisabled, false);
    panel::Show(ads, false);
    panel::SetFirstLabel(ads, Tr("skins.watch_ad"));
    panel::Show(achievement, false);
    panel::SetFirstLabel(achievement, Tr("skins.from_achievements"));
    // An owned skin that is not worn says how to wear it.
    panel::Show(card, "WearHint", owned && !worn);
    if (owned) continue;

    Element* target = nullptr;
    std::function<void()> action;
    switch (skin.type) {
      case SkinType::Ads:
        panel::Show(ads, true);
        if (Element* f = ads ? ads->Find("Fetch") : nullptr) {
          // Listed once: a second entry would find it already right.
          if (std::find(fetch.begin(), fetch.end(), ElementRef(f)) == fetch.end())
            fetch.push_back(f);
        }
        target = ads;
        action = [self, id] {
          const Skin* s = FindSkin(id);
          if (self && s) self->WatchAdsForSkin(*s);
          AudioHelper::Click();
        };
        break;
      case SkinType::Coin: {
        // Exactly one of the two buttons shows. The press handler goes on the buyable one, and
        // BuySkin asks the same question again because the balance may have changed since this
        // redraw.
        const bool canBuy = offers::CanBuySkin(player, skin);
        panel::Show(buyDisabled, !canBuy);
        panel::Show(buy, canBuy);
        target = buy;
        action = [self, id] {
          const Skin* s = FindSkin(id);
          if (self && s) self->BuySkin(*s);
          AudioHelper::Click();
        };
        break;
      }
      case SkinType::Achievement:
        panel::Show(achievement, true);
        // Goes straight to the next card: an achievement skin has nothing to press, so no button
        // is made for it.
        continue;
      default:
        continue;
    }
    // Each card's button is made once, by the first refresh that needs it, and keeps serving
    // the same skin.
    if (target && !target->GetComponent<Button>())
      target->AddComponent<Button>()->AddListener(action);
  }
  if (Element* btn = skinBtn.Get()) panel::Show(btn, "Noti", offers::AnySkinToBuy(player));
}

void SkinSelect::Update() {
  // A mark is in the wrong state exactly when its active flag equals `ready`: shown with a video
  // ready, or hidden with none. SetActive is therefore called only on a change, not on every
  // frame.
  const bool ready = GameSDK::IsRewardVideoReady();
  for (const ElementRef& f : fetch)
    if (Element* e = f.Get(); e && e->ActiveSelf() == ready)
      e->SetActive(!GameSDK::IsRewardVideoReady());
}

void SkinSelect::BuySkin(const Skin& s) {
  Player& player = Player::Instance();
  // An owned skin is never paid for twice.
  if (!offers::CanBuySkin(player, s)) return;
  // The price goes in as a negative amount: 300 coins and a price of 120 leave 180. The save comes
  // after the id is added, so the profile it writes holds both the payment and the skin.
  player.AddCoins(-s.price);
  player.ownedSkinId.push_back(s.id);
  Player::Save();
  platform::log::InfoF("Skin {} bought for {} coins", s.id, s.price);
  Celebrate(s.id);
}

void SkinSelect::WatchAdsForSkin(const Skin& s) {
  if (s.type != SkinType::Ads) return;
  // The id is copied out because the reward arrives later, when the reference `s` may no longer be
  // valid.
  const int32_t id = s.id;
  const Ref<SkinSelect> self(this);
  // No owner: a reward that comes after the home screen was replaced still gives the skin,
  // and only the celebration is skipped.
  GameSDK::ShowISRewardVideo([self, id] {
    Player& p = Player::Instance();
    // Keeps the list free of duplicates when the skin was obtained by another way, or by an
    // earlier reward, while the video ran.
    if (Owns(p, id)) return;
    p.ownedSkinId.push_back(id);
    Player::Save();
    platform::log::InfoF("Skin {} given for a video", id);
    if (SkinSelect* shop = self.Get()) shop->Celebrate(id);
  });
}

void SkinSelect::Celebrate(int32_t skinId) {
  const Config* config = Config::Instance();
  if (!config) return;
  // Cards are found by position, as in Refresh, so a skin beyond the last card is owned but not
  // celebrated.
  for (size_t k = 0; k < config->skins.size() && k < presets.size(); ++k)
    if (config->skins[k].id == skinId)
      if (Element* card = presets[k].Get())
        RewardFx::CelebrateAt(panel::At(card, "Hero"), Tr(NEW_SKIN));
}

void SkinSelect::Reflect(TypeBuilder<SkinSelect>& t) {
  t.Field("skinBtn", &SkinSelect::skinBtn)
      .Field("presets", &SkinSelect::presets)
      .Field("fetch", &SkinSelect::fetch)
      .Method("Refresh", &SkinSelect::Refresh);
}

}  // namespace game
