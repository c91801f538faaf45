#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/text/language.h"
#include "platform/text/string_table.h"

namespace platform {

/// The game's texts in the language being shown; process-wide, as the configuration is. The
/// table is the one of the assets folder in use (`Resources::Root()`), read at its first use and
/// again when that folder changes. Safe from any thread.
class Texts {
 public:
  /// The table's file in the assets folder.
  static constexpr const char* TABLE_FILE = "texts/strings.json";

  static Language Current();
  /// Shows `language` from now on. What is already on the screen keeps its words: the caller
  /// builds the screen again.
  static void SetLanguage(Language language);
  /// Reads the table of the assets folder in use now, for the start-up check: the problem when
  /// it cannot be read.
  [[nodiscard]] static std::optional<std::string> Load();
  /// The table of the assets folder in use; empty when it cannot be read (logged).
  static std::shared_ptr<const StringTable> Table();

  /// The text of `key` in the current language, or the key itself (logged once) when the table
  /// has no such key.
  static std::string Get(std::string_view key);
  /// The same with its placeholders filled. A text whose placeholders do not fit the values
  /// shows unfilled (logged once).
  static std::string Format(std::string_view key, fmt::format_args args);
  /// The key of the text that counts `count` (see TrCount).
  static std::string CountKey(std::string_view key, int64_t count);
};

/// The text of `key` in the current language, its placeholders {0}, {1}, … filled with `args`.
template <class... Args>
std::string Tr(std::string_view key, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return Texts::Get(key);
  } else {
    return Texts::Format(key, fmt::make_format_args(args...));
  }
}

/// The same for a text that counts: the text of "<key>.one" when `count` is 1 and the table has
/// one (English "Win 1 level" beside "Win 3 levels"), else of `key`.
template <class... Args>
std::string TrCount(std::string_view key, int64_t count, const Args&... args) {
  return Tr(Texts::CountKey(key, count), args...);
}

/// `value` in decimal digits with the current language's separator between groups of three.
std::string FormatNumber(int64_t value);
/// A time left of `seconds` as the current language writes a countdown (hours, minutes and
/// seconds; hours beyond a day stay hours; below zero counts as zero).
std::string FormatCountdown(int64_t seconds);
/// A calendar day as the current language writes a date.
std::string FormatDate(int year, int month, int day);

}  // namespace platform
