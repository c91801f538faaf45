/*
 * Finds the main camera and converts between world units and screen pixels. A camera adds itself
 * to one shared list when built and leaves it when destroyed; Main searches that list for the
 * active screen first, then for the persistent scene. The matrix made from screen height,
 * orthographic size and camera position serves both point conversions, and ElementToScreen applies
 * it after an element's world matrix unless the element's root is an overlay canvas.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

// Every camera in existence: the renderer asks for the main camera every frame, and a search
// of the screen's components for it cost as much as the rest of the frame on a busy screen.
std::vector<Camera*>& AllCameras() {
  // Built on first use, so it exists before the first camera registers, whatever the order of
  // static initialisation.
  static std::vector<Camera*> all;
  return all;
}

bool MainIn(const Camera& c, const Scene* scene) {
  return c.isMain && c.IsActiveAndEnabled() && c.GetElement()->GetScene() == scene;
}

}  // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() {
  auto& all = AllCameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  for (const Scene* scene : {static_cast<const Scene*>(engine->Screens().Active()),
                             static_cast<const Scene*>(&engine->Screens().Persistent())}) {
    if (!scene) continue;
    Camera* only = nullptr;
    int count = 0;
    for (Camera* c : AllCameras())
      if (MainIn(*c, scene)) {
        only = c;
        ++count;
      }
    if (count == 1) return only;
    // The list is in construction order, which says nothing of the tree, so only a tie pays for
    // the tree search.
    if (count > 1) {
      // Several main cameras: the first in tree order wins.
      for (Camera* c : scene->FindAll<Camera>())
        if (c->isMain && c->IsActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

Vec2 Camera::Screen() const {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetBackend().ScreenSize() : Vec2{1080, 1920};
}

Vec3 Camera::Position() const { return GetElement()->WorldPosition(); }
void Camera::SetPosition(Vec3 p) { GetElement()->SetWorldPosition(p); }

Affine2 Camera::WorldToScreenMatrix() const {
  const Vec2 screen = Screen();
  // Pixels per world unit: a screen 1920 high with size 9.6 shows 19.2 units, so 100 pixels each.
  const float ppu = screen.y / (2 * orthographicSize);
  const Vec3 cam = Position();
  // Applied right to left: the camera's position moves to the origin, units become pixels, then
  // the origin moves to the screen's centre.
  return Affine2::Translate(screen * 0.5f) * Affine2::Scale({ppu, ppu}) *
         Affine2::Translate({-cam.x, -cam.y});
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
  const Vec2 p = WorldToScreenMatrix().Apply(world.XY());
  return {p.x, p.y, world.z - Position().z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
  const Vec2 p = WorldToScreenMatrix().Inverse().Apply(screen.XY());
  return {p.x, p.y, Position().z + screen.z};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("isMain", &Camera::isMain)
      .Field("background", &Camera::background);
}

Affine2 ElementToScreen(const Element& element) {
  const Element* root = &element;
  while (root->Parent()) root = root->Parent();
  const auto* canvas = root->GetComponent<Canvas>();
  const Affine2 world = element.WorldMatrix();
  if (canvas && canvas->mode == CanvasMode::Overlay) return world;
  Camera* camera = Camera::Main();
  // Without a main camera, world units are taken as pixels.
  return camera ? camera->WorldToScreenMatrix() * world : world;
}

Vec2 ScreenCenter(const Element& element) {
  return ElementToScreen(element).Apply(element.LocalRect().Center());
}

}  // namespace platform
