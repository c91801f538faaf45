#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace platform {

enum class CanvasMode { Overlay, World };

/// The root of a drawn tree. Overlay: laid out at the reference size and scaled to the screen
/// (the viewport is already letterboxed to the reference aspect), drawn above world canvases.
/// World: drawn through the main camera; its element's transform places it in the world (a
/// scale of 0.01 gives 100 canvas units per world unit).
class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::Overlay;
  int sortOrder = 0;
  Vec2 referenceSize{1080, 1920};

  /// Fits an overlay canvas to a screen of `screenSize` pixels.
  void FitToScreen(Vec2 screenSize);
  void Awake() override;

  static void Reflect(TypeBuilder<Canvas>& t);
};

/// Multiplies the alpha of everything drawn at or below its element.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

template <>
struct EnumNames<CanvasMode> {
  static constexpr bool defined = true;
  static constexpr std::array<std::string_view, 2> names{"Overlay", "World"};
};

}  // namespace platform
