/*
 * Builds a run of the game out of a machine's services and drives it frame by frame. Start sets
 * the process-wide switches, makes the engine, picks the language and the first screen, then adds
 * the ad and audio services before loading that screen. Frame pumps the ads ahead of the engine. A
 * failed start logs its reason and gives null.
 */
#include "app/game_session.h"

#include <exception>

#include "app/startup.h"
#include "boot/load_scene.h"
#include "content/screen_id.h"
#include "game/game_types.h"
#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "profile/language_helper.h"
#include "screens/dev_mode.h"

namespace app {

std::unique_ptr<GameSession> GameSession::Start(const Settings& settings, Machine& machine,
                                                int first, const std::string& firstName) {
  game::DevMode::Set(settings.dev);
  game::LoadScene::SetPlatform({machine.platformOrigin, settings.appSecret});

  std::unique_ptr<GameSession> session(new GameSession());
  platform::EngineOptions eo;
  eo.backend = machine.backend;
  eo.store = machine.store;
  eo.http = machine.http;
  eo.assetsRoot = machine.assetsRoot;
  // Loading on a thread needs both flags, so a machine without threads loads within the frame loop
  // whatever threadedLoads says.
  eo.threadedLoads = machine.threads && machine.threadedLoads;
  session->engine_ = game::MakeGameEngine(std::move(eo));
  platform::Engine& engine = *session->engine_;
  platform::Texts::SetLanguage(
      game::LanguageHelper::AtStart(*machine.store, settings.language, machine.languages));

  if (!firstName.empty()) {
    const std::string wanted = "screens/" + firstName + ".json";
    // A name overrides the number; -1 stays when no document matches and is caught below.
    first = -1;
    for (int i = 0; i < static_cast<int>(engine.Screens().ScreenCount()); ++i) {
      const std::string& document = engine.Screens().ScreenDocument(i);
      if (document == wanted || document == firstName) first = i;
    }
    if (first < 0) {
      platform::log::Error("No screen named " + firstName);
      return nullptr;
    }
  }
  try {
    session->services_.emplace(settings, engine, machine.adOverlay,
                               machine.threads ? platform::SimulatedAdSdk::Delivery::OwnThread
                                               : platform::SimulatedAdSdk::Delivery::Pump);
    TellAboutStore(machine.storeOpening);
    engine.Screens().LoadNow(first);
  } catch (const std::exception& e) {
    platform::log::Error(std::string("Cannot start: ") + e.what());
    return nullptr;
  }
  return session;
}

void GameSession::Frame(int64_t dtUs) {
  services_->AdSdk().Pump();  // a machine without threads delivers the ads' news here
  engine_->RunFrame(dtUs);
}

GameSession::~GameSession() {
  // The ad SDK hands its news to the engine's main queue, so it is detached while the engine still
  // exists.
  services_.reset();
  engine_.reset();
}

}  // namespace app
