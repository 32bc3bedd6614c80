#pragma once

// The playback record of one clip inside one Animation component: time, speed, weight, fade,
// layer, wrap and blend mode, the transforms it may drive and its cursor into the clip's events.
// Not an engine object: the component creates, owns and deletes it.

#include "Scene/IntrusiveList.h"

#include <cstdint>
#include <map>
#include <string>

class Animation;
class AnimationClip;
class Transform;

enum AnimationWrapMode
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

enum AnimationBlendMode
{
    kBlendWeighted = 0,
    kBlendAdditive = 1,
};

// Dirty bits shared by states and their component.
enum AnimationDirtyBits
{
    kAnimationRebindDirty = 1,
    kAnimationLayersDirty = 2,
};

class AnimationState
{
public:
    // The curve driving one bound value: a float, Vector3 or quaternion keyframe curve of the
    // clip, by the record's kind.
    typedef void* CurveEntry;

    enum Flags : uint16_t
    {
        kFading = 0x0001,
        kEnabled = 0x0002,
        kStopWhenFaded = 0x0004,
        kQueueClone = 0x0008,
        kOwnsCurves = 0x0010,
        kFadeOutStarted = 0x0020,
        kPendingDestruction = 0x0040,
        kHasEvents = 0x0080,
        kIsClone = 0x0100,
        kEventCursorMask = 0x0600,
        kEventReseek = 0x0200,
        kEventNoneAhead = 0x0400,
        kEventParked = 0x0600,
    };

    // Detaches a script wrapper from its native state (the script API fills it).
    typedef void (*WrapperDetach)(uint32_t handle);
    static void SetWrapperDetach(WrapperDetach detach);

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool isClone);
    void Cleanup();

    // Brings a time into the clip range by a wrap mode; a range of length 0 that loops or
    // ping-pongs gives its start.
    static float WrapTime(float time, float start, float stop, int wrapMode);
    float WrapTime(float time) const { return WrapTime(time, m_ClipStart, m_ClipStop, m_WrapMode); }

    bool GetEnabled() const { return (m_Flags & kEnabled) != 0; }
    void SetEnabled(bool enabled);
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);
    double GetTime() const { return m_Time; }
    void SetTime(float time);
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetNormalizedTime() const { return float(m_Time / m_ClipStop); }
    void SetNormalizedTime(float time) { SetTime(time * m_ClipStop); }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetNormalizedSpeed() const { return m_Speed / m_ClipStop; }
    void SetNormalizedSpeed(float speed) { m_Speed = m_EffectiveSpeed = speed * m_ClipStop; }
    float GetLength() const { return m_ClipStop; }
    float GetClipStart() const { return m_ClipStart; }
    float GetStopTime() const { return m_StopTime; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer);
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    // The name queries compare with: the parent name of a clone, else the own name.
    const std::string& GetQueryName() const { return (m_Flags & kIsClone) ? m_ParentName : m_Name; }

    uint16_t GetFlags() const { return m_Flags; }
    bool IsQueueClone() const { return (m_Flags & kQueueClone) != 0; }
    void SetQueueClone() { m_Flags |= kQueueClone; }
    bool IsPendingDestruction() const { return (m_Flags & kPendingDestruction) != 0; }
    void MarkPendingDestruction() { m_Flags |= kPendingDestruction; }
    int GetEventCursor() const { return m_Flags & kEventCursorMask; }
    // True while one of the state's events is being dispatched to scripts.
    bool IsFiringEvents() const { return m_FiringEvents; }
    int GetEventIndex() const { return m_EventIndex; }

    int GetDirtyMask() const { return m_DirtyMask; }
    void SetDirtyMask(int mask) { m_DirtyMask = mask; }
    void AddDirty(int bits) { m_DirtyMask |= bits; }
    int TakeDirtyMask()
    {
        int mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }

    void StartFade(float targetWeight, float fadeLength, bool stopWhenFaded);
    void Stop();
    // One update at the time manager's `now`; 1 when a fade stopped the state. Fires the clip's
    // events that the step passes (on the owner's game object) when the clip has events.
    int UpdateTime(double now, Animation* owner);

    // Fires events from the cursor while they lie on this side of `limit` in the play direction.
    // A segment whose local time `segmentStart` was reached at state time `segmentClock` maps a
    // local time t back to the state time segmentClock + (t - segmentStart), or minus when
    // `negate`. False when a handler changed the state's timing (firing stops for this update).
    bool FireEventsUpTo(float limit, bool forward, Animation& owner, float segmentStart, double segmentClock, bool negate);

    void AddMixingTransform(Transform* transform, bool recursive);
    // False (after the error) when the transform was not in the set.
    bool RemoveMixingTransform(Transform* transform);
    bool ShouldMixTransform(Transform& transform) const;

    CurveEntry* GetCurves() const { return m_Curves; }
    void AllocateCurves(int count);
    void ReleaseCurves();
    void ShareCurves(AnimationState& other);

    // The final sample of a state that stopped in this update: exchanges wrapped and stop times
    // and puts a weight just above the contributing threshold (Begin), then undoes it (End).
    void BeginFinalSample();
    void EndFinalSample();

    uint32_t GetScriptWrapper() const { return m_ScriptWrapper; }
    void SetScriptWrapper(uint32_t handle) { m_ScriptWrapper = handle; }

    // Installed into the clip module: a reloaded clip re-reads the range, a destroyed one is forgotten.
    static void ClipDidChange(AnimationClip* reloadedOrNull, List<AnimationState>& users);

private:
    void RecomputeStopTime();
    int AdvanceFade(float dt, bool immediate);
    int UpdateFade(float dt);
    // The event segments one time step passes, by wrap mode; false when a handler interrupted.
    bool FireStepEvents(Animation& owner, float before, float delta, float wrapped);
    void SetEventCursor(int cursor) { m_Flags = uint16_t((m_Flags & ~kEventCursorMask) | cursor); }

    // First field: the script host finds a state's wrapper handle at the state's own address.
    uint32_t m_ScriptWrapper = 0;
    bool m_FiringEvents = false;
    CurveEntry* m_Curves = nullptr;
    float m_Weight = 0;
    float m_WrappedTime = 0;
    double m_Time = 0;
    double m_LastTimeStamp = 0;
    int32_t m_Layer = 0;
    float m_Speed = 1;
    float m_EffectiveSpeed = 1;
    float m_StopTime = 0;
    float m_FadeOutLength = 0;
    float m_TargetWeight = 0;
    uint16_t m_Flags = 0;
    int32_t m_EventIndex = -1;
    int32_t m_DirtyMask = 0;
    int32_t m_WrapMode = 0;
    int32_t m_BlendMode = 0;
    float m_FadeSpeed = 0;
    float m_StoppedAtTime = 0;
    float m_SavedWeight = 0;
    float m_ClipStart = 0;
    float m_ClipStop = 0;
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipUserNode;
    std::string m_Name;
    std::string m_ParentName;
    std::map<int32_t, bool> m_MixingTransforms;
};
