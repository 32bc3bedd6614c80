#pragma once
// The releases that script finalisers queued for the main thread (the engine assembly's
// OrbelEngineInternal.MainThreadReleaseQueue): the player runs them once a frame as a player-loop
// step. Main thread only; nothing happens before the engine assembly is loaded.
void RunQueuedScriptReleases();
