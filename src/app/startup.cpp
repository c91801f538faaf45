#include "app/startup.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "content/config.h"
#include "content/level_validator.h"
#include "platform/log/log.h"
#include "platform/text/string_table.h"
#include "platform/text/texts.h"
#include "platform/util/json.h"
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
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

std::optional<std::string> CheckAssets(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return fmt::format("no assets folder {}", root.string());

  // Every document parses. A syntax check is cheap enough for all of them (about 3 MB); the
  // ones whose contents are looked at below are parsed in full.
  std::vector<fs::path> documents;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      documents.push_back(it->path());
  if (ec) return fmt::format("{}: cannot list the assets: {}", root.string(), ec.message());
  std::sort(documents.begin(), documents.end());
  for (const fs::path& file : documents) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) return fmt::format("{}: cannot read the file", file.string());
    // Within the limits first: the parsing below recurses per level of nesting.
    if (const auto problem = platform::JsonLimitProblem(*text))
      return fmt::format("{}: not valid JSON: {}", file.string(), *problem);
    if (Json::accept(*text)) continue;
    std::string error;
    // It does not parse (checked above): parsed again only for the message saying why.
    (void)platform::ParseJson(*text, &error);
    return fmt::format("{}: not valid JSON: {}", file.string(), error);
  }

  // The configuration, read as the game reads it.
  const fs::path configFile = root / CONFIG;
  const std::optional<std::string> configText = ReadFile(configFile);
  if (!configText) return fmt::format("{}: cannot read the file", configFile.string());
  const Json config = Json::parse(*configText);
  {
    platform::JsonReadProblems problems;
    game::Config read = config.get<game::Config>();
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
    std::string error;
    if (!platform::StringTable::Read(root / platform::Texts::TABLE_FILE, &error)) return error;
  }

  // Every document that the configuration or a screen design names exists.
  std::vector<std::pair<fs::path, Json>> namers{{configFile, config}};
  for (const fs::path& file : documents) {
    const std::string rel = Relative(file, root);
    if (rel.starts_with(std::string(SCREENS) + "/"))
      namers.emplace_back(file, Json::parse(*ReadFile(file)));
  }
  for (const auto& [file, doc] : namers) {
    std::vector<std::pair<std::string, std::string>> named;
    NamedDocuments(doc, "", named);
    for (const auto& [asset, at] : named) {
      if (!fs::is_regular_file(root / asset, ec))
        return fmt::format("{}: {}: no asset file \"{}\"", file.string(), at, asset);
    }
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
