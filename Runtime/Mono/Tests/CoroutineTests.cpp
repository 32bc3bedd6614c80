// Coroutines, invokes and engine messages of script behaviours loaded from a level file.
#include "Mono/Bindings/ScriptReleaseQueue.h"
#include "Loading/WWW.h"
#include "Mono/Coroutine.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingMainThreadQueue.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/Tests/BehaviourTestNatives.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "Input/InputManager.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathUtilities.h"
#include "Player/AsyncOperation.h"
#include "Player/PlayerLoop.h"
#include "Player/PreloadManager.h"
#include "Scene/BehaviourManager.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace scripting_test;

namespace
{
GameObject* FindGameObjectByName(const char* name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
    for (int id : ids)
        if (auto* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(id)))
            if (std::string(gameObject->GetName()) == name)
                return gameObject;
    return nullptr;
}

// The script runtime's collector scans the native stack conservatively: stale copies of object
// references that earlier, deeper calls (the update passes) left below the caller's frame would
// become the collection call's uninitialised slots and keep a dead object alive. Zeroing that
// stretch first lets a test count on a dropped object being collected.
[[gnu::noinline]] void WipeStackBelow()
{
    volatile char stretch[64 * 1024];
    for (size_t i = 0; i < sizeof(stretch); ++i)
        stretch[i] = 0;
}

// The script test scene; behaviours come from a level file written and read as the level loader
// reads one. Each frame runs the player loop's points in order and tells the scripts which one
// is running ("S2" frame start of frame 2, "F2" fixed step, "U2" after update, "L2" after late
// update, "E2" end of frame).
class CoroutineTest : public ScriptSceneTest
{
protected:
    explicit CoroutineTest(std::initializer_list<void (*)()> extraClasses = {}) : ScriptSceneTest(extraClasses) {}

    void SetUp() override
    {
        ScriptSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Folder = MakeTemporaryFolder("coroutines");
        ASSERT_FALSE(m_Folder.empty());
        m_BaseRecords = GetLiveCoroutineRecordCount();
        CreatePersistentManager();
        GetPersistentManager().SetIntegrationPollInterval(0.0005);
        Frame(); // the fixed clock catches up with the start time here
        m_Frame = 0;
        Take();
        m_Log.Clear();
    }

    void TearDown() override
    {
        StopPreloadManager();
        DeletePreloadManager();
        ReleaseTestOperations();
        ScriptSceneTest::TearDown();
        CleanupPersistentManager();
        std::filesystem::remove_all(m_Folder);
    }

    static void SetPhase(const std::string& phase) { CallStatic("Phase", "Set", {phase.c_str()}); }

    void Frame()
    {
        const std::string frame = std::to_string(++m_Frame);
        s_Now += 0.02;
        m_Time->Update();
        if (PreloadManager* preload = GetPreloadManagerPtr())
        {
            SetPhase("P" + frame);
            preload->UpdateFromPlayerLoop();
        }
        SetPhase("S" + frame);
        m_Calls->Update(kRunStartupFrame);
        while (m_Time->StepFixedTime())
        {
            SetPhase("F" + frame);
            GetFixedBehaviourManager().Update();
            m_Calls->Update(kRunFixedFrameRate);
        }
        SetPhase("U" + frame);
        GetBehaviourManager().Update();
        m_Calls->Update(kRunDynamicFrameRate);
        SetPhase("L" + frame);
        GetLateBehaviourManager().Update();
        m_Calls->Update(kRunDynamicFrameRate);
        SetPhase("E" + frame);
        m_Calls->Update(kEndOfFrame);
        SetPhase("-");
    }

    // A level of game objects, each with one script behaviour of the class, written to a file
    // and read back on a loading thread; the loaded behaviours in order. The behaviours' stored
    // form is written without making their instances.
    std::vector<MonoBehaviour*> LoadLevel(const std::vector<std::pair<const char*, const char*>>& objects)
    {
        const std::string path = m_Folder + "/level" + std::to_string(m_Levels++);
        {
            SerializedFileWriter writer;
            std::map<std::string, MonoScript*> scripts;
            std::vector<GameObject*> made;
            int32_t localID = 1;
            for (const auto& [name, className] : objects)
            {
                MonoScript*& script = scripts[className];
                if (script == nullptr)
                {
                    script = Script(className);
                    writer.AddObject(script, localID++);
                }
                GameObject& gameObject = CreateGameObject(name, nullptr);
                auto* behaviour = static_cast<MonoBehaviour*>(
                    Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
                behaviour->SetScriptReference(script->GetInstanceID());
                gameObject.AddComponentToList(behaviour);
                AddGameObjectToLevel(writer, gameObject, localID);
                made.push_back(&gameObject);
            }
            EXPECT_TRUE(writer.WriteToFile(path));
            for (GameObject* gameObject : made)
                DestroyObjectWithChecks(gameObject, false);
            for (auto& entry : scripts)
                DeleteObjectNow(entry.second);
        }
        m_Log.Clear(); // what the written copies logged is not the level's
        std::vector<int> ids;
        std::thread loader([&] { GetPersistentManager().LoadFileCompletelyThreaded(path, nullptr, &ids, -1, true, nullptr); });
        loader.join();
        GetPersistentManager().IntegrateAllThreadLoadedObjects();
        std::vector<MonoBehaviour*> behaviours;
        for (int id : ids)
            if (auto* behaviour = dynamic_cast<MonoBehaviour*>(FindObjectByInstanceID(id)))
                behaviours.push_back(behaviour);
        EXPECT_EQ(behaviours.size(), objects.size());
        return behaviours;
    }

    MonoBehaviour* LoadOne(const char* className) { return LoadLevel({{className, className}})[0]; }

    static ScriptingObjectPtr I(MonoBehaviour* behaviour) { return behaviour->GetInstance(); }
    static std::string Text(ScriptingObjectPtr string) { return ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(string)); }
    static bool True(ScriptingObjectPtr boxed) { return IsBoxedTrue(boxed); }

    // The log entries' messages, each on its own line.
    std::string Logged() const
    {
        std::string all;
        for (const ScriptingLogEntry& entry : m_Log.Entries())
            all += entry.message + "\n";
        return all;
    }

    std::string m_Folder;
    int m_Frame = 0;
    int m_Levels = 0;
    int m_BaseRecords = 0;
};
} // namespace

// ---- Coroutines ----------------------------------------------------------------------------

TEST_F(CoroutineTest, CoroutineOfALoadedBehaviourLogsOneStepPerFrame)
{
    MonoBehaviour* steps = LoadOne("Steps");
    ASSERT_NE(steps->GetInstance(), nullptr);
    EXPECT_EQ(Take(), "");
    for (const char* expected : {"a", "b", "c", ""})
    {
        Frame();
        EXPECT_EQ(Take(), expected);
    }
    EXPECT_EQ(steps->GetCoroutineCount(), 0);
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, EachYieldResumesAtItsPointOfTheFrame)
{
    MonoBehaviour* yielder = LoadOne("Yielder");
    struct Case
    {
        const char* kind;
        const char* resumed; // the frame point of the first frame that resumes it
    };
    // Waits of no time, of a boxed number and of anything unknown resume at the next frame's
    // update pass; 0.05 s of game time at 0.02 s per frame in the third frame; a fixed-update
    // wait at the next fixed step; an end-of-frame wait at the end of the frame.
    const Case cases[] = {{"null", "U1"}, {"int", "U1"}, {"seconds0", "U1"}, {"string", "U1"},
                          {"seconds", "U3"}, {"fixed", "F1"}, {"end", "E1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        m_Frame = 0;
        EXPECT_TRUE(True(CallStatic("CoroutineCalls", "StartByName", {I(yielder), "Wait", c.kind})));
        EXPECT_EQ(Take(), std::string(c.kind) + ":start@-");
        std::string resumed;
        for (int frame = 0; frame < 4 && resumed.empty(); ++frame)
        {
            Frame();
            resumed = Take();
        }
        EXPECT_EQ(resumed, std::string(c.kind) + ":resumed@" + c.resumed);
        EXPECT_EQ(yielder->GetCoroutineCount(), 0);
    }
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, ANestedCoroutineResumesItsCallerInTheStepThatFinishesIt)
{
    MonoBehaviour* yielder = LoadOne("Yielder");
    EXPECT_TRUE(True(CallStatic("CoroutineCalls", "StartByName", {I(yielder), "Outer", ScriptingNullObject()})));
    EXPECT_EQ(Take(), "outer:start@- inner:start@-");
    Frame();
    EXPECT_EQ(Take(), "inner:done@U1 outer:resumed@U1");
    EXPECT_EQ(yielder->GetCoroutineCount(), 0);

    // A coroutine that has already finished continues its waiter at once.
    CallStatic("CoroutineCalls", "Keep", {I(yielder), "Inner"});
    Frame();
    EXPECT_EQ(Take(), "inner:start@- inner:done@U2");
    EXPECT_EQ(yielder->GetCoroutineCount(), 0);
    CallStatic("CoroutineCalls", "WaitForKept", {I(yielder)});
    EXPECT_EQ(Take(), "waited@-");
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, StartAnswersNullWhenTheCoroutineEndsInItsFirstStep)
{
    MonoBehaviour* yielder = LoadOne("Yielder");
    EXPECT_FALSE(True(CallStatic("CoroutineCalls", "StartByName", {I(yielder), "Immediate", ScriptingNullObject()})));
    EXPECT_EQ(Take(), "immediate");
    // A method that returns no enumerator runs and starts nothing.
    EXPECT_FALSE(True(CallStatic("CoroutineCalls", "StartByName", {I(yielder), "NotACoroutine", ScriptingNullObject()})));
    EXPECT_TRUE(True(CallStatic("CoroutineCalls", "StartByName", {I(yielder), "Loop", ScriptingNullObject()})));
    EXPECT_EQ(Take(), "loop0");
    EXPECT_EQ(yielder->GetCoroutineCount(), 1);
    // A call by name without arguments finds only parameterless methods.
    EXPECT_TRUE(yielder->CallMethodByName("NotACoroutine"));
    EXPECT_FALSE(yielder->CallMethodByName("Wait"));
    EXPECT_FALSE(yielder->CallMethodByName("Missing"));
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, StoppingEndsCoroutinesAndCancelsTheirContinuations)
{
    std::vector<MonoBehaviour*> level = LoadLevel({{"A", "Yielder"}, {"B", "Yielder"}});
    MonoBehaviour* yielder = level[0];
    // Three of one name and one of another; stopping by name ends every one of that name.
    for (int i = 0; i < 3; ++i)
        CallStatic("CoroutineCalls", "StartByName", {I(yielder), "Loop", ScriptingNullObject()});
    ScriptingObjectPtr routine = CallStatic("CoroutineCalls", "StartRoutine", {I(yielder), "own"});
    CallStatic("CoroutineCalls", "StartByName", {I(level[1]), "Loop", ScriptingNullObject()});
    EXPECT_EQ(Take(), "loop0 loop0 loop0 own0 loop0");
    CallStatic("CoroutineCalls", "StopByName", {I(yielder), "Loop"});
    Frame();
    EXPECT_EQ(Take(), "own1 loop1");
    EXPECT_EQ(yielder->GetCoroutineCount(), 1);

    CallStatic("CoroutineCalls", "StopRoutine", {I(yielder), routine});
    Frame();
    EXPECT_EQ(Take(), "loop2");
    EXPECT_EQ(yielder->GetCoroutineCount(), 0);

    CallStatic("CoroutineCalls", "StartByName", {I(yielder), "Loop", ScriptingNullObject()});
    CallStatic("CoroutineCalls", "StopAll", {I(level[1])});
    Frame();
    EXPECT_EQ(Take(), "loop0 loop1");
    EXPECT_EQ(level[1]->GetCoroutineCount(), 0);
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, DeactivationAndDestructionStopCoroutinesAndDisablingDoesNot)
{
    std::vector<MonoBehaviour*> level = LoadLevel({{"A", "Yielder"}, {"B", "Yielder"}});
    for (MonoBehaviour* behaviour : level)
        CallStatic("CoroutineCalls", "StartByName", {I(behaviour), "Loop", ScriptingNullObject()});
    EXPECT_EQ(Take(), "loop0 loop0");
    level[0]->SetEnabled(false);
    level[1]->GetGameObject().SetActive(false);
    Frame();
    EXPECT_EQ(Take(), "loop1");
    EXPECT_EQ(level[1]->GetCoroutineCount(), 0);
    level[1]->GetGameObject().SetActive(true);
    Frame();
    EXPECT_EQ(Take(), "loop2");

    DestroyObjectWithChecks(&level[0]->GetGameObject(), false);
    Frame();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, BadStartsAndStopsAreRefusedWithTheirMessages)
{
    std::vector<MonoBehaviour*> level = LoadLevel({{"Rider", "Yielder"}, {"Sleeper", "Yielder"}});
    EXPECT_EQ(Text(CallStatic("CoroutineCalls", "Refusals", {I(level[0])})),
              "NullReferenceException: (null) | NullReferenceException: (null) | NullReferenceException: (null) | none");

    EXPECT_FALSE(True(CallStatic("CoroutineCalls", "StartByName", {I(level[0]), "Missing", ScriptingNullObject()})));
    level[1]->GetGameObject().SetActive(false);
    EXPECT_FALSE(True(CallStatic("CoroutineCalls", "StartByName", {I(level[1]), "Loop", ScriptingNullObject()})));
    EXPECT_EQ(Logged(), "Coroutine 'Missing' couldn't be started!\n"
                        "Coroutine 'Loop' couldn't be started because the the game object 'Sleeper' is inactive!\n");
    EXPECT_EQ(Take(), "");

    // A destroyed behaviour refuses both starts with a null reference, not an argument error.
    EXPECT_EQ(Text(CallStatic("CoroutineCalls", "StartOnDestroyed", {I(level[0])})),
              "NullReferenceException:  | NullReferenceException: ");
}

TEST_F(CoroutineTest, FailingCoroutinesEndAndTheRestGoesOn)
{
    std::vector<MonoBehaviour*> level = LoadLevel({{"A", "Yielder"}, {"B", "Yielder"}});
    CallStatic("CoroutineCalls", "StartByName", {I(level[0]), "Throws", ScriptingNullObject()});
    CallStatic("CoroutineCalls", "StartByName", {I(level[1]), "DestroysItself", ScriptingNullObject()});
    CallStatic("CoroutineCalls", "StartByName", {I(level[1]), "Loop", ScriptingNullObject()});
    EXPECT_EQ(Take(), "throws:start loop0");
    Frame();
    // The exception is logged against its behaviour; the behaviour destroyed in MoveNext ends
    // its own coroutines there.
    EXPECT_EQ(Take(), "destroying");
    const ScriptingLogEntry* failure = m_Log.Find("coroutine failed");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->instanceID, level[0]->GetInstanceID());
    Frame();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(level[0]->GetCoroutineCount(), 0);

    // Two waiters for one coroutine: the second ends with the message.
    MonoBehaviour* yielder = level[0];
    CallStatic("CoroutineCalls", "Keep", {I(yielder), "Loop"});
    CallStatic("CoroutineCalls", "WaitForKept", {I(yielder)});
    m_Log.Clear();
    CallStatic("CoroutineCalls", "WaitForKept", {I(yielder)});
    EXPECT_EQ(Logged(), "Another coroutine is already waiting for this coroutine!\n"
                        "Currently only one coroutine can wait for another coroutine!\n");
    EXPECT_EQ(yielder->GetCoroutineCount(), 2);
}

TEST_F(CoroutineTest, AFinalisedCoroutineObjectIsReleasedOnTheMainThread)
{
    // Records that earlier managed objects kept go first.
    WipeStackBelow();
    CallStatic("CoroutineCalls", "Collect", {});
    RunQueuedMainThreadTasks();
    m_BaseRecords = GetLiveCoroutineRecordCount();
    MonoBehaviour* yielder = LoadOne("Yielder");
    CallStatic("CoroutineCalls", "Keep", {I(yielder), "Immediate"});
    EXPECT_EQ(GetLiveCoroutineRecordCount(), m_BaseRecords) << "a finished coroutine without a record";
    // A coroutine that keeps running and whose managed object goes: the record stays for the
    // behaviour; once stopped it is freed.
    CallStatic("CoroutineCalls", "Keep", {I(yielder), "Loop"});
    EXPECT_EQ(GetLiveCoroutineRecordCount(), m_BaseRecords + 1);
    CallStatic("CoroutineCalls", "StopAll", {I(yielder)});
    EXPECT_EQ(GetLiveCoroutineRecordCount(), m_BaseRecords + 1) << "kept for its managed object";
    CallStatic("CoroutineCalls", "Forget", {I(yielder)});
    WipeStackBelow();
    CallStatic("CoroutineCalls", "Collect", {});
    // The finaliser ran on the runtime's finaliser thread: the record waits for the main thread.
    EXPECT_EQ(GetLiveCoroutineRecordCount(), m_BaseRecords + 1);
    RunQueuedMainThreadTasks();
    EXPECT_EQ(GetLiveCoroutineRecordCount(), m_BaseRecords);
}

// What finalisers hand the main thread waits no longer than the frame's script-release step,
// whether or not a coroutine step or an operation call drains the queue before it.
TEST_F(CoroutineTest, TheFramesScriptReleaseStepRunsTheTasksQueuedForTheMainThread)
{
    static int s_Ran;
    s_Ran = 0;
    std::thread finaliser([] { QueueMainThreadTask([](void* ran) { ++*static_cast<int*>(ran); }, &s_Ran); });
    finaliser.join();
    EXPECT_EQ(s_Ran, 0);
    RunQueuedScriptReleases();
    EXPECT_EQ(s_Ran, 1);
    RunQueuedScriptReleases();
    EXPECT_EQ(s_Ran, 1) << "run once";
}

TEST_F(CoroutineTest, ALevelLoadOperationResumesItsCoroutineWhenItIsDone)
{
    // The level the operation adds: one game object without scripts.
    const std::string extra = m_Folder + "/extra";
    {
        GameObject& gameObject = CreateGameObject("Extra", nullptr);
        ASSERT_TRUE(WriteLevelFile(extra, {&gameObject}));
        DestroyObjectWithChecks(&gameObject, false);
    }
    std::vector<MonoBehaviour*> level = LoadLevel({{"A", "Yielder"}, {"B", "Yielder"}});
    ScriptingObjectPtr operation = CallStatic("BehaviourNatives", "LoadLevelAdditive", {extra.c_str()});
    ASSERT_NE(operation, nullptr);
    CallStatic("CoroutineCalls", "StartOperationWait", {I(level[0]), operation});
    // A second coroutine yielding the same operation continues in the next frame with the error.
    CallStatic("CoroutineCalls", "StartOperationWait", {I(level[1]), operation});
    EXPECT_EQ(Take(), "operation:start operation:start");
    EXPECT_EQ(Logged(), "This asynchronous operation is already being yielded from another coroutine. "
                        "An asynchronous operation can only be yielded once.\n");
    EXPECT_EQ(m_Log.Entries()[0].instanceID, level[1]->GetInstanceID());

    // The second resumes in the next frame's update pass; the first when the operation calls it
    // back from a frame's preloading step, the level in by then.
    std::vector<std::string> resumed;
    for (int frame = 0; frame < 20000 && resumed.size() < 2; ++frame)
    {
        Frame();
        std::istringstream entries(Take());
        for (std::string entry; entries >> entry;)
            resumed.push_back(entry);
    }
    ASSERT_EQ(resumed.size(), 2u);
    EXPECT_NE(std::find(resumed.begin(), resumed.end(), "operation:resumed@U1"), resumed.end());
    EXPECT_EQ(std::count_if(resumed.begin(), resumed.end(),
                            [](const std::string& entry) { return entry.rfind("operation:resumed@P", 0) == 0; }),
              1);
    EXPECT_NE(FindGameObjectByName("Extra"), nullptr);
    EXPECT_EQ(level[0]->GetCoroutineCount(), 0);

    // An operation already done continues the coroutine in the next frame.
    CallStatic("CoroutineCalls", "StartOperationWait", {I(level[0]), operation});
    Take();
    Frame();
    EXPECT_EQ(Take(), "operation:resumed@U" + std::to_string(m_Frame));
}

namespace
{
// A download the test ends: done once s_CoroutineDownloadEnded is set.
bool s_CoroutineDownloadEnded = false;
int s_CoroutineDownloadsDeleted = 0;
class CoroutineTestDownload : public WWW
{
public:
    explicit CoroutineTestDownload(const std::string& url) : WWW(false, 0, 0), m_Url(url) {}
    ~CoroutineTestDownload() override { ++s_CoroutineDownloadsDeleted; }
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() const override { return nullptr; }
    size_t GetSize() override { return 0; }
    size_t GetPartialSize() const override { return 0; }
    double GetETA() const override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return s_CoroutineDownloadEnded ? 1.0f : 0.0f; }
    float GetUploadProgress() const override { return 1.0f; }
    const std::string& GetUrl() const override { return m_Url; }
    bool IsDownloadingDone() const override { return s_CoroutineDownloadEnded; }
    int GetRequestType() const override { return kPlainDownload; }
    bool IsTransferDone() const override { return s_CoroutineDownloadEnded; }

private:
    std::string m_Url;
};

WWW* MakeCoroutineTestDownload(const std::string& url, const uint8_t*, int, const WWW::HeaderMap&, bool, int, uint32_t)
{
    return ORBEL_NEW(CoroutineTestDownload, kMemNetwork)(url);
}
} // namespace

TEST_F(CoroutineTest, ADownloadResumesItsCoroutineInTheUpdatePassAfterItIsDone)
{
    WWW::SetPlatformFactory(&MakeCoroutineTestDownload);
    s_CoroutineDownloadEnded = false;
    s_CoroutineDownloadsDeleted = 0;
    MonoBehaviour* waiter = LoadOne("Yielder");
    CallStatic("CoroutineCalls", "StartDownloadWait", {I(waiter), "http://127.0.0.1/never-fetched"});
    EXPECT_EQ(Take(), "download:start");
    Frame();
    Frame();
    EXPECT_EQ(Take(), "") << "waiting while the download runs";
    s_CoroutineDownloadEnded = true;
    Frame();
    EXPECT_EQ(Take(), "download:resumed@U" + std::to_string(m_Frame) + ":True");
    EXPECT_EQ(waiter->GetCoroutineCount(), 0);
    // The poll's reference is gone; the managed object's goes with its finaliser.
    WipeStackBelow();
    CallStatic("CoroutineCalls", "Collect", {});
    RunQueuedScriptReleases();
    EXPECT_EQ(s_CoroutineDownloadsDeleted, 1);
    WWW::SetPlatformFactory(nullptr);
}

// ---- Invoke --------------------------------------------------------------------------------

TEST_F(CoroutineTest, InvokeRunsAtTheNextPassAndRepeatingOnesUntilCancelled)
{
    std::vector<MonoBehaviour*> level = LoadLevel({{"A", "Invoker"}, {"B", "Invoker"}});
    MonoBehaviour* invoker = level[0];
    CallStatic("InvokeCalls", "Invoke", {I(invoker), "F", 0.0});
    EXPECT_EQ(Take(), "") << "not at once";
    Frame();
    EXPECT_EQ(Take(), "F@F1") << "the frame's first fixed-step or update pass";

    // Due 0.005 s from now, then every 0.045 s: at 0.02 s a frame, in frames 1, 3 and 5.
    EXPECT_EQ(Text(CallStatic("InvokeCalls", "Repeat", {I(invoker), "Tick", 0.005, 0.045})), "none");
    m_Frame = 0;
    std::string ticks;
    for (int frame = 0; frame < 6; ++frame)
    {
        Frame();
        ticks += Take() + " ";
    }
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), '@'), 3) << ticks;
    EXPECT_EQ(Text(CallStatic("InvokeCalls", "Invoking", {I(invoker), "Tick"})), "True True");
    EXPECT_EQ(Text(CallStatic("InvokeCalls", "Invoking", {I(invoker), "tick"})), "False True") << "names are case-sensitive";

    // Cancelling by name takes every invoke of that name and leaves the others.
    CallStatic("InvokeCalls", "Repeat", {I(invoker), "Tick", 0.005, 0.045});
    CallStatic("InvokeCalls", "Invoke", {I(invoker), "F", 10.0});
    CallStatic("InvokeCalls", "Cancel", {I(invoker), "Tick"});
    EXPECT_EQ(Text(CallStatic("InvokeCalls", "Invoking", {I(invoker), "Tick"})), "False True");
    CallStatic("InvokeCalls", "CancelAll", {I(invoker)});
    EXPECT_EQ(Text(CallStatic("InvokeCalls", "Invoking", {I(invoker), "F"})), "False False");

    // A game object destroyed with invokes pending hears nothing of them.
    CallStatic("InvokeCalls", "Invoke", {I(level[1]), "F", 0.0});
    DestroyObjectWithChecks(&level[1]->GetGameObject(), false);
    Frame();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, InvokeRepeatRatesAreCheckedAndOnlyParameterlessMethodsRun)
{
    MonoBehaviour* invoker = LoadOne("Invoker");
    const std::string refused = "OrbelException: Invoke repeat rate has to be larger than 0.00001F)";
    const struct
    {
        double rate;
        std::string result;
    } rates[] = {{0.00001, refused}, {0.0000101, "none"}, {0.0, "none"}, {-1.0, refused}, {std::nan(""), refused}};
    for (const auto& c : rates)
        EXPECT_EQ(Text(CallStatic("InvokeCalls", "Repeat", {I(invoker), "Nope", 100.0, c.rate})), c.result) << c.rate;
    CallStatic("InvokeCalls", "CancelAll", {I(invoker)});

    // A method with a parameter and a missing one are passed over in silence; a static method
    // runs (without an instance); an exception is logged and the repeating invoke goes on.
    for (const char* name : {"Take", "Nope", "Counted"})
        CallStatic("InvokeCalls", "Invoke", {I(invoker), name, 0.0});
    CallStatic("InvokeCalls", "Repeat", {I(invoker), "Fail", 0.005, 0.045});
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(Take(), "Fail Fail");
    EXPECT_EQ(*static_cast<int*>(ScriptingObjectUnbox(CallStatic("InvokeCalls", "StaticCalls", {}))), 1);
    ASSERT_EQ(m_Log.Entries().size(), 2u) << Logged();
    EXPECT_NE(m_Log.Entries()[0].message.find("invoke failed"), std::string::npos);
    EXPECT_EQ(m_Log.Entries()[0].instanceID, invoker->GetInstanceID());
}

// ---- Engine messages and calls by name -----------------------------------------------------

namespace
{
// The physics modules' conversions of native collision records: the managed object is a text
// naming the record.
struct TestPhysics : IPhysics
{
    void SetRigidbodyState(Rigidbody&, const RigidbodyState&) override {}
    RigidbodyState GetRigidbodyState(Rigidbody&) override { return {}; }
    Vector3f GetRigidbodyVelocity(Rigidbody&) override { return {}; }
    Vector3f GetGravity() override { return {}; }
    void SetCapsuleColliderHeight(CapsuleCollider&, float) override {}
    int GetColliderMaterial(Collider&) override { return 0; }
    void* ConvertNativeCollision(void* collision) override
    {
        return ScriptingStringNew(("contact " + std::to_string(*static_cast<int*>(collision))).c_str());
    }
};
struct TestPhysics2D : IPhysics2D
{
    void* CreateCollision2D(void* record) override
    {
        return ScriptingStringNew(("contact2D " + std::to_string(*static_cast<int*>(record))).c_str());
    }
};
} // namespace

TEST_F(CoroutineTest, EngineMessagesBringTheirValuesToScriptHandlers)
{
    std::vector<MonoBehaviour*> level = LoadLevel({{"Receiver", "MessageReceiver"}, {"Plain", "ObjectMessageReceiver"}});
    GameObject& receiver = level[0]->GetGameObject();
    GameObject& other = CreateGameObject("Other", nullptr);
    TestPhysics physics;
    TestPhysics2D physics2D;
    int record = 7;
    const struct
    {
        const MessageIdentifier* message;
        MessageData data;
        const char* logged;
    } cases[] = {
        {&kOnApplicationPause, MessageData::Bool(true), "pause True"},
        {&kOnLevelWasLoaded, MessageData::Int(3), "level 3"},
        {&kOnJointBreak, MessageData::Float(2.0f), "joint 2"},
        {&kOnParticleCollision, MessageData::ObjectValue(GameObject::kClassID, &other), "particle Other"},
        {&kOnCollisionEnter, MessageData(kMessageParamCollision, reinterpret_cast<intptr_t>(&record)), "collision contact 7"},
        {&kOnCollisionEnter2D, MessageData(kMessageParamCollision2D, reinterpret_cast<intptr_t>(&record)), "collision2D contact2D 7"},
    };
    SetPhysicsInterface(&physics);
    SetPhysics2DInterface(&physics2D);
    for (const auto& c : cases)
    {
        MessageData data = c.data;
        receiver.SendMessageToComponents(*c.message, data);
        EXPECT_EQ(Take(), c.logged);
    }
    SetPhysicsInterface(nullptr);
    SetPhysics2DInterface(nullptr);
    MessageData collision(kMessageParamCollision, reinterpret_cast<intptr_t>(&record));
    receiver.SendMessageToComponents(kOnCollisionEnter, collision);
    EXPECT_EQ(Take(), "collision null") << "without a physics module";

    // A handler with an object parameter takes any argument; one without parameters is called
    // without it.
    GameObject& plain = level[1]->GetGameObject();
    SetPhysicsInterface(&physics);
    MessageData stay(kMessageParamCollision, reinterpret_cast<intptr_t>(&record));
    plain.SendMessageToComponents(kOnCollisionStay, stay);
    SetPhysicsInterface(nullptr);
    MessageData level3 = MessageData::Int(3);
    plain.SendMessageToComponents(kOnLevelWasLoaded, level3);
    EXPECT_EQ(Take(), "stay contact 7 level");

    // The controller hit carries its managed object, which must fit the handler's parameter.
    MessageData hit(kMessageParamControllerHit, 0);
    hit.scriptData = reinterpret_cast<intptr_t>(ObjectToScriptingObject(&other));
    receiver.SendMessageToComponents(kOnControllerColliderHit, hit);
    EXPECT_EQ(Take(), "hit Other");
    hit.scriptData = reinterpret_cast<intptr_t>(ScriptingStringNew("not a game object"));
    receiver.SendMessageToComponents(kOnControllerColliderHit, hit);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(Logged(), "OnControllerColliderHit couldn't be called because the expected parameter GameObject doesn't match String.\n");
}

TEST_F(CoroutineTest, MessageInterestDisabledReceiversAndCoroutineHandlers)
{
    std::vector<MonoBehaviour*> level = LoadLevel({{"Receiver", "MessageReceiver"}, {"Plain", "ObjectMessageReceiver"}});
    GameObject& receiver = level[0]->GetGameObject();
    // Collision enter, 2D collisions and will-render; collision stay.
    EXPECT_EQ(receiver.GetMessageInterest(), 0x112u);
    EXPECT_EQ(level[1]->GetGameObject().GetMessageInterest(), 0x1u);
    EXPECT_TRUE(receiver.WillHandleMessage(kOnApplicationPause));
    EXPECT_FALSE(receiver.WillHandleMessage(kOnApplicationQuit));

    // A disabled behaviour still hears messages, except those not sent to disabled ones.
    level[0]->SetEnabled(false);
    MessageData none;
    receiver.SendMessageToComponents(kOnWillRenderObject, none);
    MessageData pause = MessageData::Bool(false);
    receiver.SendMessageToComponents(kOnApplicationPause, pause);
    EXPECT_EQ(Take(), "pause False");
    level[0]->SetEnabled(true);
    receiver.SendMessageToComponents(kOnWillRenderObject, none);
    EXPECT_EQ(Take(), "render");

    // A handler that returns an enumerator runs on as a coroutine.
    MessageData focus = MessageData::Bool(true);
    receiver.SendMessageToComponents(kOnApplicationFocus, focus);
    EXPECT_EQ(Take(), "focus True");
    Frame();
    EXPECT_EQ(Take(), "focus later");
    EXPECT_EQ(Logged(), "");
}

TEST_F(CoroutineTest, AHandlerWithTheWrongParameterTypeIsRefusedWithItsMessage)
{
    // The script caches get their message slots from the engine's numbered messages.
    MonoBehaviour* wrong = LoadOne("WrongMessageParameter");
    EXPECT_EQ(Logged(), "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\n"
                        "The message will be ignored.\n");
    int record = 1;
    MessageData collision(kMessageParamCollision, reinterpret_cast<intptr_t>(&record));
    wrong->GetGameObject().SendMessageToComponents(kOnCollisionEnter, collision);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(wrong->GetGameObject().GetMessageInterest(), 0u);
}

TEST_F(CoroutineTest, CallsByNameConvertOrFallBackToReflection)
{
    MonoBehaviour* named = LoadOne("NamedCalls");
    const auto send = [&](const char* name, ScriptingObjectPtr value) { CallStatic("NamedCallers", "Send", {I(named), name, value}); };
    auto text = [](const char* s) { return reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew(s)); };

    send("G", ScriptingBoxInt(3));
    EXPECT_EQ(Take(), "G 3.0");
    // A conversion only the reflection layer makes (int to long) runs through it.
    send("Wide", ScriptingBoxInt(5));
    EXPECT_EQ(Take(), "Wide 5");
    EXPECT_EQ(Logged(), "");

    // What neither can call, and what the method throws, is logged against the receiver.
    send("H", text("text"));
    send("Boom", text("x"));
    EXPECT_EQ(Take(), "");
    ASSERT_EQ(m_Log.Entries().size(), 2u) << Logged();
    EXPECT_NE(m_Log.Entries()[0].message.find("MissingMethodException"), std::string::npos) << m_Log.Entries()[0].message;
    EXPECT_NE(m_Log.Entries()[1].message.find("boom x"), std::string::npos) << m_Log.Entries()[1].message;
    for (const ScriptingLogEntry& entry : m_Log.Entries())
        EXPECT_EQ(entry.instanceID, named->GetInstanceID());

    m_Log.Clear();
    send("Two", ScriptingBoxInt(1));
    EXPECT_EQ(Logged(), "Failed to call function Two of class NamedCalls\n"
                        "Calling function Two with 1 parameter but the function requires 2.\n");
}

// ---- Application -----------------------------------------------------------------------------

namespace
{
// The build's levels in the data folder the data builder wrote: "DemoStart" in mainData and
// "DemoFinish" in level0.
class ApplicationTest : public CoroutineTest
{
protected:
    ApplicationTest() : CoroutineTest({&RegisterClass_BuildSettings, &RegisterClass_InputManager}) {}

    void SetUp() override
    {
        CoroutineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Build = static_cast<BuildSettings*>(CreateGameManagerFromCode(BuildSettings::kClassID));
        m_Build->levels = {"Assets/Scenes/DemoStart.scene", "Assets/Scenes/DemoFinish.scene"};
        m_Build->OnLoadedOrCreated(0);
        SetManagerInContext(kBuildSettingsIndex, m_Build);
        SetManagerInContext(kInputManagerIndex, CreateGameManagerFromCode(InputManager::kClassID));
        SetDataFolder(ORBEL_DATA_DIR);
        m_BaseFolder = GetBaseFolder();
        SetBaseFolder(ORBEL_DATA_DIR);
    }

    void TearDown() override
    {
        CoroutineTest::TearDown();
        SetDataFolder(std::string());
        SetBaseFolder(m_BaseFolder);
        GetPlayerState() = PlayerState();
    }

    BuildSettings* m_Build = nullptr;
    std::string m_BaseFolder;
};
} // namespace

// Holds the loading thread before its operation until the main thread's first frame is done, so
// on any machine the level cannot be in by the end of that frame.
static std::atomic<bool> gFirstFrameDone{false};
static void HoldUntilTheFirstFrameIsDone()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!gFirstFrameDone.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(ApplicationTest, LoadLevelAsyncYieldedInACoroutineLoadsADemoLevelOverFrames)
{
    gFirstFrameDone = false;
    GetPreloadManager().SetOperationStartHook(&HoldUntilTheFirstFrameIsDone);
    MonoBehaviour* loader = LoadOne("LevelLoader");
    CallStatic("ApplicationCalls", "StartLoad", {I(loader), "demofinish"});
    EXPECT_EQ(Take(), "loading True False 0 True") << "found without case, queued, its priority refused";
    EXPECT_EQ(Logged(), "Priority can't be set to negative value\n");
    m_Log.Clear();

    int frames = 0;
    std::string log;
    while (log.find("loaded") == std::string::npos && frames < 20000)
    {
        Frame();
        ++frames;
        gFirstFrameDone = true;
        // The level's message and the coroutine's resumption may come in one frame or two.
        const std::string taken = Take();
        if (!taken.empty())
            log += (log.empty() ? "" : " ") + taken;
    }
    GetPreloadManager().SetOperationStartHook(nullptr);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(log, "OnLevelWasLoaded 1 loaded 1 DemoFinish True 1");
    EXPECT_NE(FindGameObjectByName("Finish"), nullptr);
    EXPECT_EQ(loader->GetInstance() != nullptr, true) << "kept across the load";
    EXPECT_EQ(Logged().find("couldn't be loaded"), std::string::npos);
}

TEST_F(CoroutineTest, AFinalisedOperationHandleIsReleasedOnTheMainThread)
{
    const std::string extra = m_Folder + "/empty";
    {
        SerializedFileWriter writer;
        ASSERT_TRUE(writer.WriteToFile(extra));
    }
    CallStatic("ApplicationCalls", "LoadAndForget", {extra.c_str()});
    AsyncOperation* operation = LastTestOperation();
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().WaitForAllOperations();
    const int references = operation->GetRefCount();
    WipeStackBelow();
    CallStatic("ApplicationCalls", "Collect", {});
    EXPECT_EQ(operation->GetRefCount(), references) << "the finaliser thread leaves it to the main thread";
    RunQueuedMainThreadTasks();
    EXPECT_EQ(operation->GetRefCount(), references - 1);
}

TEST_F(ApplicationTest, QuitSetsTheInputManagersRequestAndCancelClearsIt)
{
    // The player ends after a frame in which this flag is set.
    InputManager* input = GetInputManagerPtr();
    ASSERT_NE(input, nullptr);
    CallStatic("ApplicationCalls", "Quit", {});
    EXPECT_TRUE(input->quitting);
    CallStatic("ApplicationCalls", "CancelQuit", {});
    EXPECT_FALSE(input->quitting);
}

TEST_F(CoroutineTest, WeakListenersRunInOrderPastAThrowingOne)
{
    ScriptingHost& host = GetScriptingHost();
    ScriptingClassPtr listener = TestClass("Listener");
    const char* names[] = {"First", "Throws", "Second"};
    ScriptingArrayPtr methods = ScriptingArrayNew(mono_get_intptr_class(), 3);
    for (int i = 0; i < 3; ++i)
    {
        ScriptingMethodPtr method = host.methods.GetMethod(listener, names[i]);
        ASSERT_NE(method, nullptr);
        std::memcpy(ScriptingArrayElementAddress(methods, i, sizeof(method)), &method, sizeof(method));
    }
    const ScriptingGCHandle handle = ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(methods));
    ScriptingArrayPtr parameters = ScriptingArrayNew(mono_get_object_class(), 2);
    ScriptingArraySetObjectElement(parameters, 0, ScriptingBoxInt(5));
    ScriptingArraySetObjectElement(parameters, 1, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew("go")));
    ScriptingObjectPtr target = ScriptingObjectNew(listener);
    CallStatic("ApplicationCalls", "InvokeListeners",
               {target, int(handle), reinterpret_cast<ScriptingObjectPtr>(parameters)});
    EXPECT_EQ(Take(), "first 5 go second 5 go");
    ASSERT_EQ(m_Log.Entries().size(), 1u) << Logged();
    EXPECT_EQ(m_Log.Entries()[0].message.rfind("Error Invoking OrbelEvent", 0), 0u) << m_Log.Entries()[0].message;
    EXPECT_NE(m_Log.Entries()[0].message.find("listener failed"), std::string::npos);
    // A null target calls nothing.
    CallStatic("ApplicationCalls", "InvokeListeners",
               {ScriptingNullObject(), int(handle), reinterpret_cast<ScriptingObjectPtr>(parameters)});
    EXPECT_EQ(Take(), "");
    ScriptingGCHandleFree(handle);
}

TEST(ApplicationDeathTest, CommitSuicideEndsTheProcessAbnormally)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!StartRuntime())
                std::exit(4);
            CallStatic("ApplicationCalls", "CommitSuicide", {0});
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(
        {
            if (!StartRuntime())
                std::exit(4);
            CallStatic("ApplicationCalls", "CommitSuicide", {2});
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // Mode 1 logs a fatal error and returns; other modes do nothing.
    EXPECT_EXIT(
        {
            if (!StartRuntime())
                std::exit(4);
            LogCapture log;
            CallStatic("ApplicationCalls", "CommitSuicide", {1});
            CallStatic("ApplicationCalls", "CommitSuicide", {7});
            std::exit(log.Contains("Intentionally caused fatal error") ? 7 : 5);
        },
        ::testing::ExitedWithCode(7), "");
}
