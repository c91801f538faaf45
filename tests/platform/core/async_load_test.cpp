#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

// The asynchronous screen load of a run without a window: read as a step of the frame loop,
// so it ends after the same frames every time, and a document that cannot be loaded ends the
// run with a message instead of leaving the old screen waiting for it for ever.
class AsyncLoadTest : public ::testing::Test {
 protected:
  // A folder of this test's own, inside the program's scratch folder (gone when it ends).
  static std::filesystem::path Dir() {
    static const harness::ScratchDir root("async-load");
    return root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  static harness::Options Screens() {
    std::filesystem::create_directories(Dir() / "screens");
    std::ofstream(Dir() / "screens/a.json") << R"({"roots": [{"name": "A"}]})";
    std::ofstream(Dir() / "screens/b.json") << R"({"roots": [{"name": "B"}]})";
    std::ofstream(Dir() / "screens/cut.json") << R"({"roots": [{"name": "C", "chil)";
    std::ofstream(Dir() / "screens/wrong.json") << R"({"roots": [{"name": "W", "colour": 1}]})";
    return harness::Options()
        .EngineOnly()
        .Screens({"screens/a.json", "screens/b.json", "screens/cut.json", "screens/wrong.json",
                  "screens/none.json"})
        .Assets(Dir());
  }
  std::optional<harness::Harness> h{std::in_place, Screens()};
};

TEST_F(AsyncLoadTest, ALoadEndsAfterTheSameFramesEveryTime) {
  for (int run = 0; run < 3; ++run) {
    h->LoadScreen(0);
    auto op = h->engine().Screens().LoadAsync(1);
    op->SetAllowActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0) << "nothing happens outside the frame";
    h->Frames(1);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f) << "read in the first frame, held back";
    h->Frames(5);
    EXPECT_EQ(h->engine().Screens().ActiveIndex(), 0);
    op->SetAllowActivation(true);
    h->Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(h->engine().Screens().ActiveIndex(), 1);
  }
}

TEST_F(AsyncLoadTest, AScreenThatCannotBeLoadedEndsTheRunWithAMessage) {
  struct Case {
    int screen;
    bool async;
    const char* message;
  };
  const Case cases[] = {
      {2, true, "screens/cut.json: not valid JSON"},
      {3, true, "screens/wrong.json: /roots/0/colour: unknown key of an element"},
      {4, true, "screens/none.json: cannot read the file"},
      {3, false, "screens/wrong.json: /roots/0/colour: unknown key of an element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // One engine at a time: each case starts from a fresh one.
    h.reset();
    h.emplace(Screens());
    harness::Harness& fresh = *h;
    fresh.LoadScreen(0);
    log::LogCapture log;
    std::shared_ptr<AsyncScreenLoad> op;
    if (c.async)
      op = fresh.engine().Screens().LoadAsync(c.screen);
    else
      fresh.engine().Screens().Load(c.screen);
    fresh.Frames(1);
    if (op) {
      EXPECT_TRUE(op->IsFailed());
      EXPECT_NE(op->Error().find(c.message), std::string::npos) << op->Error();
      EXPECT_FALSE(op->IsDone());
    }
    EXPECT_TRUE(fresh.engine().QuitRequested());
    EXPECT_NE(fresh.engine().Failure().find(c.message), std::string::npos)
        << fresh.engine().Failure();
    EXPECT_TRUE(log.Contains(log::Level::Error, c.message));
  }
}

}  // namespace
