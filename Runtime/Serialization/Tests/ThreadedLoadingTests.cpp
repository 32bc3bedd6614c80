#include "SerializationTestClasses.h"
#include "Serialization/Persistent/LoadingProgress.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/LogCapture.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

namespace
{
double gFakeNow = 0.0;
double gFakeStep = 0.0;
double FakeClock()
{
    const double now = gFakeNow;
    gFakeNow += gFakeStep;
    return now;
}

class ThreadedLoadingTest : public SerializationTest
{
protected:
    void SetUp() override
    {
        SerializationTest::SetUp();
        gFakeNow = 0.0;
        gFakeStep = 0.0;
        PM().SetTimeFunction(&FakeClock);
        PM().SetIntegrationPollInterval(0.0005);
    }
    PersistentManager& PM() { return GetPersistentManager(); }

    // A level of `count` game objects (odd local IDs) each with a transform (the next even ID),
    // every game object referring to an icon in "shared.assets". Only the files stay.
    void WriteLevel(int count)
    {
        TestTexture* icon = Make<TestTexture>();
        icon->m_Width = 64;
        SerializedFileWriter sharedWriter;
        sharedWriter.AddObject(icon, 5);
        ASSERT_TRUE(sharedWriter.WriteToFile(PathOf("shared.assets")));
        SerializedFileWriter writer;
        const int shared = writer.AddExternalFile(PathOf("shared.assets"));
        writer.MapExternalObject(icon->GetInstanceID(), shared, 5);
        for (int i = 0; i < count; ++i)
        {
            TestGameObject* go = Make<TestGameObject>();
            TestTransform* transform = Make<TestTransform>();
            go->m_Name = "Rider" + std::to_string(i);
            go->m_Component.push_back(PPtr<TestComponent>(transform));
            go->m_Icon = PPtr<EditorExtension>(icon);
            transform->m_GameObject = go;
            transform->m_Position[0] = float(i);
            writer.AddObject(go, 2 * i + 1);
            writer.AddObject(transform, 2 * i + 2);
        }
        ASSERT_TRUE(writer.WriteToFile(PathOf("level1")));
        DeleteAll();
    }
    static void DeleteAll()
    {
        std::vector<Object*> live;
        Object::CollectDerivedObjects(Object::kClassID, live, false);
        for (Object* object : live)
            DeleteObjectNow(object);
        gAwakeLog.clear();
    }
    // What a load produced: per game object its name, its transform's x and whether the
    // references lead to the right objects.
    std::vector<std::string> Describe(const std::vector<int>& ids)
    {
        std::vector<std::string> out;
        for (int id : ids)
        {
            Object* object = FindObjectByInstanceID(id);
            if (!object)
            {
                out.push_back("missing");
                continue;
            }
            if (auto* go = dynamic_cast<TestGameObject*>(object))
            {
                auto* transform = static_cast<TestTransform*>(go->m_Component.at(0).Resolve());
                auto* icon = static_cast<TestTexture*>(go->m_Icon.Resolve());
                out.push_back(go->m_Name + " x=" + std::to_string(transform ? transform->m_Position[0] : -1.0f) +
                              (transform && transform->m_GameObject.Resolve() == go ? " linked" : " unlinked") +
                              (icon && icon->m_Width == 64 ? " icon" : " no-icon"));
            }
        }
        return out;
    }
};

TEST_F(ThreadedLoadingTest, LevelReadOnLoadingThreadIntegratesOverFramesLikeAMainThreadLoad)
{
    LogCapture log;
    const int kPairs = 20;
    WriteLevel(kPairs);

    // Main-thread reference load.
    std::vector<int> mainIDs;
    for (int i = 1; i <= 2 * kPairs; ++i)
        mainIDs.push_back(PM().InstanceIDFromPathAndLocalID(PathOf("level1"), i));
    for (int id : mainIDs)
        ASSERT_TRUE(PPtr<Object>(id).Resolve());
    const std::vector<std::string> expected = Describe(mainIDs);
    DeleteAll();
    PM().UnloadUnusedFiles();

    // Loading thread: the whole file, then wait until the main thread has taken everything.
    LoadingProgress progress;
    std::vector<int> threadIDs;
    // Written by the loading thread, read by this one while it integrates (-1: not done yet).
    std::atomic<int> result{-1};
    std::thread loader([&] {
        result.store(PM().LoadFileCompletelyThreaded(PathOf("level1"), nullptr, &threadIDs, -1, false, &progress));
        PM().WaitForIntegration();
    });
    // Each clock reading moves one second on, so a small budget integrates one object per frame.
    gFakeStep = 1.0;
    int frames = 0;
    int integratedBeforeLast = 0;
    while (result.load() == -1 || PM().HasThreadLoadedObjects())
    {
        const int before = GetLiveObjectCount();
        PM().IntegrateThreadLoadedObjects(0.5f);
        const int integrated = GetLiveObjectCount() - before;
        EXPECT_LE(integrated, 1);
        if (integrated)
        {
            ++frames;
            integratedBeforeLast = integrated;
        }
        std::this_thread::yield();
    }
    loader.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(frames, 2 * kPairs);
    EXPECT_EQ(integratedBeforeLast, 1);
    EXPECT_EQ(progress.totalItems.load(), 2 * kPairs);
    EXPECT_EQ(progress.processedItems.load(), 2 * kPairs);
    ASSERT_EQ(threadIDs.size(), mainIDs.size());
    EXPECT_EQ(Describe(threadIDs), expected);
    ASSERT_EQ(gAwakeLog.size(), size_t(2 * kPairs + 1)); // the icon was loaded on demand
    EXPECT_EQ(gAwakeLog[0], std::make_pair(threadIDs[0], int(kDidLoadThreaded)));
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(ThreadedLoadingTest, PiecewiseIntegrationRules)
{
    LogCapture log;
    WriteLevel(2);
    const int ids[] = {PM().InstanceIDFromPathAndLocalID(PathOf("level1"), 1), PM().InstanceIDFromPathAndLocalID(PathOf("level1"), 2),
                       PM().InstanceIDFromPathAndLocalID(PathOf("level1"), 3)};
    PM().LoadObjectsThreaded(ids, 3, nullptr);
    ASSERT_TRUE(PM().HasThreadLoadedObjects());
    EXPECT_TRUE(PM().IsLoadingOnThread(ids[1]));
    EXPECT_EQ(FindObjectByInstanceID(ids[0]), nullptr);

    // Not allowed: nothing happens however many are completed.
    PM().IntegrateThreadLoadedObjects(100.0f);
    EXPECT_EQ(GetLiveObjectCount(), 0);

    PM().SetIntegrationAllowed(true);
    // Budget 0 with time passing: exactly one per call.
    gFakeStep = 0.001;
    PM().IntegrateThreadLoadedObjects(0.0f);
    EXPECT_TRUE(FindObjectByInstanceID(ids[0]));
    EXPECT_EQ(FindObjectByInstanceID(ids[1]), nullptr);
    // Budget 0 without clock movement: the rest goes at once.
    gFakeStep = 0.0;
    PM().IntegrateThreadLoadedObjects(0.0f);
    EXPECT_TRUE(FindObjectByInstanceID(ids[1]));
    EXPECT_TRUE(FindObjectByInstanceID(ids[2]));
    EXPECT_FALSE(PM().HasThreadLoadedObjects());
    EXPECT_EQ(gAwakeLog, (std::vector<std::pair<int, int>>{{ids[0], 3}, {ids[1], 3}, {ids[2], 3}}));
    EXPECT_EQ(log.Count(), 0u);

    // A first record that is not completed stalls the frame, even with completed ones behind it.
    const int id4 = PM().InstanceIDFromPathAndLocalID(PathOf("level1"), 4);
    PM().AddThreadLoadedObject(9998);
    PM().LoadObjectsThreaded(&id4, 1, nullptr);
    PM().IntegrateThreadLoadedObjects(100.0f);
    EXPECT_TRUE(log.Contains("Stalling Integration because ThreadAwake for object is not completed"));
    EXPECT_EQ(FindObjectByInstanceID(id4), nullptr);
    // The main thread cannot take an uncompleted object; a completed one it integrates at once.
    PM().Lock();
    EXPECT_EQ(PM().TakeThreadLoadedObject(9998), nullptr);
    EXPECT_TRUE(log.Contains("Internal thread activation error. Activating object that has not been fully thread loaded."));
    Object* taken = PPtr<Object>(id4).Resolve();
    EXPECT_TRUE(taken);
    EXPECT_EQ(FindObjectByInstanceID(id4), taken);
    PM().Unlock();
    // An uncompleted listed object is handed out to the loading thread without a second read.
    EXPECT_EQ(PM().FindOrLoadObjectThreadSafe(9998), nullptr);
    ThreadLoadedObject& record = PM().AddThreadLoadedObject(9996);
    TestTexture* placeholder = Make<TestTexture>();
    record.object = placeholder;
    EXPECT_EQ(PM().FindOrLoadObjectThreadSafe(9996), placeholder);
    record.object = nullptr;
    PM().SetIntegrationAllowed(false);
    PM().IntegrateAllThreadLoadedObjects(); // records without objects just go
    EXPECT_FALSE(PM().HasThreadLoadedObjects());
}

// While the loading thread reads and nothing is ready, the main thread waits in its frame's
// integration for as long as the budget lasts, unless the loading thread posts work for the frame
// (a texture to upload): then it returns at once to do it, whether the post came just before the
// frame's wait or during it (the post stays until a wait takes it). Once the object is ready,
// even a spent budget integrates it.
TEST_F(ThreadedLoadingTest, WorkPostedByTheLoadingThreadEndsTheIntegrationWait)
{
    LogCapture log;
    ThreadLoadedObject& record = PM().AddThreadLoadedObject(9995); // still being read
    std::thread waiter([&] { PM().WaitForIntegration(); });
    // Without a loading-thread call under way the frame would not wait at all.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!PM().IsLoadingThreadCallRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(PM().IsLoadingThreadCallRunning());

    const auto frameWaits = [&](bool postFromThread) {
        std::thread poster;
        if (postFromThread)
            poster = std::thread([&] { PM().PostMainThreadWork(); });
        else
            PM().PostMainThreadWork();
        const auto start = std::chrono::steady_clock::now();
        PM().IntegrateThreadLoadedObjects(60.0f);
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (poster.joinable())
            poster.join();
        return waited;
    };
    EXPECT_LT(frameWaits(false), 20.0) << "posted before the frame";
    EXPECT_TRUE(PM().HasThreadLoadedObjects());
    EXPECT_LT(frameWaits(true), 20.0) << "posted beside the frame";
    EXPECT_TRUE(PM().HasThreadLoadedObjects());

    record.completed.store(true);
    PM().IntegrateThreadLoadedObjects(0.0f);
    EXPECT_FALSE(PM().HasThreadLoadedObjects());
    if (PM().HasThreadLoadedObjects())
        PM().IntegrateAllThreadLoadedObjects(); // lets the waiter go, so the test ends
    waiter.join();
    EXPECT_EQ(log.Count(), 0u);
}

// Enough objects that the list runs over several of its storage chunks, with one taken out of
// the middle: integration keeps the reading order, loses none and leaves the list reusable.
TEST_F(ThreadedLoadingTest, LongListKeepsItsOrderAcrossTakesAndRefills)
{
    LogCapture log;
    const int kPairs = 1300;
    WriteLevel(kPairs);
    std::vector<int> ids;
    for (int i = 1; i <= 2 * kPairs; ++i)
        ids.push_back(PM().InstanceIDFromPathAndLocalID(PathOf("level1"), i));
    PM().LoadObjectsThreaded(ids.data(), int(ids.size()), nullptr);
    const int taken = ids[1500];
    ASSERT_TRUE(PPtr<Object>(taken).Resolve());
    EXPECT_FALSE(PM().IsLoadingOnThread(taken));
    EXPECT_TRUE(PM().IsLoadingOnThread(ids[1501]));

    PM().SetIntegrationAllowed(true);
    PM().IntegrateThreadLoadedObjects(0.0f); // the clock stands still: everything goes at once
    EXPECT_FALSE(PM().HasThreadLoadedObjects());
    std::vector<std::pair<int, int>> expected{{taken, int(kDidLoadThreaded)}};
    for (int id : ids)
        if (id != taken)
            expected.push_back({id, int(kDidLoadThreaded)});
    EXPECT_EQ(gAwakeLog, expected);
    EXPECT_EQ(GetLiveObjectCount(), 2 * kPairs);

    // Emptied, the list takes the next batch from its start.
    DeleteAll();
    PM().UnloadUnusedFiles();
    std::vector<int> again;
    ASSERT_EQ(PM().LoadFileCompletelyThreaded(PathOf("level1"), nullptr, &again, -1, false, nullptr), 0);
    ASSERT_EQ(again.size(), ids.size());
    PM().IntegrateThreadLoadedObjects(0.0f);
    EXPECT_FALSE(PM().HasThreadLoadedObjects());
    EXPECT_EQ(Describe({again[0], again[2 * kPairs - 2]}),
              (std::vector<std::string>{"Rider0 x=0.000000 linked icon", "Rider1299 x=1299.000000 linked icon"}));
    PM().SetIntegrationAllowed(false);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(ThreadedLoadingTest, LoadObjectsThreadedSkipsLiveListedZeroAndUnknownButCountsThem)
{
    WriteLevel(2);
    const int live = PM().InstanceIDFromPathAndLocalID(PathOf("level1"), 1);
    ASSERT_TRUE(PPtr<Object>(live).Resolve());
    const int listed = PM().InstanceIDFromPathAndLocalID(PathOf("level1"), 3);
    PM().LoadObjectsThreaded(&listed, 1, nullptr);
    ASSERT_TRUE(PM().IsLoadingOnThread(listed));
    const int unknown = PM().InstanceIDFromPathAndLocalID(PathOf("missing.assets"), 1);
    const int ids[] = {live, listed, 0, unknown, 123456};
    LoadingProgress progress;
    PM().LoadObjectsThreaded(ids, 5, &progress);
    EXPECT_EQ(progress.processedItems.load(), 5);
    PostLoadAwakeQueue queue(kMemTempAlloc);
    PM().MoveThreadLoadedObjectsToQueue(queue);
    size_t queued = 0;
    for (int i = 0; i < PostLoadAwakeQueue::kQueueCount; ++i)
        queued += queue.GetQueue(i).size();
    EXPECT_EQ(queued, 1u); // only the first read of `listed`
    queue.RegisterAllInInstanceIDMap();
    PersistentManager::AwakeQueueAsThreadLoaded(queue);
    EXPECT_TRUE(FindObjectByInstanceID(listed));
}

TEST_F(ThreadedLoadingTest, ReservedBlockIDsAndTheirRangeLimit)
{
    LogCapture log;
    WriteLevel(3);
    PM().GetRemapper().m_HighestID = 10000;
    const int locals[] = {1, 5, 3};
    std::vector<int> out;
    ASSERT_EQ(PM().LoadFileCompletelyThreaded(PathOf("level1"), locals, &out, 3, true, nullptr), 0);
    EXPECT_EQ(out, (std::vector<int>{10004, 10012, 10008}));
    // The block ends at 10012; the icon its objects refer to took the next ID.
    EXPECT_EQ(PM().GetRemapper().m_HighestID, 10014);
    ObjectFileIdentifier identifier;
    EXPECT_FALSE(PM().GetRemapper().FileIdentifierOfInstanceID(10008, identifier));
    PM().IntegrateAllThreadLoadedObjects();
    auto* go = dynamic_cast<TestGameObject*>(FindObjectByInstanceID(10012));
    ASSERT_TRUE(go);
    EXPECT_EQ(go->m_Name, "Rider2");
    EXPECT_FALSE(go->IsPersistent());
    // Its transform (local ID 6) lies past the block: the reference is corrupted and reads as
    // null, instead of taking the ID the icon was given next.
    EXPECT_EQ(go->m_Component.at(0).GetInstanceID(), 0);
    DeleteAll();

    // Local IDs below 1 have no place in a block: they are skipped, the rest load.
    const int withNegative[] = {1, -4, 0, 2};
    ASSERT_EQ(PM().LoadFileCompletelyThreaded(PathOf("level1"), withNegative, &out, 4, true, nullptr), 0);
    EXPECT_EQ(out, (std::vector<int>{10018, 0, 0, 10020}));
    PM().IntegrateAllThreadLoadedObjects();
    EXPECT_EQ(Describe({10018}), (std::vector<std::string>{"Rider0 x=0.000000 linked icon"}));

    // A block that would run past the largest ID fails the load instead of wrapping into
    // the run-time (negative) range.
    PM().GetRemapper().m_HighestID = INT_MAX - 8;
    out.clear();
    EXPECT_EQ(PM().LoadFileCompletelyThreaded(PathOf("level1"), locals, &out, 3, true, nullptr), 1);
    EXPECT_TRUE(log.Contains("leave no room in the instance ID range"));
    EXPECT_EQ(PM().GetRemapper().m_HighestID, INT_MAX - 8);
    EXPECT_FALSE(PM().HasThreadLoadedObjects());
    EXPECT_TRUE(out.empty());
    // A missing file answers 1 as well.
    EXPECT_EQ(PM().LoadFileCompletelyThreaded(PathOf("none"), nullptr, nullptr, -1, false, nullptr), 1);
}

TEST_F(ThreadedLoadingTest, WholeFileOfDestroyedObjectsReadsNothing)
{
    WriteLevel(1);
    for (int local : {1, 2})
        DeleteObjectNow(PPtr<Object>(PM().InstanceIDFromPathAndLocalID(PathOf("level1"), local)).Resolve());
    std::vector<int> out;
    LoadingProgress progress;
    EXPECT_EQ(PM().LoadFileCompletelyThreaded(PathOf("level1"), nullptr, &out, -1, false, &progress), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(progress.totalItems.load(), 0);
    EXPECT_FALSE(PM().HasThreadLoadedObjects());
}
} // namespace
