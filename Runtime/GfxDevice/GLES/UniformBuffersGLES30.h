#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The uniform-buffer set of the OpenGL ES 3.0 device: one GL buffer with a CPU copy per
// uniform block (name and size), written by the draws and sent once per draw when changed.
class UniformBuffersGLES30
{
public:
    enum { kMaxBindings = 16 };

    UniformBuffersGLES30() = default;
    ~UniformBuffersGLES30() { Clear(); }
    UniformBuffersGLES30(const UniformBuffersGLES30&) = delete;
    UniformBuffersGLES30& operator=(const UniformBuffersGLES30&) = delete;

    // Makes the buffer of a block on first use.
    void Acquire(int nameID, int size);
    // The buffer index of the block, or -1; a binding index of 0 or more is stored with it.
    int SetBinding(int nameID, int bindingIndex, int size);
    void ResetBindings();
    // Someone else left nothing bound at the binding index.
    void NoteUnbound(int bindingIndex)
    {
        if (bindingIndex >= 0 && bindingIndex < kMaxBindings)
            m_BoundBuffers[bindingIndex] = 0;
    }
    // Copies bytes into a buffer's CPU copy; a change marks the buffer for the next upload.
    // Writes outside the buffer are dropped.
    void SetData(int bufferIndex, int offset, const void* data, int size);
    // Sends every changed buffer and binds every buffer to its binding index.
    void Upload();
    // Deletes every buffer.
    void Clear();

    size_t GetBufferCount() const { return m_Records.size(); }
    unsigned GetGLBuffer(int bufferIndex) const { return m_Records[bufferIndex].buffer; }
    const uint8_t* GetData(int bufferIndex) const { return m_Records[bufferIndex].data; }

private:
    struct Key
    {
        int nameID;
        int size;
    };
    struct Record
    {
        uint8_t* data;
        unsigned buffer;
        int size;
        int16_t binding;
        bool dirty;
    };
    int Find(int nameID, int size) const;

    std::vector<Key> m_Keys;
    std::vector<Record> m_Records;
    unsigned m_BoundBuffers[kMaxBindings] = {};
};
