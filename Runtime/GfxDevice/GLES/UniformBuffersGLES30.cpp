/*
 * Keeps a CPU copy of each uniform block beside its GL buffer, so that values are gathered in
 * memory and sent together. Acquire creates a block, SetBinding returns the index that SetData
 * takes, and Upload sends changed blocks and attaches them to their binding points. m_Records and
 * m_Keys run in parallel, so one index serves both and stays valid until Clear.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/GLES/GLESDebug.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"

#include <cstring>

namespace
{
// Key of a uniform buffer in the GPU-memory accounting.
const void* UniformBufferTrackingKey(unsigned buffer)
{
    // Acquire registers and Clear unregisters under this key, so both must derive it the same way;
    // buffer 5 gives 0xB0000005.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(0xB0000000u | buffer));
}
}

// Blocks are told apart by name and size together: a name with two sizes is two buffers.
int UniformBuffersGLES30::Find(int nameID, int size) const
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i].nameID == nameID && m_Keys[i].size == size)
            return static_cast<int>(i);
    return -1;
}

void UniformBuffersGLES30::Acquire(int nameID, int size)
{
    if (size <= 0 || Find(nameID, size) >= 0)
        return;
    Record record;
    record.data = static_cast<uint8_t*>(ORBEL_MALLOC(kMemGfxDevice, size));
    std::memset(record.data, 0, size);
    record.buffer = 0;
    record.size = size;
    record.binding = -1;
    // The GL store starts with undefined contents. Starting dirty makes the first Upload send the
    // zeros, even if SetData only ever writes values equal to them.
    record.dirty = true;
    GLES_CHK(glGenBuffers(1, &record.buffer));
    GLES_CHK(glBindBuffer(GL_UNIFORM_BUFFER, record.buffer));
    GLES_CHK(glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW));
    RegisterTrackedAllocation(UniformBufferTrackingKey(record.buffer), size, nullptr, "", __LINE__);
    m_Records.push_back(record);
    m_Keys.push_back({nameID, size});
}

int UniformBuffersGLES30::SetBinding(int nameID, int bindingIndex, int size)
{
    const int index = Find(nameID, size);
    if (index < 0)
        return -1;
    if (bindingIndex >= kMaxBindings)
    {
        ErrorStringMsg("Uniform block binding %d is not supported (at most %d blocks)", bindingIndex, int(kMaxBindings));
        return -1;
    }
    // A negative binding leaves the earlier one in place, and the index is still returned.
    if (bindingIndex >= 0)
        m_Records[index].binding = static_cast<int16_t>(bindingIndex);
    return index;
}

void UniformBuffersGLES30::ResetBindings()
{
    for (Record& record : m_Records)
        record.binding = -1;
}

void UniformBuffersGLES30::SetData(int bufferIndex, int offset, const void* data, int size)
{
    if (bufferIndex < 0 || bufferIndex >= static_cast<int>(m_Records.size()) || offset < 0 || size <= 0)
        return;
    Record& record = m_Records[bufferIndex];
    // Subtracting instead of adding avoids overflow in offset + size. For a 64-byte block, offset
    // 60 with size 8 is refused because 8 > 4.
    if (offset > record.size || size > record.size - offset)
        return;
    uint8_t* target = record.data + offset;
    if (size == 4)
    {
        // Copying through locals allows unaligned data and compares bits, not float values.
        uint32_t word;
        std::memcpy(&word, data, 4);
        uint32_t old;
        std::memcpy(&old, target, 4);
        if (word == old)
            return;
        std::memcpy(target, &word, 4);
    }
    else
    {
        if (std::memcmp(target, data, size) == 0)
            return;
        std::memcpy(target, data, size);
    }
    record.dirty = true;
}

void UniformBuffersGLES30::Upload()
{
    for (Record& record : m_Records)
    {
        if (record.dirty)
        {
            GLES_CHK(glBindBuffer(GL_UNIFORM_BUFFER, record.buffer));
            GLES_CHK(glBufferData(GL_UNIFORM_BUFFER, record.size, record.data, GL_DYNAMIC_DRAW));
        }
        // m_BoundBuffers remembers the buffer at each binding point, so an unchanged attachment
        // costs no GL call, even after ResetBindings and the same SetBinding again.
        if (record.binding >= 0 && m_BoundBuffers[record.binding] != record.buffer)
        {
            GLES_CHK(glBindBufferBase(GL_UNIFORM_BUFFER, record.binding, record.buffer));
            m_BoundBuffers[record.binding] = record.buffer;
        }
        record.dirty = false;
    }
}

void UniformBuffersGLES30::Clear()
{
    // GL may hand out deleted names again. A remembered name that matched a new buffer would make
    // Upload skip its glBindBufferBase.
    for (unsigned& bound : m_BoundBuffers)
        bound = 0;
    for (Record& record : m_Records)
    {
        ORBEL_FREE(kMemGfxDevice, record.data);
        UnregisterTrackedAllocation(UniformBufferTrackingKey(record.buffer));
        GLES_CHK(glDeleteBuffers(1, &record.buffer));
    }
    m_Records.clear();
    m_Keys.clear();
}
