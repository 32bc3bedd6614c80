/*
 * Produces the byte stream that BinaryReadTransfer takes apart. Transfer sends basic types
 * straight to the writer and hands others to SerializeTraits together with this object; containers
 * go out as a 32-bit count and then their elements. Field names are not stored, so reader and
 * writer must transfer the same fields in the same order.
 */
#pragma once
#include "Transfer/Cache/CachedReader.h"
#include "Transfer/GenerateIDFunctor.h"
#include "Transfer/SerializeTraits.h"
#include "Transfer/TransferFlags.h"

// Appends each field's bytes to a CachedWriter, in transfer order, little-endian.
class BinaryWriteTransfer
{
public:
    BinaryWriteTransfer(uint32_t options, int32_t targetPlatform = -2, uint32_t reserved = 0)
        : m_Options(options), m_TargetPlatform(targetPlatform), m_Reserved(reserved) {}
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    CachedWriter& GetWriter() { return m_Writer; }

    template<class T> void Transfer(T& data, const char*, uint32_t = 0)
    {
        if constexpr (SerializeTraits<T>::kIsBasic)
            m_Writer.Write(data);
        else
            SerializeTraits<T>::Transfer(data, *this);
    }
    template<class C> void TransferSTLStyleArray(C& data)
    {
        typedef typename C::value_type E;
        const int32_t count = int32_t(data.size());
        m_Writer.Write(count);
        // Basic elements go out as one block, so three int32_t values take 4 + 12 bytes; bool
        // elements are written one by one.
        if constexpr (SerializeTraits<E>::kIsBasic && !std::is_same_v<E, bool>)
            m_Writer.Write(data.data(), data.size() * sizeof(E));
        else
            for (auto& element : data)
                Transfer(element, "data");
    }
    template<class C> void TransferSTLStyleSet(C& data)
    {
        m_Writer.Write(int32_t(data.size()));
        for (auto& element : data)
        {
            // Elements of a std::set are const, while Transfer takes a non-const reference, so a
            // copy is passed.
            typename TransferElement<typename C::value_type>::Type copy(element);
            Transfer(copy, "data");
        }
    }
    void TransferPPtr(int32_t& instanceID);
    // With a functor, each reference is written as the functor's answer for it (no file
    // reference): stand-ins that do not depend on instance IDs, for the state hash.
    void SetReferenceFunctor(GenerateIDFunctor* functor) { m_ReferenceFunctor = functor; }

    void Align() { m_Writer.Align(); }
    void WriteTypelessBlobLength(uint32_t length) { m_Writer.Write(length); }
    // The length is not written here but by WriteTypelessBlobLength, which has to come first for a
    // reader to know the size.
    void WriteTypelessBlob(uint32_t length, const void* source)
    {
        m_Writer.Write(source, length);
        m_Writer.Align();
    }

private:
    uint32_t m_Options;
    CachedWriter m_Writer;
    int32_t m_TargetPlatform;
    uint32_t m_Reserved;
    GenerateIDFunctor* m_ReferenceFunctor = nullptr;
};
