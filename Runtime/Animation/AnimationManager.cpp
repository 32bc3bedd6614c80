// The per-frame update of animation components: layer synchronisation, stepping the states,
// the queue, the final sample of states that just stopped, the binding of clip curves to the
// hierarchy, and the blend of the sampled values into transforms and properties.

#include "Animation/Animation.h"
#include "Animation/SampleAnimation.h"

#include "Animation/AnimationClip.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
// A state whose weight is at or below this is left out of the blends, and a sum of weights this
// small is not divided by.
const float kContributingWeight = 0.0001f;
// Entries of four bytes the scratch arrays keep on the stack.
const int kStackScratchEntries = 496;

// A scratch array on the stack up to its fixed room, on the heap beyond.
template<class T>
class ScratchArray
{
public:
    explicit ScratchArray(size_t count)
    {
        static_assert(sizeof(T) <= 8, "scratch entries are small");
        // Neither storage is cleared, so an entry must be written before it is read. With 4-byte
        // floats, 496 entries fit locally and 497 go to the heap.
        if (count * sizeof(T) > sizeof(m_Local))
        {
            m_Heap.reset(new T[count]);
            m_Data = m_Heap.get();
        }
        else
            m_Data = reinterpret_cast<T*>(m_Local);
    }
    T& operator[](size_t index) { return m_Data[index]; }

private:
    alignas(8) unsigned char m_Local[kStackScratchEntries * 4];
    std::unique_ptr<T[]> m_Heap;
    T* m_Data;
};

// Shared by UpdateActiveStates and BlendGeneral, so both blend paths choose the same states;
// additive ones are left to BlendAdditive.
bool ContributesToWeightedBlend(const AnimationState& state)
{
    return state.GetClip() && state.GetEnabled() && state.GetWeight() > kContributingWeight &&
           state.GetBlendMode() == kBlendWeighted;
}

// The layered weight rule over the candidates: higher layers take weight first, then the
// weights are normalised. raw[i] is 0 for a candidate that does not contribute.
void DistributeWeights(const Animation::States& states, const float* raw, float* weights, size_t count)
{
    // Expects the states of one layer to be adjacent, higher layers first, which SortStates
    // provides.
    float remaining = 1.0f;
    size_t groupStart = 0;
    bool haveGroup = false;
    int groupLayer = 0;
    float groupSum = 0.0f;
    auto closeGroup = [&](size_t end) {
        // A layer whose weights add up to more than 1 is scaled down to fit what is left. With 0.3
        // on layer 1 and 1.0 on layer 0, the first gets 0.3 and leaves 0.7, and the second gets
        // 0.7.
        const float scale = remaining / std::max(1.0f, groupSum);
        remaining = std::max(0.0f, remaining * (1.0f - groupSum));
        for (size_t i = groupStart; i < end; ++i)
            weights[i] = raw[i] * scale;
    };
    for (size_t i = 0; i < count; ++i)
    {
        weights[i] = 0.0f;
        if (raw[i] == 0.0f)
            continue;
        const int layer = states[i]->GetLayer();
        if (haveGroup && layer != groupLayer)
        {
            // The finished layer is closed before the reset, since closeGroup reads both groupSum
            // and groupStart.
            closeGroup(i);
            groupSum = 0.0f;
            groupStart = i;
        }
        if (!haveGroup || layer != groupLayer)
        {
            haveGroup = true;
            groupLayer = layer;
            groupStart = i;
        }
        groupSum += raw[i];
    }
    if (haveGroup)
        closeGroup(count);
    // Weights that do not fill the whole are stretched to a total of 1: a lone state of weight
    // 0.25 ends at 0.25 / 0.25 = 1 and is applied in full.
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i)
        total += weights[i];
    for (size_t i = 0; i < count; ++i)
        weights[i] = total > kContributingWeight ? weights[i] / total : 0.0f;
}

Quaternionf IdentityOrNormalized(const Quaternionf& q)
{
    // Opposing rotations can cancel out in a weighted sum, and dividing by a length near zero
    // would give a meaningless rotation or NaN.
    const float length = Magnitude(q);
    if (length < 0.00001f)
        return Quaternionf{0.0f, 0.0f, 0.0f, 1.0f};
    return q / length;
}

Vector3f AddScaled(const Vector3f& a, const Vector3f& b, float w)
{
    return Vector3f{a.x + b.x * w, a.y + b.y * w, a.z + b.z * w};
}

// Blends one record from the states whose weight is set; false when none contributed.
bool BlendRecord(BoundCurveTarget& record, size_t recordIndex, const Animation::States& states, const float* weights,
                 size_t count, AnimationState* const* lookup)
{
    // The curve pointers are untyped, so the record's kind alone decides the cast. recordIndex
    // selects the same slot in every state's curve array.
    const int kind = record.GetKind();
    bool any = false;
    Vector3f vector{0.0f, 0.0f, 0.0f};
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float value = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        // Written as a negated test so that a NaN weight is skipped too.
        if (!(w > 0.0f))
            continue;
        AnimationState& state = lookup ? *lookup[i] : *states[i];
        void* curve = state.GetCurves() ? state.GetCurves()[recordIndex] : nullptr;
        if (!curve)
            continue;
        any = true;
        const float time = state.GetWrappedTime();
        if (kind == kBindTransformPosition || kind == kBindTransformScale)
            vector = AddScaled(vector, static_cast<AnimationCurveVec3*>(curve)->EvaluateClamped(time), w);
        else if (kind == kBindTransformRotation)
        {
            const Quaternionf q = static_cast<AnimationCurveQuat*>(curve)->EvaluateClamped(time);
            // q and -q are the same rotation. Subtracting on a negative dot product keeps the sum
            // on one side, so halves of q and -q add up to q instead of zero. The sum starts at
            // zero, so the first curve is added as it is.
            rotation = Dot(q, rotation) < 0.0f ? rotation - q * w : rotation + q * w;
        }
        else
            value += w * static_cast<AnimationCurve*>(curve)->EvaluateClamped(time);
    }
    if (!any)
        return false;
    switch (kind)
    {
    case kBindTransformPosition:
        *static_cast<Vector3f*>(record.targetAddress) = vector;
        break;
    case kBindTransformScale:
        *static_cast<Vector3f*>(record.targetAddress) = vector;
        // The scale was written through a raw address, so the Transform must rework what it
        // derives from it. Change notices follow later, in SampleAndBlend.
        static_cast<Transform*>(record.targetObject)->RecalculateScaleKind();
        break;
    case kBindTransformRotation:
        *static_cast<Quaternionf*>(record.targetAddress) = IdentityOrNormalized(rotation);
        break;
    default:
        SetBoundFloatValue(record, value);
        break;
    }
    return true;
}

// Runs the after-load hook once per run of field writes to one object (kinds 5 and 6).
class FieldWriteAwakener
{
public:
    void Wrote(const BoundCurveTarget& record)
    {
        const int kind = record.GetKind();
        if (kind != kBindFloat && kind != kBindFloatToBool)
            return;
        // A change of object ends the run: for writes to A, A, B the hook runs for A when B
        // arrives and for B in the destructor. The order A, B, A runs it twice for A.
        if (m_Last && m_Last->targetObject != record.targetObject)
            m_Last->targetObject->OnLoadedOrCreated(0);
        m_Last = &record;
    }
    ~FieldWriteAwakener()
    {
        if (m_Last && m_Last->targetObject)
            m_Last->targetObject->OnLoadedOrCreated(0);
    }

private:
    // Points into the component's m_BoundCurves, so that array must not be cleared or resized
    // while an awakener is alive.
    const BoundCurveTarget* m_Last = nullptr;
};
} // namespace

// ---- Manager

void AnimationManagerUpdateHook()
{
    if (AnimationManager* manager = GetAnimationManagerPtr())
        manager->Update();
}

void AnimationManager::Update()
{
    TimeManager* time = GetTimeManagerPtr();
    const double now = time ? time->GetCurTime() : 0.0;
    List<Animation>& list = GetList(time && time->IsUsingFixedTimeStep());
    List<Animation> pending;
    // All nodes are parked in pending, and each goes back to the list just before its own update.
    // A component that joins the list during the pass therefore waits for the next one, and the
    // loop cannot be kept going by new arrivals.
    pending.splice_back(list);
    while (!pending.empty())
    {
        ListNode<Animation>* node = pending.MoveFrontToBackOf(list);
        // The node is back in its list before the call and is not used after it, so the update may
        // unlink the component.
        node->GetOwner()->UpdateAnimation(now);
    }
}

// ---- Per-component update

void Animation::SyncLayerTimes(int layer)
{
    // Brings the layer's enabled states to one phase, the weighted mean of time divided by length.
    // Two states of weight 1, at 1 s of 2 s and 1 s of 4 s, have phases 0.5 and 0.25; the mean
    // 0.375 puts them at 0.75 s and 1.5 s. Speeds are averaged the same way, so the states advance
    // in step.
    float weightSum = 0.0f;
    float timeSum = 0.0f;
    float speedSum = 0.0f;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        const float w = std::max(0.0f, state->GetWeight());
        weightSum += w;
        timeSum += w * float(state->GetTime() / state->GetLength());
        speedSum += w * (state->GetSpeed() / state->GetLength());
    }
    // Without weight there is no mean to take, and the states keep their own times and speeds.
    if (!(weightSum > kContributingWeight))
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->GetEnabled() || state->GetLayer() != layer)
            continue;
        state->SetEffectiveSpeed(speedSum / weightSum * state->GetLength());
        state->SetTime(timeSum / weightSum * state->GetLength());
    }
}

// Starts each queued play whose fade is at least as long as the time left in the states it waits
// for: with 0.25 s left, a fade of 0.3 starts and one of 0.2 waits. A true result makes
// UpdateAnimation sample even if no state contributed while stepping.
bool Animation::ProcessQueue()
{
    bool started = false;
    // Marks a value as not computed. compute starts both at 0 and only raises them, so it cannot
    // produce -1.
    const float unset = -1.0f;
    float layerRemaining = unset;
    int rememberedLayer = 0;
    float allRemaining = unset;
    auto compute = [this, &layerRemaining, &allRemaining, &rememberedLayer](int layer) {
        layerRemaining = 0.0f;
        allRemaining = 0.0f;
        rememberedLayer = layer;
        for (AnimationState* state : m_States)
        {
            if (!state->GetEnabled())
                continue;
            const int mode = state->GetWrapMode();
            // These modes have no end of their own, so while such a state is enabled, a play with
            // a finite fade that waits for it stays queued.
            const float remaining = (mode == kWrapLoop || mode == kWrapPingPong || mode == kWrapClampForever)
                                        ? std::numeric_limits<float>::infinity()
                                        : float(state->GetLength() - state->GetTime());
            allRemaining = std::max(allRemaining, remaining);
            if (state->GetLayer() == layer)
                layerRemaining = std::max(layerRemaining, remaining);
        }
    };
    for (size_t i = 0; i < m_Queue.size();)
    {
        // Copied, because the entry is erased before its values are used.
        QueuedPlay play = m_Queue[i];
        const int layer = play.state->GetLayer();
        float compared;
        // A play with a kStopAll bit waits for every layer, the others only for their own. Where
        // no state is enabled the time left is 0, so a fade of 0 starts at once.
        if (play.playMode & kStopAll)
        {
            if (allRemaining == unset)
                compute(layer);
            compared = allRemaining;
        }
        else
        {
            if (layerRemaining == unset || rememberedLayer != layer)
                compute(layer);
            compared = layerRemaining;
        }
        if (play.fadeLength >= compared)
        {
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            CrossFadeState(*play.state, play.fadeLength, play.playMode, false);
            started = true;
            // The cross fade can change which states run, so the times left are computed anew for
            // the next entry. The index stays, as the erase moved that entry into this slot.
            layerRemaining = allRemaining = unset;
        }
        else
            ++i;
    }
    return started;
}

// Synced layers are aligned before any state is stepped, queued plays are judged by the stepped
// times, and sampling comes last, at most once per update.
void Animation::UpdateAnimation(double now)
{
    for (int layer : m_SyncedLayers)
        SyncLayerTimes(layer);
    bool needsSample = false;
    std::vector<AnimationState*> stopped;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // A result of 1 marks a state that stopped in this step; it is kept for a final sample
        // unless it is about to be deleted.
        if (state->GetEnabled() && state->UpdateTime(now, this) == 1 && !state->IsPendingDestruction())
            stopped.push_back(state);
        if (state->GetClip() && state->GetEnabled() && state->GetWeight() > kContributingWeight)
            needsSample = true;
        m_DirtyMask |= state->TakeDirtyMask();
        if (state->IsPendingDestruction())
        {
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            DeleteState(i);
            m_DirtyMask |= kAnimationLayersDirty;
            // Forgetting the active list makes UpdateActiveStates collect it again, so a pointer
            // to the deleted state is not used. The index is not advanced, so the state that moves
            // into the slot is still visited.
            m_ActiveStateCount = 0;
            continue;
        }
        ++i;
    }
    if (ProcessQueue())
        needsSample = true;
    if (!stopped.empty())
    {
        // Begin and End enclose the single blend, so the stopped states are sampled together with
        // those still running.
        for (AnimationState* state : stopped)
            state->BeginFinalSample();
        SampleAndBlend();
        for (AnimationState* state : stopped)
            state->EndFinalSample();
    }
    else if (needsSample)
        SampleAndBlend();
}

// Samples at the states' present times, without stepping them, syncing layers or starting queued
// plays. Dirty bits are collected from all states, including those that do not contribute.
void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        if (state->GetClip() && state->GetEnabled() && state->GetWeight() > kContributingWeight)
            any = true;
        m_DirtyMask |= state->TakeDirtyMask();
    }
    if (any)
        SampleAndBlend();
}

// ---- Sampling

void Animation::ValidateBindings()
{
    // Records hold raw object pointers, so each is checked against its instance ID before use. One
    // mismatch drops all records, and the rebind bit makes SampleAndBlend rebuild them in the same
    // pass.
    for (const BoundCurveTarget& record : m_BoundCurves)
        if (FindObjectByInstanceID(record.targetInstanceID) != record.targetObject)
        {
            m_BoundCurves.clear();
            m_DirtyMask |= kAnimationRebindDirty;
            return;
        }
}

namespace
{
template<class Curve>
const CurveTargetKey& CachedCurveKey(Curve& curve, CurveTargetKey& key, int classID, const char* attribute, const Object* script)
{
    key.path = curve.path.c_str();
    key.classID = classID;
    key.attribute = attribute;
    key.script = script;
    // A hash of 0 means not computed yet. The four fields above must be filled in first; the
    // result is kept in the curve, so later passes skip the hashing.
    if (curve.hash == 0)
    {
        key.ComputeHash();
        curve.hash = key.hash;
    }
    else
        key.hash = curve.hash;
    return key;
}

// Calls visit(key, curve address, key count) for every curve of the clip.
template<class Visit>
void ForEachClipCurve(AnimationClip& clip, Visit&& visit)
{
    const int transformClass = Transform::kClassID;
    // One key is reused for every curve and points into that curve's strings, so a visitor must
    // not hold on to the reference after its call.
    CurveTargetKey key;
    for (QuaternionCurve& curve : clip.GetRotationCurves())
        visit(CachedCurveKey(curve, key, transformClass, "m_LocalRotation", nullptr), static_cast<void*>(&curve.curve),
              curve.curve.GetKeyCount());
    for (Vector3Curve& curve : clip.GetPositionCurves())
        visit(CachedCurveKey(curve, key, transformClass, "m_LocalPosition", nullptr), static_cast<void*>(&curve.curve),
              curve.curve.GetKeyCount());
    for (Vector3Curve& curve : clip.GetScaleCurves())
        visit(CachedCurveKey(curve, key, transformClass, "m_LocalScale", nullptr), static_cast<void*>(&curve.curve),
              curve.curve.GetKeyCount());
    for (FloatCurve& curve : clip.GetFloatCurves())
        visit(CachedCurveKey(curve, key, curve.classID, curve.attribute.c_str(), FindObjectByInstanceID(curve.script.GetInstanceID())),
              static_cast<void*>(&curve.curve), curve.curve.GetKeyCount());
}
// Slot for sampling animator clips; while it is null, SampleAnimation does nothing for them.
AnimatorClipSampler gAnimatorClipSampler = nullptr;
} // namespace

void SetAnimatorClipSampler(AnimatorClipSampler sampler)
{
    gAnimatorClipSampler = sampler;
}

void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    if (clip.IsAnimatorClip())
    {
        if (gAnimatorClipSampler)
            gAnimatorClipSampler(gameObject, clip, time, wrapMode);
        return;
    }
    SampleClipCurves(gameObject, clip, time, wrapMode);
}

void SampleClipCurves(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    Transform* root = static_cast<Transform*>(gameObject.GetTransformPtr());
    if (!root)
        return;
    // Only curves of two keys or more are bound and written: a single key says where a property
    // is at one moment, not what it is throughout the clip.
    CurveTargetTable table;
    table.Init();
    ForEachClipCurve(clip, [&table](const CurveTargetKey& key, void*, int keyCount) {
        if (keyCount >= 2)
            table.Insert(key);
    });
    dynamic_array<BoundCurveTarget> bound(kMemTempAlloc);
    dynamic_array<Transform*> topmost(kMemTempAlloc);
    int channels = 0;
    GetLegacyCurveBinder().BindAll(table, *root, bound, topmost, channels);
    const float t = clip.WrapTime(time, wrapMode);
    ForEachClipCurve(clip, [&](const CurveTargetKey& key, void* curve, int keyCount) {
        if (keyCount < 2)
            return;
        // The table's index for a key is also its index in bound, which BindAll filled from the
        // same table.
        const int index = table.Find(key);
        if (index < 0 || size_t(index) >= bound.size())
            return;
        const BoundCurveTarget& target = bound[size_t(index)];
        switch (target.GetKind())
        {
        case kBindTransformRotation:
            *static_cast<Quaternionf*>(target.targetAddress) =
                Normalize(static_cast<AnimationCurveQuat*>(curve)->EvaluateClamped(t));
            break;
        case kBindTransformPosition:
        case kBindTransformScale:
            *static_cast<Vector3f*>(target.targetAddress) = static_cast<AnimationCurveVec3*>(curve)->EvaluateClamped(t);
            if (target.GetKind() == kBindTransformScale)
                static_cast<Transform*>(target.targetObject)->RecalculateScaleKind();
            break;
        case kUnboundCurve:
            break;
        default:
            // The clip's time is wrapped already; the curve's own wrap modes do not apply.
            if (SetBoundFloatValue(target, static_cast<AnimationCurve*>(curve)->EvaluateClamped(t)))
                AwakeAfterDirectWrite(target);
            break;
        }
    });
    // The values were written straight to memory, so the transforms are told once, after all
    // curves, which channels changed.
    for (Transform* transform : topmost)
        transform->SendTransformChanged(unsigned(channels));
}

// Collects the targets of all clips into one table, so that a property animated by several states
// gets a single record, then gives each state an array with one curve slot per record.
void Animation::RebuildBindings()
{
    CurveTargetTable table;
    table.Init();
    m_AnimatedTransforms.clear();
    m_BoundCurves.clear();
    Transform* root = GetComponent<Transform>();
    if (root)
    {
        for (AnimationState* state : m_States)
            if (AnimationClip* clip = state->GetClip())
                ForEachClipCurve(*clip, [&table](const CurveTargetKey& key, void*, int) { table.Insert(key); });
        int channels = 0;
        GetLegacyCurveBinder().BindAll(table, *root, m_BoundCurves, m_AnimatedTransforms, channels);
        m_TransformChangeMask = channels;
        // Must come before the count is taken: the states' arrays are sized and indexed by the
        // trimmed list, and Find has to give positions in it.
        RemoveUnboundTargets(table, m_BoundCurves);
    }
    const int count = int(m_BoundCurves.size());
    for (AnimationState* state : m_States)
    {
        // Done even for a state without a clip, so every array matches the record count, which is
        // 0 when there is no root.
        state->AllocateCurves(count);
        AnimationClip* clip = state->GetClip();
        if (!clip || !root)
            continue;
        AnimationState::CurveEntry* entries = state->GetCurves();
        ForEachClipCurve(*clip, [&](const CurveTargetKey& key, void* curve, int keyCount) {
            // A single-key curve leaves its slot null, which the blends read as not animated by
            // this state. It also means a filled slot has a key 0 for BlendAdditive to measure
            // from.
            if (keyCount < 2)
                return;
            const int index = table.Find(key);
            if (index < 0 || index >= count)
                return;
            const BoundCurveTarget& record = m_BoundCurves[size_t(index)];
            const int kind = record.GetKind();
            // Only these kinds have a Transform as target, so the cast must stay behind the range
            // test, which relies on their enum values being adjacent.
            if (kind >= kBindTransformPosition && kind <= kBindTransformScale &&
                !state->ShouldMixTransform(*static_cast<Transform*>(record.targetObject)))
                return;
            entries[index] = curve;
        });
    }
    // The state masks belonged to the old records; a count of 0 makes UpdateActiveStates set them
    // again.
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~kAnimationRebindDirty;
}

void Animation::SortStates()
{
    // Highest layer first, as DistributeWeights needs. Within a layer, names in descending order
    // keep the result independent of the order in which differently named states were added.
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return std::strcmp(a->GetName().c_str(), b->GetName().c_str()) > 0;
    });
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~kAnimationLayersDirty;
}

// Collects the states of the weighted blend and notes in each record which of them have a curve
// for it: bit k stands for m_ActiveStates[k]. With more than kMaxActiveStates it returns false and
// leaves the old list untouched, and SampleAndBlend turns to BlendGeneral.
bool Animation::UpdateActiveStates()
{
    AnimationState* collected[kMaxActiveStates];
    int count = 0;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        if (!ContributesToWeightedBlend(*m_States[i]))
            continue;
        if (count == kMaxActiveStates)
            return false;
        collected[count++] = m_States[i];
    }
    // The same states in the same order keep their masks, which saves the walk over all records.
    // Code that changes the bindings, the order or the set of states must therefore zero
    // m_ActiveStateCount.
    if (count == m_ActiveStateCount && std::equal(collected, collected + count, m_ActiveStates))
        return true;
    std::copy(collected, collected + count, m_ActiveStates);
    m_ActiveStateCount = count;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        uint32_t mask = 0;
        // The mask has 32 bits, so kMaxActiveStates must not exceed 32.
        for (int k = 0; k < count; ++k)
            if (m_ActiveStates[k]->GetCurves() && m_ActiveStates[k]->GetCurves()[j])
                mask |= 1u << k;
        m_BoundCurves[j].stateMask = mask;
    }
    return true;
}

void Animation::BlendMasked()
{
    const size_t count = size_t(m_ActiveStateCount);
    States active(m_ActiveStates, m_ActiveStates + count);
    float raw[kMaxActiveStates];
    float weights[kMaxActiveStates];
    // Records with mask 0 are skipped, so the first one blended always differs from this and
    // computes its weights.
    uint32_t previousMask = 0;
    FieldWriteAwakener awakener;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        BoundCurveTarget& record = m_BoundCurves[j];
        if (record.stateMask == 0)
            continue;
        // Within one pass the weights depend only on the mask, so neighbouring records with equal
        // masks share them. Mask 5 (binary 101) gives states 0 and 2 their weights and state 1 a
        // 0.
        if (record.stateMask != previousMask)
        {
            for (size_t k = 0; k < count; ++k)
                raw[k] = (record.stateMask & (1u << k)) ? active[k]->GetWeight() : 0.0f;
            DistributeWeights(active, raw, weights, count);
            previousMask = record.stateMask;
        }
        if (BlendRecord(record, j, active, weights, count, nullptr))
            awakener.Wrote(record);
    }
}

// Works without masks: the weights are distributed over all states again for each record, which
// lifts the limit on active states at the cost of more work per record.
void Animation::BlendGeneral()
{
    const size_t count = m_States.size();
    ScratchArray<float> raw(count);
    ScratchArray<float> weights(count);
    FieldWriteAwakener awakener;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        for (size_t i = 0; i < count; ++i)
        {
            AnimationState& state = *m_States[i];
            raw[i] = ContributesToWeightedBlend(state) && state.GetCurves() && state.GetCurves()[j] ? state.GetWeight() : 0.0f;
        }
        DistributeWeights(m_States, &raw[0], &weights[0], count);
        for (size_t i = 0; i < count; ++i)
            if (!(weights[i] > kContributingWeight))
                weights[i] = 0.0f;
        if (BlendRecord(m_BoundCurves[j], j, m_States, &weights[0], count, nullptr))
            awakener.Wrote(m_BoundCurves[j]);
    }
}

void Animation::BlendAdditive()
{
    // Runs after the weighted blend because it reads the target's value and adds to it how far
    // each curve has moved from its first key. A position curve that began at 2 and is now at 5
    // adds 1.5 at weight 0.5. Bound floats are passed over.
    std::vector<AnimationState*> additive;
    for (AnimationState* state : m_States)
        if (state->GetClip() && state->GetEnabled() && state->GetWeight() > kContributingWeight &&
            state->GetBlendMode() == kBlendAdditive)
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        BoundCurveTarget& record = m_BoundCurves[j];
        const int kind = record.GetKind();
        if (kind < kBindTransformPosition || kind > kBindTransformScale)
            continue;
        bool any = false;
        if (kind == kBindTransformRotation)
        {
            Quaternionf& target = *static_cast<Quaternionf*>(record.targetAddress);
            Quaternionf r = target;
            for (AnimationState* state : additive)
            {
                AnimationCurveQuat* curve = state->GetCurves() ? static_cast<AnimationCurveQuat*>(state->GetCurves()[j]) : nullptr;
                if (!curve)
                    continue;
                any = true;
                // Additive weights are capped at 1 one by one but not normalised, so several
                // states together can add more than a full offset.
                const float w = std::min(1.0f, state->GetWeight());
                Quaternionf d = Conjugate(curve->GetKey(0).value) * curve->EvaluateClamped(state->GetWrappedTime());
                // d and -d are the same rotation; the one with w at or above 0 lies on the shorter
                // way from identity.
                if (d.w < 0.0f)
                    d = d * -1.0f;
                // Blends from identity towards d by w, then normalises. For 90 degrees about y, d
                // is (0, 0.707, 0, 0.707); at w 0.5 this gives (0, 0.354, 0, 0.854), normalised to
                // (0, 0.383, 0, 0.924), which is 45 degrees.
                r = r * IdentityOrNormalized(Quaternionf{w * d.x, w * d.y, w * d.z, 1.0f + w * (d.w - 1.0f)});
            }
            if (any)
                target = IdentityOrNormalized(r);
            continue;
        }
        Vector3f& target = *static_cast<Vector3f*>(record.targetAddress);
        Vector3f v = target;
        for (AnimationState* state : additive)
        {
            AnimationCurveVec3* curve = state->GetCurves() ? static_cast<AnimationCurveVec3*>(state->GetCurves()[j]) : nullptr;
            if (!curve)
                continue;
            any = true;
            const float w = std::min(1.0f, state->GetWeight());
            const Vector3f now = curve->EvaluateClamped(state->GetWrappedTime());
            const Vector3f first = curve->GetKey(0).value;
            v = AddScaled(v, Vector3f{now.x - first.x, now.y - first.y, now.z - first.z}, w);
        }
        if (any)
        {
            target = v;
            if (kind == kBindTransformScale)
                static_cast<Transform*>(record.targetObject)->RecalculateScaleKind();
        }
    }
}

void Animation::SampleAndBlend()
{
    // Comes first, since a lost target sets the rebind bit tested next. Rebuilding and sorting
    // both zero the active count, so UpdateActiveStates has to follow them.
    ValidateBindings();
    if (m_DirtyMask & kAnimationRebindDirty)
        RebuildBindings();
    if (m_DirtyMask & kAnimationLayersDirty)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    if (!UpdateActiveStates())
        BlendGeneral();
    else if (m_ActiveStateCount != 0)
        BlendMasked();
    BlendAdditive();
    const unsigned flags = unsigned(m_TransformChangeMask) | (m_AnimatePhysics ? 0x10u : 0u);
    // Sent after both the weighted and the additive pass, so listeners see the finished values.
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(flags);
}
