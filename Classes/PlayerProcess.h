#pragma once

// Start and end of the player process, on the main thread.

// Records the main thread, sets up the memory manager's allocators and runs the runtime
// initialise callbacks; registers an exit hook that undoes it. Runs once per process.
void PlayerEarlyInit();

// Runs the runtime clean-up callbacks and the memory manager's end-of-run maintenance,
// leaving the allocators up so what is left in them can still be counted. Runs once;
// the exit hook does it when the process ends without it.
void PlayerCleanupAtExit();

// Shuts the memory routing down; after this every label is served by the fallback heap.
void PlayerMemoryShutdown();
