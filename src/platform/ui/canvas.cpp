/*
 * Fits overlay canvases to the screen, first on waking if an engine exists, and registers the
 * canvas fields for designs.
 */
#include "platform/ui/canvas.h"

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"

namespace platform {

void Canvas::FitToScreen(Vec2 screenSize) {
  if (mode != CanvasMode::Overlay) return;
  RectTransform& r = GetElement()->Rect();
  // Height alone sets the scale: 960 pixels over a reference of 1920 gives 0.5 on both axes. A
  // reference height of zero or less gives 1 instead of a division by zero.
  const float scale = referenceSize.y > 0 ? screenSize.y / referenceSize.y : 1;
  r.anchorMin = r.anchorMax = {0.5f, 0.5f};
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = referenceSize;
  r.scale = {scale, scale, 1};
  r.rotation = 0;
  r.anchoredPosition = screenSize * 0.5f;
}

void Canvas::Awake() {
  if (Engine* e = Engine::CurrentOrNull()) FitToScreen(e->GetBackend().ScreenSize());
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("mode", &Canvas::mode)
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("referenceSize", &Canvas::referenceSize);
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) { t.Field("alpha", &CanvasGroup::alpha); }

}  // namespace platform
