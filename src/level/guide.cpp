#include "level/guide.h"

#include <algorithm>

#include "content/level_layout.h"
#include "level/game.h"
#include "panels/panel_frame.h"
#include "platform/design/type_registry.h"
#include "platform/render/camera.h"
#include "profile/player.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

void Guide::Start() {
  if (Player::Instance().CurLevelIndex() != 1) {
    PanelFrame::Hide(guideGO.Get());
    return;
  }
  PanelFrame::Show(guideGO.Get());
  StartTask(Sequence());
}

void Guide::PointAtTheLevel() {
  Element* walker = Game::Walker();
  Element* floor = Game::Map().Floor(0, 0);
  Element* stage = round1.Get();
  if (!walker || !floor || !stage) return;
  const Affine2 toStage = ElementToScreen(*stage).Inverse();
  // The hero and the floor are on the world canvas, the stage on the overlay: both meet in
  // screen pixels.
  const Affine2 heroToScreen = ElementToScreen(*walker);
  const platform::Rect h = walker->LocalRect();
  const Vec2 heroCentre = toStage.Apply(heroToScreen.Apply(h.Center()));
  const Vec2 heroRight = toStage.Apply(heroToScreen.Apply({h.x + h.w * 0.85f, h.y + h.h * 0.45f}));
  const Vec2 floorCentre = toStage.Apply(ScreenCenter(*floor));
  const float floorWidth =
      (toStage * ElementToScreen(*floor)).ApplyVector({floor->Size().x, 0}).Length();
  if (start) start->SetLocalPosition({heroCentre.x, heroCentre.y, 0});
  if (end) end->SetLocalPosition({floorCentre.x - floorWidth * 0.1f, floorCentre.y, 0});
  if (Element* a = arrow ? arrow->GetElement() : nullptr) {
    // The arrow's tail and head in its picture (600 x 200, y down): it starts right of the hero,
    // at his chest, so it never covers his number, and points at the floor.
    const Vec2 tail{40.0f / 600, 170.0f / 200}, head{586.0f / 600, 160.0f / 200};
    const Vec2 to{floorCentre.x - floorWidth * 0.3f, floorCentre.y};
    const float width = std::max(120.0f, (to.x - heroRight.x) / (head.x - tail.x));
    const float height = width * a->Size().y / std::max(1.0f, a->Size().x);
    a->SetSize({width, height});
    const platform::Rect r = a->LocalRect();
    const Vec2 tailLocal{r.x + tail.x * r.w, r.y + (1 - tail.y) * r.h};
    a->SetLocalPosition({heroRight.x - tailLocal.x, heroRight.y - tailLocal.y, 0});
  }
}

Task Guide::Sequence() {
  PointAtTheLevel();
  if (round2) round2->SetActive(false);
  if (arrow) arrow->fillAmount = 0;
  if (hand && start) hand->SetLocalPosition(start->LocalPosition());
  if (arrow) fill_ = tween::Fill(arrow.Get(), 1, 2.0f).SetLoops(-1, LoopType::Restart);
  if (hand && end)
    slide_ =
        tween::LocalMove(hand.Get(), end->LocalPosition(), 2.0f).SetLoops(-1, LoopType::Restart);
  // A single zero index is enough: any accepted drop in level 1 ends the first stage.
  while (Game::CurrentTower != 0 && Game::CurrentSlot != 0) co_await WaitMs(10);
  if (round1) {
    fill_.Kill();
    slide_.Kill();
    round1->SetActive(false);
    if (round2) {
      round2->SetActive(true);
      PlaceTheButton();
    }
  }
}

void Guide::PlaceTheButton() {
  Element* stage = round2.Get();
  Element* walker = Game::Walker();
  Element* floor = walker ? walker->Parent() : nullptr;
  Element* text = stage ? stage->Find("Text") : nullptr;
  Element* button = stage ? stage->Find("Continue") : nullptr;
  if (!floor || !text || !button) return;
  // Under the floor the hero was dropped on, so that nothing covers him, his number or the
  // enemy he is about to meet, and above the action bar.
  const Affine2 toStage = ElementToScreen(*stage).Inverse() * ElementToScreen(*floor);
  const platform::Rect r = floor->LocalRect();
  const float floorBottom =
      std::min(toStage.Apply({r.x, r.y}).y, toStage.Apply({r.x, r.y + r.h}).y);
  const float barTop = FRAME_BOTTOM - stage->Size().y / 2;
  const float buttonHalf = button->Size().y / 2, textHalf = text->Size().y / 2;
  const float buttonY =
      std::max(floorBottom - 2 * textHalf - buttonHalf - 10, barTop + buttonHalf + 6);
  const float textY = std::max(floorBottom - textHalf + 10, buttonY + buttonHalf + textHalf);
  text->Rect().anchoredPosition.y = textY;
  button->Rect().anchoredPosition.y = buttonY;
}

void Guide::Continue() {
  AudioHelper::Click();
  PanelFrame::Hide(guideGO.Get());
  Game::Attack();
}

void Guide::Reflect(TypeBuilder<Guide>& t) {
  t.Field("guideGO", &Guide::guideGO)
      .Field("round1", &Guide::round1)
      .Field("round2", &Guide::round2)
      .Field("arrow", &Guide::arrow)
      .Field("hand", &Guide::hand)
      .Field("start", &Guide::start)
      .Field("end", &Guide::end)
      .Method("Continue", &Guide::Continue);
}

}  // namespace game
