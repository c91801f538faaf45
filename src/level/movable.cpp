#include "level/movable.h"

#include <algorithm>
#include <optional>

#include "level/game.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/render/camera.h"
#include "profile/player.h"

namespace game {

using namespace platform;

void Movable::Start() { spawnPos = GetElement()->Rect().anchoredPosition; }

Element* Movable::FloorAt(Element* hit) {
  const LevelMap map = Game::Map();
  const std::optional<FloorIndex> floor = map.FloorAt(hit);
  return floor ? map.Floor(*floor) : nullptr;
}

void Movable::OnPointerDown(PointerEventData& e) {
  Camera* cam = Camera::Main();
  if (!Game::Draggable || !cam) return;
  offsetPos =
      cam->WorldToScreen(GetElement()->WorldPosition()) - Vec3{e.position.x, e.position.y, 0};
}

void Movable::OnBeginDrag(PointerEventData&) {
  isRaycastLocationValid = false;  // hits now go to what lies under the hero
  Game::ShowTrail = true;
}

void Movable::OnDrag(PointerEventData& e) {
  if (!Game::Draggable) return;
  if (Camera* cam = Camera::Main()) {
    const Vec2 screen = GetEngine().GetInput().ScreenSize();
    const Vec3 p = Vec3{std::clamp(e.position.x, 0.0f, screen.x),
                        std::clamp(e.position.y, 0.0f, screen.y), 0} +
                   offsetPos;
    GetElement()->SetWorldPosition(cam->ScreenToWorld(p));
  }
  Element* floor = FloorAt(e.currentHit.Get());
  if (selected) selected->SetActive(false);
  if (floor) {
    selected = floor->Find(level_names::SELECTED);
    if (selected && !selected->ActiveSelf()) selected->SetActive(true);
  }
}

void Movable::OnEndDrag(PointerEventData& e) {
  if (Game::Draggable && !Game::SequenceRunning()) {
    // Only a floor of one of the level's enemy towers can be entered.
    const LevelMap map = Game::Map();
    const std::optional<FloorIndex> at = map.FloorAt(e.currentHit.Get());
    Element* floor = at ? map.Floor(*at) : nullptr;
    if (floor && (!floor->Find(level_names::ITEM_LOCK) || Game::hasKey)) {
      if (Element* spawn = floor->Find(level_names::SPAWN_POINT))
        spawnPos = spawn->Rect().anchoredPosition;
      GetElement()->SetParent(floor, true);
      Game::CurrentTower = at->tower;
      Game::CurrentSlot = at->slot;
      if (Player::Instance().CurLevelIndex() != 1) Game::Attack();
    }
    GetElement()->Rect().anchoredPosition = spawnPos;
    if (selected) selected->SetActive(false);
  }
  Game::ShowTrail = false;
  isRaycastLocationValid = true;
}

void Movable::Reflect(TypeBuilder<Movable>& t) {
  t.Field("spawnPos", &Movable::spawnPos)
      .Field("offsetPos", &Movable::offsetPos)
      .Field("isRaycastLocationValid", &Movable::isRaycastLocationValid);
}

}  // namespace game
