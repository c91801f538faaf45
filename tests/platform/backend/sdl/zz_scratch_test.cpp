/*
 * Draws one outlined text of mixed scripts at three scales through a single offscreen SDL backend,
 * saving a PNG and printing the text render counter after each.
 */
#include <gtest/gtest.h>
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_renderer.h"
using namespace platform;
TEST(Scratch, Sizes) {
  SdlBackendOptions o; o.offscreen = true; o.font = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc#2";
  auto b = SdlBackend::Create(o);
  for (float scale : {0.3646f, 0.37037f, 0.5f}) {
    // The rect spans x -500 to 500, so scaling about the local origin keeps its middle in place.
    TextDraw d; d.text = "拖动 ↔ Drag"; d.rect = {-500, 0, 1000, 120}; d.fontSize = 64; d.color = Color::White();
    d.outline = {0.23f, 0.16f, 0.12f, 1};
    d.transform = Affine2::Translate({540, 500}) * Affine2::Scale({scale, scale});
    auto& r = b->Renderer(); r.BeginFrame({1080,1920}); r.DrawText(d); r.EndFrame();
    b->SavePng("/tmp/fbtest/scratch_" + std::to_string(scale) + ".png");
    printf("scale %f renders %d\n", scale, b->Drawing().GetStats().textRenders);
  }
}
