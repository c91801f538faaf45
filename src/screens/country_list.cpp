/*
 * Loads the countries' names and search keys, keeps them in memory and answers which entries a
 * typed query finds and in what order. `Get` builds the list through `Read`, or through `Plain`
 * when that fails, and hands out the same one until the assets folder changes. `Fold` is applied
 * both to the keys at load and to the query in `Search`, so matching is a plain comparison of
 * bytes. Results are indices into the list, which stand for the same rows of the country table.
 */
#include "screens/country_list.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "content/country_table.h"
#include "platform/core/resources.h"
#include "platform/log/log.h"
#include "platform/util/json.h"

namespace game {

using platform::Json;
using platform::Language;

namespace {

// `query` as the search compares it: ASCII letters in lower case, full-width forms (what a
// Chinese keyboard types) as ASCII, the ideographic space as a space, no spaces at either end.
std::string Fold(std::string_view query) {
  std::string out;
  for (size_t i = 0; i < query.size();) {
    const auto b = static_cast<unsigned char>(query[i]);
    // U+FF01..U+FF5E are EF BC 81..EF BD 9E; U+3000 is E3 80 80.
    if (b == 0xEF && i + 2 < query.size()) {
      const auto b1 = static_cast<unsigned char>(query[i + 1]);
      const auto b2 = static_cast<unsigned char>(query[i + 2]);
      // Puts the code point together from the three UTF-8 bytes. Full-width "Ａ" is EF BC A1:
      // 0xF000 | 0xF00 | 0x21 = 0xFF21, and less 0xFEE0 that is 0x41, "A", which is then added as
      // "a".
      const unsigned code = ((b & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
      if (code >= 0xFF01 && code <= 0xFF5E) {
        out += static_cast<char>(std::tolower(static_cast<int>(code - 0xFEE0)));
        i += 3;
        continue;
      }
    }
    if (b == 0xE3 && query.substr(i, 3) == "\xE3\x80\x80") {
      out += ' ';
      i += 3;
      continue;
    }
    // Bytes from 0x80 up belong to multi-byte characters and are copied as they are, so Chinese
    // text stays whole; an accented capital therefore keeps its case.
    out += b < 0x80 ? static_cast<char>(std::tolower(b)) : static_cast<char>(b);
    ++i;
  }
  // Trimmed last, when ideographic spaces have already become plain ones. A query of nothing but
  // spaces ends up empty.
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// How well `key` answers `query`: 0 the same, 1 begins with it, 2 holds it, 3 not at all.
int Rank(std::string_view key, std::string_view query, bool anywhere) {
  // The strictest test comes first, since a key equal to the query also begins with it and holds
  // it.
  if (key == query) return 0;
  if (key.starts_with(query)) return 1;
  if (anywhere && key.find(query) != std::string_view::npos) return 2;
  return 3;
}

// The copy reads the stream's buffer directly, so `in` reports a file that did not open, while an
// empty file gives an empty text and is left to the parser.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return std::nullopt;
  return text.str();
}

}  // namespace

std::shared_ptr<const CountryList> CountryList::Get() {
  static std::filesystem::path root;
  static std::shared_ptr<const CountryList> list;
  const std::filesystem::path now = platform::Resources::Root();
  if (list && root == now) return list;
  // Set before reading, and the fallback list is kept as well, so a folder with a bad file is read
  // and logged once, not at every call. Callers still holding the previous list keep it alive
  // through their own pointer.
  root = now;
  std::string error;
  std::optional<CountryList> read = Read(now / FILE, &error);
  if (!read) {
    platform::log::Error("CountryList: " + error + "; the countries show by their English names");
    read = Plain();
  }
  list = std::make_shared<const CountryList>(std::move(*read));
  return list;
}

CountryList CountryList::Plain() {
  CountryList list;
  const std::vector<std::string>& table = CountryTable();
  for (size_t i = 0; i < table.size(); ++i) {
    Country c;
    c.name = table[i];
    c.shown.fill(table[i]);
    // The table's own position serves as the order in every language. Pinyin and initials stay
    // empty, which no Latin query can match.
    c.order.fill(static_cast<int>(i));
    c.search = {Fold(table[i])};
    list.countries_.push_back(std::move(c));
  }
  return list;
}

std::optional<CountryList> CountryList::Read(const std::filesystem::path& file,
                                             std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<CountryList> {
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  };
  const std::optional<std::string> text = ReadText(file);
  if (!text) return fail("cannot read the file");
  std::string parseError;
  const std::optional<Json> doc = platform::ParseJson(*text, &parseError);
  if (!doc) return fail("not valid JSON: " + parseError);
  const std::vector<std::string>& table = CountryTable();
  // `find` is used on an object only, and the tests below stop at the first that fails, so
  // `countries` is not dereferenced when it is the end.
  const auto countries = doc->is_object() ? doc->find("countries") : doc->end();
  if (!doc->is_object() || countries == doc->end() || !countries->is_array() ||
      countries->size() != table.size())
    return fail("no list \"countries\" of the table's " + std::to_string(table.size()) +
                " countries");
  CountryList list;
  // A missing name or order, or a value of the wrong type, throws; the handler turns that into an
  // ordinary failure, so a half-read list is not returned.
  try {
    for (size_t i = 0; i < table.size(); ++i) {
      const Json& entry = (*countries)[i];
      Country c;
      c.name = entry.at("name").get<std::string>();
      // Indices are shared with the table, so a file with the right names in another order is
      // refused too.
      if (c.name != table[i])
        return fail("entry " + std::to_string(i) + " is \"" + c.name + "\", not \"" + table[i] +
                    "\" as in the table");
      for (Language l : platform::LANGUAGES) {
        const std::string tag(platform::LanguageTag(l));
        // The language's enum value is the array index, here and in `Shown` and `Search`, so the
        // values must stay within the number of languages.
        c.shown[static_cast<size_t>(l)] = entry.at(tag).get<std::string>();
        c.order[static_cast<size_t>(l)] = entry.at("order").at(tag).get<int>();
      }
      c.pinyin = entry.value("pinyin", std::string());
      c.initials = entry.value("initials", std::string());
      for (const Json& key : entry.value("search", Json::array()))
        c.search.push_back(Fold(key.get<std::string>()));
      // The table's name is a key whatever the file lists, so each entry can be found by it.
      c.search.push_back(Fold(c.name));
      list.countries_.push_back(std::move(c));
    }
  } catch (const std::exception& e) {
    return fail(platform::json_detail::ExceptionProblem(e));
  }
  return list;
}

const std::string& CountryList::Shown(size_t i, Language language) const {
  const Country& c = countries_.at(i);
  const std::string& shown = c.shown[static_cast<size_t>(language)];
  // An empty translation falls back to the table's name. An index outside the list throws in `at`
  // above, unlike in `At`.
  return shown.empty() ? c.name : shown;
}

std::vector<size_t> CountryList::InOrder(Language language) const { return Search("", language); }

std::vector<size_t> CountryList::Search(std::string_view query, Language language) const {
  const std::string q = Fold(query);
  // Pinyin is typed with or without the gaps between syllables ("zhong guo", "xi'an").
  std::string compact;
  for (char c : q)
    if (c != ' ' && c != '\'') compact += c;
  // The test for empty matters: a query of a lone apostrophe leaves `compact` empty, and every
  // pinyin begins with an empty text. Digits or Chinese characters also rule pinyin out.
  const bool latin = !compact.empty() && std::all_of(compact.begin(), compact.end(),
                                                     [](char c) { return c >= 'a' && c <= 'z'; });
  std::vector<std::pair<int, size_t>> found;  // (rank, entry)
  for (size_t i = 0; i < countries_.size(); ++i) {
    const Country& c = countries_[i];
    // An empty query gives each entry rank 0, so the language's order alone decides; otherwise 3
    // means not found until a key does better.
    int rank = q.empty() ? 0 : 3;
    for (const std::string& key : c.search) rank = std::min(rank, Rank(key, q, true));
    if (latin) {
      // Only from the start: "zhong guo" becomes "zhongguo" and equals the pinyin (rank 0),
      // "zhong" begins it (rank 1), but "guo" does not find it by pinyin.
      rank = std::min(rank, Rank(c.pinyin, compact, false));
      rank = std::min(rank, Rank(c.initials, compact, false));
    }
    if (rank < 3) found.emplace_back(rank, i);
  }
  const size_t l = static_cast<size_t>(language);
  // The sort is not stable, so entries of equal rank need different order numbers for a fixed
  // sequence.
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return countries_[a.second].order[l] < countries_[b.second].order[l];
  });
  std::vector<size_t> out;
  out.reserve(found.size());
  for (const auto& [rank, i] : found) out.push_back(i);
  return out;
}

}  // namespace game
