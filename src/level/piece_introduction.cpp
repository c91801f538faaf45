#include "level/piece_introduction.h"

#include <string>

#include "content/level_rules.h"
#include "level/game.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/tween/tween.h"
#include "profile/seen_pieces.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

void PieceIntroduction::Start() {
  queue_.clear();
  shown_ = 0;
  if (Game::CurLevel)
    for (const Introduction* i : IntroductionsIn(*Game::CurLevel))
      if (!SeenPieces::Introduced(i->id)) queue_.push_back(i);
  // Drives of the built game read how many cards to close before the first drag.
  log::InfoF("Pieces to introduce: {}", queue_.size());
  if (titleText) titleText->text = std::string(INTRODUCTION_TITLE);
  if (buttonText) buttonText->text = std::string(INTRODUCTION_BUTTON);
  if (cover) cover->SetActive(Showing());
  if (Showing()) Show();
}

void PieceIntroduction::Show() {
  const Introduction& i = *queue_[shown_];
  if (nameText) nameText->text = std::string(i.name);
  if (ruleText) ruleText->text = std::string(i.rule);
  // The kinds side by side, centred on the card.
  const size_t n = std::min(i.kinds.size(), pictures.size());
  for (size_t k = 0; k < pictures.size(); ++k) {
    Element* e = pictures[k].Get();
    if (!e) continue;
    e->SetActive(k < n);
    Image* picture = e->GetComponent<Image>();
    if (k >= n || !picture) continue;
    picture->picture = PictureRef{PicturePath(i.kinds[k])};
    const float step = e->Size().x * 1.1f;
    e->Rect().anchoredPosition.x = (static_cast<float>(k) - static_cast<float>(n - 1) / 2) * step;
  }
  if (Element* c = card.Get()) {
    c->Rect().scale = {0.6f, 0.6f, 1};
    tween::Scale(c, {1, 1, 1}, 0.35f).SetEase(ease::OutBack);
  }
}

void PieceIntroduction::Next() {
  if (!Showing()) return;
  if (AudioHelper* audio = AudioHelper::Instance()) audio->PlaySfx();
  const Introduction& i = *queue_[shown_];
  SeenPieces::MarkIntroduced(i.id);
  log::InfoF("Introduced {}", i.id);
  ++shown_;
  if (Showing()) {
    Show();
    return;
  }
  if (cover) cover->SetActive(false);
}

void PieceIntroduction::Reflect(TypeBuilder<PieceIntroduction>& t) {
  t.Field("cover", &PieceIntroduction::cover)
      .Field("card", &PieceIntroduction::card)
      .Field("pictures", &PieceIntroduction::pictures)
      .Field("titleText", &PieceIntroduction::titleText)
      .Field("nameText", &PieceIntroduction::nameText)
      .Field("ruleText", &PieceIntroduction::ruleText)
      .Field("buttonText", &PieceIntroduction::buttonText)
      .Method("Next", &PieceIntroduction::Next);
}

}  // namespace game
