// What the level screen shows around the play: how many floors are cleared, and how the end of
// the level is framed.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "level/game.h"
#include "panels/panel_frame.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

namespace game {

using namespace platform;

namespace {

// After a win the camera closes in on the hero's floor until it is about this tall on the
// 1080 x 1920 screen, and holds it with its bottom this far from the top: over the end panel,
// which stands lower for a win.
constexpr float WIN_FLOOR_HEIGHT = 430;
constexpr float WIN_FLOOR_BOTTOM = 800;
// The closest the camera comes.
constexpr float CLOSEST_ORTHOGRAPHIC_SIZE = 4;
constexpr float SCREEN_HEIGHT = 1920;

}  // namespace

void Game::ShowProgress() {
  Label* label = progressText.Get();
  if (!label || !CurLevel) return;
  int all = 0, cleared = 0;
  for (size_t t = 0; t < CurLevel->towers.size(); ++t)
    for (size_t s = 0; s < CurLevel->towers[t].slots.size(); ++s) {
      ++all;
      cleared += IsCleared(static_cast<int>(t), static_cast<int>(s));
    }
  const std::string text = fmt::format("{}/{}", cleared, all);
  if (label->text == text) return;
  const bool first = label->text.empty() || !shownProgress_;
  label->text = text;
  shownProgress_ = true;
  if (first) return;
  // A floor more: the mark gives a little hop.
  if (Element* mark = label->GetElement()->Parent()) {
    mark->Rect().scale = {1.25f, 1.25f, 1};
    tween::Scale(mark, {1, 1, 1}, 0.35f).SetEase(ease::OutBack);
  }
}

void Game::FrameTheEnd(bool lost) {
  // A loss is seen where it happened, the level standing calm under the dim.
  if (lost) return;
  Camera* cam = Camera::Main();
  Element* walker = Walker();
  Element* floor = walker ? walker->Parent() : nullptr;
  if (!cam || !floor) return;
  const Affine2 m = floor->WorldMatrix();
  const platform::Rect r = floor->LocalRect();
  const Vec2 centre = m.Apply(r.Center());
  const float height = std::abs(m.ApplyVector({0, r.h}).y);  // in world units
  // Closer only, and never closer than the closest view.
  const float now = cam->OrthographicSize();
  const float size = std::clamp(height * SCREEN_HEIGHT / (2 * WIN_FLOOR_HEIGHT),
                                std::min(CLOSEST_ORTHOGRAPHIC_SIZE, now), now);
  const float perPixel = 2 * size / SCREEN_HEIGHT;  // world units
  const float lift = (SCREEN_HEIGHT / 2 - WIN_FLOOR_BOTTOM) * perPixel + height / 2;
  tween::Move(cam->GetElement(), {centre.x, centre.y - lift, cam->GetElement()->WorldPosition().z},
              cameraZoomSpeed);
  tween::CameraSize(cam, size, cameraZoomSpeed);
  // The panel stands lower and a little smaller, under him.
  if (PanelFrame* frame = EndFrame()) {
    frame->Window()->Rect().anchoredPosition.y = winBoxY;
    frame->windowScale = winBoxScale;
  }
}

}  // namespace game
