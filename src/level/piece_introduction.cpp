/*
 * Queues the current level's introductions that SeenPieces does not yet report as introduced, then
 * walks through them card by card. Start fills the queue and either draws the first card or hides
 * the cover; Next records the card on the screen, advances shown_ and draws the following card or
 * closes the cover. Showing() is the bounds check for queue_[shown_], so it must hold before Show
 * runs.
 */
#include "level/piece_introduction.h"

#include <string>

#include "content/level_rules.h"
#include "level/game.h"
#include "panels/panel_frame.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "profile/seen_pieces.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

void PieceIntroduction::Start() {
  queue_.clear();
  shown_ = 0;
  // Without a current level the queue stays empty, and the cover is hidden below just as for a
  // level with nothing new.
  if (Game::CurLevel)
    for (const Introduction* i : IntroductionsIn(*Game::CurLevel))
      if (!SeenPieces::Introduced(i->id)) queue_.push_back(i);
  // Drives of the built game read how many cards to close before the first drag.
  log::InfoF("Pieces to introduce: {}", queue_.size());
  if (titleText) titleText->SetText(Tr(INTRODUCTION_TITLE));
  if (buttonText) buttonText->SetText(Tr(INTRODUCTION_BUTTON));
  if (Showing())
    Show();
  else
    PanelFrame::Hide(cover.Get());
}

void PieceIntroduction::Show() {
  const Introduction& i = *queue_[shown_];
  if (nameText) nameText->SetText(Tr(i.name));
  if (ruleText) ruleText->SetText(Tr(i.rule));
  // The kinds side by side, centred on the card.
  const size_t n = std::min(i.kinds.size(), pictures.size());
  // Runs over the card's whole set of pictures, past n too, so that those a previous card used are
  // switched off.
  for (size_t k = 0; k < pictures.size(); ++k) {
    Element* e = pictures[k].Get();
    if (!e) continue;
    e->SetActive(k < n);
    Image* picture = e->GetComponent<Image>();
    if (k >= n || !picture) continue;
    picture->picture = PictureRef{PicturePath(i.kinds[k])};
    const float step = e->Size().x * 1.1f;
    // Offsets are symmetric about zero: with pictures 200 wide the step is 220, so two kinds sit
    // at -110 and 110, and a single one at 0.
    e->Rect().anchoredPosition.x = (static_cast<float>(k) - static_cast<float>(n - 1) / 2) * step;
  }
  // Each card grows in on the cover, the first as the cover opens.
  PanelFrame* frame = PanelFrame::Of(cover.Get());
  // PanelFrame::Open returns early on an open frame, so a following card has to ask for the pop-in
  // itself.
  if (frame && frame->IsOpen())
    frame->PopIn();
  else
    PanelFrame::Show(cover.Get());
}

void PieceIntroduction::Next() {
  if (!Showing()) return;
  AudioHelper::Click();
  const Introduction& i = *queue_[shown_];
  // Recorded on closing, not on showing: a card left unclosed is queued again the next time Start
  // runs.
  SeenPieces::MarkIntroduced(i.id);
  log::InfoF("Introduced {}", i.id);
  ++shown_;
  if (Showing()) {
    Show();
    return;
  }
  PanelFrame::Hide(cover.Get());
}

void PieceIntroduction::Reflect(TypeBuilder<PieceIntroduction>& t) {
  t.Field("cover", &PieceIntroduction::cover)
      .Field("pictures", &PieceIntroduction::pictures)
      .Field("titleText", &PieceIntroduction::titleText)
      .Field("nameText", &PieceIntroduction::nameText)
      .Field("ruleText", &PieceIntroduction::ruleText)
      .Field("buttonText", &PieceIntroduction::buttonText)
      .Method("Next", &PieceIntroduction::Next);
}

}  // namespace game
