#include "Physics2DTestSupport.h"
#include "SceneRuntime.h"

#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/Rigidbody2D.h"

#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

namespace
{
double s_Now = 0.0;
double FakeNow()
{
    return s_Now;
}
} // namespace

void StartPhysics2DRuntime()
{
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                       &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterPhysics2DClasses});
    InitManagerContext();
    SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(kPhysics2DSettingsIndex, CreateGameManagerFromCode(Physics2DSettings::kClassID));
    s_Now = 0.0;
    SetTimeSinceStartupSource(&FakeNow);
    GetTimeManager().ResetTime();
}

void StopPhysics2DRuntime()
{
    std::vector<int> gameObjects;
    Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, false);
    for (int instanceID : gameObjects)
        if (Object* object = FindObjectByInstanceID(instanceID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    StopSceneRuntime();
    DestroyMessageHandler();
    SetTimeSinceStartupSource(nullptr);
}

Transform& TransformOf(GameObject& gameObject)
{
    return *gameObject.GetComponent<Transform>();
}

void Physics2DTest::SetUp()
{
    m_Log = std::make_unique<LogCapture>();
    StartPhysics2DRuntime();
}

void Physics2DTest::TearDown()
{
    StopPhysics2DRuntime();
    m_Log.reset();
}

GameObject& Physics2DTest::MakeObject(const char* name, const Vector3f& position, bool withBody)
{
    static const char* const kPlain[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject(name, kPlain);
    TransformOf(gameObject).SetPosition(position);
    if (withBody)
        AddComponent(gameObject, Rigidbody2D::kClassID);
    return gameObject;
}

Component* Physics2DTest::AddComponent(GameObject& gameObject, int classID)
{
    return AddComponentByClassID(gameObject, classID, nullptr, nullptr);
}

void Physics2DTest::Parent(GameObject& child, GameObject& parent)
{
    TransformOf(child).SetParent(&TransformOf(parent));
}

void Physics2DTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
        Physics2DStepHook();
}

int Physics2DTest::Frame(double now, bool runFixedSteps)
{
    s_Now = now;
    TimeManager& time = Time();
    time.Update();
    int steps = 0;
    while (runFixedSteps && time.StepFixedTime())
    {
        Physics2DStepHook();
        ++steps;
    }
    Physics2DInterpolationHook();
    return steps;
}

Physics2DSettings& Physics2DTest::Settings()
{
    return *GetPhysics2DSettingsPtr();
}

TimeManager& Physics2DTest::Time()
{
    return *GetTimeManagerPtr();
}

bool Physics2DTest::LoggedError(const std::string& text)
{
    for (const std::string& error : LoggedErrors())
        if (error.find(text) != std::string::npos)
            return true;
    return false;
}
