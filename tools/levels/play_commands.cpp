/*
 * Runs the real level screen for the command line. Simulate parses a list of drops, has the game
 * play them and prints the result as text or JSON; Preview and Points each open a LevelSession on
 * a backend of their own, one to save a picture and the other to read positions. Simulate and
 * Preview accept level numbers past the last, since the game plays on there.
 */
#include "play_commands.h"

#include <ostream>
#include <sstream>

#include "game/level_session.h"
#include "levels_tool.h"
#include "platform/backend/fontconfig/fontconfig_lookup.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/util/json.h"

namespace game::levels_tool {

namespace {

// Splits at commas, then at the first colon: "0:1,2:0" gives (0,1) and (2,0). Empty items are
// skipped, so an empty text succeeds with no drops. On failure `out` may already hold the moves
// before the bad one. Whether a tower or slot exists is not checked here.
bool ParseMoves(const std::string& text, std::vector<std::pair<int, int>>& out,
                std::string* error) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item.empty()) continue;
    const size_t colon = item.find(':');
    try {
      if (colon == std::string::npos) throw std::invalid_argument(item);
      size_t used = 0;
      const int t = std::stoi(item.substr(0, colon), &used);
      // stoi stops quietly at the first character it cannot use, so the count it reports must
      // reach the colon. "1x:2" reads one character while the colon is at 2, and is refused.
      if (used != colon) throw std::invalid_argument(item);
      const std::string slot = item.substr(colon + 1);
      const int s = std::stoi(slot, &used);
      if (used != slot.size()) throw std::invalid_argument(item);
      out.emplace_back(t, s);
    } catch (const std::exception&) {
      // Reached for a missing colon, for trailing characters, and for stoi's own exceptions on
      // text without a number or one too large for an int.
      if (error) *error = "a move is written tower:slot, not \"" + item + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

// Returns 0 once the drops have been played, even if some were refused or the level was lost;
// callers have to read the outcome from the output.
int Simulate(const Config& config, int level, const std::string& moves, bool json,
             std::ostream& out, std::ostream& err) {
  if (!CheckLevelNumber(config, level, true, err)) return 2;
  std::vector<std::pair<int, int>> drops;
  std::string error;
  if (!ParseMoves(moves, drops, &error)) {
    err << error << "\n";
    return 2;
  }
  const game::SimulationResult r = game::Simulate(config, level, drops);
  if (json) {
    platform::Json doc;
    doc["level"] = r.level;
    doc["moves"] = platform::Json::array();
    for (const auto& m : r.moves)
      doc["moves"].push_back({{"tower", m.tower},
                              {"slot", m.slot},
                              {"accepted", m.accepted},
                              {"heroAtk", m.heroAtk},
                              {"cleared", m.cleared}});
    doc["outcome"] = r.outcome;
    doc["heroAtk"] = r.heroAtk;
    doc["coin"] = r.coin;
    doc["curLevelIndex"] = r.curLevelIndex;
    out << doc.dump() << "\n";
    return 0;
  }
  for (const auto& m : r.moves)
    out << "tower " << m.tower << " slot " << m.slot << ": "
        << (m.accepted ? "accepted" : "refused") << ", attack " << m.heroAtk
        << (m.cleared ? ", cleared" : "") << "\n";
  out << "outcome " << r.outcome << ", attack " << r.heroAtk << ", coins " << r.coin
      << ", level number " << r.curLevelIndex << "\n";
  return 0;
}

int Preview(const Config& config, int level, const std::filesystem::path& file, std::ostream& out,
            std::ostream& err) {
  if (!CheckLevelNumber(config, level, true, err)) return 2;
  platform::FontconfigLookup fonts;
  platform::SdlBackendOptions options;
  options.offscreen = true;
  // The backend is given a pointer, so `fonts` is declared first and is destroyed after it.
  options.fonts = &fonts;
  auto backend = platform::SdlBackend::Create(options);
  if (!backend) {
    err << "cannot start the offscreen renderer\n";
    return 1;
  }
  {
    // The session uses the backend by reference and ends with this block, before the picture is
    // saved. The 200 ms let the screen run a little before that.
    game::LevelSession session(config, level, *backend);
    session.AdvanceMs(200);
  }
  if (!backend->SavePng(file)) {
    err << "cannot write " << file.string() << "\n";
    return 1;
  }
  out << "wrote " << file.string() << "\n";
  return 0;
}

int Points(const Config& config, int level, std::ostream& out) {
  platform::HeadlessBackend backend;
  game::LevelSession session(config, level, backend);
  const auto hero = session.HeroPoint();
  // The casts cut off the fraction: 12.9 is printed as 12.
  out << "hero " << static_cast<int>(hero.x) << " " << static_cast<int>(hero.y) << "\n";
  const int index = level - 1;
  // A level past the configuration's last has no entry to take towers from, so only the hero's
  // line is printed.
  if (index < 0 || index >= static_cast<int>(config.levels.size())) return 0;
  const Level& data = config.levels[static_cast<size_t>(index)];
  for (size_t t = 0; t < data.towers.size(); ++t)
    for (size_t s = 0; s < data.towers[t].slots.size(); ++s) {
      // Tower and slot are printed as they are indexed, from 0, though the level number counts
      // from 1.
      const auto p = session.FloorPoint(static_cast<int>(t), static_cast<int>(s));
      out << "floor " << t << " " << s << " " << static_cast<int>(p.x) << " "
          << static_cast<int>(p.y) << "\n";
    }
  return 0;
}

}  // namespace game::levels_tool
