#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "content/level.h"
#include "platform/util/json.h"

namespace game {

// The standard layout, in canvas units of the 1080 x 1920 level (y up, origin bottom-left;
// 100 canvas units make one world unit). The hero's tower stands at the left; enemy towers
// follow one every TOWER_STEP, each on a plinth and under a roof. The level screen frames the
// whole level, every tower of it, between the action bar and the buttons at the top.

/// A floor of any tower.
inline constexpr float FLOOR_WIDTH = 340;
inline constexpr float FLOOR_HEIGHT = 360;
/// The side walls of a floor's picture, each this wide: its room lies between them.
inline constexpr float FLOOR_WALL = 43;
/// The least room between two numbers side by side on a floor.
inline constexpr float NUMBER_GAP = 10;
/// Where the towers' lowest floors stand.
inline constexpr float GROUND_Y = 440;
/// Centre of the hero's tower and of enemy tower 0, and the distance between two towers.
inline constexpr float HERO_TOWER_X = 180;
inline constexpr float FIRST_TOWER_X = 540;
inline constexpr float TOWER_STEP = 360;
/// The plinth under each tower, and the roof on it: its eave comes down over the top floor.
inline constexpr float BASE_WIDTH = 400;
inline constexpr float BASE_HEIGHT = 220;
inline constexpr float ROOF_WIDTH = 356;
inline constexpr float ROOF_HEIGHT = 267;
inline constexpr float ROOF_OVERLAP = 16;
/// What fits the screen: floors of one tower under the title, and occupants (locks aside) on
/// one floor.
inline constexpr int MAX_FLOORS_PER_TOWER = 4;
inline constexpr int MAX_OCCUPANTS_SHOWN = 3;
/// Enemy towers on screen: the level screen frames them all from the start (the camera's pan
/// when a tower is cleared leaves them there), so both counts are the same.
inline constexpr int TOWERS_IN_VIEW_AT_START = 3;
inline constexpr int TOWERS_IN_VIEW_AFTER_PAN = 3;

/// Where the level screen frames a level on the 1080 x 1920 screen (y up from the bottom):
/// above the action bar, below the coins and the settings button, with a margin at the sides.
/// The level is scaled to fill that width, or that height when it is tall, and never beyond
/// MAX_FRAME_SCALE.
inline constexpr float FRAME_LEFT = 16;
inline constexpr float FRAME_RIGHT = 1064;
inline constexpr float FRAME_BOTTOM = 236;
inline constexpr float FRAME_TOP = 1584;
inline constexpr float MAX_FRAME_SCALE = 1.35f;

/// The scale that fits a level of `width` x `height` canvas units into the frame.
float FrameScale(float width, float height);
/// The scale at which the level screen shows the standard layout of a level with `towers`
/// enemy towers of at most `floors` floors; the layout sizes its numbers for it.
float StandardFrameScale(size_t towers, size_t floors);

/// The standard template of `level`: one element document (see the design loader) holding
/// the hero's tower as child 0 and enemy tower t as child t + 1, named "VisitTower{t}", whose
/// floors "Slot2_{s}" are its children in reverse slot order with their spawn point,
/// highlight, lock, chest marker and one element per occupant (label "AttackBox/Attack",
/// picture "Render", animated picture "Ground" as the kind needs), and last "Scenery", the
/// plinths the towers stand on ("HeroBase", "Base{t}") and their roofs ("HeroRoof",
/// "Roof{t}"), which the level screen keeps on the towers' tops.
/// The root carries "comment": STANDARD_LAYOUT_COMMENT, which marks a generated document.
platform::Json StandardLayout(const Level& level);

/// The width of a number of the level (an occupant's or the hero's) drawn bold at `fontSize`.
float NumberWidth(std::string_view text, float fontSize);

/// Names in "Scenery" of the roof on the hero's tower and on enemy tower `t`.
inline constexpr const char* HERO_ROOF = "HeroRoof";
std::string RoofName(int t);

/// The comment of a generated template.
inline constexpr const char* STANDARD_LAYOUT_COMMENT =
    "Generated from the level's data by floorbound-levels generate; edit the data, not this.";

}  // namespace game
