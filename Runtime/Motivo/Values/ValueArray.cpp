/*
 * Builds, frees, serializes, copies and blends sets of typed values, stored with one array per
 * kind. A constant table describes a set: entry i holds a type and a slot, and the slot indexes
 * the array of that kind. Storage and masks are sized by counting the table's entries, so table,
 * values and masks must come from matching tables for the indices to fit. Masks hold a flag per
 * slot for ints, floats, positions, quaternions and scales; bools and triggers share one array and
 * are left out of masked copies and blends. Most loops take their length from one operand and do
 * not check the others.
 */
#include "Motivo/Values/ValueArray.h"

#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/Allocator.h"

#include "Foundation/Math/SimdFloat4.h"
#include "Serialization/Blob/BlobWriter.h"

#include <cstring>
#include <new>

namespace motivo
{
using namespace math;

namespace
{
// The six count and array pairs of a value array or mask, in their order.
template<class Record> void TransferValueParts(Record& record, BlobWriter& writer)
{
    // The order of these calls and the names passed are what the writer sees, so changing either
    // can change the written data. Each count goes ahead of the array it measures. A mask sends
    // its bool pair too, although BuildValueMask puts no flags there.
    writer.Transfer(record.m_BoolCount, "m_BoolCount");
    writer.TransferArray(record.m_BoolValues, record.m_BoolCount, "m_BoolValues");
    writer.Transfer(record.m_IntCount, "m_IntCount");
    writer.TransferArray(record.m_IntValues, record.m_IntCount, "m_IntValues");
    writer.Transfer(record.m_FloatCount, "m_FloatCount");
    writer.TransferArray(record.m_FloatValues, record.m_FloatCount, "m_FloatValues");
    writer.Transfer(record.m_PositionCount, "m_PositionCount");
    writer.TransferArray(record.m_PositionValues, record.m_PositionCount, "m_PositionValues");
    writer.Transfer(record.m_QuaternionCount, "m_QuaternionCount");
    writer.TransferArray(record.m_QuaternionValues, record.m_QuaternionCount, "m_QuaternionValues");
    writer.Transfer(record.m_ScaleCount, "m_ScaleCount");
    writer.TransferArray(record.m_ScaleValues, record.m_ScaleCount, "m_ScaleValues");
}
} // namespace

void ValueArrayConstant::Transfer(BlobWriter& writer)
{
    writer.Transfer(m_Count, "m_Count");
    writer.TransferArray(m_ValueArray, m_Count, "m_ValueArray");
}

void ValueArray::Transfer(BlobWriter& writer)
{
    TransferValueParts(*this, writer);
}

// One template serves arrays and masks because both use the same member names, though a mask's
// elements are flags.
void ValueMask::Transfer(BlobWriter& writer)
{
    TransferValueParts(*this, writer);
}

namespace
{
// Allocates a record and constructs it in place, giving null when the allocator does. The cleanup
// after a failed build depends on T() leaving the part pointers null, since it also visits parts
// that were not reached.
template<class T> T* NewValueRecord(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T) < 4 ? 4 : alignof(T));
    return memory ? new (memory) T() : nullptr;
}

// count elements at the given alignment, each set to value; false when the allocator gives
// nothing (an empty part takes no memory and stays null).
template<class T> bool AllocateValuePart(uint32_t& count, OffsetPtr<T>& part, uint32_t wanted, size_t alignment, const T& value, memory::Allocator& allocator)
{
    // Count and pointer are cleared first and set again after every element is constructed, so a
    // failed allocation leaves an empty part and not a count without storage. An earlier array is
    // not freed here.
    count = 0;
    part.Set(nullptr);
    if (wanted == 0)
        return true;
    T* elements = memory::AllocateArray<T>(allocator, wanted, alignment);
    if (!elements)
        return false;
    for (uint32_t i = 0; i < wanted; ++i)
        new (&elements[i]) T(value);
    part.Set(elements);
    count = wanted;
    return true;
}

// Takes arrays of plain values: the memory is released without running element destructors.
// Clearing the pointer makes a second call on the same part do nothing.
template<class T> void FreeValuePart(OffsetPtr<T>& part, memory::Allocator& allocator)
{
    if (T* elements = part.Get())
        allocator.Deallocate(elements);
    part.Set(nullptr);
}

// Frees the parts of a value array or mask, then the record.
template<class Record> void FreeValueRecord(Record* record, memory::Allocator& allocator)
{
    if (!record)
        return;
    // The parts go before the record, because the record holds the pointers needed to find them.
    FreeValuePart(record->m_BoolValues, allocator);
    FreeValuePart(record->m_IntValues, allocator);
    FreeValuePart(record->m_FloatValues, allocator);
    FreeValuePart(record->m_PositionValues, allocator);
    FreeValuePart(record->m_QuaternionValues, allocator);
    FreeValuePart(record->m_ScaleValues, allocator);
    allocator.Deallocate(record);
}

// Serves two purposes: totals per kind when storage is sized, and the next free slot per kind
// while BuildValueArrayConstant numbers its entries.
struct ValueKindCounts
{
    uint32_t boolCount = 0, intCount = 0, floatCount = 0, positionCount = 0, quaternionCount = 0, scaleCount = 0;
};

// Must group types just as BuildValueArrayConstant does, or slots would run past the storage. Bool
// and trigger share one count, and an unlisted type takes no storage. The types float, bool,
// trigger, float give floatCount 2 and boolCount 2.
ValueKindCounts CountValueKinds(const ValueArrayConstant& constant)
{
    ValueKindCounts counts;
    const ValueConstant* entries = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
        switch (entries[i].m_Type)
        {
            case kBoolType:
            case kTriggerType: ++counts.boolCount; break;
            case kIntType: ++counts.intCount; break;
            case kFloatType: ++counts.floatCount; break;
            case kPositionType: ++counts.positionCount; break;
            case kQuaternionType: ++counts.quaternionCount; break;
            case kScaleType: ++counts.scaleCount; break;
            default: break;
        }
    return counts;
}

// Applies f(destinationPart, sourcePart, count) to the five maskable parts of two masks.
template<class F> void ForEachMaskPart(ValueMask& destination, const ValueMask& source, F f)
{
    // The destination's counts drive all five calls, so the source needs at least as many flags in
    // each part. The bool part is skipped.
    f(destination.m_IntValues.Get(), source.m_IntValues.Get(), destination.m_IntCount);
    f(destination.m_FloatValues.Get(), source.m_FloatValues.Get(), destination.m_FloatCount);
    f(destination.m_PositionValues.Get(), source.m_PositionValues.Get(), destination.m_PositionCount);
    f(destination.m_QuaternionValues.Get(), source.m_QuaternionValues.Get(), destination.m_QuaternionCount);
    f(destination.m_ScaleValues.Get(), source.m_ScaleValues.Get(), destination.m_ScaleCount);
}

// Copies as many elements as both sides have: with 3 in the source and 5 in the destination, the
// first 3 are replaced and the last 2 keep their values. A zero count skips memcpy, as an empty
// part may have a null pointer.
template<class T> void CopyValuePrefix(const OffsetPtr<T>& source, uint32_t sourceCount, OffsetPtr<T>& destination, uint32_t destinationCount)
{
    const uint32_t count = sourceCount < destinationCount ? sourceCount : destinationCount;
    if (count)
        std::memcpy(static_cast<void*>(destination.Get()), source.Get(), size_t(count) * sizeof(T));
}

// The count is the destination's at the callers here, so source and mask must reach at least that
// far. Slots with a clear flag keep their old value.
template<class T> void CopyValuePartMasked(const OffsetPtr<T>& source, OffsetPtr<T>& destination, uint32_t count, const OffsetPtr<bool>& mask)
{
    const T* from = source.Get();
    T* to = destination.Get();
    const bool* flags = mask.Get();
    for (uint32_t k = 0; k < count; ++k)
        if (flags[k])
            to[k] = from[k];
}

// Copies the value of source slot s.m_Index into destination slot d.m_Index when both entries
// are of one kind.
void CopyOneValue(const ValueConstant& s, const ValueArray& source, const ValueConstant& d, ValueArray& destination)
{
    // The types must be equal, not merely stored together: a trigger is not copied into a bool,
    // although both live in m_BoolValues.
    if (s.m_Type != d.m_Type)
        return;
    // The slots are used without a range check, so each entry must belong to the table its array
    // was built from.
    switch (d.m_Type)
    {
        case kFloatType: destination.m_FloatValues[d.m_Index] = source.m_FloatValues[s.m_Index]; break;
        case kIntType: destination.m_IntValues[d.m_Index] = source.m_IntValues[s.m_Index]; break;
        case kBoolType:
        case kTriggerType: destination.m_BoolValues[d.m_Index] = source.m_BoolValues[s.m_Index]; break;
        case kPositionType: destination.m_PositionValues[d.m_Index] = source.m_PositionValues[s.m_Index]; break;
        case kQuaternionType: destination.m_QuaternionValues[d.m_Index] = source.m_QuaternionValues[s.m_Index]; break;
        case kScaleType: destination.m_ScaleValues[d.m_Index] = source.m_ScaleValues[s.m_Index]; break;
        default: break;
    }
}
} // namespace

// ---- Constants

bool InitValueConstants(ValueArrayConstant& constant, uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    // Starts from an empty table, so a zero count or a failed allocation leaves count 0 and a null
    // pointer. The old pointer is overwritten without being freed; pass a constant that owns no
    // table.
    constant.m_Count = 0;
    constant.m_ValueArray.Set(nullptr);
    if (count == 0)
        return true;
    ValueConstant* entries = memory::AllocateArray<ValueConstant>(allocator, count, 4);
    if (!entries)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        new (&entries[i]) ValueConstant();
        entries[i].m_Type = type;
        // All entries have the same type here, so slot and entry number coincide: three floats get
        // slots 0, 1 and 2.
        entries[i].m_Index = i;
    }
    constant.m_ValueArray.Set(entries);
    constant.m_Count = count;
    return true;
}

// A null result means an allocation failed; the record is released if its table could not be made.
// A count of 0 is not a failure and gives a record with an empty table.
ValueArrayConstant* NewValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewValueRecord<ValueArrayConstant>(allocator);
    if (constant && !InitValueConstants(*constant, type, count, allocator))
    {
        allocator.Deallocate(constant);
        return nullptr;
    }
    return constant;
}

// Numbers the entries of each kind from 0 in the order they appear. The types float, bool,
// trigger, float get slots 0, 0, 1, 1, because the trigger continues the bool numbering. The order
// of types therefore fixes where each value lives in an array built by BuildValueArray.
ValueArrayConstant* BuildValueArrayConstant(const uint32_t* types, uint32_t count, memory::Allocator& allocator)
{
    // The none type is a placeholder; the loop below overwrites type and slot of every entry and
    // leaves the other members as constructed.
    ValueArrayConstant* constant = NewValueArrayConstant(kNoneType, count, allocator);
    if (!constant)
        return nullptr;
    ValueKindCounts slots;
    ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t* slot = nullptr;
        switch (types[i])
        {
            case kBoolType:
            case kTriggerType: slot = &slots.boolCount; break;
            case kIntType: slot = &slots.intCount; break;
            case kFloatType: slot = &slots.floatCount; break;
            case kPositionType: slot = &slots.positionCount; break;
            case kQuaternionType: slot = &slots.quaternionCount; break;
            case kScaleType: slot = &slots.scaleCount; break;
            default: break;
        }
        entries[i].m_Type = types[i];
        // An unlisted type gets slot 0 without using one up. CountValueKinds ignores such entries
        // too, so the two stay in step.
        entries[i].m_Index = slot ? (*slot)++ : 0;
    }
    return constant;
}

// Copies the first entries whole, with their slots, and cuts a count that is too large down to the
// source's. A shortened copy of a table from BuildValueArrayConstant still has gapless slots,
// because numbering follows entry order.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator)
{
    if (count > source.m_Count)
        count = source.m_Count;
    ValueArrayConstant* constant = NewValueArrayConstant(kNoneType, count, allocator);
    if (constant && count)
        std::memcpy(static_cast<void*>(constant->m_ValueArray.Get()), source.m_ValueArray.Get(), size_t(count) * sizeof(ValueConstant));
    return constant;
}

void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (!constant)
        return;
    FreeValuePart(constant->m_ValueArray, allocator);
    allocator.Deallocate(constant);
}

// Searches from the front, so the first of several entries with the same ID wins. The result is an
// entry number, not a slot. A null table and an unknown ID both give -1, the number that the map
// copies below treat as no match.
int32_t FindValueIndexByID(const ValueArrayConstant* constant, uint32_t id)
{
    if (!constant)
        return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return int32_t(i);
    return -1;
}

// ---- Arrays and masks

ValueArray* BuildValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArray* values = NewValueRecord<ValueArray>(allocator);
    if (!values)
        return nullptr;
    const ValueKindCounts counts = CountValueKinds(constant);
    // The chain stops at the first part that fails. Slots start at values that change nothing when
    // applied: zero for numbers and positions, identity for rotations, one for scales. The float4
    // parts are aligned to 16 bytes.
    const bool built = AllocateValuePart(values->m_BoolCount, values->m_BoolValues, counts.boolCount, 1, false, allocator) &&
                       AllocateValuePart(values->m_IntCount, values->m_IntValues, counts.intCount, 4, int32_t(0), allocator) &&
                       AllocateValuePart(values->m_FloatCount, values->m_FloatValues, counts.floatCount, 4, 0.0f, allocator) &&
                       AllocateValuePart(values->m_PositionCount, values->m_PositionValues, counts.positionCount, 16, float4(0, 0, 0, 0), allocator) &&
                       AllocateValuePart(values->m_QuaternionCount, values->m_QuaternionValues, counts.quaternionCount, 16, quatIdentity(), allocator) &&
                       AllocateValuePart(values->m_ScaleCount, values->m_ScaleValues, counts.scaleCount, 16, float4(1, 1, 1, 1), allocator);
    if (!built)
    {
        // Also frees a half-built record: the parts already made are released and the others are
        // null.
        FreeValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

void FreeValueArray(ValueArray* values, memory::Allocator& allocator)
{
    FreeValueRecord(values, allocator);
}

// Makes one flag per int, float, position, quaternion and scale slot, all clear at first, so a new
// mask selects nothing until it is filled or combined. Slots line up with those of a value array
// built from the same constant.
ValueMask* BuildValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueMask* mask = NewValueRecord<ValueMask>(allocator);
    if (!mask)
        return nullptr;
    const ValueKindCounts counts = CountValueKinds(constant);
    const bool built = AllocateValuePart(mask->m_IntCount, mask->m_IntValues, counts.intCount, 1, false, allocator) &&
                       AllocateValuePart(mask->m_FloatCount, mask->m_FloatValues, counts.floatCount, 1, false, allocator) &&
                       AllocateValuePart(mask->m_PositionCount, mask->m_PositionValues, counts.positionCount, 1, false, allocator) &&
                       AllocateValuePart(mask->m_QuaternionCount, mask->m_QuaternionValues, counts.quaternionCount, 1, false, allocator) &&
                       AllocateValuePart(mask->m_ScaleCount, mask->m_ScaleValues, counts.scaleCount, 1, false, allocator);
    if (!built)
    {
        FreeValueMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

void FreeValueMask(ValueMask* mask, memory::Allocator& allocator)
{
    FreeValueRecord(mask, allocator);
}

void FillValueMask(ValueMask& mask, bool flag)
{
    // Only the parts that have flags are looked up.
    auto fill = [flag](OffsetPtr<bool>& flags, uint32_t count) {
        // Sets count bytes to 0 or 1, which relies on a bool taking one byte.
        if (count)
            std::memset(flags.Get(), flag, count);
    };
    fill(mask.m_IntValues, mask.m_IntCount);
    fill(mask.m_FloatValues, mask.m_FloatCount);
    fill(mask.m_PositionValues, mask.m_PositionCount);
    fill(mask.m_QuaternionValues, mask.m_QuaternionCount);
    fill(mask.m_ScaleValues, mask.m_ScaleCount);
}

// Overwrites the flags up to the destination's counts; neither mask is resized.
void CopyValueMask(ValueMask& destination, const ValueMask& source)
{
    ForEachMaskPart(destination, source, [](bool* to, const bool* from, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k)
            to[k] = from[k];
    });
}

// Widens the destination to the slots selected in either mask, which gathers the slots that
// several masks touch.
void OrValueMask(ValueMask& destination, const ValueMask& source)
{
    ForEachMaskPart(destination, source, [](bool* to, const bool* from, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k)
            to[k] = to[k] || from[k];
    });
}

// Narrows the destination to the slots selected in both masks.
void AndValueMask(ValueMask& destination, const ValueMask& source)
{
    ForEachMaskPart(destination, source, [](bool* to, const bool* from, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k)
            to[k] = to[k] && from[k];
    });
}

// The mask is passed as both arguments to reuse the part walk, and the lambda ignores the second
// one.
void InvertValueMask(ValueMask& mask)
{
    ForEachMaskPart(mask, mask, [](bool* to, const bool*, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k)
            to[k] = !to[k];
    });
}

namespace
{
// Whether every one of count flags is set (a full mask lets the loops below run without tests).
bool AllFlagsSet(const bool* flags, uint32_t count)
{
    // Looks for a zero byte. The count is tested first, so an empty part counts as fully set and
    // its pointer, which may be null, is not read.
    return count == 0 || std::memchr(flags, 0, count) == nullptr;
}

}

// A mask without any flags counts as full. Once a clear flag is found, the remaining parts are no
// longer scanned.
bool ValueMaskIsFull(const ValueMask& mask)
{
    bool full = true;
    // The cast only satisfies the walker's mutable first parameter; the lambda reads the flags and
    // writes none.
    ForEachMaskPart(const_cast<ValueMask&>(mask), mask, [&full](bool* flags, const bool*, uint32_t count) {
        full = full && AllFlagsSet(flags, count);
    });
    return full;
}

// ---- Copies

void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    // Unlike the masked copy, this includes the bools. Each part is cut to the shorter side, so
    // arrays of different sizes may be used, matched by slot and not by ID.
    CopyValuePrefix(source.m_BoolValues, source.m_BoolCount, destination.m_BoolValues, destination.m_BoolCount);
    CopyValuePrefix(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount);
    CopyValuePrefix(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues, destination.m_FloatCount);
    CopyValuePrefix(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues, destination.m_PositionCount);
    CopyValuePrefix(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues, destination.m_QuaternionCount);
    CopyValuePrefix(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues, destination.m_ScaleCount);
}

// Bools and triggers stay as they are in the destination, because masks carry no flags for them.
void CopyValuesMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask)
{
    CopyValuePartMasked(source.m_IntValues, destination.m_IntValues, destination.m_IntCount, mask.m_IntValues);
    CopyValuePartMasked(source.m_FloatValues, destination.m_FloatValues, destination.m_FloatCount, mask.m_FloatValues);
    CopyValuePartMasked(source.m_PositionValues, destination.m_PositionValues, destination.m_PositionCount, mask.m_PositionValues);
    CopyValuePartMasked(source.m_QuaternionValues, destination.m_QuaternionValues, destination.m_QuaternionCount, mask.m_QuaternionValues);
    CopyValuePartMasked(source.m_ScaleValues, destination.m_ScaleValues, destination.m_ScaleCount, mask.m_ScaleValues);
}

// The map has one element per destination entry and holds a source entry number, or -1 to leave
// that value alone. With the map {2, -1}, destination entry 0 takes source entry 2 and entry 1
// keeps its value. Other numbers are used unchecked.
void CopyValuesByMap(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                     ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyOneValue(from[map[i]], source, to[i], destination);
}

// Here the map has one element per source entry and holds the destination entry. When two sources
// name the same destination the later one wins: with {1, 1}, destination entry 1 ends up with
// source entry 1, provided the types agree.
void CopyValuesByReverseMap(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                            ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyOneValue(from[i], source, to[map[i]], destination);
}

// ---- Blends

namespace
{
// f(k) for each slot k below count whose flag is set.
template<class F> void ForEachFlagged(const bool* flags, uint32_t count, F f)
{
    if (AllFlagsSet(flags, count))
        for (uint32_t k = 0; k < count; ++k)
            f(k);
    else
        for (uint32_t k = 0; k < count; ++k)
            if (flags[k])
                f(k);
}

// The arrays' parts of one kind as plain pointers, read once per blend.
template<class T> struct PartPointers
{
    static constexpr uint32_t kInline = 16;
    PartPointers(const ValueArray* const* arrays, uint32_t count, OffsetPtr<T> ValueArray::*part)
    {
        // Up to 16 arrays have their pointers gathered once in the object itself. For more,
        // m_Parts is null and operator[] looks the pointer up at each use, so there is no limit on
        // the count and nothing to allocate.
        m_Parts = count <= kInline ? m_Inline : nullptr;
        if (m_Parts)
            for (uint32_t i = 0; i < count; ++i)
                m_Inline[i] = (arrays[i]->*part).Get();
        m_Arrays = arrays;
        m_Part = part;
    }
    const T* operator[](uint32_t i) const { return m_Parts ? m_Parts[i] : (m_Arrays[i]->*m_Part).Get(); }

    const T* m_Inline[kInline];
    // Points into this same object when set, so a copy would refer to the original's storage. Use
    // it in place, by reference.
    const T** m_Parts;
    const ValueArray* const* m_Arrays;
    OffsetPtr<T> ValueArray::*m_Part;
};
} // namespace

// Blends the flagged slots of every kind but bools; other slots keep what the output held. Weights
// are used as given and not scaled to sum to 1. If they fall short, defaults supply the rest:
// values 4 and 8 at weights 0.5 and 0.25 with default 2 give 2 + 2 + 0.5 = 4.5.
void BlendValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* arrays, const float* weights, uint32_t count,
                      const ValueMask& mask)
{
    float weightSum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        weightSum += weights[i];
    // With a sum of 1 or more the defaults drop out, which also keeps their weight from going
    // negative.
    const bool useDefaults = defaults && weightSum < 1.0f;
    const float defaultWeight = 1.0f - weightSum;

    // Each masked vector of one kind folds the arrays' values in order, then the default's
    // share, through step(accumulator, value, weight), starting from start.
    auto blendVectors = [&](OffsetPtr<float4> ValueArray::*part, OffsetPtr<bool> ValueMask::*flags, uint32_t outputCount, const float4& start,
                            auto step, auto finish) {
        if (outputCount == 0)
            return;
        const PartPointers<float4> parts(arrays, count, part);
        const float4* d = useDefaults ? (defaults->*part).Get() : nullptr;
        float4* out = (output.*part).Get();
        ForEachFlagged((mask.*flags).Get(), outputCount, [&](uint32_t k) {
            // The result is built in a local and stored after all inputs for slot k are read, so
            // the output may itself be one of the arrays.
            float4 accumulator = start;
            for (uint32_t i = 0; i < count; ++i)
                accumulator = step(accumulator, parts[i][k], weights[i]);
            if (d)
                accumulator = step(accumulator, d[k], defaultWeight);
            out[k] = finish(accumulator);
        });
    };
    auto unchanged = [](const float4& v) { return v; };
    blendVectors(&ValueArray::m_PositionValues, &ValueMask::m_PositionValues, output.m_PositionCount, float4(0, 0, 0, 0),
                 [](const float4& sum, const float4& v, float w) { return sum + w * v; }, unchanged);
    // q and -q are the same rotation, so a term pointing away from the running sum is added
    // negated; otherwise the two would partly cancel. The first term meets a zero sum, whose dot
    // product is 0, and keeps its sign. Normalizing at the end restores unit length whatever the
    // weights sum to.
    blendVectors(&ValueArray::m_QuaternionValues, &ValueMask::m_QuaternionValues, output.m_QuaternionCount, float4(0, 0, 0, 0),
                 [](const float4& sum, const float4& q, float w) { return sum + (dot(sum, q) < 0.0f ? -w : w) * q; },
                 [](const float4& sum) { return normalize(sum); });
    // Scales blend as a weighted product that starts at 1: 4 and 9 at weight 0.5 each give 2 * 3 =
    // 6. The powers use magnitudes, since a negative base with a fractional exponent gives NaN;
    // the sign comes from the last value folded in.
    blendVectors(&ValueArray::m_ScaleValues, &ValueMask::m_ScaleValues, output.m_ScaleCount, float4(1, 1, 1, 1),
                 [](const float4& product, const float4& v, float w) { return sgn(v) * (math::abs(product) * math::pow(math::abs(v), w)); }, unchanged);
    if (output.m_FloatCount)
    {
        const uint32_t n = output.m_FloatCount;
        const bool* flags = mask.m_FloatValues.Get();
        const PartPointers<float> parts(arrays, count, &ValueArray::m_FloatValues);
        const float* d = useDefaults ? defaults->m_FloatValues.Get() : nullptr;
        float* out = output.m_FloatValues.Get();
        // The first array may be the output: its values are read before they are overwritten.
        bool separate = count > 0 && out != d;
        // If a later array or the defaults were the output too, the first pass would overwrite
        // them before they are read. Such cases use the slot-by-slot loop, which finishes a sum
        // before storing it.
        for (uint32_t i = 1; i < count && separate; ++i)
            separate = parts[i] != out;
        if (separate && AllFlagsSet(flags, n))
        {
            // Every value is blended: the sums build array by array, each value's terms still
            // added in the arrays' order.
            const float* first = parts[0];
            // Adding 0.0f turns a negative zero into a positive one, as the slot-by-slot loop does
            // by starting its sum at 0.0f, so both paths give the same result.
            for (uint32_t k = 0; k < n; ++k)
                out[k] = 0.0f + weights[0] * first[k];
            for (uint32_t i = 1; i < count; ++i)
            {
                const float* v = parts[i];
                const float w = weights[i];
                for (uint32_t k = 0; k < n; ++k)
                    out[k] += w * v[k];
            }
            if (d)
                for (uint32_t k = 0; k < n; ++k)
                    out[k] += defaultWeight * d[k];
        }
        else
            for (uint32_t k = 0; k < n; ++k)
            {
                if (!flags[k])
                    continue;
                // With no arrays the sum holds just the defaults at weight 1, or stays 0 when
                // there are none.
                float sum = 0.0f;
                for (uint32_t i = 0; i < count; ++i)
                    sum += weights[i] * parts[i][k];
                if (d)
                    sum += defaultWeight * d[k];
                out[k] = sum;
            }
    }
    // Ints are not mixed: the array with the largest weight supplies them all, and the earlier one
    // wins a tie, so weights 0.4, 0.4, 0.2 pick array 0. The defaults play no part, and without
    // arrays the ints stay unchanged.
    if (output.m_IntCount && count > 0)
    {
        uint32_t strongest = 0;
        for (uint32_t i = 1; i < count; ++i)
            if (weights[i] > weights[strongest])
                strongest = i;
        const int32_t* from = arrays[strongest]->m_IntValues.Get();
        int32_t* out = output.m_IntValues.Get();
        ForEachFlagged(mask.m_IntValues.Get(), output.m_IntCount, [&](uint32_t k) { out[k] = from[k]; });
    }
}

// Applies one layer over the result so far, so layers are passed from the bottom up with the same
// output and notWritten. A set notWritten flag means the output slot holds nothing yet and the
// default is the base. With default 1, a layer of 3 at weight 0.5 gives 2 and clears the flag; a
// next layer of 6 at 0.5 gives 4. Bools are not handled. Pass allWritten as true only if all float
// flags are already clear.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueMask& layerMask, float weight, bool additive,
                      ValueArray& output, ValueMask& notWritten, bool allWritten)
{
    const float w = weight;
    // Each masked value of one kind becomes blend(base, layer value), its not-written flag cleared.
    auto blendPart = [&](OffsetPtr<float4> ValueArray::*part, OffsetPtr<bool> ValueMask::*flags, uint32_t count, auto blend) {
        if (count == 0)
            return;
        const float4* value = (layer.*part).Get();
        const float4* d = (defaults.*part).Get();
        float4* out = (output.*part).Get();
        bool* fresh = (notWritten.*flags).Get();
        ForEachFlagged((layerMask.*flags).Get(), count, [&](uint32_t k) {
            // The flag is read to choose the base before the next line clears it.
            out[k] = blend(fresh[k] ? d[k] : out[k], value[k]);
            fresh[k] = false;
        });
    };
    blendPart(&ValueArray::m_PositionValues, &ValueMask::m_PositionValues, layer.m_PositionCount, [&](const float4& base, const float4& value) {
        if (additive)
            return base + w * value;
        // From weight 1 up the layer's value is taken as it is, without the rounding of base +
        // (value - base).
        return w < 1.0f ? base + w * (value - base) : value;
    });
    blendPart(&ValueArray::m_QuaternionValues, &ValueMask::m_QuaternionValues, layer.m_QuaternionCount, [&](const float4& base, const float4& value) {
        // The weighted delta multiplies on the right of the base, the side that matches the deltas
        // SubtractReferenceValues makes.
        if (additive)
            return quatMul(base, quatWeight(value, w));
        if (w < 1.0f)
        {
            // Negating the layer's quaternion when it points away from the base keeps the rotation
            // but takes the shorter way round. The straight-line mix is then shorter than unit
            // length, hence the normalize.
            const float4 aligned = dot(value, base) < 0.0f ? -value : value;
            return normalize(base + w * (aligned - base));
        }
        return value;
    });
    blendPart(&ValueArray::m_ScaleValues, &ValueMask::m_ScaleValues, layer.m_ScaleCount, [&](const float4& base, const float4& value) {
        if (additive)
            return base * scalePow(value, w);
        // Mixes magnitudes as a weighted product: base 1 and value 4 at weight 0.5 give 2. The
        // sign is the layer's above weight 0.5 and the base's up to and including it, so base -1
        // and value 4 at 0.5 give -2.
        if (w < 1.0f)
            return (w > 0.5f ? sgn(value) : sgn(base)) * (math::pow(math::abs(base), 1.0f - w) * math::pow(math::abs(value), w));
        return value;
    });
    {
        const uint32_t n = layer.m_FloatCount;
        const bool* flags = layerMask.m_FloatValues.Get();
        const float* value = layer.m_FloatValues.Get();
        const float* d = defaults.m_FloatValues.Get();
        float* out = output.m_FloatValues.Get();
        bool* fresh = notWritten.m_FloatValues.Get();
        if (AllFlagsSet(flags, n))
        {
            // Every value is written: the loops carry no tests but the base's.
            if (additive)
                for (uint32_t k = 0; k < n; ++k)
                    out[k] = (fresh[k] ? d[k] : out[k]) + w * value[k];
            else if (w < 1.0f)
            {
                // No value fresh (the layers below wrote them all) or every one: the base is one
                // array, blended four values at a time (each lane rounded as the one-value form).
                const bool noneFresh = allWritten || n == 0 || std::memchr(fresh, 1, n) == nullptr;
                // When some values are fresh and others are not, no single array is the base. The
                // pointer is then null, the four-wide loop is skipped, and the loop after it picks
                // the base per value.
                const float* base = noneFresh ? out : (AllFlagsSet(fresh, n) ? d : nullptr);
                uint32_t k = 0;
                if (base)
                {
                    const Float4 layerShare = Splat(w), baseShare = Splat(1.0f - w);
                    // Base may be the output itself: the four values are loaded before the same
                    // four are stored. With n = 10 this covers 8 values and the loop below does
                    // the last 2.
                    for (; k + 4 <= n; k += 4)
                        Store4(out + k, layerShare * Load4(value + k) + baseShare * Load4(base + k));
                }
                for (; k < n; ++k)
                    out[k] = w * value[k] + (1.0f - w) * (fresh[k] ? d[k] : out[k]);
            }
            else if (n)
                std::memcpy(out, value, size_t(n) * sizeof(float));
            // Cleared after the blends because they still read the flags to find their base. With
            // allWritten there is nothing to clear.
            if (n && !allWritten)
                std::memset(fresh, 0, n);
        }
        else
            for (uint32_t k = 0; k < n; ++k)
            {
                if (!flags[k])
                    continue;
                const float base = fresh[k] ? d[k] : out[k];
                if (additive)
                    out[k] = base + w * value[k];
                else
                    out[k] = w < 1.0f ? w * value[k] + (1.0f - w) * base : value[k];
                fresh[k] = false;
            }
    }
    if (layer.m_IntCount)
    {
        const int32_t* value = layer.m_IntValues.Get();
        const int32_t* d = defaults.m_IntValues.Get();
        int32_t* out = output.m_IntValues.Get();
        bool* fresh = notWritten.m_IntValues.Get();
        ForEachFlagged(layerMask.m_IntValues.Get(), layer.m_IntCount, [&](uint32_t k) {
            const int32_t base = fresh[k] ? d[k] : out[k];
            // An int switches over instead of mixing: the layer's value is taken above weight 0.5,
            // and at exactly 0.5 the base stays. The additive flag has no effect here. The base is
            // stored too, so clearing the flag is right even when the layer loses.
            out[k] = w > 0.5f ? value[k] : base;
            fresh[k] = false;
        });
    }
}

// Turns the flagged values into differences from the reference, in the form that BlendLayerValues
// applies when additive. Lengths come from values, so reference and mask must be at least as long.
// Ints and bools are left alone.
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueMask& mask)
{
    for (uint32_t k = 0; k < values.m_PositionCount; ++k)
        if (mask.m_PositionValues[k])
            values.m_PositionValues[k] = values.m_PositionValues[k] - reference.m_PositionValues[k];
    // The conjugate is the inverse for unit quaternions, so reference * result gives the original
    // rotation back.
    for (uint32_t k = 0; k < values.m_QuaternionCount; ++k)
        if (mask.m_QuaternionValues[k])
            values.m_QuaternionValues[k] = normalize(quatMul(quatConj(reference.m_QuaternionValues[k]), values.m_QuaternionValues[k]));
    // The scale difference is a ratio, since additive layers multiply: 6 against a reference of 3
    // becomes 2.
    for (uint32_t k = 0; k < values.m_ScaleCount; ++k)
        if (mask.m_ScaleValues[k])
            values.m_ScaleValues[k] = values.m_ScaleValues[k] / reference.m_ScaleValues[k];
    for (uint32_t k = 0; k < values.m_FloatCount; ++k)
        if (mask.m_FloatValues[k])
            values.m_FloatValues[k] -= reference.m_FloatValues[k];
}

// Adds the weighted change from b to a onto the output's flagged slots: output 1, a 5, b 3 and
// weight 0.5 give 2. Lengths come from the output, and ints and bools are left alone.
void AddWeightedValueDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, float weight, const ValueMask& mask)
{
    const float w = weight;
    for (uint32_t k = 0; k < output.m_PositionCount; ++k)
        if (mask.m_PositionValues[k])
            output.m_PositionValues[k] = output.m_PositionValues[k] + w * (a.m_PositionValues[k] - b.m_PositionValues[k]);
    for (uint32_t k = 0; k < output.m_QuaternionCount; ++k)
        if (mask.m_QuaternionValues[k])
        {
            // The rotation that leads from b to a, for unit quaternions. It is weighted and
            // applied on the right of the output, and normalize stops length errors from building
            // up over repeated calls.
            const float4 delta = quatMul(quatConj(b.m_QuaternionValues[k]), a.m_QuaternionValues[k]);
            output.m_QuaternionValues[k] = normalize(quatMul(output.m_QuaternionValues[k], quatWeight(delta, w)));
        }
    // Works on the ratio a / b, so equal scales in a and b stand for no change, as a zero
    // difference does for positions.
    for (uint32_t k = 0; k < output.m_ScaleCount; ++k)
        if (mask.m_ScaleValues[k])
            output.m_ScaleValues[k] = output.m_ScaleValues[k] * scalePow(a.m_ScaleValues[k] / b.m_ScaleValues[k], w);
    for (uint32_t k = 0; k < output.m_FloatCount; ++k)
        if (mask.m_FloatValues[k])
            output.m_FloatValues[k] += w * (a.m_FloatValues[k] - b.m_FloatValues[k]);
}
} // namespace motivo
