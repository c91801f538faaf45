/*
 * Checks the two places log lines can go: captures, which collect them in memory, and a log file
 * that can be switched or turned off. The tests write through Info, Error and their formatting
 * variants, then read back what arrived. Neither a capture nor a file is passed to the logging
 * calls, so a test controls what it sees by when it creates a capture or sets a file.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace platform::log {
namespace {

TEST(LogCaptureTest, RecordsLinesWithTheirLevel) {
  LogCapture capture;
  Info("level loaded");
  ErrorF("cannot read {} ({} bytes)", "profile", 12);
  EXPECT_EQ(capture.Lines(),
            (std::vector<LogLine>{{Level::Info, "level loaded"},
                                  {Level::Error, "cannot read profile (12 bytes)"}}));
  EXPECT_TRUE(capture.Contains("profile (12"));
  // With a level given, both the level and the text must match the same line.
  EXPECT_TRUE(capture.Contains(Level::Error, "cannot read"));
  EXPECT_FALSE(capture.Contains(Level::Info, "cannot read"));
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogCaptureTest, EachCaptureSeesOnlyItsLifetime) {
  Info("before");
  LogCapture outer;
  {
    LogCapture inner;
    // Both live captures receive this line, so the outer one ends up with "inside" and "after";
    // "before" predates them.
    Info("inside");
    EXPECT_EQ(inner.Lines().size(), 1u);
  }
  Info("after");
  EXPECT_EQ(outer.Lines(), (std::vector<LogLine>{{Level::Info, "inside"}, {Level::Info, "after"}}));
}

TEST(LogCaptureTest, CollectsWholeLinesFromManyThreads) {
  constexpr int THREADS = 8, LINES = 200;
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < LINES; ++i) InfoF("thread {} line {}", t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<LogLine> lines = capture.Lines();
  // 8 threads times 200 lines make 1600, so a lost or doubled line fails here before the order is
  // looked at.
  ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * LINES));
  // Lines of one thread stay in order and intact.
  std::vector<int> next(THREADS, 0);
  for (const LogLine& line : lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.text.c_str(), "thread %d line %d", &t, &i), 2) << line.text;
    ASSERT_TRUE(t >= 0 && t < THREADS) << line.text;
    // next[t] is the line number due from thread t. A gap, repeat or swap within one thread fails,
    // while the threads may interleave freely.
    ASSERT_EQ(i, next[static_cast<size_t>(t)]++);
  }
}

TEST(LogFileTest, WritesLinesToTheFileSet) {
  const harness::ScratchDir dir("log");
  const std::filesystem::path first = dir / "logs" / "first.log";
  const std::filesystem::path second = dir / "second.log";
  auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };

  ASSERT_TRUE(SetLogFile(first));
  Info("to the first file");
  ASSERT_TRUE(SetLogFile(second));
  Error("to the second file");
  // An empty path ends file logging, so the line after it must not show up in second.log.
  ASSERT_TRUE(SetLogFile({}));
  Info("to no file");

  EXPECT_NE(read(first).find("[info] to the first file"), std::string::npos) << read(first);
  EXPECT_EQ(read(first).find("second"), std::string::npos);
  EXPECT_NE(read(second).find("[error] to the second file"), std::string::npos) << read(second);
  EXPECT_EQ(read(second).find("no file"), std::string::npos);

  LogCapture capture;
  EXPECT_FALSE(SetLogFile(dir.Path()));  // a folder is no file
  EXPECT_TRUE(capture.Contains(Level::Error, "cannot open log file"));
}

}  // namespace
}  // namespace platform::log
