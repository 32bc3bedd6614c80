#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>

#include "Foundation/Utilities/dynamic_array.h"

#include "Serialization/Blob/OffsetPtr.h"

// Values copied byte for byte into a blob; a four-float vector type opts in by specialising.
template<class T>
struct BlobPlainValue
{
    static constexpr bool value = std::is_arithmetic<T>::value || std::is_enum<T>::value;
};

template<class T>
struct IsOffsetPtr : std::false_type
{
};
template<class T>
struct IsOffsetPtr<OffsetPtr<T>> : std::true_type
{
};

// Copies a graph of plain structures linked by offset pointers into one contiguous block,
// every structure at an aligned place and every link rewritten as a distance inside the
// block. Structures describe themselves with `template<class T> void Transfer(T& transfer)`
// calling `transfer.Transfer(field, "name")` in declaration order, and
// `transfer.TransferArray(ptr, count, "name")` for arrays whose count the structure holds.
// The root call is `writer.Transfer(root, "Base")`.
class BlobWriter
{
public:
    explicit BlobWriter(dynamic_array<uint8_t>& output) : m_Output(output) {}

    template<class T>
    void Transfer(T& data, const char* name);

    template<class T>
    void TransferArray(OffsetPtr<T>& data, uint32_t count, const char* name);

    // Opens a frame of `size` bytes for the structure at `source`, at the next place aligned
    // to `alignment` (a power of two).
    void Push(size_t size, const void* source, size_t alignment);
    void Pop();
    // Aligns the top frame's position; mask 3 for 4 bytes, 15 for 16.
    void AlignFrame(size_t mask);
    // Writes the link of an offset pointer at the top frame's position and returns whether the
    // target follows (it opens its frame at the place the link points to).
    bool BeginOffsetPtr(bool nonNull, size_t targetAlignment);
    void WriteBytes(const void* data, size_t size);

    bool IsPending() const { return m_Pending; }
    size_t GetFrameDepth() const { return m_Frames.size(); }

private:
    struct Frame
    {
        size_t start;
        size_t position;
        const void* source;
        size_t size;
    };

    template<class T>
    static constexpr size_t AlignmentOf()
    {
        return alignof(T) < 4 ? 4 : alignof(T);
    }

    dynamic_array<uint8_t>& m_Output;
    bool m_Pending = true;
    std::deque<Frame> m_Frames;
};

template<class T>
void BlobWriter::Transfer(T& data, const char* /*name*/)
{
    if constexpr (BlobPlainValue<T>::value)
    {
        AlignFrame(alignof(T) - 1);
        WriteBytes(&data, sizeof(T));
    }
    else if constexpr (IsOffsetPtr<T>::value)
    {
        typedef typename T::value_type Target;
        AlignFrame(3);
        if (!BeginOffsetPtr(!data.IsNull(), AlignmentOf<Target>()))
            return;
        if constexpr (BlobPlainValue<Target>::value)
        {
            // A plain target gets a frame of its own, as a structure does.
            Push(sizeof(Target), data.Get(), AlignmentOf<Target>());
            WriteBytes(data.Get(), sizeof(Target));
            Pop();
        }
        else
            Transfer(*data.Get(), "data");
    }
    else
    {
        const bool ownFrame = m_Pending;
        if (ownFrame)
            Push(sizeof(T), &data, AlignmentOf<T>());
        AlignFrame(AlignmentOf<T>() - 1);
        const size_t begin = m_Frames.back().position;
        data.Transfer(*this);
        // Tail padding keeps the blob layout equal to the structure's layout.
        m_Frames.back().position = begin + sizeof(T);
        if (ownFrame)
            Pop();
    }
}

template<class T>
void BlobWriter::TransferArray(OffsetPtr<T>& data, uint32_t count, const char* /*name*/)
{
    AlignFrame(3);
    if (!BeginOffsetPtr(!data.IsNull() && count != 0, AlignmentOf<T>()))
        return;
    T* elements = data.Get();
    Push(sizeof(T) * count, elements, AlignmentOf<T>());
    for (uint32_t i = 0; i < count; ++i)
        Transfer(elements[i], "data");
    Pop();
}
