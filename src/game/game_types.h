#pragma once

#include <memory>

#include "platform/core/engine.h"

namespace game {

/// Registers every game component type with the design loader (explicitly: registration
/// objects in a static library would be dropped by the linker), and wires the profile's hooks
/// to the components that show what changed and the panel frames' taps to the click sound.
/// Safe to call again.
void RegisterGameTypes();

/// The game's engine, the one way to make it: registers the game's types (RegisterGameTypes)
/// and, unless `options.screens` names others, gives the engine the game's screens in the
/// order of game::ScreenId. The app, the content tool, the level sessions, the test harness
/// and the benchmarks all start here; they choose only the backend, the store and the HTTP
/// client.
std::unique_ptr<platform::Engine> MakeGameEngine(platform::EngineOptions options);

/// Builds the process-wide services (the audio component and the ad service) among the
/// elements kept alive across screen loads. Called once, before the first screen.
void CreateServices();

}  // namespace game
