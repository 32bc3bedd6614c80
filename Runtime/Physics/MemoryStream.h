#pragma once

#include "Physics/Kit/PhysicsKit.h"

#include <cstddef>
#include <cstdint>

// The in-memory stream that mesh cooking writes into and kit-mesh creation reads from. Reads
// stop at the bytes written: a read beyond them copies nothing and gives 0. A store that does not
// fit grows the buffer (by 4096 bytes for stores of up to 4096 bytes, else by twice the store),
// the new bytes zeroed. Values are in the machine's byte order. One thread at a time.
class MemoryStream final : public KitStream
{
public:
    // Over a caller's buffer of `length` bytes: those bytes are readable and stay the caller's
    // (a store that does not fit copies them into a buffer of the stream's own first). With a
    // null buffer: an empty stream with a zeroed buffer of its own of that capacity.
    MemoryStream(uint8_t* buffer, size_t length);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t ReadByte() override { return ReadValue<uint8_t>(); }
    uint16_t ReadWord() override { return ReadValue<uint16_t>(); }
    uint32_t ReadDword() override { return ReadValue<uint32_t>(); }
    float ReadFloat() override { return ReadValue<float>(); }
    double ReadDouble() override { return ReadValue<double>(); }
    bool ReadBuffer(void* destination, size_t size) override;
    KitStream& StoreByte(uint8_t value) override { return StoreBuffer(&value, sizeof value); }
    KitStream& StoreWord(uint16_t value) override { return StoreBuffer(&value, sizeof value); }
    KitStream& StoreDword(uint32_t value) override { return StoreBuffer(&value, sizeof value); }
    KitStream& StoreFloat(float value) override { return StoreBuffer(&value, sizeof value); }
    KitStream& StoreDouble(double value) override { return StoreBuffer(&value, sizeof value); }
    KitStream& StoreBuffer(const void* source, size_t size) override;
    size_t GetReadableSize() const override { return m_WritePosition - m_ReadPosition; }

    size_t GetCapacity() const { return m_Capacity; }
    size_t GetWritePosition() const { return m_WritePosition; }
    size_t GetReadPosition() const { return m_ReadPosition; }
    const uint8_t* GetBuffer() const { return m_Buffer; }
    bool OwnsBuffer() const { return m_Owned; }
    // Reading starts again from the first byte.
    void RewindForReading() { m_ReadPosition = 0; }

private:
    template<class T>
    T ReadValue()
    {
        T value = T();
        ReadBuffer(&value, sizeof value);
        return value;
    }

    bool m_Owned;
    size_t m_ReadPosition = 0;
    size_t m_WritePosition;
    size_t m_Capacity;
    uint8_t* m_Buffer;
};
