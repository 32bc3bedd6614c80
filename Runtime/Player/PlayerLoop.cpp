/*
 * Runs one frame of the player: device check, time and preloading, fixed steps, updates, then
 * rendering and the frame's end. PlayerLoop calls these phases in a fixed order, and optional
 * modules join through hooks and numbered steps. Two flags in gPlayerState carry over from frame
 * to frame whether a picture still waits to be presented and whether a first frame has begun. The
 * timing record adds up ticks per phase until PlayerBeginFrame clears it.
 */
#include "Player/PlayerLoop.h"

#include "Player/PreloadManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Input/InputManager.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Scene/BehaviourManager.h"
#include "Scene/DelayedCallManager.h"

#include <cmath>
#include <cstring>

namespace
{
PlayerState gPlayerState;
FrameTimingStats gTimingStats;
PlayerLoopModuleHooks gHooks;

// A null hook is skipped, so the loop also runs when a module has not filled its hooks.
void RunHook(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}

// Adds the ticks the scope took to one field of the timing record.
class PhaseTimer
{
public:
    explicit PhaseTimer(uint64_t& field) : m_Field(field), m_Start(GetTicks()) {}
    // Adds to the field instead of overwriting it, so several scopes can share one: behaviourTicks
    // sums the normal and the late behaviour update.
    ~PhaseTimer() { m_Field += GetTicks() - m_Start; }
    // A copy would add the same span a second time when it is destroyed.
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    uint64_t& m_Field;
    uint64_t m_Start;
};

void RunTimedDelayedCalls(int modeMask)
{
    PhaseTimer timer(gTimingStats.delayedCallTicks);
    RunDelayedCalls(modeMask);
}

void RunTimedHook(PlayerLoopHook hook, uint64_t& field)
{
    PhaseTimer timer(field);
    RunHook(hook);
}

// No device at all counts as valid, so the steps guarded by this still run without one.
bool DeviceIsValid(IPlayerLoopDevice* device)
{
    return device == nullptr || device->IsValidState();
}

void ResetDeviceFrameStats(IPlayerLoopDevice* device)
{
    if (device != nullptr)
        device->ResetFrameStats();
}

// Runs as many fixed steps as the time manager grants. If StepFixedTime answers true three times
// while playing, the before-steps hook runs once, each step's work three times, and fixedStepCount
// becomes 3.
void RunFixedSteps(bool playing)
{
    ITimeManagerLoop* time = GetTimeManagerLoop();
    int steps = 0;
    while (time != nullptr && time->StepFixedTime())
    {
        ++steps;
        // Outside play mode the steps are still taken and counted, so fixed time moves on, but
        // nothing is simulated.
        if (!playing)
            continue;
        if (steps == 1)
            RunHook(gHooks.PhysicsBeforeFixedSteps);
        RunPlayerLoopStep(kStepAudioFixedUpdate);
        {
            PhaseTimer timer(gTimingStats.fixedBehaviourTicks);
            GetFixedBehaviourManager().Update();
        }
        // The animator is evaluated before physics and writes its result after it; the legacy
        // order of the calls between them must stay as it is.
        RunTimedHook(gHooks.AnimatorFixedUpdateStep, gTimingStats.animationTicks);
        RunTimedHook(gHooks.AnimationUpdate, gTimingStats.animationTicks);
        {
            PhaseTimer timer(gTimingStats.physicsTicks);
            RunHook(gHooks.PhysicsFixedStep);
            RunHook(gHooks.Physics2DFixedStep);
        }
        RunTimedHook(gHooks.AnimatorFixedUpdateWrite, gTimingStats.animationTicks);
        RunTimedDelayedCalls(kRunFixedFrameRate);
    }
    // Called even when no step was due, so each run of the loop is closed.
    if (time != nullptr)
        time->EndFixedSteps();
    gTimingStats.fixedStepCount = steps;
}

void RunManagerNetworkUpdate(int index)
{
    // The cast is unchecked: the index passed must belong to a manager derived from GameManager.
    if (Object* manager = GetManagerPtrByContextIndex(index))
        static_cast<GameManager*>(manager)->NetworkUpdate();
}
}

void RunDelayedCalls(int modeMask)
{
    if (IDelayedCallLoop* calls = GetDelayedCallLoop())
        calls->Update(modeMask);
}

PlayerState& GetPlayerState()
{
    return gPlayerState;
}

void ResetLoadedLevelState(int level)
{
    // Swapping with an empty vector also frees the list's memory.
    std::vector<int>().swap(gPlayerState.keptObjects);
    gPlayerState.loadedLevel = level;
    gPlayerState.loadedByName = false;
    gPlayerState.loadedLevelName.clear();
    gPlayerState.pendingLevelName.clear();
}

const FrameTimingStats& GetFrameTimingStats()
{
    return gTimingStats;
}

PlayerLoopModuleHooks& GetPlayerLoopModuleHooks()
{
    // Handed out by reference so that modules can fill in their hooks directly.
    return gHooks;
}

namespace
{
// The frame's start after the device checks: time, web streams, preloading, renderer visibility,
// the collections, input, the start-up frame's delayed calls, the platform's events. Answers the
// input manager.
InputManager* RunPlayerLoopFrameStart(bool renderFrame, bool playing, ITimeManagerLoop* time)
{
    if (time != nullptr && ShouldRunTimeManagerUpdate())
        time->Update();
    RunPlayerLoopStep(kStepWebStreams);
    // Comes before the fixed steps and behaviours, so objects of a level integrated here already
    // take part in this frame.
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->UpdateFromPlayerLoop();
    if (renderFrame)
        RunPlayerLoopStep(kStepRendererVisibility);
    RunPlayerLoopStep(kStepRenderTextureCollect);
    RunPlayerLoopStep(kStepTextMeshCollect);
    RunPlayerLoopStep(kStepCanvasLayouts);
    InputManager* input = GetInputManagerPtr();
    if (playing && input != nullptr)
        input->ProcessInput(time != nullptr ? time->GetDeltaTime() : 0.0f);
    RunTimedDelayedCalls(kRunStartupFrame);
    // Compares with a tolerance instead of exact zero: a scale of 0.0000005 counts as stopped,
    // 0.001 does not.
    if (time != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f)
        RunHook(gHooks.PhysicsZeroTimeScale);
    RunPlayerLoopStep(kStepPlatformEvents);
    return input;
}

// Between the fixed steps and the render: GUI input, behaviours, animation and networking, late
// behaviours, audio, particles, cloth, skinning, script messages, updaters and video textures.
void RunPlayerLoopUpdates(bool renderFrame, bool playing, IPlayerLoopDevice* device, PlayerLoopObserver* observer)
{
    RunPlayerLoopStep(kStepGUIInput);
    if (playing)
        RunPlayerLoopStep(kStepSendMouseEvents);
    RunHook(gHooks.NavigationUpdate);
    {
        PhaseTimer timer(gTimingStats.behaviourTicks);
        GetBehaviourManager().Update();
    }
    RunTimedDelayedCalls(kRunDynamicFrameRate);
    if (playing)
    {
        // Evaluation, legacy animation and write-back must keep this order; the late behaviours
        // below then see the animated result.
        RunTimedHook(gHooks.AnimatorUpdateStep, gTimingStats.animationTicks);
        RunTimedHook(gHooks.AnimationUpdate, gTimingStats.animationTicks);
        RunTimedHook(gHooks.AnimatorUpdateWrite, gTimingStats.animationTicks);
        RunManagerNetworkUpdate(kNetworkManagerIndex);
        RunManagerNetworkUpdate(kMasterServerInterfaceIndex);
    }
    RunPlayerLoopStep(kStepParticlesBegin);
    {
        PhaseTimer timer(gTimingStats.behaviourTicks);
        GetLateBehaviourManager().Update();
    }
    // Second run of the same mode in this frame, so calls that fall due through the late
    // behaviours need not wait for the next one.
    RunTimedDelayedCalls(kRunDynamicFrameRate);
    RunPlayerLoopStep(kStepAudioUpdate);
    RunPlayerLoopStep(kStepLegacyParticles);
    // The device is asked again at each such place, because it can become invalid in the middle of
    // a frame.
    if (renderFrame && playing && DeviceIsValid(device))
        RunHook(gHooks.PhysicsClothUpdate);
    RunPlayerLoopStep(kStepParticlesEnd);
    if (observer != nullptr)
        observer->Observe();
    {
        PhaseTimer timer(gTimingStats.skinningTicks);
        if (renderFrame && DeviceIsValid(device))
            RunPlayerLoopStep(kStepSkinning);
    }
    RunPlayerLoopStep(kStepScriptMessages);
    GetUpdateManager().Update();
    if (observer != nullptr)
        observer->Observe();
    if (renderFrame && DeviceIsValid(device))
        RunPlayerLoopStep(kStepVideoTextures);
    // Shaders whose programs failed last frame draw with the error shader from now on.
    RunPlayerLoopStep(kStepErrorShaderReplacements);
}

// The render and the frame's end: the end-of-frame calls, a pending resolution, input's frame end,
// the GUI queue, material sheets, memory maintenance, the platform callback and script releases.
void RunPlayerLoopFrameEnd(bool withoutGraphics, bool renderFrame, bool presentsAtEnd, IPlayerLoopDevice* device, InputManager* input,
                           bool textInputBefore)
{
    if (renderFrame)
    {
        PhaseTimer timer(gTimingStats.renderTicks);
        // End-of-frame calls run without graphics too, so code waiting for them is not held up.
        if (withoutGraphics)
            RunDelayedCalls(kEndOfFrame);
        else
        {
            RunPlayerLoopStep(kStepCameraCanvases);
            PlayerRenderFrame(false);
            // Placed after the cameras and GUI have drawn but before the device ends the frame, so
            // these calls still find the frame open.
            RunDelayedCalls(kEndOfFrame);
            if (device != nullptr)
                device->EndFrame();
            // Mode 1 presents right now. Mode 0 presents only if no frame has begun yet; later
            // pictures stay pending and PlayerLoop presents them at the start of the next frame.
            PlayerEnsureFrameBegun(presentsAtEnd ? 1 : 0);
        }
    }
    RunPlayerLoopStep(kStepIntermediateRenderers);
    // After a resolution change the waiting picture is dropped, and the next rendered frame is
    // handled like the first one.
    if (device != nullptr && device->ApplyPendingResolution())
    {
        gPlayerState.presentPending = false;
        gPlayerState.frameBegun = false;
    }
    if (input != nullptr)
        input->EndFrame();
    RunPlayerLoopStep(kStepGUIEventQueueClear);
    RunPlayerLoopStep(kStepMaterialSheets);
    // True only if a text field took the input during this frame's updates. The reset keeps keys
    // pressed before that from staying held.
    if (input != nullptr && !textInputBefore && input->textFieldInput)
        input->ResetInputState();
    GetEngineMemoryManager().FrameMaintenance(false);
    RunPlayerLoopStep(kStepPlatformCallback);
    RunPlayerLoopStep(kStepScriptReleases);
    // Devices that do not present at the end had their statistics reset at the frame's start, so
    // either way it happens once per frame.
    if (presentsAtEnd)
        ResetDeviceFrameStats(device);
}
} // namespace

// Returns false only when the frame is skipped for an invalid device; a recursive call logs an
// error and returns true without running anything.
bool PlayerLoop(bool withoutGraphics, bool renderFrame, PlayerLoopObserver* observer)
{
    if (gPlayerState.insidePlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    gPlayerState.insidePlayerLoop = true;

    IPlayerLoopDevice* device = GetPlayerLoopDevice();
    if (device != nullptr && !device->IsValidState() && !device->HandleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        // Must be cleared on this early exit as well, or each later call would be taken for a
        // recursive one.
        gPlayerState.insidePlayerLoop = false;
        return false;
    }
    RunPlayerLoopStep(kStepProceduralTextures);
    if (!withoutGraphics)
        UpdateCursorInsideScreen();
    const bool presentsAtEnd = device == nullptr || device->PresentsAtEndOfFrame();
    // Read once, so a change of play mode during the frame takes effect in the next.
    const bool playing = IsPlayModeActive();
    if (!presentsAtEnd)
    {
        // The picture rendered last frame is shown here, which also clears the timing record
        // before new ticks are added.
        if (!withoutGraphics && gPlayerState.presentPending)
            PlayerBeginFrame();
        ResetDeviceFrameStats(device);
    }

    ITimeManagerLoop* time = GetTimeManagerLoop();
    InputManager* input = RunPlayerLoopFrameStart(renderFrame, playing, time);

    RunFixedSteps(playing);
    if (playing)
    {
        RunHook(gHooks.PhysicsAfterFixedSteps);
        RunHook(gHooks.Physics2DAfterFixedSteps);
    }

    // Sampled after input and fixed steps but before GUI input runs, so the frame's end can tell
    // whether text input started in between.
    const bool textInputBefore = input != nullptr && input->textFieldInput;
    RunPlayerLoopUpdates(renderFrame, playing, device, observer);

    RunPlayerLoopFrameEnd(withoutGraphics, renderFrame, presentsAtEnd, device, input, textInputBefore);
    gPlayerState.insidePlayerLoop = false;
    return true;
}

void PlayerRenderFrame(bool presentNow)
{
    if (IPlayerLoopDevice* device = GetPlayerLoopDevice())
    {
        // Repeats until the device is inside a frame and valid. After a successful recovery the
        // frame is begun again if the recovery ended it; if recovery fails, nothing is drawn and
        // presentPending is left unchanged.
        for (;;)
        {
            if (!device->IsInsideFrame())
                device->BeginFrame();
            if (device->IsValidState())
                break;
            if (!device->HandleInvalidState())
            {
                LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
                return;
            }
        }
    }
    RunPlayerLoopStep(kStepRenderCameras);
    RunPlayerLoopStep(kStepOverlayCanvases);
    RunPlayerLoopStep(kStepGUIRepaint);
    gPlayerState.presentPending = true;
    if (presentNow)
    {
        if (IPlayerLoopDevice* device = GetPlayerLoopDevice())
        {
            device->EndFrame();
            device->PresentFrame();
        }
        gPlayerState.presentPending = false;
    }
}

void PlayerBeginFrame()
{
    if (IPlayerLoopDevice* device = GetPlayerLoopDevice())
        device->PresentFrame();
    gPlayerState.presentPending = false;
    // The previous frame's timings can be read up to this point. Clearing by bytes requires the
    // record to stay a plain struct of numbers.
    std::memset(&gTimingStats, 0, sizeof(gTimingStats));
}

// Mode 1 always presents, mode 0 only the first time; another value merely notes that a frame has
// begun.
void PlayerEnsureFrameBegun(int mode)
{
    if (mode == 1 || (mode == 0 && !gPlayerState.frameBegun))
        PlayerBeginFrame();
    gPlayerState.frameBegun = true;
}

void UpdateCursorInsideScreen()
{
    IPlayerLoopDevice* device = GetPlayerLoopDevice();
    InputManager* input = GetInputManagerPtr();
    if (device == nullptr || input == nullptr)
        return;
    const float x = input->mousePosition.x;
    const float y = input->mousePosition.y;
    const float width = static_cast<float>(device->GetScreenWidth());
    const float height = static_cast<float>(device->GetScreenHeight());
    // Both edges count as inside: at a width of 800, x = 800 is inside and 801 is not. PlayerLoop
    // calls this before input is processed, so it tests the position stored until then.
    device->SetPointerInsideScreen(x >= 0 && x <= width && y >= 0 && y <= height);
}
