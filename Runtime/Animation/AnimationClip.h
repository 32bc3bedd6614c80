#pragma once

// An animation clip: legacy curves addressed by transform path (rotation, position, scale,
// float fields and object references), or, for the animator runtime, a baked muscle clip with
// the generic bindings of its curves; both with a sample rate, wrap mode, bounds and events.

#include "Animation/AnimationEvent.h"
#include "Animation/Motion.h"

#include "AnimationBinding/AnimationBinding.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "ObjectModel/MonoScriptReference.h"
#include "Scene/IntrusiveList.h"

#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Memory/StlAllocator.h"

#include <utility>
#include <vector>

class AnimationState;
namespace motivo
{
struct ClipMuscleConstant;
}

struct Vector3Curve
{
    AnimationCurveVec3 curve;
    std::string path;
    uint32_t hash = 0; // binding hash, 0 until the legacy binding computes it

    DECLARE_SERIALIZE(Vector3Curve)
};

struct FloatCurve
{
    AnimationCurve curve;
    std::string attribute;
    std::string path;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    uint32_t hash = 0;

    DECLARE_SERIALIZE(FloatCurve)
};

struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    DECLARE_SERIALIZE(PPtrKeyframe)
};

struct PPtrCurve
{
    std::vector<PPtrKeyframe, LabelledAllocator<PPtrKeyframe, kMemDynamicArray>> curve;
    std::string attribute;
    std::string path;
    int32_t classID = 0;
    PPtr<MonoScript> script;

    DECLARE_SERIALIZE(PPtrCurve)
};

// What each baked curve of an animator clip drives.
struct AnimationClipBindingConstant
{
    std::vector<GenericBinding, LabelledAllocator<GenericBinding, kMemDynamicArray>> genericBindings;
    std::vector<PPtr<Object>, LabelledAllocator<PPtr<Object>, kMemDynamicArray>> pptrCurveMapping;
};

// What an animator clip holds, counted for the animator's statistics (zeros but the size for a
// clip without muscle data).
struct AnimationClipStats
{
    int32_t size = 0;
    int32_t positionCurves = 0;
    int32_t rotationCurves = 0;
    int32_t scaleCurves = 0;
    int32_t muscleCurves = 0;
    int32_t genericCurves = 0;
    int32_t pptrCurves = 0;
    int32_t totalCurves = 0;
    int32_t constantCurves = 0;
    int32_t denseCurves = 0;
    int32_t streamedCurves = 0;
};

class AnimationClip : public Motion
{
    ORBEL_CLASS(AnimationClip, Motion, 74)
    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    template<class T> using CurveList = std::vector<T, LabelledAllocator<T, kMemAnimation>>;
    typedef CurveList<QuaternionCurve> QuaternionCurves;
    typedef CurveList<Vector3Curve> Vector3Curves;
    typedef CurveList<FloatCurve> FloatCurves;
    typedef CurveList<PPtrCurve> PPtrCurves;
    typedef CurveList<AnimationEvent> Events;
    typedef List<AnimationState> AnimationStateList;

    // Told (clip or null, the clip's states) whenever a clip's data changed or it is destroyed.
    typedef void (*ClipChangedCallback)(AnimationClip* clip, AnimationStateList& states);
    static void SetClipChangedCallback(ClipChangedCallback callback);

    void OnLoadedOrCreated(int awakeMode) override;
    // A type other than 1, 2 or 3 drops the muscle data and makes the clip legacy.
    void CheckConsistency() override;

    virtual bool IsAnimatorClip() const { return m_AnimationType == 2 || m_AnimationType == 3; }
    bool IsLegacy() const { return m_AnimationType == 1; }

    // Drops the muscle data when asked, then tells the users, forgets the range and calls the
    // clip-changed callback.
    void ClipWasModified(bool dropMuscleClip = true);
    // The muscle clip when there is one with a stored size, else null.
    motivo::ClipMuscleConstant* GetRuntimeAsset() const;

    // (start, stop) of every curve's keys and the events, cached until the clip changes; (0, 1)
    // for a clip without keys and events.
    std::pair<float, float> GetRange();
    // The muscle clip's stop minus start for an animator clip with one; else the range's stop.
    float GetLength();
    // A time brought into [0, length] by a wrap mode (the clip's own when 0): 1 and 8 clamp,
    // 2 repeats, 4 ping-pongs, anything else leaves it.
    float WrapTime(float time, int wrapMode = 0);

    // Adds, replaces or (with a null curve) removes one legacy curve by its property name: the
    // transform's rotation, position and scale names write one component of their curve; other
    // names are float curves of the class (and script) at that path.
    void SetCurve(const std::string& path, int classID, const PPtr<MonoScript>& script, const std::string& name,
                  const AnimationCurve* curve);
    // Removes every curve (the events stay).
    void ClearCurves();
    // Makes every rotation curve continuous; tells the clip's states only.
    void EnsureQuaternionContinuity();
    // Inserts a copy of the event ahead of the events at its time or later.
    void AddRuntimeEvent(const AnimationEvent& event);
    void GetStats(AnimationClipStats& stats) const;

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    bool HasEvents() const { return !m_Events.empty(); }

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    Events& GetEvents() { return m_Events; }
    AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }
    AnimationStateList& GetAnimationStates() { return m_AnimationStates; }
    motivo::memory::ChainedAllocator& GetClipAllocator() { return m_ClipAllocator; }

private:
    void DropMuscleClip();
    void CallClipChanged(bool destroying);
    // Gives the muscle clip its block and default record when it has none (reading, writing and
    // type trees alike); the block is at most what the stored bytes can fill.
    void PrepareMuscleClip(size_t reservation);
    void ClearCurvesAfterFailedRead();
    template<class TransferFunction> void TransferReferences(TransferFunction& transfer);
    template<class TransferFunction> void TransferRotationCurves(TransferFunction& transfer);
    template<class TransferFunction> void TransferMuscleClip(TransferFunction& transfer);

    motivo::memory::ChainedAllocator m_ClipAllocator;
    AnimationStateList m_AnimationStates;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int32_t m_AnimationType = 1;
    motivo::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
};

ORBEL_DECLARE_CLASS_ENTRY(AnimationClip);
