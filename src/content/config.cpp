/*
 * Keeps one lazily loaded Config in a static owner, which Instance() fills through Load() and
 * lends out as a raw pointer.
 */
#include "content/config.h"

#include "platform/log/log.h"

namespace game {

namespace {

std::unique_ptr<Config>& Held() {
  static std::unique_ptr<Config> held;
  return held;
}

std::unique_ptr<Config> Load() {
  std::optional<platform::Json> document = platform::Resources::LoadJson("Config");
  if (!document) return nullptr;
  auto config = std::make_unique<Config>();
  // Must exist before get_to, which is not handed it: field readers report problems on the side
  // instead of returning them.
  platform::JsonReadProblems problems;
  document->get_to(*config);
  if (!problems.Empty()) {
    // Half a configuration would fail later in places far from the cause; refuse it here.
    for (const std::string& problem : problems.Items()) platform::log::Error("Config: " + problem);
    return nullptr;
  }
  return config;
}

}  // namespace

const Config* Config::Instance() {
  std::unique_ptr<Config>& held = Held();
  if (held) return held.get();
  held = Load();
  if (!held) {
    platform::log::Error("Unable to load Config from Resources/Config.asset");
    return nullptr;
  }
  if (held->debug) platform::log::Info("Successfully inited config");
  return held.get();
}

// Destroys the Config held so far, so pointers obtained earlier from Instance() dangle afterwards.
void Config::SetInstanceForTests(std::unique_ptr<Config> config) { Held() = std::move(config); }

}  // namespace game
