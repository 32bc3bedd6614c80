#pragma once

// Typed value arrays: a constant says which values exist (kind and slot of each), arrays hold
// the values per kind, masks one flag per value. Parameters, defaults, clip values and the
// blended output of the layers all travel in this form.
#include "Motivo/Math/xform.h"
#include "Motivo/OffsetPtr.h"

#include <cstdint>

class BlobWriter;

namespace motivo
{
namespace memory
{
class Allocator;
}

// Kind codes of a value (ValueConstant::m_Type). Triggers share the bool array.
enum ValueType : uint32_t
{
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    kNoneType = 10,
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kNoneType;
    uint32_t m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    void Transfer(BlobWriter& writer);
};

struct ValueArray
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<math::float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<math::float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<math::float4> m_ScaleValues;

    void Transfer(BlobWriter& writer);
};

// One flag per value; the bool part stays empty (bools and triggers are never masked).
struct ValueMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<bool> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<bool> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<bool> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<bool> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<bool> m_ScaleValues;

    void Transfer(BlobWriter& writer);
};

// ---- Constants (null when the allocator gives nothing)

// n entries of one kind at slots 0 ... n-1 into an existing record.
bool InitValueConstants(ValueArrayConstant& constant, uint32_t type, uint32_t count, memory::Allocator& allocator);
ValueArrayConstant* NewValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// Entry i of kind types[i], at the slot its kind's running count gives.
ValueArrayConstant* BuildValueArrayConstant(const uint32_t* types, uint32_t count, memory::Allocator& allocator);
// The first count entries of source (count at most the source's).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator);
void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// Position of the first entry with that ID, -1 when none (or no constant).
int32_t FindValueIndexByID(const ValueArrayConstant* constant, uint32_t id);

// ---- Arrays and masks

// Every value at its kind's neutral value.
ValueArray* BuildValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void FreeValueArray(ValueArray* values, memory::Allocator& allocator);
// Every flag clear.
ValueMask* BuildValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void FreeValueMask(ValueMask* mask, memory::Allocator& allocator);

void FillValueMask(ValueMask& mask, bool flag);
void CopyValueMask(ValueMask& destination, const ValueMask& source);
void OrValueMask(ValueMask& destination, const ValueMask& source);
void AndValueMask(ValueMask& destination, const ValueMask& source);
void InvertValueMask(ValueMask& mask);
// Whether every flag of the five maskable parts is set.
bool ValueMaskIsFull(const ValueMask& mask);

// ---- Copies

// The common prefix of each kind.
void CopyValueArray(const ValueArray& source, ValueArray& destination);
// Values under set flags, bools excepted.
void CopyValuesMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask);
// map[i]: the source entry of destination entry i, -1 for none; kinds must agree.
void CopyValuesByMap(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                     ValueArray& destination, const int32_t* map);
// map[i]: the destination entry of source entry i, -1 for none; kinds must agree.
void CopyValuesByReverseMap(const ValueArrayConstant& sourceConstant, const ValueArray& source, const ValueArrayConstant& destinationConstant,
                            ValueArray& destination, const int32_t* map);

// ---- Blends (only values under set mask flags change)

// The weighted blend of count arrays into output; defaults (may be null) fill a weight sum
// below 1. Output may be the first array (each value is read before it is written).
void BlendValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* arrays, const float* weights, uint32_t count,
                      const ValueMask& mask);
// One layer over output, as an override or additively; a value still flagged in notWritten
// blends against defaults and its flag clears. allWritten: the caller knows no value is flagged
// (a layer below wrote every one), so the floats' flags are not searched.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueMask& layerMask, float weight, bool additive,
                      ValueArray& output, ValueMask& notWritten, bool allWritten = false);
// values := values - reference in each kind's algebra.
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueMask& mask);
// output += weight (a - b) in each kind's algebra.
void AddWeightedValueDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, float weight, const ValueMask& mask);
} // namespace motivo
