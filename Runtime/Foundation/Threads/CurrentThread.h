#pragma once

// Identifier of a platform thread (the pthread id).
using ThreadID = unsigned long;

ThreadID CurrentThreadID();

// The main thread's identity: a static initialiser records the thread that loads the engine;
// the player's early start-up records it again.
void SetCurrentThreadAsMainThread();
ThreadID GetMainThreadID();
bool CurrentThreadIsMainThread();
