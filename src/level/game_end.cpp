// The end of a level and the level screen's actions: the end panel with its rewarded video,
// skipping a level, the extra attack, and leaving for another screen.
#include "ads/game_sdk.h"
#include "content/saturating.h"
#include "level/game.h"
#include "panels/panel_frame.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/text/texts.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "screens/audio_helper.h"
#include "screens/reward_fx.h"
#include "screens/screen_fade.h"

namespace game {

using namespace platform;

void Game::PlaySound(const SoundRef& clip) {
  if (AudioHelper* audio = AudioHelper::Instance()) audio->PlayOneShot(clip);
}

void Game::EndLevel(bool lost) {
  Player& player = Player::Instance();
  const int32_t number = player.CurLevelIndex();
  AudioHelper* audio = AudioHelper::Instance();
  if (lost) {
    if (loseGO) loseGO->SetActive(true);
    if (audio) audio->PlayDef();
  } else {
    if (winGO) winGO->SetActive(true);
    if (audio) audio->PlaySuc();
    player.AddCoins(100);
    // They fly to the balance once the panel is up.
    RewardFx::HoldBalances(static_cast<float>(endPanelDelayMs) / 1000 + 1);
    player.SetCurLevelIndex(SatAdd(player.CurLevelIndex(), 1));
    QuestHelper::AddLevelQuestProgress();
  }
  // After the saves that make it true: whoever reads the log may act on it at once.
  log::InfoF("Level {} {}", number, lost ? "lost" : "won");
  for (const ElementRef& e : {addMoneyText, coinPic, x5Pic})
    if (e) e->SetActive(!lost);
  if (continueBtnText) continueBtnText->SetText(lost ? Tr("level.end.skip") : "+500");
  if (continueText)
    continueText->SetText(Tr(lost ? "level.end.tap_to_retry" : "level.end.tap_to_continue"));
  // The panel is up from now on, and nothing under it takes a touch; but first the player sees
  // the hero fall or cheer, with nothing over him: the dim and the box come a moment later, or
  // at the first tap.
  endShown_ = false;
  if (PanelFrame* frame = EndFrame())
    frame->Hold();
  else if (endPanel)
    endPanel->SetActive(true);
  if (continueBtnText && continueBtnText->GetElement()->Parent())
    if (auto* button = continueBtnText->GetElement()->Parent()->GetComponent<Button>()) {
      Ref<Game> self = this;
      button->AddListener([self, lost] {
        if (!self) return;
        AudioHelper::Click();
        // The player has watched the video: its reward is paid even when the screen has gone
        // meanwhile; only the reload needs the screen.
        GameSDK::ShowISRewardVideo([self, lost] {
          Player& p = Player::Instance();
          if (lost) {
            p.SetCurLevelIndex(SatAdd(p.CurLevelIndex(), 1));
            QuestHelper::AddLevelQuestProgress();
          } else {
            p.AddCoins(400);
            if (self) RewardFx::CoinsFrom(self->coinPic.Get());
          }
          if (self) self->FadeOverlayThenLoad(ScreenId::Level);
        });
      });
    }
  FrameTheEnd(lost);
  StartTask(ShowEndPanelLater());
}

PanelFrame* Game::EndFrame() const {
  return endPanel ? endPanel->GetComponent<PanelFrame>() : nullptr;
}

Task Game::ShowEndPanelLater() {
  co_await WaitMs(endPanelDelayMs);
  ShowEndPanel();
}

void Game::ShowEndPanel() {
  if (endShown_) return;
  endShown_ = true;
  log::Info("The end panel is up");
  if (PanelFrame* frame = EndFrame()) {
    frame->popInSeconds = pictureZoomSpeed;
    frame->Open();
  }
  if (addMoneyText && addMoneyText->ActiveSelf()) {
    PlaySound(coinClip);
    RewardFx::CoinsFrom(coinPic.Get());
  }
}

void Game::TapToContinue() {
  if (!endShown_) {
    ShowEndPanel();  // the first tap only hurries the panel
    return;
  }
  Reload();
}

void Game::FadeOverlayThenLoad(ScreenId screen) {
  if (leaving_) return;  // one screen change at a time
  leaving_ = true;
  if (!overlay) {
    ScreenFade::CoverAndLoad(screen);
    return;
  }
  // The cover starts clear, darkens over the old screen, and a cover outside the screens takes
  // over while the new one is built and fades away from it.
  overlay->color.a = 0;
  overlay->GetElement()->SetActive(true);
  tween::Fade(overlay.Get(), 1, 1.0f).SetEase(ease::InOutSine).OnComplete([screen] {
    ScreenFade::CoverAndLoad(screen);
  });
}

void Game::Skip() {
  AudioHelper::Click();
  Ref<Game> self = this;
  GameSDK::ShowISRewardVideo([self] {
    Player& p = Player::Instance();
    p.SetCurLevelIndex(SatAdd(p.CurLevelIndex(), 1));
    if (self) self->FadeOverlayThenLoad(ScreenId::Level);
  });
}

void Game::AddHp() {
  AudioHelper::Click();
  // The extra attack belongs to the level run it was asked in; a later one starts afresh.
  Ref<Game> self = this;
  GameSDK::ShowISRewardVideo([self] {
    if (self && Instance == self) AddAtk(heroAtk / 3);
  });
}

void Game::Reload() {
  AudioHelper::Click();
  FadeOverlayThenLoad(ScreenId::Level);
}

void Game::Home() {
  AudioHelper::Click();
  FadeOverlayThenLoad(ScreenId::Home);
}

}  // namespace game
