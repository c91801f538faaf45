/*
 * Turns element trees into a sorted list of graphics, draws it, and answers hit tests from what
 * was drawn. Render first prepares a newly active screen, then walks the persistent scene and the
 * active one into items_, sorts them, and draws them while filling hits_ in the same order.
 * Raycasts read hits_, so they reflect the last rendered frame. worldToScreen_ must be set before
 * either kind of walk, because both use it for elements outside overlay canvases.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/render/camera.h"
#include "platform/render/graphic.h"
#include "platform/ui/canvas.h"

namespace platform {

Renderer::Kind Renderer::KindOf(const Component& c) {
  // typeid gives the dynamic type, so the casts below run once per concrete class and later
  // lookups hit the cache.
  const std::type_info* type = &typeid(c);
  auto it = kinds_.find(type);
  if (it != kinds_.end()) return it->second;
  Kind kind = Kind::Other;
  if (dynamic_cast<const Graphic*>(&c))
    kind = Kind::Graphic;
  else if (dynamic_cast<const CanvasGroup*>(&c))
    kind = Kind::CanvasGroup;
  kinds_.emplace(type, kind);
  return kind;
}

void Renderer::Walk(Element& e, const Affine2& parent, float alpha, int space, int sortOrder,
                    int layer) {
  if (!e.ActiveSelf()) return;
  const Affine2 world = parent * e.LocalMatrix();
  // A child can raise its layer but not drop below its ancestors: under a parent on layer 3, a
  // child on layer 1 is drawn on 3.
  if (e.Layer() > layer) layer = e.Layer();
  bool drawsSomething = false;
  // Groups are gathered in a pass of their own, so a group also fades graphics listed before it on
  // the same element. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
  for (const auto& c : e.Components()) {
    const Kind kind = KindOf(*c);
    if (kind == Kind::CanvasGroup && c->Enabled())
      alpha *= static_cast<CanvasGroup*>(c.get())->alpha;
    drawsSomething |= kind == Kind::Graphic;
  }
  // Ends the whole subtree: nothing under a fully transparent group is drawn or can be hit.
  if (alpha <= 0) return;
  const Affine2 toScreen = space == 0 ? worldToScreen_ * world : world;
  if (drawsSomething) {
    for (const auto& c : e.Components()) {
      if (KindOf(*c) != Kind::Graphic) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (!g->Enabled() || g->PendingRemoval()) continue;
      // The list's size serves as the sequence number, so a parent comes before its children and
      // earlier siblings before later ones.
      items_.push_back({space, sortOrder, layer, items_.size(), g, toScreen, alpha});
    }
  }
  for (const auto& child : e.Children()) Walk(*child, world, alpha, space, sortOrder, layer);
}

namespace {

// Turns the draws of a preparation walk into preparations.
class Preparing : public RenderBackend {
 public:
  explicit Preparing(RenderBackend& backend) : backend_(backend) {}
  void BeginFrame(Vec2, int64_t) override {}
  void DrawImage(const ImageDraw& draw) override { backend_.PrepareImage(draw, shown); }
  void DrawText(const TextDraw& draw) override { backend_.PrepareText(draw, shown); }
  void EndFrame() override {}
  bool shown = true;  // the walk's elements show now

 private:
  RenderBackend& backend_;
};

// Frames after a new screen's first at which it is prepared again (without waiting), for
// what it set up meanwhile.
constexpr int PREPARE_AGAIN[] = {10, 60};

}  // namespace

// Visits one half of the tree per call. The shown pass stops at the first inactive element, while
// the hidden pass must go on through active ones to find inactive elements below them.
void Renderer::WalkAll(Element& e, const Affine2& parent, int space, RenderBackend& prepare,
                       bool shown, bool hiddenAbove) {
  const bool hidden = hiddenAbove || !e.ActiveSelf();
  if (shown && hidden) return;
  const Affine2 world = parent * e.LocalMatrix();
  const Affine2 toScreen = space == 0 ? worldToScreen_ * world : world;
  // With `shown` true this holds for every element that got here; with it false, just for those
  // inactive themselves or under an inactive ancestor. Canvas group alpha and a component's
  // enabled flag play no part.
  if (hidden != shown) {
    for (const auto& c : e.Components()) {
      if (KindOf(*c) != Kind::Graphic) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (g->PendingRemoval()) continue;
      // Hidden by its alpha now, shown by a fade later: prepared all the same.
      const float alpha = g->color.a;
      g->color.a = 1;
      DrawContext ctx{prepare, toScreen, 1.0f};
      g->Draw(ctx);
      // Put back at once, since Render draws the same graphic later in the same frame.
      g->color.a = alpha;
    }
  }
  for (const auto& child : e.Children()) WalkAll(*child, world, space, prepare, shown, hidden);
}

void Renderer::PrepareRoots(Scene& scene, RenderBackend& backend, Vec2 screenSize) {
  Preparing prepare(backend);
  // Two full passes over the roots, so that every visible draw is requested before any hidden one.
  for (const bool shown : {true, false}) {
    prepare.shown = shown;
    for (const auto& root : scene.Roots()) {
      int space = 0;
      if (auto* canvas = root->GetComponent<Canvas>()) {
        if (canvas->mode == CanvasMode::Overlay) {
          canvas->FitToScreen(screenSize);
          space = 1;
        }
      }
      WalkAll(*root, Affine2::Identity(), space, prepare, shown, false);
    }
  }
}

void Renderer::PrepareScene(Scene& scene, RenderBackend& backend, Vec2 screenSize) {
  Camera* camera = Camera::Main();
  worldToScreen_ = camera ? camera->WorldToScreenMatrix() : Affine2::Identity();
  PrepareRoots(scene, backend, screenSize);
}

void Renderer::Prepare(Engine& engine, RenderBackend& backend, Vec2 screenSize) {
  Camera* camera = Camera::Main();
  worldToScreen_ = camera ? camera->WorldToScreenMatrix() : Affine2::Identity();
  PrepareRoots(engine.Screens().Persistent(), backend, screenSize);
  if (Scene* active = engine.Screens().Active()) PrepareRoots(*active, backend, screenSize);
}

void Renderer::Render(Engine& engine, RenderBackend& backend, Vec2 screenSize) {
  const void* activeScene = engine.Screens().Active();
  // The scene pointer is used purely as an identity and is never dereferenced.
  if (activeScene != preparedScene_) {
    preparedScene_ = activeScene;
    framesSincePrepared_ = 0;
    Prepare(engine, backend, screenSize);
    backend.ScreenStarts();
  } else {
    // Counts from 0 at the screen's first frame. The repeats skip ScreenStarts, so they don't ask
    // the backend to wait.
    ++framesSincePrepared_;
    for (int again : PREPARE_AGAIN)
      if (framesSincePrepared_ == again) Prepare(engine, backend, screenSize);
  }
  items_.clear();
  Camera* camera = Camera::Main();
  worldToScreen_ = camera ? camera->WorldToScreenMatrix() : Affine2::Identity();
  auto walkScene = [&](Scene* scene) {
    if (!scene) return;
    for (const auto& root : scene->Roots()) {
      int space = 0, sortOrder = 0;
      if (auto* canvas = root->GetComponent<Canvas>()) {
        if (canvas->mode == CanvasMode::Overlay) {
          canvas->FitToScreen(screenSize);
          space = 1;
        }
        sortOrder = canvas->sortOrder;
      }
      Walk(*root, Affine2::Identity(), 1.0f, space, sortOrder, 0);
    }
  };
  // The persistent scene is walked first, so where space, sort order and layer are equal, the
  // active screen draws over it.
  walkScene(&engine.Screens().Persistent());
  walkScene(engine.Screens().Active());
  // Earlier keys win outright: an overlay item with sort order 0 still draws above a world item
  // with sort order 100. The sequence breaks the remaining ties.
  auto drawOrder = [](const Item& a, const Item& b) {
    if (a.space != b.space) return a.space < b.space;
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.sequence < b.sequence;
  };
  // Most screens are one canvas without layers: tree order is already draw order.
  if (!std::is_sorted(items_.begin(), items_.end(), drawOrder))
    std::stable_sort(items_.begin(), items_.end(), drawOrder);

  backend.BeginFrame(screenSize, engine.TimeUs());
  hits_.clear();
  for (auto& item : items_) {
    DrawContext ctx{backend, item.toScreen, item.alpha};
    item.graphic->Draw(ctx);
    Element* e = item.graphic->GetElement();
    // Entries are stored back to front. Graphics that take no hits are recorded too, and
    // RaycastAll filters them by their flag.
    hits_.push_back({e, item.toScreen.Inverse(), e->LocalRect(), item.graphic->raycastTarget});
  }
  backend.EndFrame();
  lastDrawCount_ = items_.size();
}

std::vector<Element*> Renderer::RaycastAll(Vec2 screenPos) const {
  std::vector<Element*> out;
  // Reading backwards gives front-most first, which Raycast relies on when it takes the first
  // result.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (!it->raycastTarget) continue;
    // The element may have been destroyed or deactivated since the frame was drawn, so its state
    // is checked again here.
    Element* e = it->element.Get();
    if (!e || !e->ActiveInHierarchy() || e->IsDestroying()) continue;
    if (!it->rect.Contains(it->toLocal.Apply(screenPos))) continue;
    bool accepted = true;
    // One enabled component that refuses the position rejects the whole element, even if the
    // others accept.
    for (const auto& c : e->Components())
      if (c->Enabled() && !c->IsRaycastLocationValid(screenPos)) accepted = false;
    // An element with several graphics has several entries; it is reported once, at its front-most
    // accepted one.
    if (accepted && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
  }
  return out;
}

Element* Renderer::Raycast(Vec2 screenPos) const {
  auto all = RaycastAll(screenPos);
  return all.empty() ? nullptr : all.front();
}

}  // namespace platform
