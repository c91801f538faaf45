#pragma once

#include "platform/design/assets.h"
#include "platform/render/graphic.h"

namespace platform {

/// A picture (SVG or PNG) or a plain colour, with tint, alpha and a fill amount.
class Image : public Graphic {
 public:
  PictureRef picture;
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Draw(DrawContext& ctx) override;
  static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace platform
