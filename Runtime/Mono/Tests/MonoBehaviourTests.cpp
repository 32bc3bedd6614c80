/*
 * Drives script behaviours through their life in a real Mono runtime and checks the order of their
 * callbacks. Test scripts write words to a shared trace; `Take()` returns what has gathered there
 * and empties it, so an expected string covers just the calls since the previous `Take()`.
 * `Frame()` stands in for the player loop, and `Load()` and `AddScript()` are the two ways a test
 * gets a behaviour. Engine messages land separately in `m_Log`, which keeps growing until a test
 * clears it. Later tests cover storing and reading, loading on a second thread, scriptable objects
 * and image filters.
 */
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/MonoScriptCache.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "TestSupport/SettingsTestSupport.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Transfer/Transfer.h"
#include "TestSupport/TempFolder.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace scripting_test;

namespace
{
// The script test scene, the fixed clock caught up with the start time, and behaviours made from
// scripts that the script manager knows.
class MonoBehaviourTest : public ScriptSceneTest
{
protected:
    void SetUp() override
    {
        // The base set-up can fail fatally, but a fatal gtest assertion only returns from its own
        // function. Without the check below, `Frame()` would go on with a half-built scene.
        ScriptSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        Frame(); // the fixed clock catches up with the start time here
        // The warm-up frame may leave words in the trace and entries in the log. Both are emptied
        // so that a test's first `Take()` holds only its own calls.
        Take();
        m_Log.Clear();
    }

    // One frame as the player loop runs it: time, frame-start calls, fixed steps, update,
    // late update, each followed by its delayed-call point.
    void Frame()
    {
        // The clock is moved by hand, so results don't depend on real time. The tests count on
        // this step giving exactly one fixed step per frame, seen as a single "FixedUpdate" in
        // each expected string.
        s_Now += 0.02;
        m_Time->Update();
        // The frame-start point comes before the fixed steps. A first frame is expected to read
        // "Start FixedUpdate Update", so a waiting start has to run ahead of them.
        m_Calls->Update(kRunStartupFrame);
        while (m_Time->StepFixedTime())
        {
            GetFixedBehaviourManager().Update();
            m_Calls->Update(kRunFixedFrameRate);
        }
        GetBehaviourManager().Update();
        m_Calls->Update(kRunDynamicFrameRate);
        GetLateBehaviourManager().Update();
        // The same mask runs a second time, so that calls which became due during the late update
        // have a point to run at within this frame.
        m_Calls->Update(kRunDynamicFrameRate);
    }

    static GameObject& MakeGameObject(const char* name)
    {
        return CreateGameObject(name, nullptr);
    }

    // A behaviour made as loading makes it: created, given its script, then awoken.
    MonoBehaviour* Load(GameObject& gameObject, MonoScript* script, bool enabled = true)
    {
        // The order of the steps matters. The behaviour joins its game object first, the enabled
        // flag is set while there is no instance to receive "OnDisable", the script then makes the
        // instance ("ctor"), and the load notice comes last because it may run "Awake" and
        // "OnEnable".
        auto* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AddComponentToList(behaviour);
        if (!enabled)
            behaviour->SetEnabled(false); // without an instance nothing runs yet
        // Instance ID 0 means no script. The behaviour then stays without an instance, which the
        // missing-script test relies on.
        behaviour->SetScript(script ? script->GetInstanceID() : 0);
        behaviour->OnLoadedOrCreated(kDidLoadFromMainThread);
        return behaviour;
    }

    static void DestroyGameObject(GameObject& gameObject)
    {
        DestroyObjectWithChecks(&gameObject, false);
    }
};
}

TEST_F(MonoBehaviourTest, ScriptRunsThroughTheWholeLifeCycleInOrder)
{
    GameObject& rider = MakeGameObject("Rider");
    MonoBehaviour* behaviour = AddScript(rider, "LifeCycle");
    // The managed instance and the native behaviour must point at each other: `GetInstance()`
    // leads one way, the cached pointer the other.
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(behaviour->GetInstance()), TestClass("LifeCycle"));
    EXPECT_EQ(ScriptingObjectGetCachedPtr(behaviour->GetInstance()), behaviour);
    EXPECT_EQ(Take(), "ctor Awake OnEnable");

    // "Start" belongs to the first frame alone; the second frame repeats just the three update
    // callbacks.
    Frame();
    EXPECT_EQ(Take(), "Main Start FixedUpdate Update LateUpdate");
    Frame();
    EXPECT_EQ(Take(), "FixedUpdate Update LateUpdate");

    // "OnDisable" comes once and the frame after it adds nothing, so a disabled behaviour has left
    // the update lists. Enabling it again brings the updates back without a second "Start".
    behaviour->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), "OnDisable");
    behaviour->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), "OnEnable FixedUpdate Update LateUpdate");

    rider.SetActive(false);
    Frame();
    EXPECT_EQ(Take(), "OnDisable");
    rider.SetActive(true);
    // Taken without a frame in between, which shows that activation calls "OnEnable" at once
    // instead of waiting for the player loop.
    EXPECT_EQ(Take(), "OnEnable");

    // The managed object outlives the native one, so its pointer is kept for the checks after
    // destruction. It is then a non-null reference with no cached pointer and instance ID 0, and
    // `CompareScriptingObjects` must treat it as equal to null.
    ScriptingObjectPtr instance = behaviour->GetInstance();
    DestroyGameObject(rider);
    EXPECT_EQ(Take(), "OnDisable OnDestroy");
    EXPECT_EQ(ScriptingObjectGetCachedPtr(instance), nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(instance), 0);
    EXPECT_TRUE(CompareScriptingObjects(instance, nullptr));
    Frame();
    EXPECT_EQ(Take(), "");
    // The streamed message is evaluated only when the check fails, so `Entries()[0]` is not
    // reached while the log is empty.
    EXPECT_TRUE(m_Log.Entries().empty()) << m_Log.Entries()[0].message;
}

TEST_F(MonoBehaviourTest, LoadedBehavioursAwakeOnActiveGameObjectsAndEnableOnlyWhenEnabled)
{
    MonoScript* script = Script("LifeCycle");
    GameObject& active = MakeGameObject("Active");
    Load(active, script);
    EXPECT_EQ(Take(), "ctor Awake OnEnable");

    // A disabled behaviour on an active game object is awoken but not enabled.
    GameObject& other = MakeGameObject("Other");
    MonoBehaviour* disabled = Load(other, script, false);
    EXPECT_EQ(Take(), "ctor Awake");
    // Awaking depends on the game object being active, not on the behaviour being enabled. That is
    // why enabling it next gives "OnEnable" alone, with no second "Awake".
    EXPECT_TRUE(disabled->GetDidAwake());
    disabled->SetEnabled(true);
    EXPECT_EQ(Take(), "OnEnable");

    // On an inactive game object nothing runs until it becomes active.
    GameObject& inactive = MakeGameObject("Inactive");
    inactive.SetActive(false);
    MonoBehaviour* sleeping = Load(inactive, script);
    // The constructor runs as soon as the script is set, even on an inactive game object. Only
    // "Awake" and "OnEnable" are held back.
    EXPECT_EQ(Take(), "ctor");
    EXPECT_FALSE(sleeping->GetDidAwake());
    inactive.SetActive(true);
    EXPECT_EQ(Take(), "Awake OnEnable");
    EXPECT_EQ(sleeping->GetScriptFullClassName(), "MonoTests.LifeCycle");
    EXPECT_EQ(sleeping->GetScriptClassName(), "LifeCycle");
    EXPECT_NE(sleeping->FindMethod("Update"), nullptr);
    EXPECT_EQ(sleeping->FindMethod("NoSuchMethod"), nullptr);
}

TEST_F(MonoBehaviourTest, OnlyScriptsWithACallbackJoinItsListAndStartStillRunsFirst)
{
    // The update list is compared with its size at the start, so behaviours already in it don't
    // matter. The late and fixed lists are expected to be empty.
    const int before = GetBehaviourManager().GetBehaviourCount();
    GameObject& gameObject = MakeGameObject("Start only");
    MonoBehaviour* onlyStart = AddScript(gameObject, "OnlyStart");
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), before);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), 0);
    EXPECT_EQ(GetFixedBehaviourManager().GetBehaviourCount(), 0);
    EXPECT_FALSE(onlyStart->GetDidStart());
    // With no update callback the behaviour is in none of the three lists, so its "Start" can only
    // come from a delayed call.
    Frame();
    EXPECT_EQ(Take(), "OnlyStart.Start");
    EXPECT_TRUE(onlyStart->GetDidStart());
    Frame();
    EXPECT_EQ(Take(), "");

    AddScript(gameObject, "CountsUpdates");
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), before + 1);
}

TEST_F(MonoBehaviourTest, DisablingBeforeTheFirstFrameCancelsTheStartAndStartRunsOnce)
{
    GameObject& gameObject = MakeGameObject("Late starter");
    MonoBehaviour* onlyStart = AddScript(gameObject, "OnlyStart");
    // The one pending call is the delayed start. Disabling must take it out of the queue, or
    // "Start" would run on a disabled behaviour.
    EXPECT_EQ(m_Calls->GetPendingCallCount(), 1);
    onlyStart->SetEnabled(false);
    EXPECT_EQ(m_Calls->GetPendingCallCount(), 0);
    Frame();
    EXPECT_EQ(Take(), "");
    // Switching on, off and on again must leave one queued start, not two. The single
    // "OnlyStart.Start" below would otherwise appear twice.
    onlyStart->SetEnabled(true);
    onlyStart->SetEnabled(false);
    onlyStart->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), "OnlyStart.Start");
    // Once "Start" has run, enabling again must not queue another.
    onlyStart->SetEnabled(false);
    onlyStart->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), "");

    // A behaviour enabled during the frame's update pass still starts before its first update.
    MonoBehaviour* lifeCycle = AddScript(gameObject, "LifeCycle");
    lifeCycle->SetEnabled(false);
    Take();
    // Disabling has cancelled the queued start, so the "Start" seen here comes from the update
    // call itself. No frame runs, hence no "FixedUpdate" or "LateUpdate".
    lifeCycle->CallUpdateMethod(0);
    EXPECT_EQ(Take(), "Main Start Update");
}

TEST_F(MonoBehaviourTest, AnExceptionInOneUpdateIsLoggedWithItsStackTraceAndOthersKeepRunning)
{
    GameObject& gameObject = MakeGameObject("Mixed");
    MonoBehaviour* first = AddScript(gameObject, "CountsUpdates");
    MonoBehaviour* throwing = AddScript(gameObject, "ThrowsInUpdate");
    AddScript(gameObject, "CountsUpdates");
    ASSERT_TRUE(first && throwing);
    ScriptingClassPtr counter = TestClass("CountsUpdates");
    MonoClassField* count = mono_class_get_field_from_name(counter, "count");
    // Mono keeps static fields per domain and reaches them through the class's vtable. The counter
    // lives in the domain rather than in a behaviour, so it is set to zero before counting.
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), counter);
    int value = 0;
    mono_field_static_set_value(vtable, count, &value);

    Frame();
    Frame();
    mono_field_static_get_value(vtable, count, &value);
    // Two counting behaviours over two frames give 2 * 2 = 4. One was added before the throwing
    // script and one after it; if the exception ended the pass, the later one would be skipped and
    // the count would be 2.
    EXPECT_EQ(value, 4);
    int failures = 0;
    for (const ScriptingLogEntry& entry : m_Log.Entries())
    {
        if (entry.message.find("update failed") == std::string::npos)
            continue;
        ++failures;
        EXPECT_EQ(entry.mode, kScriptingLogScriptException);
        // The entry carries the instance ID of the behaviour that threw, so the message can be
        // traced to it and not to its neighbours on the same game object.
        EXPECT_EQ(entry.instanceID, throwing->GetInstanceID());
        EXPECT_NE(entry.stackTrace.find("ThrowsInUpdate:Fail"), std::string::npos) << entry.stackTrace;
        EXPECT_NE(entry.stackTrace.find("ThrowsInUpdate:Update"), std::string::npos) << entry.stackTrace;
    }
    // One failure per frame: the script threw in the first frame, stayed enabled, and was called
    // again in the second. An exception in "Awake" is handled differently and disables the
    // behaviour.
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(throwing->GetEnabled());
}

TEST_F(MonoBehaviourTest, AnExceptionInAwakeDisablesTheBehaviour)
{
    GameObject& gameObject = MakeGameObject("Broken");
    MonoBehaviour* behaviour = AddScript(gameObject, "ThrowsInAwake");
    // The failed "Awake" switches the behaviour off during `AddScript()`. The trace therefore has
    // "OnDisable" with no "OnEnable" before it, and the following frame calls nothing.
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_NE(m_Log.Find("awake failed"), nullptr);
    EXPECT_EQ(Take(), "Awake OnDisable");
    Frame();
    EXPECT_EQ(Take(), "");
}

TEST_F(MonoBehaviourTest, ScriptsThatCannotLoadGetTheirMessageAndNoInstance)
{
    struct Case
    {
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {"NoSuchScript", "The referenced script on this Behaviour is missing!"},
        {"PlainClass", "The class named 'MonoTests.PlainClass' is not derived from MonoBehaviour or ScriptableObject!"},
        {"AbstractBehaviour", "The class named 'MonoTests.AbstractBehaviour' is abstract. The script class can't be abstract!"},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so that a message found below was logged by this case and not by
        // an earlier one.
        m_Log.Clear();
        GameObject& gameObject = MakeGameObject(c.className);
        MonoBehaviour* behaviour = Load(gameObject, Script(c.className));
        const ScriptingLogEntry* entry = m_Log.Find(c.message);
        ASSERT_NE(entry, nullptr) << c.className;
        EXPECT_EQ(entry->mode, kScriptingLogWarning);
        EXPECT_EQ(entry->instanceID, behaviour->GetInstanceID());
        EXPECT_EQ(behaviour->GetInstance(), nullptr);
        EXPECT_EQ(ObjectToScriptingObject(behaviour), nullptr);
        // A behaviour without an instance must get through an update call without crashing; there
        // is no result to check.
        behaviour->CallUpdateMethod(0);
    }
    // A behaviour without a script at all warns when it is given none again.
    m_Log.Clear();
    GameObject& gameObject = MakeGameObject("No script");
    MonoBehaviour* behaviour = Load(gameObject, nullptr);
    EXPECT_NE(m_Log.Find("The referenced script on this Behaviour is missing!"), nullptr);
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "");
    Frame();
}

TEST_F(MonoBehaviourTest, DestroyingItselfStopsTheRemainingCalls)
{
    GameObject& gameObject = MakeGameObject("Self destroying");
    MonoBehaviour* onDisable = AddScript(gameObject, "DestroysSelfOnDisable");
    ScriptingObjectPtr instance = onDisable->GetInstance();
    // The behaviour is gone when this returns, so the `onDisable` pointer must not be used again.
    // The checks below go through the managed instance and the game object instead.
    onDisable->SetEnabled(false); // destroys the behaviour inside "OnDisable"
    EXPECT_EQ(Take(), "OnDisable OnDestroy");
    EXPECT_TRUE(CompareScriptingObjects(instance, nullptr));
    EXPECT_EQ(gameObject.GetComponentCount(), 0);

    AddScript(gameObject, "DestroysSelfInUpdate");
    AddScript(gameObject, "LifeCycle");
    Take();
    Frame();
    // "Main Start FixedUpdate" comes from LifeCycle, "Update OnDestroy" from the script that
    // destroys itself, and "Update LateUpdate" from LifeCycle again. Removing a behaviour in the
    // middle of the pass must not make the list skip the next one.
    EXPECT_EQ(Take(), "Main Start FixedUpdate Update OnDestroy Update LateUpdate");
    Frame();
    EXPECT_EQ(Take(), "FixedUpdate Update LateUpdate");
    EXPECT_EQ(gameObject.GetComponentCount(), 1);

    // Destroying a component twice in a row is refused the second time.
    MonoBehaviour* last = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(0));
    // Called directly, this announces the destruction without removing the component, which is
    // what allows a second call on a live object.
    last->WillDestroyComponent();
    last->WillDestroyComponent();
    EXPECT_NE(m_Log.Find("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour"),
              nullptr);
}

TEST_F(MonoBehaviourTest, StoredBehaviourNamesItsScriptAndRebuildsItsInstanceWhenRead)
{
    MonoScript* script = Script("LifeCycle");
    GameObject& gameObject = MakeGameObject("Stored");
    MonoBehaviour* source = Load(gameObject, script);
    Take();
    std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    // The size is noted before four extra bytes are appended. Reading must then report exactly
    // `written`; a reader that ran on into the extra bytes would report more.
    const size_t written = bytes.size();
    // A script without stored fields reads nothing after the behaviour's own fields.
    bytes.insert(bytes.end(), {1, 2, 3, 4});

    auto* target = static_cast<MonoBehaviour*>(
        Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(ReadObjectBytes(bytes, *target), written);
    EXPECT_EQ(target->GetScriptInstanceID(), script->GetInstanceID());
    ASSERT_NE(target->GetInstance(), nullptr);
    // Reading makes the instance but doesn't awake it, so only the constructor shows.
    EXPECT_EQ(Take(), "ctor");
    EXPECT_EQ(target->GetScriptCache(), script->GetScriptCache());

    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    target->TransferTypeTree(builder);
    std::vector<std::string> fields;
    for (const TypeTree& child : root.m_Children)
        fields.push_back(child.m_Type + " " + child.m_Name);
    const std::vector<std::string> expected = {"PPtr<GameObject> m_GameObject", "UInt8 m_Enabled",
                                               "PPtr<MonoScript> m_Script", "string m_Name"};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(root.m_Type, "MonoBehaviour");

    // A new script reference re-instantiates; the same one keeps the instance.
    ScriptingObjectPtr instance = target->GetInstance();
    target->SetScript(script->GetInstanceID());
    EXPECT_EQ(target->GetInstance(), instance);
    target->SetScript(Script("OnlyStart")->GetInstanceID());
    // Changing the script replaces the instance and cuts the old one off from the behaviour; its
    // cached pointer must be null, or it would still reach a behaviour that now belongs to another
    // class.
    EXPECT_EQ(ScriptingObjectGetClass(target->GetInstance()), TestClass("OnlyStart"));
    EXPECT_EQ(ScriptingObjectGetCachedPtr(instance), nullptr);
}

TEST_F(MonoBehaviourTest, ScriptClassesOfBehavioursAndScriptableObjectsMapToTheBehaviourClass)
{
    EXPECT_EQ(ScriptingClassToClassID(TestClass("LifeCycle")), MonoBehaviour::kClassID);
    EXPECT_EQ(ScriptingClassToClassID(TestClass("Preferences")), MonoBehaviour::kClassID);
    EXPECT_EQ(ScriptingClassToClassID(GetScriptingHost().common.Class(kCommonScriptableObject)), MonoBehaviour::kClassID);
    EXPECT_EQ(ScriptingClassToClassID(GetScriptingHost().common.Class(kCommonMonoBehaviour)), MonoBehaviour::kClassID);
    std::string error;
    GameObject& gameObject = MakeGameObject("Wrong");
    // Scriptable objects share the native class with behaviours, so the class ID can't keep them
    // off game objects. `AddScriptComponent` has to refuse them itself, giving null and a reason;
    // the error argument may be null, as in the last call.
    EXPECT_EQ(AddScriptComponent(gameObject, TestClass("Preferences"), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AddScriptComponent(gameObject, TestClass("PlainClass"), nullptr), nullptr);
}

TEST_F(MonoBehaviourTest, ScriptableObjectsAreMadeByTypeByNameAndWithNew)
{
    Script("Preferences");
    ScriptingClassPtr maker = TestClass("ScriptableMaker");
    // The invocation returns the managed int boxed as an object, so it is unboxed before it is
    // read.
    auto volumeOf = [&](ScriptingObjectPtr object) {
        ScriptingInvocation invocation(maker, "VolumeOf");
        invocation.Arguments().AddObject(object);
        return *static_cast<int*>(ScriptingObjectUnbox(invocation.Invoke()));
    };

    ScriptingInvocation byType(maker, "MakeByType");
    ScriptingObjectPtr typed = byType.Invoke();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(typed), TestClass("Preferences"));
    EXPECT_NE(ScriptingObjectGetInstanceID(typed), 0);
    EXPECT_EQ(volumeOf(typed), 3);
    EXPECT_EQ(Take(), "Preferences.Awake Preferences.OnEnable");
    auto* native = static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(typed));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetClassID(), MonoBehaviour::kClassID);
    EXPECT_TRUE(native->IsScriptableObject());
    EXPECT_TRUE(native->DisableScriptableObject());
    EXPECT_EQ(Take(), "Preferences.OnDisable");

    ScriptingInvocation byName(maker, "MakeByName");
    byName.Arguments().AddString("Preferences");
    ScriptingObjectPtr named = byName.Invoke();
    ASSERT_NE(named, nullptr);
    EXPECT_NE(ScriptingObjectGetInstanceID(named), ScriptingObjectGetInstanceID(typed));
    EXPECT_EQ(Take(), "Preferences.Awake Preferences.OnEnable");
    // Nothing may have been logged up to here, since the check after `MakeWithNew` counts exactly
    // one entry in the same log.
    EXPECT_TRUE(m_Log.Entries().empty());

    ScriptingInvocation withNew(maker, "MakeWithNew");
    ScriptingObjectPtr made = withNew.Invoke();
    ASSERT_NE(made, nullptr);
    // An object made with `new` still gets its native half, an instance ID and its callbacks. The
    // only difference checked is the warning.
    EXPECT_NE(ScriptingObjectGetInstanceID(made), 0);
    EXPECT_NE(ScriptingObjectGetCachedPtr(made), nullptr);
    EXPECT_EQ(volumeOf(made), 3);
    EXPECT_EQ(Take(), "Preferences.Awake Preferences.OnEnable");
    ASSERT_EQ(m_Log.Entries().size(), 1u);
    EXPECT_EQ(m_Log.Entries()[0].message,
              "MonoTests.Preferences must be instantiated using the ScriptableObject.CreateInstance method instead of new "
              "Preferences.");
    EXPECT_EQ(m_Log.Entries()[0].mode, kScriptingLogWarning);

    // Destroying a scriptable object disables it, then "OnDestroy".
    native->WillDestroyComponent();
    // "OnDisable" is expected here although `DisableScriptableObject()` already ran it once on
    // this object.
    EXPECT_EQ(Take(), "Preferences.OnDisable Preferences.OnDestroy");

    struct Case
    {
        const char* name;
        const char* message;
    };
    // With the LifeCycle script known, asking for it by name fails because of its base class and
    // not because the name is unknown, which gives the second message.
    Script("LifeCycle");
    const Case failures[] = {
        {"Nothing", "Instance of Nothing couldn't be created because there is no script with that name."},
        {"LifeCycle", "Instance of LifeCycle couldn't be created. The the script class needs to derive from ScriptableObject."},
    };
    for (const Case& c : failures)
    {
        m_Log.Clear();
        ScriptingInvocation failing(maker, "MakeByName");
        failing.Arguments().AddString(c.name);
        // A refused creation returns null to the script and logs one error.
        EXPECT_EQ(failing.Invoke(), nullptr);
        ASSERT_EQ(m_Log.Entries().size(), 1u) << c.name;
        EXPECT_EQ(m_Log.Entries()[0].message, c.message);
        EXPECT_EQ(m_Log.Entries()[0].mode, kScriptingLogError);
    }
}

TEST_F(MonoBehaviourTest, LevelReadOnTheLoadingThreadGetsItsScriptInstancesAndAwakesThemOnTheMainThread)
{
    // A level file with a script asset, a game object and its script behaviour, read as the
    // level loader reads one (scene objects in a reserved ID block), on a thread outside the
    // script runtime: the read joins the runtime to make the instance, which the main thread
    // awakes when it takes the loaded objects in.
    CreatePersistentManager();
    const std::string folder = MakeTemporaryFolder("monobehaviour");
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/level1";
    {
        MonoScript* script = Script("LifeCycle");
        GameObject& gameObject = MakeGameObject("Loaded");
        MonoBehaviour* behaviour = Load(gameObject, script);
        SerializedFileWriter writer;
        // The numbers are the objects' IDs within the file. The behaviour is written third, and
        // the test later picks it up as `ids[2]`.
        writer.AddObject(script, 1);
        writer.AddObject(&gameObject, 2);
        writer.AddObject(behaviour, 3);
        ASSERT_TRUE(writer.WriteToFile(path));
        // The originals are destroyed before the file is read, script included, so what is found
        // afterwards can only come from the file.
        DestroyGameObject(gameObject);
        DeleteObjectNow(script);
        Take();
    }
    std::vector<int> ids;
    std::thread loader([&] { EXPECT_EQ(GetPersistentManager().LoadFileCompletelyThreaded(path, nullptr, &ids, -1, true, nullptr), 0); });
    // Joining first makes it safe to read `ids` and the trace, both of which the loading thread
    // writes to.
    loader.join();
    // Only the constructor has run on the loading thread; "Awake" and "OnEnable" wait for the
    // integration call below.
    EXPECT_EQ(Take(), "ctor");
    GetPersistentManager().IntegrateAllThreadLoadedObjects();
    EXPECT_EQ(Take(), "Awake OnEnable");
    ASSERT_EQ(ids.size(), 3u);
    auto* behaviour = dynamic_cast<MonoBehaviour*>(FindObjectByInstanceID(ids[2]));
    ASSERT_NE(behaviour, nullptr);
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(behaviour->GetInstance()), TestClass("LifeCycle"));
    Frame();
    EXPECT_EQ(Take(), "Main Start FixedUpdate Update LateUpdate");
    for (const ScriptingLogEntry& entry : m_Log.Entries())
        ADD_FAILURE() << entry.message;

    CleanupLoadedScene();
    std::filesystem::remove_all(folder);
}

namespace
{
// Records the filters behaviours join and leave, as the camera's registry would keep them.
struct RecordingFilterRegistry : IImageFilterRegistry
{
    struct Entry
    {
        Component* behaviour;
        ImageFilterCallback callback;
        bool toLDR, afterOpaque;
    };
    std::vector<Entry> entries;
    void AddImageFilter(Component& behaviour, ImageFilterCallback callback, bool toLDR, bool afterOpaque) override
    {
        entries.push_back({&behaviour, callback, toLDR, afterOpaque});
    }
    void RemoveImageFilter(Component& behaviour, ImageFilterCallback callback) override
    {
        // An entry leaves only if both behaviour and callback match. Erasing from a vector
        // invalidates the iterator, so the loop goes on from the one `erase` returns and steps
        // forward only when the entry stays.
        for (auto it = entries.begin(); it != entries.end();)
            it = it->behaviour == &behaviour && it->callback == callback ? entries.erase(it) : it + 1;
    }
};
} // namespace

TEST_F(MonoBehaviourTest, ScriptsWithOnRenderImageJoinTheFiltersWhileEnabled)
{
    RecordingFilterRegistry registry;
    // The registry is a local object, so the previous one is put back at the end; otherwise the
    // global pointer would refer to a destroyed object.
    IImageFilterRegistry* saved = GetImageFilterRegistry();
    SetImageFilterRegistry(&registry);
    GameObject& eye = MakeGameObject("Eye");
    const struct
    {
        const char* script;
        bool toLDR, afterOpaque;
        const char* log;
    } cases[] = {
        {"PlainFilter", false, false, "PlainFilter null null"},
        {"OpaqueLDRFilter", true, true, "OpaqueLDRFilter"},
        {"ThrowingFilter", false, false, "ThrowingFilter"},
    };
    for (const auto& c : cases)
    {
        MonoBehaviour* behaviour = AddScript(eye, c.script);
        // Exactly one entry is expected in each round because the previous script left the
        // registry when it was disabled. This also makes index 0 the current script.
        ASSERT_EQ(1u, registry.entries.size()) << c.script;
        EXPECT_EQ(behaviour, registry.entries[0].behaviour) << c.script;
        EXPECT_EQ(c.toLDR, registry.entries[0].toLDR) << c.script;
        EXPECT_EQ(c.afterOpaque, registry.entries[0].afterOpaque) << c.script;
        Take();
        m_Log.Clear();
        // The call reaches the script; a throw is logged and the caller goes on.
        registry.entries[0].callback(*behaviour, nullptr, nullptr);
        EXPECT_EQ(c.log, Take()) << c.script;
        // Both sides are booleans: the message must be in the log for ThrowingFilter and absent
        // for the other two.
        EXPECT_EQ(std::string(c.script) == "ThrowingFilter", m_Log.Contains("the filter failed")) << c.script;
        behaviour->SetEnabled(false);
        EXPECT_TRUE(registry.entries.empty()) << c.script << " leaves when disabled";
        DestroyObjectWithChecks(behaviour, false);
    }
    SetImageFilterRegistry(saved);
    DestroyGameObject(eye);
}
