/*
 * Builds and takes down the scene that script host tests run in. SetUp starts the script runtime
 * and the object runtime, creates the managers and puts each in its context slot, then empties the
 * script call log and the captured log. Time comes from one static number that tests set by hand,
 * so frames advance only as far as a test says. TearDown undoes this and gives the clock source
 * back.
 */
#include "Mono/Tests/ScriptSceneTest.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingInvocation.h"
#include "TestSupport/SceneObjectRuntime.h"
#include "ObjectModel/GameManager.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"

namespace scripting_test
{
// Static because the time source is a plain function pointer and Clock has no object to read from.
double ScriptSceneTest::s_Now = 0;

double ScriptSceneTest::Clock()
{
    return s_Now;
}

ScriptSceneTest::ScriptSceneTest(std::initializer_list<void (*)()> extraClasses)
    : m_ExtraClasses{&RegisterClass_TimeManager, &RegisterClass_DelayedCallManager}
{
    m_ExtraClasses.insert(m_ExtraClasses.end(), extraClasses);
}

void ScriptSceneTest::SetUp()
{
    ASSERT_TRUE(StartRuntime());
    // Set before the clock source is installed, so the first time read is already 10 and not a
    // value left by an earlier test.
    s_Now = 10.0;
    SetTimeSinceStartupSource(&Clock);
    StartSceneObjectRuntime(m_ExtraClasses);
    m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
    m_Calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::kClassID));
    m_Scripts = static_cast<MonoManager*>(
        Object::CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kTimeManagerIndex, m_Time);
    SetManagerInContext(kDelayedCallManagerIndex, m_Calls);
    SetManagerInContext(kMonoManagerIndex, m_Scripts);
    m_Time->Update();
    m_Time->Update();
    // Discards calls logged so far. It runs before the log is cleared, so messages from this call
    // go as well.
    Take();
    m_Log.Clear();
}

void ScriptSceneTest::TearDown()
{
    DeleteObjectNow(m_Calls);
    StopSceneObjectRuntime();
    SetTimeSinceStartupSource(nullptr);
}

MonoBehaviour* ScriptSceneTest::AddScript(GameObject& gameObject, const char* className)
{
    std::string error;
    MonoBehaviour* behaviour = AddScriptComponent(gameObject, TestClass(className), &error);
    EXPECT_NE(behaviour, nullptr) << error;
    return behaviour;
}

MonoScript* ScriptSceneTest::Script(const char* className)
{
    auto* script = static_cast<MonoScript*>(
        Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->SetScriptIdentity(className, "MonoTests", "MonoTestScripts.dll");
    script->OnLoadedOrCreated(0);
    RegisterMonoScript(m_Scripts->GetScripts(), script);
    return script;
}

void ScriptSceneTest::CleanupLoadedScene()
{
    // Gathered first, so the loop does not walk the live objects while deletions change them.
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        if (object->GetClassID() == MonoBehaviour::kClassID)
            DeleteObjectNow(object);
    CleanupPersistentManager();
}

std::string ScriptSceneTest::Take()
{
    ScriptingInvocation take(TestClass("CallLog"), "Take");
    return ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(take.Invoke()));
}
}
