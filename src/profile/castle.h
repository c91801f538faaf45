#pragma once

#include <string>
#include <vector>

#include "platform/util/json.h"
#include "profile/building.h"

namespace game {

/// A castle of the world map and the build state of its buildings.
struct Castle {
  /// Number of buildings of a castle.
  static constexpr int BUILDING_COUNT = 7;

  std::string name;
  std::vector<Building> buildings;

  /// No name and no buildings (what a document is read into).
  Castle() = default;
  /// The castle `name` with its seven buildings at level 0.
  explicit Castle(std::string name);

  /// The picture name of `building` of this castle: "{name}-{position from 1}{level}", e.g.
  /// "desert-35" for the third building of desert at level 5. A building that is not one of
  /// this castle's has position 0.
  std::string GetSpriteName(const Building& building) const;
  /// The same name for the building at zero-based position `index`.
  std::string GetSpriteName(int index) const;
};

FLOORBOUND_JSON_FIELDS(Castle, name, buildings)

}  // namespace game
