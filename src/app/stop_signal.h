#pragma once

namespace app {

/// SIGINT and SIGTERM end a run the way closing the window does: the frame loop stops at the
/// end of its frame and the game saves what is unsaved before it exits, rather than dying
/// where it stands. Installed before SDL starts, which then leaves them alone.
void InstallStopSignals();
/// The signal that asked the run to stop, or 0.
int StopSignal();

}  // namespace app
