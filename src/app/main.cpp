#include <exception>

#include "app/app.h"
#include "platform/log/log.h"

int main(int argc, char** argv) {
  try {
    int exitCode = 0;
    auto options = app::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    return app::Run(*options);
  } catch (const std::exception& e) {
    // Whatever escaped the game's own guards ends it with a message, not an abort.
    platform::log::Error(std::string("Stopped: ") + e.what());
    return 1;
  }
}
