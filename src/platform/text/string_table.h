#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/language.h"
#include "platform/util/json.h"

namespace platform {

/// Every text a player can see, by key, in each language the game speaks. Designs and code
/// name texts by key ("boot.logging_in"); the table gives the words.
///
/// The document, `assets/texts/strings.json`:
///
///     {"texts": {"boot.logging_in": {"zh-Hans": "正在登录…", "en": "Logging in…"}, …}}
///
/// A text may hold placeholders {0}, {1}, … (fmt's syntax) that the code fills.
class StringTable {
 public:
  /// Reads a table document. Fails (nullopt, and `error` names the key) when it has no "texts"
  /// object, an entry is not an object of texts or names a language the game does not speak.
  /// An entry may leave a language out (the tests of the shipped table allow none).
  [[nodiscard]] static std::optional<StringTable> FromJson(const Json& doc, std::string* error);
  /// Reads the table file; a file that cannot be read or is not JSON fails as well.
  [[nodiscard]] static std::optional<StringTable> Read(const std::filesystem::path& file,
                                                       std::string* error);

  /// The text of `key` in `language`, or the default language's when that one has none; null
  /// for a key the table does not have.
  const std::string* Find(std::string_view key, Language language) const;
  /// Whether `key` has a text of its own in `language`.
  bool Has(std::string_view key, Language language) const;
  /// Every key, in sorted order.
  std::vector<std::string> Keys() const;
  size_t Size() const { return entries_.size(); }

 private:
  using Texts = std::array<std::optional<std::string>, LANGUAGES.size()>;
  std::map<std::string, Texts, std::less<>> entries_;
};

}  // namespace platform
