// Records what the demo screen draws, frame by frame, for the bare SDL program to replay
// (demo_recording.h): runs the game headless on the demo as the app would, at a fixed 60 Hz.
//
//   demo_recorder --out FILE [--size WxH] [--skip K] [--frames N] [--screen NAME] [--level L]
//
// skips K frames (default 0), then records N (default 1) on a screen of W×H (default
// 1080×1920); NAME is "demo" (default), "home" or "level", L the profile's level (the level
// screen plays it).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "demo_recording.h"
#include "demo_session.h"
#include "platform/backend/headless/headless_backend.h"

namespace {

using namespace platform;

bench::Transform ToTransform(const Affine2& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
bench::Box ToBox(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
bench::Rgba ToRgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

/// Keeps every draw of a frame in the order made, pictures and texts together.
class OrderedRecorder : public RenderBackend {
 public:
  void BeginFrame(Vec2, int64_t) override { frame.clear(); }
  void DrawImage(const ImageDraw& d) override {
    bench::RecordedDraw r;
    r.kind = bench::RecordedDraw::IMAGE;
    r.transform = ToTransform(d.transform);
    r.rect = ToBox(d.rect);
    r.color = ToRgba(d.color);
    r.picture = d.picture;
    r.filled = d.filled;
    r.fillMethod = static_cast<bench::RecordedDraw::Fill>(d.fillMethod);
    r.fillAmount = d.fillAmount;
    r.fillOrigin = d.fillOrigin;
    r.fillClockwise = d.fillClockwise;
    r.preserveAspect = d.preserveAspect;
    frame.push_back(std::move(r));
  }
  void DrawText(const TextDraw& d) override {
    bench::RecordedDraw r;
    r.kind = bench::RecordedDraw::TEXT;
    r.transform = ToTransform(d.transform);
    r.rect = ToBox(d.rect);
    r.color = ToRgba(d.color);
    r.text = d.text;
    r.fontSize = d.fontSize;
    r.outline = ToRgba(d.outline);
    r.hAlign = static_cast<bench::RecordedDraw::Align>(d.hAlign);
    r.vAlign = static_cast<bench::RecordedDraw::Align>(d.vAlign);
    r.overflow = static_cast<bench::RecordedDraw::Overflow>(d.overflow);
    r.bold = d.bold;
    frame.push_back(std::move(r));
  }
  void EndFrame() override {}

  bench::RecordedFrame frame;
};

class RecordingBackend : public Backend {
 public:
  explicit RecordingBackend(Vec2 screen) : screen_(screen) {}
  Vec2 ScreenSize() const override { return screen_; }
  void PollEvents(Input&) override {}
  RenderBackend& Renderer() override { return renderer; }
  AudioBackend& Audio() override { return audio_; }
  void Vibrate() override {}

  OrderedRecorder renderer;

 private:
  Vec2 screen_;
  RecordingAudio audio_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int width = 1080, height = 1920, skip = 0, frames = 1, level = 0;
  std::string screen = "demo";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--out") out = argv[i + 1];
    if (flag == "--size") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    if (flag == "--skip") skip = std::atoi(argv[i + 1]);
    if (flag == "--frames") frames = std::atoi(argv[i + 1]);
    if (flag == "--screen") screen = argv[i + 1];
    if (flag == "--level") level = std::atoi(argv[i + 1]);
  }
  if (out.empty() || width <= 0 || height <= 0 || frames <= 0) {
    std::fprintf(stderr, "usage: %s --out FILE [--size WxH] [--skip K] [--frames N]\n", argv[0]);
    return 2;
  }
  bench::DemoRecording recording;
  recording.width = static_cast<float>(width);
  recording.height = static_cast<float>(height);
  try {
    RecordingBackend backend({recording.width, recording.height});
    bench::DemoSession session(backend, false, bench::ScreenByName(screen), level);
    for (int i = 0; i < skip; ++i) session.GetEngine().RunFrame(bench::FRAME_US);
    for (int i = 0; i < frames; ++i) {
      session.GetEngine().RunFrame(bench::FRAME_US);
      recording.frames.push_back(backend.renderer.frame);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot run the demo: %s\n", e.what());
    return 1;
  }
  if (!bench::WriteRecording(recording, out)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
