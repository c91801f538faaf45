#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/math.h"
#include "platform/core/object_table.h"
#include "platform/render/render_backend.h"

namespace platform {

class Component;
class Engine;
class Graphic;
class Element;
class Scene;

/// Builds each frame's draw list from the kept-alive elements and the active screen: world
/// canvases (through the main camera) below overlay canvases, then by canvas sort order,
/// drawing layer and tree order. Keeps what it drew for the next frame's hit tests.
class Renderer {
 public:
  struct HitEntry {
    ElementRef element;
    Affine2 toLocal;  ///< screen pixels to the element's own space
    Rect rect;
    bool raycastTarget;
  };

  void Render(Engine& engine, RenderBackend& backend, Vec2 screenSize);

  /// Hands the backend every picture and text the screen may draw, hidden elements included,
  /// at the size they have now, to get ready ahead (PrepareImage, PrepareText): what shows
  /// first, then what is hidden. Render does it by itself on the first frame of a new screen
  /// (which then waits for what it draws, so that it is complete, while the hidden rest is
  /// rasterised in the background and play rasterises nothing); and again a little later,
  /// for what the screen set up in its first frames.
  void Prepare(Engine& engine, RenderBackend& backend, Vec2 screenSize);
  /// The same for a screen built but not shown yet (an asynchronous load).
  void PrepareScene(Scene& scene, RenderBackend& backend, Vec2 screenSize);

  /// The front-most element under `screenPos` that takes hits and whose components all accept
  /// the position; null when none.
  Element* Raycast(Vec2 screenPos) const;
  /// Every element under `screenPos` that takes hits, front to back.
  std::vector<Element*> RaycastAll(Vec2 screenPos) const;

  size_t LastDrawCount() const { return lastDrawCount_; }

 private:
  struct Item {
    int space;  // 0 world, 1 overlay
    int sortOrder;
    int layer;
    size_t sequence;
    Graphic* graphic;
    Affine2 toScreen;
    float alpha;
    bool held;  // waits for its pictures: not drawn, but hit as it will be
  };
  /// `held`: the element is under one that waits for its pictures: it takes hits but is not
  /// drawn.
  void Walk(Element& e, const Affine2& parent, float alpha, int space, int sortOrder, int layer,
            bool held = false);
  /// `shown`: only elements active in the hierarchy, else only the others.
  void WalkAll(Element& e, const Affine2& parent, int space, RenderBackend& prepare, bool shown,
               bool hiddenAbove);
  void PrepareRoots(Scene& scene, RenderBackend& backend, Vec2 screenSize);
  /// Whether every picture that `e` and what shows under it draw is ready (asking for those
  /// that are not to come first).
  bool ShowsWhole(Element& e, const Affine2& parent, int space, RenderBackend& backend);
  // What a component is to the walk, found once per type: a dynamic_cast of every component
  // in every frame cost more than the rest of the walk.
  enum class Kind : uint8_t { Other, Graphic, CanvasGroup };
  Kind KindOf(const Component& c);

  std::unordered_map<const std::type_info*, Kind> kinds_;
  std::vector<Item> items_;
  std::vector<HitEntry> hits_;
  size_t lastDrawCount_ = 0;
  Affine2 worldToScreen_;
  const void* preparedScene_ = nullptr;  // the screen last prepared for
  int framesSincePrepared_ = 0;
  // Elements that were hidden when the screen was prepared. One that shows before all its
  // pictures are ready (a panel opened at once) is left out of the frames, the rest of the
  // screen going on, until they are; then it is struck off.
  struct IdHash {
    size_t operator()(ObjectId id) const {
      return std::hash<uint64_t>()(uint64_t{id.index} << 32 | id.generation);
    }
  };
  std::unordered_set<ObjectId, IdHash> hiddenAtStart_;
  RenderBackend* drawing_ = nullptr;  // the backend of the frame being walked
};

}  // namespace platform
