/*
 * Checks how the memory manager routes labels to allocators, counts per label, and behaves on
 * failed or foreign requests. Allocation goes from a label to an allocator, while freeing and
 * reallocating find the owner from the block's address, so several tests pass a label that differs
 * from the owner. The manager and its counters are shared by the whole process, so the tests free
 * what they take and compare either with zero or with a count read beforehand. Shutdown can't be
 * undone and therefore runs in a child process.
 */
#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/MemoryManager.h"
#include "TestSupport/LogCapture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
// The manager reference is bound when the fixture is constructed, before SetUp prepares the
// calling thread. SetUp covers that thread only; threads started inside a test are not
// initialised.
class MemoryManagerTest : public testing::Test
{
protected:
    void SetUp() override { MemoryThreadInitialize(); }
    EngineMemoryManager& manager = GetEngineMemoryManager();
};

// The alignment must be a power of two: 64 gives the mask 63, and any low bit set in the address
// fails. Zero would turn into a mask of all ones.
bool IsAligned(const void* p, uintptr_t alignment)
{
    return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
}
}

TEST_F(MemoryManagerTest, RoutingTableAfterSetUp)
{
    // Fatal checks, because the loop below dereferences the first five entries.
    ASSERT_TRUE(manager.IsRoutingActive());
    ASSERT_EQ(5, manager.GetAllocatorCount());
    const char* listed[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(listed[i], manager.GetListedAllocator(i)->GetName());
    EXPECT_STREQ("ALLOC_DEFAULT", manager.GetAllocator(kMemSerialization)->GetName());
    EXPECT_STREQ("IOS new_delete", manager.GetAllocator(kMemNewDelete)->GetName());
    EXPECT_STREQ("ALLOC_GFX", manager.GetAllocator(kMemTexture)->GetName());
    EXPECT_STREQ("ALLOC_GFX", manager.GetAllocator(kMemVertexData)->GetName());
    EXPECT_STREQ("ALLOC_DEFAULT", manager.GetAllocator(kMemShader)->GetName());
    EXPECT_STREQ("ALLOC_GAMEOBJECT", manager.GetAllocator(kMemBaseObject)->GetName());
    EXPECT_STREQ("ALLOC_PROFILER", manager.GetAllocator(kMemMemoryProfilerString)->GetName());
    // The fallback heap serves labels but is not among the five listed allocators.
    EXPECT_STREQ("ALLOC_FALLBACK", manager.GetAllocator(kMemStaticString)->GetName());
    // The label count is one past the last label; it and negative labels give null instead of
    // reading outside the table.
    EXPECT_EQ(nullptr, manager.GetAllocator(kMemLabelCount));
    EXPECT_EQ(nullptr, manager.GetAllocator(-1));
    EXPECT_EQ(55, MemoryLabelIDs[kMemString]);
    EXPECT_STREQ("TempAlloc", GetMemoryLabelName(78));
    EXPECT_STREQ("WinRTTLS", GetMemoryLabelName(85));
}

TEST_F(MemoryManagerTest, PerLabelCountersReturnToZero)
{
    // The absolute counts below need a label that nothing else in the process holds memory under.
    const MemoryLabel label = kMemTerrain;
    ASSERT_EQ(0, manager.GetLabelAllocationCount(label));
    void* a = MallocWithLabel(10, 16, label, 0, "", __LINE__);
    void* b = MallocWithLabel(100, 64, label, 0, "", __LINE__);
    EXPECT_EQ(2, manager.GetLabelAllocationCount(label));
    // Bytes are counted as requested, without headers or rounding: 10 + 100.
    EXPECT_EQ(110, manager.GetLabelAllocatedBytes(label));

    std::memset(a, 0x5c, 10);
    // Growing replaces the old size in the counters and adds no allocation: 1000 + 100 = 1100
    // bytes, still 2 blocks. Byte 9 is the last of the original ten, so it shows that the whole
    // content was carried over.
    a = ReallocWithLabel(a, 1000, 16, label, 0, "", __LINE__);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(0x5c, static_cast<unsigned char*>(a)[9]);
    EXPECT_EQ(2, manager.GetLabelAllocationCount(label));
    EXPECT_EQ(1100, manager.GetLabelAllocatedBytes(label));

    FreeWithLabel(a, label);
    FreeWithLabel(b, label);
    EXPECT_EQ(0, manager.GetLabelAllocationCount(label));
    EXPECT_EQ(0, manager.GetLabelAllocatedBytes(label));

    // Labelled new and delete count the same way, from another thread too.
    std::thread worker([&] {
        // Only the string object is counted under the label; its characters go through
        // std::allocator.
        std::string* s = ORBEL_NEW(std::string, label)("rider");
        EXPECT_EQ(1, manager.GetLabelAllocationCount(label));
        ORBEL_DELETE(s, label);
    });
    // Joined before the counters are read, so the worker's free has been recorded.
    worker.join();
    EXPECT_EQ(0, manager.GetLabelAllocationCount(label));
    EXPECT_EQ(0, manager.GetLabelAllocatedBytes(label));
}

TEST_F(MemoryManagerTest, AlignmentIsRoundedToSixteenOrMore)
{
    for (int alignment : {0, 4, 8, 16, 32, 64})
    {
        // The smaller requests, 0 included, are raised to 16, while 32 and 64 are kept.
        void* p = MallocWithLabel(3, alignment, kMemDefault, 0, "", 0);
        EXPECT_TRUE(IsAligned(p, alignment > 16 ? alignment : 16)) << alignment;
        FreeWithLabel(p, kMemDefault);
    }
    // Zero-size requests must still yield distinct blocks, as C++ demands of operator new.
    void* a = OperatorNew(0);
    void* b = OperatorNew(0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(IsAligned(a, 16));
    // The new/delete heap reports the C library's usable size of the block.
    EXPECT_GE(manager.FindOwner(a)->BlockSize(a), 4u);
    OperatorDelete(a);
    OperatorDelete(b);
}

TEST_F(MemoryManagerTest, GlobalNewAndDeleteAreServedUnderNewDelete)
{
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the thread sanitizer's runtime serves the global new and delete in its build, in place of the engine's";
#endif
#endif
    // Other code in the process also uses new, so the checks are relative to this count.
    const long long before = manager.GetLabelAllocationCount(kMemNewDelete);
    int* single = new int(3);
    struct alignas(64) Wide
    {
        float lanes[16];
    };
    EXPECT_EQ(before + 1, manager.GetLabelAllocationCount(kMemNewDelete));
    EXPECT_EQ(manager.GetAllocator(kMemNewDelete), manager.FindOwner(single));
    delete single;
    EXPECT_EQ(before, manager.GetLabelAllocationCount(kMemNewDelete));

    // Over-aligned types keep their alignment.
    const long long defaultBefore = manager.GetLabelAllocationCount(kMemDefault);
    // An alignment of 64 selects the aligned form of operator new, which is counted under
    // kMemDefault and not kMemNewDelete. The array is one allocation, so the count rises by 1 and
    // not 3.
    Wide* wide = new Wide[3];
    EXPECT_TRUE(IsAligned(wide, 64));
    EXPECT_EQ(defaultBefore + 1, manager.GetLabelAllocationCount(kMemDefault));
    delete[] wide;
    EXPECT_EQ(defaultBefore, manager.GetLabelAllocationCount(kMemDefault));
}

TEST_F(MemoryManagerTest, FreeingNullDoesNothing)
{
    FreeWithLabel(nullptr, kMemDefault);
    FreeWithLabel(nullptr, kMemTempAlloc);
    OperatorDelete(nullptr);
    OperatorDeleteArray(nullptr);
}

TEST_F(MemoryManagerTest, TempAllocWithoutAThreadStackIsServedUnderDefault)
{
    std::thread worker([&] {
        // The worker never calls MemoryThreadInitialize, so the request falls through to the
        // default allocator.
        void* p = MallocWithLabel(32, 16, kMemTempAlloc, 0, "", 0);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(manager.GetAllocator(kMemDefault), manager.FindOwner(p));
        // Freed under the label it was requested with; the owner is found from the address, so the
        // differing allocator doesn't matter.
        FreeWithLabel(p, kMemTempAlloc);
    });
    worker.join();
    EXPECT_EQ(0, manager.GetLabelAllocationCount(kMemTempAlloc));
}

// A block no allocator owns (one from the C library, a pointer into an engine block) is a fault:
// it is reported with its address and label and never handed to the C library, which would read
// the engine's header as its own. Debug and sanitizer builds stop there.
TEST_F(MemoryManagerTest, FreeingABlockNoAllocatorOwnsIsReportedAndKept)
{
    void* foreign = std::malloc(24);
    char* engine = static_cast<char*>(MallocWithLabel(64, 16, kMemDefault, 0, "", 0));
    EXPECT_EQ(nullptr, manager.FindOwner(foreign));
    // Ownership holds only for the address handed out, not for one inside the block.
    EXPECT_EQ(nullptr, manager.FindOwner(engine + 16));
#if !defined(NDEBUG) || ORBEL_ADDRESS_SANITIZER
    // The death checks run in a child process, so both blocks remain allocated in this one and can
    // be used and freed below. The address varies, hence the pattern.
    EXPECT_DEATH(FreeWithLabel(foreign, kMemDefault), "block 0x[0-9a-f]+ belongs to no allocator \\(MemoryLabel: Default\\)");
    EXPECT_DEATH(FreeWithLabel(engine + 16, kMemString), "belongs to no allocator \\(MemoryLabel: String\\)");
#else
    LogCapture capture;
    FreeWithLabel(foreign, kMemDefault);
    FreeWithLabel(engine + 16, kMemString);
    ASSERT_EQ(2u, LogCapture::s_Entries.size());
    EXPECT_NE(std::string::npos, LogCapture::s_Entries[0].message.find("belongs to no allocator (MemoryLabel: Default)"));
    EXPECT_NE(std::string::npos, LogCapture::s_Entries[1].message.find("belongs to no allocator (MemoryLabel: String)"));
#endif
    // Writing to the block and then freeing it would go wrong if the engine had already released
    // it.
    std::memset(foreign, 1, 24);
    std::free(foreign);
    EXPECT_EQ(manager.GetAllocator(kMemDefault), manager.FindOwner(engine));
    FreeWithLabel(engine, kMemDefault);
}

TEST_F(MemoryManagerTest, ReallocatingABlockNoAllocatorOwnsFailsWithAnError)
{
    LogCapture capture;
    void* foreign = std::malloc(24);
    std::memset(foreign, 7, 24);
    // Without an owner the old size is unknown, so nothing can be copied. The caller gets null and
    // keeps the block with its content, as the last byte shows.
    EXPECT_EQ(nullptr, ReallocWithLabel(foreign, 64, 16, kMemDefault, 0, "", 0));
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_NE(std::string::npos, LogCapture::s_Entries[0].message.find("belongs to no allocator"));
    EXPECT_EQ(7, static_cast<unsigned char*>(foreign)[23]);
    std::free(foreign);
}

TEST_F(MemoryManagerTest, ReallocatingIntoAnotherAllocatorMovesAndCopiesTheSmallerSize)
{
    // Reallocating null acts as a plain allocation.
    void* fresh = ReallocWithLabel(nullptr, 8, 16, kMemTexture, 0, "", 0);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(manager.GetAllocator(kMemTexture), manager.FindOwner(fresh));
    std::memcpy(fresh, "ABCDEFGH", 8);
    // The new label routes to another allocator, so the block can't be resized in place. Copying
    // min(8, 4) = 4 bytes avoids writing past the new block. fresh is stale from here on; only
    // moved is freed.
    void* moved = ReallocWithLabel(fresh, 4, 16, kMemBaseObject, 0, "", 0);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(manager.GetAllocator(kMemBaseObject), manager.FindOwner(moved));
    EXPECT_EQ(0, std::memcmp(moved, "ABCD", 4));
    EXPECT_EQ(4u, manager.FindOwner(moved)->BlockSize(moved));
    FreeWithLabel(moved, kMemBaseObject);
}

TEST_F(MemoryManagerTest, FailedRequestsReportUnlessAllowedToFail)
{
    LogCapture capture;
    // So close to the top of size_t that adding 16 for a header or padding would wrap round to 7
    // and look like a tiny request.
    const size_t impossible = SIZE_MAX - 8;
    EXPECT_EQ(nullptr, MallocWithLabel(impossible, 16, kMemAudio, kAllocateOptionMayFail, "", 0));
    EXPECT_TRUE(LogCapture::s_Printed.empty());
    EXPECT_TRUE(LogCapture::s_Entries.empty());

    // Asks for an alignment of 4, while the report shows the 16 actually used.
    EXPECT_EQ(nullptr, MallocWithLabel(impossible, 4, kMemAudio, kAllocateOptionNone, "Loader", 77));
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    // A reference into the captured entries, so nothing may be logged while it is in use.
    const std::string& report = LogCapture::s_Entries[0].message;
    // Matching at position 0 fixes the opening text only; the usage figures after it vary from run
    // to run.
    EXPECT_EQ(0u, report.find("Could not allocate memory: System out of memory!\n"
                              "Trying to allocate: " + std::to_string(impossible) + "B with 16 alignment. MemoryLabel: Audio\n"
                              "Allocation happend at: Line:77 in Loader\n"
                              "Memory overview\n\n\n[ ALLOC_DEFAULT ] used: "));
    EXPECT_EQ(kLogTypeError, LogCapture::s_Entries[0].logType);
    // The report goes to the console on its own, then as the error entry.
    ASSERT_EQ(2u, LogCapture::s_Printed.size());
    EXPECT_EQ(report, LogCapture::s_Printed[0].text);
}

TEST_F(MemoryManagerTest, SecondTrackedRegistrationIsLoggedAndKeepsTheFirst)
{
    LogCapture capture;
    // The registry is keyed by address and takes the size it is told, so a stack buffer will do.
    int buffer[4];
    RegisterTrackedAllocation(buffer, 16, nullptr, "Mesh", 3);
    RegisterTrackedAllocation(buffer, 32, nullptr, "Tex", 9);
    EXPECT_EQ(16, GetTrackedAllocationSize(buffer));
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    char expected[256];
    // Built with the same %p conversion as the message, since its output differs between C
    // libraries.
    std::snprintf(expected, sizeof(expected), "allocation 0x%p already registered @ Mesh:l3 size 16; now calling from Tex:l9 size 32?", (void*)buffer);
    EXPECT_EQ(expected, LogCapture::s_Entries[0].message);
    UnregisterTrackedAllocation(buffer);
    UnregisterTrackedAllocation(nullptr);
    // -1 marks an address that isn't registered, which keeps it apart from a size of 0.
    EXPECT_EQ(-1, GetTrackedAllocationSize(buffer));
}

// Checks made in the child can't report to the parent, so they are gathered in ok and returned as
// the exit code. The late block is taken under one label and freed under another, which works
// because both now lead to the fallback heap. _Exit ends the child without running static
// destructors, which could otherwise free memory after the shutdown and disturb the result.
TEST(MemoryManagerDeathTest, ShutdownRoutesEveryLabelToTheFallbackHeap)
{
    // Shutdown is once per process: it runs in a child.
    EXPECT_EXIT(
        {
            MemoryThreadInitialize();
            EngineMemoryManager& manager = GetEngineMemoryManager();
            void* early = MallocWithLabel(8, 16, kMemDefault, 0, "", 0);
            FreeWithLabel(early, kMemDefault);
            MemoryThreadCleanup();
            bool ok = !manager.IsRoutingActive() && manager.GetAllocatorCount() == 0 &&
                      manager.GetAllocator(kMemTexture) == manager.GetFallbackAllocator();
            void* late = MallocWithLabel(8, 16, kMemTexture, 0, "", 0);
            ok = ok && manager.FindOwner(late) == manager.GetFallbackAllocator();
            FreeWithLabel(late, kMemString);
            // A block from outside is left alone once routing is off.
            static char outside[16];
            FreeWithLabel(outside, kMemDefault);
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
