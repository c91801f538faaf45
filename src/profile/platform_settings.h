#pragma once

#include <string>

namespace game {

/// Where the publisher's account platform is and what proves a request comes from the game.
/// Set once by the app before the boot screen starts.
struct PlatformSettings {
  std::string origin;     ///< "https://host[:port]"
  std::string appSecret;  ///< hashed into `sign` only: never sent, logged or shown
  long connectTimeoutMs = 5000;
  long timeoutMs = 10000;
};

}  // namespace game
