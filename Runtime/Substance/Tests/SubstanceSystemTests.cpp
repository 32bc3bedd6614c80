// The substance system's queues, uploads, budgets and waits, driven by explicit worker passes
// and updates (no worker thread) except where a test is about the worker itself. These tests
// need only the system and our kit, so they also build and run under the thread sanitizer.

#include "TestSupport/SubstanceTestMaterial.h"

#include "TestSupport/LogCapture.h"
#include "Foundation/Threads/CurrentThread.h"
#include "Serialization/Persistent/LoadingProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
// Only the first scalar is filled in, because the tests drive a single input, "x", and read it
// back through StoredScalar("x").
SubstanceValue Value(float x)
{
    SubstanceValue value;
    value.scalar[0] = x;
    return value;
}

// A material that holds a kit-handle record (no kit handle inside): linked as far as the queues
// are concerned.
struct LinkedMaterial : TestMaterial
{
    // The material keeps the address of its own member, so a LinkedMaterial has to stay where it
    // was built. The tests keep it on the stack or behind a unique_ptr, where growth of a vector
    // cannot move it.
    SubstanceHandle record;
    explicit LinkedMaterial(uint32_t sequence = 0) : TestMaterial(sequence) { SetSubstanceHandle(&record); }
};

// The caller holds a LogCapture object alive from before the worker pass until after this lookup,
// so that only messages of the current case count.
bool HasEntry(const char* text)
{
    return LogCapture::Contains(text);
}

// One row describes one frame on a fresh system and material, so no row depends on the one before
// it.
struct QueueCase
{
    const char* name;
    // What the main thread does within one frame, then whether Update runs before the worker.
    std::function<void(SubstanceSystem&, TestMaterial&)> frame;
    // False leaves the request to reach the worker without an Update in between. True lets Update
    // settle first which pending input changes survive the frame.
    bool updateBeforeWorker;
    int expectedComputations;
    float expectedStored; // "x" after the worker; -1 for never set
};

TEST(SubstanceSystemQueues, RebuildsAndInputChangesFollowTheFrameRules)
{
    const QueueCase cases[] = {
        {"two rebuilds queue one request",
         [](SubstanceSystem& s, TestMaterial& m) {
             // The second call finds the material queued already. Since the test adds up
             // computations over two worker passes, a duplicate request would show as 2.
             s.QueueSubstance(&m);
             s.QueueSubstance(&m);
         },
         false, 1, -1.0f},
        {"an input change followed by a rebuild is generated",
         [](SubstanceSystem& s, TestMaterial& m) {
             // A change alone is only pending, as the fourth row shows. The rebuild later in the
             // same frame is what carries it past Update to the worker.
             s.QueueInputChange(&m, "x", Value(0.25f));
             s.QueueSubstance(&m);
         },
         true, 1, 0.25f},
        {"a rebuild then an input change carries the value",
         [](SubstanceSystem& s, TestMaterial& m) {
             s.QueueSubstance(&m);
             s.QueueInputChange(&m, "x", Value(0.75f));
         },
         true, 1, 0.75f},
        {"an input change without a rebuild is dropped at the update",
         [](SubstanceSystem& s, TestMaterial& m) { s.QueueInputChange(&m, "x", Value(0.5f)); }, true, 0, -1.0f},
        {"the last of two changes of one input wins",
         [](SubstanceSystem& s, TestMaterial& m) {
             // Both changes end up in one request: the stored value goes from unset to 0.2 and the
             // material is computed once, not once per change.
             s.QueueInputChange(&m, "x", Value(0.1f));
             s.QueueInputChange(&m, "x", Value(0.2f));
             s.QueueSubstance(&m);
         },
         true, 1, 0.2f},
        {"an unsupported material is never queued or changed",
         [](SubstanceSystem& s, TestMaterial& m) {
             // The flag has to be set before both calls, since the row expects each of them to be
             // refused.
             m.SetFlag(kProceduralFlagUnsupported);
             s.QueueInputChange(&m, "x", Value(0.5f));
             s.QueueSubstance(&m);
         },
         true, 0, -1.0f},
        {"a cleared queue computes nothing",
         [](SubstanceSystem& s, TestMaterial& m) {
             s.QueueSubstance(&m);
             s.ClearQueue();
         },
         false, 0, -1.0f},
    };
    for (const QueueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SubstanceSystem system(false);
        LinkedMaterial material;
        c.frame(system, material);
        if (c.updateBeforeWorker)
            system.Update(false);
        // This holds after Update too: for a linked material the new value travels with the
        // request and is written by the worker pass. A material without a handle behaves
        // differently, see the next test.
        EXPECT_EQ(material.StoredScalar("x"), -1.0f) << "stored inputs change only on the worker";
        system.RunWorkerPass();
        // The second pass should find nothing left. It is there to catch a request that stayed in
        // the queue or was queued twice.
        system.RunWorkerPass();
        EXPECT_EQ(material.computations.load(), c.expectedComputations);
        EXPECT_EQ(material.StoredScalar("x"), c.expectedStored);
        // Finished requests are taken off by Update, so it runs once more before the system is
        // expected to be idle.
        system.Update(false);
        EXPECT_TRUE(system.IsIdle());
    }
}

// Without a handle a material goes to the linking list instead of the normal queue. Its input
// changes skip the request and are stored directly, and one worker pass then links and computes
// it.
TEST(SubstanceSystemQueues, MaterialsWithoutAHandleWaitForLinking)
{
    struct Case
    {
        int loadingBehavior;
        // Behaviours 0 and 5 get the generate-after-link flag when they are queued, 1 and 4 do
        // not. All four are still computed exactly once after linking here, because the rebuild
        // was asked for explicitly.
        bool generateAfterLink;
    } cases[] = {{0, true}, {5, true}, {1, false}, {4, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loadingBehavior);
        SubstanceSystem system(false);
        // A plain TestMaterial is used because a LinkedMaterial would bring its handle along and
        // never wait for linking.
        TestMaterial material(0, c.loadingBehavior);
        // Input changes reach the stored inputs at once.
        system.QueueInputChange(&material, "x", Value(0.5f));
        EXPECT_EQ(material.StoredScalar("x"), 0.5f);
        system.QueueSubstance(&material);
        EXPECT_EQ(material.HasFlag(kProceduralFlagGenerateAfterLink), c.generateAfterLink);
        EXPECT_TRUE(system.IsMaterialQueued(&material));
        EXPECT_FALSE(system.IsIdle()) << "a material waiting for linking keeps the system busy";
        // Waiting to be linked, changes still apply at once.
        system.QueueInputChange(&material, "x", Value(0.75f));
        EXPECT_EQ(material.StoredScalar("x"), 0.75f);

        // Linking gives the handle; the material is then generated.
        SubstanceHandle record;
        // The pack lambda captures nothing, so it can reach the local record only through a
        // static. The pointer is set again in each round because the previous round's record no
        // longer exists.
        static SubstanceHandle* sRecord;
        sRecord = &record;
        system.SetPackFunction([](SubstanceMaterialList& batch) {
            for (SubstanceMaterialState* m : batch)
                m->SetSubstanceHandle(sRecord);
        });
        // A single pass does both steps: it calls the pack function for the waiting material and
        // then computes it with the handle it was just given.
        system.RunWorkerPass();
        EXPECT_EQ(material.computations.load(), 1);
        EXPECT_FALSE(material.HasFlag(kProceduralFlagClearCacheAfter)) << "cleared after the batch's last generation";
        EXPECT_EQ(material.cacheClears.load(), 1);
    }
}

// With no pack function set, one worker pass marks the waiting material unsupported and takes it
// off the linking list. The system is idle afterwards without any Update.
TEST(SubstanceSystemQueues, WithoutAPackerMaterialsBecomeUnsupported)
{
    SubstanceSystem system(false);
    TestMaterial material;
    system.QueueForLinking(&material);
    system.RunWorkerPass();
    EXPECT_TRUE(material.IsUnsupported());
    EXPECT_EQ(material.computations.load(), 0);
    EXPECT_TRUE(system.IsIdle());
}

// A single Update does not take every finished request. Of 45, the first uploads 41 and the second
// the remaining 4, which spreads the upload work over frames.
TEST(SubstanceSystemUploads, FortyFiveFinishedRequestsUploadFortyOneThenFour)
{
    SubstanceSystem system(false);
    // The system and the lambdas hold raw pointers to these objects. The unique_ptrs keep the
    // addresses valid while the vectors grow.
    std::vector<std::unique_ptr<LinkedMaterial>> materials;
    std::vector<std::unique_ptr<TestOutput>> outputs;
    for (int i = 0; i < 45; ++i)
    {
        materials.emplace_back(new LinkedMaterial());
        outputs.emplace_back(new TestOutput(uint32_t(i + 1)));
        TestMaterial* material = materials.back().get();
        TestOutput* output = outputs.back().get();
        // The output pointer is captured by value, since the local variable is gone when the
        // worker pass calls this.
        material->compute = [output](SubstanceSystem& s) {
            // One 1 x 1 record per request, as the kit would deliver it.
            SubstanceOutputMap map;
            SubstanceTexture record = {};
            // Four bytes hold the single texel. The buffer comes from the system's own allocator
            // and is handed over with the map, so the test does not free it.
            record.buffer = SubstanceSystem::OnMalloc(4, 16);
            record.width = record.height = 1;
            record.mipmapCount = 1;
            map[output] = record;
            s.SetCachedOutputs(map);
            return true;
        };
        system.QueueSubstance(material);
    }
    system.RunWorkerPass();
    system.RunWorkerPass();
    // All 45 must be finished before the first Update, otherwise the split into 41 and 4 would
    // prove nothing about the limit.
    ASSERT_EQ(system.GetFinishedCount(), 45u);
    auto uploaded = [&] {
        int count = 0;
        for (auto& output : outputs)
            count += output->uploads;
        return count;
    };
    system.Update(false);
    EXPECT_EQ(uploaded(), 41);
    system.Update(false);
    EXPECT_EQ(uploaded(), 45);
    EXPECT_TRUE(system.IsIdle());
}

TEST(SubstanceSystemUploads, RequestsThatComputeNothingAreDropped)
{
    SubstanceSystem system(false);
    LinkedMaterial material;
    // The computation now reports that it produced nothing. The request is then dropped in the
    // worker pass itself: it never enters the finished list and needs no Update.
    material.result = false;
    system.QueueSubstance(&material);
    system.RunWorkerPass();
    EXPECT_EQ(material.computations.load(), 1);
    EXPECT_EQ(system.GetFinishedCount(), 0u);
    EXPECT_FALSE(system.IsMaterialQueued(&material));
}

// Usage 1 gives one slot and usage 2 half the processors, rounded down but at least one: 8 gives
// 4, 5 gives 2, 1 and 0 give 1. Usages 0 and 3 fill all 32 slots whatever the processor count.
TEST(SubstanceSystemBudget, ProcessorSlotsFollowUsageAndCount)
{
    struct Case
    {
        int usage, processors;
        int usedSlots; // the first n slots are 9, the rest 1
    } cases[] = {
        {1, 8, 1}, {1, 1, 1}, {2, 1, 1}, {2, 8, 4}, {2, 0, 1}, {2, 5, 2}, {0, 8, 32}, {3, 1, 32}, {0, 0, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "usage " << c.usage << ", " << c.processors << " processors");
        // The budget has four different bytes, so a wrong byte order shows. It is expected lowest
        // byte first from offset 68: 0x04 at 68 and 0x01 at 71.
        const SubstanceHardwareSwitch record = SubstanceSystem::BuildHardwareSwitch(c.usage, c.processors, 0x01020304u);
        for (int slot = 0; slot < 32; ++slot)
            EXPECT_EQ(record.bytes[4 + slot], slot < c.usedSlots ? 9 : 1) << "slot " << slot;
        EXPECT_EQ(record.bytes[68], 0x04);
        EXPECT_EQ(record.bytes[71], 0x01);
        // These offsets lie around the two filled ranges: 0 to 3 come before the slots, 36 follows
        // the last slot at 4 + 31 = 35, and 67 and 72 enclose the budget.
        for (int k : {0, 1, 2, 3, 36, 67, 72, 87})
            EXPECT_EQ(record.bytes[k], 0) << "byte " << k;
    }
}

TEST(SubstanceSystemBudget, LevelsMapToBudgets)
{
    // Levels 0 to 2 double from 64 to 256 MiB. Level 3 gives 0, which means no limit, so levels
    // outside the table get 1, the smallest budget that still is a limit.
    const std::pair<int, uint32_t> cases[] = {{0, 64u << 20}, {1, 128u << 20}, {2, 256u << 20}, {3, 0u}, {4, 1u}, {-1, 1u}, {7, 1u}};
    for (const auto& c : cases)
        EXPECT_EQ(SubstanceSystem::GetBudgetForLevel(c.first), c.second) << "level " << c.first;
}

TEST(SubstanceSystemBudget, TheKitRaisesTheWorkingLevelUnlessItIsUnlimited)
{
    // A 4 x 4 output (64 bytes) against the compute budget of the working level: 1 byte at level
    // 5 makes the kit ask for more once; no limit at level 3 never does.
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    for (int level : {5, 3, 0})
    {
        SCOPED_TRACE(level);
        SubstanceSystem system(false);
        // The order of declaration matters: the material points at the batch's record, so the
        // batch is declared first and destroyed after it, and the system outlives both.
        KitBatch batch;
        ASSERT_TRUE(batch.Link(system, GradientPackage(7, 4, 4, black, white)));
        TestMaterial material;
        material.SetSubstanceHandle(&batch.record);
        material.SetWorkingLevel(level);
        TestOutput output(7);
        output.material = &material;
        material.compute = [&](SubstanceSystem& s) { return ComputeKitOutputs(s, material, {&output}); };
        system.QueueSubstance(&material);
        system.RunWorkerPass();
        // Level 5 moves up exactly one step to 6. At level 0 the 64 MiB budget easily covers the
        // 64 bytes, so the level stays. The output is uploaded once in all three cases.
        EXPECT_EQ(material.GetWorkingLevel(), level == 5 ? 6 : level);
        system.Update(false);
        EXPECT_EQ(output.uploads, 1);
    }
}

// The package always delivers output UID 7. A case varies whether the map knows that UID and which
// UID the texture carries, and both must agree for an upload.
TEST(SubstanceSystemOutputs, OutputsReachTheirTexturesByLinkedUID)
{
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    struct Case
    {
        const char* name;
        bool mapped;           // the UID is in the output map
        uint32_t textureUid;   // the linked UID the texture carries now
        int uploads;
        bool warning;
    } cases[] = {
        {"mapped and matching", true, 7, 1, false},
        {"not in the map: ignored without a message", false, 7, 0, false},
        {"the texture now carries another UID", true, 8, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SubstanceSystem system(false);
        KitBatch batch;
        ASSERT_TRUE(batch.Link(system, GradientPackage(7, 2, 2, black, white)));
        TestMaterial material;
        material.SetSubstanceHandle(&batch.record);
        TestOutput output(c.textureUid);
        // The kit is called directly here so that the map entry can be left out. The kit computes
        // the output in every case; only what the system does with the result differs.
        material.compute = [&](SubstanceSystem& s) {
            unsigned int uid = 7;
            if (c.mapped)
                s.GetOutputTextures()[7] = &output;
            substanceHandlePushOutputs(material.GetEngineHandle(), kSubstanceOutputListByUid, &uid, 1, 0);
            substanceHandleCompute(material.GetEngineHandle(), 0);
            return true;
        };
        // The capture starts before the worker pass and the Update, so a message from either is
        // seen, and it is new for each case.
        LogCapture capture;
        system.QueueSubstance(&material);
        system.RunWorkerPass();
        system.Update(false);
        EXPECT_EQ(output.uploads, c.uploads);
        // The message names the UID the kit delivered, 7 as eight hex digits, and not the 8 that
        // the texture carries.
        EXPECT_EQ(HasEntry("Received Substance output 00000007 with no associated texture"), c.warning);
        if (c.uploads)
        {
            // 2 x 2 texels of 4 bytes make 16. Byte 0 starts the first texel and byte 4 the
            // second: 0.25 * 255 = 63.75 rounds to 64, and 0.75 * 255 = 191.25 to 191.
            ASSERT_EQ(output.pixels.size(), 16u);
            // Texel centres 1/4 and 3/4 across: a quarter and three quarters of white.
            EXPECT_EQ(output.pixels[0], 64);
            EXPECT_EQ(output.pixels[4], 191);
        }
    }
}

// The test follows one material through each stage that holds up its load: pending change, queued,
// finished, and waiting for linking. Only the Update that consumes the finished request ends the
// load.
TEST(SubstanceSystemLoads, TheCurrentLoadIsDoneWhenNoMaterialOfItWaits)
{
    SubstanceSystem system(false);
    system.IncrementLoadSequence();
    const uint32_t now = system.GetLoadSequence();
    LinkedMaterial earlier(now - 1), current(now);
    EXPECT_TRUE(system.IsCurrentLoadDone());
    system.QueueSubstance(&earlier);
    EXPECT_TRUE(system.IsCurrentLoadDone()) << "a material of an earlier load does not hold this one";
    system.QueueInputChange(&current, "x", Value(1));
    EXPECT_FALSE(system.IsCurrentLoadDone()) << "pending";
    system.QueueSubstance(&current);
    EXPECT_FALSE(system.IsCurrentLoadDone()) << "queued";
    system.RunWorkerPass();
    EXPECT_FALSE(system.IsCurrentLoadDone()) << "finished, not uploaded";
    system.Update(false);
    EXPECT_TRUE(system.IsCurrentLoadDone());

    TestMaterial unlinked(now);
    system.QueueForLinking(&unlinked);
    EXPECT_FALSE(system.IsCurrentLoadDone()) << "waiting for linking";
}

TEST(SubstanceSystemLoads, RemovedMaterialsLeaveNoPendingRequest)
{
    SubstanceSystem system(false);
    system.IncrementLoadSequence();
    auto material = std::make_unique<LinkedMaterial>(system.GetLoadSequence());
    system.QueueInputChange(material.get(), "x", Value(1));
    // The system holds a raw pointer to the material, so removal must come before the material is
    // destroyed below. The checks after that would otherwise walk over a freed material.
    system.RemoveMaterial(material.get());
    EXPECT_TRUE(material->HasFlag(kProceduralFlagRemoved));
    material.reset();
    // The pending request went with the material: nothing reads it now.
    EXPECT_TRUE(system.IsCurrentLoadDone());
    EXPECT_TRUE(system.IsIdle());
}

TEST(SubstanceSystemLoads, RemovalTakesTheMaterialOutOfEveryList)
{
    SubstanceSystem system(false);
    LinkedMaterial queued, finished, other;
    TestMaterial linking;
    for (TestMaterial* m : {static_cast<TestMaterial*>(&queued), static_cast<TestMaterial*>(&finished), static_cast<TestMaterial*>(&other)})
        m->SetFlag(kProceduralFlagAnimated);
    // This one is queued and computed before the others are added, which leaves it in the finished
    // list while the rest still wait for the worker. Each removed material thus sits in a
    // different list.
    system.QueueSubstance(&finished);
    system.RunWorkerPass();
    system.QueueSubstance(&queued);
    system.QueueSubstance(&other);
    system.QueueForLinking(&linking);
    // The casts give the braced list a single element type; a mix of LinkedMaterial and
    // TestMaterial pointers would not compile.
    for (TestMaterial* m : {static_cast<TestMaterial*>(&queued), static_cast<TestMaterial*>(&finished), &linking})
    {
        system.RemoveMaterial(m);
        EXPECT_FALSE(system.IsMaterialQueued(m));
    }
    EXPECT_TRUE(system.IsMaterialQueued(&other));
    // The untouched material is the control: this pass must compute it and must skip the removed
    // one that was queued beside it.
    system.RunWorkerPass();
    EXPECT_EQ(queued.computations.load(), 0);
    EXPECT_EQ(other.computations.load(), 1);
}

// The test never calls Update itself. The wait has to run the updates on the main thread while the
// worker links and computes, and it reports one progress item per material.
TEST(SubstanceSystemLoads, WaitForCurrentLoadDrivesTheUpdatesAndTheProgress)
{
    SubstanceSystem system;
    system.IncrementLoadSequence();
    TestMaterial a(system.GetLoadSequence()), b(system.GetLoadSequence());
    TestOutput output(1);
    SubstanceHandle record;
    static SubstanceHandle* sRecord;
    sRecord = &record;
    // The pack function is set before anything is queued. The worker is already running, and
    // without a packer it would mark both materials unsupported.
    system.SetPackFunction([](SubstanceMaterialList& batch) {
        for (SubstanceMaterialState* m : batch)
            m->SetSubstanceHandle(sRecord);
    });
    system.QueueForLinking(&a);
    system.QueueForLinking(&b);
    LoadingProgress progress;
    ASSERT_TRUE(CurrentThreadIsMainThread());
    system.WaitForCurrentLoad(&progress);
    EXPECT_TRUE(system.IsIdle());
    EXPECT_EQ(a.computations.load(), 1);
    EXPECT_EQ(b.computations.load(), 1);
    EXPECT_EQ(progress.totalItems.load(), 2);
    EXPECT_EQ(progress.processedItems.load(), 2);
    EXPECT_FALSE(system.IsWaiting());
}

TEST(SubstanceSystemWorker, TheWorkerGeneratesQueuedMaterials)
{
    SubstanceSystem system;
    EXPECT_STREQ(system.GetThread().GetName(), "OrbelSubstanceThread");
    EXPECT_TRUE(system.GetThread().IsRunning());
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    KitBatch batch;
    ASSERT_TRUE(batch.Link(system, GradientPackage(3, 8, 8, black, white)));
    std::vector<std::unique_ptr<TestMaterial>> materials;
    std::vector<std::unique_ptr<TestOutput>> outputs;
    for (int i = 0; i < 4; ++i)
    {
        materials.emplace_back(new TestMaterial());
        outputs.emplace_back(new TestOutput(3));
        TestMaterial* material = materials.back().get();
        TestOutput* output = outputs.back().get();
        output->material = material;
        material->SetSubstanceHandle(&batch.record);
        material->compute = [material, output](SubstanceSystem& s) { return ComputeKitOutputs(s, *material, {output}); };
        system.QueueSubstance(material);
        // The change comes after the rebuild with no explicit Update between them, and each
        // material gets a different value, so a value that reached the wrong material would show
        // below.
        system.QueueInputChange(material, "x", Value(float(i)));
    }
    // No explicit Update follows, so each wait must also see the upload through, not just the
    // computation.
    for (auto& material : materials)
        system.WaitForMaterial(material.get());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(outputs[size_t(i)]->uploads, 1);
        EXPECT_EQ(materials[size_t(i)]->StoredScalar("x"), float(i));
        ASSERT_EQ(outputs[size_t(i)]->pixels.size(), 8u * 8u * 4u);
        // The first of 8 texels has its centre at 1/16: 255 / 16 = 15.94, which rounds to 16.
        EXPECT_EQ(outputs[size_t(i)]->pixels[0], 16); // texel centre 1/16 of white
    }
    EXPECT_TRUE(system.IsIdle());
}

TEST(SubstanceSystemWorker, WaitingWithoutAWorkerGeneratesOnTheWaitingThreadAndEndsForFailedGenerations)
{
    // No worker runs: the wait itself takes the queue's steps, so it ends, also for a material
    // whose computation fails or that cannot be linked.
    SubstanceSystem system(false);
    ASSERT_TRUE(CurrentThreadIsMainThread());
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    KitBatch batch;
    ASSERT_TRUE(batch.Link(system, GradientPackage(3, 8, 8, black, white)));
    TestMaterial generated, failing, unlinkable;
    TestOutput output(3);
    output.material = &generated;
    generated.SetSubstanceHandle(&batch.record);
    generated.compute = [&](SubstanceSystem& s) { return ComputeKitOutputs(s, generated, {&output}); };
    failing.SetSubstanceHandle(&batch.record);
    failing.compute = [](SubstanceSystem&) { return false; };
    system.QueueSubstance(&failing);
    system.QueueSubstance(&generated);
    system.QueueSubstance(&unlinkable); // no handle, and no pack function: it will be unsupported
    // A failed computation counts as done: the wait returns, the material is off the queue, and it
    // was not tried a second time.
    system.WaitForMaterial(&failing);
    EXPECT_FALSE(system.IsMaterialQueued(&failing));
    EXPECT_EQ(failing.computations.load(), 1);
    system.WaitForMaterial(&generated);
    // The upload has already happened when the wait returns, so the waiting thread takes the
    // Update step as well as the worker's.
    EXPECT_EQ(output.uploads, 1);
    system.WaitForMaterial(&unlinkable);
    EXPECT_TRUE(unlinkable.IsUnsupported());
    EXPECT_TRUE(system.IsIdle());
    EXPECT_FALSE(system.IsWaiting());
}

TEST(SubstanceSystemWorker, RemovalWaitsForAComputationOnTheSameHandle)
{
    // Two materials of one linked batch: removing the second while the worker computes the
    // first returns only after that computation ended.
    SubstanceSystem system;
    SubstanceHandle shared;
    TestMaterial computing, removed;
    computing.SetSubstanceHandle(&shared);
    removed.SetSubstanceHandle(&shared);
    std::atomic<bool> started{false}, release{false}, ended{false};
    // The computation holds the worker until it is released. It sets ended as its last act, so a
    // removal that returns with ended still false did not wait for it.
    computing.compute = [&](SubstanceSystem&) {
        started = true;
        while (!release)
            std::this_thread::yield();
        ended = true;
        return false;
    };
    system.QueueSubstance(&computing);
    system.Update(false); // wakes the worker
    // The removal may start only once the worker is inside the computation. Earlier, it could
    // return with nothing to wait for and ended would be false.
    while (!started)
        std::this_thread::yield();
    std::atomic<bool> removing{false};
    // A plain bool is enough: the remover writes it and this thread reads it only after join,
    // which orders the two.
    bool endedAtReturn = false;
    std::thread remover([&] {
        removing = true;
        system.RemoveMaterial(&removed);
        endedAtReturn = ended;
    });
    while (!removing)
        std::this_thread::yield();
    // The release has to come before the join. The remover waits for the computation and the
    // computation waits for the release, so joining first would never return.
    release = true;
    remover.join();
    EXPECT_TRUE(endedAtReturn);
    EXPECT_TRUE(removed.HasFlag(kProceduralFlagRemoved));
}

TEST(SubstanceSystemWorker, ProcessorUsageSetsTheWorkersPriority)
{
    SubstanceSystem system;
    EXPECT_EQ(system.GetProcessorUsage(), 1);
    EXPECT_EQ(system.GetThread().GetPriority(), Thread::kLowPriority);
    // The order makes every step change the priority: from low at the start to normal, low, normal
    // and low again. A call that left the priority alone would fail at once.
    const std::pair<int, int> cases[] = {{2, Thread::kNormalPriority}, {0, Thread::kLowPriority}, {3, Thread::kNormalPriority}, {1, Thread::kLowPriority}};
    for (const auto& c : cases)
    {
        system.SetProcessorUsage(c.first);
        EXPECT_EQ(system.GetProcessorUsage(), c.first);
        EXPECT_EQ(system.GetThread().GetPriority(), c.second) << "usage " << c.first;
    }
}
} // namespace
