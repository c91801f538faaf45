#pragma once

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace platform {

/// An orthographic 2-D camera at its element's world position, looking down +z.
/// `orthographicSize` is half the visible height in world units.
class Camera : public Component {
 public:
  float orthographicSize = 9.6f;
  bool isMain = true;
  Color background = {0.53f, 0.78f, 0.92f, 1};

  Camera();
  ~Camera() override;

  /// The main camera of the active screen (or of the kept-alive elements), null when none.
  static Camera* Main();

  Vec3 Position() const;
  void SetPosition(Vec3 p);
  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float s) { orthographicSize = s; }

  /// World point to screen pixels (y up); z becomes the distance in front of the camera.
  Vec3 WorldToScreen(Vec3 world) const;
  /// Screen pixels to the world; z is the distance in front of the camera.
  Vec3 ScreenToWorld(Vec3 screen) const;
  /// The 2-D part of WorldToScreen as a matrix.
  Affine2 WorldToScreenMatrix() const;

  static void Reflect(TypeBuilder<Camera>& t);

 private:
  Vec2 Screen() const;
};

/// The transform from an element's own space to screen pixels: through the main camera for
/// world elements, directly for those on an overlay canvas.
Affine2 ElementToScreen(const Element& element);
/// The centre of an element's rectangle in screen pixels.
Vec2 ScreenCenter(const Element& element);

}  // namespace platform
