/*
 * Builds the service's view of the game's content: Load parses the configuration asset of a given
 * folder, counts its levels and adds the country table. Shipped does this once for the built-in
 * folder and keeps the result.
 */
#include "account/game_content.h"

#include <fstream>
#include <sstream>

#include "content/config.h"
#include "content/country_table.h"
#include "platform/log/log.h"
#include "platform/util/json.h"

namespace account {

std::optional<GameContent> GameContent::Load(const std::filesystem::path& assets,
                                             std::string* error) {
  // The asset as the game reads it, through its own record, from a folder of our choosing
  // (the game's loader looks in the running engine's folder).
  const std::filesystem::path file = assets / "config.json";
  auto fail = [&](const std::string& why) -> std::optional<GameContent> {
    if (error) *error = "cannot read the game's content " + file.string() + ": " + why;
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("no such file");
  std::ostringstream text;
  text << in.rdbuf();
  std::string parseError;
  const auto document = platform::ParseJson(text.str(), &parseError);
  if (!document) return fail(parseError);
  game::Config config;
  // Stands before get_to because problems met in that call are looked up here afterwards; the
  // first is reported.
  platform::JsonReadProblems problems;
  document->get_to(config);
  if (!problems.Empty()) return fail(problems.Items().front());
  // So content that loads has at least one level.
  if (config.levels.empty()) return fail("it has no level");
  GameContent content;
  content.levelCount = static_cast<int>(config.levels.size());
  content.countries = game::CountryTable();
  return content;
}

std::filesystem::path GameContent::ShippedAssets() { return FLOORBOUND_ASSETS_DIR; }

const GameContent& GameContent::Shipped() {
  // Initialised once even when threads call together. A failure is kept too: the empty content
  // stays until the process restarts.
  static const GameContent shipped = [] {
    std::string error;
    auto content = Load(ShippedAssets(), &error);
    if (!content) platform::log::Error("platform: " + error);
    return content.value_or(GameContent{});
  }();
  return shipped;
}

}  // namespace account
