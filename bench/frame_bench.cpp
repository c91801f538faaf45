// One frame of a busy screen must leave most of a 16 ms frame to the game: a screen of 2,000
// elements (an overlay canvas of nested panels of images and labels) with 200 tweens running
// and 50 sequences waiting, stepped and drawn headless. Building that screen from its design
// must stay short enough for a screen change not to be felt.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "platform/render/renderer.h"
#include "platform/store/memory_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace {

using namespace platform;

constexpr int PANELS = 40;
constexpr int ROWS = 7;      // per panel
constexpr int CELLS = 3;     // image and label pairs per row
constexpr int TWEENS = 200;  // half moves, half fades
constexpr int WAITING_TASKS = 50;

// Indexed by (p + r + c) % 4, so neighbouring cells, rows and panels differ in picture: panel 1,
// row 2 takes entries 3, 0 and 1.
const char* const PICTURES[] = {"art/ui/coin.svg", "art/ui/arrow.svg", "art/ui/banner.svg",
                                "art/ui/button_blue.svg"};

// PANELS × (panel + ROWS × (row + CELLS × (image + label))) = 40 × 50 = 2,000 elements under
// the canvas.
Json ScreenDocument() {
  Json panels = Json::array();
  for (int p = 0; p < PANELS; ++p) {
    Json rows = Json::array();
    for (int r = 0; r < ROWS; ++r) {
      Json cells = Json::array();
      for (int c = 0; c < CELLS; ++c) {
        // The pairs sit at x = -80, 0 and 80 in their row. An icon and its label share the x and
        // are 40 apart in y.
        cells.push_back(
            {{"name", fmt::format("Icon{}", c)},
             {"rect", {{"pos", {c * 80 - 80, 0}}, {"size", {64, 64}}}},
             {"components", {{{"type", "Image"}, {"picture", PICTURES[(p + r + c) % 4]}}}}});
        // The text depends on the panel and row only, so the three labels of a row read alike:
        // panel 3, row 2 shows "302" three times.
        cells.push_back(
            {{"name", fmt::format("Text{}", c)},
             {"rect", {{"pos", {c * 80 - 80, -40}}, {"size", {80, 30}}}},
             {"components",
              {{{"type", "Label"}, {"text", fmt::format("{}", p * 100 + r)}, {"fontSize", 24}}}}});
      }
      // Rows step by 36 with a height of 34, from y = -40 for the first to -256 for the seventh.
      rows.push_back(
          {{"name", fmt::format("Row{}", r)},
           {"rect", {{"anchor", {0.5, 1}}, {"pos", {0, -40 - r * 36}}, {"size", {240, 34}}}},
           {"children", std::move(cells)}});
    }
    // Four columns by ten rows centred on the origin: x runs from -390 to 390 and y from -810 to
    // 810, with 10 units left between panels.
    panels.push_back(
        {{"name", fmt::format("Panel{}", p)},
         {"rect", {{"pos", {(p % 4) * 260 - 390, (p / 4) * 180 - 810}}, {"size", {250, 170}}}},
         {"components", {{{"type", "Image"}, {"color", "#20304080"}}}},
         {"children", std::move(rows)}});
  }
  Json canvas = {
      {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", std::move(panels)}};
  return Json{{"roots", Json::array({std::move(canvas)})}};
}

/// Waits, as a component's idle sequence does, far longer than the benchmark runs.
class Sleeper : public Component {
 public:
  // The loop goes back into the wait whenever it wakes, so the task never finishes by itself.
  void Start() override { StartTask(Loop()); }
  static Task Loop() {
    for (;;) co_await WaitMs(1000000);
  }
};

struct BusyScreen {
  // The engine holds pointers to the backend and the store, so both are declared before it:
  // members are destroyed in reverse order, the engine first.
  HeadlessBackend backend;
  MemoryStore store;
  std::unique_ptr<Engine> engine;

  BusyScreen() {
    // Comes before BuildScreen, since the document names its components by type string.
    design::RegisterEngineTypes();
    EngineOptions options;
    options.backend = &backend;
    options.store = &store;
    engine = std::make_unique<Engine>(std::move(options));
    auto scene = std::make_unique<Scene>("busy.json", 0);
    for (auto& root : design::BuildScreen(ScreenDocument(), "busy.json"))
      scene->AddRoot(std::move(root));
    engine->Screens().SetActive(std::move(scene));

    Element* canvas = engine->Screens().Find("Canvas");
    std::vector<Image*> images = canvas->GetComponentsInChildren<Image>();
    std::vector<Label*> labels = canvas->GetComponentsInChildren<Label>();
    // Strides of 7 and 5 spread the tweens over the tree. With 880 images and 840 labels the
    // largest products, 693 and 495, stay below the counts, so no element is picked twice for the
    // same kind of tween.
    for (int i = 0; i < TWEENS / 2; ++i) {
      Element* e = images[static_cast<size_t>(i * 7) % images.size()]->GetElement();
      // Looping back and forth without end keeps the number of tweens steady however many frames
      // are timed.
      tween::LocalMove(e, e->LocalPosition() + Vec3{0, 20, 0}, 0.8f).SetLoops(-1, LoopType::Yoyo);
      tween::Fade(labels[static_cast<size_t>(i * 5) % labels.size()], 0.2f, 1.2f)
          .SetLoops(-1, LoopType::Yoyo);
    }
    // The largest index is 49 × 11 = 539, so each sleeper lands on an element of its own.
    for (int i = 0; i < WAITING_TASKS; ++i)
      images[static_cast<size_t>(i * 11) % images.size()]->GetElement()->AddComponent<Sleeper>();
    // Starts the sleepers during set-up, so that their tasks are already waiting when frames are
    // run.
    engine->FlushStarts();
  }
};

void BM_BusyScreenFrame(benchmark::State& state) {
  BusyScreen screen;
  Engine& engine = *screen.engine;
  // Ten untimed frames at the same 60 Hz step keep first-use costs out of the figures.
  for (int i = 0; i < 10; ++i) engine.RunFrame(16'667);
  for (auto _ : state) engine.RunFrame(16'667);
  // Read after the loop, so these describe the state the last frame left. Tweens below 200 or
  // waiting tasks below 50 would mean that the timed load was lighter than intended.
  state.counters["draws"] = static_cast<double>(engine.GetRenderer().LastDrawCount());
  state.counters["tweens"] = static_cast<double>(engine.Tweens().Count());
  state.counters["waiting"] = static_cast<double>(engine.Tasks().WaitingCount());
}
BENCHMARK(BM_BusyScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildBusyScreen(benchmark::State& state) {
  // Repeated here because a benchmark filter can run this case without a BusyScreen ever being
  // made.
  design::RegisterEngineTypes();
  const Json document = ScreenDocument();
  size_t elements = 0;
  for (auto _ : state) {
    auto roots = design::BuildScreen(document, "busy.json");
    benchmark::DoNotOptimize(roots.data());
    // Counting and freeing the tree stay outside the timing, which covers the build alone.
    state.PauseTiming();
    elements = 0;
    // Walks the tree with an explicit stack from the single root, the canvas, which is counted
    // too: 2,001 elements in all.
    std::vector<const Element*> open{roots.front().get()};
    while (!open.empty()) {
      const Element* e = open.back();
      open.pop_back();
      ++elements;
      for (const auto& c : e->Children()) open.push_back(c.get());
    }
    // Frees the tree while the clock is stopped; left to the end of the scope, its destruction
    // would be timed.
    roots.clear();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_BuildBusyScreen)->Unit(benchmark::kMillisecond);

}  // namespace
