/*
 * Carries a baked muscle clip through two forms: a stored stream and a position-independent copy.
 * One templated transfer covers the stream for describing its type tree, writing it and reading
 * it, with the branch picked at compile time; the BlobWriter overloads cover the copy. The helpers
 * at the top deal with fixed arrays, counted arrays and linked records, and take their memory from
 * the allocator passed down through the calls, to which it stays: nothing here frees a block. In
 * both forms the order of the calls is the format, so moving a call changes what is stored.
 */
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Clip/ClipBlobValues.h"

#include "Motivo/Memory/ChainedAllocator.h"

#include "Serialization/Blob/BlobWriter.h"
#include "Transfer/Transfer.h"

#include <cstring>
#include <new>
#include <type_traits>


namespace motivo
{
namespace
{
// Elements of a stored array that are plain 4-byte values go as one block of bytes.
template<class T> constexpr bool kMuscleBlockElement = std::is_same_v<T, float> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t>;

// Stored bytes of one element, for the reader's count check.
template<class T> constexpr size_t MuscleStoredSize()
{
    // A goal is stored as 12 four-byte values for its transform and 8 bytes for its two weights,
    // 56 in all. sizeof may also count alignment padding, which the stream does not hold, and a
    // size too large could make the check turn down a good count. A field added to HumanGoal has
    // to be added here too.
    if constexpr (std::is_same_v<T, HumanGoal>)
        return 12 * 4 + 8;
    else
        return sizeof(T);
}

// A fixed-capacity array: a count, then that many elements; the writer stores the capacity.
template<class TransferFunction, class T, size_t N>
void TransferMuscleStaticVector(TransferFunction& transfer, T (&data)[N], const char* name)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.OpenNode(name, "staticvector", data, 0);
        transfer.OpenArrayNode("Array", "Array", nullptr, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.CloseArrayNode();
        transfer.CloseNode();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        uint32_t count = N;
        transfer.Transfer(count, "size");
        for (T& element : data)
            transfer.Transfer(element, "data");
    }
    else if constexpr (TransferFunction::IsReading())
    {
        uint32_t count = 0;
        transfer.Transfer(count, "size");
        // A count that fails the check leaves the array with the values it had.
        if (!transfer.CheckCount(count, MuscleStoredSize<T>()))
            return;
        // With a capacity of 20, a stored count of 25 keeps 20 values and skips 5 * 4 = 20 bytes,
        // so the next field is still read from its own place. A stored count of 16 fills the first
        // 16 and leaves the last four as they were.
        const uint32_t kept = count < N ? count : uint32_t(N);
        if constexpr (kMuscleBlockElement<T>)
        {
            transfer.ReadBytes(data, size_t(kept) * sizeof(T));
            transfer.GetReader().Skip(size_t(count - kept) * sizeof(T));
        }
        else
        {
            // Elements with a layout of their own go through their transfer one at a time, since
            // their bytes in memory need not match the stream. The surplus loop below also stops
            // once the reader is past the end, so a large count cannot keep it running on a short
            // stream.
            for (uint32_t i = 0; i < kept; ++i)
                transfer.Transfer(data[i], "data");
            // What lies beyond the capacity is read and dropped.
            for (uint32_t i = kept; i < count && !transfer.GetReader().IsPastEnd(); ++i)
            {
                T surplus{};
                transfer.Transfer(surplus, "data");
            }
        }
    }
}

// A variable array: a count, then the elements, in memory a block of the allocator linked
// by an offset.
template<class TransferFunction, class T>
void TransferMuscleArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& link, const char* name, memory::Allocator& allocator)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.OpenNode(name, "vector", &count, 0);
        transfer.OpenArrayNode("Array", "Array", &count, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.CloseArrayNode();
        transfer.CloseNode();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        transfer.Transfer(count, "size");
        T* elements = link.Get();
        for (uint32_t i = 0; i < count && elements; ++i)
            transfer.Transfer(elements[i], "data");
    }
    else if constexpr (TransferFunction::IsReading())
    {
        uint32_t stored = 0;
        transfer.Transfer(stored, "size");
        // The pair is emptied before anything can fail, so each early return below leaves a zero
        // count with a null link, never a count without its elements.
        count = 0;
        link.Set(nullptr);
        if (stored == 0 || !transfer.CheckCount(stored, sizeof(T)))
            return;
        T* elements = static_cast<T*>(allocator.Allocate(size_t(stored) * sizeof(T), alignof(T)));
        if (!elements)
            return;
        if constexpr (kMuscleBlockElement<T>)
            transfer.ReadBytes(elements, size_t(stored) * sizeof(T));
        else
            for (uint32_t i = 0; i < stored; ++i)
            {
                // The allocator gives raw memory, so the element is constructed before its
                // transfer fills it. Block elements need no such step, as all their bytes are
                // overwritten.
                new (&elements[i]) T();
                transfer.Transfer(elements[i], "data");
            }
        // Link and count are set last, once the elements are filled in.
        link.Set(elements);
        count = stored;
    }
}

// Constructs the record in place, so it starts with its member defaults. Null from the allocator
// is passed on as null. No destructor is run for it here, so a record type should not own anything
// outside the allocator.
template<class T> T* NewMuscleRecord(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory ? new (memory) T() : nullptr;
}

// A linked record: in the stream its fields inline under "data"; reading and writing make a
// zeroed one first when the link is null.
template<class TransferFunction, class T, class Fields>
void TransferMuscleLink(TransferFunction& transfer, OffsetPtr<T>& link, const char* name, const char* type, memory::Allocator& allocator, Fields fields)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.OpenNode(name, "OffsetPtr", &link, 0);
        // Describing the layout needs an object to point at but no real record, so a local one
        // serves and the link is left alone.
        T temporary;
        transfer.OpenNode("data", type, &temporary, 0);
        fields(temporary);
        transfer.CloseNode();
        transfer.CloseNode();
    }
    else if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting())
    {
        // The stream has no mark for a null link and the reader expects the fields in any case,
        // which is why writing, too, may create a record and so change the clip. A record already
        // linked is filled in place, while the arrays inside it take new blocks on reading.
        if (link.IsNull())
            link.Set(NewMuscleRecord<T>(allocator));
        if (T* record = link.Get())
            fields(*record);
    }
}
} // namespace

// These three fields make up the 56 bytes that MuscleStoredSize gives for a goal.
template<class TransferFunction> void HumanGoal::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
    TRANSFER(m_WeightT);
    TRANSFER(m_WeightR);
}

template<class TransferFunction> void HandPose::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_GrabX);
    TransferMuscleStaticVector(transfer, m_DoFArray, "m_DoFArray");
    TRANSFER(m_Override);
    TRANSFER(m_CloseOpen);
    TRANSFER(m_InOut);
    TRANSFER(m_Grab);
}

// The goals go element by element through HumanGoal::Transfer, while the degrees of freedom are
// plain floats and are read as one block. Each fixed array has its own count in the stream, those
// inside the hands included.
template<class TransferFunction> void HumanPose::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_RootX);
    TRANSFER(m_LookAtPosition);
    TRANSFER(m_LookAtWeight);
    TransferMuscleStaticVector(transfer, m_GoalArray, "m_GoalArray");
    TRANSFER(m_LeftHandPose);
    TRANSFER(m_RightHandPose);
    TransferMuscleStaticVector(transfer, m_DoFArray, "m_DoFArray");
}

template<class TransferFunction> void ValueDelta::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Start);
    TRANSFER(m_Stop);
}

// Minus one marks a curve the clip lacks. Zero would not do, because it is a valid curve number:
// every unset entry would then sample the first curve.
ClipMuscleConstant::ClipMuscleConstant()
{
    for (int32_t& index : m_IndexArray)
        index = -1;
}

template<class TransferFunction> void ClipMuscleConstant::Transfer(TransferFunction& transfer, memory::Allocator& allocator)
{
    // This return does not discard the rest of the body, which is still compiled for the remapping
    // transfer. Every call below therefore has to be valid for that type as well.
    if constexpr (TransferFunction::IsRemapping())
        return; // no references inside
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    TRANSFER(m_DeltaPose);
    TRANSFER(m_StartX);
    TRANSFER(m_LeftFootStartX);
    TRANSFER(m_RightFootStartX);
    TRANSFER(m_MotionStartX);
    TRANSFER(m_MotionStopX);
    TRANSFER(m_AverageSpeed);
    TransferMuscleLink(transfer, m_Clip, "m_Clip", "Clip", allocator, [&](Clip& clip) {
        // The curve sets inside the clip have no templated transfer of their own, so their nodes
        // are opened and closed by hand, and only for the type tree. In the stream their fields
        // simply follow one another. Each open needs its close, or the later fields would land
        // under the wrong parent.
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.OpenNode("m_StreamedClip", "StreamedClip", &clip.m_StreamedClip, 0);
        // The word count is stored as the array's own count, so dataSize is not transferred as a
        // separate field. The same holds for the dense samples and the constant values.
        TransferMuscleArray(transfer, clip.m_StreamedClip.dataSize, clip.m_StreamedClip.data, "data", allocator);
        transfer.Transfer(clip.m_StreamedClip.curveCount, "curveCount");
        if constexpr (TransferFunction::IsBuildingTypeTree())
        {
            transfer.CloseNode();
            transfer.OpenNode("m_DenseClip", "DenseClip", &clip.m_DenseClip, 0);
        }
        DenseClip& dense = clip.m_DenseClip;
        transfer.Transfer(dense.m_FrameCount, "m_FrameCount");
        transfer.Transfer(dense.m_CurveCount, "m_CurveCount");
        transfer.Transfer(dense.m_SampleRate, "m_SampleRate");
        transfer.Transfer(dense.m_BeginTime, "m_BeginTime");
        TransferMuscleArray(transfer, dense.m_SampleArraySize, dense.m_SampleArray, "m_SampleArray", allocator);
        if constexpr (TransferFunction::IsBuildingTypeTree())
        {
            transfer.CloseNode();
            transfer.OpenNode("m_ConstantClip", "ConstantClip", &clip.m_ConstantClip, 0);
        }
        TransferMuscleArray(transfer, clip.m_ConstantClip.dataSize, clip.m_ConstantClip.data, "data", allocator);
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.CloseNode();
        TransferMuscleLink(transfer, clip.m_Binding, "m_Binding", "ValueArrayConstant", allocator, [&](ValueArrayConstant& values) {
            TransferMuscleArray(transfer, values.m_Count, values.m_ValueArray, "m_ValueArray", allocator);
        });
    });
    TRANSFER(m_StartTime);
    TRANSFER(m_StopTime);
    TRANSFER(m_OrientationOffsetY);
    TRANSFER(m_Level);
    TRANSFER(m_CycleOffset);
    TRANSFER(m_AverageAngularSpeed);
    // A stream with only 120 entries leaves the last 14 of a fresh record at -1, so those curves
    // count as absent rather than as curve 0.
    TransferMuscleStaticVector(transfer, m_IndexArray, "m_IndexArray");
    TransferMuscleArray(transfer, m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta", allocator);
    TRANSFER(m_Mirror);
    TRANSFER(m_LoopTime);
    TRANSFER(m_LoopBlend);
    TRANSFER(m_LoopBlendOrientation);
    TRANSFER(m_LoopBlendPositionY);
    TRANSFER(m_LoopBlendPositionXZ);
    TRANSFER(m_KeepOriginalOrientation);
    TRANSFER(m_KeepOriginalPositionY);
    TRANSFER(m_KeepOriginalPositionXZ);
    TRANSFER(m_HeightFromFeet);
    // The flags need not end on the stream's alignment, so it is restored here for whatever the
    // owner transfers next. Reading and writing both pass this point, which keeps them in step.
    transfer.Align();
}

// The template's body is visible only in this source file, so callers elsewhere, such as
// ClipMuscleConstantField, link against these four instances. A further kind of transfer needs its
// own line here.
template void ClipMuscleConstant::Transfer(BinaryWriteTransfer&, memory::Allocator&);
template void ClipMuscleConstant::Transfer(BinaryReadTransfer&, memory::Allocator&);
template void ClipMuscleConstant::Transfer(ReferenceRemapTransfer&, memory::Allocator&);
template void ClipMuscleConstant::Transfer(TypeTreeBuilder&, memory::Allocator&);

// The blob overloads name the members in the order they are declared, and a new member needs its
// call at the matching place. The length is written as a plain field, and the array call takes its
// element count from it.
void StreamedClip::Transfer(BlobWriter& writer)
{
    writer.Transfer(dataSize, "dataSize");
    writer.TransferArray(data, dataSize, "data");
    writer.Transfer(curveCount, "curveCount");
}

void DenseClip::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_FrameCount, "m_FrameCount");
    writer.Transfer(m_CurveCount, "m_CurveCount");
    writer.Transfer(m_SampleRate, "m_SampleRate");
    writer.Transfer(m_BeginTime, "m_BeginTime");
    writer.Transfer(m_SampleArraySize, "m_SampleArraySize");
    writer.TransferArray(m_SampleArray, m_SampleArraySize, "m_SampleArray");
}

void ConstantClip::Transfer(BlobWriter& writer)
{
    writer.Transfer(dataSize, "dataSize");
    writer.TransferArray(data, dataSize, "data");
}

// The three curve sets are held by value and so lie inside the clip's own layout; the binding is a
// link to a separate record.
void Clip::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_StreamedClip, "m_StreamedClip");
    writer.Transfer(m_DenseClip, "m_DenseClip");
    writer.Transfer(m_ConstantClip, "m_ConstantClip");
    writer.Transfer(m_Binding, "m_Binding");
}

void ClipMuscleConstant::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_DeltaPose, "m_DeltaPose");
    writer.Transfer(m_StartX, "m_StartX");
    writer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    writer.Transfer(m_RightFootStartX, "m_RightFootStartX");
    writer.Transfer(m_MotionStartX, "m_MotionStartX");
    writer.Transfer(m_MotionStopX, "m_MotionStopX");
    writer.Transfer(m_AverageSpeed, "m_AverageSpeed");
    writer.Transfer(m_Clip, "m_Clip");
    writer.Transfer(m_StartTime, "m_StartTime");
    writer.Transfer(m_StopTime, "m_StopTime");
    writer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    writer.Transfer(m_Level, "m_Level");
    writer.Transfer(m_CycleOffset, "m_CycleOffset");
    writer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    // No count goes before the entries, unlike in the stream: the array is a fixed part of the
    // struct, so its capacity is already known.
    for (int32_t& index : m_IndexArray)
        writer.Transfer(index, "data");
    writer.Transfer(m_ValueArrayDeltaCount, "m_ValueArrayDeltaCount");
    writer.TransferArray(m_ValueArrayDelta, m_ValueArrayDeltaCount, "m_ValueArrayDelta");
    // All ten flags are written under the same name, so only their place in this list tells them
    // apart. It has to stay in the order of the struct's declarations.
    bool* options[] = {&m_Mirror, &m_LoopTime, &m_LoopBlend, &m_LoopBlendOrientation, &m_LoopBlendPositionY, &m_LoopBlendPositionXZ,
                       &m_KeepOriginalOrientation, &m_KeepOriginalPositionY, &m_KeepOriginalPositionXZ, &m_HeightFromFeet};
    for (bool* option : options)
        writer.Transfer(*option, "option");
}

ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator)
{
    return NewMuscleRecord<ClipMuscleConstant>(allocator);
}
} // namespace motivo
