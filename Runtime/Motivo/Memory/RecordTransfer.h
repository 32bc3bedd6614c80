#pragma once

// The stored form shared by the runtime's constants: records linked by offset pointers and
// arrays of a count and a linked block, read into memory of one allocator. Each constant's
// transfer file names its records (RecordTypeName) and lists their fields in stored order
// (TransferFields, found by argument lookup in namespace motivo). Include only from .cpp files.
#include "Motivo/Math/xform.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/OffsetPtr.h"

#include "Foundation/Logging/LogAssert.h"
#include "Transfer/Transfer.h"

#include <new>
#include <type_traits>

namespace motivo
{
struct ConstantTransferContext
{
    memory::Allocator& allocator;
    const char* error = nullptr;

    void Fail(const char* field)
    {
        if (!error)
            error = field;
    }
};

// The type name a record is described under in the type tree; each stored form names its own.
template<class T> const char* RecordTypeName();

// Records whose stored bytes equal their memory (read as one block), their least stored size
// (for the reader's count check) and the meta flags of their type-tree node.
template<class T> constexpr bool kBytewiseRecord = false;
template<class T> constexpr size_t kStoredRecordSize = 4;
template<class T> constexpr uint32_t kRecordMetaFlags = 0;

template<class T> constexpr bool kPlainElement = std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, float>;
template<class T> struct IsLink : std::false_type
{
};
template<class T> struct IsLink<OffsetPtr<T>> : std::true_type
{
};

// Bytes an element takes at the least in the stream, for the reader's count check.
template<class T> constexpr size_t StoredElementSize()
{
    if constexpr (std::is_same_v<T, bool>)
        return 1;
    else if constexpr (std::is_same_v<T, math::float4>)
        return 16;
    else if constexpr (std::is_same_v<T, math::xform>)
        return 48;
    else if constexpr (kPlainElement<T> || IsLink<T>::value)
        return 4;
    else
        return kStoredRecordSize<T>;
}

template<class T> constexpr size_t ElementAlignment()
{
    if constexpr (std::is_same_v<T, bool>)
        return 1;
    else if constexpr (kPlainElement<T> || IsLink<T>::value)
        return 4;
    else
        return alignof(T) < 4 ? 4 : alignof(T);
}

template<class TF, class T> void TransferRecord(TF& transfer, T& record, const char* name, ConstantTransferContext& context, const char* type = nullptr,
                                                uint32_t metaFlags = 0);
template<class TF, class T> void TransferLink(TF& transfer, OffsetPtr<T>& link, const char* name, ConstantTransferContext& context);

template<class TF> void TransferFloat4(TF& transfer, math::float4& value, const char* name)
{
    if constexpr (TF::IsBuildingTypeTree())
        transfer.OpenNode(name, "float4", &value, 0);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    transfer.Transfer(value.w, "w");
    if constexpr (TF::IsBuildingTypeTree())
        transfer.CloseNode();
}

// t, q and s, each a float4.
template<class TF> void TransferXForm(TF& transfer, math::xform& value, const char* name)
{
    if constexpr (TF::IsBuildingTypeTree())
        transfer.OpenNode(name, "xform", &value, 0);
    TransferFloat4(transfer, value.t, "t");
    TransferFloat4(transfer, value.q, "q");
    TransferFloat4(transfer, value.s, "s");
    if constexpr (TF::IsBuildingTypeTree())
        transfer.CloseNode();
}

template<class TF, class T> void TransferElement(TF& transfer, T& element, ConstantTransferContext& context)
{
    if constexpr (kPlainElement<T> || std::is_same_v<T, bool>)
        transfer.Transfer(element, "data");
    else if constexpr (std::is_same_v<T, math::float4>)
        TransferFloat4(transfer, element, "data");
    else if constexpr (std::is_same_v<T, math::xform>)
        TransferXForm(transfer, element, "data");
    else if constexpr (IsLink<T>::value)
        TransferLink(transfer, element, "data", context);
    else
        TransferRecord(transfer, element, "data", context, nullptr, kRecordMetaFlags<T>);
}

// A vector: its count, then the elements; in memory the count field and a block of the
// allocator linked by an offset (null for none). storedCount, when given, receives the count
// the stream holds while count keeps what memory holds.
template<class TF, class T>
void TransferArray(TF& transfer, uint32_t& count, OffsetPtr<T>& link, const char* name, ConstantTransferContext& context)
{
    constexpr bool kBool = std::is_same_v<T, bool>;
    if constexpr (TF::IsBuildingTypeTree())
    {
        transfer.OpenNode(name, "vector", &count, 0);
        transfer.OpenArrayNode("Array", "Array", &count, 0);
        T element{};
        TransferElement(transfer, element, context);
        transfer.CloseArrayNode();
        if constexpr (kBool)
            transfer.Align();
        transfer.CloseNode();
        if constexpr (kBool)
            transfer.Align();
    }
    else if constexpr (TF::IsWriting())
    {
        T* elements = link.Get();
        uint32_t stored = elements ? count : 0;
        transfer.Transfer(stored, "size");
        for (uint32_t i = 0; i < stored; ++i)
            TransferElement(transfer, elements[i], context);
        if constexpr (kBool)
            transfer.Align();
    }
    else if constexpr (TF::IsReading())
    {
        uint32_t stored = 0;
        transfer.Transfer(stored, "size");
        count = 0;
        link.Set(nullptr);
        if (stored != 0)
        {
            if (!transfer.CheckCount(stored, StoredElementSize<T>()))
            {
                context.Fail(name);
                return;
            }
            T* elements = memory::AllocateArray<T>(context.allocator, stored, ElementAlignment<T>());
            if (!elements)
            {
                context.Fail(name);
                return;
            }
            for (uint32_t i = 0; i < stored; ++i)
                new (&elements[i]) T();
            link.Set(elements);
            count = stored;
            // Bools go one by one: a stored byte other than 0 or 1 still reads as a bool.
            if constexpr (kPlainElement<T> || kBytewiseRecord<T>)
                transfer.ReadBytes(elements, size_t(stored) * sizeof(T));
            else
                for (uint32_t i = 0; i < stored && !transfer.GetReader().IsPastEnd(); ++i)
                    TransferElement(transfer, elements[i], context);
        }
        if constexpr (kBool)
            transfer.Align();
    }
}

template<class T> T* NewConstantRecord(ConstantTransferContext& context)
{
    void* memory = context.allocator.Allocate(sizeof(T), alignof(T) < 4 ? 4 : alignof(T));
    return memory ? new (memory) T() : nullptr;
}

// A linked record: in the stream its fields in place; reading and writing create a default
// one first when the link is null.
template<class TF, class T> void TransferLink(TF& transfer, OffsetPtr<T>& link, const char* name, ConstantTransferContext& context)
{
    if constexpr (TF::IsBuildingTypeTree())
    {
        transfer.OpenNode(name, "OffsetPtr", &link, 0);
        T temporary{};
        TransferRecord(transfer, temporary, "data", context);
        transfer.CloseNode();
    }
    else
    {
        if (link.IsNull())
            link.Set(NewConstantRecord<T>(context));
        if (T* record = link.Get())
            TransferRecord(transfer, *record, "data", context);
        else if constexpr (TF::IsWriting())
        {
            // No memory for the default record: the stream still gets one in full.
            T temporary{};
            TransferRecord(transfer, temporary, "data", context);
            context.Fail(name);
        }
        else
            context.Fail(name);
    }
}

template<class TF, class T>
void TransferRecord(TF& transfer, T& record, const char* name, ConstantTransferContext& context, const char* type, uint32_t metaFlags)
{
    if constexpr (TF::IsBuildingTypeTree())
        transfer.OpenNode(name, type ? type : RecordTypeName<T>(), &record, metaFlags);
    TransferFields(transfer, record, context);
    if constexpr (TF::IsBuildingTypeTree())
        transfer.CloseNode();
}


// A fixed array: its capacity in the stream as a count, then the elements; in memory plain
// storage without a count. A stored count above the capacity has its surplus read and dropped.
template<class TF, class T, size_t N> void TransferFixedArray(TF& transfer, T (&elements)[N], const char* name, ConstantTransferContext& context)
{
    static_assert(kPlainElement<T>);
    if constexpr (TF::IsBuildingTypeTree())
    {
        uint32_t count = N;
        transfer.OpenNode(name, "staticvector", elements, 0);
        transfer.OpenArrayNode("Array", "Array", &count, 0);
        transfer.Transfer(elements[0], "data");
        transfer.CloseArrayNode();
        transfer.CloseNode();
    }
    else if constexpr (TF::IsWriting())
    {
        uint32_t count = N;
        transfer.Transfer(count, "size");
        for (T& element : elements)
            transfer.Transfer(element, "data");
    }
    else if constexpr (TF::IsReading())
    {
        uint32_t stored = 0;
        transfer.Transfer(stored, "size");
        if (!transfer.CheckCount(stored, sizeof(T)))
        {
            context.Fail(name);
            return;
        }
        const uint32_t kept = stored < N ? stored : uint32_t(N);
        transfer.ReadBytes(elements, size_t(kept) * sizeof(T));
        for (uint32_t i = kept; i < stored; ++i)
        {
            T surplus{};
            transfer.Transfer(surplus, "data");
        }
    }
}

// A constant's root record as one field of its owner: reading and writing create it (and every
// missing record) from the allocator; the type tree describes a default-valued tree. Answers the
// first field that could not be read into memory, null when none.
template<class TF, class T> const char* TransferConstantRoot(TF& transfer, T*& constant, memory::Allocator& allocator, const char* rootName)
{
    ConstantTransferContext context{allocator};
    if constexpr (TF::IsBuildingTypeTree())
    {
        T temporary;
        TransferFields(transfer, temporary, context);
    }
    else
    {
        if (!constant)
            constant = NewConstantRecord<T>(context);
        if (constant)
            TransferFields(transfer, *constant, context);
        else
            context.Fail(rootName);
    }
    return context.error;
}

// After reading a constant from outside data: keeps it when it was read whole and validation
// finds nothing, else drops it (null) with one error naming the asset and the field.
template<class T> bool AcceptReadConstant(T*& constant, const char* readError, const char* (*validate)(const T&), const char* kind, const char* assetName)
{
    if (!constant)
        return false;
    const char* failed = readError ? readError : validate(*constant);
    if (!failed)
        return true;
    ErrorStringMsg("%s '%s' is not used: its field %s does not hold.", kind, assetName ? assetName : "", failed);
    constant = nullptr;
    return false;
}
} // namespace motivo
