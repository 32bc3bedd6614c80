/*
 * Keeps GL buffer objects for reuse. AcquireBuffer hands a buffer out; its holder fills it, calls
 * RecordUse when a draw reads it, and gives it back through ReleaseBuffer. A buffer used lately
 * waits in m_InFlight until OnFrameEnd moves it to the free list of its usage, from where it is
 * acquired again or purged. The pool's frame counter, which the buffers read through m_Pool,
 * decides both steps.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES/GLESDebug.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"

#include <algorithm>

namespace
{
BufferManagerGLES30* g_BufferManager = nullptr;

struct UsageGL
{
    GLenum target;
    GLenum usage;
};
// Indexed by the usage code, so the rows must stay in the order of DataBufferUsageGLES30: code 3,
// kBufferStaticIndex, picks the element array target with static draw.
const UsageGL kUsages[kBufferUsageCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW}, {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW}, {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
    {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW}, {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_STATIC_DRAW}, {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW}};

// Makes the memory tracker's key from the GL name: name 5 becomes 0xC0000005. Unregistering
// therefore has to come before m_Buffer is cleared or its name deleted.
const void* BufferTrackingKey(unsigned buffer)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(0xC0000000u | buffer));
}
}

DataBufferGLES30::DataBufferGLES30(BufferManagerGLES30& pool, size_t size, int usage)
    : m_Pool(pool), m_Size(size), m_Usage(usage)
{
    if (usage >= 0 && usage < kBufferUsageCount)
    {
        m_Target = kUsages[usage].target;
        m_GLUsage = kUsages[usage].usage;
    }
    else
    {
        ErrorStringMsg("ERROR: Invalid DataBufferGLES30 binding: %d", usage);
        ErrorStringMsg("ERROR: Invalid DataBufferGLES30 usage: %d", usage);
        m_Target = GL_COPY_READ_BUFFER;
        m_GLUsage = GL_DYNAMIC_DRAW;
    }
    GLES_CHK(glGenBuffers(1, &m_Buffer));
}

DataBufferGLES30::~DataBufferGLES30()
{
    if (m_Buffer)
    {
        if (m_Allocated)
            UnregisterTrackedAllocation(BufferTrackingKey(m_Buffer));
        GLES_CHK(glDeleteBuffers(1, &m_Buffer));
    }
}

// Replaces the whole storage, so m_Size may shrink as well as grow; null data leaves the contents
// undefined. It ends with nothing bound to the target, so a caller must bind the buffer after this
// call, not before.
void DataBufferGLES30::Upload(size_t size, const void* data)
{
    GLES_CHK(glBindBuffer(m_Target, m_Buffer));
    GLES_CHK(glBufferData(m_Target, static_cast<GLsizeiptr>(size), data, m_GLUsage));
    GLES_CHK(glBindBuffer(m_Target, 0));
    if (m_Allocated)
        UnregisterTrackedAllocation(BufferTrackingKey(m_Buffer));
    RegisterTrackedAllocation(BufferTrackingKey(m_Buffer), size, this, "", __LINE__);
    m_Size = size;
    m_StorageFrame = m_Pool.GetFrame();
    m_Allocated = true;
}

void DataBufferGLES30::EnsureStorage(size_t size)
{
    if (!m_Allocated || size > m_Size)
        Allocate(size);
}

void DataBufferGLES30::UploadSubData(size_t offset, size_t size, const void* data)
{
    if (!m_Allocated)
    {
        if (offset == 0 && size == m_Size)
        {
            Upload(size, data);
            return;
        }
        Allocate(m_Size);
    }
    // Subtracting instead of adding keeps the test from wrapping: with m_Size 100 and offset 90, a
    // size over 10 is dropped without a message.
    if (offset > m_Size || size > m_Size - offset)
        return;
    GLES_CHK(glBindBuffer(m_Target, m_Buffer));
    GLES_CHK(glBufferSubData(m_Target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data));
    GLES_CHK(glBindBuffer(m_Target, 0));
    RecordUpdate();
}

void* DataBufferGLES30::MapRange(size_t offset, size_t size, unsigned access)
{
    if (!m_Allocated)
        Allocate(m_Size);
    void* pointer = nullptr;
    GLES_CHK(glBindBuffer(m_Target, m_Buffer));
    GLES_CHK(pointer = glMapBufferRange(m_Target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), access));
    GLES_CHK(glBindBuffer(m_Target, 0));
    return pointer;
}

void DataBufferGLES30::FlushMappedRange(size_t offset, size_t size)
{
    GLES_CHK(glBindBuffer(m_Target, m_Buffer));
    GLES_CHK(glFlushMappedBufferRange(m_Target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size)));
    GLES_CHK(glBindBuffer(m_Target, 0));
}

void DataBufferGLES30::Unmap()
{
    GLES_CHK(glBindBuffer(m_Target, m_Buffer));
    GLES_CHK(glUnmapBuffer(m_Target));
    GLES_CHK(glBindBuffer(m_Target, 0));
    RecordUpdate();
}

void DataBufferGLES30::ForgetName()
{
    if (m_Buffer && m_Allocated)
        UnregisterTrackedAllocation(BufferTrackingKey(m_Buffer));
    m_Buffer = 0;
    m_Allocated = false;
}

void DataBufferGLES30::RecordUse() { m_LastUseFrame = m_Pool.GetFrame(); }
void DataBufferGLES30::RecordUpdate() { m_UpdateFrame = m_Pool.GetFrame(); }
// A buffer used in frame 7 is in use during frames 7 and 8 and free from 9. The unsigned
// difference stays right when the counter wraps.
bool DataBufferGLES30::IsInUse() const { return m_Pool.GetFrame() - m_LastUseFrame < 2; }

// Deletes GL names, so the context must still be current. Buffers still handed out are not
// reached, yet they refer to this pool, so they must come back first.
BufferManagerGLES30::~BufferManagerGLES30()
{
    for (DataBufferGLES30* buffer : m_InFlight)
        ORBEL_DELETE(buffer, kMemGfxDevice);
    for (FreeList& list : m_Free)
        for (auto& entry : list)
            ORBEL_DELETE(entry.second, kMemGfxDevice);
}

DataBufferGLES30* BufferManagerGLES30::AcquireBuffer(size_t size, int usage)
{
    if (usage >= 0 && usage < kBufferUsageCount)
    {
        FreeList& list = m_Free[usage];
        auto found = list.lower_bound(size);
        // The smallest fit is taken only below twice the request: 1000 bytes accept a buffer of
        // 1000 to 1999, so small requests do not tie up large storage.
        if (found != list.end() && found->first < size * 2)
        {
            DataBufferGLES30* buffer = found->second;
            list.erase(found);
            return buffer;
        }
    }
    return ORBEL_NEW(DataBufferGLES30, kMemGfxDevice)(*this, size, usage);
}

void BufferManagerGLES30::ReleaseBuffer(DataBufferGLES30* buffer)
{
    if (!buffer)
        return;
    const int usage = buffer->GetUsage();
    if (buffer->IsInUse() || usage < 0 || usage >= kBufferUsageCount)
    {
        // Buffers of an invalid usage have no free list: they wait until they go.
        if (usage < 0 || usage >= kBufferUsageCount)
        {
            ORBEL_DELETE(buffer, kMemGfxDevice);
            return;
        }
        m_InFlight.push_back(buffer);
        return;
    }
    // The size at release becomes the key, so a buffer must not be resized while it is in the
    // list.
    m_Free[usage].emplace(buffer->GetSize(), buffer);
}

void BufferManagerGLES30::OnFrameEnd()
{
    ++m_Frame;
    for (size_t i = 0; i < m_InFlight.size();)
    {
        DataBufferGLES30* buffer = m_InFlight[i];
        if (buffer->IsInUse())
        {
            ++i;
            continue;
        }
        // The last entry fills the gap, so i stays and that entry is tested next.
        m_InFlight[i] = m_InFlight.back();
        m_InFlight.pop_back();
        m_Free[buffer->GetUsage()].emplace(buffer->GetSize(), buffer);
    }
    if (m_Frame % 10 == 0)
        Purge();
}

// A small buffer lives 59 frames unused; one of 300000 bytes or more only 9.
void BufferManagerGLES30::Purge()
{
    for (FreeList& list : m_Free)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            DataBufferGLES30* buffer = it->second;
            const double unused = static_cast<double>(m_Frame - buffer->GetLastUseFrame());
            // 63000 bytes give about 10.5, so the buffer may go after 49 unused frames. Last used
            // in frame 3, it reaches that in frame 52 and goes in frame 60, at the next purge.
            const double sizeTerm = std::min(static_cast<double>(buffer->GetSize()) * 0.00016666666, 50.0);
            if (unused + sizeTerm >= 59.0)
            {
                ORBEL_DELETE(buffer, kMemGfxDevice);
                it = list.erase(it);
            }
            else
                ++it;
        }
    }
}

void BufferManagerGLES30::ReleaseAll()
{
    for (DataBufferGLES30* buffer : m_InFlight)
    {
        // With the name cleared, the destructor skips glDeleteBuffers, which could otherwise
        // delete a buffer of the new context with the same number.
        buffer->ForgetName();
        ORBEL_DELETE(buffer, kMemGfxDevice);
    }
    m_InFlight.clear();
    for (FreeList& list : m_Free)
    {
        for (auto& entry : list)
        {
            entry.second->ForgetName();
            ORBEL_DELETE(entry.second, kMemGfxDevice);
        }
        list.clear();
    }
}

size_t BufferManagerGLES30::GetFreeBufferCount() const
{
    size_t count = 0;
    for (const FreeList& list : m_Free)
        count += list.size();
    return count;
}

BufferManagerGLES30& GetBufferManager()
{
    if (!g_BufferManager)
        g_BufferManager = ORBEL_NEW(BufferManagerGLES30, kMemGfxDevice)();
    return *g_BufferManager;
}

void DestroyBufferManager()
{
    ORBEL_DELETE(g_BufferManager, kMemGfxDevice);
    g_BufferManager = nullptr;
}
