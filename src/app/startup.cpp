#include "app/startup.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "content/config.h"
#include "content/level_validator.h"
#include "platform/design/document_shelf.h"
#include "platform/log/log.h"
#include "platform/text/string_table.h"
#include "platform/text/texts.h"
#include "platform/util/json.h"
#include "platform/util/json_syntax.h"
#include "profile/notice_helper.h"
#include "profile/save_guard.h"

namespace app {

namespace fs = std::filesystem;
using platform::Json;

namespace {

// The configuration and the screens, where every other document the game reads is named.
constexpr const char* CONFIG = "config.json";
constexpr const char* SCREENS = "screens";

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // In one read of the size the file has (a stream read byte by byte costs more than parsing).
  std::string text(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.gcount() != static_cast<std::streamsize>(text.size())) return std::nullopt;
  return text;
}

std::string Relative(const fs::path& file, const fs::path& root) {
  return file.lexically_relative(root).generic_string();
}

// Every text of `j` that names a JSON document, with where it was found.
void NamedDocuments(const Json& j, const std::string& at,
                    std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if (text.size() > 5 && text.ends_with(".json")) out.emplace_back(text, at);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) NamedDocuments(*it, at + "/" + it.key(), out);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) NamedDocuments(j[i], at + "/" + std::to_string(i), out);
  }
}

// "level 5: " for a problem of the configuration's levels[4] ("levels[4].towers[0]...").
std::string LevelNamed(const std::string& problem) {
  constexpr std::string_view LEVELS = "levels[";
  if (!problem.starts_with(LEVELS)) return "";
  const size_t index = std::strtoul(problem.c_str() + LEVELS.size(), nullptr, 10);
  return fmt::format("level {}: ", index + 1);
}

}  // namespace

std::optional<std::string> CheckAssets(const fs::path& root, platform::DocumentShelf* shelf) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return fmt::format("no assets folder {}", root.string());

  // Every document parses, each read once: the configuration, the screens and the texts are
  // parsed in full (their contents are looked at below, and the game takes them as they are),
  // the rest only checked (the level templates, about 3 MB, are read again when their level is
  // played; the skeletons' text is kept for their loader).
  std::vector<fs::path> documents;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      documents.push_back(it->path());
  if (ec) return fmt::format("{}: cannot list the assets: {}", root.string(), ec.message());
  std::sort(documents.begin(), documents.end());
  const fs::path configFile = root / CONFIG;
  const fs::path textsFile = root / platform::Texts::TABLE_FILE;
  std::optional<Json> config, texts;
  std::vector<std::pair<fs::path, Json>> screens;
  std::vector<std::pair<fs::path, std::string>> others;
  for (const fs::path& file : documents) {
    std::optional<std::string> text = ReadFile(file);
    if (!text) return fmt::format("{}: cannot read the file", file.string());
    const std::string rel = Relative(file, root);
    const bool screen = rel.starts_with(std::string(SCREENS) + "/");
    if (file == configFile || file == textsFile || screen) {
      std::string error;
      std::optional<Json> doc = platform::ParseJson(*text, &error);
      if (!doc) return fmt::format("{}: not valid JSON: {}", file.string(), error);
      if (screen)
        screens.emplace_back(file, std::move(*doc));
      else
        (file == configFile ? config : texts) = std::move(doc);
      continue;
    }
    if (!platform::JsonSyntaxOk(*text)) {
      std::string error;
      // It does not parse (checked above): parsed again only for the message saying why.
      (void)platform::ParseJson(*text, &error);
      return fmt::format("{}: not valid JSON: {}", file.string(), error);
    }
    if (rel.starts_with("skeletons/")) others.emplace_back(file, std::move(*text));
  }

  // The configuration, read as the game reads it.
  if (!config) return fmt::format("{}: cannot read the file", configFile.string());
  {
    platform::JsonReadProblems problems;
    game::Config read = config->get<game::Config>();
    if (!problems.Empty())
      return fmt::format("{}: {}{}", configFile.string(), LevelNamed(problems.Items().front()),
                         problems.Items().front());
    if (read.levels.empty()) return fmt::format("{}: no levels", configFile.string());
    // A level the rules refuse (no enemy tower, a lock without a key, no way to win) would
    // start and never end.
    for (size_t i = 0; i < read.levels.size(); ++i) {
      const auto refused = game::ValidateLevelRules(read.levels[i], static_cast<int>(i) + 1);
      if (!refused.empty())
        return fmt::format("{}: {}", configFile.string(), game::ToString(refused.front()));
    }
  }

  // The texts: a table the game can read (a missing text shows as its key).
  {
    if (!texts) return fmt::format("{}: cannot read the file", textsFile.string());
    std::string error;
    if (!platform::StringTable::FromJson(*texts, &error))
      return fmt::format("{}: {}", textsFile.string(), error);
  }

  // Every document that the configuration or a screen design names exists.
  std::vector<std::pair<const fs::path*, const Json*>> namers{{&configFile, &*config}};
  for (const auto& [file, doc] : screens) namers.emplace_back(&file, &doc);
  for (const auto& [file, doc] : namers) {
    std::vector<std::pair<std::string, std::string>> named;
    NamedDocuments(*doc, "", named);
    for (const auto& [asset, at] : named) {
      if (!fs::is_regular_file(root / asset, ec))
        return fmt::format("{}: {}: no asset file \"{}\"", file->string(), at, asset);
    }
  }

  if (shelf) {
    shelf->Put(configFile, std::move(*config));
    shelf->Put(textsFile, std::move(*texts));
    for (auto& [file, doc] : screens) shelf->Put(file, std::move(doc));
    for (auto& [file, text] : others) shelf->PutText(file, std::move(text));
  }
  return std::nullopt;
}

std::optional<std::string> CheckDisplay(const std::function<const char*(const char*)>& getenvFn) {
  auto env = [&](const char* name) -> const char* {
    const char* v = getenvFn ? getenvFn(name) : std::getenv(name);
    return v && *v ? v : nullptr;
  };
  if (env("DISPLAY") || env("WAYLAND_DISPLAY") || env("SDL_VIDEODRIVER")) return std::nullopt;
  return std::string(
      "no display to open the game's window on (DISPLAY is not set); start it from a desktop "
      "session, or run it with --headless --frames N or --screenshot FILE");
}

void TellAboutStore(const platform::StoreOpening& o) {
  if (!o.movedAside.empty()) {
    game::NoticeHelper::Show(
        "store",
        platform::Tr(o.salvaged > 0 ? "notice.store_damaged_salvaged" : "notice.store_damaged"),
        10);
  }
  // Nothing will reach the file: say so now rather than at the first change.
  if (o.readOnly) game::SaveGuard::Saved(false, o.readOnlyBecause);
  if (o.unavailable != platform::StoreFailure::None && !game::SaveGuard::Blocked())
    game::SaveGuard::Saved(false, o.unavailable);
}

}  // namespace app
