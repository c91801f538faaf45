/*
 * Runs command lines through ParseCommandLine as main would and checks the outcome: a refused line
 * must leave no options, a nonzero exit code and a message, and an accepted one must carry its
 * values through. Both tests go through Parse, which captures the standard streams so that the
 * message can be searched.
 */
#include "app/app.h"

#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

namespace app {
namespace {

// The command line as typed: numbers out of range and options that would make a run spin or
// never end are errors with a message, never an uncaught exception or a busy loop.
struct Parsed {
  std::optional<AppOptions> options;
  int exitCode = 0;
  std::string said;  // what was printed
};

// The argument strings are copied in because the parser gets mutable char pointers into them. The
// program's name goes in front first, and the pointers are gathered after that, as an insertion
// would invalidate them.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "floorbound");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  // The old buffers must be put back before out and err go out of scope, or std::cout and
  // std::cerr would be left pointing at destroyed buffers.
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  Parsed p;
  p.options = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.exitCode);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  p.said = out.str() + err.str();
  return p;
}

TEST(CommandLineTest, BadNumbersAndEndlessRunsAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {{"--screen", "99999999999"}, "--screen: 99999999999 is no screen number"},
      {{"--screen", "../x"}, "--screen: ../x is no screen number"},
      {{"--headless", "--frames", "-1"}, "--frames: takes a whole number of frames from 0"},
      {{"--frames", "99999999999"}, "--frames: takes a whole number of frames from 0"},
      {{"--frames", "ten"}, "--frames: takes a whole number"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--headless", "--frames", "10", "--screenshot", "a.png"}, "cannot be combined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const Parsed p = Parse(c.args);
    EXPECT_FALSE(p.options);
    EXPECT_NE(p.exitCode, 0);
    EXPECT_NE(p.said.find(c.said), std::string::npos) << p.said;
  }
}

TEST(CommandLineTest, SoundOptionsAreTaken) {
  Parsed p = Parse({"--headless", "--frames", "0", "--screen", "2", "--assets", "/a"});
  ASSERT_TRUE(p.options) << p.said;
  EXPECT_EQ(p.options->frames, 0);
  EXPECT_EQ(p.options->screen, 2);
  EXPECT_EQ(p.options->assetsDir, "/a");
  // 2147483647 is the largest 32-bit int, so the upper end of the range is taken while 99999999999
  // above is refused.
  p = Parse({"--screen", "demo", "--frames", "2147483647"});
  ASSERT_TRUE(p.options) << p.said;
  EXPECT_EQ(p.options->screenName, "demo");
  EXPECT_EQ(p.options->frames, 2147483647);
  p = Parse({"--headless", "--print-store", "player_data"});
  ASSERT_TRUE(p.options) << "a look at the store runs no frames" << p.said;
}

}  // namespace
}  // namespace app
