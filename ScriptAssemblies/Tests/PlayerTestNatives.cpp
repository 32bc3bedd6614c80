#include "PlayerTestNatives.h"

#include "InputTestNatives.h"

#include "Social/Bindings/GameCenterBindings.h"
#include "Mono/Bindings/ScriptReleaseQueue.h"

#include "Mono/MonoManager.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerLoopManagers.h"
#include "Scene/TimeManager.h"
#include "Social/LocalGameCenter.h"
#include "Social/LocalSocialService.h"
#include "Video/VideoHost.h"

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
    SetPlayerLoopStep(kStepPlatformCallback, DeliverQueuedPlatformCallback);
}

void PlayerTest_StepFrameOf(double seconds)
{
    InputTest_FeedPlatformFrame();
    // The run loop's turn before the frame: what the platform's services posted.
    RunMainRunLoopPosts();
    RunVideoDeferredCalls();
    gSteppedNow += seconds;
    // A presented frame without graphics: what waits for the end of the frame runs, as in the
    // player.
    PlayerLoop(true, true, nullptr);
}

void PlayerTest_Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        PlayerTest_StepFrameOf(kPlayerFrameSeconds);
}

void PlayerTest_End()
{
    RemoveContextManagersFromPlayerLoop();
    SetPlayerLoopStep(kStepScriptReleases, nullptr);
    SetPlayerLoopStep(kStepPlatformCallback, nullptr);
    SetTimeSinceStartupSource(nullptr);
    if (TimeManager* time = GetTimeManagerPtr())
    {
        time->SetTimeScale(1.0f);
        time->ResetTime();
    }
}

void PlayerTest_UseGameCenterFile(const std::string& path)
{
    GetLocalSocialService().WaitUntilIdle();
    UseLocalGameCenterFile(path);
    // The demo's catalogue, which the data builder writes beside the data folder.
    RestartLocalSocialService(path.empty() ? std::string() : ORBEL_DATA_DIR "/../GameCenter.catalogue");
}
