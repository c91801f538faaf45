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

void Movable::Start() {
  spawnPos = GetElement()->Rect().anchoredPosition;
  if (Element* visual = Visual()) {
    restPosition_ = visual->LocalPosition();
    restScale_ = visual->Rect().scale;
    hasRest_ = true;
  }
}

Element* Movable::Visual() const { return GetElement()->Find(level_names::HERO_PLAYER); }

Element* Movable::FloorAt(Element* hit) {
  const LevelMap map = Game::Map();
  const std::optional<FloorIndex> floor = map.FloorAt(hit);
  return floor ? map.Floor(*floor) : nullptr;
}

bool Movable::CanMove() { return Game::Draggable && !Game::SequenceRunning(); }

void Movable::OnPointerDown(PointerEventData& e) {
  Camera* cam = Camera::Main();
  if (!Game::Draggable || !cam) return;
  offsetPos =
      cam->WorldToScreen(GetElement()->WorldPosition()) - Vec3{e.position.x, e.position.y, 0};
}

void Movable::OnBeginDrag(PointerEventData& e) {
  isRaycastLocationValid = false;  // hits now go to what lies under the hero
  Game::ShowTrail = true;
  moved_ = false;
  if (CanMove()) Lift(e.position);
}

void Movable::Lift(Vec2 finger) {
  Element* visual = Visual();
  Camera* cam = Camera::Main();
  if (!visual || !hasRest_ || !cam) return;
  // The element will sit at finger + offsetPos: the finger, seen from the element, is the
  // negated offset, turned into the element's own units.
  const Vec3 at = cam->ScreenToWorld(Vec3{finger.x, finger.y, 0} + offsetPos);
  const Vec3 tip = cam->ScreenToWorld({finger.x, finger.y, 0});
  const Vec2 local = GetElement()->WorldMatrix().Inverse().ApplyVector((tip - at).XY());
  move_.Kill();
  scale_.Kill();
  const Vec3 lifted{restPosition_.x + local.x, restPosition_.y + local.y + liftHeight,
                    restPosition_.z};
  move_ = tween::LocalMove(visual, lifted, 0.12f).SetEase(ease::OutQuad);
  scale_ = tween::Scale(visual, restScale_ * liftScale, 0.12f).SetEase(ease::OutBack);
}

void Movable::Settle(float seconds, Ease easing) {
  Element* visual = Visual();
  if (!visual || !hasRest_) return;
  move_.Kill();
  scale_.Kill();
  move_ = tween::LocalMove(visual, restPosition_, seconds).SetEase(easing);
  scale_ = tween::Scale(visual, restScale_, seconds).SetEase(easing);
}

void Movable::OnDrag(PointerEventData& e) {
  if (!CanMove()) return;
  if (Camera* cam = Camera::Main()) {
    const Vec2 screen = GetEngine().GetInput().ScreenSize();
    const Vec3 p = Vec3{std::clamp(e.position.x, 0.0f, screen.x),
                        std::clamp(e.position.y, 0.0f, screen.y), 0} +
                   offsetPos;
    GetElement()->SetWorldPosition(cam->ScreenToWorld(p));
    moved_ = true;
  }
  Element* floor = FloorAt(e.currentHit.Get());
  if (selected) selected->SetActive(false);
  if (floor) {
    selected = floor->Find(level_names::SELECTED);
    if (selected && !selected->ActiveSelf()) selected->SetActive(true);
  }
}

void Movable::OnEndDrag(PointerEventData& e) {
  Element* visual = Visual();
  const Vec3 shownAt = visual ? visual->WorldPosition() : Vec3{};
  bool accepted = false;
  // No floor takes the hero while a move is under way, its wait before the fights included:
  // a second sequence would run over the same state.
  if (CanMove()) {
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
      accepted = true;
      if (Player::Instance().CurLevelIndex() != 1) Game::Attack();
    }
  }
  // Whatever the drop, a hero who followed the finger stands at his spawn point again: on the
  // new floor, or back where he stood. Only his picture travels there, so a walk that has
  // just begun starts from the spawn point.
  if (accepted || moved_) {
    GetElement()->Rect().anchoredPosition = spawnPos;
    if (visual) visual->SetWorldPosition(shownAt);
  }
  if (accepted) {
    Settle(settleSeconds, ease::OutBack);
  } else {
    Settle(snapBackSeconds, ease::OutQuad);
  }
  if (selected) selected->SetActive(false);
  moved_ = false;
  Game::ShowTrail = false;
  isRaycastLocationValid = true;
}

void Movable::Reflect(TypeBuilder<Movable>& t) {
  t.Field("spawnPos", &Movable::spawnPos)
      .Field("offsetPos", &Movable::offsetPos)
      .Field("isRaycastLocationValid", &Movable::isRaycastLocationValid)
      .Field("liftScale", &Movable::liftScale)
      .Field("liftHeight", &Movable::liftHeight)
      .Field("snapBackSeconds", &Movable::snapBackSeconds)
      .Field("settleSeconds", &Movable::settleSeconds);
}

}  // namespace game
