#pragma once

#include "ObjectModel/GameManager.h"

// Seconds since start-up from the monotonic high-resolution clock.
double GetTimeSinceStartup();
// Replaces the real-time clock (null restores the monotonic clock). For tests and tools.
typedef double (*TimeSinceStartupSource)();
void SetTimeSinceStartupSource(TimeSinceStartupSource source);

// 1 / delta when delta > 1e-5, else 1.
float CalcInvDeltaTime(float delta);

// One clock of the time manager.
struct TimeClock
{
    double curTime = 0;
    double lastTime = 0;
    float deltaTime = 0;
    float smoothDeltaTime = 0;
    float smoothingWeight = 0;
    float invDeltaTime = 0;
};

// Game time: a dynamic clock that follows real time once per frame (scaled and bounded by the
// maximum step), a fixed clock stepped to catch up with it, and the active clock that every
// reader sees. Main thread only.
class TimeManager : public GlobalGameManager
{
    ORBEL_CLASS(TimeManager, GlobalGameManager, 5)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    // The per-frame update, first thing in the frame.
    virtual void Update();

    // Advances the fixed clock by one step while it lags the dynamic clock; the player loop
    // runs one fixed step each time this returns true.
    bool StepFixedTime();
    void ResetTime();
    void DidFinishLoadingLevel();
    void UseFirstFrameDelta() { useFirstFrameDelta = true; }

    double GetCurTime() const { return activeClock.curTime; }
    float GetDeltaTime() const { return activeClock.deltaTime; }
    float GetSmoothDeltaTime() const { return activeClock.smoothDeltaTime; }
    float GetInvDeltaTime() const { return activeClock.invDeltaTime; }
    double GetFixedTime() const { return fixedClock.curTime; }
    float GetFixedDeltaTime() const { return fixedClock.deltaTime; }
    double GetTimeSinceLevelLoad() const { return activeClock.curTime + levelLoadOffset; }
    double GetUnscaledTime() const { return unscaledTime; }
    double GetUnscaledDeltaTime() const { return unscaledDeltaTime; }
    double GetRealtimeSinceStartup() const;
    int GetFrameCount() const { return frameCount; }
    int GetRenderedFrameCount() const { return renderedFrameCount; }
    int GetCaptureFramerate() const { return captureFramerate; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumDeltaTime() const { return maximumAllowedTimestep; }
    bool IsUsingFixedTimeStep() const { return isInFixedStep; }

    void SetFixedDeltaTime(float step);
    void SetMaximumDeltaTime(float step);
    void SetTimeScale(float scale);
    // Any rate below 1 turns capture off.
    void SetCaptureFramerate(int rate) { captureFramerate = rate; }

private:
    // Moves the dynamic clock to newTime and makes it the active one; SetTime also rebases
    // the offset to real time.
    void AdvanceDynamicClock(double newTime);
    void SetTime(double newTime);

    TimeClock fixedClock;
    TimeClock dynamicClock;
    TimeClock activeClock;
    bool isFirstFrame = false;
    bool useFirstFrameDelta = false;
    bool isFirstFixedStep = false;
    int frameCount = 0;
    int renderedFrameCount = 0;
    int captureFramerate = 0;
    double zeroTime = 0;
    double realtimeStart = 0;
    double levelLoadOffset = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    bool isInFixedStep = false;
    float m_TimeScale = 1;
    float maximumAllowedTimestep = 0;
};

TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

ORBEL_DECLARE_CLASS_ENTRY(TimeManager);
