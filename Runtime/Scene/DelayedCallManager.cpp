/*
 * Holds callbacks that are to run on objects at a later game time, ordered by due time, and runs
 * the due ones in update passes. A pass keeps its place in nextCall, which moves on when that call
 * is erased, so callbacks can schedule and cancel calls while the pass runs. Each call is stamped
 * with the pass counter when scheduled, so one scheduled by a callback waits for a later pass.
 * User data with a cleanup is released when its call ends, is cancelled or is still pending at
 * destruction.
 */
#include "Scene/DelayedCallManager.h"

#include <cmath>
#include <cstdlib>

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/FixedBlockPool.h"
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/TimeManager.h"

namespace
{
const int kPoolBubbleSize = 0x8000;

// Owned by the pool registry, which frees it at shutdown; the cleanup below forgets it then.
FixedBlockPool* gNodePool = nullptr;
// Keeps its value after the pool is forgotten, so that nodes freed during shutdown are still
// recognised as pool nodes.
size_t gNodeSize = 0;

void ForgetNodePool()
{
    gNodePool = nullptr;
}

RegisterRuntimeInitializeAndCleanup gNodePoolCallbacks(nullptr, ForgetNodePool, 0);

// The first size asked for fixes the pool's block size. If that was 80, a later request for 24
// gets null and is served by the general allocator.
FixedBlockPool* NodePoolFor(size_t size)
{
    if (gNodePool == nullptr)
    {
        gNodePool = ORBEL_NEW(FixedBlockPool, kMemPoolAlloc)(true, "mempoolalloc", int(size), kPoolBubbleSize, kMemPoolAlloc);
        RegisterFixedBlockPool(gNodePool);
        gNodeSize = size;
    }
    return size_t(gNodePool->GetBlockSize()) == size ? gNodePool : nullptr;
}
// Game time and frame count; without a time manager both stand at 0.
double CurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetCurTime() : 0.0;
}

int CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFrameCount() : 0;
}

// Needs both a cleanup function and non-null user data; with either missing nothing runs.
void RunCleanup(const DelayedCall& call)
{
    if (call.cleanup && call.userData)
        call.cleanup(call.userData);
}

// The object's call of that callback, matching the predicate when one is given.
bool IsCallOf(const DelayedCall& call, int objectID, DelayedCallFunc callback, DelayedCallPredicate predicate,
              void* predicateArg)
{
    return call.objectID == objectID && call.callback == callback && (predicate == nullptr || predicate(call.userData, predicateArg));
}
} // namespace

// Allocation and release both choose between pool and general allocator by size, so a node must be
// freed with the size it was allocated with. Never returns null.
void* AllocateDelayedCallNode(size_t size)
{
    FixedBlockPool* pool = NodePoolFor(size);
    void* node = pool ? pool->Allocate() : MallocWithLabel(size, 16, kMemPoolAlloc, kAllocateOptionNone, "", __LINE__);
    // The container cannot go on without its node; the memory manager has reported why.
    if (node == nullptr)
        std::abort();
    return node;
}

void FreeDelayedCallNode(void* node, size_t size) noexcept
{
    if (size != gNodeSize)
        FreeWithLabel(node, kMemPoolAlloc);
    else if (gNodePool != nullptr)
        gNodePool->Free(node);
    // else the pool and its blocks are already gone with the shutdown.
}

ORBEL_IMPLEMENT_CLASS(DelayedCallManager)

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The end position means that no pass has a next call to protect.
    nextCall = calls.end();
}

// Calls still pending are not run, but their user data is released.
DelayedCallManager::~DelayedCallManager()
{
    for (const DelayedCall& call : calls)
        RunCleanup(call);
    calls.clear();
}

void DelayedCallManager::ScheduleCall(DelayedCallFunc callback, const PPtr<Object>& object, float delay, void* userData,
                                      float repeatRate, DelayedCallCleanupFunc cleanup, int modeMask)
{
    // A NaN due time would break the ordering of the pending calls: a NaN delay counts as 0,
    // a NaN repeat rate as no repeat.
    if (std::isnan(delay))
        delay = 0;
    if (std::isnan(repeatRate))
        repeatRate = 0;
    DelayedCall call;
    // A zero delay is placed one second in the past, so the call is already due. At time 5, a
    // delay of 0 gives 4 and a delay of 2 gives 7.
    call.dueTime = float((delay == 0 ? -1.0 : double(delay)) + CurrentTime());
    // A due frame of -1 lies below the frame count and so never holds the call back.
    call.dueFrame = (modeMask & kWaitForNextFrame) ? CurrentFrame() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    // Only the ID is kept, so the object may be destroyed while the call is pending.
    call.objectID = object.GetInstanceID();
    call.modeMask = modeMask;
    call.timeStamp = passCounter;
    calls.insert(call);
}

// Removals that can happen during a pass go through here. Erasing the call at nextCall directly
// would leave Update with a dead iterator.
void DelayedCallManager::EraseKeepingNext(Container::iterator it)
{
    if (it == nextCall)
        ++nextCall;
    calls.erase(it);
}

void DelayedCallManager::Update(int modeMask)
{
    // Narrowed to float like the stored due times, so both sides of the comparison have the same
    // precision.
    const float now = float(CurrentTime());
    const int frame = CurrentFrame();
    ++passCounter;

    Container::iterator it = calls.begin();
    while (it != calls.end() && it->dueTime <= now)
    {
        nextCall = std::next(it);
        const DelayedCall& call = *it;
        // A call is passed over when it shares no mode bit with this pass, was scheduled during
        // it, or waits for a later frame. It stays in place for another pass.
        if ((call.modeMask & modeMask) == 0 || call.timeStamp == passCounter || frame < call.dueFrame)
        {
            it = nextCall;
            continue;
        }

        Object* object = FindObjectByInstanceID(call.objectID);
        if (object != nullptr && call.repeat)
        {
            DelayedCall copy = call;
            // Counts from the old due time and not from now, so late passes cause no drift. A call
            // due at 2.0 with a rate of 0.5 that runs at 2.1 is next due at 2.5.
            copy.dueTime += copy.repeatRate;
            if (copy.modeMask & kWaitForNextFrame)
                copy.dueFrame = frame + 1;
            // The next repeat is in place before the callback runs, so the callback can cancel its
            // own repetition.
            calls.insert(copy);
            EraseKeepingNext(it);
            copy.callback(object, copy.userData);
        }
        else
        {
            // Copied because erasing destroys the element that `call` refers to. A repeating call
            // whose object is gone also ends here, without its callback.
            const DelayedCall done = call;
            EraseKeepingNext(it);
            if (object != nullptr)
                done.callback(object, done.userData);
            // Follows the callback, which may still read the user data.
            RunCleanup(done);
        }
        it = nextCall;
    }
    nextCall = calls.end();
}

template<class Match>
void DelayedCallManager::CancelMatching(Match match)
{
    Container::iterator it = calls.begin();
    while (it != calls.end())
    {
        Container::iterator following = std::next(it);
        if (match(*it))
        {
            // The copy keeps the user data reachable after the erase, so cleanup runs with the
            // call already out of the container.
            const DelayedCall removed = *it;
            EraseKeepingNext(it);
            RunCleanup(removed);
        }
        it = following;
    }
}

void DelayedCallManager::CancelCalls(const PPtr<Object>& object, DelayedCallFunc callback, DelayedCallPredicate predicate,
                                     void* predicateArg)
{
    const int id = object.GetInstanceID();
    CancelMatching([&](const DelayedCall& call) { return IsCallOf(call, id, callback, predicate, predicateArg); });
}

void DelayedCallManager::CancelCallsWithEitherCallback(const PPtr<Object>& object, DelayedCallFunc callbackA,
                                                       DelayedCallFunc callbackB)
{
    const int id = object.GetInstanceID();
    CancelMatching([&](const DelayedCall& call) {
        return call.objectID == id && (call.callback == callbackA || call.callback == callbackB);
    });
}

bool DelayedCallManager::HasDelayedCall(const PPtr<Object>& object, DelayedCallFunc callback, DelayedCallPredicate predicate,
                                        void* predicateArg) const
{
    const int id = object.GetInstanceID();
    for (const DelayedCall& call : calls)
        if (IsCallOf(call, id, callback, predicate, predicateArg))
            return true;
    return false;
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return GetManagerOfClass<DelayedCallManager>(kDelayedCallManagerIndex);
}

// The manager must exist; code that may run without one uses the pointer form.
DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}
