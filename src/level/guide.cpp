#include "level/guide.h"

#include "level/game.h"
#include "platform/design/type_registry.h"
#include "profile/player.h"

namespace game {

using namespace platform;

void Guide::Start() {
  const bool firstLevel = Player::Instance().CurLevelIndex() == 1;
  if (guideGO) guideGO->SetActive(firstLevel);
  if (firstLevel) StartTask(Sequence());
}

Task Guide::Sequence() {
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
    if (round2) round2->SetActive(true);
  }
}

void Guide::Continue() {
  if (guideGO) guideGO->SetActive(false);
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
