#pragma once

namespace game {

/// Registers every game component type with the design loader (explicitly: registration
/// objects in a static library would be dropped by the linker).
void RegisterGameTypes();

/// The design document of each screen, by screen number.
const char* const* ScreenDocuments(int& count);

}  // namespace game
