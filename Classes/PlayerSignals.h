#pragma once

// SIGTERM and SIGINT end the player as a quit does: the handler only notes the signal, the run
// loop's next turn reads the note and quits (scripts hear OnApplicationQuit, the run's report is
// printed, the process exits 0). A watchdog thread ends the process with the signal's
// conventional code (128 + the signal) when the run loop has not read the note within a second,
// as when the main thread is stuck inside the driver, or when the quit itself has not ended the
// process two seconds after that; a second signal ends it at once.

// Installs the handlers and starts the watchdog the first time; installs the handlers again
// later (the script runtime sets up signal handling of its own when it starts, so the run loop
// calls this again once the runtime is up). The signals the runtime itself uses (for its
// collector and its crash reports) are not touched.
void InstallQuitSignalHandlers();

// Run-loop turn: quits when a signal asked for it. Calls AppExit, so it does not return then.
void QuitIfSignalled();
