/*
 * Carries out the commands that work on level data alone: checking, solving and writing templates.
 * LoadConfig turns a file into a Config, and the commands then read it without changing it,
 * printing as they go and returning an exit code. The solving commands put a level through
 * ValidateLevelData before the solver sees it, and share Options and Ratio so that their order
 * counts are made and worded alike.
 */
#include "levels_tool.h"

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "content/level_layout.h"
#include "content/level_solver.h"
#include "content/level_validator.h"
#include "game/game_types.h"
#include "platform/core/resources.h"

namespace game::levels_tool {

namespace {

// The base settings for a search: the level screen's number of towers in view, with orders
// counted. SolveLevel takes copies and changes them, while SolveAll uses them as they are.
SolveOptions Options() {
  SolveOptions options;
  options.towersInViewAtStart = TOWERS_IN_VIEW_AT_START;
  options.countOrders = true;
  return options;
}

// Words the order counts, for example "2 of 5 orders win". The suffixes matter to the reader:
// after a search that hit the state limit, the two numbers cover only the part searched.
std::string Ratio(const SolveResult& r) {
  std::string text = fmt::format("{} of {} orders win", r.winningOrders, r.totalOrders);
  if (!r.complete) text += " (search stopped at the state limit)";
  if (r.repeatableMoves) text += " (a floor can be entered again and again)";
  return text;
}

}  // namespace

std::filesystem::path DefaultConfigFile() { return platform::Resources::PathOf("Config"); }

// Each way of failing writes its reason to `err` with the file's name in front, so callers need
// only test the result.
std::optional<Config> LoadConfig(const std::filesystem::path& file, std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file.string() << ": cannot read the file\n";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<platform::Json> document = platform::ParseJson(text.str(), &error);
  if (!document) {
    err << file.string() << ": not JSON: " << error << "\n";
    return std::nullopt;
  }
  Config config;
  // Declared before get_to so that it is in scope while the reader runs. One problem is enough to
  // reject the whole configuration, but they are all printed first.
  platform::JsonReadProblems problems;
  document->get_to(config);
  if (!problems.Empty()) {
    for (const std::string& p : problems.Items()) err << file.string() << ": " << p << "\n";
    return std::nullopt;
  }
  return config;
}

void RegisterTypes() { game::RegisterGameTypes(); }

// Prints every problem of every level rather than stopping at the first. A configuration without
// levels is a failure too, since otherwise it would pass with nothing checked.
int Validate(const Config& config, std::ostream& out) {
  size_t count = 0;
  if (config.levels.empty()) {
    out << "the configuration has no levels\n";
    return 1;
  }
  for (size_t i = 0; i < config.levels.size(); ++i) {
    // Levels are stored from 0 but reported from 1, so index 0 is named level 1.
    for (const LevelProblem& p : ValidateLevel(config.levels[i], static_cast<int>(i) + 1)) {
      out << ToString(p) << "\n";
      ++count;
    }
  }
  out << fmt::format("{} level(s) checked, {} problem(s)\n", config.levels.size(), count);
  return count == 0 ? 0 : 1;
}

bool CheckLevelNumber(const Config& config, int level, bool wraps, std::ostream& err) {
  if (level < 1) {
    err << fmt::format("--level: {} is no level number; levels are numbered from 1\n", level);
    return false;
  }
  // The cast to an unsigned type relies on the test above: a negative level would turn into a huge
  // number here.
  if (!wraps && static_cast<size_t>(level) > config.levels.size()) {
    err << fmt::format("--level: there is no level {}; the configuration has levels 1 to {}\n",
                       level, config.levels.size());
    return false;
  }
  return true;
}

// Returns 2 for a level number that does not exist, and 1 for a level that has bad data, cannot be
// searched or is not solvable.
int SolveLevel(const Config& config, int level, std::ostream& out) {
  if (!CheckLevelNumber(config, level, false, out)) return 2;
  const Level& data = config.levels[static_cast<size_t>(level) - 1];  // 1 <= level, checked
  // Data the game refuses has no answer worth printing ("solvable in 0 drops" for no towers).
  if (const auto problems = ValidateLevelData(data, level); !problems.empty()) {
    for (const LevelProblem& p : problems) out << ToString(p) << "\n";
    return 1;
  }
  // The answer from the fast search; the orders counted as far as a bounded search goes.
  SolveOptions answer = Options();
  answer.countOrders = false;
  const SolveResult r = Solve(data, answer);
  SolveOptions counting = Options();
  // Counting orders can visit far more states than finding one win, so it gets its own limit.
  // Reaching it affects only the counts, which Ratio marks as partial; the verdict and the drops
  // come from the first search.
  counting.maxStates = 200'000;
  // A level the first search could not handle is not searched again.
  const SolveResult counted = r.error.empty() ? Solve(data, counting) : r;
  if (!r.error.empty()) {
    out << fmt::format("level {}: cannot be searched: {}\n", level, r.error);
    return 1;
  }
  if (!r.solvable) {
    // An unfinished search that found no win proves nothing, hence the added "as far as searched".
    out << fmt::format("level {}: not solvable{}; {}\n", level,
                       r.complete ? "" : " as far as searched", Ratio(counted));
    return 1;
  }
  out << fmt::format("level {}: solvable in {} drop(s); {}\n", level, r.winningDrops.size(),
                     Ratio(counted));
  out << fmt::format("  start: attack {}\n", data.heroAtk);
  for (size_t i = 0; i < r.winningDrops.size(); ++i) {
    const SolveStep& step = r.winningDrops[i];
    out << fmt::format("  {}. tower {} slot {} -> attack {}\n", i + 1, step.tower, step.slot,
                       step.heroAtk);
  }
  return 0;
}

// Gives each level a line and carries on past the failures, which are gathered for the summary and
// make the exit code 1.
int SolveAll(const Config& config, std::ostream& out) {
  if (config.levels.empty()) {
    out << "the configuration has no levels\n";
    return 1;
  }
  std::vector<int> unsolvable;
  int hardest = -1;
  SolveResult hardestResult;
  for (size_t i = 0; i < config.levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto problems = ValidateLevelData(config.levels[i], number);
    // Data with problems is not searched; an empty result takes its place and goes down the
    // not-solvable branch.
    const SolveResult r = problems.empty() ? Solve(config.levels[i], Options()) : SolveResult{};
    if (!r.solvable) {
      unsolvable.push_back(number);
      // Only the first data problem is shown here; Validate lists them all. The text stays empty
      // when the search ran properly and simply found no win.
      const std::string why = !problems.empty() ? ToString(problems.front()) : r.error;
      out << fmt::format("level {}: NOT SOLVABLE{}\n", number, why.empty() ? "" : ": " + why);
      continue;
    }
    out << fmt::format("level {}: {} drop(s); {}\n", number, r.winningDrops.size(), Ratio(r));
    // Hardest: the smallest share of winning orders; on a tie, the fewest winning orders.
    const auto share = [](const SolveResult& x) {
      // Dividing as doubles keeps the fraction: 2 of 5 is 0.4, where integers would give 0. Only
      // solvable levels get this far.
      return static_cast<double>(x.winningOrders) / static_cast<double>(x.totalOrders);
    };
    // The test for a negative number comes first, so hardestResult is not compared before it is
    // set. One win in 3 orders (0.33) is harder than 2 in 5 (0.4); 1 in 4 and 2 in 8 tie on share,
    // and the single win is then the harder.
    if (hardest < 0 || share(r) < share(hardestResult) ||
        (share(r) == share(hardestResult) && r.winningOrders < hardestResult.winningOrders)) {
      hardest = number;
      hardestResult = r;
    }
  }
  out << fmt::format("{} level(s), ", config.levels.size());
  if (unsolvable.empty()) {
    out << "all solvable\n";
  } else {
    out << fmt::format("{} not solvable:", unsolvable.size());
    for (int n : unsolvable) out << " " << n;
    out << "\n";
  }
  // Stays -1, and prints nothing, when no level was solvable.
  if (hardest > 0)
    out << fmt::format("hardest: level {} with {} winning order(s) out of {}\n", hardest,
                       hardestResult.winningOrders, hardestResult.totalOrders);
  return unsolvable.empty() ? 0 : 1;
}

// Overwrites templates of the same name in `dir`. It stops at the first file that fails, leaving
// those already written in place.
int Generate(const Config& config, const std::filesystem::path& dir, std::ostream& out) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    out << dir.string() << ": cannot create the folder: " << ec.message() << "\n";
    return 1;
  }
  for (size_t i = 0; i < config.levels.size(); ++i) {
    // Three digits at least: level 7 gives level_007.json, and level 1000 simply grows to four.
    const std::string file = fmt::format("level_{:03}.json", i + 1);
    std::ofstream f(dir / file, std::ios::binary | std::ios::trunc);
    f << StandardLayout(config.levels[i]).dump(1) << "\n";
    if (!f) {
      out << (dir / file).string() << ": cannot write the file\n";
      return 1;
    }
    // A level that names another template gets a note only; the file is still written and the exit
    // code does not change.
    const std::string expected = "levels/" + file;
    if (config.levels[i].layoutTemplate.path != expected)
      out << fmt::format("note: level {} names \"{}\" as its template, not \"{}\"\n", i + 1,
                         config.levels[i].layoutTemplate.path, expected);
  }
  out << fmt::format("wrote {} template(s) to {}\n", config.levels.size(), dir.string());
  return 0;
}

}  // namespace game::levels_tool
