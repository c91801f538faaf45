// A player's whole level in the window, frame by frame: level 90 on the real level screen at
// 540×960, its solver's winning drops played as an input script (press on the hero, drag,
// release on the floor, the next drop once the move has ended), through the win and its
// panel. Every frame is timed (the engine's whole frame: update, draw and present) at a fixed
// 1/60 s step, with the software renderer on an offscreen surface and with the GPU renderer in
// a window (needs a display, e.g. Xvfb). No frame should take over 16.7 ms, and the peak
// resident memory of the session should stay within 1.2 × the idle level screen's.
//
// Wall time is what the player sees; the frame thread's CPU time is given beside it, since on a
// busy machine the wall time includes waiting for a core (with the GPU renderer Mesa's own
// threads do part of the drawing, which the frame thread's time leaves out).
//
// Each case runs in a child process of its own, so that neither its memory nor SDL's state
// touches the other; the child sends its figures back through a pipe. The frame-time
// histogram is printed on stderr and given as counters.

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/script_player.h"
#include "content/config.h"
#include "content/level_solver.h"
#include "demo_session.h"
#include "game/level_session.h"
#include "level/game.h"
#include "panels/panel_frame.h"
#include "platform/backend/fontconfig/fontconfig_lookup.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/core/frame_order.h"
#include "platform/core/resources.h"
#include "platform/render/renderer.h"
#include "platform/util/json.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int64_t STEP_US = 1'000'000 / 60;
constexpr int IDLE_FRAMES = 120;       // the idle level screen, before the session
constexpr int AFTER_WIN_FRAMES = 240;  // the win sequence and its panel
constexpr int MOVE_LIMIT_FRAMES = 60 * 60;
constexpr double BUDGET_MS = 1000.0 / 60.0;
// Upper bounds of the histogram's buckets, in milliseconds; the last is open.
constexpr double BUCKETS[] = {1, 2, 4, 8, 12, BUDGET_MS, 33.3, 100};
constexpr size_t BUCKET_COUNT = std::size(BUCKETS) + 1;

// The frame thread's own CPU time in milliseconds: on a busy machine a frame's wall time
// includes waiting for a core, its CPU time does not.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
  int frames = 0;
  int over = 0;     // frames over 16.7 ms
  int overCpu = 0;  // frames whose frame-thread CPU time was over 16.7 ms
  double maxCpuMs = 0;
  double maxMs = 0, p50Ms = 0, p99Ms = 0;
  double idleMb = 0, peakMb = 0;
  int rasterisedInPlay = 0, textsInPlay = 0, waitsInPlay = 0, skipsInPlay = 0;
  int won = 0;
  int buckets[BUCKET_COUNT] = {};
  char error[200] = {};
};

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
  return 0;
}

// Forgets the peak resident set so far: VmHWM starts again from the current size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::optional<game::Config> ReadConfig() {
  std::ifstream in(Resources::PathOf("Config"), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<Json> doc = ParseJson(text.str(), nullptr);
  if (!doc) return std::nullopt;
  game::Config config;
  doc->get_to(config);
  return config;
}

// The frame of the end panel (its box is the frame's window), once a level screen is up.
const game::PanelFrame* EndFrame() {
  game::Game* g = game::Game::Instance.Get();
  return g ? game::PanelFrame::Of(g->endPanel.Get()) : nullptr;
}

// The drag of one drop, as script lines from `ms` on: the press on the hero, six moves and the
// release on the floor, a frame apart.
std::string DropScript(int64_t ms, Vec2 from, Vec2 to) {
  std::string s = fmt::format("{} press {} {}\n", ms, from.x, from.y);
  for (int i = 1; i <= 6; ++i) {
    const Vec2 p = from + (to - from) * (static_cast<float>(i) / 6.0f);
    s += fmt::format("{} move {} {}\n", ms + 17 * i, p.x, p.y);
  }
  s += fmt::format("{} release {} {}\n", ms + 17 * 7, to.x, to.y);
  return s;
}

void RunSession(const SdlBackendOptions& options, Figures& out) {
  auto fail = [&](const std::string& why) {
    std::snprintf(out.error, sizeof out.error, "%s", why.c_str());
  };
  const std::optional<game::Config> config = ReadConfig();
  if (!config || static_cast<int>(config->levels.size()) < bench::BENCH_LEVEL)
    return fail("cannot read the configuration");
  const game::SolveResult solved =
      game::Solve(config->levels[static_cast<size_t>(bench::BENCH_LEVEL - 1)]);
  if (!solved.solvable) return fail("the benchmark level has no solution");
  FontconfigLookup fonts;
  SdlBackendOptions withFonts = options;
  withFonts.fonts = &fonts;
  auto backend = SdlBackend::Create(withFonts);
  if (!backend) return fail("cannot start the SDL backend");
  // As in a window, offscreen too: a picture not prepared ahead shows a frame late.
  backend->Drawing().SetWaitForPictures(false);
  game::LevelSession session(*config, bench::BENCH_LEVEL, *backend);
  Engine& engine = session.Engine();
  for (int i = 0; i < IDLE_FRAMES; ++i) engine.RunFrame(STEP_US);
  out.idleMb = StatusMb("VmRSS");
  ResetPeak();
  const SdlRenderer::Stats before = backend->Drawing().GetStats();

  std::vector<double> times, cpu;
  // With LEVEL_SESSION_FRAME_LOG set, a line per frame into that file: what the frame cost and
  // what happened in it, to find the slow ones.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameLog(nullptr, std::fclose);
  if (const char* path = std::getenv("LEVEL_SESSION_FRAME_LOG")) {
    frameLog.reset(std::fopen(path, "a"));
    if (frameLog)
      std::fprintf(frameLog.get(),
                   "# %s\n# frame ms cpu_ms render_ms rasterised uploads upload_kb upload_ms "
                   "texts text_ms present_ms box_scale dim_alpha particles rss_mb\n",
                   options.offscreen ? "software" : "gpu");
  }
  // With LEVEL_SESSION_SHOTS set to a folder, the software case saves pictures of the win
  // panel there.
  const char* shots = std::getenv("LEVEL_SESSION_SHOTS");
  int shotsTaken = 0;
  Clock::time_point renderStart;
  engine.AddPhaseHook(FramePhase::Destroy, [&](float) { renderStart = Clock::now(); });
  SdlRenderer::Stats last = before;
  auto frame = [&](app::ScriptPlayer* script) {
    if (script) script->Feed(engine.GetInput(), engine.TimeUs() + STEP_US, backend->ScreenSize());
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    engine.RunFrame(STEP_US);
    cpu.push_back(ThreadCpuMs() - cpuStart);
    const auto end = Clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (shots && options.offscreen) {
      // The win panel as it grows in (past two thirds of its way) and at rest, to compare.
      game::Game* g = game::Game::Instance.Get();
      const game::PanelFrame* endFrame = EndFrame();
      const Element* box = endFrame ? endFrame->Window() : nullptr;
      const float scale = box && box->ActiveInHierarchy() ? box->Rect().scale.x : 0;
      if (shotsTaken == 0 && g && scale >= 0.85f * g->winBoxScale) {
        backend->SavePng(std::filesystem::path(shots) / "panel_growing.png");
        ++shotsTaken;
      }
    }
    if (!frameLog) return;
    const SdlRenderer::Stats now = backend->Drawing().GetStats();
    float boxScale = 0, dimAlpha = 0;
    size_t particles = 0;
    if (game::Game* g = game::Game::Instance.Get()) {
      if (const game::PanelFrame* endFrame = EndFrame()) {
        const Element* box = endFrame->Window();
        if (box->ActiveInHierarchy()) boxScale = box->Rect().scale.x;
        if (endFrame->dim) dimAlpha = endFrame->dim->color.a;
      }
      if (g->winParticle) particles = g->winParticle->AliveCount();
    }
    std::fprintf(
        frameLog.get(), "%zu %.2f %.2f %.2f %d %d %lld %.2f %d %.2f %.2f %.3f %.2f %zu %.1f\n",
        times.size(), times.back(), cpu.back(),
        std::chrono::duration<double, std::milli>(end - renderStart).count(),
        now.rasterisations - last.rasterisations, now.uploads - last.uploads,
        static_cast<long long>((now.uploadedBytes - last.uploadedBytes) / 1024),
        static_cast<double>(now.uploadUs - last.uploadUs) / 1e3, now.textRenders - last.textRenders,
        static_cast<double>(now.textRenderUs - last.textRenderUs) / 1e3,
        static_cast<double>(now.presentUs - last.presentUs) / 1e3, static_cast<double>(boxScale),
        static_cast<double>(dimAlpha), particles, StatusMb("VmRSS"));
    last = now;
  };
  for (const game::SolveStep& drop : solved.winningDrops) {
    const int64_t ms = engine.TimeUs() / 1000 + 20;
    std::string error;
    auto script = app::ScriptPlayer::Parse(
        DropScript(ms, session.HeroPoint(), session.FloorPoint(drop.tower, drop.slot)), error);
    if (!script) return fail(error);
    while (!script->Done()) frame(&*script);
    for (int i = 0; i < MOVE_LIMIT_FRAMES && game::Game::SequenceRunning(); ++i) frame(nullptr);
    for (int i = 0; i < 12; ++i) frame(nullptr);  // the hero settles
    if (session.Outcome() != "open") break;
  }
  for (int i = 0; i < AFTER_WIN_FRAMES; ++i) frame(nullptr);
  if (shots && options.offscreen)
    backend->SavePng(std::filesystem::path(shots) / "panel_at_rest.png");
  out.won = session.Outcome() == "won";
  out.peakMb = StatusMb("VmHWM");
  const SdlRenderer::Stats after = backend->Drawing().GetStats();
  out.rasterisedInPlay = after.rasterisations - before.rasterisations;
  out.textsInPlay = after.textRenders - before.textRenders;
  out.waitsInPlay = after.pictureWaits - before.pictureWaits;
  out.skipsInPlay = after.pictureSkips - before.pictureSkips;

  out.frames = static_cast<int>(times.size());
  for (double c : cpu) {
    out.overCpu += c > BUDGET_MS;
    out.maxCpuMs = std::max(out.maxCpuMs, c);
  }
  for (double t : times) {
    out.over += t > BUDGET_MS;
    size_t b = 0;
    while (b < std::size(BUCKETS) && t > BUCKETS[b]) ++b;
    ++out.buckets[b];
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) {
    out.maxMs = sorted.back();
    out.p50Ms = sorted[sorted.size() / 2];
    out.p99Ms = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  }
}

// Runs the session in a child process and reads its figures back.
bool RunInChild(const SdlBackendOptions& options, Figures& figures) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Figures f;
    RunSession(options, f);
    [[maybe_unused]] const ssize_t n = write(fds[1], &f, sizeof f);
    _exit(0);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&figures);
  while (got < sizeof figures) {
    const ssize_t n = read(fds[0], bytes + got, sizeof figures - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got == sizeof figures;
}

void Report(benchmark::State& state, const Figures& f, const char* name) {
  state.counters["frames"] = f.frames;
  state.counters["over_16_7ms"] = f.over;
  state.counters["over_16_7ms_thread_cpu"] = f.overCpu;
  state.counters["max_thread_cpu_ms"] = f.maxCpuMs;
  state.counters["max_ms"] = f.maxMs;
  state.counters["p50_ms"] = f.p50Ms;
  state.counters["p99_ms"] = f.p99Ms;
  state.counters["idle_MB"] = f.idleMb;
  state.counters["peak_MB"] = f.peakMb;
  state.counters["rss_ratio"] = f.idleMb > 0 ? f.peakMb / f.idleMb : 0;
  state.counters["rasterised_in_play"] = f.rasterisedInPlay;
  state.counters["texts_in_play"] = f.textsInPlay;
  state.counters["picture_waits_in_play"] = f.waitsInPlay;
  state.counters["picture_skips_in_play"] = f.skipsInPlay;
  state.counters["won"] = f.won;
  std::string hist = fmt::format("{} frame times (ms):", name);
  double low = 0;
  for (size_t b = 0; b < BUCKET_COUNT; ++b) {
    const std::string range = b < std::size(BUCKETS) ? fmt::format("{:g}-{:.3g}", low, BUCKETS[b])
                                                     : fmt::format(">{:g}", low);
    hist += fmt::format(" [{}] {}", range, f.buckets[b]);
    state.counters[fmt::format("hist_{:02d}", b)] = f.buckets[b];
    if (b < std::size(BUCKETS)) low = BUCKETS[b];
  }
  std::fprintf(stderr, "%s\n", hist.c_str());
}

void RunCase(benchmark::State& state, const SdlBackendOptions& options, const char* name) {
  for (auto _ : state) {
    Figures f;
    if (!RunInChild(options, f)) {
      state.SkipWithError("the session's process failed");
      return;
    }
    if (f.error[0]) {
      state.SkipWithError(f.error);
      return;
    }
    state.SetIterationTime(f.maxMs / 1000.0);
    Report(state, f, name);
  }
}

void BM_Level90SessionSoftware(benchmark::State& state) {
  SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = {540, 960};
  RunCase(state, options, "software 540x960");
}
BENCHMARK(BM_Level90SessionSoftware)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Level90SessionGpu(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: start Xvfb for the GPU renderer");
    return;
  }
  SdlBackendOptions options;
  options.windowSize = {540, 960};
  options.vsync = false;  // the drawing's own time, not the display's
  RunCase(state, options, "gpu window 540x960");
}
BENCHMARK(BM_Level90SessionGpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
