#pragma once
// The releases that script finalisers queued for the main thread (the engine assembly's
// OrbelEngineInternal.MainThreadReleaseQueue, then the native tasks of ScriptingMainThreadQueue):
// the player runs them once a frame as a player-loop step. Main thread only; the managed queue
// is left alone before the engine assembly is loaded.
void RunQueuedScriptReleases();
