/*
 * Turns a JSON document into a map from key to one optional text per language, and answers lookups
 * in it. Read takes the file's bytes through the parser to FromJson, which fills a local table and
 * returns it once every entry has passed, so a caller never gets a half-read one.
 */
#include "platform/text/string_table.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<StringTable> StringTable::FromJson(const Json& doc, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<StringTable> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const auto texts = doc.is_object() ? doc.find("texts") : doc.end();
  // The order matters: `texts` is dereferenced only after the first two tests show that it points
  // at a member.
  if (!doc.is_object() || texts == doc.end() || !texts->is_object())
    return fail("no object \"texts\"");
  StringTable table;
  for (auto entry = texts->begin(); entry != texts->end(); ++entry) {
    if (!entry->is_object()) return fail("\"" + entry.key() + "\" is not an object of texts");
    // The row is made before its texts are read, so an entry `{}` still counts in Keys and Size,
    // though Find gives null for it.
    Texts& row = table.entries_[entry.key()];
    for (auto text = entry->begin(); text != entry->end(); ++text) {
      const std::optional<Language> language = LanguageOfTag(text.key());
      if (!language)
        return fail("\"" + entry.key() + "\" has a text in \"" + text.key() +
                    "\", a language the game does not speak");
      if (!text->is_string())
        return fail("\"" + entry.key() + "\": the " + text.key() + " text is not a text");
      // The enum's value is the index into the row, so the values must stay below
      // LANGUAGES.size().
      row[static_cast<size_t>(*language)] = text->get<std::string>();
    }
  }
  return table;
}

std::optional<StringTable> StringTable::Read(const std::filesystem::path& file,
                                             std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that did not open leaves `in` failed. An empty file passes, because inserting no
  // characters marks `text` as failed and not `in`; it is left to the parser.
  if (!in) {
    if (error) *error = file.string() + ": cannot read the file";
    return std::nullopt;
  }
  std::string why;
  const std::optional<Json> doc = ParseJson(text.str(), &why);
  std::optional<StringTable> table = doc ? FromJson(*doc, &why) : std::nullopt;
  if (!table && error) *error = file.string() + ": " + (doc ? why : "not valid JSON: " + why);
  return table;
}

const std::string* StringTable::Find(std::string_view key, Language language) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  const std::optional<std::string>& own = it->second[static_cast<size_t>(language)];
  // The pointer leads into the map, so it is good only while this table lives.
  if (own) return &*own;
  const std::optional<std::string>& fallback = it->second[static_cast<size_t>(DEFAULT_LANGUAGE)];
  return fallback ? &*fallback : nullptr;
}

bool StringTable::Has(std::string_view key, Language language) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second[static_cast<size_t>(language)].has_value();
}

std::vector<std::string> StringTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, texts] : entries_) keys.push_back(key);
  return keys;
}

}  // namespace platform
