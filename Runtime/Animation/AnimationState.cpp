/*
 * Moves one clip's playback forward, fades its weight and fires the clip events that each step
 * passes. UpdateTime is the entry point: it advances the unbounded m_Time, derives the local
 * m_WrappedTime, has FireStepEvents cut the step into segments for FireEventsUpTo, and ends in
 * UpdateFade, which may stop the state. The place in the event list is an index plus a two-bit
 * cursor inside m_Flags. Calls that jump in time or flip the direction set that cursor to
 * kEventReseek, and the firing loop reads it after each handler to learn that the timing changed
 * underneath it.
 */
#include "Animation/AnimationState.h"

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationEvents.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/Object.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>

namespace
{
// Shared by the whole process and null until SetWrapperDetach is called, so Cleanup tests it
// before the call.
AnimationState::WrapperDetach gStateWrapperDetach = nullptr;
// The weight that makes a state count in a blend while contributing next to nothing.
const float kFinalSampleWeight = 0.000100100006f;

double StateCurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetCurTime() : 0.0;
}

int SignOf(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}
}

void AnimationState::SetWrapperDetach(WrapperDetach detach)
{
    gStateWrapperDetach = detach;
}

AnimationState::AnimationState() : m_ClipUserNode(this) {}

AnimationState::~AnimationState()
{
    Cleanup();
}

// Times inside the half-open range return unchanged in every mode. For a range of 1 to 3, looping
// 6 gives 1 + 5 - 2 * floor(2.5) = 2.
float AnimationState::WrapTime(float t, float start, float stop, int mode)
{
    if (t >= start && t < stop)
        return t;
    const float length = stop - start;
    switch (mode)
    {
    case kWrapOnce:
    case kWrapClampForever:
        return t >= stop ? stop : start;
    case kWrapLoop:
        if (!(length > 0.0f))
            return start;
        return start + (t - start) - length * std::floor((t - start) / length);
    case kWrapPingPong:
    {
        if (!(length > 0.0f))
            return start;
        // The offset is folded into a double-length period and shifted by -length, so x is 0 at
        // the turning point. For a range of 1 to 3 and t = 4.5, x = 3.5 - 0 - 2 = 1.5, and the
        // result is 1 + (2 - 1.5) = 1.5, on the way back.
        const float x = (t - start) - 2.0f * length * std::floor((t - start) / (2.0f * length)) - length;
        return start + (length - std::fabs(x));
    }
    // kWrapDefault lands here, so its local time may run outside the clip range.
    default:
        return t;
    }
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool isClone)
{
    m_Flags = uint16_t(isClone ? (m_Flags | kIsClone) : (m_Flags & ~kIsClone));
    m_Clip = clip;
    if (clip)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_ClipStart = range.first;
        m_ClipStop = range.second;
        // Joining the clip's user list is what lets ClipDidChange reach this state later.
        clip->GetAnimationStates().push_back(m_ClipUserNode);
        m_Name = name;
        if (clip->HasEvents())
            m_Flags |= kHasEvents;
        else
            m_Flags &= ~kHasEvents;
    }
    m_BlendMode = kBlendWeighted;
    m_Weight = 0;
    m_WrappedTime = 0;
    m_FadeOutLength = 0;
    m_EventIndex = -1;
    m_Time = 0;
    m_LastTimeStamp = now;
    m_Layer = 0;
    m_Speed = m_EffectiveSpeed = 1.0f;
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kQueueClone | kFadeOutStarted | kPendingDestruction);
    SetEventCursor(kEventReseek);
    // Must follow the range and speed assignments, because SetWrapMode wraps the time with the
    // range and picks the stop time by the sign of m_Speed.
    SetWrapMode(wrapMode);
    m_Time = 0;
    m_WrappedTime = WrapTime(0.0f);
    SetEventCursor(kEventReseek);
    m_DirtyMask = kAnimationRebindDirty | kAnimationLayersDirty;
}

void AnimationState::Cleanup()
{
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    ReleaseCurves();
    m_Name.clear();
    m_ParentName.clear();
    m_ClipUserNode.RemoveFromList();
    if (m_ScriptWrapper != 0)
    {
        if (gStateWrapperDetach)
            gStateWrapperDetach(m_ScriptWrapper);
        // Zeroing the handle keeps a second Cleanup, such as the one from the destructor, from
        // detaching the same wrapper twice.
        m_ScriptWrapper = 0;
    }
}

void AnimationState::SetEnabled(bool enabled)
{
    // Restarting the clock only on the change from disabled to enabled keeps the idle period out
    // of the next step. Enabling an already enabled state must not do this, or time since the last
    // update would be lost.
    if (enabled && !GetEnabled())
        m_LastTimeStamp = StateCurrentTime();
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= ~kEnabled;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    // Clearing kFading keeps a running fade from overwriting the new weight in the next update.
    m_Flags &= ~(kFading | kFadeOutStarted | kStopWhenFaded);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(float(m_Time));
    RecomputeStopTime();
}

// An infinite stop time means the state has no end in its play direction. Since the result depends
// on both wrap mode and speed sign, SetWrapMode and SetSpeed each call this.
void AnimationState::RecomputeStopTime()
{
    const float infinity = std::numeric_limits<float>::infinity();
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = m_Speed < 0.0f ? m_ClipStart : m_ClipStop;
    else
        m_StopTime = m_Speed < 0.0f ? -infinity : infinity;
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(time);
    // The old event index belongs to the old time. If a handler makes this call, the reseek mark
    // also tells FireEventsUpTo to end its loop.
    SetEventCursor(kEventReseek);
}

void AnimationState::SetSpeed(float speed)
{
    // A parked cursor stands on an event that already fired and whose handler set the speed to 0.
    // Resuming must step past that event, or it would fire again.
    if (GetEventCursor() == kEventParked && speed != 0.0f)
    {
        int direction = speed > 0.0f ? 1 : -1;
        const float length = m_ClipStop - m_ClipStart;
        if (m_WrapMode == kWrapPingPong && length > 0.0f)
        {
            // Odd ping-pong passes walk the events in reverse. With a range of 0 to 2 and m_Time
            // 3, the pass is floor(1.5) = 1, so a positive speed moves the index down.
            const double pass = std::floor((m_Time - m_ClipStart) / length);
            if (std::fmod(std::fabs(pass), 2.0) == 1.0)
                direction = -direction;
        }
        SetEventCursor(0);
        m_EventIndex += direction;
    }
    else if (SignOf(speed) != SignOf(m_Speed))
        SetEventCursor(kEventReseek);
    m_Speed = m_EffectiveSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetLayer(int layer)
{
    m_Layer = layer;
    m_DirtyMask |= kAnimationLayersDirty;
}

void AnimationState::StartFade(float target, float fadeLength, bool stopWhenFaded)
{
    float speed;
    // Fade speed is weight per second: going from 0.2 to 1 in 0.4 seconds gives 2. Lengths of a
    // millisecond or less skip the division and use a huge factor instead.
    if (double(fadeLength) > 0.001)
        speed = (target - m_Weight) / fadeLength;
    else
        speed = (target - m_Weight) * 100000.0f;
    // A repeated request for the same target may speed up a running fade but not slow it down.
    const bool sameTarget = (m_Flags & kFading) && std::fabs(m_TargetWeight - target) < 0.0001f;
    if (!(sameTarget && std::fabs(m_FadeSpeed) > std::fabs(speed)))
        m_FadeSpeed = speed;
    // With a speed near 0, as when the weight is already at its target, AdvanceFade might never
    // see the target passed. The large positive speed makes the next step with positive time
    // overshoot and end the fade.
    if (std::fabs(m_FadeSpeed) < 0.0001f)
        m_FadeSpeed = 100000.0f;
    m_TargetWeight = target;
    m_Flags |= kFading;
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    else
        m_Flags &= ~kStopWhenFaded;
    m_Flags &= ~kFadeOutStarted;
}

// Returns 1 only when the fade ended and stopped the state. The weight is set to the exact target
// on ending, so overshoot does not remain.
int AnimationState::AdvanceFade(float dt, bool immediate)
{
    m_Weight += m_FadeSpeed * dt;
    const bool ended = immediate || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                       (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!ended)
        return 0;
    m_Weight = m_TargetWeight;
    m_Flags &= ~(kFading | kFadeOutStarted);
    if (m_Flags & kStopWhenFaded)
    {
        // Must be saved before Stop rewinds m_WrappedTime, because BeginFinalSample needs the time
        // at which the state really stopped.
        m_StoppedAtTime = m_WrappedTime;
        Stop();
        return 1;
    }
    return 0;
}

int AnimationState::UpdateFade(float dt)
{
    int result = 0;
    // Only these two modes get a finite stop time from RecomputeStopTime, so only they fade out by
    // themselves. The flag keeps the fade-out from being started again on each update.
    if (!(m_Flags & kFadeOutStarted) && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        // Measures how far the time is past the point where the fade-out should begin. With stop
        // time 2, fade-out length 0.5, positive speed and time 1.6, over = 1.6 - 1.5 = 0.1.
        const double over = m_Speed >= 0.0f ? m_Time - (double(m_StopTime) - m_FadeOutLength)
                                            : (double(m_StopTime) + m_FadeOutLength) - m_Time;
        if (over > 0.0)
        {
            StartFade(0.0f, m_FadeOutLength, true);
            // Has to come after StartFade, which clears this flag.
            m_Flags |= kFadeOutStarted;
            // A fade-out length of 0 ends the fade at once, whatever weight the step reached.
            result = AdvanceFade(float(over), m_FadeOutLength == 0.0f);
        }
    }
    if (m_Flags & kFading)
        return AdvanceFade(dt, false);
    return result;
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared below: only a queue clone that was still enabled is marked
    // for destruction here.
    if ((m_Flags & kQueueClone) && (m_Flags & kEnabled))
        m_Flags |= kPendingDestruction;
    m_Flags &= ~(kEnabled | kFading | kStopWhenFaded);
    m_Time = 0;
    m_WrappedTime = WrapTime(0.0f);
    SetEventCursor(kEventReseek);
}

int AnimationState::UpdateTime(double now, Animation* owner)
{
    const float dt = float(now - m_LastTimeStamp);
    m_LastTimeStamp = now;
    const float delta = dt * m_EffectiveSpeed;
    if (delta != 0.0f)
    {
        // m_Time is advanced before events fire because FireStepEvents works out its pass and leg
        // positions from the new value.
        m_Time += delta;
        const float before = m_WrappedTime;
        float wrapped = before + delta;
        const float length = m_ClipStop - m_ClipStart;
        switch (m_WrapMode)
        {
        case kWrapDefault:
            break;
        case kWrapOnce:
        case kWrapClampForever:
            wrapped = float(m_Time < m_ClipStart ? m_ClipStart : (m_Time > m_ClipStop ? m_ClipStop : m_Time));
            break;
        case kWrapLoop:
            // While the sum stays in range it is used directly; otherwise local time is derived
            // afresh from m_Time. For a range of 0 to 2, local time 1.9, delta 0.3 and new m_Time
            // 4.2, the sum 2.2 is out of range and becomes 4.2 - 2 * 2 = 0.2.
            if (!(wrapped >= m_ClipStart && wrapped < m_ClipStop))
            {
                if (length > 0.0f)
                {
                    const double offset = m_Time - m_ClipStart;
                    wrapped = float(m_ClipStart + (offset - double(length) * std::floor(offset / double(length))));
                }
                else
                    wrapped = m_ClipStart;
            }
            break;
        case kWrapPingPong:
            wrapped = WrapTime(float(m_Time));
            break;
        default:
            ErrorString("Unknown wrapMode");
            break;
        }
        // A handler that changed the timing leaves its own local time.
        bool keepWrapped = true;
        // m_WrappedTime still holds the time before the step while handlers run, and a reseek
        // inside FireEventsUpTo searches from it.
        if ((m_Flags & kHasEvents) && m_Clip && owner)
            keepWrapped = FireStepEvents(*owner, before, delta, wrapped);
        if (keepWrapped)
            m_WrappedTime = wrapped;
    }
    // Takes dt and not delta, so a running fade goes on at its own rate even when the speed is 0.
    return UpdateFade(dt);
}

namespace
{
// The ping-pong leg of a time: which pass through the range it lies in (odd legs run backward).
long PingPongLeg(double time, float start, float length)
{
    double quotient = (time - start) / length;
    // Conversion to long truncates toward zero, which would put -0.5 on leg 0. The shift makes it
    // about -1.5 and so leg -1, while an exact -1 still gives -1.
    if (quotient < 0.0)
        quotient -= 0.99999994;
    return long(quotient);
}
}

bool AnimationState::FireEventsUpTo(float limit, bool forward, Animation& owner, float segmentStart, double segmentClock,
                                    bool negate)
{
    if (!m_Clip)
        return true;
    {
        const AnimationClip::Events& events = m_Clip->GetEvents();
        const int count = int(events.size());
        // Finds the first event at or beyond the local time in the walking direction, which relies
        // on the events being sorted by ascending time. With events at 0.5, 1 and 1.5 and local
        // time 1, both directions pick index 1.
        if (GetEventCursor() == kEventReseek)
        {
            int found = -1;
            if (forward)
            {
                for (int i = 0; i < count && found < 0; ++i)
                    if (events[size_t(i)].time >= m_WrappedTime)
                        found = i;
            }
            else
            {
                for (int i = count - 1; i >= 0 && found < 0; --i)
                    if (events[size_t(i)].time <= m_WrappedTime)
                        found = i;
            }
            if (found >= 0)
            {
                m_EventIndex = found;
                SetEventCursor(0);
            }
            else
            {
                // An index just outside the list ends the firing loop at once, and the
                // kEventNoneAhead cursor spares later steps the search.
                m_EventIndex = forward ? count : -1;
                SetEventCursor(kEventNoneAhead);
            }
        }
    }
    // The clip and event count are read again on every turn because a handler can change them, for
    // instance when ClipDidChange nulls m_Clip.
    while (m_Clip && m_EventIndex >= 0 && m_EventIndex < int(m_Clip->GetEvents().size()))
    {
        const AnimationEvent& event = m_Clip->GetEvents()[size_t(m_EventIndex)];
        const float t = event.time;
        // The limit is inclusive: an event exactly on it fires now, and the index then moves past
        // it so the next step does not repeat it.
        if (forward ? t > limit : t < limit)
            return true;
        const float speedBefore = m_Speed;
        const float localBefore = m_WrappedTime;
        m_FiringEvents = true;
        FireAnimationEvent(event, this, owner);
        m_FiringEvents = false;
        if (GetEventCursor() != kEventReseek)
        {
            m_EventIndex += forward ? 1 : -1;
            continue;
        }
        // The cursor was set to reseek during the handler. If the speed sign is unchanged or local
        // time moved, the handler chose its own time, and that time is left as it stands.
        if (SignOf(m_Speed) == SignOf(speedBefore) || m_WrappedTime != localBefore)
            return false;
        // The handler reversed or stopped the state on this event: time snaps to the event.
        m_Time = negate ? segmentClock - (t - segmentStart) : segmentClock + (t - segmentStart);
        m_WrappedTime = t;
        if (m_Speed != 0.0f)
        {
            m_EventIndex += m_Speed > 0.0f ? 1 : -1;
            SetEventCursor(0);
        }
        else
            SetEventCursor(kEventParked);
        // False makes UpdateTime keep the local time set here instead of writing its precomputed
        // one.
        return false;
    }
    return true;
}

bool AnimationState::FireStepEvents(Animation& owner, float before, float delta, float wrapped)
{
    const bool forward = m_Speed >= 0.0f;
    const float start = m_ClipStart;
    const float stop = m_ClipStop;
    const float length = stop - start;
    const float reached = before + delta;
    switch (m_WrapMode)
    {
    case kWrapDefault:
        // These modes do not repeat the range, so start paired with start maps a local time to the
        // same state time.
        return FireEventsUpTo(reached, forward, owner, start, start, false);
    case kWrapOnce:
    case kWrapClampForever:
        return FireEventsUpTo(float(m_Time), forward, owner, start, start, false);
    case kWrapLoop:
    {
        // The state time at which the pass holding local time `local` began.
        const double passStart = m_Time - double(reached - start);
        if (!(length > 0.0f) || (reached >= start && reached < stop))
            return FireEventsUpTo(reached, forward, owner, start, passStart, false);
        // A wrapping step fires in two segments: the rest of the old pass, then the beginning of
        // the pass it ends in. In a range of 0 to 2 with m_Time 4.2, reached 2.2 and wrapped 0.2,
        // the passes began at state times 2 and 4.
        const double nextPassStart = m_Time - double(wrapped - start);
        if (reached >= stop)
        {
            if (!FireEventsUpTo(stop, true, owner, start, passStart, false))
                return false;
            // The index is set by hand because a reseek would search from m_WrappedTime, which
            // still lies in the old pass.
            m_EventIndex = 0;
            SetEventCursor(0);
            return FireEventsUpTo(wrapped, true, owner, start, nextPassStart, false);
        }
        if (!FireEventsUpTo(start, false, owner, start, passStart, false))
            return false;
        m_EventIndex = m_Clip ? int(m_Clip->GetEvents().size()) - 1 : -1;
        SetEventCursor(0);
        return FireEventsUpTo(wrapped, false, owner, start, nextPassStart, false);
    }
    case kWrapPingPong:
    {
        // Returns before PingPongLeg, which would divide by this length.
        if (!(length > 0.0f))
            return FireEventsUpTo(start, forward, owner, start, m_Time, false);
        // m_Time already includes the step, so delta is taken off to find the leg where it began.
        const long legBefore = PingPongLeg(m_Time - delta, start, length);
        const long legAfter = PingPongLeg(m_Time, start, length);
        // Local time t of leg n is reached at state time start + n * length + (t - start) on
        // even legs and start + n * length + (stop - t) on odd ones.
        auto clockOf = [&](long leg) { return double(start) + double(leg) * length; };
        auto legRunsForward = [&](long leg) { return forward != ((leg & 1) != 0); };
        const bool oddBefore = (legBefore & 1) != 0;
        const bool oddAfter = (legAfter & 1) != 0;
        if (legBefore == legAfter)
            return FireEventsUpTo(wrapped, legRunsForward(legAfter), owner, oddAfter ? stop : start, clockOf(legAfter),
                                  oddAfter);
        const int count = m_Clip ? int(m_Clip->GetEvents().size()) : 0;
        if (legRunsForward(legAfter))
        {
            if (!FireEventsUpTo(start, false, owner, oddBefore ? stop : start, clockOf(legBefore), oddBefore))
                return false;
            // An event exactly at the start has just been fired by the inclusive limit of the
            // backward segment, so the forward leg begins with the one after it.
            m_EventIndex = (count > 0 && m_Clip->GetEvents()[0].time == start) ? 1 : 0;
            SetEventCursor(0);
            return FireEventsUpTo(wrapped, true, owner, oddAfter ? stop : start, clockOf(legAfter), oddAfter);
        }
        if (!FireEventsUpTo(stop, true, owner, oddBefore ? stop : start, clockOf(legBefore), oddBefore))
            return false;
        // Mirrors the turn at the start: an event exactly at the stop has already fired. An empty
        // list gives -1, and nothing fires.
        m_EventIndex = (count > 0 && m_Clip->GetEvents()[size_t(count - 1)].time == stop) ? count - 2 : count - 1;
        SetEventCursor(0);
        return FireEventsUpTo(wrapped, false, owner, oddAfter ? stop : start, clockOf(legAfter), oddAfter);
    }
    default:
        return true;
    }
}

void AnimationState::AddMixingTransform(Transform* transform, bool recursive)
{
    const int id = transform ? transform->GetInstanceID() : 0;
    // emplace leaves an existing entry alone, so adding a transform again keeps its first
    // recursive setting.
    m_MixingTransforms.emplace(id, recursive);
    m_DirtyMask |= kAnimationRebindDirty;
}

bool AnimationState::RemoveMixingTransform(Transform* transform)
{
    const int id = transform ? transform->GetInstanceID() : 0;
    m_DirtyMask |= kAnimationRebindDirty;
    if (m_MixingTransforms.erase(id) != 0)
        return true;
    ErrorStringMsg("RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. You can only remove "
                   "transforms that have been added through AddMixingTransform",
                   transform ? transform->GetName() : "(null)");
    return false;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    // An empty set means no restriction: the state drives every transform.
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& entry : m_MixingTransforms)
    {
        if (!entry.second)
        {
            if (entry.first == transform.GetInstanceID())
                return true;
            continue;
        }
        // Entries hold instance ids, not pointers, so a recursive entry is resolved at each query,
        // and an id that yields no Transform covers nothing.
        Transform* covered = dynamic_cast<Transform*>(FindObjectByInstanceID(entry.first));
        if (covered && (covered == &transform || transform.IsChildOf(covered)))
            return true;
    }
    return false;
}

void AnimationState::AllocateCurves(int count)
{
    ReleaseCurves();
    // The trailing parentheses set every entry to null, and a negative count gives an empty array.
    m_Curves = new CurveEntry[size_t(count > 0 ? count : 0)]();
    m_Flags |= kOwnsCurves;
}

void AnimationState::ReleaseCurves()
{
    // Only the state that allocated the array deletes it; one that borrowed it through ShareCurves
    // just drops the pointer.
    if (m_Flags & kOwnsCurves)
        delete[] m_Curves;
    m_Curves = nullptr;
    m_Flags &= ~kOwnsCurves;
}

void AnimationState::ShareCurves(AnimationState& other)
{
    ReleaseCurves();
    // kOwnsCurves stays clear, so the other state keeps ownership and must hold on to its array
    // for as long as this one uses it.
    m_Curves = other.m_Curves;
}

// Stop has already rewound and disabled the state, so its last pose needs the saved time, a tiny
// weight and kEnabled for one sample. Each call must be paired with EndFinalSample, which swaps
// the times back.
void AnimationState::BeginFinalSample()
{
    std::swap(m_WrappedTime, m_StoppedAtTime);
    m_SavedWeight = m_Weight;
    m_Weight = kFinalSampleWeight;
    m_Flags |= kEnabled;
}

void AnimationState::EndFinalSample()
{
    std::swap(m_WrappedTime, m_StoppedAtTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

void AnimationState::ClipDidChange(AnimationClip* reloaded, List<AnimationState>& users)
{
    users.ForEach([reloaded](AnimationState* state) {
        if (!state)
            return;
        if (reloaded)
        {
            const std::pair<float, float> range = reloaded->GetRange();
            state->m_ClipStart = range.first;
            state->m_ClipStop = range.second;
            if (reloaded->HasEvents())
                state->m_Flags |= kHasEvents;
            else
                state->m_Flags &= ~kHasEvents;
        }
        else
        {
            state->m_Clip = nullptr;
            state->m_Flags &= ~kHasEvents;
        }
        state->m_DirtyMask |= kAnimationRebindDirty;
    });
    // The list is emptied only after the walk, once each state in it has dropped its clip pointer.
    if (!reloaded)
        users.Clear();
}
