/*
 * Builds picture names from a castle's name, a one-based position and a level, finding the
 * building either by object identity or by index.
 */
#include "profile/castle.h"

#include <fmt/format.h>

namespace game {

Castle::Castle(std::string castleName) : name(std::move(castleName)), buildings(BUILDING_COUNT) {}

std::string Castle::GetSpriteName(const Building& building) const {
  int position = 0;
  for (size_t i = 0; i < buildings.size(); ++i) {
    // Compared by address, so a copy of one of these buildings is not found.
    if (&buildings[i] == &building) {
      position = static_cast<int>(i) + 1;
      break;
    }
  }
  return fmt::format("{}-{}{}", name, position, building.index);
}

std::string Castle::GetSpriteName(int index) const {
  const int level = index >= 0 && index < static_cast<int>(buildings.size())
                        ? buildings[static_cast<size_t>(index)].index
                        : 0;
  // An index past the end still gives a name: 7 with seven buildings ends in "-80".
  return fmt::format("{}-{}{}", name, index + 1, level);
}

}  // namespace game
