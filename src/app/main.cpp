#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/app.h"
#include "platform/log/log.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  try {
    auto options = app::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    exitCode = app::Run(*options);
  } catch (const std::exception& e) {
    // Whatever escaped the game's own guards ends it with a message, not an abort.
    platform::log::Error(std::string("Stopped: ") + e.what());
    return 1;
  }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // What the game keeps is stored and closed by now: the libraries' own teardown (the GPU
  // driver's threads, the window) goes with the process at once. A sanitised build returns, so
  // that its checks at exit run.
  std::fflush(nullptr);
  std::_Exit(exitCode);
#else
  return exitCode;
#endif
}
