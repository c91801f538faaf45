#pragma once

#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace platform {

enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
/// What a text wider than its box does: wraps onto more lines, runs past the box, is cut at
/// its edges, (Ellipsis) keeps to one line and ends in "…" where it would pass the box, or
/// (Shrink) stays on its lines and draws smaller until it fits, which a translated label wants.
enum class TextOverflow { Wrap, Overflow, Truncate, Ellipsis, Shrink };

/// A picture (or a plain colour quad when `picture` is empty) drawn into `rect`, a rectangle
/// in the element's own space, mapped to screen pixels (y up) by `transform`.
struct ImageDraw {
  std::string picture;
  Affine2 transform;
  Rect rect;
  Color color;
  bool filled = false;  ///< whether the fill settings below apply
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;  ///< horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top
  bool fillClockwise = true;
  bool preserveAspect = false;
};

/// UTF-8 text laid out inside `rect` (element space) and mapped by `transform`.
struct TextDraw {
  std::string text;
  Affine2 transform;
  Rect rect;
  float fontSize = 36;
  Color color;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  TextOverflow overflow = TextOverflow::Wrap;
  bool bold = false;
  Color outline = Color::Clear();  ///< an outline colour with alpha 0 draws none
  /// What draws it (a label), or null: a backend may remember per owner the size its text
  /// settled at, so that a scale animation or a counting number does not render at every
  /// size it passes.
  const void* owner = nullptr;
};

/// What a backend draws with. Called only in the render phase, in draw order.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// A frame of the game at `timeUs` of game time begins.
  virtual void BeginFrame(Vec2 screenSize, int64_t timeUs) = 0;
  virtual void DrawImage(const ImageDraw& draw) = 0;
  virtual void DrawText(const TextDraw& draw) = 0;
  virtual void EndFrame() = 0;

  // Getting ready ahead of drawing (a screen being set up): the backend may rasterise the
  // pictures and texts of these draws on other threads. None of them draws anything.
  /// `draw` will be made soon, at this size; `shown`: it shows now (else it is hidden and
  /// may show later, so it can wait its turn).
  virtual void PrepareImage(const ImageDraw& /*draw*/, bool /*shown*/) {}
  /// `render`: the text shows now (render it); otherwise it is hidden and may show later (a
  /// backend may just note the size it rests at).
  virtual void PrepareText(const TextDraw& /*draw*/, bool /*render*/) {}
  /// Preparations asked for so far, and how many of them are not done yet.
  virtual int PreparationsAsked() const { return 0; }
  virtual int PreparationsPending() const { return 0; }
  /// Waits until every preparation is done (or `timeoutMs` passed).
  virtual void FinishPreparations(int /*timeoutMs*/) {}
  /// The next frame is a new screen's first: it should show whole, so the pictures it draws
  /// are waited for (those of hidden elements go on in the background).
  virtual void ScreenStarts() {}
};

}  // namespace platform
