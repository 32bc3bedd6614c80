/*
 * Runs two game clocks: a dynamic one that Update moves from real time, and a fixed one that
 * StepFixedTime moves in equal steps until the next would pass the dynamic time. The clock in
 * force is copied into activeClock. zeroTime ties the dynamic clock to the time source: right
 * after SetTime, the current time minus zeroTime equals the clock's time. Loaded settings and
 * setters keep the step, frame limit and scale within shared bounds.
 */
#include "Scene/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Ticks.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

namespace
{
const float kMinFixedTimestep = 0.0001f;
const float kMaxFixedTimestep = 10.0f;
const float kFirstFrameDelta = 0.02f;
const float kDefaultFixedTimestep = 0.02f;
const float kDefaultMaximumTimestep = 1.0f / 3.0f;
const float kMaxTimeScale = 100.0f;

uint64_t gStartTicks = GetTicks();

double MonotonicTimeSinceStartup()
{
    return double(TicksToNanoseconds(GetTicks() - gStartTicks)) * 1e-9;
}

TimeSinceStartupSource gTimeSource = &MonotonicTimeSinceStartup;

// One step of the smoothing filter over the clock's new delta.
void SmoothDelta(TimeClock& clock)
{
    // Starting from weight 0, the first step gives weight 0.2 and f = 1, so the new delta is taken
    // whole. The next gives 0.36 and f = 0.56; f then settles towards 0.2.
    clock.smoothingWeight = clock.smoothingWeight * 0.8f + 0.2f;
    const float f = 0.2f / clock.smoothingWeight;
    clock.smoothDeltaTime = clock.deltaTime * f + (1.0f - f) * clock.smoothDeltaTime;
}

// NaN has no nearer bound: it falls back to the default step.
float ClampFixedTimestep(float step)
{
    if (std::isnan(step))
        return kDefaultFixedTimestep;
    if (step < kMinFixedTimestep)
        return kMinFixedTimestep;
    if (step > kMaxFixedTimestep)
        return kMaxFixedTimestep;
    return step;
}
} // namespace

double GetTimeSinceStartup()
{
    return gTimeSource();
}

void SetTimeSinceStartupSource(TimeSinceStartupSource source)
{
    gTimeSource = source ? source : &MonotonicTimeSinceStartup;
}

float CalcInvDeltaTime(float delta)
{
    // A delta of 1e-5 or less, or NaN, yields 1 instead of a huge or infinite inverse; 0.02 yields
    // 50.
    return delta > 1e-5f ? 1.0f / delta : 1.0f;
}

ORBEL_IMPLEMENT_CLASS(TimeManager)

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Of the fixed clock just the step is stored; OnLoadedOrCreated derives its inverse and
    // smoothed value.
    transfer.Transfer(fixedClock.deltaTime, "Fixed Timestep", 0x800);
    transfer.Transfer(maximumAllowedTimestep, "Maximum Allowed Timestep", 0x800);
    transfer.Transfer(m_TimeScale, "m_TimeScale", 0x800);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    fixedClock.deltaTime = kDefaultFixedTimestep;
    maximumAllowedTimestep = kDefaultMaximumTimestep;
    m_TimeScale = 1;
    captureFramerate = 0;
    // Comes after the step is set, because ResetTime divides by it.
    ResetTime();
}

TimeManager::~TimeManager() = default;

void TimeManager::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    fixedClock.invDeltaTime = 1.0f / fixedClock.deltaTime;
    fixedClock.smoothDeltaTime = fixedClock.deltaTime;
}

// Loaded settings get the limits the setters keep: a step of 0 or NaN, or a scale of 1e30,
// would otherwise never let the fixed-step loop catch up.
void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // The step is clamped first because the frame limit is then raised to at least that step.
    fixedClock.deltaTime = ClampFixedTimestep(fixedClock.deltaTime);
    // NaN has to be replaced before the comparison below, which is false for NaN and would let it
    // through.
    if (std::isnan(maximumAllowedTimestep))
        maximumAllowedTimestep = kDefaultMaximumTimestep;
    if (maximumAllowedTimestep < fixedClock.deltaTime)
        maximumAllowedTimestep = fixedClock.deltaTime;
    if (std::isnan(m_TimeScale))
        m_TimeScale = 1;
    m_TimeScale = std::clamp(m_TimeScale, 0.0f, kMaxTimeScale);
}

void TimeManager::ResetTime()
{
    dynamicClock.curTime = 0;
    dynamicClock.lastTime = 0;
    dynamicClock.deltaTime = kFirstFrameDelta;
    dynamicClock.invDeltaTime = 50;
    dynamicClock.smoothDeltaTime = 0;
    dynamicClock.smoothingWeight = 0;

    fixedClock.curTime = 0;
    fixedClock.lastTime = 0;
    fixedClock.invDeltaTime = 1.0f / fixedClock.deltaTime;

    // activeClock is a copy, so the dynamic clock must be filled in completely first.
    activeClock = dynamicClock;

    isFirstFrame = true;
    useFirstFrameDelta = true;
    isFirstFixedStep = true;
    frameCount = 0;
    renderedFrameCount = 0;

    zeroTime = GetTimeSinceStartup();
    realtimeStart = zeroTime;
    captureFramerate = 0;
    levelLoadOffset = 0;
    unscaledTime = 0;
    unscaledDeltaTime = 0;
}

void TimeManager::AdvanceDynamicClock(double newTime)
{
    dynamicClock.lastTime = dynamicClock.curTime;
    dynamicClock.curTime = newTime;
    // Subtracted as doubles and narrowed afterwards, so small deltas keep their precision when the
    // running time is large.
    dynamicClock.deltaTime = float(newTime - dynamicClock.lastTime);
    dynamicClock.invDeltaTime = CalcInvDeltaTime(dynamicClock.deltaTime);
    SmoothDelta(dynamicClock);
    activeClock = dynamicClock;
}

void TimeManager::SetTime(double newTime)
{
    AdvanceDynamicClock(newTime);
    // Ties the clock to the present moment, so the next Update measures real time from here.
    zeroTime = GetTimeSinceStartup() - dynamicClock.curTime;
}

void TimeManager::Update()
{
    ++frameCount;
    ++renderedFrameCount;

    // Capture ignores real time: a rate of 25 at scale 2 advances 0.08 per frame, however long the
    // frame took.
    if (captureFramerate >= 1)
    {
        const float step = (1.0f / float(captureFramerate)) * m_TimeScale;
        SetTime(dynamicClock.curTime + step);
        return;
    }
    // This frame is counted but leaves the clock alone; the next takes a nominal 0.02 step, and
    // SetTime then drops the real time that passed meanwhile.
    if (isFirstFrame)
    {
        isFirstFrame = false;
        return;
    }
    if (useFirstFrameDelta)
    {
        useFirstFrameDelta = false;
        SetTime(dynamicClock.curTime + kFirstFrameDelta * m_TimeScale);
        // With the weight back at 0, the next measured delta replaces the nominal one in the
        // smoothed value.
        activeClock.smoothingWeight = 0;
        dynamicClock.smoothingWeight = 0;
        return;
    }

    const double now = GetTimeSinceStartup();
    unscaledDeltaTime = (now - realtimeStart) - unscaledTime;
    unscaledTime = now - realtimeStart;
    // Real seconds the clock has not covered yet, before scaling.
    const double elapsed = (now - zeroTime) - dynamicClock.curTime;

    // A 2 second stall with a limit of 0.333 and scale 1 advances 0.333. Tiny gaps count as 1e-5,
    // and otherwise 0.1 seconds at scale 0.5 advance 0.05.
    if (elapsed > maximumAllowedTimestep)
        SetTime(dynamicClock.curTime + maximumAllowedTimestep * m_TimeScale);
    else if (elapsed < 1e-5)
        SetTime(dynamicClock.curTime + m_TimeScale * 1e-5f);
    else if (std::fabs(m_TimeScale - 1.0f) < 1e-6f)
    {
        // Real time drives the clock directly; the offset to real time stays as it is.
        AdvanceDynamicClock(now - zeroTime);
    }
    else
        SetTime(dynamicClock.curTime + float(elapsed) * m_TimeScale);
}

bool TimeManager::StepFixedTime()
{
    // With a step of 0.02 and the dynamic clock at 0.05, successive calls run steps at 0, 0.02 and
    // 0.04, then return false as 0.06 is too far. The first step runs without advancing. The false
    // result also puts the dynamic clock back in force.
    if (fixedClock.curTime + fixedClock.deltaTime > dynamicClock.curTime && !isFirstFixedStep)
    {
        activeClock = dynamicClock;
        isInFixedStep = false;
        return false;
    }
    fixedClock.lastTime = fixedClock.curTime;
    if (!isFirstFixedStep)
        fixedClock.curTime += fixedClock.deltaTime;
    activeClock = fixedClock;
    isInFixedStep = true;
    isFirstFixedStep = false;
    return true;
}

void TimeManager::DidFinishLoadingLevel()
{
    // Added to the dynamic time, this counts from the load: loaded at 12.5, the sum starts at 0.
    levelLoadOffset = -dynamicClock.curTime;
    isFirstFrame = true;
    useFirstFrameDelta = true;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetTimeSinceStartup() - realtimeStart;
}

void TimeManager::SetFixedDeltaTime(float step)
{
    step = ClampFixedTimestep(step);
    fixedClock.deltaTime = step;
    fixedClock.smoothDeltaTime = step;
    fixedClock.invDeltaTime = 1.0f / step;
    if (maximumAllowedTimestep < step)
        maximumAllowedTimestep = step;
}

void TimeManager::SetMaximumDeltaTime(float step)
{
    // NaN fails the comparison too and gives the fixed step.
    maximumAllowedTimestep = step > fixedClock.deltaTime ? step : fixedClock.deltaTime;
}

void TimeManager::SetTimeScale(float scale)
{
    // NaN fails both comparisons, so it is reported and the old scale stays.
    if (scale >= 0 && scale <= kMaxTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

TimeManager* GetTimeManagerPtr()
{
    return GetManagerOfClass<TimeManager>(kTimeManagerIndex);
}

TimeManager& GetTimeManager()
{
    // Dereferenced unchecked, so the manager must exist by the time of the call.
    return *GetTimeManagerPtr();
}
