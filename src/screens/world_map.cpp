/*
 * Draws the maps with their buildings and runs the window in which buildings are raised. The
 * profile's castles hold the levels, and curMap picks both the map shown and the castle the window
 * lists. Filling a row records in offered_ the level its button was made for; BuildAct compares
 * that record with the profile before it starts Build. Build pays and raises the level at once,
 * then plays the hammer and the smoke, while an entry in hammering_ keeps the map drawing the old
 * level. Once that entry is gone, InitMapPic draws the new one.
 */
#include "screens/world_map.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "content/config.h"
#include "panels/panel_frame.h"
#include "panels/panel_helpers.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/text/texts.h"
#include "platform/tween/ease.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "profile/player.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

namespace {

constexpr float HAMMER_RISE = 2;       // world units above the building
constexpr float SMOKE_SCALE = 50;      // the smoke's particles are sized for this scale
constexpr float HAMMER_SWING = 90;     // degrees
constexpr float HAMMER_MOVE_S = 0.5f;  // seconds to reach the building
constexpr float HAMMER_SWING_S = 0.3f;
// Counted from the moment the hammer sets off: 0.5 s of travel, then 1.5 s over the building. It
// swings the whole time.
constexpr int64_t HAMMERING_MS = 2000;
constexpr int64_t SMOKE_MS = 1000;
constexpr float NOTI_RISE = 100;  // canvas units above the building's centre
// A new building lands a little squashed and springs to its size.
constexpr Vec3 SETTLE_FROM{1.18f, 0.78f, 1};
constexpr float SETTLE_S = 0.5f;
// The row the window opened at swells twice, once the window has popped in.
constexpr float NUDGE_SCALE = 1.04f;
constexpr float NUDGE_S = 0.16f;
constexpr float NUDGE_DELAY_S = 0.22f;

/// A castle picture of the configuration by its name ("earth-32"); none when nothing matches.
PictureRef CastlePicture(const std::string& name) {
  // Compares the file name without folder and extension, so "maps/earth-32.png" answers to
  // "earth-32". The first match wins.
  if (const Config* config = Config::Instance())
    for (const PictureRef& p : config->castleImages)
      if (std::filesystem::path(p.path).stem().string() == name) return p;
  return {};
}

/// Shows on `e` the building picture `name` and, on its child "Sails" when it has one, the
/// building's moving part: the configuration's picture "{name}-sails" (a windmill's), hidden
/// when there is none.
void ShowBuilding(Element* e, const std::string& name) {
  panel::SetPicture(e, CastlePicture(name));
  if (Element* sails = e ? e->Find("Sails") : nullptr) {
    // The child is switched both ways because one element shows different buildings and levels in
    // turn; a building without a moving part must not keep the previous one's.
    const PictureRef moving = CastlePicture(name + "-sails");
    sails->SetActive(!moving.Empty());
    panel::SetPicture(sails, moving);
  }
}

std::string PictureName(const Castle& castle, int building, int level) {
  // The building counts from 0 in code but from 1 in the name, and the level follows it directly:
  // castle "earth", building 2, level 2 gives "earth-32".
  return fmt::format("{}-{}{}", castle.name, building + 1, level);
}

std::vector<Castle>& Castles() { return Player::Instance().world.castles; }

// Empty or non-numeric text and numbers too large for an int all throw and end as -1, which
// SetCurMap ignores and OpenAt takes as no row. Text that merely starts with a number passes: "2x"
// gives 2.
int IndexArg(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return -1;  // a design that binds no number means none
  }
}

}  // namespace

void WorldMap::Awake() {
  const std::vector<Castle>& all = Castles();
  const size_t count = std::min<size_t>(6, all.size());
  for (size_t k = 0; k < count; ++k) {
    // Starts from "has buildings", so an empty castle never counts as finished. Later finds
    // overwrite earlier ones: with maps 0 and 2 finished, curMap becomes 2. With none finished it
    // keeps the value it had.
    bool finished = !all[k].buildings.empty();
    for (const Building& b : all[k].buildings) finished = finished && b.index >= MAX_LEVEL;
    if (finished) curMap = static_cast<int>(k);
  }
  panel::Show(buildWindow, false);
}

void WorldMap::SetCurMap(int index) {
  // A map needs both its element and its castle in the profile. Any other index leaves the current
  // map as it is.
  if (index < 0 || index >= static_cast<int>(maps.size()) ||
      index >= static_cast<int>(Castles().size()))
    return;
  curMap = index;
  InitMapPic();
}

void WorldMap::SetCurMapByName(const std::string& index) { SetCurMap(IndexArg(index)); }

// A build in progress has already raised the profile's level, so its record answers first. While a
// building goes from 1 to 2 the profile says 2 and this says 1.
int WorldMap::ShownLevel(const Castle& castle, int map, int building) const {
  for (const Hammering& h : hammering_)
    if (h.map == map && h.building == building) return h.level;
  return offers::BuildingLevel(castle, building);
}

void WorldMap::InitMapPic() {
  const Player& player = Player::Instance();
  const std::vector<Castle>& all = player.world.castles;
  bool anyMap = false;
  for (size_t k = 0; k < maps.size(); ++k) {
    Element* map = maps[k].Get();
    if (!map) continue;
    const int mapIndex = static_cast<int>(k);
    if (k < all.size()) {
      const Castle& castle = all[k];
      for (int b = 0; b < Castle::BUILDING_COUNT; ++b) {
        const int level = ShownLevel(castle, mapIndex, b);
        Element* spot = map->Find(fmt::format("Castle{}", b + 1));
        panel::Show(spot, level != 0);
        // The empty plot (its plan drawn on the ground) goes once something stands on it.
        panel::Show(map->Find(fmt::format("Plot{}", b + 1)), level == 0);
        if (level != 0) ShowBuilding(spot, PictureName(castle, b, level));
      }
    }
    // A negative result means that nothing on this map can be built now; otherwise it is the
    // building's index, counted from 0.
    const int first = offers::FirstBuildable(player, k);
    const bool affordable = first >= 0;
    if (mapIndex == curMap) {
      panel::Show(castleNoti, affordable);
      panel::Show(buildNoti, affordable);
      Element* spot = affordable ? map->Find(fmt::format("Castle{}", first + 1)) : nullptr;
      // The rise is in canvas units, so it is multiplied by the building's world scale: at a scale
      // of 0.5 the mark stands 50 world units above the centre. Without a building to mark, it
      // stays where it was.
      if (castleNoti && spot)
        castleNoti->SetWorldPosition(spot->WorldPosition() +
                                     Vec3{0, NOTI_RISE * spot->WorldScale().y, 0});
    }
    if (k < visitBtns.size() && visitBtns[k]) panel::Show(visitBtns[k]->Find("Noti"), affordable);
    anyMap = anyMap || affordable;
    const bool hammered = std::any_of(hammering_.begin(), hammering_.end(),
                                      [&](const Hammering& h) { return h.map == mapIndex; });
    // A redraw can come in the middle of a build, so the hammer is put away only on maps with no
    // build running. Build hides its own when it ends.
    if (!hammered) panel::Show(map->Find("Hammer"), false);
    map->SetActive(mapIndex == curMap);
  }
  // With curMap outside the list, no turn of the loop reaches the branch that sets these two
  // marks, and they would keep their old state.
  if (curMap < 0 || curMap >= static_cast<int>(maps.size())) {
    panel::Show(castleNoti, false);
    panel::Show(buildNoti, false);
  }
  panel::Show(mapNoti, anyMap);
}

// A closed window is left as it is, since OpenAt fills the rows each time before showing it.
void WorldMap::Refresh() {
  InitMapPic();
  if (buildWindow && buildWindow->ActiveSelf()) FillRows();
}

void WorldMap::FillRow(int r, const Castle& castle) {
  // r counts the rows shown, below both the rows and the offers.
  const auto at = static_cast<size_t>(r);
  Element* row = castles[at].Get();
  // The offer is withdrawn first and recorded again only at the end, once a button has its
  // handler. Each early return thus leaves a row from which BuildAct accepts nothing.
  offered_[at] = -1;
  if (!row) return;
  const Player& player = Player::Instance();
  // Taken from the profile and not from ShownLevel, so the window already shows a raised level,
  // and the price of the next, while the map is still being hammered.
  const int level = offers::BuildingLevel(castle, r);

  panel::SetText(row, "Left/Name", platform::Tr(BUILDING_NAMES[at]));
  panel::Show(row, "Highlight", r == openedAt_);
  panel::SetFill(row, "Left/ProgressBar/Progress", static_cast<float>(level) / MAX_LEVEL);
  if (Element* holder = row->Find("Left/ProgressBar/Horizontal")) {
    int star = 0;
    for (Image* image : holder->GetComponentsInChildren<Image>(true)) {
      // Images with this name are skipped without being counted, so they do not shift the stars.
      // At level 2 the first two counted stars get the active picture and the others the inactive
      // one.
      if (image->GetElement()->Name() == "StarDeactive") continue;
      if (star >= MAX_LEVEL) break;
      image->picture = star < level ? active : deactive;
      ++star;
    }
  }

  // An empty plot previews what its first level will look like.
  ShowBuilding(row->Find("Left/Upgrade/From"), PictureName(castle, r, std::max(level, 1)));
  // The "from, to" pair needs a standing building and a next level: level 0 shows only its
  // preview, the top level only itself.
  const bool upgrading = level != 0 && level != MAX_LEVEL;
  panel::Show(row, "Left/Upgrade/Arrow", upgrading);
  Element* to = row->Find("Left/Upgrade/To");
  panel::Show(to, upgrading);
  if (upgrading) ShowBuilding(to, PictureName(castle, r, level + 1));

  Element* build = row->Find("Right/BuildButton");
  Element* upgrade = row->Find("Right/UpgradeButton");
  // Both buttons are cleared before the returns below, so a finished or unaffordable row keeps no
  // handler from an earlier fill, and a refilled one does not collect several.
  for (Element* e : {build, upgrade})
    if (auto* button = e ? e->GetComponent<Button>() : nullptr) button->RemoveAllListeners();
  panel::Show(row, "Right", level < MAX_LEVEL);
  panel::Show(row, "DoneIcon", level >= MAX_LEVEL);
  if (level >= MAX_LEVEL) return;
  // Price takes the level the building stands at, the same argument Build pays with, so the cost
  // shown and the coins taken agree.
  panel::SetFirstLabel(row->Find("Right/Cost"), std::to_string(Price(level)));
  const bool canPay = offers::CanBuild(player, static_cast<size_t>(curMap), r);
  panel::Show(row, "Right/DisableButton", !canPay);
  panel::Show(upgrade, canPay && level != 0);
  panel::Show(build, canPay && level == 0);
  if (!canPay) return;
  Element* target = level != 0 ? upgrade : build;
  if (auto* button = target ? target->GetComponent<Button>() : nullptr) {
    const Ref<WorldMap> self(this);
    button->AddListener([self, r] {
      AudioHelper::Click();
      if (self) self->BuildAct(r);
    });
    // Remembers what the button was made for. If it was made at level 1 and the building has
    // reached 2 by the time it is pressed, BuildAct sees 1 against 2 and refuses.
    offered_[at] = level;
  }
}

void WorldMap::FillRows() {
  std::vector<Castle>& all = Castles();
  if (curMap < 0 || curMap >= static_cast<int>(all.size())) return;
  const Castle& castle = all[static_cast<size_t>(curMap)];
  const int rows = std::min<int>(static_cast<int>(castles.size()), Castle::BUILDING_COUNT);
  for (int r = 0; r < rows; ++r) FillRow(r, castle);
}

void WorldMap::OpenPopUp() { OpenAt(-1); }

void WorldMap::OpenAt(int index) {
  if (curMap < 0 || curMap >= static_cast<int>(Castles().size())) return;
  const int rows = std::min<int>(static_cast<int>(castles.size()), Castle::BUILDING_COUNT);
  // An index outside the rows becomes -1: the window still opens, with no row highlighted or
  // nudged. This must be set before FillRows, which reads it for the highlight.
  openedAt_ = index >= 0 && index < rows ? index : -1;
  FillRows();
  PanelFrame::Show(buildWindow.Get());
  if (openedAt_ < 0) return;
  if (Element* row = castles[static_cast<size_t>(openedAt_)].Get()) {
    // A nudge cut off halfway would leave the row enlarged, and the new one would swell from
    // there. Stopping it and resetting the scale gives each opening the same start.
    tween::KillAll(row);
    row->Rect().scale = {1, 1, 1};
    // Four yoyo legs make two swells, 1 to 1.04 and back twice, in 4 × 0.16 = 0.64 s after the
    // delay. The count must be even for the row to end at its normal size.
    tween::Scale(row, {NUDGE_SCALE, NUDGE_SCALE, 1}, NUDGE_S)
        .SetDelay(NUDGE_DELAY_S)
        .SetEase(ease::InOutSine)
        .SetLoops(4, LoopType::Yoyo);
  }
}

void WorldMap::OpenAtByName(const std::string& index) { OpenAt(IndexArg(index)); }

void WorldMap::OpenAtMark() {
  // The clamp keeps a negative curMap from turning into a huge unsigned index; OpenAt then refuses
  // to open for it. When nothing can be built, the negative result opens the window without a
  // highlighted row.
  OpenAt(offers::FirstBuildable(Player::Instance(), static_cast<size_t>(std::max(curMap, 0))));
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
  if (!stillOffered || !offers::CanBuild(Player::Instance(), static_cast<size_t>(curMap), index)) {
    // Refills the rows, which records new offers at the present levels, and keeps the same row
    // highlighted.
    OpenAt(openedAt_);
    return;
  }
  // The offer is spent before the task starts. A quick second press finds -1 instead of the level
  // and is refused, so one offer is never paid for twice.
  offered_[at] = -1;
  StartTask(Build(index));
}

Task WorldMap::Build(int index) {
  PanelFrame::Hide(buildWindow.Get());
  Player& player = Player::Instance();
  // BuildAct checked both against the castles and their buildings.
  const int mapIndex = curMap;
  const auto mapAt = static_cast<size_t>(mapIndex);
  const auto at = static_cast<size_t>(index);
  // This reference is used only before the first wait. After it the task goes by the indices and
  // the checked element references, since the profile's list and the screen may change while it
  // sleeps.
  Castle& castle = player.world.castles[mapAt];
  const int before = castle.buildings[at].index;
  // The map shows the old building until the hammer is done with it.
  hammering_.push_back({mapIndex, index, before});
  // Raised before the payment because AddCoins does the saving; the other way round, the saved
  // profile would lack the level paid for. The price uses `before`, as the stored level has moved
  // on: going from 1 to 2 costs Price(1).
  castle.buildings[at].index += 1;
  player.AddCoins(-Price(before));  // saves the raised level too
  platform::log::InfoF("Building {} of {} built to level {} for {} coins", index + 1, castle.name,
                       castle.buildings[at].index, Price(before));

  const ElementRef map = mapAt < maps.size() ? maps[mapAt] : ElementRef();
  const ElementRef spot = map ? map->Find(fmt::format("Castle{}", index + 1)) : nullptr;
  // Matches both map and building, so builds running elsewhere keep their records.
  auto done = [&] {
    std::erase_if(hammering_,
                  [&](const Hammering& h) { return h.map == mapIndex && h.building == index; });
  };
  // Nothing can be animated without a map element, but the payment and the level stand. The record
  // must still go, or ShownLevel would report the old level from then on.
  if (!map) {
    done();
    co_return;
  }
  const Vec3 target =
      (spot ? spot->WorldPosition() : map->WorldPosition()) + Vec3{0, HAMMER_RISE, 0};
  const ElementRef hammer = map->Find("Hammer");
  Tween swing;
  if (hammer) {
    hammer->SetActive(true);
    tween::Move(hammer.Get(), target, HAMMER_MOVE_S);
    // A loop count of -1 never ends by itself, which is why the handle is kept and the swing
    // stopped after the wait.
    swing = tween::Rotate(hammer.Get(), HAMMER_SWING, HAMMER_SWING_S).SetLoops(-1, LoopType::Yoyo);
  }
  co_await WaitMs(HAMMERING_MS);
  swing.Kill();
  // The map is tested again because it may have gone during the wait, for instance when the screen
  // was built anew.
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
  panel::Show(hammer, false);
  // The record has to go before the redraw: with it still there, InitMapPic would draw the old
  // level again and leave the hammer's state alone.
  done();
  InitMapPic();
  // The new building springs up out of the smoke.
  if (Element* built = spot.Get()) {
    // Comes after the redraw because the spot of a first-level building was hidden until then.
    tween::KillAll(built);
    built->Rect().scale = SETTLE_FROM;
    tween::Scale(built, {1, 1, 1}, SETTLE_S).SetEase(ease::OutBack);
  }
}

void WorldMap::Reflect(TypeBuilder<WorldMap>& t) {
  // SetCurMap and OpenAt are registered through their text-taking forms, so an argument bound in
  // the design passes through IndexArg before it reaches the versions that take a number.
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
      .Method("OpenPopUp", &WorldMap::OpenPopUp)
      .Method("OpenAt", &WorldMap::OpenAtByName)
      .Method("OpenAtMark", &WorldMap::OpenAtMark);
}

}  // namespace game
