#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_backend.h"

namespace platform {

/// A vertex in an element's own space (y up) with its texture coordinate (v down from the
/// picture's top edge, as textures are stored).
struct TexturedVertex {
  Vec2 position;
  Vec2 uv;
};

/// Cuts pictures into triangles in element space; the renderer maps them to the screen with
/// the draw's transform, which is how rotation, scale and mirroring come for free.
struct ImageGeometry {
  /// Appends the triangles of `draw`: the whole rectangle, the part its fill amount shows
  /// (horizontal and vertical cut the quad, radial is a fan from the centre), or the largest
  /// rectangle of `pictureAspect` (width / height) inside it when the draw preserves aspect.
  static void Build(const ImageDraw& draw, float pictureAspect, std::vector<TexturedVertex>& out);

  /// Appends `quad` showing the whole texture, cut to `clip` when given (the texture
  /// coordinates follow the cut).
  static void AppendQuad(Rect quad, const Rect* clip, std::vector<TexturedVertex>& out);

  /// The part of `rect` a picture of `pictureAspect` fills without stretching, placed the way
  /// the element's pivot (derived from `rect`, whose origin is the pivot) says.
  static Rect FitAspect(Rect rect, float pictureAspect);
};

}  // namespace platform
