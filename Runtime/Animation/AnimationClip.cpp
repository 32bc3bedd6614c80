/*
 * Moves an animation clip between memory and its stored form, answers questions about its time
 * span and edits its legacy curves at run time. AnimationClip::Transfer is one template for
 * reading, writing, type trees and remapping; its helpers check stored counts before they
 * allocate, and a read that ran past the end leaves the clip without curves and events. The muscle
 * data lives in m_ClipAllocator, so the pointer, its size and the allocator are reset together.
 * SetCurve, ClearCurves and AddRuntimeEvent finish by notifying the clip's users, resetting
 * m_CachedRange and calling one callback shared by all clips; EnsureQuaternionContinuity makes
 * only that last call.
 */
#include "Animation/AnimationClip.h"
#include "Animation/CurveEditing.h"

#include "Meshes/CompressedMesh.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
AnimationClip::ClipChangedCallback gClipChangedCallback = nullptr;

// Start above stop marks a range that is not computed yet. It is also the neutral start for
// widening: the first real range, say (0.5, 2), replaces both ends through min and max.
const std::pair<float, float> kNoClipRange(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
// Meta flag of vector values in type trees.
const uint32_t kClipVectorValueFlag = 0x200000;

// Least stored bytes of one element of each stored list, for the reader's count check.
const size_t kStoredQuaternionCurveSize = 4 * 4;  // key count, two wrap modes, path length
const size_t kStoredVector3CurveSize = 4 * 4;
const size_t kStoredFloatCurveSize = 4 * 5 + 8;   // with the attribute, class ID and script
const size_t kStoredPPtrCurveSize = 4 * 4 + 8;
const size_t kStoredCompressedCurveSize = 52;
const size_t kStoredEventSize = 4 * 7 + 8;
const size_t kStoredGenericBindingSize = 20;

// The reader copies stored bytes straight over an array of keys, so padding or one more member
// would shift each key after the first. A changed layout has to fail the build here.
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40 && sizeof(KeyframeTpl<Quaternionf>) == 52 && sizeof(Keyframe) == 16,
              "keys are read as the blocks they are stored as");

// A curve's keys: read as one checked block of stored keys; the other kinds go through the
// curve's own transfer.
template<class TransferFunction, class T>
void TransferClipCurveKeys(TransferFunction& transfer, KeyframeCurve<T>& curve, const char* name)
{
    if constexpr (TransferFunction::IsReading())
    {
        // The read goes by position: key count, raw keys, then the two wrap modes. The name
        // argument serves only the other branch.
        uint32_t count = 0;
        transfer.Transfer(count, "size");
        std::vector<KeyframeTpl<T>> keys;
        // A refused count leaves the key array empty, so nothing is allocated for it and the curve
        // is assigned no keys.
        if (transfer.CheckCount(count, sizeof(KeyframeTpl<T>)))
        {
            keys.resize(count);
            transfer.ReadBytes(keys.data(), size_t(count) * sizeof(KeyframeTpl<T>));
        }
        // Both start at clamp, so the curve gets a defined wrap mode even if the reads below leave
        // them untouched.
        int32_t preInfinity = kCurveWrapClamp;
        int32_t postInfinity = kCurveWrapClamp;
        transfer.Transfer(preInfinity, "m_PreInfinity");
        transfer.Transfer(postInfinity, "m_PostInfinity");
        curve.Assign(keys.data(), keys.data() + keys.size());
        curve.SetPreInfinityInternal(preInfinity);
        curve.SetPostInfinityInternal(postInfinity);
    }
    else
        transfer.Transfer(curve, name);
}

// A stored list: its count passes the reader's check against the least stored size of an
// element before any element is made; the other kinds transfer the list as it is.
template<class TransferFunction, class List>
void TransferClipList(TransferFunction& transfer, List& list, const char* name, size_t storedElementSize, uint32_t metaFlags = 1)
{
    // metaFlags counts only on the non-reading path; storedElementSize counts only here.
    if constexpr (TransferFunction::IsReading())
    {
        uint32_t count = 0;
        transfer.Transfer(count, "size");
        if (!transfer.CheckCount(count, storedElementSize))
        {
            list.clear();
            return;
        }
        list.resize(count);
        for (auto& element : list)
        {
            // Past the end there is nothing left to fill elements with. If the data ends inside
            // the second of three elements, the third is not transferred, and
            // AnimationClip::Transfer later discards the whole set.
            if (transfer.GetReader().IsPastEnd())
                break;
            transfer.Transfer(element, "data");
        }
    }
    else
        transfer.Transfer(list, name, metaFlags);
}

// The bounds with both vectors marked as vector values in type trees.
template<class TransferFunction>
void TransferClipBounds(TransferFunction& transfer, AABB& bounds)
{
    // The enclosing node exists only in the type tree. For the other kinds the bounds are just the
    // two vectors, one after the other.
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.OpenNode("m_Bounds", "AABB", &bounds, 0);
    transfer.Transfer(bounds.m_Center, "m_Center", kClipVectorValueFlag);
    transfer.Transfer(bounds.m_Extent, "m_Extent", kClipVectorValueFlag);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.CloseNode();
}

// Adapter that gives a GenericBinding a stored form. It only borrows the binding, which must
// outlive the transfer.
struct StoredGenericBinding
{
    GenericBinding* binding;
    static const char* GetTypeString() { return "GenericBinding"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(binding->path, "path");
        transfer.Transfer(binding->attribute, "attribute");
        // The binding keeps its script as a bare instance ID. Going through a temporary reference
        // lets the transfer treat it as an object reference, and the resulting ID is written back
        // afterwards.
        PPtr<Object> script(binding->script);
        transfer.Transfer(script, "script");
        binding->script = script.GetInstanceID();
        transfer.Transfer(binding->classID, "classID");
        transfer.Transfer(binding->customType, "customType");
        transfer.Transfer(binding->isPPtrCurve, "isPPtrCurve");
    }
};

template<class TransferFunction>
void TransferClipBindingConstant(TransferFunction& transfer, AnimationClipBindingConstant& constant)
{
    // A type tree needs the shape of one element, not the contents, so a stack binding stands for
    // the list and the real bindings are not visited. The return keeps the element loop below from
    // adding nodes of its own.
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.OpenNode("m_ClipBindingConstant", "AnimationClipBindingConstant", &constant, 0);
        transfer.OpenNode("genericBindings", "vector", &constant.genericBindings, 0);
        transfer.OpenArrayNode("Array", "Array", nullptr, 0);
        GenericBinding element;
        StoredGenericBinding stored{&element};
        transfer.Transfer(stored, "data");
        transfer.CloseArrayNode();
        transfer.CloseNode();
        transfer.Transfer(constant.pptrCurveMapping, "pptrCurveMapping");
        transfer.CloseNode();
        return;
    }
    if constexpr (TransferFunction::IsReading())
    {
        uint32_t count = 0;
        transfer.Transfer(count, "size");
        // A refused count becomes zero, which empties the list and makes the element loop below do
        // nothing.
        if (!transfer.CheckCount(count, kStoredGenericBindingSize))
            count = 0;
        constant.genericBindings.resize(count);
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        // The count is written by hand because the elements go through the adapter one at a time;
        // it has to come first, as the reader sizes the list from it.
        uint32_t count = uint32_t(constant.genericBindings.size());
        transfer.Transfer(count, "size");
    }
    for (GenericBinding& binding : constant.genericBindings)
    {
        StoredGenericBinding stored{&binding};
        transfer.Transfer(stored, "data");
    }
    TransferClipList(transfer, constant.pptrCurveMapping, "pptrCurveMapping", 8, 0);
}
} // namespace

template<class TransferFunction> void QuaternionCurve::Transfer(TransferFunction& transfer)
{
    TransferClipCurveKeys(transfer, curve, "curve");
    transfer.Transfer(path, "path");
}

template<class TransferFunction> void Vector3Curve::Transfer(TransferFunction& transfer)
{
    TransferClipCurveKeys(transfer, curve, "curve");
    TRANSFER(path);
}

template<class TransferFunction> void FloatCurve::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, and the keys are read by position. Moving a
    // line would make existing data unreadable.
    TransferClipCurveKeys(transfer, curve, "curve");
    TRANSFER(attribute);
    TRANSFER(path);
    TRANSFER(classID);
    TRANSFER(script);
}

template<class TransferFunction> void PPtrKeyframe::Transfer(TransferFunction& transfer)
{
    TRANSFER(time);
    TRANSFER(value);
}

template<class TransferFunction> void PPtrCurve::Transfer(TransferFunction& transfer)
{
    // 12 is the least stored size of one key used for the count check: the four-byte time and at
    // least eight bytes for the reference.
    TransferClipList(transfer, curve, "curve", 12, 0);
    TRANSFER(attribute);
    TRANSFER(path);
    TRANSFER(classID);
    TRANSFER(script);
}

namespace
{
void InitializeAnimationClipClass()
{
    // Lets data that names the field m_UseCompression fill m_Compressed, the name used by
    // Transfer.
    RegisterFieldNameConversion("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldNameConversion("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(AnimationClip, &InitializeAnimationClipClass, nullptr, nullptr)

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode), m_ClipAllocator(4096), m_CachedRange(kNoClipRange)
{
    // The class declaration gives m_Bounds no default value, so a new clip gets its empty box at
    // the origin here.
    m_Bounds.m_Center = Vector3f{0.0f, 0.0f, 0.0f};
    m_Bounds.m_Extent = Vector3f{0.0f, 0.0f, 0.0f};
}

AnimationClip::~AnimationClip()
{
    // This has to run while m_AnimationStates still holds its states, because the callback
    // receives that list. It gets null for the clip, so it cannot keep a pointer to an object that
    // is going away.
    CallClipChanged(true);
    DropMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.pptrCurveMapping.clear();
    m_Events.clear();
    m_PPtrCurves.clear();
    m_FloatCurves.clear();
    m_ScaleCurves.clear();
    m_PositionCurves.clear();
    m_RotationCurves.clear();
    // The front state is taken anew each time because RemoveFromList changes the list being
    // walked. The loop ends only because each call takes that state off this list.
    while (!m_AnimationStates.empty())
        m_AnimationStates.front()->RemoveFromList();
    m_ClipAllocator.Reset();
}

void AnimationClip::SetClipChangedCallback(ClipChangedCallback callback)
{
    // There is one callback for all clips: a new one replaces the last, and null turns the calls
    // off.
    gClipChangedCallback = callback;
}

void AnimationClip::CallClipChanged(bool destroying)
{
    if (gClipChangedCallback)
        gClipChangedCallback(destroying ? nullptr : this, m_AnimationStates);
}

void AnimationClip::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    NotifyUsers(kOnDidModifyMotion);
    // The range is forgotten before the callback, so a listener that asks for GetRange or
    // GetLength there gets values from the loaded data.
    m_CachedRange = kNoClipRange;
    CallClipChanged(false);
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    // Keeps the type among the values that IsLegacy (1) and IsAnimatorClip (2 and 3) cover between
    // them. A stored 0 or 7, for example, becomes 1.
    if (m_AnimationType != 1 && m_AnimationType != 2 && m_AnimationType != 3)
    {
        DropMuscleClip();
        m_AnimationType = 1;
    }
}

// The muscle record is released with the allocator's memory, not deleted on its own, so the
// pointer is cleared first and any pointer taken earlier from GetRuntimeAsset is dead afterwards.
// The bindings describe the curves of that record and go with it.
void AnimationClip::DropMuscleClip()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.genericBindings.shrink_to_fit();
    m_ClipBindingConstant.pptrCurveMapping.clear();
    m_ClipBindingConstant.pptrCurveMapping.shrink_to_fit();
}

void AnimationClip::ClipWasModified(bool dropMuscleClip)
{
    if (dropMuscleClip)
        DropMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    m_CachedRange = kNoClipRange;
    CallClipChanged(false);
}

motivo::ClipMuscleConstant* AnimationClip::GetRuntimeAsset() const
{
    // The pointer alone does not prove that there is muscle data: PrepareMuscleClip makes a
    // default record for any clip that is read or written. A stored size of zero tells such a
    // placeholder from real data.
    return m_MuscleClip && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

std::pair<float, float> AnimationClip::GetRange()
{
    // The sentinel means not computed, so a clip is scanned once and then answered from the cache
    // until a change puts the sentinel back.
    if (m_CachedRange != kNoClipRange)
        return m_CachedRange;
    float start = kNoClipRange.first;
    float stop = kNoClipRange.second;
    // Grows the range to cover another one. Keys over (0, 1.5) and an event at 2 give (0, 2).
    auto widen = [&](std::pair<float, float> range) {
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    };
    for (const QuaternionCurve& record : m_RotationCurves)
        widen(record.curve.GetRange());
    for (const Vector3Curve& record : m_PositionCurves)
        widen(record.curve.GetRange());
    for (const Vector3Curve& record : m_ScaleCurves)
        widen(record.curve.GetRange());
    for (const FloatCurve& record : m_FloatCurves)
        widen(record.curve.GetRange());
    // An object key holds its value rather than blending, so the last one is given one sample of
    // duration: at 60 samples per second a last key at 2 ends near 2.017. A sample rate of 0 makes
    // the stop infinite, which WrapTime handles. The first and last keys are taken as the earliest
    // and latest.
    for (const PPtrCurve& record : m_PPtrCurves)
        if (!record.curve.empty())
            widen({record.curve.front().time, record.curve.back().time + 1.0f / m_SampleRate});
    // Reading only the two ends relies on the events being in time order, which AddRuntimeEvent
    // keeps when it inserts.
    if (!m_Events.empty())
        widen({m_Events.front().time, m_Events.back().time});
    // Both ends are untouched only if nothing widened the range. Such a clip reports one second
    // instead of passing infinities to its callers.
    if (start == kNoClipRange.first && stop == kNoClipRange.second)
        start = 0.0f, stop = 1.0f;
    m_CachedRange = {start, stop};
    return m_CachedRange;
}

float AnimationClip::GetLength()
{
    if (!IsLegacy() && m_MuscleClip)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    // This is the end time, not the duration: keys from 1 to 3 give a length of 3, since playback
    // is measured from 0.
    return GetRange().second;
}

float AnimationClip::WrapTime(float time, int wrapMode)
{
    // 0 asks for the clip's own mode. If that is 0 as well, the time falls through to the last
    // return unchanged.
    if (wrapMode == 0)
        wrapMode = m_WrapMode;
    const float length = GetLength();
    if (wrapMode == 1 || wrapMode == 8)
        return std::clamp(time, 0.0f, length);
    // A length of 0 would divide by zero below, and a NaN or infinite time has no place in a
    // cycle. The two cyclic modes answer 0; the others hand the time back.
    if (length <= 0.0f || !std::isfinite(time))
        return wrapMode == 2 || wrapMode == 4 ? 0.0f : time;
    // A clip without end (a reference curve at a stored sample rate of 0) never wraps.
    if (!std::isfinite(length))
        return time;
    if (wrapMode == 2)
    {
        // floor, unlike truncation, also brings negative times into the cycle. With length 2, time
        // 5 gives 5 - 2 * 2 = 1, and time -0.5 gives -0.5 + 2 = 1.5.
        const float wrapped = time - std::floor(time / length) * length;
        // Rounding can land exactly on the length: a tiny negative time plus 2 may come out as 2.
        // That is the start of the next cycle, so it becomes 0.
        return wrapped >= length ? 0.0f : wrapped;
    }
    if (wrapMode == 4)
    {
        // One cycle runs forward and back, so it is twice the length. With length 2, time 5 wraps
        // to 1 and stays 1, while time 7 wraps to 3, lies on the way back and gives 4 - 3 = 1.
        const float period = 2.0f * length;
        float wrapped = time - std::floor(time / period) * period;
        if (wrapped >= period)
            wrapped = 0.0f;
        return wrapped > length ? period - wrapped : wrapped;
    }
    return time;
}

void AnimationClip::PrepareMuscleClip(size_t reservation)
{
    // An existing record is kept, so writing a clip with muscle data does not replace it and
    // repeated calls do nothing.
    if (m_MuscleClip)
        return;
    // The block is added before the record is made, so that the record and the data transferred
    // into it can come from it. A reservation of zero adds no block.
    if (reservation)
        m_ClipAllocator.AddBlock(reservation);
    m_MuscleClip = motivo::CreateClipMuscleConstant(m_ClipAllocator);
}

void AnimationClip::ClearCurvesAfterFailedRead()
{
    // Lists may be partly filled when the data ends early, so none of them is kept. Sample rate,
    // wrap mode, bounds and type are left as they were read.
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    m_Events.clear();
    DropMuscleClip();
    LogMessage(FormatString("The animation clip '%s' does not fit its stored data; it is loaded without curves.", GetName()).c_str(), 0, "",
               __LINE__, kLogModeError, GetInstanceID(), 0);
}

// Remapping visits only the clip's references: curve scripts, object keys, bindings' scripts,
// the object curve mapping and the events' object parameters.
template<class TransferFunction> void AnimationClip::TransferReferences(TransferFunction& transfer)
{
    // Rotation, position and scale curves hold no object references and are skipped. A reference
    // added to the clip's data must also be visited here, or remapping leaves it pointing at its
    // old ID.
    for (FloatCurve& record : m_FloatCurves)
        transfer.Transfer(record.script, "script");
    for (PPtrCurve& record : m_PPtrCurves)
    {
        for (PPtrKeyframe& key : record.curve)
            transfer.Transfer(key.value, "value");
        transfer.Transfer(record.script, "script");
    }
    for (GenericBinding& binding : m_ClipBindingConstant.genericBindings)
    {
        PPtr<Object> script(binding.script);
        transfer.Transfer(script, "script");
        binding.script = script.GetInstanceID();
    }
    for (PPtr<Object>& reference : m_ClipBindingConstant.pptrCurveMapping)
        transfer.Transfer(reference, "data");
    for (AnimationEvent& event : m_Events)
        transfer.Transfer(event.objectReferenceParameter, "objectReferenceParameter");
}

// Rotation curves are stored plainly or, in a compressed clip, in their compressed form beside an
// empty plain list; reading takes whichever the clip's flag names, writing compresses (with one
// warning for negative key times, which the compressed form does not keep).
template<class TransferFunction> void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    typedef std::vector<CompressedAnimationCurve> CompressedCurves;
    if constexpr (TransferFunction::IsReading())
    {
        if (m_Compressed)
        {
            QuaternionCurves ignored;
            // The plain list is part of the stored layout even in a compressed clip. It has to be
            // read to bring the reader to the compressed list, and its contents are dropped.
            TransferClipList(transfer, ignored, "m_RotationCurves", kStoredQuaternionCurveSize);
            CompressedCurves compressed;
            TransferClipList(transfer, compressed, "m_CompressedRotationCurves", kStoredCompressedCurveSize);
            m_RotationCurves.clear();
            m_RotationCurves.resize(compressed.size());
            // A curve that cannot be expanded still keeps its place and its path, so the list
            // matches the stored one in count and order.
            for (size_t i = 0; i < compressed.size(); ++i)
                if (!compressed[i].ToCurve(m_RotationCurves[i]))
                    m_RotationCurves[i].path = compressed[i].m_Path;
        }
        else
        {
            TransferClipList(transfer, m_RotationCurves, "m_RotationCurves", kStoredQuaternionCurveSize);
            CompressedCurves ignored;
            // Read only to move past it; without this the position curves would start at the wrong
            // byte.
            TransferClipList(transfer, ignored, "m_CompressedRotationCurves", kStoredCompressedCurveSize);
        }
    }
    else
    {
        // Both lists are always transferred, so the layout does not depend on the flag. Only
        // writing a compressed clip fills the second; type trees see it empty.
        QuaternionCurves empty;
        CompressedCurves compressed;
        if constexpr (TransferFunction::IsWriting())
        {
            if (m_Compressed)
            {
                bool warned = false;
                compressed.resize(m_RotationCurves.size());
                for (size_t i = 0; i < m_RotationCurves.size(); ++i)
                {
                    const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
                    // Only the first key is tested, as it is the earliest. The small margin lets
                    // rounding noise through: -0.000001 gives no warning, -0.5 does.
                    if (!warned && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -0.00001f)
                    {
                        warned = true;
                        LogMessage(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                                                "negative time keys are not supported in compressed animation clips!",
                                                GetName())
                                       .c_str(),
                                   0, "", __LINE__, kLogModeLog, GetInstanceID(), 0);
                    }
                    compressed[i].FromCurve(m_RotationCurves[i]);
                }
            }
        }
        transfer.Transfer(m_Compressed ? empty : m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    }
}

// The muscle clip lands in one block of its stored size; what the block may hold is bounded by
// what is left to read (each stored byte makes at most one byte in memory, beside the fixed
// records), so a hostile size reserves nothing more.
template<class TransferFunction> void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    size_t reservation = m_MuscleClipSize;
    if constexpr (TransferFunction::IsReading())
    {
        const size_t fixedRecords = sizeof(motivo::ClipMuscleConstant) + sizeof(motivo::Clip) + sizeof(motivo::ValueArrayConstant) + 256;
        // If the size claims 1,000,000 bytes but 5,000 are left, the reservation is 5,000 plus
        // fixedRecords. m_MuscleClipSize itself keeps the stored value.
        const size_t bound = transfer.GetReader().RemainingInRange() + fixedRecords;
        if (reservation > bound)
            reservation = bound;
    }
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        // The type tree is described from a stack record, so building one does not give the clip a
        // muscle record.
        motivo::ClipMuscleConstant temporary;
        motivo::ClipMuscleConstantField field{&temporary, &m_ClipAllocator};
        transfer.Transfer(field, "m_MuscleClip");
    }
    else
    {
        // A clip without muscle data gets a default record here, so the field is present in the
        // layout for legacy clips too. Its size stays 0 and GetRuntimeAsset still returns null.
        PrepareMuscleClip(reservation);
        if (m_MuscleClip)
        {
            motivo::ClipMuscleConstantField field{m_MuscleClip, &m_ClipAllocator};
            transfer.Transfer(field, "m_MuscleClip");
        }
    }
}

template<class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(4);
    // Remapping changes references only, so it leaves before the plain values, the compression of
    // curves and the muscle record are touched.
    if constexpr (TransferFunction::IsRemapping())
    {
        TransferReferences(transfer);
        return;
    }
    else
    {
        transfer.Transfer(m_AnimationType, "m_AnimationType");
        // Must come before the rotation curves: TransferRotationCurves decides from this flag
        // which of the two stored lists to use.
        transfer.Transfer(m_Compressed, "m_Compressed", 0x10);
        transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", 0x10);
        // The two flags above are single bytes; the padding puts the list count that follows back
        // on the stored alignment.
        transfer.Align();
        TransferRotationCurves(transfer);
        TransferClipList(transfer, m_PositionCurves, "m_PositionCurves", kStoredVector3CurveSize);
        TransferClipList(transfer, m_ScaleCurves, "m_ScaleCurves", kStoredVector3CurveSize);
        TransferClipList(transfer, m_FloatCurves, "m_FloatCurves", kStoredFloatCurveSize);
        TransferClipList(transfer, m_PPtrCurves, "m_PPtrCurves", kStoredPPtrCurveSize);
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        TransferClipBounds(transfer, m_Bounds);
        // The size goes first because TransferMuscleClip bases its reservation on it.
        transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
        TransferMuscleClip(transfer);
        TransferClipBindingConstant(transfer, m_ClipBindingConstant);
        TransferClipList(transfer, m_Events, "m_Events", kStoredEventSize);

        // The list readers stop quietly when the data runs out, so one test after the last field
        // catches a short read anywhere in the clip.
        if constexpr (TransferFunction::IsReading())
            if (transfer.GetReader().IsPastEnd())
                ClearCurvesAfterFailedRead();
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

// ---- Run-time changes

namespace
{
bool StartsWith(const std::string& text, const char* prefix)
{
    // compare limits itself to the text's length, so a text shorter than the prefix is simply
    // unequal: "m_Local" does not start with "m_LocalScale".
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The component a transform property's last letter names; -1 for any other letter.
int TransformComponentOf(const std::string& name, bool rotation)
{
    // An empty name is replaced by a null character because back() needs at least one.
    // "m_LocalPosition.y" gives 1, while the whole name "m_LocalRotation" ends in n and gives -1.
    switch (name.empty() ? '\0' : name.back())
    {
    case 'x':
        return 0;
    case 'y':
        return 1;
    case 'z':
        return 2;
    case 'w':
        return rotation ? 3 : -1;
    default:
        return -1;
    }
}

// The returned reference points into the list and lasts only until the list next grows or shrinks.
template<class List> typename List::value_type& FindOrAppendByPath(List& list, const std::string& path)
{
    for (auto& record : list)
        if (record.path == path)
            return record;
    list.push_back(typename List::value_type());
    list.back().path = path;
    return list.back();
}

// Erases the first record of the path; false when there is none.
template<class List> bool EraseByPath(List& list, const std::string& path)
{
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& record) { return record.path == path; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}
} // namespace

void AnimationClip::SetCurve(const std::string& path, int classID, const PPtr<MonoScript>& script, const std::string& name,
                             const AnimationCurve* curve)
{
    if (m_AnimationType != 1)
    {
        ErrorString("Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips");
        return;
    }
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    // The order matters: kind minus kRotationKind indexes the name and message tables below, so
    // their rows must follow rotation, position, scale.
    enum Kind { kFloatKind, kRotationKind, kPositionKind, kScaleKind } kind = kFloatKind;
    if (classID == Transform::kClassID)
    {
        // Only the start of the name is compared, so "m_LocalRotation.x" and "localRotation.x"
        // both land here. Transform names matching none of the prefixes stay float curves.
        if (StartsWith(name, "m_LocalRotation") || StartsWith(name, "localRotation"))
            kind = kRotationKind;
        else if (StartsWith(name, "m_LocalPosition") || StartsWith(name, "localPosition"))
            kind = kPositionKind;
        else if (StartsWith(name, "m_LocalScale") || StartsWith(name, "localScale"))
            kind = kScaleKind;
    }
    if (kind == kFloatKind)
    {
        auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& record) {
            // All four parts identify a float curve; the same attribute on two different scripts
            // at one path gives two separate curves.
            return record.classID == classID && record.path == path && record.attribute == name && record.script == script;
        });
        if (!curve)
        {
            // Removing a curve that is not there changes nothing, so the muscle data stays and
            // nobody is notified.
            if (found == m_FloatCurves.end())
                return;
            m_FloatCurves.erase(found);
        }
        else
        {
            if (found == m_FloatCurves.end())
            {
                m_FloatCurves.push_back(FloatCurve());
                // push_back may move the list's storage, so the iterator is taken again before it
                // is used.
                found = m_FloatCurves.end() - 1;
                found->path = path;
                found->attribute = name;
                found->classID = classID;
                found->script = script;
            }
            found->curve = *curve;
        }
        ClipWasModified(true);
        return;
    }
    static const char* const kWholeNames[][2] = {
        {"m_LocalRotation", "localRotation"}, {"m_LocalPosition", "localPosition"}, {"m_LocalScale", "localScale"}};
    static const char* const kRemovalMessages[] = {
        "Can't remove individual animation rotation curve %s you must remove the entire animation curve with m_LocalRotation.",
        "Can't remove individual position animation curve %s you must remove the entire animation curve with m_LocalPosition.",
        "Can't remove individual scale animation curve %s you must remove the entire animation curve with m_LocalScale."};
    const int kindIndex = kind - kRotationKind;
    if (!curve)
    {
        // One record holds all components of a path, so a single component cannot be taken out. A
        // null curve for "m_LocalPosition.x" is reported and the record is left as it is.
        if (name != kWholeNames[kindIndex][0] && name != kWholeNames[kindIndex][1])
        {
            ErrorStringMsg(kRemovalMessages[kindIndex], name.c_str());
            return;
        }
        Vector3Curves& vectors = kind == kPositionKind ? m_PositionCurves : m_ScaleCurves;
        // For a rotation the vector list chosen above goes unused. Users are told only if a record
        // was really erased.
        if (kind == kRotationKind ? EraseByPath(m_RotationCurves, path) : EraseByPath(vectors, path))
            ClipWasModified(true);
        return;
    }
    const int component = TransformComponentOf(name, kind == kRotationKind);
    if (kind == kRotationKind)
    {
        // Components set one after another at the same path meet in one record: x, then y, then z
        // and w each merge into the curve the earlier calls built.
        QuaternionCurve& record = FindOrAppendByPath(m_RotationCurves, path);
        if (component >= 0)
            CombineFloatCurveIntoQuaternionCurve(*curve, component, record.curve);
    }
    else
    {
        Vector3Curve& record = FindOrAppendByPath(kind == kPositionKind ? m_PositionCurves : m_ScaleCurves, path);
        if (component >= 0)
            CombineFloatCurveIntoVector3Curve(*curve, component, record.curve);
    }
    if (component < 0)
        ErrorString(("Can't assign curve because " + name + " is not a valid Transform property.").c_str());
    ClipWasModified(true);
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    // The events were kept, so the next GetRange covers them alone, or gives (0, 1) if there are
    // none.
    ClipWasModified(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    // The leading :: in the call is needed: inside this method the plain name finds the member,
    // which takes no arguments.
    for (QuaternionCurve& record : m_RotationCurves)
        ::EnsureQuaternionContinuity(record.curve);
    CallClipChanged(false);
}

void AnimationClip::AddRuntimeEvent(const AnimationEvent& event)
{
    // The search needs the events sorted by time, and inserting at its result keeps them so. With
    // events at 1, 2 and 2, a new one at 2 goes to index 1, ahead of its equals.
    auto at = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                               [](const AnimationEvent& existing, float time) { return existing.time < time; });
    AnimationEvent copy = event;
    // The clip's copy must not carry over the state that was firing the caller's event.
    copy.firingState = nullptr;
    m_Events.insert(at, copy);
    // These are the steps of ClipWasModified(false): events are held apart from the muscle clip,
    // so its data is kept.
    NotifyUsers(kOnDidModifyMotion);
    m_CachedRange = kNoClipRange;
    CallClipChanged(false);
}

void AnimationClip::GetStats(AnimationClipStats& stats) const
{
    stats = AnimationClipStats();
    stats.size = int32_t(m_MuscleClipSize);
    // Without muscle data the bindings are not counted, and each field but the size stays 0.
    if (!m_MuscleClip || m_MuscleClipSize == 0)
        return;
    for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
    {
        // The total counts each binding, while a transform binding whose attribute is not 1, 2 or
        // 3 adds to no other count. The separate counts can therefore sum to less than the total.
        ++stats.totalCurves;
        if (binding.classID == Transform::kClassID)
        {
            // The comparison adds 1 when true and 0 when false, so one binding raises at most one
            // of the three.
            stats.positionCurves += binding.attribute == 1;
            stats.rotationCurves += binding.attribute == 2;
            stats.scaleCurves += binding.attribute == 3;
        }
        else if (binding.isPPtrCurve)
            ++stats.pptrCurves;
        else if (binding.classID == 95 && binding.customType == 8)
            ++stats.muscleCurves;
        else
            ++stats.genericCurves;
    }
    if (const motivo::Clip* clip = m_MuscleClip->m_Clip.Get())
    {
        // These three describe how the curves are stored and come from the clip's own data, not
        // from the bindings counted above.
        stats.constantCurves = int32_t(clip->m_ConstantClip.dataSize);
        stats.denseCurves = int32_t(clip->m_DenseClip.m_CurveCount);
        stats.streamedCurves = int32_t(clip->m_StreamedClip.curveCount);
    }
}
