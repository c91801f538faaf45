/*
 * Checks when coroutine tasks resume, measured on the engine's own clock. Each test starts a
 * sequence on a component, steps frames or milliseconds through the harness and reads the marks
 * the sequence left on that component. A mark pairs a name with the engine time, so both order and
 * timing can be compared. The scheduler's running count shows that finished, failed and cancelled
 * sequences are gone.
 */
#include <gtest/gtest.h>

#include "platform/core/scheduler.h"
#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "support/harness.h"

using namespace platform;

namespace {

/// A component whose sequences write down when they got where.
class Sequencer : public Component {
 public:
  std::vector<std::pair<std::string, int64_t>> marks;
  // Engine time is in microseconds; the integer division drops the remainder, so 100,900 is noted
  // as 100 ms.
  void Mark(std::string what) { marks.emplace_back(std::move(what), GetEngine().TimeUs() / 1000); }
  static void Reflect(TypeBuilder<Sequencer>&) {}
};

// The owner is a raw pointer used after the wait, so start this on that same component: the task
// is then dropped with its owner. The text is taken by value, which keeps a copy in the coroutine
// while it is suspended.
Task WaitThenMark(Sequencer* s, int64_t ms, std::string what) {
  co_await WaitMs(ms);
  s->Mark(what);
}

Task Nested(Sequencer* s) {
  s->Mark("outer-start");
  // Awaiting a task runs it to its end before this one goes on. Started at 0, the inner mark falls
  // at 100 ms and the wait after it ends at 200.
  co_await WaitThenMark(s, 100, "inner");
  s->Mark("outer-after-inner");
  co_await WaitMs(100);
  s->Mark("outer-end");
}

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponent<Sequencer>("Sequencer");
    h.LoadDesign(R"({"roots": [{"name": "A", "components": [{"type": "Sequencer"}]},
                               {"name": "B", "components": [{"type": "Sequencer"}]}]})");
    a = h.Find("A")->GetComponent<Sequencer>();
    b = h.Find("B")->GetComponent<Sequencer>();
  }
  harness::Harness h{harness::Options().EngineOnly()};
  Sequencer* a = nullptr;
  Sequencer* b = nullptr;
};

TEST_F(TaskTest, WaitResumesAtItsTimeAndNotAFrameBefore) {
  a->StartTask(WaitThenMark(a, 500, "done"));
  h.AdvanceMs(490);
  EXPECT_TRUE(a->marks.empty());
  h.AdvanceMs(9);  // 499 ms: the frame before
  EXPECT_TRUE(a->marks.empty());
  h.AdvanceMs(1);
  ASSERT_EQ(a->marks.size(), 1u);
  EXPECT_EQ(a->marks[0].second, 500);
}

TEST_F(TaskTest, RunsUpToItsFirstWaitWhenStarted) {
  a->StartTask(Nested(a));
  ASSERT_EQ(a->marks.size(), 1u);
  EXPECT_EQ(a->marks[0].first, "outer-start");
  h.AdvanceMs(250);
  std::vector<std::string> order;
  for (auto& [what, at] : a->marks) order.push_back(what);
  EXPECT_EQ(order,
            (std::vector<std::string>{"outer-start", "inner", "outer-after-inner", "outer-end"}));
  EXPECT_EQ(a->marks[1].second, 100);
  EXPECT_EQ(a->marks[3].second, 200);
  EXPECT_EQ(h.engine().Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, DestroyingTheOwnerDuringAWaitNeverResumes) {
  // The sequence touches its owner after the wait: resuming it would be a use after free.
  a->StartTask(Nested(a));
  b->StartTask(WaitThenMark(b, 150, "b"));
  h.AdvanceMs(50);
  // At 50 ms the outer sequence is waiting on the inner one, so two suspended coroutines have to
  // go with A. B's wait, due at 150 ms, spans this moment.
  h.Find("A")->Destroy();
  h.AdvanceMs(500);
  EXPECT_EQ(h.engine().Tasks().RunningCount(), 0u);
  ASSERT_EQ(b->marks.size(), 1u);  // other owners' sequences go on
  EXPECT_EQ(b->marks[0].second, 150);
}

TEST_F(TaskTest, NextFrameEndOfFrameAndUntil) {
  bool flag = false;
  // The inputs are parameters, not captures: parameters are copied into the coroutine, while
  // captures stay in the lambda object and are lost if it ends first.
  auto seq = [](Sequencer* s, bool* released) -> Task {
    const uint64_t f0 = s->GetEngine().FrameCount();
    co_await NextFrame{};
    s->Mark(s->GetEngine().FrameCount() == f0 + 1 ? "next-frame" : "wrong-frame");
    co_await EndOfFrame{};
    s->Mark("end-of-frame");
    co_await Until([released] { return *released; });
    s->Mark("until");
  };
  a->StartTask(seq(a, &flag));
  h.Frames(3);
  // Three frames cover both marks, and Until still holds the sequence because the flag is false.
  ASSERT_EQ(a->marks.size(), 2u);
  EXPECT_EQ(a->marks[0].first, "next-frame");
  flag = true;
  h.Frames(1);
  ASSERT_EQ(a->marks.size(), 3u);
  EXPECT_EQ(a->marks[2].first, "until");
}

TEST_F(TaskTest, AFailingSequenceEndsAndIsLogged) {
  log::LogCapture capture;
  auto failing = [](Sequencer* s) -> Task {
    co_await WaitMs(10);
    s->Mark("before");
    throw std::runtime_error("boom");
  };
  a->StartTask(failing(a));
  // The exception ends the sequence but does not leave the frame loop, so this call returns
  // normally.
  h.AdvanceMs(50);
  EXPECT_EQ(a->marks.size(), 1u);
  EXPECT_TRUE(capture.Contains("boom"));
  EXPECT_EQ(h.engine().Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, StopAllTasksFromInsideItsOwnSequence) {
  auto selfStop = [](Sequencer* s) -> Task {
    co_await WaitMs(10);
    s->StopAllTasks();  // deferred until the sequence suspends: it must not destroy itself live
    s->Mark("after-stop");
    co_await WaitMs(10);
    s->Mark("never");
  };
  a->StartTask(selfStop(a));
  // Long enough for the second wait to end at about 20 ms, so a sequence that was not stopped
  // would have left its last mark.
  h.AdvanceMs(100);
  ASSERT_EQ(a->marks.size(), 1u);
  EXPECT_EQ(a->marks[0].first, "after-stop");
}

}  // namespace
