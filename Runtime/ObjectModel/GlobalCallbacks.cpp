/*
 * Keeps the callbacks in one flat array of 8 * 6 = 48 slots, where ListAt turns a list number into
 * the address of its first slot for adding, removing and running.
 */
#include "ObjectModel/GlobalCallbacks.h"

namespace
{
// Static storage starts zeroed, so every slot is empty before any code runs.
GlobalCallback s_Lists[kGlobalCallbackListCount * kGlobalCallbacksPerList];

GlobalCallback* ListAt(int list)
{
    // List 2 starts at entry 12; a number outside 0 to 7 gives null, and the callers then do
    // nothing.
    if (list < 0 || list >= kGlobalCallbackListCount)
        return nullptr;
    return s_Lists + list * kGlobalCallbacksPerList;
}
} // namespace

GlobalCallback* GetGlobalCallbackLists()
{
    return s_Lists;
}

void AddGlobalCallback(int list, GlobalCallback callback)
{
    GlobalCallback* slots = ListAt(list);
    if (slots == nullptr)
        return;
    // Duplicates are not looked for: a function added twice takes two slots and runs twice.
    for (int i = 0; i < kGlobalCallbacksPerList; ++i)
        if (slots[i] == nullptr)
        {
            slots[i] = callback;
            return;
        }
}

void RemoveGlobalCallback(int list, GlobalCallback callback)
{
    GlobalCallback* slots = ListAt(list);
    if (slots == nullptr)
        return;
    for (int i = 0; i < kGlobalCallbacksPerList; ++i)
        if (slots[i] == callback)
            slots[i] = nullptr;
}

void InvokeGlobalCallbacks(int list)
{
    GlobalCallback* slots = ListAt(list);
    if (slots == nullptr)
        return;
    // Each slot is read just before its call, so a callback may remove itself or a later one
    // during the run.
    for (int i = 0; i < kGlobalCallbacksPerList; ++i)
        if (slots[i] != nullptr)
            slots[i]();
}

void ClearGlobalCallbackLists()
{
    for (GlobalCallback& slot : s_Lists)
        slot = nullptr;
}
