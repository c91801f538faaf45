#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {

/// A picture rasterised on a worker, waiting to be uploaded.
struct RasterResult {
  std::string path;
  int width = 0, height = 0;
  SDL_Surface* surface = nullptr;
  bool opaque = false;  ///< every pixel fully opaque
  std::string error;    ///< why there is no surface
};

/// Whether every pixel of `s` is fully opaque.
bool OpaquePixels(SDL_Surface* s);

/// How soon a rasterisation is wanted.
enum class RasterLane {
  Now,    ///< a draw is waiting for it
  Next,   ///< what the next frame shows
  Later,  ///< what may show later (hidden panels): after the rest, one worker at a time, so
          ///< that it never slows the frames or what they wait for
};

/// Worker threads that turn SVG text into pixels; results are collected by the frame thread,
/// which alone touches the renderer. Going away, the pool drops the jobs not started and does
/// not wait for the running ones: they finish on their own and their pixels are thrown away.
/// Without workers (a machine without threads) the jobs are rasterised on the frame thread when
/// results are collected or waited for.
class RasterPool {
 public:
  struct Job {
    std::string path;
    std::shared_ptr<const std::string> source;  ///< SVG text
    int width = 0;
    int height = 0;  ///< 0: the picture's own proportions
  };
  using Clock = std::chrono::steady_clock;

  /// `workers` 0: none (see above).
  explicit RasterPool(int workers);
  ~RasterPool();
  RasterPool(const RasterPool&) = delete;
  RasterPool& operator=(const RasterPool&) = delete;

  void Push(Job job, RasterLane lane);
  /// Moves what is asked for `path` and not started to the front: it is wanted now.
  void Hurry(const std::string& path);
  /// Takes the finished results. Without workers, rasterises first for up to a set share of
  /// a frame, or everything when `budgetUs` is negative; at least one job when any is queued.
  std::vector<RasterResult> Take(int64_t budgetUs = 0);
  /// Waits until a result for `path` is finished, or none is running any more; false on
  /// timeout.
  bool WaitFor(const std::string& path, Clock::time_point until);
  /// Waits until every job asked for has finished; false on timeout.
  bool WaitAll(Clock::time_point until);

 private:
  struct State;
  static void Work(const std::shared_ptr<State>& state);
  static RasterResult Rasterise(const Job& job);
  /// Without workers: rasterises queued jobs here, the most urgent first, until `done` says
  /// stop or none is left.
  template <typename Done>
  void RunHere(Done done);

  // Shared with the workers, which outlive the pool while they finish a job.
  std::shared_ptr<State> state_;
};

}  // namespace platform
