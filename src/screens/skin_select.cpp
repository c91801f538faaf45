#include "screens/skin_select.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ads/game_sdk.h"
#include "content/config.h"
#include "content/saturating.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_cache.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/text/texts.h"
#include "profile/player.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

namespace {

void PlayClick() {
  if (AudioHelper* audio = AudioHelper::Instance()) audio->PlaySfx();
}

bool Owns(const Player& p, int32_t id) {
  return std::find(p.ownedSkinId.begin(), p.ownedSkinId.end(), id) != p.ownedSkinId.end();
}

void SetActive(Element* e, bool active) {
  if (e) e->SetActive(active);
}

void SetFirstLabel(Element* e, const std::string& text) {
  if (!e) return;
  if (auto* label = e->GetComponentInChildren<Label>(true)) label->SetText(text);
}

/// The configured skin with this id.
const Skin* FindSkin(int32_t id) {
  if (const Config* config = Config::Instance())
    for (const Skin& s : config->skins)
      if (s.id == id) return &s;
  return nullptr;
}

// The previews reload and rebuild their pictures the way the hero renderer of the level screen
// does (the shop cannot depend on the level screen's code).
void ReloadAnimationData(const SkeletonRef& data) {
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
  bool canBuy = false;
  for (size_t k = 0; k < config->skins.size() && k < presets.size(); ++k) {
    const Skin& skin = config->skins[k];
    Element* card = presets[k].Get();
    if (!card) continue;
    const bool worn = skin.id == player.curSkinId;
    SetActive(card->Find("Used"), worn);
    SetActive(card->Find("DockDeactive/DockActive"), worn);

    Element* hero = card->Find("Hero");
    const int32_t id = skin.id;
    if (auto* button = hero ? hero->GetComponent<Button>() : nullptr) {
      button->RemoveAllListeners();
      button->AddListener([self, id] {
        PlayClick();
        Player& p = Player::Instance();
        if (!Owns(p, id)) return;
        p.SetCurSkinId(id);
        if (self) self->Refresh();
      });
    }
    ShowPreview(hero, skin);

    const bool owned = Owns(player, skin.id);
    Element* buy = card->Find("BuyButton");
    Element* buyDisabled = card->Find("BuyDisableButton");
    Element* ads = card->Find("AdsButton");
    Element* achievement = card->Find("AchievementButton");
    SetFirstLabel(buy, std::to_string(skin.price));
    SetFirstLabel(buyDisabled, std::to_string(skin.price));
    SetActive(buy, false);
    SetActive(buyDisabled, false);
    SetActive(ads, false);
    SetFirstLabel(ads, Tr("skins.watch_ad"));
    SetActive(achievement, false);
    SetFirstLabel(achievement, Tr("skins.from_achievements"));
    if (owned) continue;

    Element* target = nullptr;
    std::function<void()> action;
    switch (skin.type) {
      case SkinType::Ads:
        SetActive(ads, true);
        if (Element* f = ads ? ads->Find("Fetch") : nullptr) {
          // Listed once: a second entry would find it already right.
          if (std::find(fetch.begin(), fetch.end(), ElementRef(f)) == fetch.end())
            fetch.push_back(f);
        }
        target = ads;
        action = [self, id] {
          const Skin* s = FindSkin(id);
          if (self && s) self->WatchAdsForSkin(*s);
          PlayClick();
        };
        break;
      case SkinType::Coin:
        if (player.Coin() < skin.price) {
          SetActive(buyDisabled, true);
        } else {
          SetActive(buy, true);
          canBuy = true;
        }
        target = buy;
        action = [self, id] {
          const Skin* s = FindSkin(id);
          if (self && s) self->BuySkin(*s);
          PlayClick();
        };
        break;
      case SkinType::Achievement:
        SetActive(achievement, true);
        continue;
      default:
        continue;
    }
    // Each card's button is made once, by the first refresh that needs it, and keeps serving
    // the same skin.
    if (target && !target->GetComponent<Button>())
      target->AddComponent<Button>()->AddListener(action);
  }
  if (Element* btn = skinBtn.Get()) SetActive(btn->Find("Noti"), canBuy);
}

void SkinSelect::Update() {
  const bool ready = GameSDK::IsRewardVideoReady();
  for (const ElementRef& f : fetch)
    if (Element* e = f.Get(); e && e->ActiveSelf() == ready)
      e->SetActive(!GameSDK::IsRewardVideoReady());
}

void SkinSelect::BuySkin(const Skin& s) {
  Player& player = Player::Instance();
  // An owned skin is never paid for twice.
  if (s.type != SkinType::Coin || player.Coin() < s.price || Owns(player, s.id)) return;
  player.SetCoin(SatSub(player.Coin(), s.price));
  player.ownedSkinId.push_back(s.id);
  Player::Save();
  Refresh();
}

void SkinSelect::WatchAdsForSkin(const Skin& s) {
  if (s.type != SkinType::Ads) return;
  const int32_t id = s.id;
  const Ref<SkinSelect> self(this);
  // No owner: a reward that comes after the home screen was replaced still gives the skin,
  // and only the redraw of the shop is skipped.
  GameSDK::ShowISRewardVideo([self, id] {
    Player& p = Player::Instance();
    if (!Owns(p, id)) p.ownedSkinId.push_back(id);
    Player::Save();
    if (self) self->Refresh();
  });
}

void SkinSelect::Reflect(TypeBuilder<SkinSelect>& t) {
  t.Field("skinBtn", &SkinSelect::skinBtn)
      .Field("presets", &SkinSelect::presets)
      .Field("fetch", &SkinSelect::fetch)
      .Method("Refresh", &SkinSelect::Refresh);
}

}  // namespace game
