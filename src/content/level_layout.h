#pragma once

#include "content/level.h"
#include "platform/util/json.h"

namespace game {

// The standard layout, in canvas units of the 1080 x 1920 level (y up, origin bottom-left;
// 100 canvas units make one world unit). The hero's tower stands at the left; enemy towers
// follow one every TOWER_STEP. The level screen's camera starts over the middle of the level
// and pans 250 units right when the first tower is cleared, so towers 0 and 1 are in view at
// the start and tower 2 after the pan, with the hero still in view wherever he stands.

/// A floor of any tower.
inline constexpr float FLOOR_WIDTH = 340;
inline constexpr float FLOOR_HEIGHT = 300;
/// Where the towers' lowest floors stand.
inline constexpr float GROUND_Y = 440;
/// Centre of the hero's tower and of enemy tower 0, and the distance between two towers.
inline constexpr float HERO_TOWER_X = 180;
inline constexpr float FIRST_TOWER_X = 540;
inline constexpr float TOWER_STEP = 360;
/// What fits the screen: floors of one tower under the title, and occupants (locks aside) on
/// one floor.
inline constexpr int MAX_FLOORS_PER_TOWER = 4;
inline constexpr int MAX_OCCUPANTS_SHOWN = 3;
/// Enemy towers on screen before the camera pans, and after it.
inline constexpr int TOWERS_IN_VIEW_AT_START = 2;
inline constexpr int TOWERS_IN_VIEW_AFTER_PAN = 3;

/// The standard template of `level`: one element document (see the design loader) holding
/// the hero's tower as child 0 and enemy tower t as child t + 1, named "VisitTower{t}", whose
/// floors "Slot2_{s}" are its children in reverse slot order with their spawn point,
/// highlight, lock, chest marker and one element per occupant (label "AttackBox/Attack",
/// picture "Render", animated picture "Ground" as the kind needs), and last "Scenery", the
/// plinths the towers stand on.
/// The root carries "comment": STANDARD_LAYOUT_COMMENT, which marks a generated document.
platform::Json StandardLayout(const Level& level);

/// The comment of a generated template.
inline constexpr const char* STANDARD_LAYOUT_COMMENT =
    "Generated from the level's data by floorbound-levels generate; edit the data, not this.";

}  // namespace game
