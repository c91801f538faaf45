// The end of a level and the level screen's actions: the end panel with its rewarded video,
// skipping a level, the extra attack, and leaving for another screen.
#include "ads/game_sdk.h"
#include "content/saturating.h"
#include "level/game.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

void Game::EndLevel(bool lost) {
  Player& player = Player::Instance();
  AudioHelper* audio = AudioHelper::Instance();
  if (lost) {
    if (loseGO) loseGO->SetActive(true);
    if (audio) audio->PlayDef();
  } else {
    if (winGO) winGO->SetActive(true);
    if (audio) audio->PlaySuc();
    player.SetCoin(SatAdd(player.Coin(), 100));
    player.SetCurLevelIndex(SatAdd(player.CurLevelIndex(), 1));
    QuestHelper::AddLevelQuestProgress();
  }
  if (endPanel) endPanel->Rect().scale = {7, 7, 7};
  for (const ElementRef& e : {addMoneyText, coinPic, x5Pic})
    if (e) e->SetActive(!lost);
  if (continueBtnText) continueBtnText->text = lost ? "跳过" : "+500";
  if (continueText) continueText->text = lost ? "点击重新开始" : "点击继续";
  if (endPanel) endPanel->SetActive(true);
  if (continueBtnText && continueBtnText->GetElement()->Parent())
    if (auto* button = continueBtnText->GetElement()->Parent()->GetComponent<Button>()) {
      Ref<Game> self = this;
      button->AddListener([self, lost] {
        if (!self) return;
        // The player has watched the video: its reward is paid even when the screen has gone
        // meanwhile; only the reload needs the screen.
        GameSDK::ShowISRewardVideo([self, lost] {
          Player& p = Player::Instance();
          if (lost) {
            p.SetCurLevelIndex(SatAdd(p.CurLevelIndex(), 1));
            QuestHelper::AddLevelQuestProgress();
          } else {
            p.SetCoin(SatAdd(p.Coin(), 400));
          }
          if (self) self->FadeOverlayThenLoad(ScreenId::Level);
        });
      });
    }
  if (Camera* cam = Camera::Main()) {
    const Vec3 h = hero && hero->GetElement() ? hero->GetElement()->WorldPosition() : Vec3{};
    tween::Move(cam->GetElement(), {h.x, h.y + 0.5f, -10}, cameraZoomSpeed);
    tween::CameraSize(cam, 4, cameraZoomSpeed);
  }
  if (endPanel) tween::Scale(endPanel.Get(), {1, 1, 1}, pictureZoomSpeed);
}

void Game::FadeOverlayThenLoad(ScreenId screen) {
  if (!overlay) {
    Engine::Current().Screens().Load(screen);
    return;
  }
  overlay->GetElement()->SetActive(true);
  tween::Fade(overlay.Get(), 1, 1.0f).OnComplete([screen] {
    Engine::Current().Screens().Load(screen);
  });
}

void Game::Skip() {
  Ref<Game> self = this;
  GameSDK::ShowISRewardVideo([self] {
    Player& p = Player::Instance();
    p.SetCurLevelIndex(SatAdd(p.CurLevelIndex(), 1));
    if (self) self->FadeOverlayThenLoad(ScreenId::Level);
  });
}

void Game::AddHp() {
  // The extra attack belongs to the level run it was asked in; a later one starts afresh.
  Ref<Game> self = this;
  GameSDK::ShowISRewardVideo([self] {
    if (self && Instance == self) AddAtk(heroAtk / 3);
  });
}

void Game::Reload() { FadeOverlayThenLoad(ScreenId::Level); }

void Game::Home() { FadeOverlayThenLoad(ScreenId::Home); }

}  // namespace game
