/*
 * Turns queued SVG jobs into surfaces, on detached worker threads or, with no workers, on the
 * thread that collects or waits. Push puts a job in one of three lanes, Next picks from the most
 * urgent, Rasterise runs outside the lock, and the result lies in done until Take moves it out.
 * The queues, results and counters sit in one State behind one mutex, and open covers both queued
 * and running jobs, so 0 means nothing more is coming.
 */
#include "platform/backend/sdl/raster_pool.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

bool OpaquePixels(SDL_Surface* s) {
  if (!s || !s->format || s->format->BytesPerPixel != 4) return false;
  const Uint32 mask = s->format->Amask;
  // No alpha bits in the format means no pixel can be translucent, so the scan is skipped.
  if (mask == 0) return true;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    // The pitch counts bytes and may exceed the row's pixels, so the step is made on a byte
    // pointer before the cast.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

namespace {

constexpr size_t LANES = 3;

}  // namespace

struct RasterPool::State {
  std::mutex mutex;
  std::condition_variable wake, finished;
  std::array<std::deque<Job>, LANES> lanes;  // by RasterLane
  std::vector<RasterResult> done;
  int open = 0;  // asked for and not finished
  bool laterRunning = false;
  bool stop = false;
  bool threads = false;  // there are workers

  // Results nobody took still own their surfaces. The last holder of the State frees them, which
  // may be a worker finishing after the pool is gone.
  ~State() {
    for (RasterResult& r : done)
      if (r.surface) SDL_FreeSurface(r.surface);
  }
  // The next job a worker may take, from the most urgent lane; Later only when no other
  // worker has one.
  bool Next(Job& job, bool& later) {
    for (size_t lane = 0; lane < LANES; ++lane) {
      later = lane == static_cast<size_t>(RasterLane::Later);
      // A later job is held back while another one runs, which leaves the other workers free for
      // urgent work. The caller must hold the mutex and must clear laterRunning once such a job is
      // finished.
      if (lanes[lane].empty() || (later && laterRunning)) continue;
      job = std::move(lanes[lane].front());
      lanes[lane].pop_front();
      laterRunning = laterRunning || later;
      return true;
    }
    return false;
  }
};

namespace {
// Without workers, the frame thread's share of a frame for rasterising: most of a 60 Hz frame,
// since while a screen loads the pictures are all that moves it on.
constexpr int64_t HERE_BUDGET_US = 10'000;
}  // namespace

RasterPool::RasterPool(int workers) : state_(std::make_shared<State>()) {
  state_->threads = workers > 0;
  // Each thread holds its own reference to the State, never the pool, so it can be detached and
  // outlive it.
  for (int i = 0; i < workers; ++i) std::thread([state = state_] { Work(state); }).detach();
}

template <typename Done>
void RasterPool::RunHere(Done done) {
  State& s = *state_;
  for (;;) {
    Job job;
    bool later = false;
    {
      std::lock_guard lock(s.mutex);
      if (done() || !s.Next(job, later)) return;
      // Jobs run one after another here, so the mark Next may have set has nothing to hold back.
      s.laterRunning = false;
    }
    RasterResult r = Rasterise(job);
    std::lock_guard lock(s.mutex);
    s.done.push_back(std::move(r));
    --s.open;
  }
}

RasterPool::~RasterPool() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
    // Dropped jobs are not taken off open. A worker in the middle of a job sees stop afterwards
    // and frees its own surface.
    for (auto& lane : state_->lanes) lane.clear();
  }
  state_->wake.notify_all();
  state_->finished.notify_all();
}

void RasterPool::Push(Job job, RasterLane lane) {
  {
    std::lock_guard lock(state_->mutex);
    if (lane == RasterLane::Now)
      state_->lanes[0].push_front(std::move(job));
    else
      state_->lanes[static_cast<size_t>(lane)].push_back(std::move(job));
    ++state_->open;
  }
  state_->wake.notify_one();
}

void RasterPool::Hurry(const std::string& path) {
  bool moved = false;
  {
    std::lock_guard lock(state_->mutex);
    for (size_t lane = 1; lane < LANES; ++lane) {
      auto& jobs = state_->lanes[lane];
      for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->path != path) {
          ++it;
          continue;
        }
        state_->lanes[0].push_front(std::move(*it));
        it = jobs.erase(it);
        moved = true;
      }
    }
  }
  // A worker may be asleep because only a later job was left and one was already running; moved to
  // the first lane, that job can start now.
  if (moved) state_->wake.notify_one();
}

std::vector<RasterResult> RasterPool::Take(int64_t budgetUs) {
  if (!state_->threads) {
    const auto until = Clock::now() + std::chrono::microseconds(HERE_BUDGET_US);
    bool first = true;
    // The first check always lets a job through, so loading moves on even when one picture takes
    // longer than the budget: after a 12 ms job no second one starts. Of budgetUs only the sign
    // counts, a negative one lifting the limit.
    RunHere([&] { return !std::exchange(first, false) && budgetUs >= 0 && Clock::now() >= until; });
  }
  std::lock_guard lock(state_->mutex);
  std::vector<RasterResult> out = std::move(state_->done);
  state_->done.clear();
  return out;
}

bool RasterPool::WaitFor(const std::string& path, Clock::time_point until) {
  if (!state_->threads)
    RunHere([&] {
      const auto& done = state_->done;
      return std::any_of(done.begin(), done.end(),
                         [&](const RasterResult& r) { return r.path == path; });
    });
  std::unique_lock lock(state_->mutex);
  return state_->finished.wait_until(lock, until, [&] {
    const auto& done = state_->done;
    if (std::any_of(done.begin(), done.end(),
                    [&](const RasterResult& r) { return r.path == path; }))
      return true;
    // With nothing open, waiting longer cannot help, so this is true even if the result for the
    // path was already taken.
    return state_->open == 0;
  });
}

bool RasterPool::WaitAll(Clock::time_point until) {
  if (!state_->threads) RunHere([&] { return Clock::now() >= until; });
  std::unique_lock lock(state_->mutex);
  return state_->finished.wait_until(lock, until, [&] { return state_->open == 0; });
}

RasterResult RasterPool::Rasterise(const Job& job) {
  // The result carries the size asked for, not the surface's: a height of 0 stays 0.
  RasterResult r{job.path, job.width, job.height, nullptr, false, {}};
  if (SDL_RWops* rw =
          SDL_RWFromConstMem(job.source->data(), static_cast<int>(job.source->size()))) {
    // Height 0 keeps the picture's own proportions; a height stretches it to that.
    r.surface = IMG_LoadSizedSVG_RW(rw, job.width, job.height);
    SDL_RWclose(rw);
    r.opaque = OpaquePixels(r.surface);
  }
  if (!r.surface) r.error = IMG_GetError();  // SDL keeps its error per thread
  return r;
}

void RasterPool::Work(const std::shared_ptr<State>& state) {
  State& s = *state;
  for (;;) {
    Job job;
    bool later = false;
    {
      std::unique_lock lock(s.mutex);
      // The condition itself takes the job, under the lock, so a woken worker that finds nothing
      // it may run just sleeps again.
      s.wake.wait(lock, [&] { return s.stop || s.Next(job, later); });
      if (s.stop) return;
    }
    RasterResult r = Rasterise(job);
    bool more = false;
    {
      std::lock_guard lock(s.mutex);
      if (later) {
        s.laterRunning = false;
        more = !s.lanes[static_cast<size_t>(RasterLane::Later)].empty();
      }
      if (s.stop) {
        if (r.surface) SDL_FreeSurface(r.surface);
        return;
      }
      s.done.push_back(std::move(r));
      --s.open;
    }
    s.finished.notify_all();
    // Another worker may have left a later job for this one to finish.
    if (more) s.wake.notify_one();
  }
}

}  // namespace platform
