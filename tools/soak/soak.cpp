// floorbound-soak: the real game killed at random moments while it plays levels.
//
// Each round starts the game headless on the level screen with an input script that plays
// the stored level and the next ones with the solver's drops (and the taps to go on), kills
// it with SIGKILL after a random time, and checks the store as the next start would find it:
// the database passes PRAGMA integrity_check, the profile parses with every member of the
// right type and in range, and the level number never goes back (nor do the coins). Bounded
// by a number of kills and a time limit; prints the figures.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "content/config.h"
#include "content/introductions.h"
#include "game/level_session.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sqlite/sqlite_store.h"
#include "platform/log/log.h"
#include "platform/util/json.h"
#include "profile/key_helper.h"
#include "profile/player.h"
#include "profile/profile_repair.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Point {
  int x = 0, y = 0;
};

// Game milliseconds for the camera to come to rest after a level opens or a move ends; a drop
// is given long enough to play out (the longest take about 3.5 s) and to come to rest; after
// a win the end panel takes a tap that goes on to the next level, which opens after a fade.
constexpr int SETTLE_MS = 2000;
constexpr int MOVE_MS = 4000 + SETTLE_MS;
constexpr int END_PANEL_MS = 1500;
constexpr int NEXT_LEVEL_MS = 1500 + SETTLE_MS;
// A card introducing a new piece closes at a tap, and the next pops in.
constexpr int CARD_MS = 600;

// One drag of a level's script: from where the hero stands to the floor, as they are at that
// moment (a cleared floor can move the others).
struct Drag {
  Point from, to;
};
// A level's drags, and the taps before them: the cards of the pieces the level brings for the
// first time (a tap where no card is up lands harmlessly on the level), and in level 1 the
// tutorial's button that starts the move.
struct LevelPlan {
  std::vector<Drag> drags;
  int cards = 0;
  Point cardButton, tutorialButton;
};

Point ToPoint(platform::Vec2 p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

std::string Capture(const std::vector<std::string>& args) {
  std::string command;
  for (const std::string& a : args) command += "'" + a + "' ";
  command += "2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

// The level data a level number plays: after the last one the game cycles through the second
// half of the list.
int DataLevel(int number, int count) {
  while (number > count) number -= count - count / 2;
  return number;
}

// The solver's drops for level data `level`, played on the real level screen headless to learn
// where the hero and each floor are before each drop.
std::optional<LevelPlan> Plan(const std::string& levelsTool, const game::Config& config,
                              int level) {
  std::vector<std::pair<int, int>> drops;
  std::istringstream solve(Capture({levelsTool, "solve", "--level", std::to_string(level)}));
  std::string line;
  while (std::getline(solve, line)) {
    int step, t, s;
    if (std::sscanf(line.c_str(), " %d. tower %d slot %d", &step, &t, &s) == 3)
      drops.emplace_back(t, s);
  }
  if (drops.empty()) return std::nullopt;
  platform::HeadlessBackend backend;
  game::LevelSession session(config, level, backend);
  LevelPlan plan;
  plan.cards = static_cast<int>(game::FirstIntroducedIn(config, level).size());
  plan.cardButton = ToPoint(session.PointOf(game::LevelSession::INTRODUCTION_BUTTON_PATH));
  for (const auto& [t, s] : drops) {
    // Where things stand once the camera has come to rest, as the script finds them.
    session.AdvanceMs(SETTLE_MS);
    plan.drags.push_back({ToPoint(session.HeroPoint()), ToPoint(session.FloorPoint(t, s))});
    if (!session.Drop(t, s).accepted) return std::nullopt;
    if (level == 1)
      plan.tutorialButton = ToPoint(session.PointOf(game::LevelSession::TUTORIAL_BUTTON_PATH));
  }
  if (session.Outcome() != "won") return std::nullopt;
  return plan;
}

// The script for `plans` played one after the other from level number `first`; returns its
// length in game milliseconds.
int WriteScript(const fs::path& file, int first, const std::vector<const LevelPlan*>& plans) {
  std::ofstream out(file);
  int t = SETTLE_MS;
  auto tap = [&](Point p, int at) {
    out << at << " press " << p.x << " " << p.y << "\n"
        << at + 50 << " release " << p.x << " " << p.y << "\n";
  };
  for (size_t i = 0; i < plans.size(); ++i) {
    for (int card = 0; card < plans[i]->cards; ++card) {
      tap(plans[i]->cardButton, t);
      t += CARD_MS;
    }
    for (const Drag& drag : plans[i]->drags) {
      const Point from = drag.from, to = drag.to;
      out << t << " press " << from.x << " " << from.y << "\n";
      for (int k = 1; k <= 4; ++k)
        out << t + 50 * k << " move " << from.x + (to.x - from.x) * k / 4 << " "
            << from.y + (to.y - from.y) * k / 4 << "\n";
      out << t + 250 << " release " << to.x << " " << to.y << "\n";
      // Level 1 is the tutorial: its button starts the move.
      if (first + static_cast<int>(i) == 1) tap(plans[i]->tutorialButton, t + 1000);
      t += MOVE_MS;
    }
    t += END_PANEL_MS;
    out << t << " press 540 1800\n" << t + 50 << " release 540 1800\n";
    t += NEXT_LEVEL_MS;
  }
  return t;
}

struct StoreState {
  bool present = false;
  int level = 1;
  int coin = 0;
};

// Opens the store as the next start of the game would and checks it; the problem, if any.
// A run of `maxGain` levels raises the level number by at most that.
std::optional<std::string> Check(const fs::path& file, const game::Config& config,
                                 StoreState& state, int maxGain) {
  platform::StoreFailure why = platform::StoreFailure::None;
  auto store = platform::SqliteStore::Open(file, &why);
  if (!store) return fmt::format("the store does not open ({})", platform::Describe(why));
  if (!store->IntegrityOk()) return std::string("PRAGMA integrity_check fails");
  const std::optional<std::string> text = store->Get(game::KeyHelper::PLAYER_DATA_KEY);
  if (!text) {
    if (state.present) return std::string("the profile is gone");
    return std::nullopt;  // killed before the first save
  }
  const std::optional<platform::Json> doc = platform::ParseJson(*text);
  if (!doc) return std::string("the profile does not parse");
  platform::JsonReadProblems problems;
  game::Player p = doc->get<game::Player>();
  if (!problems.Empty())
    return "the profile has a member of the wrong type: " + problems.Items()[0];
  game::Player repaired = p;
  const auto repairs = game::ProfileRepair::Repair(repaired, &config);
  if (!repairs.empty()) return "the profile needs repairs: " + repairs[0];
  for (const std::string& key : store->Keys())
    if (key.starts_with("player_data_corrupt_"))
      return "the game found its own profile unreadable (" + key + ")";
  if (state.present && p.curLevelIndex < state.level)
    return fmt::format("the level number went back from {} to {}", state.level, p.curLevelIndex);
  if (state.present && p.curLevelIndex > state.level + maxGain)
    return fmt::format("the level number jumped from {} to {}", state.level, p.curLevelIndex);
  if (state.present && p.coin < state.coin)
    return fmt::format("the coins went back from {} to {}", state.coin, p.coin);
  state.present = true;
  state.level = p.curLevelIndex;
  state.coin = p.coin;
  return std::nullopt;
}

pid_t Start(const std::vector<std::string>& args, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // No test ad fills: an interstitial at the start of a level would hold the first drop.
  std::vector<std::string> env{"FLOORBOUND_AD_FILL=0"};
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("FLOORBOUND_AD_FILL=")) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Kills the game at random moments while it plays levels and checks its store."};
  std::string game = FLOORBOUND_GAME_BINARY;
  std::string levelsTool = FLOORBOUND_LEVELS_BINARY;
  int kills = 500;
  int maxSeconds = 1800;
  int levelsPerRun = 3;
  uint64_t seed = 1;
  std::string dataDir;
  cli.add_option("--game", game, "The game binary")->capture_default_str();
  cli.add_option("--levels-tool", levelsTool, "floorbound-levels, for the drops")
      ->capture_default_str();
  cli.add_option("--kills", kills, "Stop after this many kills")->capture_default_str();
  cli.add_option("--max-seconds", maxSeconds, "Stop after this long")->capture_default_str();
  cli.add_option("--levels-per-run", levelsPerRun, "Levels each run's script plays")
      ->capture_default_str();
  cli.add_option("--seed", seed, "Seed of the kill times")->capture_default_str();
  cli.add_option("--data-dir", dataDir, "Folder of the store (default: a new temporary one)");
  CLI11_PARSE(cli, argc, argv);

  if (!game::Config::Instance()) return 1;
  // A copy: each level session installs a configuration of its own in place of the loaded one.
  const auto config = std::make_unique<const game::Config>(*game::Config::Instance());
  const int levelCount = static_cast<int>(config->levels.size());
  fs::path data = dataDir;
  if (data.empty()) {
    std::string pattern = (fs::temp_directory_path() / "floorbound-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    data = pattern;
  }
  fs::create_directories(data);
  const fs::path storeFile = data / "prefs.sqlite3";
  const fs::path script = data / "soak-script.txt";
  const fs::path log = data / "soak-game.log";

  std::map<int, LevelPlan> plans;
  auto planFor = [&](int number) -> const LevelPlan* {
    const int level = DataLevel(number, levelCount);
    auto it = plans.find(level);
    if (it == plans.end()) {
      std::optional<LevelPlan> plan = Plan(levelsTool, *config, level);
      if (!plan) {
        std::cerr << "no plan for level " << level << " from " << levelsTool << "\n";
        return nullptr;
      }
      it = plans.emplace(level, *plan).first;
    }
    return &it->second;
  };

  std::mt19937_64 random(seed);
  StoreState state;
  int killed = 0, finished = 0, failures = 0, startFailures = 0, killsAfterProgress = 0;
  int firstLevel = 0;
  std::vector<double> killMs;
  double fullRunMs = 0;  // wall time of a run that was not killed
  const auto begin = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };

  while (killed < kills && elapsed() < maxSeconds) {
    const int level = state.present ? state.level : 1;
    if (firstLevel == 0) firstLevel = level;
    std::vector<const LevelPlan*> run;
    for (int i = 0; i < levelsPerRun; ++i) {
      const LevelPlan* plan = planFor(level + i);
      if (!plan) return 1;
      run.push_back(plan);
    }
    const int scriptMs = WriteScript(script, level, run);
    const int frames = (scriptMs + 2000) * 60 / 1000;
    const pid_t pid = Start({game, "--headless", "--frames", std::to_string(frames), "--screen",
                             "2", "--script", script.string(), "--data-dir", data.string()},
                            log);
    if (pid < 0) {
      std::cerr << "cannot start " << game << "\n";
      return 1;
    }
    // The first run plays to its end, to learn how long a run takes and that the script wins;
    // every later one is killed at a uniformly random moment of such a run.
    const bool calibrating = fullRunMs == 0;
    const auto started = Clock::now();
    bool wasKilled = false;
    if (!calibrating) {
      std::uniform_real_distribution<double> when(0, fullRunMs);
      const double ms = when(random);
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(ms * 1000)));
      wasKilled = kill(pid, SIGKILL) == 0;
      if (wasKilled) killMs.push_back(ms);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ranMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && wasKilled) {
      ++killed;
    } else {
      ++finished;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ++startFailures;
        std::cerr << "the game failed by itself (status " << status << "); its log is " << log
                  << "\n";
      }
    }
    const StoreState before = state;
    if (const auto problem = Check(storeFile, *config, state, levelsPerRun)) {
      ++failures;
      std::cerr << fmt::format("after run {}: {}\n", killed + finished, *problem);
      state = before;
    }
    if (wasKilled && state.level > before.level) ++killsAfterProgress;
    if (!wasKilled || !WIFSIGNALED(status)) {
      // A run that played to its end must have won every level of its script.
      fullRunMs = std::max(fullRunMs, ranMs);
      if (state.level != level + levelsPerRun) {
        std::cerr << fmt::format(
            "the script did not win its levels: level {} after a full run from level {}; the "
            "game's log is {}\n",
            state.level, level, log.string());
        return 1;
      }
    }
  }

  const double seconds = elapsed();
  std::cout << fmt::format(
      "floorbound-soak: {} kills (SIGKILL) and {} runs played to their end in {:.0f} s\n"
      "  a full run: {} levels, {:.0f} ms; kill moments {:.0f} / {:.0f} / {:.0f} ms "
      "(min / median / max)\n"
      "  level number {} -> {}, coins {}; {} kills came after the run had won a level\n"
      "  store checks: {} after kills and runs, {} failed (integrity, profile, level or coins "
      "going back); {} runs failed by themselves\n"
      "  store: {}\n",
      killed, finished, seconds, levelsPerRun, fullRunMs, Percentile(killMs, 0),
      Percentile(killMs, 0.5), Percentile(killMs, 1), firstLevel, state.level, state.coin,
      killsAfterProgress, killed + finished, failures, startFailures, storeFile.string());
  return failures == 0 && startFailures == 0 && killed >= kills ? 0 : 1;
}
