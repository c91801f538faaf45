/*
 * Answers rule questions posed as JSON text. Evaluate parses one document and hands it to
 * SearchLevel, which runs the solver with order counting, or to MeetOne, which applies a single
 * meeting; it then dumps the Json they return. Failures become an object with an "error" member,
 * whether a helper returns it through Refusal or a call throws. EvaluateLines repeats this for a
 * stream and keeps nothing between lines.
 */
#include "evaluate_command.h"

#include <istream>
#include <ostream>
#include <stdexcept>

#include "content/level.h"
#include "content/level_layout.h"
#include "content/level_rules.h"
#include "content/level_solver.h"
#include "platform/util/json.h"

namespace game::levels_tool {

namespace {

using platform::Json;

Json Refusal(const std::string& why) { return Json{{"error", why}}; }

/// Reads `j` as a T with the game's reader; false, with `error` naming the problems, when it
/// reads with problems.
template <typename T>
bool Read(const Json& j, T& out, const char* what, std::string& error) {
  // Has to exist before get_to runs: the reader is not handed a problem list, so this object
  // gathers the problems met while it is in scope.
  platform::JsonReadProblems problems;
  j.get_to(out);
  if (problems.Empty()) return true;
  error = std::string(what) + ":";
  for (const std::string& p : problems.Items()) error += " " + p + ";";
  // Drops the semicolon after the last problem, so two problems read "level: a; b".
  error.pop_back();
  return false;
}

Json SearchLevel(const Json& question) {
  Level level;
  std::string error;
  if (!question.at("level").is_object()) return Refusal("\"level\" must be an object");
  if (!Read(question.at("level"), level, "level", error)) return Refusal(error);
  // Kinds are checked ahead of the search, so an unknown one turns into an error answer in
  // Evaluate's catch.
  for (const Tower& tower : level.towers)
    for (const Slot& slot : tower.slots)
      for (const Enemy& e : slot.enemies) RuleOf(e.type);  // throws for an unknown kind
  SolveOptions options;
  options.countOrders = true;
  options.towersInViewAtStart = question.value("towersInViewAtStart", TOWERS_IN_VIEW_AT_START);
  const SolveResult r = Solve(level, options);
  if (!r.error.empty()) return Refusal(r.error);
  Json drops = Json::array();
  for (const SolveStep& step : r.winningDrops)
    drops.push_back(Json::array({step.tower, step.slot, step.heroAtk}));
  return Json{{"solvable", r.solvable},
              {"complete", r.complete},
              {"repeatableMoves", r.repeatableMoves},
              {"winningOrders", r.winningOrders},
              {"totalOrders", r.totalOrders},
              {"drops", drops}};
}

// The hero's state goes in with the question and comes back updated: an occupant of type 0 with
// atk 1, met at attack 5, gives "next" and attack 6.
Json MeetOne(const Json& question) {
  Enemy occupant;
  std::string error;
  if (!question.at("meet").is_object()) return Refusal("\"meet\" must be an object");
  if (!Read(question.at("meet"), occupant, "meet", error)) return Refusal(error);
  const Json& hero = question.at("heroAtk");
  if (!hero.is_number_integer()) return Refusal("\"heroAtk\" must be a whole number");
  const auto heroAtk = hero.get<int32_t>();
  const bool hasKey = question.value("hasKey", false);
  const Meeting meeting = Meet(occupant, heroAtk, hasKey);
  const char* end = meeting.end == Meeting::End::Lost       ? "lost"
                    : meeting.end == Meeting::End::EndsMove ? "endsMove"
                                                            : "next";
  // A key already held stays held, even after it has opened a lock; a meeting can only add one.
  return Json{{"end", end},
              {"heroAtk", AttackAfter(heroAtk, meeting.atkChange)},
              {"hasKey", hasKey || meeting.takesKey}};
}

}  // namespace

std::string Evaluate(const std::string& text) {
  std::string error;
  const std::optional<Json> question = platform::ParseJson(text, &error);
  if (!question) return Refusal("not JSON: " + error).dump();
  try {
    // "level" is looked for first, so a question with both members is answered as a level.
    if (question->is_object() && question->contains("level")) return SearchLevel(*question).dump();
    if (question->is_object() && question->contains("meet")) return MeetOne(*question).dump();
    return Refusal("a question has \"level\" or \"meet\"").dump();
  } catch (const std::exception& e) {
    // A missing member, a value of the wrong type, an unknown occupant kind.
    return Refusal(e.what()).dump();
  }
}

int EvaluateLines(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    // The carriage return counts as blank, so an empty line with a Windows line ending gets no
    // answer either.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << Evaluate(line) << std::endl;  // flushed: the asker waits for each answer
  }
  return 0;
}

}  // namespace game::levels_tool
