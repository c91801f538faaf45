#pragma once

namespace game {

/// Registers every game component type with the design loader (explicitly: registration
/// objects in a static library would be dropped by the linker).
void RegisterGameTypes();

/// Builds the process-wide services (the audio component and the ad service) among the
/// elements kept alive across screen loads. Called once, before the first screen.
void CreateServices();

/// The design document of each screen, by screen number.
const char* const* ScreenDocuments(int& count);

}  // namespace game
