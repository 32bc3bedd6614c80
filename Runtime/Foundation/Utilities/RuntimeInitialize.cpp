/*
 * Keeps a fixed table of initialise and cleanup callbacks. Registrations append to it,
 * RuntimeInitialize sorts it in place and runs it forwards, and RuntimeCleanup walks the same
 * table backwards. Cleanup therefore mirrors the initialise order only after that sort has
 * happened.
 */
#include "Foundation/Utilities/RuntimeInitialize.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>

namespace
{
struct RuntimeCallbackEntry
{
    int order;
    RuntimeCallback initialize;
    RuntimeCallback cleanup;
};

const int kMaxRuntimeCallbacks = 40;
// Constant-initialised so that registrations from any static initialiser find it ready.
RuntimeCallbackEntry s_Entries[kMaxRuntimeCallbacks];
int s_EntryCount = 0;
}

void* RegisterRuntimeInitCallback(void* registration, RuntimeCallback initialize, RuntimeCallback cleanup, int order)
{
    // A registration that does not fit is logged and dropped, yet the caller gets the same return
    // value as on success.
    if (s_EntryCount >= kMaxRuntimeCallbacks)
    {
        ErrorStringMsg("Too many runtime initialize callbacks (at most %d)", kMaxRuntimeCallbacks);
        return registration;
    }
    s_Entries[s_EntryCount++] = RuntimeCallbackEntry{order, initialize, cleanup};
    return registration;
}

void RuntimeInitialize()
{
    if (s_EntryCount == 0)
        return;
    // Orders 5, -1 and 0 initialise as -1, 0, 5 and later clean up as 5, 0, -1.
    std::sort(s_Entries, s_Entries + s_EntryCount,
              [](const RuntimeCallbackEntry& a, const RuntimeCallbackEntry& b) { return a.order < b.order; });
    for (int i = 0; i < s_EntryCount; ++i)
    {
        if (s_Entries[i].initialize)
            s_Entries[i].initialize();
    }
}

void RuntimeCleanup()
{
    for (int i = s_EntryCount - 1; i >= 0; --i)
    {
        if (s_Entries[i].cleanup)
            s_Entries[i].cleanup();
    }
}
