/*
 * Runs a button's click handlers and shows its press: a click walks copies of the design's calls
 * and then the run-time listeners, while pointer down and up shrink the element and restore its
 * scale.
 */
#include "platform/ui/button.h"

#include <exception>

#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"

namespace platform {

namespace {
// Logs whatever a handler throws and goes on, so one failing handler does not keep the later ones
// from running.
template <class F>
void RunHandler(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::Error(std::string("Unhandled error in a click handler: ") + e.what());
  } catch (...) {
    log::Error("Unhandled error in a click handler");
  }
}
}  // namespace

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // Handlers may rebind the button (or destroy its screen): run over a copy.
  const auto persistent = onClick;
  const auto runtime = listeners_;
  for (const auto& call : persistent) RunHandler([&] { InvokePersistentCall(call); });
  for (const auto& handler : runtime) RunHandler(handler);
}

void Button::OnPointerDown(PointerEventData&) {
  if (!interactable || pressed_) return;
  pressed_ = true;
  // Kept for the release: a scale of 2 shrinks to 1.9 and returns to exactly 2.
  restScale_ = GetElement()->Rect().scale;
  GetElement()->Rect().scale = restScale_ * 0.95f;  // a small squash shows the press
}

void Button::OnPointerUp(PointerEventData&) {
  if (!pressed_) return;
  pressed_ = false;
  GetElement()->Rect().scale = restScale_;
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

}  // namespace platform
