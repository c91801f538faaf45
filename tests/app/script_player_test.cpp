/*
 * Runs short text scripts through ScriptPlayer and compares the parsed steps, the error messages
 * and the pointer events that come out. The parse tests need no engine; the fixture tests lay out
 * a canvas of pictures, let Play feed the player ahead of each frame, and read what Catcher
 * components recorded. Step times are milliseconds of game time, which moves 10 ms a frame, while
 * the limit of a wait runs on a clock that a test can replace. A failed step ends its script, so
 * tests look at Error() after Feed or Play returns false.
 */
#include "app/script_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

using namespace platform;
using app::ScriptPlayer;

namespace {

/// Records the pointer events it gets and the game time of each.
class Catcher : public Component {
 public:
  // Grows in step with timesMs: entry i of one belongs to entry i of the other.
  std::vector<std::string> events;
  std::vector<int64_t> timesMs;
  // One flag for each handler overridden below; keep the mask and the overrides in step.
  unsigned PointerHandlers() const override {
    return kPointerDown | kPointerClick | kBeginDrag | kEndDrag;
  }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  // Records what lies under the pointer at the release, not the element that was dragged. A drag
  // let go over Goal gives "end:Goal"; with no hit the pointer is null and the entry is
  // "end:none".
  void OnEndDrag(PointerEventData& e) override {
    Note("end:" + (e.currentHit ? e.currentHit->Name() : std::string("none")));
  }
  static void Reflect(TypeBuilder<Catcher>&) {}

 private:
  // Both lists are filled in this one place so that they cannot drift apart. The division drops
  // the part below a millisecond, so 210'000 us is noted as 210.
  void Note(std::string what) {
    events.push_back(std::move(what));
    timesMs.push_back(GetEngine().TimeUs() / 1000);
  }
};

// 10 ms of game time. The timing checks below allow 20 ms either way, which is two frames.
constexpr int64_t FRAME_US = 10'000;

class ScriptPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The type has to be registered before LoadDesign, because the design names it by the text
    // "Catcher".
    RegisterComponent<Catcher>("Catcher");
    // Button at reference (240, 460); Panel lies over the middle of Dim and Cover over all of
    // Covered; Late starts hidden, behind Cover once Cover moves up.
    h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "rect": {"pos": [-300, 500], "size": [200, 100]},
       "components": [{"type": "Image"}, {"type": "Catcher"}],
       "children": [{"name": "Icon", "rect": {"size": [50, 50]}, "components": [{"type": "Image"}]}]},
      {"name": "Hidden", "active": false, "rect": {"pos": [300, 500], "size": [200, 100]},
       "components": [{"type": "Image"}]},
      {"name": "Piece", "rect": {"pos": [-300, -300], "size": [150, 150]},
       "components": [{"type": "Image"}, {"type": "Catcher"}]},
      {"name": "Goal", "rect": {"pos": [300, -300], "size": [250, 250]},
       "components": [{"type": "Image"}]},
      {"name": "Late", "active": false, "rect": {"pos": [0, 700], "size": [200, 100]},
       "components": [{"type": "Image"}, {"type": "Catcher"}]},
      {"name": "Offscreen", "rect": {"pos": [0, 1200], "size": [200, 100]},
       "components": [{"type": "Image"}]},
      {"name": "Dim", "rect": {"pos": [0, -750], "size": [1000, 300]},
       "components": [{"type": "Image"}, {"type": "Catcher"}]},
      {"name": "Panel", "rect": {"pos": [0, -750], "size": [400, 300]},
       "components": [{"type": "Image"}]},
      {"name": "Covered", "rect": {"pos": [0, 0], "size": [200, 200]},
       "components": [{"type": "Image"}]},
      {"name": "Cover", "rect": {"pos": [0, 0], "size": [400, 400]},
       "components": [{"type": "Image"}]}]}]})");
  }

  // A script that does not parse is recorded as a failure and replaced by an empty player, so the
  // test goes on without reading an empty optional. EXPECT is used because a gtest ASSERT cannot
  // stand in a function that returns a value.
  ScriptPlayer Parsed(const std::string& text) {
    std::string error;
    auto player = ScriptPlayer::Parse(text, error);
    EXPECT_TRUE(player) << error;
    return player ? std::move(*player) : ScriptPlayer{};
  }

  /// Runs `ms` of frames with the player feeding each, as the game's loop does; false as soon
  /// as a step fails.
  bool Play(ScriptPlayer& player, int64_t ms) {
    // The end is fixed before the loop, counted from the engine's present time, so successive
    // calls add up. From a frame boundary, Play(player, 300) runs 30 frames.
    const int64_t endUs = h.engine().TimeUs() + ms * 1000;
    while (h.engine().TimeUs() < endUs) {
      // The player gets the time the coming frame will have, not the present one, and gets it
      // before that frame runs. On a failure the frame is not run at all.
      if (!player.Feed(h.engine(), h.engine().TimeUs() + FRAME_US)) return false;
      h.Frames(1);
    }
    return true;
  }

  // Dereferences both lookups, so the path must exist and carry a Catcher: Button, Piece, Late and
  // Dim do, Button's Icon does not.
  Catcher& CatcherOf(const std::string& path) { return *h.Find(path)->GetComponent<Catcher>(); }

  // The harness must step by the same FRAME_US that Play adds when it feeds the player.
  harness::Harness h{harness::Options().EngineOnly().FrameUs(FRAME_US)};
};

TEST(ScriptParseTest, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"100 tap", "2: expected an element path in \"100 tap\""},
      {"100 drag Canvas/Piece", "2: expected two element paths"},
      {"100 drag A B C", "2: unexpected \"C\""},
      {"100 wait Canvas/Late soon", "2: expected a limit in milliseconds, not \"soon\""},
      {"100 wait Canvas/Late 0", "2: expected a limit in milliseconds"},
      {"100 locate", "2: expected an element path"},
      {"100 press 10", "2: expected x and y"},
      {"soon tap Canvas/Button", "2: expected a time in milliseconds"},
      {"100 poke Canvas/Button", "2: unknown step \"poke\""},
      {"100 tap Canvas/Button@0.5", "2: expected a path, or a path@x,y with x and y from 0 to 1"},
      {"100 drag Canvas/Piece Canvas/Goal@1.5,0", "2: expected a path, or a path@x,y"},
      {"100 tap Canvas/Button\n# then\n50 tap Canvas/Button",
       "4: the time 50 comes before the time 100 of the step on line 2"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptPlayer::Parse(std::string("# first line\n") + c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  auto player = ScriptPlayer::Parse(
      "0 tap Canvas/Button\n50 drag Canvas/Piece Canvas/Goal\n60 wait Canvas/Late 500\n"
      "70 locate Canvas/Goal",
      error);
  ASSERT_TRUE(player) << error;
  ASSERT_EQ(player->Steps().size(), 4u);
  EXPECT_EQ(player->Steps()[1].kind, ScriptPlayer::Step::Drag);
  // For a drag, target is the second path, the element it is released on.
  EXPECT_EQ(player->Steps()[1].target, "Canvas/Goal");
  EXPECT_EQ(player->Steps()[2].limitMs, 500);
  EXPECT_EQ(player->Steps()[3].line, 4);
}

TEST(ScriptParseTest, AScriptLongerThanTheLimitIsRefusedUnread) {
  harness::ScratchDir dir("script");
  // Grows by 8 bytes at a time until it is just past the limit, by 8 bytes at most. The same text
  // is then refused both from a file and directly.
  std::string text;
  while (text.size() <= ScriptPlayer::MAX_BYTES) text += "0 key a\n";
  std::string error;
  EXPECT_FALSE(ScriptPlayer::Load(dir.Write("long.txt", text), error));
  EXPECT_NE(error.find("longer than the 1 MB a script may have"), std::string::npos) << error;
  EXPECT_FALSE(ScriptPlayer::Parse(text, error));
  EXPECT_NE(error.find("longer than the 1 MB"), std::string::npos) << error;
}

// A run whose frames end before its script does tested less than the script says.
TEST_F(ScriptPlayerTest, WhatIsLeftWhenTheRunEndsIsNamedByItsLine) {
  // Each script gets 300 ms. A step at 5000 ms cannot come due in that time, Late stays hidden
  // throughout, and the drag is caught between its press and its release. In the third case the
  // wait is named, not the tap queued behind it.
  const struct {
    const char* script;
    const char* unfinished;  // empty: finished
  } cases[] = {
      {"0 tap Canvas/Button\n100 tap Canvas/Button", ""},
      {"0 tap Canvas/Button\n5000 tap Canvas/Button",
       "line 2: the run ended before this step's time (5000 ms) came"},
      {"0 wait Canvas/Late 60000\n0 tap Canvas/Late", "line 1: Canvas/Late had not shown"},
      {"# a drag\n250 drag Canvas/Piece Canvas/Goal", "line 2: the run ended during this drag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptPlayer player = Parsed(c.script);
    ASSERT_TRUE(Play(player, 300)) << player.Error();
    // Unfinished is no failure: Play has returned true and Error is not involved. An empty
    // optional means that the script ran to its end.
    const std::optional<std::string> unfinished = player.Unfinished();
    if (*c.unfinished == '\0') {
      EXPECT_EQ(unfinished, std::nullopt);
    } else {
      ASSERT_TRUE(unfinished);
      EXPECT_NE(unfinished->find(c.unfinished), std::string::npos) << *unfinished;
    }
  }
}

TEST_F(ScriptPlayerTest, TapPressesWhereTheElementIsNow) {
  // The layout moved since the script was written: the tap follows the element.
  h.Find("Canvas/Button")->Rect().anchoredPosition = {-100, 400};
  // The second tap lands on Icon, which has no Catcher of its own, and its events reach the one on
  // Button. That is why Button ends up with two pairs of events.
  ScriptPlayer player = Parsed("0 tap Canvas/Button\n100 tap Canvas/Button/Icon");
  ASSERT_TRUE(Play(player, 300)) << player.Error();
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(CatcherOf("Canvas/Button").events,
            (std::vector<std::string>{"down", "click", "down", "click"}));
}

TEST_F(ScriptPlayerTest, APointOfTheElementCanBeTappedWhereItsCentreIsCovered) {
  // Dim is 1000 wide and the 400 wide Panel lies over its middle, so Panel covers x from 0.3 to
  // 0.7 of it. 0.1 and 0.9 lie to either side; the 1 in the last step shows that the end of the
  // range is allowed.
  ScriptPlayer player =
      Parsed("0 wait Canvas/Dim@0.1,0.5\n0 tap Canvas/Dim@0.1,0.5\n100 tap Canvas/Dim@0.9,1");
  ASSERT_TRUE(Play(player, 300)) << player.Error();
  EXPECT_EQ(CatcherOf("Canvas/Dim").events,
            (std::vector<std::string>{"down", "click", "down", "click"}));
  // Without a point the press is aimed at the centre, which is under Panel. The step is refused
  // before anything is pressed, so the click does not go to the wrong element.
  player = Parsed("0 tap Canvas/Dim");
  EXPECT_FALSE(Play(player, 100));
  EXPECT_EQ(player.Error(), "line 1: a press on Canvas/Dim would land on Canvas/Panel");
}

TEST_F(ScriptPlayerTest, AStepThatCannotPressFailsNamingItsLineAndStopsTheScript) {
  // Both ends of a drag are checked, as the rows with Hidden as goal and Covered as start show.
  // Offscreen is centred 1200 above the middle of a screen that reaches 960 up, so it exists and
  // is active but cannot be pressed.
  struct Case {
    const char* step;
    const char* error;
  } cases[] = {
      {"tap Canvas/Nothing", "drive.txt:2: no element at Canvas/Nothing"},
      {"tap Canvas/Hidden", "drive.txt:2: Canvas/Hidden is hidden"},
      {"tap Canvas/Covered", "drive.txt:2: a press on Canvas/Covered would land on Canvas/Cover"},
      {"drag Canvas/Piece Canvas/Hidden", "drive.txt:2: Canvas/Hidden is hidden"},
      {"drag Canvas/Covered Canvas/Goal", "drive.txt:2: a press on Canvas/Covered would land on"},
      {"locate Canvas/Nothing", "drive.txt:2: no element at Canvas/Nothing"},
      {"tap Canvas/Offscreen", "drive.txt:2: a press on Canvas/Offscreen would be off the screen"},
  };
  harness::ScratchDir dir("script");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const auto file = dir.Write(
        "drive.txt", std::string("# a drive\n100 ") + c.step + "\n200 tap Canvas/Button\n");
    std::string error;
    auto player = ScriptPlayer::Load(file, error);
    ASSERT_TRUE(player) << error;
    player->Feed(h.engine(), 0);
    h.Frames(1);  // nothing is due yet
    EXPECT_FALSE(Play(*player, 400));
    EXPECT_NE(player->Error().find(c.error), std::string::npos) << player->Error();
    // No step after the failed one runs.
    EXPECT_FALSE(player->Feed(h.engine(), h.engine().TimeUs() + FRAME_US));
    // Another 300 ms of frames, so that a press left queued by the failed script would have time
    // to arrive.
    h.Frames(30);
    EXPECT_TRUE(CatcherOf("Canvas/Button").events.empty());
  }
}

TEST_F(ScriptPlayerTest, DragMovesOverFramesFromOneElementOntoTheOtherBeforeLaterSteps) {
  // The steps after the drag are due while it is under way: they wait for its release.
  ScriptPlayer player =
      Parsed("100 drag Canvas/Piece Canvas/Goal\n110 wait Canvas/Button\n120 tap Canvas/Button");
  ASSERT_TRUE(Play(player, 1000)) << player.Error();
  EXPECT_TRUE(player.Done());
  const Catcher& piece = CatcherOf("Canvas/Piece");
  // A drag gives no "click", and the release is reported to Piece with Goal as the hit.
  ASSERT_EQ(piece.events, (std::vector<std::string>{"down", "begin", "end:Goal"}));
  // A gesture a player could make: the release comes frames after the press.
  EXPECT_GE(piece.timesMs.back() - piece.timesMs.front(),
            ScriptPlayer::DRAG_MOVES * ScriptPlayer::DRAG_STEP_MS);
  const Catcher& button = CatcherOf("Canvas/Button");
  ASSERT_EQ(button.events, (std::vector<std::string>{"down", "click"}));
  // The tap is written for 120 ms, but its press may come no earlier than the release of the drag.
  EXPECT_GE(button.timesMs[0], piece.timesMs.back());
}

TEST_F(ScriptPlayerTest, WaitHoldsLaterStepsUntilTheElementShowsThenKeepsTheirDistance) {
  // The distances to keep are 100 ms from the wait to the first tap and 50 ms from there to the
  // second. For the first second Late is hidden, so neither tap may run.
  ScriptPlayer player = Parsed("50 wait Canvas/Late\n150 tap Canvas/Late\n200 tap Canvas/Button");
  ASSERT_TRUE(Play(player, 1000)) << player.Error();
  EXPECT_TRUE(CatcherOf("Canvas/Button").events.empty()) << "ran past the wait";
  h.Find("Canvas/Late")->SetActive(true);
  // Shown but still covered: the wait goes on.
  h.Find("Canvas/Cover")->Rect().anchoredPosition = {0, 700};
  ASSERT_TRUE(Play(player, 1000)) << player.Error();
  EXPECT_TRUE(CatcherOf("Canvas/Late").events.empty()) << "tapped a covered element";
  h.Find("Canvas/Cover")->SetActive(false);
  // Read before the frame that first sees Late uncovered, so the 100 ms measured from it can be
  // off by a frame or so; hence the margin of 20.
  const int64_t shownMs = h.NowMs();
  ASSERT_TRUE(Play(player, 1000)) << player.Error();
  const Catcher& late = CatcherOf("Canvas/Late");
  ASSERT_EQ(late.events, (std::vector<std::string>{"down", "click"}));
  // 100 ms after the wait ended, as written; the next step 50 ms after that.
  EXPECT_NEAR(late.timesMs[0] - shownMs, 100, 20);
  EXPECT_NEAR(CatcherOf("Canvas/Button").timesMs.at(0) - late.timesMs[0], 50, 20);
}

TEST_F(ScriptPlayerTest, WaitFailsAfterItsLimitOfRealTime) {
  // Captured by reference in the clock below, so assigning to it moves the player's real time
  // without any waiting.
  int64_t nowMs = 0;
  ScriptPlayer player = Parsed("0 wait Canvas/Late 5000");
  player.SetClock([&] { return nowMs; });
  ASSERT_TRUE(Play(player, 500));
  nowMs = 4000;
  // 2,000 frames are four times the limit in game time, while the clock stands at 4000 of 5000 ms,
  // so the wait must still be going on.
  ASSERT_TRUE(Play(player, 20'000)) << "the limit is real time, not game time";
  // One millisecond past the limit, counted from the 0 at which the wait began.
  nowMs = 5001;
  EXPECT_FALSE(Play(player, 100));
  EXPECT_EQ(player.Error(), "line 1: Canvas/Late did not show within 5000 ms");
}

TEST_F(ScriptPlayerTest, LocateLogsTheElementsReferencePosition) {
  // Must exist before Play, since the positions are written to the log while the steps run.
  log::LogCapture capture;
  ScriptPlayer player = Parsed("0 locate Canvas/Button\n0 locate Canvas/Goal");
  ASSERT_TRUE(Play(player, 100)) << player.Error();
  // Positions are counted from the top left with y downwards, and the middle of the canvas is at
  // 540, 960. Button at (-300, 500) gives 540 - 300 = 240 and 960 - 500 = 460; Goal at (300, -300)
  // gives 840 and 1260.
  EXPECT_TRUE(capture.Contains("Element Canvas/Button at 240 460"));
  EXPECT_TRUE(capture.Contains("Element Canvas/Goal at 840 1260"));
}

TEST_F(ScriptPlayerTest, APipeIsFollowedLineByLineTimedFromEachLinesArrival) {
  harness::ScratchDir dir("script-pipe");
  const auto fifo = dir / "drive";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  auto player = ScriptPlayer::Load(fifo, error);
  ASSERT_TRUE(player) << error;
  // Opening a pipe for writing with O_NONBLOCK fails while no one has it open for reading. Load
  // therefore has to come first, and success here shows that the player holds the other end.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  auto send = [&](const std::string& text) {
    ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };

  ASSERT_TRUE(Play(*player, 500));
  EXPECT_FALSE(player->Done()) << "a pipe may always bring more";
  // Used too early, the unfinished last line would press on "Canvas/" and fail, so the successful
  // Play below shows that it is held back.
  send("200 tap Canvas/Button\n# a comment\n0 tap Canvas/");  // the last line is not ended yet
  const int64_t sentMs = h.NowMs();
  ASSERT_TRUE(Play(*player, 1000)) << player->Error();
  const Catcher& button = CatcherOf("Canvas/Button");
  ASSERT_EQ(button.events, (std::vector<std::string>{"down", "click"}));
  // The 200 ms run from the arrival of the line, not from the start of the player 500 ms before.
  EXPECT_NEAR(button.timesMs[0] - sentMs, 200, 20);

  send("Nothing\n");
  EXPECT_FALSE(Play(*player, 500));
  EXPECT_EQ(player->Error(), fifo.string() + ":3: no element at Canvas/Nothing");
  ::close(writer);
}

}  // namespace
