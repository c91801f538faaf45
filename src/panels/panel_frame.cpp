/*
 * Shows and hides panels by switching their root element on and off, while tweens drive the
 * window's scale and the backdrop's opacity. Hold puts a panel up unseen, and Open or Close ends
 * that state; the three share held_ and the remembered backdrop opacity. Tweens still running on a
 * part are killed before its scale or opacity is set, or they would go on overwriting the new
 * value. The static Show and Hide find the frame by walking up from the element given, and fall
 * back to plain activation without one.
 */
#include "panels/panel_frame.h"

#include "platform/design/type_registry.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace game {

using namespace platform;

Element* PanelFrame::Window() const { return window ? window.Get() : GetElement(); }

bool PanelFrame::IsOpen() const { return GetElement()->ActiveInHierarchy() && !held_; }

// Remembers the opacity at the first call, so that call must come before color.a is changed; a
// later reading could catch 0 or a value in mid-fade.
float PanelFrame::DimAlpha() {
  if (!dimAlpha_) dimAlpha_ = dim ? dim->color.a : 1.0f;
  return *dimAlpha_;
}

void PanelFrame::Open() {
  Element* self = GetElement();
  // A held panel is already active, so held_ is what lets it through here to be brought in.
  if (self->ActiveSelf() && !held_) return;
  held_ = false;
  self->SetActive(true);
  if (window) window->SetActive(true);
  if (Image* backdrop = dim.Get()) {
    const float alpha = DimAlpha();
    tween::KillAll(backdrop->GetElement());
    backdrop->color.a = dimSeconds > 0 ? 0 : alpha;
    if (dimSeconds > 0) tween::Fade(backdrop, alpha, dimSeconds);
  }
  PopIn();
  OnOpened.Run();
}

void PanelFrame::Hold() {
  if (Image* backdrop = dim.Get()) {
    // Called for its side effect: it stores the designed opacity before the backdrop is cleared
    // below.
    DimAlpha();
    tween::KillAll(backdrop->GetElement());
    backdrop->color.a = 0;
  }
  if (window) window->SetActive(false);
  held_ = true;
  GetElement()->SetActive(true);
}

void PanelFrame::PopIn() {
  Element* pop = Window();
  tween::KillAll(pop);
  // popInFrom is relative to the resting scale: 0.8 with a windowScale of 1.5 starts at 1.2 and
  // grows to 1.5. With no pop-in time the window starts at 1.5 and no tween is made.
  const float from = (popInSeconds > 0 ? popInFrom : 1) * windowScale;
  pop->Rect().scale = {from, from, 1};
  if (popInSeconds > 0)
    tween::Scale(pop, {windowScale, windowScale, 1}, popInSeconds).SetEase(ease::OutBack);
}

void PanelFrame::Close() {
  Element* pop = Window();
  // A panel closed during its pop-in opens at full size next time, not at the size it had.
  tween::KillAll(pop);
  pop->Rect().scale = {windowScale, windowScale, 1};
  if (Image* backdrop = dim.Get()) {
    tween::KillAll(backdrop->GetElement());
    // Undoes a fade cut short, or the clear backdrop left by Hold.
    backdrop->color.a = DimAlpha();
  }
  held_ = false;
  GetElement()->SetActive(false);
}

void PanelFrame::TapOpen() {
  OnTapped.Run();
  Open();
}

void PanelFrame::TapClose() {
  OnTapped.Run();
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
  // The frame's own element must not be activated here, or Open would take the panel for open
  // already and skip the pop-in. A panel further down needs it, since Open activates just the
  // frame's element and its window.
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
      .Field("dim", &PanelFrame::dim)
      .Field("popInFrom", &PanelFrame::popInFrom)
      .Field("popInSeconds", &PanelFrame::popInSeconds)
      .Field("dimSeconds", &PanelFrame::dimSeconds)
      .Field("windowScale", &PanelFrame::windowScale)
      .Method("Open", &PanelFrame::Open)
      .Method("Close", &PanelFrame::Close)
      .Method("TapOpen", &PanelFrame::TapOpen)
      .Method("TapClose", &PanelFrame::TapClose);
}

}  // namespace game
