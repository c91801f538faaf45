#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace platform::log {

struct LogState;

/// Severity of a log line.
enum class Level { Info, Error };

/// One line as it was logged, without the level prefix.
struct LogLine {
  Level level = Level::Info;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

/// Writes an informational line ("[info] text" on stderr). Safe from any thread.
void Info(std::string_view text);
/// Writes an error line ("[error] text" on stderr). Safe from any thread.
void Error(std::string_view text);

/// Formats with fmt and logs the result as Info.
template <typename... Args>
void InfoF(fmt::format_string<Args...> format, Args&&... args) {
  Info(fmt::format(format, std::forward<Args>(args)...));
}

/// Formats with fmt and logs the result as Error.
template <typename... Args>
void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
  Error(fmt::format(format, std::forward<Args>(args)...));
}

/// Also writes every following line to `file` (appending; parent folders are created).
/// Replaces a file set before; an empty path stops writing to a file. Returns false and logs
/// an error when the file cannot be opened, in which case no file is written.
bool SetLogFile(const std::filesystem::path& file);

/// While alive, keeps a copy of every line logged from any thread, for tests to inspect.
/// Several captures may be alive at once; each sees the lines logged during its lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// The lines captured so far, oldest first.
  std::vector<LogLine> Lines() const;
  /// True when some captured line contains `text`.
  bool Contains(std::string_view text) const;
  /// True when some captured line of `level` contains `text`.
  bool Contains(Level level, std::string_view text) const;
  /// Forgets the lines captured so far.
  void Clear();

 private:
  friend struct LogState;
  std::vector<LogLine> lines_;  // guarded by the log's global mutex
};

}  // namespace platform::log
