#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/language.h"

namespace game {

/// The countries of the name popup as a player reads and finds them: each entry's name in
/// every language, each language's order and the keys the search matches, read from
/// `assets/texts/countries.json` (made by scripts/gen_countries.py from Debian's iso-codes and
/// ICU). Entry i is entry i of CountryTable(), whose English name is what the profile stores
/// and the platform receives.
class CountryList {
 public:
  static constexpr const char* FILE = "texts/countries.json";

  struct Country {
    std::string name;  ///< the table's name, stored and sent
    std::array<std::string, platform::LANGUAGES.size()> shown;
    std::array<int, platform::LANGUAGES.size()> order{};
    std::string pinyin;               ///< of the Chinese name, toneless, without spaces
    std::string initials;             ///< the first letter of each of its syllables
    std::vector<std::string> search;  ///< names in lower case, matched anywhere
  };

  /// The list of the assets folder in use (read at first use; the table's English names,
  /// unsorted and found only by them, when the file cannot be read, which is logged).
  static std::shared_ptr<const CountryList> Get();
  /// Reads a list file; it must hold every name of the table, in the table's order.
  [[nodiscard]] static std::optional<CountryList> Read(const std::filesystem::path& file,
                                                       std::string* error);
  /// The table's names alone.
  static CountryList Plain();

  size_t Size() const { return countries_.size(); }
  const Country& At(size_t i) const { return countries_[i]; }
  /// The name of entry `i` in `language`.
  const std::string& Shown(size_t i, platform::Language language) const;
  /// Every entry, in the order of `language` (pinyin for Chinese).
  std::vector<size_t> InOrder(platform::Language language) const;
  /// The entries `query` finds, best first: one whose name (in any language) or pinyin is the
  /// query, then those that begin with it (a name, the pinyin or its initials: "zg" finds
  /// 中国), then those whose name holds it; within each, the order of `language`. Letters are
  /// compared in lower case and full-width forms as ASCII; an empty query finds everything.
  std::vector<size_t> Search(std::string_view query, platform::Language language) const;

 private:
  std::vector<Country> countries_;
};

}  // namespace game
