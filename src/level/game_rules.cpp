// The level screen's rules that need no screen: which record a level number plays and when an
// interstitial is due.
#include <cstdlib>

#include "level/game.h"

namespace game {

int Game::LevelDataIndex(int levelNumber, int levelCount) {
  int i = levelNumber;
  while (i > levelCount) i = i + levelCount / 2 - levelCount;
  return i - 1;
}

bool Game::InterstitialDue(int level, int afterLevelShowAd, int adInterval) {
  if (level < afterLevelShowAd) return false;
  const int since = level - afterLevelShowAd;
  const int interval = std::abs(adInterval);
  const int remainder = interval == 0 ? since : since % interval;
  return remainder == 0;
}

}  // namespace game
