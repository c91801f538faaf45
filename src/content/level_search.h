#pragma once

#include "content/level.h"
#include "content/level_solver.h"

namespace game {

/// The search for one winning order of drops (Solve without SolveOptions::countOrders): depth
/// first, best drop first, with the pruning rules the level's occupants allow. `model` is the
/// level's, built with options.towersInViewAtStart; the level is not won at the start.
SolveResult SearchForWin(const Level& level, const LevelModel& model, const SolveOptions& options);

}  // namespace game
