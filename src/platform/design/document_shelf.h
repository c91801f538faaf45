#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/util/json.h"

namespace platform {

/// Documents read ahead of their readers: the start-up check of the assets reads the
/// configuration, the screens and the skeletons once and leaves them here, and the loaders
/// take them instead of reading the files again. Each is taken once (a later reader reads the
/// file), so nothing is kept that nobody needs. Any thread may use it.
class DocumentShelf {
 public:
  /// The process's shelf, the one the loaders look on.
  static DocumentShelf& Global();

  /// Leaves the parsed document of `file` (or its text, for a reader that parses it itself).
  void Put(const std::filesystem::path& file, Json document);
  void PutText(const std::filesystem::path& file, std::string text);
  /// What was left for `file`, taking it off the shelf; nothing when nothing was left.
  std::optional<Json> Take(const std::filesystem::path& file);
  std::optional<std::string> TakeText(const std::filesystem::path& file);
  void Clear();

 private:
  static std::string Key(const std::filesystem::path& file);

  std::mutex mutex_;
  std::map<std::string, Json> documents_;
  std::map<std::string, std::string> texts_;
};

}  // namespace platform
