/*
 * Two stateless adapters forward the player loop's time and delayed-call interfaces to whichever
 * managers the context slots hold at the moment of the call. Because the manager is looked up on
 * each call, the adapters can be installed before it exists and stay usable after it is deleted.
 * Installing fills only an empty slot and removing clears only a slot that still holds the
 * adapter, so an implementation set elsewhere stays in place.
 */
#include "Player/PlayerLoopManagers.h"

#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"

namespace
{
// The loop's view of the time manager in its context slot; nothing happens while it is absent.
class ContextTimeManager : public ITimeManagerLoop
{
public:
    void Update() override
    {
        if (TimeManager* time = GetTimeManagerPtr())
            time->Update();
    }
    // The time manager makes the dynamic clock current again when it answers false.
    bool StepFixedTime() override
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr && time->StepFixedTime();
    }
    void EndFixedSteps() override {}
    float GetTimeScale() override
    {
        TimeManager* time = GetTimeManagerPtr();
        // Without a manager the scale reads as normal speed, while GetDeltaTime answers 0, so no
        // time appears to pass.
        return time != nullptr ? time->GetTimeScale() : 1.0f;
    }
    float GetDeltaTime() override
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    }
    void ResetTime() override
    {
        if (TimeManager* time = GetTimeManagerPtr())
            time->ResetTime();
    }
    void DidPause() override
    {
        if (TimeManager* time = GetTimeManagerPtr())
            time->UseFirstFrameDelta();
    }
};

class ContextDelayedCalls : public IDelayedCallLoop
{
public:
    void Update(int modeMask) override
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->Update(modeMask);
    }
};

ContextTimeManager gTime;
ContextDelayedCalls gDelayedCalls;
}

void InstallContextManagersInPlayerLoop()
{
    if (GetTimeManagerLoop() == nullptr)
        SetTimeManagerLoop(&gTime);
    if (GetDelayedCallLoop() == nullptr)
        SetDelayedCallLoop(&gDelayedCalls);
}

void RemoveContextManagersFromPlayerLoop()
{
    if (GetTimeManagerLoop() == &gTime)
        SetTimeManagerLoop(nullptr);
    if (GetDelayedCallLoop() == &gDelayedCalls)
        SetDelayedCallLoop(nullptr);
}
