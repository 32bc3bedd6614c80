#pragma once
#include "Transfer/Cache/CachedReader.h"
#include "Transfer/ResourceImage.h"
#include "Transfer/SerializeTraits.h"
#include "Transfer/TransferFlags.h"
#include <type_traits>

// Takes each field's bytes from a CachedReader. Counts read from the data are checked
// against the bytes left in the allowed range before anything is allocated for them.
class BinaryReadTransfer
{
public:
    explicit BinaryReadTransfer(uint32_t options) : m_Options(options) {}
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    uint32_t GetOptions() const { return m_Options; }
    CachedReader& GetReader() { return m_Reader; }

    template<class T> void Transfer(T& data, const char*, uint32_t = 0)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte;
            m_Reader.Read(byte);
            data = byte != 0;
        }
        else if constexpr (SerializeTraits<T>::kIsBasic)
            m_Reader.Read(data);
        else
            SerializeTraits<T>::Transfer(data, *this);
    }
    template<class C> void TransferSTLStyleArray(C& data)
    {
        typedef typename C::value_type E;
        uint32_t count = 0;
        m_Reader.Read(count);
        constexpr bool kPlain = SerializeTraits<E>::kIsBasic && !std::is_same_v<E, bool>;
        if constexpr (kPlain)
        {
            if (m_Reader.GetActiveResourceImage())
            {
                ReadArrayFromResourceImage(data, count);
                return;
            }
        }
        if (!CheckCount(count, kPlain ? sizeof(E) : 1))
        {
            data.clear();
            return;
        }
        data.resize(count);
        if constexpr (kPlain)
            m_Reader.Read(data.data(), size_t(count) * sizeof(E));
        else
            for (auto& element : data)
                Transfer(element, "data");
    }
    template<class C> void TransferSTLStyleSet(C& data)
    {
        uint32_t count = 0;
        m_Reader.Read(count);
        data.clear();
        if (!CheckCount(count, 1))
            return;
        for (uint32_t i = 0; i < count && !m_Reader.IsPastEnd(); ++i)
        {
            typename TransferElement<typename C::value_type>::Type element;
            Transfer(element, "data");
            data.insert(std::move(element));
        }
    }
    void TransferPPtr(int32_t& instanceID);

    void ReadBytes(void* destination, size_t length) { m_Reader.Read(destination, length); }
    void Align() { m_Reader.Align(); }
    uint32_t ReadTypelessBlobLength();
    void ReadTypelessBlob(uint32_t length, void* destinationOrNull);

    // Resource images: the active image's data at offset, or null (with a message) when
    // there is none or [offset, offset + size) does not lie inside it.
    const void* ResourceImageData(uint32_t offset, size_t size = 0);
    // Where a class's streamed data lies: (offset, size, path of the active image).
    StreamedResource MakeStreamedResourceRecord(uint32_t offset, uint32_t size);
    // Reads the stored (size, offset) of streamed data into a record and deactivates the image.
    void TransferStreamedResource(StreamedResource& record);

    // False (after logging the corruption message) when count elements of at least
    // elementSize stored bytes cannot fit in what is left of the range.
    bool CheckCount(uint64_t count, size_t elementSize);

private:
    template<class C> void ReadArrayFromResourceImage(C& data, uint32_t count)
    {
        typedef typename C::value_type E;
        uint32_t offset = 0;
        m_Reader.Read(offset);
        const void* source = ResourceImageData(offset, size_t(count) * sizeof(E));
        m_Reader.ClearActiveResourceImage();
        if (!source)
        {
            data.clear();
            return;
        }
        data.resize(count);
        if (count)
            std::memcpy(data.data(), source, size_t(count) * sizeof(E));
    }

    uint32_t m_Options;
    CachedReader m_Reader;
};
