#pragma once

// Eight process-wide lists of six argument-less functions that modules fill from their
// initialise callbacks and empty from their cleanup callbacks; each list's owner runs it at a
// fixed point (list 0: a level finished loading, 2: a level's objects were unloaded,
// 5: graphics initialisation finished).
typedef void (*GlobalCallback)();

enum
{
    kGlobalCallbackListCount = 8,
    kGlobalCallbacksPerList = 6,
    kGlobalCallbackLevelLoaded = 0,
    kGlobalCallbackAnimation = 1,
    kGlobalCallbackLevelUnloaded = 2,
    kGlobalCallbackGraphicsReady = 5
};

// List n starts at entry n * 6.
GlobalCallback* GetGlobalCallbackLists();
// Takes the first empty slot; a full list is left unchanged.
void AddGlobalCallback(int list, GlobalCallback callback);
// Empties every slot of the list holding the function.
void RemoveGlobalCallback(int list, GlobalCallback callback);
// Calls the filled slots, slot 0 first.
void InvokeGlobalCallbacks(int list);
void ClearGlobalCallbackLists();
