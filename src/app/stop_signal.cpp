#include "app/stop_signal.h"

#include <signal.h>

#include <atomic>

namespace app {

namespace {

std::atomic<int> received{0};

void OnStop(int signal) { received.store(signal, std::memory_order_relaxed); }

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  // A read of the input script's pipe that the signal interrupts is tried again.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return received.load(std::memory_order_relaxed); }

}  // namespace app
