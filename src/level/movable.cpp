#include "level/movable.h"

#include <algorithm>

#include "level/game.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "profile/player.h"

namespace game {

using namespace platform;

void Movable::Start() { spawnPos = GetElement()->Rect().anchoredPosition; }

Element* Movable::FloorAt(Element* hit) {
  for (Element* e = hit; e; e = e->Parent())
    if (e->Name().rfind("Slot2", 0) == 0) return e;
  return nullptr;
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
    selected = floor->Find("Selected");
    if (selected && !selected->ActiveSelf()) selected->SetActive(true);
  }
}

void Movable::OnEndDrag(PointerEventData& e) {
  if (Game::Draggable && !Game::SequenceRunning()) {
    Element* floor = FloorAt(e.currentHit.Get());
    Element* tower = floor ? floor->Parent() : nullptr;
    const int t = tower ? tower->SiblingIndex() - 1 : -1;
    // Only a floor of one of the level's enemy towers can be entered.
    const bool enemyTower = Game::CurLevel && t >= 0 &&
                            t < static_cast<int>(Game::CurLevel->towers.size()) && Game::Instance &&
                            tower->Parent() == Game::Instance->level.Get();
    if (enemyTower && (!floor->Find("ItemLock") || Game::hasKey)) {
      if (Element* spawn = floor->Find("SpawnPoint")) spawnPos = spawn->Rect().anchoredPosition;
      GetElement()->SetParent(floor, true);
      Game::CurrentTower = t;
      Game::CurrentSlot = Game::SlotCount(t) - 1 - floor->SiblingIndex();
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
