// floorbound-levels: the content tool for the game's levels.
#include <CLI/CLI.hpp>

#include <iostream>

#include "evaluate_command.h"
#include "levels_tool.h"
#include "media_check.h"
#include "play_commands.h"

// Declares the subcommands with the variables their options fill, parses once, then runs the one
// chosen. Nothing is loaded or played until parsing has succeeded, and the exit code is what the
// command returns, or CLI11's own for a parse error.
int main(int argc, char** argv) {
  namespace lt = game::levels_tool;
  CLI::App app{"Checks, solves and lays out Floorbound's levels."};
  // Exactly one subcommand must be given, which is what lets the last line of main run Generate
  // without testing for it.
  app.require_subcommand(1);
  // Shared by each subcommand that has --config. Since only one of them can run, they cannot
  // overwrite each other's value, and the default set here is the one shown in their help.
  std::string configFile = lt::DefaultConfigFile().string();

  CLI::App* validate = app.add_subcommand(
      "validate",
      "Check every level's data and template and that some order of drops wins it, and that "
      "every picture and sound named exists and decodes; one line per problem");
  validate->add_option("--config", configFile, "Configuration file")->capture_default_str();

  CLI::App* solve = app.add_subcommand(
      "solve", "Print a winning order of drops, or with --all a summary of every level");
  solve->add_option("--config", configFile, "Configuration file")->capture_default_str();
  int level = 0;
  bool all = false;
  auto* levelOption = solve->add_option("--level", level, "Level number (1-based)");
  auto* allOption = solve->add_flag("--all", all, "Solve every level and summarise");
  // Giving both is a parse error; giving neither is caught by the callback below, as neither
  // option is required by itself.
  levelOption->excludes(allOption);
  // Runs while the command line is being parsed, so the exception reaches the catch around
  // app.parse and is reported like any other usage error.
  solve->callback([&] {
    if (!all && levelOption->count() == 0) throw CLI::RequiredError("--level or --all");
  });

  CLI::App* generate = app.add_subcommand(
      "generate", "Write the standard template of every level as DIR/level_NNN.json");
  generate->add_option("--config", configFile, "Configuration file")->capture_default_str();
  std::string outDir;
  generate->add_option("--out", outDir, "Folder for the templates")->required();

  CLI::App* simulate = app.add_subcommand(
      "simulate", "Play drops on the real level screen, headless, and print what happened");
  simulate->add_option("--config", configFile, "Configuration file")->capture_default_str();
  int simLevel = 0;
  std::string moves;
  bool json = false;
  simulate->add_option("--level", simLevel, "Level number (1-based)")->required();
  simulate->add_option("--moves", moves, "Drops as tower:slot,tower:slot,...")->required();
  simulate->add_flag("--json", json, "Print one JSON object");

  CLI::App* preview =
      app.add_subcommand("preview", "Write a picture of a level as the player first sees it");
  preview->add_option("--config", configFile, "Configuration file")->capture_default_str();
  int previewLevel = 0;
  std::string previewFile;
  preview->add_option("--level", previewLevel, "Level number (1-based)")->required();
  preview->add_option("--out", previewFile, "PNG file to write")->required();

  CLI::App* points = app.add_subcommand(
      "points", "Print where the hero and each floor are, in mock-up coordinates (y down)");
  points->add_option("--config", configFile, "Configuration file")->capture_default_str();
  int pointsLevel = 0;
  points->add_option("--level", pointsLevel, "Level number (1-based)")->required();

  CLI::App* evaluate = app.add_subcommand(
      "evaluate",
      "Answer questions about the rules, one JSON document a line on standard input, each with "
      "one JSON line: {\"level\": LEVEL} is searched and its orders of drops counted, "
      "{\"meet\": OCCUPANT, \"heroAtk\": N} gives the hero after that meeting");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Requests for help arrive here as well: CLI11 throws for them, and exit prints the text and
    // returns 0.
    return app.exit(e);
  }

  // Handled before the configuration is loaded, because the questions carry their own level data;
  // a missing or broken file does not stop it.
  if (evaluate->parsed()) return lt::EvaluateLines(std::cin, std::cout);
  const std::optional<game::Config> config = lt::LoadConfig(configFile, std::cerr);
  if (!config) return 1;
  if (validate->parsed()) {
    // The component types used by the templates have to be registered before Validate looks at the
    // levels.
    lt::RegisterTypes();
    const int levels = lt::Validate(*config, std::cout);
    // The pictures and sounds that the designs and levels beside the configuration name.
    const size_t media = lt::CheckMedia(std::filesystem::path(configFile).parent_path(), std::cout);
    // Both checks have run by now, so a bad level does not hide a missing picture. Either one
    // alone makes the exit code 1.
    return levels != 0 || media != 0 ? 1 : 0;
  }
  if (simulate->parsed()) return lt::Simulate(*config, simLevel, moves, json, std::cout, std::cerr);
  if (preview->parsed())
    return lt::Preview(*config, previewLevel, previewFile, std::cout, std::cerr);
  if (points->parsed()) {
    // Points has no error stream and prints only the hero for a level past the last, so the number
    // is checked here, without wrapping.
    if (!lt::CheckLevelNumber(*config, pointsLevel, false, std::cerr)) return 2;
    return lt::Points(*config, pointsLevel, std::cout);
  }
  // SolveLevel checks the level number itself, and the callback above has made sure that one was
  // given if --all was not.
  if (solve->parsed())
    return all ? lt::SolveAll(*config, std::cout) : lt::SolveLevel(*config, level, std::cout);
  return lt::Generate(*config, outDir, std::cout);
}
