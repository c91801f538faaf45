/*
 * Finds every picture and sound that the JSON documents under a root folder name, and tries to
 * decode each one. Named walks a parsed document and collects the texts that end like a media
 * file, along with where they stand. CheckMedia gathers the documents, keeps the first place that
 * names each asset, and decodes the assets only after all documents are read. Unreadable documents
 * and failed assets add to one problem count.
 */
#include "media_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/backend/sdl/asset_decode.h"
#include "platform/util/json.h"

namespace game::levels_tool {

namespace fs = std::filesystem;

namespace {

enum class Media { Picture, Sound };

bool EndsWith(const std::string& text, std::string_view suffix) { return text.ends_with(suffix); }

// Every text of `j` that names a picture or a sound, with the JSON path where it was found.
void Named(const platform::Json& j, const std::string& at,
           std::vector<std::pair<std::string, std::string>>& out) {
  // Only string values are looked at, never object keys, and the suffix must be in lower case:
  // "a.PNG" is passed over. Numbers, booleans and null match no branch.
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if (EndsWith(text, ".svg") || EndsWith(text, ".png") || EndsWith(text, ".wav") ||
        EndsWith(text, ".ogg"))
      out.emplace_back(text, at.empty() ? "/" : at);
  } else if (j.is_object()) {
    // The path grows by one part per level of nesting: "" becomes "/levels", then "/levels/0",
    // then "/levels/0/icon".
    for (auto it = j.begin(); it != j.end(); ++it) Named(*it, at + "/" + it.key(), out);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) Named(j[i], at + "/" + std::to_string(i), out);
  }
}

}  // namespace

size_t CheckMedia(const fs::path& root, std::ostream& out) {
  // Where each asset is first named, so each is decoded once however often it is used.
  std::map<std::string, std::string> firstNamed;
  size_t problems = 0;
  std::vector<fs::path> documents{root / "config.json"};
  for (const char* folder : {"screens", "levels", "skeletons"}) {
    // With an error code, a folder that does not exist yields no documents instead of an
    // exception, and an error during the walk ends that folder only.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().extension() == ".json") documents.push_back(it->path());
  }
  // Directory order is unspecified, so sorting keeps the report the same from run to run. The
  // configuration stays in front and is credited first for an asset it shares with others.
  std::sort(documents.begin() + 1, documents.end());
  for (const fs::path& file : documents) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<platform::Json> doc = platform::ParseJson(text.str());
    const std::string name = file.lexically_relative(root).generic_string();
    if (!doc) {
      out << fmt::format("{}: cannot be read as JSON\n", name);
      ++problems;
      continue;
    }
    std::vector<std::pair<std::string, std::string>> named;
    Named(*doc, "", named);
    for (const auto& [asset, at] : named)
      firstNamed.try_emplace(asset, fmt::format("{}: {}", name, at));
  }
  for (const auto& [asset, where] : firstNamed) {
    std::string error;
    // Named lets only four suffixes through, so whatever is not a sound here is a picture.
    const bool sound = EndsWith(asset, ".wav") || EndsWith(asset, ".ogg");
    const bool ok = sound ? platform::DecodesAsSound(root / asset, &error)
                          : platform::DecodesAsPicture(root / asset, &error);
    if (ok) continue;
    out << fmt::format("{}: {} \"{}\": {}\n", where, sound ? "sound" : "picture", asset, error);
    ++problems;
  }
  // The problems include unreadable documents, so they can outnumber the assets checked.
  out << fmt::format("{} picture(s) and sound(s) checked, {} problem(s)\n", firstNamed.size(),
                     problems);
  return problems;
}

}  // namespace game::levels_tool
