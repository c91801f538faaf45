/*
 * Keeps started coroutines as roots and their suspended leaves as waits, and resumes the leaves as
 * frames pass. An awaitable finds the thread's current scheduler and registers a wait, which is
 * charged to whichever task is running at that moment. The frame passes and Wake take a wait out
 * of the list before resuming it, so resumed code can add waits or cancel tasks freely. All
 * resumption goes through Resume, which also destroys finished roots and carries out postponed
 * cancels.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/log/log.h"

namespace platform {

namespace {
thread_local Scheduler* tCurrent = nullptr;
}

Scheduler* Scheduler::Current() { return tCurrent; }
void Scheduler::MakeCurrent() { tCurrent = this; }

void Task::promise_type::unhandled_exception() {
  error = std::current_exception();
  // With a continuation the error is only stored; logging is for a task that nobody awaits.
  if (!continuation) {
    // A top-level sequence failed: it ends here, the failure is logged, nothing retries.
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      log::Error(std::string("Unhandled error in a timed sequence: ") + e.what());
    } catch (...) {
      log::Error("Unhandled error in a timed sequence");
    }
  }
}

static Scheduler& Need() {
  Scheduler* s = Scheduler::Current();
  if (!s) throw std::logic_error("a task waited outside the frame loop");
  return *s;
}

void WaitMs::await_suspend(std::coroutine_handle<> h) {
  Scheduler& s = Need();
  // Counts from the frame's time, not the wall clock: 250 ms at 1,000,000 us is due at 1,250,000
  // us.
  s.WaitUntilTime(h, s.NowUs() + ms * 1000);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) { Need().WaitNextFrame(h); }
void EndOfFrame::await_suspend(std::coroutine_handle<> h) { Need().WaitEndOfFrame(h); }
void Until::await_suspend(std::coroutine_handle<> h) { Need().WaitPredicate(h, pred); }

Scheduler::~Scheduler() {
  if (tCurrent == this) tCurrent = nullptr;
  while (!roots_.empty()) DestroyRoot(roots_.size() - 1, true);
}

// Runs the task at once, so it may already be finished when its id is returned. An invalid task
// gives 0, an id that no task has and Cancel ignores.
Scheduler::TaskId Scheduler::Start(ObjectId owner, Task task) {
  tCurrent = this;
  if (!task.Valid()) return 0;
  auto handle = task.Release();
  const TaskId id = nextId_++;
  roots_.push_back({id, owner, handle});
  Resume(id, handle);
  return id;
}

Scheduler::Root* Scheduler::FindRoot(TaskId id) {
  for (auto& r : roots_)
    if (r.id == id) return &r;
  return nullptr;
}

bool Scheduler::IsRunning(TaskId id) const {
  return std::any_of(roots_.begin(), roots_.end(), [&](const Root& r) { return r.id == id; });
}

// Resumes the leaf but checks the root for completion, since an inner coroutine may be the one
// waiting. The previous running id is restored because a task can start or wake another while it
// runs.
void Scheduler::Resume(TaskId task, std::coroutine_handle<> leaf) {
  const TaskId previous = running_;
  running_ = task;
  runningStack_.push_back(task);
  leaf.resume();
  runningStack_.pop_back();
  running_ = previous;
  // Looks the root up again by id: the resumed code may have added or removed roots, moving
  // indices.
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i].id != task) continue;
    if (roots_[i].handle.done()) DestroyRoot(i, false);
    break;
  }
  // Postponed cancels wait for the outermost Resume to unwind, when no task's code is on the
  // stack. They are moved to a local list first because a cancel hook may resume tasks and
  // postpone more.
  if (!cancelAfterResume_.empty() && runningStack_.empty()) {
    auto pending = std::move(cancelAfterResume_);
    cancelAfterResume_.clear();
    for (TaskId id : pending) Cancel(id);
  }
}

// Removes the root and its waits before destroying the coroutine, so destructors and hooks that
// call back in no longer find the task. Hooks run last, and only on cancellation.
void Scheduler::DestroyRoot(size_t index, bool cancelled) {
  Root root = roots_[index];
  roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(index));
  std::vector<std::function<void()>> cancelHooks;
  waits_.erase(std::remove_if(waits_.begin(), waits_.end(),
                              [&](Wait& w) {
                                if (w.task != root.id) return false;
                                if (cancelled && w.onCancel) cancelHooks.push_back(w.onCancel);
                                return true;
                              }),
               waits_.end());
  root.handle.destroy();
  for (auto& hook : cancelHooks) hook();
}

void Scheduler::Cancel(TaskId id) {
  if (id == 0) return;
  // A task cannot be destroyed while its own code is on the stack; it goes once it suspends.
  if (std::find(runningStack_.begin(), runningStack_.end(), id) != runningStack_.end()) {
    cancelAfterResume_.push_back(id);
    return;
  }
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].id == id) return DestroyRoot(i, true);
}

void Scheduler::CancelOwner(ObjectId owner) {
  // Ids are collected first because Cancel erases from the list being walked.
  std::vector<TaskId> ids;
  for (const auto& r : roots_)
    if (r.owner == owner) ids.push_back(r.id);
  for (TaskId id : ids) Cancel(id);
}

void Scheduler::Register(Wait w) {
  if (running_ == 0) throw std::logic_error("a wait outside a started task");
  w.task = running_;
  // The frame stamp lets RunDue hold a wait back until a later frame.
  w.frame = frame_;
  waits_.push_back(std::move(w));
}

void Scheduler::WaitUntilTime(std::coroutine_handle<> h, int64_t dueUs) {
  Wait w;
  w.leaf = h;
  w.kind = WaitKind::Time;
  w.dueUs = dueUs;
  Register(std::move(w));
}

void Scheduler::WaitNextFrame(std::coroutine_handle<> h) {
  Wait w;
  w.leaf = h;
  w.kind = WaitKind::NextFrame;
  Register(std::move(w));
}

void Scheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
  Wait w;
  w.leaf = h;
  w.kind = WaitKind::EndOfFrame;
  // dueUs holds the frame whose end-of-frame pass resumes it: one added during that pass waits
  // for the next frame's.
  w.dueUs = static_cast<int64_t>(inEndOfFrame_ ? frame_ + 1 : frame_);
  Register(std::move(w));
}

void Scheduler::WaitPredicate(std::coroutine_handle<> h, std::function<bool()> pred) {
  Wait w;
  w.leaf = h;
  w.kind = WaitKind::Predicate;
  w.pred = std::move(pred);
  Register(std::move(w));
}

uint64_t Scheduler::Park(std::coroutine_handle<> h, std::function<void()> onCancel) {
  Wait w;
  w.leaf = h;
  w.kind = WaitKind::Parked;
  w.token = nextToken_++;
  w.onCancel = std::move(onCancel);
  const uint64_t token = w.token;
  Register(std::move(w));
  return token;
}

void Scheduler::Wake(uint64_t token) {
  for (size_t i = 0; i < waits_.size(); ++i) {
    if (waits_[i].kind != WaitKind::Parked || waits_[i].token != token) continue;
    // Taking the wait out makes the token single-use, and its cancel hook can no longer run.
    Wait w = std::move(waits_[i]);
    waits_.erase(waits_.begin() + static_cast<std::ptrdiff_t>(i));
    if (FindRoot(w.task)) Resume(w.task, w.leaf);
    return;
  }
}

void Scheduler::RunDue(int64_t nowUs, uint64_t frame) {
  tCurrent = this;
  nowUs_ = nowUs;
  frame_ = frame;
  // Take out what is due first: waits added by the resumed code belong to the next pass.
  std::vector<Wait> due;
  std::vector<Wait> keep;
  keep.reserve(waits_.size());
  for (auto& w : waits_) {
    bool ready = false;
    switch (w.kind) {
      case WaitKind::Time:
        // Even a 0 ms wait added in frame 10 is held until frame 11.
        ready = nowUs >= w.dueUs && w.frame < frame;
        break;
      case WaitKind::NextFrame:
        ready = w.frame < frame;
        break;
      case WaitKind::Predicate:
        ready = w.frame < frame && w.pred();
        break;
      default:
        break;
    }
    (ready ? due : keep).push_back(std::move(w));
  }
  waits_ = std::move(keep);
  for (auto& w : due)
    if (FindRoot(w.task)) Resume(w.task, w.leaf);
}

void Scheduler::RunEndOfFrame() {
  std::vector<Wait> due;
  std::vector<Wait> keep;
  for (auto& w : waits_) {
    const bool ready = w.kind == WaitKind::EndOfFrame && w.dueUs <= static_cast<int64_t>(frame_);
    (ready ? due : keep).push_back(std::move(w));
  }
  waits_ = std::move(keep);
  // While this is set, a wait added in frame 7 is marked for frame 8; one added earlier in frame 7
  // resumes in this pass.
  inEndOfFrame_ = true;
  for (auto& w : due)
    if (FindRoot(w.task)) Resume(w.task, w.leaf);
  inEndOfFrame_ = false;
}

}  // namespace platform
