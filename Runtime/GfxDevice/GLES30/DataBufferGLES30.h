#pragma once

#include "Foundation/Memory/StlAllocator.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class BufferManagerGLES30;

// Usage codes of the ES 3.0 device's buffers.
enum DataBufferUsageGLES30
{
    kBufferStaticVertex = 0,
    kBufferDynamicVertex = 1,
    kBufferTransformFeedback = 2,
    kBufferStaticIndex = 3,
    kBufferDynamicIndex = 4,
    kBufferStaticUniform = 5,
    kBufferDynamicUniform = 6,
    kBufferUsageCount = 7,
};

// One GL buffer object of the ES 3.0 device, handed out and taken back by the buffer pool.
class DataBufferGLES30
{
public:
    DataBufferGLES30(BufferManagerGLES30& pool, size_t size, int usage);
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    void Upload(size_t size, const void* data);
    void Allocate(size_t size) { Upload(size, nullptr); }
    void EnsureStorage(size_t size);
    void UploadSubData(size_t offset, size_t size, const void* data);
    void* MapRange(size_t offset, size_t size, unsigned access);
    void FlushMappedRange(size_t offset, size_t size);
    void Unmap();

    void RecordUse();
    void RecordUpdate();
    // Possibly still read by the GPU: used within the last two frames.
    bool IsInUse() const;
    // After a lost context: the name belongs to the old context and is not deleted.
    void ForgetName();

    unsigned GetBuffer() const { return m_Buffer; }
    size_t GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    unsigned GetTarget() const { return m_Target; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetLastUseFrame() const { return m_LastUseFrame; }

private:
    BufferManagerGLES30& m_Pool;
    unsigned m_Buffer = 0;
    size_t m_Size;
    int m_Usage;
    unsigned m_Target;
    unsigned m_GLUsage;
    bool m_Allocated = false;
    uint32_t m_StorageFrame = 0;
    uint32_t m_UpdateFrame = 0;
    uint32_t m_LastUseFrame = 0;
};

// The one pool of ES 3.0 buffers: free buffers by usage and size, and buffers the GPU may
// still read, which come back two frames after their last use.
class BufferManagerGLES30
{
public:
    BufferManagerGLES30() = default;
    ~BufferManagerGLES30();
    BufferManagerGLES30(const BufferManagerGLES30&) = delete;
    BufferManagerGLES30& operator=(const BufferManagerGLES30&) = delete;

    // A free buffer of at least the size (but under twice it), or a new one.
    DataBufferGLES30* AcquireBuffer(size_t size, int usage);
    void ReleaseBuffer(DataBufferGLES30* buffer);
    // Once per frame: steps the frame counter, frees buffers no longer in use and, every
    // tenth frame, destroys buffers left unused for long (large ones sooner).
    void OnFrameEnd();
    // The GL context was replaced: every held buffer object goes, its GL name is not deleted.
    void ReleaseAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetFreeBufferCount() const;
    size_t GetInFlightBufferCount() const { return m_InFlight.size(); }

private:
    void Purge();

    using FreeList = std::multimap<size_t, DataBufferGLES30*, std::less<size_t>,
                                   LabelledAllocator<std::pair<const size_t, DataBufferGLES30*>, kMemGfxDevice>>;
    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*, LabelledAllocator<DataBufferGLES30*, kMemGfxDevice>> m_InFlight;
    FreeList m_Free[kBufferUsageCount];
};

// The process-wide pool, made on first use; DestroyBufferManager deletes it with its buffers.
BufferManagerGLES30& GetBufferManager();
void DestroyBufferManager();
