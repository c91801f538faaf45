// floorbound-levels: the content tool for the game's levels.
#include <CLI/CLI.hpp>

#include <iostream>

#include "levels_tool.h"

int main(int argc, char** argv) {
  namespace lt = game::levels_tool;
  CLI::App app{"Checks, solves and lays out Floorbound's levels."};
  app.require_subcommand(1);
  std::string configFile = lt::DefaultConfigFile().string();

  CLI::App* validate =
      app.add_subcommand("validate", "Check every level's data and template; one line per problem");
  validate->add_option("--config", configFile, "Configuration file")->capture_default_str();

  CLI::App* solve = app.add_subcommand(
      "solve", "Print a winning order of drops, or with --all a summary of every level");
  solve->add_option("--config", configFile, "Configuration file")->capture_default_str();
  int level = 0;
  bool all = false;
  auto* levelOption = solve->add_option("--level", level, "Level number (1-based)");
  auto* allOption = solve->add_flag("--all", all, "Solve every level and summarise");
  levelOption->excludes(allOption);
  solve->callback([&] {
    if (!all && level == 0) throw CLI::RequiredError("--level or --all");
  });

  CLI::App* generate = app.add_subcommand(
      "generate", "Write the standard template of every level as DIR/level_NNN.json");
  generate->add_option("--config", configFile, "Configuration file")->capture_default_str();
  std::string outDir;
  generate->add_option("--out", outDir, "Folder for the templates")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  const std::optional<game::Config> config = lt::LoadConfig(configFile, std::cerr);
  if (!config) return 1;
  if (validate->parsed()) {
    lt::RegisterTypes();
    return lt::Validate(*config, std::cout);
  }
  if (solve->parsed())
    return all ? lt::SolveAll(*config, std::cout) : lt::SolveLevel(*config, level, std::cout);
  return lt::Generate(*config, outDir, std::cout);
}
