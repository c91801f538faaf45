/*
 * Sends each line to stderr, to an optional file and to live LogCapture objects, all through one
 * LogState created on first use. Its mutex covers the logger, the sink list, the capture list and
 * the lines inside the captures, so code holding it must not log.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace platform::log {

// One mutex serialises every line, so the sinks can be single-threaded ones and the file sink
// can be swapped while other threads log.
struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> fileSink;
  std::vector<LogCapture*> captures;

  LogState() {
    logger = std::make_shared<spdlog::logger>("floorbound",
                                              std::make_shared<spdlog::sinks::stderr_sink_st>());
    // Reaches only the sinks present now; a file sink added later sets its own pattern.
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::info);
    // Lines are few; flushing each one keeps the file useful after a crash.
    logger->flush_on(spdlog::level::info);
  }

  // Never destroyed: threads and static destructors may still log during shutdown.
  static LogState& Get() {
    static LogState* state = new LogState();
    return *state;
  }

  // One lock spans both the sinks and the captures, so captured lines have the same order as the
  // written ones. The text is copied because the view may not outlive the call.
  void Write(Level level, std::string_view text) {
    std::lock_guard lock(mutex);
    logger->log(level == Level::Error ? spdlog::level::err : spdlog::level::info,
                spdlog::string_view_t(text.data(), text.size()));
    for (LogCapture* capture : captures) {
      capture->lines_.push_back({level, std::string(text)});
    }
  }
};

void Info(std::string_view text) { LogState::Get().Write(Level::Info, text); }

void Error(std::string_view text) { LogState::Get().Write(Level::Error, text); }

// An empty path leaves `sink` null, so the old file is detached, nothing replaces it and the
// result is true.
bool SetLogFile(const std::filesystem::path& file) {
  LogState& state = LogState::Get();
  std::shared_ptr<spdlog::sinks::sink> sink;
  std::string problem;
  if (!file.empty()) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    try {
      // False means do not truncate, so the file is appended to. Opening happens before the lock
      // is taken, so other threads can log meanwhile.
      sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), false);
      sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    } catch (const spdlog::spdlog_ex& e) {
      problem = e.what();
    }
  }
  {
    std::lock_guard lock(state.mutex);
    auto& sinks = state.logger->sinks();
    // The old sink goes even when the new one failed to open, so lines never continue into the
    // previous file.
    if (state.fileSink) {
      sinks.erase(std::remove(sinks.begin(), sinks.end(), state.fileSink), sinks.end());
    }
    state.fileSink = sink;
    if (sink) sinks.push_back(sink);
  }
  if (!problem.empty()) {
    // Must stay outside the locked block: ErrorF ends in Write, which takes the same non-recursive
    // mutex and would deadlock.
    ErrorF("cannot open log file {}: {}", file.string(), problem);
    return false;
  }
  return true;
}

LogCapture::LogCapture() {
  LogState& state = LogState::Get();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

// Taking the mutex waits for a Write in progress; once unregistered, no thread can append to
// lines_ while it is being destroyed.
LogCapture::~LogCapture() {
  LogState& state = LogState::Get();
  std::lock_guard lock(state.mutex);
  auto& captures = state.captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// Returns a copy made under the lock, since other threads may append at any moment.
std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(LogState::Get().mutex);
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(LogState::Get().mutex);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(text) != std::string::npos;
  });
}

bool LogCapture::Contains(Level level, std::string_view text) const {
  std::lock_guard lock(LogState::Get().mutex);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  });
}

void LogCapture::Clear() {
  std::lock_guard lock(LogState::Get().mutex);
  lines_.clear();
}

}  // namespace platform::log
