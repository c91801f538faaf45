#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object_table.h"
#include "platform/core/task.h"

namespace platform {

/// Runs the tasks started on components. Keeps, per started task, its owner and the leaf
/// coroutine that is waiting; resumes waits in the task phase (time, next frame, predicates)
/// and in the end-of-frame phase. Waits added while a phase runs are left to the next pass,
/// so a task never resumes twice in one pass. Frame thread only.
class Scheduler {
 public:
  using TaskId = uint64_t;
  ~Scheduler();

  /// Takes the task, owned by the component `owner`, and runs it up to its first wait.
  TaskId Start(ObjectId owner, Task task);
  /// Destroys every task owned by `owner` at its suspension point; never resumed again.
  void CancelOwner(ObjectId owner);
  void Cancel(TaskId id);
  bool IsRunning(TaskId id) const;

  /// Task phase: resumes time waits that are due at `nowUs`, next-frame waits and predicates.
  void RunDue(int64_t nowUs, uint64_t frame);
  /// End-of-frame phase.
  void RunEndOfFrame();

  // Used by the awaitables --------------------------------------------------------------------
  void WaitUntilTime(std::coroutine_handle<> h, int64_t dueUs);
  void WaitNextFrame(std::coroutine_handle<> h);
  void WaitEndOfFrame(std::coroutine_handle<> h);
  void WaitPredicate(std::coroutine_handle<> h, std::function<bool()> pred);
  /// Parks the current leaf for an outside event (an HTTP reply). The returned token resumes
  /// it with `Wake`, which does nothing once the task is gone. `onCancel` runs if the task is
  /// destroyed first (for example to cancel the request).
  uint64_t Park(std::coroutine_handle<> h, std::function<void()> onCancel);
  void Wake(uint64_t token);

  int64_t NowUs() const { return nowUs_; }
  void SetNow(int64_t nowUs, uint64_t frame) {
    nowUs_ = nowUs;
    frame_ = frame;
  }
  size_t RunningCount() const { return roots_.size(); }
  size_t WaitingCount() const { return waits_.size(); }

  /// Makes this the scheduler of the calling (frame) thread.
  void MakeCurrent();
  /// The scheduler the awaitables of the running task talk to.
  static Scheduler* Current();

 private:
  enum class WaitKind { Time, NextFrame, EndOfFrame, Predicate, Parked };
  struct Wait {
    TaskId task = 0;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::Time;
    int64_t dueUs = 0;
    uint64_t frame = 0;
    std::function<bool()> pred;
    uint64_t token = 0;
    std::function<void()> onCancel;
  };
  struct Root {
    TaskId id = 0;
    ObjectId owner;
    std::coroutine_handle<Task::promise_type> handle;
  };

  void Register(Wait w);
  void Resume(TaskId task, std::coroutine_handle<> leaf);
  Root* FindRoot(TaskId id);
  void DestroyRoot(size_t index, bool cancelled);

  std::vector<Root> roots_;
  std::vector<Wait> waits_;
  TaskId nextId_ = 1;
  uint64_t nextToken_ = 1;
  TaskId running_ = 0;
  int64_t nowUs_ = 0;
  uint64_t frame_ = 0;
  bool inEndOfFrame_ = false;
  std::vector<TaskId> cancelAfterResume_;
  std::vector<TaskId> runningStack_;
};

}  // namespace platform
