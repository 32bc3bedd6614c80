#include "PlayerTestNatives.h"

#include "InputTestNatives.h"

#include "Bindings/ScriptReleaseQueue.h"

#include "Mono/MonoManager.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerLoopManagers.h"
#include "Scene/TimeManager.h"
#include "Social/LocalGameCenter.h"

namespace
{
const double kPlayerFrameSeconds = 0.02;
double gSteppedNow = 0;

double SteppedClock()
{
    return gSteppedNow;
}
}

void PlayerTest_Begin()
{
    if (GetMonoManagerPtr() == nullptr)
        SetManagerInContext(kMonoManagerIndex,
                            Object::CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gSteppedNow = 10.0;
    SetTimeSinceStartupSource(&SteppedClock);
    if (TimeManager* time = GetTimeManagerPtr())
    {
        time->SetTimeScale(1.0f);
        time->ResetTime();
    }
    InstallContextManagersInPlayerLoop();
    // As in the player: the frame ends with the releases script finalisers queued.
    SetPlayerLoopStep(kStepScriptReleases, RunQueuedScriptReleases);
}

void PlayerTest_Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        InputTest_FeedPlatformFrame();
        gSteppedNow += kPlayerFrameSeconds;
        PlayerLoop(true, false, nullptr);
    }
}

void PlayerTest_End()
{
    RemoveContextManagersFromPlayerLoop();
    SetPlayerLoopStep(kStepScriptReleases, nullptr);
    SetTimeSinceStartupSource(nullptr);
    if (TimeManager* time = GetTimeManagerPtr())
    {
        time->SetTimeScale(1.0f);
        time->ResetTime();
    }
}

void PlayerTest_UseGameCenterFile(const std::string& path)
{
    UseLocalGameCenterFile(path);
}
