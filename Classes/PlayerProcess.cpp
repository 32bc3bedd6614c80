/*
 * Brings the process up and takes it down exactly as far as three flags say it got. Start-up
 * records the main thread, sets up memory, runs the runtime's initialise callbacks and registers
 * an exit hook. The hook runs the clean-up and then the memory shutdown, and each of these skips
 * work already done, so a caller may run either one early.
 */
#include "PlayerProcess.h"

#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Foundation/Utilities/RuntimeInitialize.h"

#include <cstdlib>

namespace
{
bool gEarlyInitDone = false;
bool gRuntimeCleanedUp = false;
bool gMemoryShutDown = false;

void PlayerExitHook()
{
    // Clear when start-up never ran or PlayerMemoryShutdown was already called. After an early
    // PlayerCleanupAtExit alone it is still set, and the hook then does just the memory shutdown.
    if (!gEarlyInitDone)
        return;
    PlayerCleanupAtExit();
    PlayerMemoryShutdown();
}
}

void PlayerEarlyInit()
{
    if (gEarlyInitDone)
        return;
    SetCurrentThreadAsMainThread();
    gEarlyInitDone = true;
    // Memory comes up before RuntimeInitialize, so the callbacks can allocate through it.
    MemoryThreadInitialize();
    RuntimeInitialize();
    // Exit handlers run in reverse order of registration, so the hook runs before the destructors
    // of static objects completed up to this point, including those the callbacks made.
    std::atexit(&PlayerExitHook);
}

void PlayerCleanupAtExit()
{
    if (!gEarlyInitDone || gRuntimeCleanedUp)
        return;
    // Set before the callbacks run, so a callback that gets back here returns at once instead of
    // running the clean-up twice.
    gRuntimeCleanedUp = true;
    RuntimeCleanup();
    ClearBaseFolder();
    GetEngineMemoryManager().FrameMaintenance(true);
}

void PlayerMemoryShutdown()
{
    if (!gEarlyInitDone || gMemoryShutDown)
        return;
    gMemoryShutDown = true;
    // Also turns PlayerCleanupAtExit into a no-op, so the clean-up has to come before this call if
    // it is to run at all.
    gEarlyInitDone = false;
    MemoryThreadCleanup();
}
