#include "screens/game_types.h"

#include "platform/design/design_loader.h"

namespace game {

void RegisterGameTypes() { platform::design::RegisterEngineTypes(); }

const char* const* ScreenDocuments(int& count) {
  static const char* const kScreens[] = {"screens/demo.json"};
  count = static_cast<int>(std::size(kScreens));
  return kScreens;
}

}  // namespace game
