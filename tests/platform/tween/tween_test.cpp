/*
 * Drives tweens through a simulated engine and checks the values they write, when they end, and
 * how often their completion action runs. The fixture loads a small screen with a box, a label and
 * a camera; a test starts a tween on one of them, advances time through the harness in 10 ms
 * frames, then reads the target property back. The returned handle, the manager's count of live
 * tweens and the completions counter show whether a tween has ended, and whether it ended with its
 * completion action. Tests that loop over cases share one screen, so they reset the counter or the
 * box wherever the previous case would affect the next.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/element.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "support/harness.h"

using namespace platform;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Load(); }
  // Kept apart from SetUp so that a test which destroys elements can build the screen again. The
  // three pointers refer to objects of the loaded screen, so they must be looked up anew after
  // each load.
  void Load() {
    h.LoadDesign(R"({"roots": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "rect": {"pos": [100, 0], "size": [400, 400]}, "children": [
          {"name": "Box", "rect": {"size": [50, 50]},
           "components": [{"type": "Image", "filled": true}]}]},
        {"name": "Score", "rect": {"size": [300, 80]}, "components": [{"type": "Label"}]}]},
      {"name": "Cam", "components": [{"type": "Camera"}]}]})");
    box = h.Find("Canvas/Panel/Box");
    score = h.Find("Canvas/Score")->GetComponent<Label>();
    camera = h.Find("Cam")->GetComponent<Camera>();
  }
  TweenManager& Tweens() { return h.engine().Tweens(); }
  float BoxX() { return box->LocalPosition().x; }

  // Declared before the pointers because they point into the screen it holds.
  harness::Harness h{harness::Options().EngineOnly()};
  Element* box = nullptr;
  Label* score = nullptr;
  Camera* camera = nullptr;
  int completions = 0;
  // Shared completion action. It adds to the counter instead of setting a flag, so a tween that
  // completed twice would show up as 2.
  std::function<void()> count = [this] { ++completions; };
};

TEST_F(TweenTest, MoveArrivesExactlyAtItsDurationAndCompletesOnce) {
  const Vec3 start = box->WorldPosition();
  const Vec3 target = start + Vec3{300, -120, 0};
  Tween t = tween::Move(box, target, 1.0f).OnComplete(count);
  h.AdvanceMs(990);
  // The default ease makes the last frame's step tiny. At 99% of the time OutQuad has covered 1 -
  // 0.01 * 0.01 = 0.9999 of the way, which leaves 0.03 of the 300 units, just enough to clear the
  // 0.01 margin.
  EXPECT_LT(box->WorldPosition().x, target.x - 0.01f) << "arrived a frame early";
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completions, 0);
  h.AdvanceMs(10);
  EXPECT_NEAR(box->WorldPosition().x, target.x, 1e-3);
  EXPECT_NEAR(box->WorldPosition().y, target.y, 1e-3);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  // Running on past the end shows that a finished tween neither completes again nor stays in the
  // manager.
  h.AdvanceMs(500);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens().Count(), 0u);
}

TEST_F(TweenTest, EaseShapesTheMiddleAndOutQuadIsTheDefault) {
  struct Case {
    const char* name;
    Ease ease;  // null: the default
    float midway;
  };
  const Case cases[] = {
      {"default", nullptr, 75},           {"Linear", ease::Linear, 50},
      {"InQuad", ease::InQuad, 25},       {"OutQuad", ease::OutQuad, 75},
      {"InOutQuad", ease::InOutQuad, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box->SetLocalPosition({0, 0, 0});
    Tween t = tween::LocalMove(box, {100, 0, 0}, 1.0f);
    if (c.ease) t.SetEase(c.ease);
    h.AdvanceMs(500);
    EXPECT_NEAR(BoxX(), c.midway, 1e-3);
    h.AdvanceMs(500);
    // Compared exactly, unlike the midway value: the last step has to land on the target itself,
    // without a rounding remainder.
    EXPECT_EQ(BoxX(), 100);
  }
}

// A curve that missed 0 or 1 at its ends would make the target jump when the tween starts or stop
// short of its goal. In between, a curve may leave that range, as OutBack does.
TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : {ease::Linear, ease::InQuad, ease::OutQuad, ease::InOutQuad, ease::OutCubic,
                 ease::InOutCubic, ease::OutBack, ease::OutBounce, ease::InOutSine}) {
    EXPECT_NEAR(e(0), 0, 1e-6);
    EXPECT_NEAR(e(1), 1, 1e-6);
  }
  EXPECT_GT(ease::OutBack(0.7f), 1) << "OutBack overshoots";
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenWithoutItsCompletion) {
  // Each tween keeps writing to its target after the destruction if its handle is not checked:
  // AddressSanitizer reports the write to freed memory.
  struct Case {
    const char* name;
    std::function<Tween()> start;
    std::string destroy;
  };
  const Case cases[] = {
      {"element",
       [this] {
         return tween::LocalMove(box, {200, 0, 0}, 1);
       },
       "Canvas/Panel/Box"},
      {"parent of the element",
       [this] {
         return tween::Scale(box, {2, 2, 1}, 1);
       },
       "Canvas/Panel"},
      {"element of the component", [this] { return tween::Fill(box->GetComponent<Image>(), 0, 1); },
       "Canvas/Panel/Box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case destroyed part of the screen, so box has to point at a new element before
    // start() uses it.
    Load();
    completions = 0;
    Tween t = c.start().OnComplete(count);
    h.AdvanceMs(300);
    h.Find(c.destroy)->Destroy();
    h.Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens().Count(), 0u);
    // Goes well past the 1 s duration, so a completion that was merely postponed would also be
    // caught.
    h.AdvanceMs(1500);
    EXPECT_EQ(completions, 0);
  }
}

TEST_F(TweenTest, ATargetDestroyedInTheFrameItWouldFinishDoesNotComplete) {
  tween::LocalMove(box, {200, 0, 0}, 0.5f).OnComplete([this] {
    ++completions;
    box->SetName("touched");  // what a completion action would do to its element
  });
  // Stops one 10 ms frame short of the 0.5 s duration, so the destruction and the final step fall
  // in the same frame. The element's memory still exists then, so the tween has to notice the
  // destroyed state itself.
  h.AdvanceMs(490);
  box->Destroy();  // the element lives until the end of the frame in which the tween ends
  h.Frames(1);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, YoyoGoesThereAndBackToItsStart) {
  box->SetLocalPosition({10, 0, 0});
  // Two Yoyo loops are one pass out and one back, 2 s in all. At 1.5 s the box is half way back,
  // 110 - 50 = 60, and the single completion comes after the second pass.
  Tween t = tween::LocalMove(box, {110, 0, 0}, 1)
                .SetEase(ease::Linear)
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete(count);
  h.AdvanceMs(1000);
  EXPECT_NEAR(BoxX(), 110, 1e-3);
  h.AdvanceMs(500);
  EXPECT_NEAR(BoxX(), 60, 1e-3) << "half way back";
  EXPECT_EQ(completions, 0);
  h.AdvanceMs(500);
  EXPECT_EQ(BoxX(), 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, AnEndlessRestartLoopRunsUntilKilledWhereItStands) {
  // A loop count of -1 never finishes by itself. After 2250 ms two passes are done and the third
  // is at 0.25, so the box stands at 25.
  Tween t = tween::LocalMove(box, {100, 0, 0}, 1)
                .SetEase(ease::Linear)
                .SetLoops(-1, LoopType::Restart)
                .OnComplete(count);
  h.AdvanceMs(2250);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(BoxX(), 25, 1e-3) << "a quarter into its third pass";
  h.AdvanceMs(7000);
  EXPECT_TRUE(t.IsActive());
  const float at = BoxX();
  // Kill without an argument leaves the value where it is and skips the completion action.
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  h.AdvanceMs(500);
  EXPECT_EQ(BoxX(), at);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens().Count(), 0u);
}

// Ending early must give the value the tween would have finished with, and run the action once.
// For two Yoyo loops that is the start, 0; an endless Yoyo has no last pass and ends at its
// target, 100. A tween still in its 5 s delay jumps to the target too.
TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
  struct Case {
    const char* name;
    float delay;
    int loops;
    LoopType type;
    bool viaComplete;
    float end;
  };
  const Case cases[] = {
      {"Kill(true)", 0, 1, LoopType::Restart, false, 100},
      {"Complete()", 0, 1, LoopType::Restart, true, 100},
      {"still in its delay", 5, 1, LoopType::Restart, true, 100},
      {"endless", 0, -1, LoopType::Yoyo, true, 100},
      {"yoyo of two ends at its start", 0, 2, LoopType::Yoyo, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box->SetLocalPosition({0, 0, 0});
    completions = 0;
    Tween t = tween::LocalMove(box, {100, 0, 0}, 1)
                  .SetDelay(c.delay)
                  .SetLoops(c.loops, c.type)
                  .OnComplete(count);
    h.AdvanceMs(300);
    if (c.viaComplete)
      t.Complete();
    else
      t.Kill(true);
    EXPECT_EQ(BoxX(), c.end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    t.Complete();  // a finished tween does nothing
    h.AdvanceMs(2000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(BoxX(), c.end);
  }
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItStarts) {
  tween::LocalMove(box, {100, 0, 0}, 1).SetEase(ease::Linear).SetDelay(0.5f);
  h.AdvanceMs(300);
  EXPECT_EQ(BoxX(), 0);
  box->SetLocalPosition({20, 0, 0});  // moved while the tween waits
  // The delay ends at 500 ms, so this stops half way through the 1 s move. From the new start of
  // 20 that is 20 + 0.5 * 80 = 60; a start value taken at creation would give 50.
  h.AdvanceMs(200 + 500);
  EXPECT_NEAR(BoxX(), 60, 1e-3);
  h.AdvanceMs(500);
  EXPECT_EQ(BoxX(), 100);
}

TEST_F(TweenTest, CounterShowsThousandsSeparators) {
  struct Case {
    int value;
    const char* shown;
  };
  const Case cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
  };
  for (const Case& c : cases) {
    // Counting from 7 means that even the "0" case has to be written by the tween's end, not by
    // its start.
    tween::Counter(score, 7, c.value, 0.2f);
    h.AdvanceMs(200);
    EXPECT_EQ(score->text, c.shown) << c.value;
  }
  tween::Counter(score, 0, 2000, 1).SetEase(ease::Linear);
  h.AdvanceMs(500);
  EXPECT_EQ(score->text, "1,000");
}

TEST_F(TweenTest, PropertyTweensBlendAndArrive) {
  Image* image = box->GetComponent<Image>();
  struct Case {
    const char* name;
    std::function<Tween()> start;
    std::function<float()> read;
    float midway;  // linear
    float end;
  };
  // Each midway value is the mean of the start and the end. The fill falls from 1 to 0.25 and
  // passes 0.625; the box begins at world x 640, so it passes 690 on its way to 740.
  const Case cases[] = {
      {"camera size", [&] { return tween::CameraSize(camera, 5.6f, 1); },
       [&] { return camera->orthographicSize; }, 7.6f, 5.6f},
      {"camera move",
       [&] {
         return tween::CameraMove(camera, {4, -2, -10}, 1);
       },
       [&] { return camera->Position().x; }, 2, 4},
      {"fill", [&] { return tween::Fill(image, 0.25f, 1); }, [&] { return image->fillAmount; },
       0.625f, 0.25f},
      {"fade", [&] { return tween::Fade(image, 0, 1); }, [&] { return image->color.a; }, 0.5f, 0},
      {"colour",
       [&] {
         return tween::ColorTo(image, {0, 1, 1, 1}, 1);
       },
       [&] { return image->color.r; }, 0.5f, 0},
      {"scale",
       [&] {
         return tween::Scale(box, {3, 3, 1}, 1);
       },
       [&] { return box->Rect().scale.x; }, 2, 3},
      {"size",
       [&] {
         return tween::Size(box, {150, 50}, 1);
       },
       [&] { return box->Size().x; }, 100, 150},
      {"rotate", [&] { return tween::Rotate(box, 90, 1); }, [&] { return box->Rect().rotation; },
       45, 90},
      {"world x", [&] { return tween::MoveX(box, 740, 1); }, [&] { return box->WorldPosition().x; },
       690, 740},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float y = box->WorldPosition().y;
    completions = 0;
    c.start().SetEase(ease::Linear).OnComplete(count);
    h.AdvanceMs(500);
    EXPECT_NEAR(c.read(), c.midway, 1e-3);
    h.AdvanceMs(500);
    EXPECT_NEAR(c.read(), c.end, 1e-4);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(box->WorldPosition().y, y, 1e-3) << "only what the tween names changes";
  }
}

TEST_F(TweenTest, TwoTweensOnOneLabelBothRun) {
  tween::Fade(score, 0, 1).OnComplete(count);
  tween::Counter(score, 0, 100, 0.5f).OnComplete(count);
  // Runs from 0.2 s to 0.3 s, inside the 1 s fade. Its colour has alpha 1, so the final alpha of 0
  // shows that the fade still had its say afterwards.
  tween::ColorTo(score, {1, 0, 0, 1}, 0.1f).SetDelay(0.2f).OnComplete(count);
  EXPECT_EQ(Tweens().Count(), 3u);
  h.AdvanceMs(1000);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(score->text, "100");
  EXPECT_EQ(score->color.g, 0) << "the colour tween ran";
  EXPECT_EQ(score->color.a, 0) << "the fade went on after the colour tween";
}

TEST_F(TweenTest, CompletionActionsMayMakeAndKillTweens) {
  // Both handles are declared first because the action captures them by reference, and doomed is
  // assigned only after that action has been attached.
  Tween second, doomed;
  tween::LocalMove(box, {100, 0, 0}, 0.1f).OnComplete([&] {
    // Made during the step: it starts stepping the next frame.
    second = tween::LocalMove(box, {0, 0, 0}, 1).SetEase(ease::Linear);
    doomed.Kill();  // finished in the same pass, its action not yet run: it never runs
  });
  doomed = tween::Scale(box, {2, 2, 1}, 0.1f).OnComplete(count);
  h.AdvanceMs(100);
  EXPECT_EQ(BoxX(), 100);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(completions, 0);
  h.AdvanceMs(10);
  EXPECT_NEAR(BoxX(), 99, 1e-3) << "one frame of the new tween";
  // The return value counts the tweens killed. The two 0.1 s tweens are already gone, so just the
  // new one is left on the box.
  EXPECT_EQ(tween::KillAll(box), 1);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(tween::KillAll(h.Find("Canvas/Score")), 0);
}

TEST_F(TweenTest, KillAllTakesTheTweensOfTheElementsComponentsToo) {
  tween::Fade(score, 0, 1).OnComplete(count);
  tween::Counter(score, 0, 10, 1).OnComplete(count);
  Tween other = tween::LocalMove(box, {100, 0, 0}, 1);
  EXPECT_EQ(tween::KillAll(h.Find("Canvas/Score")), 2);
  h.AdvanceMs(1000);
  EXPECT_EQ(completions, 0);
  // The fade was killed before its first frame, so alpha was never written and no jump to the end
  // took place.
  EXPECT_EQ(score->color.a, 1);
  EXPECT_EQ(BoxX(), 100);
  EXPECT_FALSE(other.IsActive());
}

}  // namespace
