#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/component_system.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/render/graphic.h"
#include "platform/render/particle_system.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/tween/tween_manager.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

std::vector<std::string> gLog;
float gAnimationTime = 0;

/// Notes every place of the frame it is called from.
class Probe : public Graphic {
 public:
  void Update() override { gLog.push_back("update"); }
  void OnDestroy() override { gLog.push_back("destroy"); }
  unsigned PointerHandlers() const override { return kPointerDown; }
  void OnPointerDown(PointerEventData&) override { gLog.push_back("input"); }
  void Draw(DrawContext&) override { gLog.push_back("render"); }
  static void Reflect(TypeBuilder<Probe>& t) { ReflectGraphic(t); }
};

/// Notes when a screen it is on becomes live.
class ScreenProbe : public Component {
 public:
  void Awake() override { gLog.push_back("screen-change"); }
  static void Reflect(TypeBuilder<ScreenProbe>&) {}
};

/// A real skeletal character that notes when the engine's skeleton system steps it.
class SkeletonProbe : public SkeletonGraphic {
 public:
  void Step(float dt) override {
    SkeletonGraphic::Step(dt);
    gAnimationTime = GetAnimationState()->TrackTime(0);
    gLog.push_back("skeleton");
  }
};

/// A real emitter that notes when the engine's particle system steps it.
class ParticleProbe : public ParticleSystem {
 public:
  void Step(float dt) override {
    ParticleSystem::Step(dt);
    gLog.push_back("particles");
  }
};

/// What a tween animates, noting each step the engine's tween manager makes.
class TrackProbe : public TweenTrack {
 public:
  bool Begin() override { return true; }
  bool Apply(float) override {
    gLog.push_back("tweens");
    return true;
  }
};

TEST(FrameOrder, EveryPhaseRunsInTheDocumentedOrder) {
  RegisterComponent<Probe>("Probe");
  RegisterComponent<ScreenProbe>("ScreenProbe");
  const harness::ScratchDir dir("frame-order");
  dir.Write(
      "screens/next.json",
      R"({"roots": [{"name": "Next", "components": [{"type": "Canvas"}, {"type": "ScreenProbe"}],
               "children": [{"name": "P", "components": [{"type": "Probe", "raycastTarget": false}]}]}]})");
  std::filesystem::create_directories(dir / "skeletons");
  std::filesystem::copy_file(std::filesystem::path(FLOORBOUND_ASSETS_DIR) / "skeletons/hero.json",
                             dir / "skeletons/hero.json");
  harness::Harness h{
      harness::Options().EngineOnly().Screens({"screens/next.json"}).Assets(dir.Path())};
  h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Probe", "rect": {"size": [200, 200]}, "components": [{"type": "Probe"}]},
      {"name": "Doomed", "components": [{"type": "Probe", "raycastTarget": false}]}]}]})");
  Element* probe = h.Find("Canvas/Probe");
  auto* probeComponent = probe->GetComponent<Probe>();
  // The engine's own systems, each with one component of its kind to step.
  auto& engine = h.engine();
  auto* skeleton = h.Find("Canvas/Doomed")->AddComponent<SkeletonProbe>();
  skeleton->skeletonData = {"skeletons/hero.json"};
  skeleton->Initialize(true);
  ASSERT_TRUE(skeleton->SetAnimation(0, "idle", true));
  probe->AddComponent<ParticleProbe>()->rate = 10;
  engine.Tweens().Add(probe, std::make_unique<TrackProbe>(), 10'000'000);
  h.Frames(1);

  // Everything below happens in one frame.
  auto task = [](Component*) -> Task {
    co_await NextFrame{};
    gLog.push_back("tasks");
    co_await EndOfFrame{};
    gLog.push_back("end-of-frame");
  };
  gLog.clear();
  probeComponent->StartTask(task(probeComponent));  // waits for the next frame's task phase
  engine.MainQueue().Post([] { gLog.push_back("main-queue"); });
  h.backend.QueuePointer({PointerInput::Down, 0, h.ScreenCenter(*probe)});
  h.Find("Canvas/Doomed")->Destroy();
  engine.Screens().Load(0);
  engine.RunFrame(10'000);

  // Remove repeated notes of one phase (two probes update and draw).
  std::vector<std::string> order;
  for (auto& s : gLog)
    if (order.empty() || order.back() != s) order.push_back(s);
  // The old screen's probes are destroyed in the destroy phase, after the new screen woke.
  EXPECT_EQ(order, (std::vector<std::string>{"main-queue", "input", "update", "tasks", "tweens",
                                             "skeleton", "particles", "end-of-frame",
                                             "screen-change", "destroy", "render"}));
  EXPECT_GT(gAnimationTime, 0.0f) << "the skeleton system animated the character";
  gLog.clear();
}

// A hidden or minimised window sees nothing: the frame stops before drawing, and everything
// else (updates, timed waits in game time, tweens) goes on as before.
TEST(FrameOrder, WhileTheScreenIsNotShownNothingIsDrawnAndTheRestGoesOn) {
  RegisterComponent<Probe>("Probe");
  harness::Harness h{harness::Options().EngineOnly()};
  h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Probe", "components": [{"type": "Probe", "raycastTarget": false}]}]}]})");
  auto* probe = h.Find("Canvas/Probe")->GetComponent<Probe>();
  h.Frames(1);
  bool waited = false;
  auto wait = [](bool& done) -> Task {
    co_await WaitMs(500);
    done = true;
  };
  probe->StartTask(wait(waited));
  gLog.clear();
  h.backend.shown = false;
  const size_t drawnFrames = h.backend.renderer.frames;
  h.AdvanceMs(600);
  EXPECT_TRUE(waited) << "a wait counts game time whether or not the screen shows";
  EXPECT_EQ(h.backend.renderer.frames, drawnFrames);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "update"), gLog.end());
  EXPECT_EQ(std::find(gLog.begin(), gLog.end(), "render"), gLog.end());
  h.backend.shown = true;
  h.Frames(1);
  EXPECT_EQ(h.backend.renderer.frames, drawnFrames + 1);
  EXPECT_EQ(gLog.back(), "render");
  gLog.clear();
}

}  // namespace
