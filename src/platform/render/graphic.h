#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/design/reflect.h"
#include "platform/render/render_backend.h"

namespace platform {

/// What a graphic draws with: the backend and the transform from its element's own space to
/// screen pixels.
struct DrawContext {
  RenderBackend& backend;
  Affine2 toScreen;
  float alpha = 1;  ///< product of the canvas groups above the element
};

/// A component that draws something in its element's rectangle and may take pointer hits.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  virtual void Draw(DrawContext& ctx) = 0;
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  template <class T>
  static void ReflectGraphic(TypeBuilder<T>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace platform

namespace platform {
template <>
struct EnumNames<FillMethod> {
  static constexpr bool defined = true;
  static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};
template <>
struct EnumNames<HAlign> {
  static constexpr bool defined = true;
  static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};
template <>
struct EnumNames<VAlign> {
  static constexpr bool defined = true;
  static constexpr std::array<std::string_view, 3> names{"Top", "Middle", "Bottom"};
};
template <>
struct EnumNames<TextOverflow> {
  static constexpr bool defined = true;
  static constexpr std::array<std::string_view, 5> names{"Wrap", "Overflow", "Truncate", "Ellipsis",
                                                         "Shrink"};
};
}  // namespace platform
