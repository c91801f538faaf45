// Start-up and memory of the game's window against the bare SDL program (bare_sdl_bench
// --show) drawing the same screen at the same window size, both as separate processes under a
// display (e.g. Xvfb):
// - from process start to the first frame on screen (the first SDL_RenderPresent, reported
//   by the preloaded first_present_marker), on the demo, the home screen and the level screen
//   (level 90): the game should take at most 1.15 × the bare program, which draws that first
//   frame's pictures and texts and nothing else;
// - the CPU an idle home screen costs per second of wall time in the window, the game beside
//   the bare program showing the same frames at the same 60 Hz;
// - the peak resident memory of the demo shown for a few seconds in the window: under 80 MB.
// Each runs as the machine is set up, and again in a variant environment: with the dummy
// audio driver chosen up front (as where the first driver opens; without a sound device SDL
// spends ~100 ms giving up on ALSA before the game falls back to it), and with SDL's software
// renderer presenting straight to X (without it Mesa's GL, LLVM and all, is most of the
// memory of either program).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "demo_session.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sqlite/sqlite_store.h"

extern char** environ;

namespace {

constexpr int FIRST_FRAME_RUNS = 15;
constexpr int MEMORY_FRAMES = 300;  // five seconds at 60 Hz
constexpr int TIMEOUT_MS = 60'000;

using Env = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
  bool ok = false;
  std::string error;
  double firstFrameMs = 0;  ///< process start to the end of the first present
  double exitMs = 0;        ///< process start to exit
  double peakMb = 0;        ///< the child's peak resident set
  double cpuMs = 0;         ///< the child's user and system time, its threads included
};

// Runs `args` with the marker preloaded, `extra` added to the environment and stdout read
// here (stderr dropped), and waits for it to end.
Outcome Launch(const std::vector<std::string>& args, const Env& extra) {
  Outcome out;
  Env set = extra;
  set.emplace_back("LD_PRELOAD", FIRST_PRESENT_MARKER);
#ifdef __SANITIZE_ADDRESS__
  // A sanitized build (timings meaningless, but it should run): AddressSanitizer wants its
  // runtime ahead of any preloaded library, and Mesa's leaks would fail every exit.
  const char* asan = std::getenv("ASAN_OPTIONS");
  set.emplace_back("ASAN_OPTIONS",
                   std::string(asan ? asan : "") + ":verify_asan_link_order=0:detect_leaks=0");
#endif
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    const bool replaced = std::any_of(set.begin(), set.end(), [&](const auto& kv) {
      return entry.size() > kv.first.size() && entry.substr(0, kv.first.size()) == kv.first &&
             entry[kv.first.size()] == '=';
    });
    if (!replaced) env.emplace_back(entry);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    out.error = "pipe failed";
    return out;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    out.error = "fork failed";
    return out;
  }
  // Reads to the end, so that the child never blocks on a full pipe.
  std::string seen;
  bool marked = false;
  char buffer[4096];
  for (;;) {
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, TIMEOUT_MS) <= 0) {
      kill(pid, SIGKILL);
      out.error = "timed out";
      break;
    }
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    if (!marked) {
      seen.append(buffer, static_cast<size_t>(n));
      if (seen.find("first-frame\n") != std::string::npos) {
        marked = true;
        out.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      }
    }
  }
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  out.exitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  out.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  out.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  if (out.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    out.error = fmt::format("{} ended with status {}", args[0], status);
  else if (out.error.empty() && !marked)
    out.error = args[0] + " presented no frame";
  out.ok = out.error.empty();
  return out;
}

/// A fresh profile folder for the game, removed afterwards.
struct DataDir {
  std::filesystem::path path;
  DataDir() {
    char name[] = "/tmp/floorbound-bench-XXXXXX";
    if (mkdtemp(name)) path = name;
  }
  ~DataDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

/// Which screen a run shows: "demo", "home" or "level" (the benchmark level).
struct Screen {
  std::string name;
  int level = 0;  ///< the profile's level, above 0 for the level screen
};
const Screen DEMO{"demo"}, HOME{"home"}, LEVEL{"level", bench::BENCH_LEVEL};

// Stores a profile at `level` in the game's data folder, as the game would have saved it.
bool SeedProfile(const DataDir& data, int level) {
  auto store = platform::SqliteStore::Open(data.path / "prefs.sqlite3");
  if (!store) return false;
  platform::HeadlessBackend backend;
  platform::EngineOptions options;
  options.backend = &backend;
  options.store = store.get();
  platform::Engine engine(std::move(options));
  game::Player::ForgetCurrent();
  game::Player::Instance().SetCurLevelIndex(level);
  game::Player::ForgetCurrent();
  return true;
}

// The game on a screen and the bare program, in the game's own window size.
std::vector<std::string> GameArgs(const DataDir& data, int frames, const Screen& screen = DEMO) {
  return {FLOORBOUND_GAME,        "--screen",   screen.name,       "--frames",
          std::to_string(frames), "--data-dir", data.path.string()};
}
std::vector<std::string> BareArgs(const std::string& recording, int frames) {
  return {BARE_SDL_PROGRAM, "--show", "--draws", recording, "--frames", std::to_string(frames)};
}

// What a screen draws in its first `frames` frames in the game's window, recorded into the
// data folder for the bare program; empty (with `error`) when that fails.
std::string RecordDemo(const DataDir& data, int frames, std::string* error,
                       const Screen& screen = DEMO) {
  const platform::Vec2 size = platform::SdlBackendOptions{}.windowSize;
  const std::string file = (data.path / fmt::format("{}-{}.rec", screen.name, frames)).string();
  const std::string sizeArg =
      fmt::format("{}x{}", static_cast<int>(size.x), static_cast<int>(size.y));
  const std::string framesArg = std::to_string(frames);
  const std::string levelArg = std::to_string(screen.level);
  const char* argv[] = {DEMO_RECORDER,       "--out",    file.c_str(),      "--size",
                        sizeArg.c_str(),     "--frames", framesArg.c_str(), "--screen",
                        screen.name.c_str(), "--level",  levelArg.c_str(),  nullptr};
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, DEMO_RECORDER, nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
    waitpid(pid, &status, 0);
  if (status == 0) return file;
  if (error) *error = std::string("cannot record the demo with ") + DEMO_RECORDER;
  return {};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no DISPLAY: start Xvfb to time the window");
  return false;
}

// Each iteration starts both programs, in turns, so that a busy moment of the machine
// touches both alike. The iteration time is the game's; the counters give both medians.
void BM_FirstFrame(benchmark::State& state, const Env& env, const Screen& screen) {
  if (!HaveDisplay(state)) return;
  DataDir data;
  if (screen.level > 0 && !SeedProfile(data, screen.level)) {
    state.SkipWithError("cannot store the profile");
    return;
  }
  std::string error;
  const std::string recording = RecordDemo(data, 1, &error, screen);
  if (recording.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Once each untimed, so that neither pays for a cold file cache.
  for (const auto& args : {GameArgs(data, 1, screen), BareArgs(recording, 1)})
    if (Outcome o = Launch(args, env); !o.ok) {
      state.SkipWithError(o.error.c_str());
      return;
    }
  std::vector<double> game, bare, gameExit, bareExit;
  for (auto _ : state) {
    Outcome g, b;
    if (game.size() % 2 == 0) {
      g = Launch(GameArgs(data, 1, screen), env);
      b = Launch(BareArgs(recording, 1), env);
    } else {
      b = Launch(BareArgs(recording, 1), env);
      g = Launch(GameArgs(data, 1, screen), env);
    }
    if (!g.ok || !b.ok) {
      state.SkipWithError((g.ok ? b.error : g.error).c_str());
      return;
    }
    state.SetIterationTime(g.firstFrameMs / 1000.0);
    game.push_back(g.firstFrameMs);
    bare.push_back(b.firstFrameMs);
    gameExit.push_back(g.exitMs);
    bareExit.push_back(b.exitMs);
  }
  state.counters["game_ms"] = Median(game);
  state.counters["bare_ms"] = Median(bare);
  state.counters["ratio"] = Median(game) / Median(bare);
  state.counters["game_exit_ms"] = Median(gameExit);
  state.counters["bare_exit_ms"] = Median(bareExit);
}
const Env DUMMY_AUDIO{{"SDL_AUDIODRIVER", "dummy"}};
const Env SOFTWARE_WINDOW{{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};

BENCHMARK_CAPTURE(BM_FirstFrame, demo_as_set_up, Env{}, DEMO)
    ->Iterations(FIRST_FRAME_RUNS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, demo_dummy_audio, DUMMY_AUDIO, DEMO)
    ->Iterations(FIRST_FRAME_RUNS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, home_as_set_up, Env{}, HOME)
    ->Iterations(FIRST_FRAME_RUNS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, home_dummy_audio, DUMMY_AUDIO, HOME)
    ->Iterations(FIRST_FRAME_RUNS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, level_as_set_up, Env{}, LEVEL)
    ->Iterations(FIRST_FRAME_RUNS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, level_dummy_audio, DUMMY_AUDIO, LEVEL)
    ->Iterations(FIRST_FRAME_RUNS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The home screen left idle in the window: CPU time (all threads, the X server's not
// counted) per second of wall time, for the game and for the bare program showing the same
// frames at the same pace.
void BM_IdleHomeCpu(benchmark::State& state, const Env& env) {
  if (!HaveDisplay(state)) return;
  DataDir data;
  std::string error;
  const std::string recording = RecordDemo(data, MEMORY_FRAMES, &error, HOME);
  if (recording.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const Outcome g = Launch(GameArgs(data, MEMORY_FRAMES, HOME), env);
    const Outcome b = Launch(BareArgs(recording, MEMORY_FRAMES), env);
    if (!g.ok || !b.ok) {
      state.SkipWithError((g.ok ? b.error : g.error).c_str());
      return;
    }
    state.SetIterationTime(g.exitMs / 1000.0);
    state.counters["game_cpu_pct"] = 100.0 * g.cpuMs / g.exitMs;
    state.counters["bare_cpu_pct"] = 100.0 * b.cpuMs / b.exitMs;
    state.counters["ratio"] = (g.cpuMs / g.exitMs) / (b.cpuMs / b.exitMs);
  }
}
BENCHMARK_CAPTURE(BM_IdleHomeCpu, as_set_up, Env{})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The demo left running in the window for a few seconds; peak resident memory of each.
void BM_DemoPeakMemory(benchmark::State& state, const Env& env) {
  if (!HaveDisplay(state)) return;
  DataDir data;
  std::string error;
  const std::string recording = RecordDemo(data, MEMORY_FRAMES, &error);
  if (recording.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const Outcome g = Launch(GameArgs(data, MEMORY_FRAMES), env);
    const Outcome b = Launch(BareArgs(recording, MEMORY_FRAMES), env);
    if (!g.ok || !b.ok) {
      state.SkipWithError((g.ok ? b.error : g.error).c_str());
      return;
    }
    state.SetIterationTime(g.exitMs / 1000.0);
    state.counters["game_MB"] = g.peakMb;
    state.counters["bare_MB"] = b.peakMb;
  }
}
BENCHMARK_CAPTURE(BM_DemoPeakMemory, as_set_up, Env{})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DemoPeakMemory, software_window, SOFTWARE_WINDOW)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
