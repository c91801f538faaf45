#pragma once

#include <iosfwd>
#include <string>

namespace game::levels_tool {

/// Answers one question about the game's rules, given as one JSON document, with one JSON
/// document on one line, so a level generator asks the game's own rules instead of a copy:
///
///   {"level": LEVEL, "towersInViewAtStart": N}  (LEVEL as in the configuration's "levels")
///     -> {"solvable", "complete", "repeatableMoves", "winningOrders", "totalOrders",
///         "drops": [[tower, slot, attack after], ...]}: every order of drops counted, as
///         `solve --all` counts them; N (default: the level screen's) < 0 puts every tower in
///         view from the start.
///   {"meet": {"type": T, "atk": A}, "heroAtk": H, "hasKey": K}
///     -> {"end": "next" | "lost" | "endsMove", "heroAtk", "hasKey"}: the hero after meeting
///         that one occupant.
///
/// A question that cannot be answered gets {"error": "…"}.
std::string Evaluate(const std::string& question);

/// Reads questions from `in`, one a line, and writes each answer on a line of `out` as soon as
/// it is known (flushed), until the end of `in`. Returns 0.
int EvaluateLines(std::istream& in, std::ostream& out);

}  // namespace game::levels_tool
