/*
 * Fills the castle list in the order that ProfileRepair restores.
 */
#include "profile/world.h"

namespace game {

World::World() {
  for (const char* name : {"earth", "desert", "iceland", "inferno", "jade", "olympus"})
    castles.emplace_back(name);
}

}  // namespace game
