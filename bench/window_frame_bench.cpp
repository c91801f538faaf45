// The demo screen's frame (at 1080×1920) and the idle home screen's (in the 540×960 window)
// through the whole engine with the SDL backend: the software renderer onto an offscreen
// surface (no display needed) and the GPU renderer in a window (needs a display, e.g. Xvfb).
// Over the same frames, a demo frame should cost at most 1.2 × and an idle home frame at most
// 1.05 × what the bare SDL program (bare_sdl_bench) spends drawing the same pictures and texts
// with the same renderer.

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "demo_recording.h"
#include "demo_session.h"
#include "platform/backend/fontconfig/fontconfig_lookup.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/render/renderer.h"

namespace {

using namespace platform;

void RunDemo(benchmark::State& state, const SdlBackendOptions& options, const std::string& screen) {
  FontconfigLookup fonts;
  SdlBackendOptions withFonts = options;
  withFonts.fonts = &fonts;
  auto backend = SdlBackend::Create(withFonts);
  if (!backend) {
    state.SkipWithError("cannot start the SDL backend");
    return;
  }
  std::unique_ptr<bench::DemoSession> session;
  try {
    session = std::make_unique<bench::DemoSession>(*backend, !options.offscreen,
                                                   bench::ScreenByName(screen));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  Engine& engine = session->GetEngine();
  state.SetLabel(backend->SoftwareRenderer() ? "software" : "gpu");
  for (int i = 0; i < bench::WARM_FRAMES; ++i) engine.RunFrame(bench::FRAME_US);
  const SdlRenderer::Stats before = backend->Drawing().GetStats();
  size_t graphics = 0;
  for (auto _ : state) {
    engine.RunFrame(bench::FRAME_US);
    graphics += engine.GetRenderer().LastDrawCount();
  }
  const SdlRenderer::Stats after = backend->Drawing().GetStats();
  // Components drawn; a skeleton or a particle system hands the renderer many pictures
  // (bare_sdl_bench counts those).
  state.counters["graphics"] =
      benchmark::Counter(static_cast<double>(graphics), benchmark::Counter::kAvgIterations);
  state.counters["rasterised"] = after.rasterisations - before.rasterisations;
  state.counters["text_renders"] = after.textRenders - before.textRenders;
  session.reset();
}

void BM_DemoFrameSoftware(benchmark::State& state, const std::string& screen) {
  SdlBackendOptions options;
  options.offscreen = true;
  const bench::BenchSize size = bench::FrameBenchSize(screen);
  options.offscreenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
  RunDemo(state, options, screen);
}
BENCHMARK_CAPTURE(BM_DemoFrameSoftware, demo, std::string("demo"))
    ->Iterations(bench::TIMED_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DemoFrameSoftware, home, std::string("home"))
    ->Iterations(bench::TIMED_FRAMES)
    ->Unit(benchmark::kMicrosecond);

void BM_DemoFrameGpu(benchmark::State& state, const std::string& screen) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: start Xvfb for the GPU renderer");
    return;
  }
  SdlBackendOptions options;
  const bench::BenchSize size = bench::FrameBenchSize(screen);
  options.windowSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
  options.vsync = false;  // the drawing's own time, not the display's
  RunDemo(state, options, screen);
}
// The GPU renderer draws on threads of its own (Mesa's llvmpipe under Xvfb): their time counts too.
BENCHMARK_CAPTURE(BM_DemoFrameGpu, demo, std::string("demo"))
    ->Iterations(bench::TIMED_FRAMES)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DemoFrameGpu, home, std::string("home"))
    ->Iterations(bench::TIMED_FRAMES)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
