#include "screens/world_map.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "content/config.h"
#include "content/saturating.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "profile/player.h"
#include "screens/audio_helper.h"
#include "screens/panel_frame.h"

namespace game {

using namespace platform;

namespace {

constexpr float HAMMER_RISE = 2;       // world units above the building
constexpr float SMOKE_SCALE = 50;      // the smoke's particles are sized for this scale
constexpr float HAMMER_SWING = 90;     // degrees
constexpr float HAMMER_MOVE_S = 0.5f;  // seconds to reach the building
constexpr float HAMMER_SWING_S = 0.3f;
constexpr int64_t HAMMERING_MS = 2000;
constexpr int64_t SMOKE_MS = 1000;
constexpr float NOTI_RISE = 100;  // canvas units above the building's centre

/// A castle picture of the configuration by its name ("earth-32"); none when nothing matches.
PictureRef CastlePicture(const std::string& name) {
  if (const Config* config = Config::Instance())
    for (const PictureRef& p : config->castleImages)
      if (std::filesystem::path(p.path).stem().string() == name) return p;
  return {};
}

void SetPicture(Element* e, const PictureRef& picture) {
  if (!e) return;
  if (auto* image = e->GetComponent<Image>()) image->picture = picture;
}

void SetActive(Element* e, bool active) {
  if (e) e->SetActive(active);
}

void SetActive(const ElementRef& e, bool active) { SetActive(e.Get(), active); }

/// A build level as the map shows it: stored levels outside 0 to 5 count as the nearest end.
int LevelOf(const Castle& castle, int building) {
  if (building < 0 || building >= static_cast<int>(castle.buildings.size())) return 0;
  return std::clamp(castle.buildings[static_cast<size_t>(building)].index, 0, WorldMap::MAX_LEVEL);
}

std::vector<Castle>& Castles() { return Player::Instance().world.castles; }

}  // namespace

bool WorldMap::Affordable(const Castle& castle, int building) const {
  const int level = LevelOf(castle, building);
  return level < MAX_LEVEL && Player::Instance().Coin() >= Price(level);
}

void WorldMap::Awake() {
  const std::vector<Castle>& all = Castles();
  const size_t count = std::min<size_t>(6, all.size());
  for (size_t k = 0; k < count; ++k) {
    bool finished = !all[k].buildings.empty();
    for (const Building& b : all[k].buildings) finished = finished && b.index >= MAX_LEVEL;
    if (finished) curMap = static_cast<int>(k);
  }
  SetActive(buildWindow, false);
}

void WorldMap::SetCurMap(int index) {
  if (index < 0 || index >= static_cast<int>(maps.size()) ||
      index >= static_cast<int>(Castles().size()))
    return;
  curMap = index;
  InitMapPic();
}

void WorldMap::SetCurMapByName(const std::string& index) {
  try {
    SetCurMap(std::stoi(index));
  } catch (const std::exception&) {
    // A design that binds no number visits nothing.
  }
}

void WorldMap::InitMapPic() {
  const std::vector<Castle>& all = Castles();
  bool anyMap = false;
  for (size_t k = 0; k < maps.size(); ++k) {
    Element* map = maps[k].Get();
    if (!map) continue;
    bool mapAffordable = false;
    if (k < all.size()) {
      const Castle& castle = all[k];
      for (int n = 1; n <= Castle::BUILDING_COUNT; ++n) {
        Element* spot = map->Find(fmt::format("Castle{}", n));
        const bool built = LevelOf(castle, n - 1) != 0;
        SetActive(spot, built);
        if (built) SetPicture(spot, CastlePicture(castle.GetSpriteName(n - 1)));
        const bool affordable = Affordable(castle, n - 1);
        // The map's own mark stands over the first building of the current map to pay for.
        if (affordable && !mapAffordable && static_cast<int>(k) == curMap && castleNoti && spot)
          castleNoti->SetWorldPosition(spot->WorldPosition() +
                                       Vec3{0, NOTI_RISE * spot->WorldScale().y, 0});
        mapAffordable = mapAffordable || affordable;
      }
    }
    if (static_cast<int>(k) == curMap) {
      SetActive(castleNoti, mapAffordable);
      SetActive(buildNoti, mapAffordable);
    }
    if (k < visitBtns.size() && visitBtns[k]) SetActive(visitBtns[k]->Find("Noti"), mapAffordable);
    anyMap = anyMap || mapAffordable;
    SetActive(map->Find("Hammer"), false);
    map->SetActive(static_cast<int>(k) == curMap);
  }
  if (curMap < 0 || curMap >= static_cast<int>(maps.size())) {
    SetActive(castleNoti, false);
    SetActive(buildNoti, false);
  }
  SetActive(mapNoti, anyMap);
}

void WorldMap::FillRow(int r, const Castle& castle) {
  // r counts the rows shown, below both the rows and the offers.
  const auto at = static_cast<size_t>(r);
  Element* row = castles[at].Get();
  offered_[at] = -1;
  if (!row) return;
  const int level = LevelOf(castle, r);

  if (Element* e = row->Find("Left/ProgressBar/Progress"))
    if (auto* bar = e->GetComponent<Image>())
      bar->fillAmount = static_cast<float>(level) / MAX_LEVEL;

  if (Element* holder = row->Find("Left/ProgressBar/Horizontal")) {
    int star = 0;
    for (Image* image : holder->GetComponentsInChildren<Image>(true)) {
      if (image->GetElement()->Name() == "StarDeactive") continue;
      if (star >= MAX_LEVEL) break;
      image->picture = star < level ? active : deactive;
      ++star;
    }
  }

  // An empty plot previews what its first level will look like.
  const std::string from =
      level == 0 ? fmt::format("{}-{}{}", castle.name, r + 1, 1) : castle.GetSpriteName(r);
  SetPicture(row->Find("Left/Upgrade/From"), CastlePicture(from));
  const bool upgrading = level != 0 && level != MAX_LEVEL;
  SetActive(row->Find("Left/Upgrade/Arrow"), upgrading);
  Element* to = row->Find("Left/Upgrade/To");
  SetActive(to, upgrading);
  if (upgrading)
    SetPicture(to, CastlePicture(fmt::format("{}-{}{}", castle.name, r + 1, level + 1)));

  Element* right = row->Find("Right");
  Element* build = row->Find("Right/BuildButton");
  Element* upgrade = row->Find("Right/UpgradeButton");
  for (Element* e : {build, upgrade})
    if (auto* button = e ? e->GetComponent<Button>() : nullptr) button->RemoveAllListeners();
  if (level >= MAX_LEVEL) {
    SetActive(right, false);
  } else {
    SetActive(right, true);
    const int price = Price(level);
    if (Element* cost = row->Find("Right/Cost"))
      if (auto* label = cost->GetComponentInChildren<Label>(true))
        label->SetText(std::to_string(price));
    const bool canPay = Player::Instance().Coin() >= price;
    SetActive(row->Find("Right/DisableButton"), !canPay);
    SetActive(upgrade, canPay && level != 0);
    SetActive(build, canPay && level == 0);
    if (canPay) {
      Element* target = level != 0 ? upgrade : build;
      if (auto* button = target ? target->GetComponent<Button>() : nullptr) {
        const Ref<WorldMap> self(this);
        button->AddListener([self, r] {
          if (AudioHelper* audio = AudioHelper::Instance()) audio->PlaySfx();
          if (self) self->BuildAct(r);
        });
        offered_[at] = level;
      }
    }
  }
  SetActive(row->Find("DoneIcon"), level >= MAX_LEVEL);
}

void WorldMap::OpenPopUp() {
  std::vector<Castle>& all = Castles();
  if (curMap < 0 || curMap >= static_cast<int>(all.size())) return;
  const Castle& castle = all[static_cast<size_t>(curMap)];
  const int rows = std::min<int>(static_cast<int>(castles.size()), Castle::BUILDING_COUNT);
  for (int r = 0; r < rows; ++r) FillRow(r, castle);
  PanelFrame::Show(buildWindow.Get());
}

void WorldMap::BuildAct(int index) {
  std::vector<Castle>& all = Castles();
  if (curMap < 0 || curMap >= static_cast<int>(all.size())) return;
  Castle& castle = all[static_cast<size_t>(curMap)];
  if (index < 0 || index >= static_cast<int>(castle.buildings.size())) return;
  const auto at = static_cast<size_t>(index);
  const int level = castle.buildings[at].index;
  const bool stillOffered = at < offered_.size() && offered_[at] == level;
  // The window may show an offer that no longer holds (coins spent elsewhere, the building
  // raised meanwhile): refuse it and show what holds now.
  if (level < 0 || level >= MAX_LEVEL || !stillOffered ||
      Player::Instance().Coin() < Price(level)) {
    OpenPopUp();
    return;
  }
  offered_[at] = -1;
  StartTask(Build(index));
}

Task WorldMap::Build(int index) {
  PanelFrame::Hide(buildWindow.Get());
  Player& player = Player::Instance();
  // BuildAct checked both against the castles and their buildings.
  const auto mapAt = static_cast<size_t>(curMap);
  const auto at = static_cast<size_t>(index);
  Castle& castle = player.world.castles[mapAt];
  const int price = Price(castle.buildings[at].index);
  castle.buildings[at].index += 1;
  player.SetCoin(SatSub(player.Coin(), price));  // saves the raised level too
  platform::log::InfoF("Building {} of {} built to level {} for {} coins", index + 1, castle.name,
                       castle.buildings[at].index, price);

  const ElementRef map = mapAt < maps.size() ? maps[mapAt] : ElementRef();
  if (!map) co_return;
  Element* spot = map->Find(fmt::format("Castle{}", index + 1));
  const Vec3 target =
      (spot ? spot->WorldPosition() : map->WorldPosition()) + Vec3{0, HAMMER_RISE, 0};
  const ElementRef hammer = map->Find("Hammer");
  Tween swing;
  if (hammer) {
    hammer->SetActive(true);
    tween::Move(hammer.Get(), target, HAMMER_MOVE_S);
    swing = tween::Rotate(hammer.Get(), HAMMER_SWING, HAMMER_SWING_S).SetLoops(-1, LoopType::Yoyo);
  }
  co_await WaitMs(HAMMERING_MS);
  swing.Kill();
  if (Element* smoke = map ? map->Find("Smoke") : nullptr) {
    smoke->SetWorldPosition(target);
    smoke->SetActive(true);
    smoke->Rect().scale = {SMOKE_SCALE, SMOKE_SCALE, SMOKE_SCALE};
    if (auto* particles = smoke->GetComponent<ParticleSystem>()) {
      particles->SetEnabled(true);
      particles->Play();
    }
  }
  co_await WaitMs(SMOKE_MS);
  SetActive(hammer, false);
  InitMapPic();
}

void WorldMap::Reflect(TypeBuilder<WorldMap>& t) {
  t.Field("maps", &WorldMap::maps)
      .Field("curMap", &WorldMap::curMap)
      .Field("active", &WorldMap::active)
      .Field("deactive", &WorldMap::deactive)
      .Field("castles", &WorldMap::castles)
      .Field("buildWindow", &WorldMap::buildWindow)
      .Field("castleNoti", &WorldMap::castleNoti)
      .Field("buildNoti", &WorldMap::buildNoti)
      .Field("mapNoti", &WorldMap::mapNoti)
      .Field("visitBtns", &WorldMap::visitBtns)
      .Method("SetCurMap", &WorldMap::SetCurMapByName)
      .Method("InitMapPic", &WorldMap::InitMapPic)
      .Method("OpenPopUp", &WorldMap::OpenPopUp);
}

}  // namespace game
