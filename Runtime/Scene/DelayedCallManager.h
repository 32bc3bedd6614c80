#pragma once

#include <functional>
#include <set>

#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"

// The frame points at which a delayed call may run, and the next-frame rule.
enum DelayedCallMode
{
    kRunFixedFrameRate = 1,    // after each fixed step
    kRunDynamicFrameRate = 2,  // after the update pass and again after the late update pass
    kRunStartupFrame = 4,      // start of the frame, right after the time update
    kWaitForNextFrame = 8,     // not before the frame after scheduling (or after the last run)
    kEndOfFrame = 32           // end of the frame, after rendering
};

typedef void (*DelayedCallFunc)(Object* object, void* userData);
typedef void (*DelayedCallCleanupFunc)(void* userData);
typedef bool (*DelayedCallPredicate)(void* userData, void* predicateArg);

struct DelayedCall
{
    float dueTime = 0;
    int dueFrame = -1;
    float repeatRate = 0;
    bool repeat = false;
    void* userData = nullptr;
    DelayedCallFunc callback = nullptr;
    DelayedCallCleanupFunc cleanup = nullptr;
    int objectID = 0;
    int modeMask = 0;
    int timeStamp = 0;

    bool operator<(const DelayedCall& other) const { return dueTime < other.dueTime; }
};

// Node storage of the pending calls: one process-wide fixed-block pool sized by the first request.
void* AllocateDelayedCallNode(size_t size);
void FreeDelayedCallNode(void* node, size_t size) noexcept;

template<class T>
class DelayedCallPoolAllocator
{
public:
    using value_type = T;
    template<class U>
    struct rebind
    {
        using other = DelayedCallPoolAllocator<U>;
    };
    DelayedCallPoolAllocator() noexcept = default;
    template<class U>
    DelayedCallPoolAllocator(const DelayedCallPoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateDelayedCallNode(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreeDelayedCallNode(p, n * sizeof(T)); }
    template<class U>
    bool operator==(const DelayedCallPoolAllocator<U>&) const noexcept { return true; }
    template<class U>
    bool operator!=(const DelayedCallPoolAllocator<U>&) const noexcept { return false; }
};

// Calls run at a later game time for an object, at the frame points their mask names.
// A call whose object is gone when it is due is dropped and only its clean-up runs.
// Main thread only.
class DelayedCallManager : public GlobalGameManager
{
    ORBEL_CLASS(DelayedCallManager, GlobalGameManager, 98)

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    // Runs the clean-up of every pending call; no callback runs.
    ~DelayedCallManager() override;

    // One pass at the frame point named by modeMask. Called by the player loop.
    virtual void Update(int modeMask);

    // A delay of exactly 0 makes the call due at once; a repeat rate other than 0 repeats it.
    void ScheduleCall(DelayedCallFunc callback, const PPtr<Object>& object, float delay = 0, void* userData = nullptr,
                      float repeatRate = 0, DelayedCallCleanupFunc cleanup = nullptr, int modeMask = kRunDynamicFrameRate | kRunFixedFrameRate);
    // Removes the object's calls of that callback (matching the predicate when given); their
    // clean-ups run after the removal.
    void CancelCalls(const PPtr<Object>& object, DelayedCallFunc callback, DelayedCallPredicate predicate = nullptr,
                     void* predicateArg = nullptr);
    void CancelCallsWithEitherCallback(const PPtr<Object>& object, DelayedCallFunc callbackA, DelayedCallFunc callbackB);
    bool HasDelayedCall(const PPtr<Object>& object, DelayedCallFunc callback, DelayedCallPredicate predicate = nullptr,
                        void* predicateArg = nullptr) const;

    int GetPendingCallCount() const { return int(calls.size()); }

    typedef std::multiset<DelayedCall, std::less<DelayedCall>, DelayedCallPoolAllocator<DelayedCall>> Container;

private:
    template<class Match>
    void CancelMatching(Match match);
    void EraseKeepingNext(Container::iterator it);

    Container calls;
    Container::iterator nextCall;
    int passCounter = 0;
};

DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();

ORBEL_DECLARE_CLASS_ENTRY(DelayedCallManager);
