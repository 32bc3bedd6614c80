/*
 * Exercises the ES 3.0 buffer pool with real GL buffers on the headless context: delayed reuse,
 * purging of idle buffers, creation of storage by uploads, a bad usage value and context loss.
 * Each test builds its own pool, moves its frame counter on with OnFrameEnd, and judges the
 * outcome by the pool's counts, the recorded GL calls or the logged errors. Acquired buffers are
 * released to their pool before it goes out of scope.
 */
#include "DeviceTestFixture.h"

#include "GfxDevice/GLES30/DataBufferGLES30.h"

#include "Foundation/Memory/MemoryManager.h"

#include <GLES3/gl3.h>

namespace
{
// A pool of the test's own, so that its frame counter starts at 0.
class BufferPoolTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp at once, so the base SetUp and the test body do not run,
        // though TearDown still does.
        if (!IsES3())
            GTEST_SKIP() << "the buffer pool belongs to the ES 3.0 device";
        DeviceTest::SetUp();
    }
    static void EndFrames(BufferManagerGLES30& pool, int frames)
    {
        for (int i = 0; i < frames; ++i)
            pool.OnFrameEnd();
    }
};

TEST_F(BufferPoolTest, ReleasedBuffersComeBackTwoFramesAfterTheirLastUse)
{
    BufferManagerGLES30 pool;
    DataBufferGLES30* buffer = pool.AcquireBuffer(1000, kBufferDynamicVertex);
    // The use is stamped with frame 0, so the release below leaves the buffer in flight instead of
    // free.
    buffer->RecordUse();
    pool.ReleaseBuffer(buffer);
    EXPECT_EQ(pool.GetInFlightBufferCount(), 1u);
    pool.OnFrameEnd();
    // Still in use one frame later: another buffer is made.
    DataBufferGLES30* other = pool.AcquireBuffer(900, kBufferDynamicVertex);
    EXPECT_NE(other, buffer);
    pool.OnFrameEnd();
    // Frame 2 now. The 1000-byte buffer may serve 900 bytes because 1000 is less than 2 x 900, and
    // it keeps its own size.
    EXPECT_EQ(pool.AcquireBuffer(900, kBufferDynamicVertex), buffer);
    EXPECT_EQ(buffer->GetSize(), 1000u);
    pool.ReleaseBuffer(buffer);
    pool.ReleaseBuffer(other);
    // A free buffer of at least twice the size is not used for a small request, nor a buffer
    // of another usage.
    EndFrames(pool, 2);
    // 1000 is more than 2 x 400, so a new buffer of exactly 400 bytes is made.
    DataBufferGLES30* small = pool.AcquireBuffer(400, kBufferDynamicVertex);
    EXPECT_NE(small, buffer);
    EXPECT_EQ(small->GetSize(), 400u);
    // 900 bytes would fit the free buffer by size, so only the different usage rules it out.
    DataBufferGLES30* index = pool.AcquireBuffer(900, kBufferDynamicIndex);
    EXPECT_NE(index, buffer);
    EXPECT_EQ(index->GetTarget(), static_cast<unsigned>(GL_ELEMENT_ARRAY_BUFFER));
    pool.ReleaseBuffer(small);
    pool.ReleaseBuffer(index);
}

TEST_F(BufferPoolTest, UnusedBuffersArePurgedLargeOnesSooner)
{
    BufferManagerGLES30 pool;
    // Puts the last use at frame 3, so a buffer's age differs from the frame number: 10 - 3 = 7,
    // 20 - 3 = 17, 70 - 3 = 67.
    EndFrames(pool, 3);
    DataBufferGLES30* large = pool.AcquireBuffer(400000, kBufferStaticVertex);
    DataBufferGLES30* small = pool.AcquireBuffer(64, kBufferStaticVertex);
    large->RecordUse();   // frame 3
    small->RecordUse();
    pool.ReleaseBuffer(large);
    pool.ReleaseBuffer(small);
    EndFrames(pool, 7);   // frame 10: first purge, 7 frames unused
    EXPECT_EQ(pool.GetFreeBufferCount(), 2u);
    EndFrames(pool, 10);  // frame 20: the large buffer (17 frames unused) goes
    EXPECT_EQ(pool.GetFreeBufferCount(), 1u);
    EndFrames(pool, 50);  // frame 70: 67 frames unused, past 59
    EXPECT_EQ(pool.GetFreeBufferCount(), 0u);
}

TEST_F(BufferPoolTest, UploadsSpecifyStorageOnce)
{
    BufferManagerGLES30 pool;
    DataBufferGLES30* buffer = pool.AcquireBuffer(64, kBufferDynamicIndex);
    // 32 indices of 2 bytes fill the 64-byte buffer exactly.
    const uint16_t indices[32] = {1, 2, 3};
    ResetCalls();
    buffer->UploadSubData(0, 64, indices);   // never allocated, full range: one whole-buffer upload
    EXPECT_EQ(CountCalls("glBufferData"), 1) << CallList();
    EXPECT_EQ(CountCalls("glBufferSubData"), 0);
    EXPECT_TRUE(buffer->IsAllocated());
    ResetCalls();
    buffer->UploadSubData(16, 16, indices);
    EXPECT_EQ(CountCalls("glBufferSubData"), 1);
    EXPECT_EQ(CountCalls("glBufferData"), 0);
    buffer->EnsureStorage(32);   // enough already
    buffer->EnsureStorage(128);
    // Counted since the last reset, so just one of the two EnsureStorage calls allocates: 32 fits
    // in the present 64 bytes, 128 does not.
    EXPECT_EQ(CountCalls("glBufferData"), 1);
    EXPECT_EQ(buffer->GetSize(), 128u);
    void* mapped = buffer->MapRange(0, 16, GL_MAP_WRITE_BIT);
    ASSERT_NE(mapped, nullptr);
    buffer->Unmap();
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    DataBufferGLES30* partial = pool.AcquireBuffer(64, kBufferStaticVertex);
    ResetCalls();
    partial->UploadSubData(8, 8, indices);   // part of a never-allocated buffer: storage first
    EXPECT_EQ(CountCalls("glBufferData"), 1);
    EXPECT_EQ(CountCalls("glBufferSubData"), 1);
    pool.ReleaseBuffer(buffer);
    pool.ReleaseBuffer(partial);
}

TEST_F(BufferPoolTest, InvalidUsageAndContextLoss)
{
    BufferManagerGLES30 pool;
    // 7 is neither a known binding nor a known usage. Both errors are logged, yet a buffer is
    // still returned, with the copy-read target as its fallback.
    DataBufferGLES30* odd = pool.AcquireBuffer(16, 7);
    EXPECT_TRUE(ErrorsContain("ERROR: Invalid DataBufferGLES30 binding: 7"));
    EXPECT_TRUE(ErrorsContain("ERROR: Invalid DataBufferGLES30 usage: 7"));
    EXPECT_EQ(odd->GetTarget(), static_cast<unsigned>(GL_COPY_READ_BUFFER));
    pool.ReleaseBuffer(odd);

    DataBufferGLES30* used = pool.AcquireBuffer(256, kBufferDynamicVertex);
    used->Allocate(256);
    // The memory tracker knows a GL buffer by its name with the two top bits set: name 5 gives
    // 0xC0000005.
    const void* key = reinterpret_cast<const void*>(static_cast<uintptr_t>(0xC0000000u | used->GetBuffer()));
    EXPECT_EQ(GetTrackedAllocationSize(key), 256);
    used->RecordUse();
    pool.ReleaseBuffer(used);
    DataBufferGLES30* idle = pool.AcquireBuffer(128, kBufferStaticIndex);
    pool.ReleaseBuffer(idle);
    // Read before ReleaseAll, after which the test no longer touches the buffer object.
    const unsigned name = used->GetBuffer();
    pool.ReleaseAll();
    EXPECT_EQ(pool.GetFreeBufferCount() + pool.GetInFlightBufferCount(), 0u);
    // -1 means the tracker has no entry for the key, so ReleaseAll dropped the record although the
    // GL name lives on.
    EXPECT_EQ(GetTrackedAllocationSize(key), -1);
    // The names belong to the old context: not deleted here.
    EXPECT_TRUE(glIsBuffer(name));
    glDeleteBuffers(1, &name);
}
}
