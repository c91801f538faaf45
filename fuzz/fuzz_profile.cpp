// The stored profile document, as Player::Instance() reads it (mending a member the parser
// would refuse): whatever the text, reading and repairing it never crashes, and a repaired
// profile reads back as itself and needs no more repairs (so the game saves it once and then
// leaves it alone).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "content/config.h"
#include "platform/util/json.h"
#include "profile/player.h"
#include "profile/profile_repair.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const game::Config* config = game::Config::Instance();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> mended;
  std::optional<platform::Json> doc = platform::ParseJsonMending(text, mended);
  if (!doc) return 0;
  game::Player p;
  {
    platform::JsonReadProblems problems;
    p = doc->get<game::Player>();
  }
  bool castlesSound = !p.world.castles.empty();
  for (const game::Castle& castle : p.world.castles)
    if (castle.buildings.empty()) castlesSound = false;
  if (!castlesSound) p.world = game::World();
  game::ProfileRepair::Repair(p, config);

  // What the game stores, read back.
  const std::string stored =
      platform::Json(p).dump(-1, ' ', false, platform::Json::error_handler_t::replace);
  std::optional<platform::Json> again = platform::ParseJson(stored);
  if (!again) std::abort();
  platform::JsonReadProblems problems;
  game::Player read = again->get<game::Player>();
  if (!problems.Empty()) std::abort();
  if (!game::ProfileRepair::Repair(read, config).empty()) std::abort();
  if (read.curLevelIndex < 1 || read.coin < 0 || read.world.castles.size() != 6) std::abort();
  return 0;
}
