#include "platform/render/camera.h"

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"

namespace platform {

Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  for (Camera* c : engine->Screens().FindAll<Camera>())
    if (c->isMain && c->IsActiveAndEnabled()) return c;
  for (Camera* c : engine->Screens().Persistent().FindAll<Camera>())
    if (c->isMain && c->IsActiveAndEnabled()) return c;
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
  const float ppu = screen.y / (2 * orthographicSize);
  const Vec3 cam = Position();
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

}  // namespace platform
