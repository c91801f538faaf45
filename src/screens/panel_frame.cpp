/*
 * Shows and hides panels by switching their root element on and off, with a pop-in tween on
 * opening. The static Show and Hide look up the frame around an element through Of and hand over
 * to Open or Close; Open also runs OnOpened, one list shared by all frames.
 */
#include "screens/panel_frame.h"

#include "platform/design/type_registry.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

bool PanelFrame::IsOpen() const { return GetElement()->ActiveInHierarchy(); }

void PanelFrame::Open() {
  Element* self = GetElement();
  // A second Open neither restarts the pop-in nor runs OnOpened again.
  if (self->ActiveSelf()) return;
  self->SetActive(true);
  Element* pop = window ? window.Get() : self;
  tween::KillAll(pop);
  pop->Rect().scale = {popInFrom, popInFrom, 1};
  tween::Scale(pop, {1, 1, 1}, popInSeconds).SetEase(ease::OutBack);
  OnOpened.Run();
}

void PanelFrame::Close() {
  Element* pop = window ? window.Get() : GetElement();
  // A panel closed during its pop-in opens at full size next time, not at the size it had.
  tween::KillAll(pop);
  pop->Rect().scale = {1, 1, 1};
  GetElement()->SetActive(false);
}

void PanelFrame::TapOpen() {
  AudioHelper::Click();
  Open();
}

void PanelFrame::TapClose() {
  AudioHelper::Click();
  Close();
}

PanelFrame* PanelFrame::Of(Element* e) {
  for (; e; e = e->Parent())
    if (auto* frame = e->GetComponent<PanelFrame>()) return frame;
  return nullptr;
}

void PanelFrame::Show(Element* panel) {
  if (!panel) return;
  PanelFrame* frame = Of(panel);
  // Open returns early on an active element, so when the frame sits on `panel` itself the
  // switching on is left to it; doing it here would skip the pop-in and OnOpened.
  if (!frame || frame->GetElement() != panel) panel->SetActive(true);
  if (frame) frame->Open();
}

void PanelFrame::Hide(Element* panel) {
  if (!panel) return;
  if (PanelFrame* frame = Of(panel))
    frame->Close();
  else
    panel->SetActive(false);
}

void PanelFrame::Reflect(TypeBuilder<PanelFrame>& t) {
  t.Field("window", &PanelFrame::window)
      .Field("popInFrom", &PanelFrame::popInFrom)
      .Field("popInSeconds", &PanelFrame::popInSeconds)
      .Method("Open", &PanelFrame::Open)
      .Method("Close", &PanelFrame::Close)
      .Method("TapOpen", &PanelFrame::TapOpen)
      .Method("TapClose", &PanelFrame::TapClose);
}

}  // namespace game
