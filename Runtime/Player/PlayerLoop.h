#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One frame of the engine, and the player state shared by the start-up stages, the loop and
// level loading. Main thread only.

struct PlayerState
{
    int pauseState = 0;
    bool insidePlayerLoop = false;
    bool presentPending = false;
    bool frameBegun = false;
    // The loaded-level state: the index of the level loaded last without adding (-1 before
    // the first and for a streamed level, which goes by name).
    int loadedLevel = -1;
    // Instance IDs marked to survive single level loads, in marking order.
    std::vector<int> keptObjects;
    bool loadedByName = false;
    std::string loadedLevelName;
    // The streamed level being resolved; becomes loadedLevelName when its load completes.
    std::string pendingLevelName;
};
PlayerState& GetPlayerState();
// Runs the delayed calls of the modes in the mask; nothing without a delayed-call manager.
void RunDelayedCalls(int modeMask);
// The loaded-level state goes back to the given level with nothing kept and no names.
void ResetLoadedLevelState(int level);

// Raw tick differences per phase of the frame in progress; zeroed after each present.
struct FrameTimingStats
{
    uint64_t fixedBehaviourTicks;
    uint64_t physicsTicks;
    uint64_t behaviourTicks;
    uint64_t delayedCallTicks;
    uint64_t skinningTicks;
    uint64_t animationTicks;
    uint64_t renderTicks;
    int32_t fixedStepCount;
};
const FrameTimingStats& GetFrameTimingStats();

// Optional modules join the frame here; their initialisers fill the hooks once. A null hook
// is skipped.
typedef void (*PlayerLoopHook)();
struct PlayerLoopModuleHooks
{
    PlayerLoopHook PhysicsZeroTimeScale;
    PlayerLoopHook PhysicsBeforeFixedSteps;
    PlayerLoopHook PhysicsFixedStep;
    PlayerLoopHook Physics2DFixedStep;
    PlayerLoopHook PhysicsAfterFixedSteps;
    PlayerLoopHook Physics2DAfterFixedSteps;
    PlayerLoopHook NavigationUpdate;
    PlayerLoopHook AnimationUpdate;
    // The animators: a step pass before and a write pass after AnimationUpdate in the frame;
    // in each fixed step a step pass before it and a write pass after the physics step.
    PlayerLoopHook AnimatorFixedUpdateWrite;
    PlayerLoopHook AnimatorUpdateWrite;
    PlayerLoopHook AnimatorUpdateStep;
    PlayerLoopHook AnimatorFixedUpdateStep;
    PlayerLoopHook PhysicsClothUpdate;
};
PlayerLoopModuleHooks& GetPlayerLoopModuleHooks();

// Called twice in a frame (after the particles and after the second update pass).
class PlayerLoopObserver
{
public:
    virtual void Observe() = 0;

protected:
    ~PlayerLoopObserver() = default;
};

// True when the frame ran or a re-entrant call was refused; false when the frame was skipped
// because the graphics device is lost. The app shell passes (false, true, nullptr).
bool PlayerLoop(bool withoutGraphics, bool renderFrame, PlayerLoopObserver* observer);
void PlayerRenderFrame(bool presentNow);
void PlayerBeginFrame();
// Mode 1 always begins a frame, mode 0 only when none was begun; other values do nothing.
void PlayerEnsureFrameBegun(int mode);
void UpdateCursorInsideScreen();
