/*
 * Starts and stops the scene and 2D physics runtime around each test and gives the tests a clock
 * they control. Frame sets the fake time, lets the time manager decide which fixed steps are due
 * and then interpolates, while Step calls the physics hook directly. Contact messages go through
 * the handlers registered by ContactRecorder2D into gMessages2D, which SetUp empties before the
 * next test.
 */
#include "Physics2DTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Physics2D/Collider2D.h"
#include "Physics2D/CollisionListener2D.h"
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
#include "ObjectModel/ClassRegistry.h"

namespace
{
// Shared by all tests in the process, so starting the runtime sets it back to 0. Frame is what
// moves it.
double s_Now = 0.0;
double FakeNow()
{
    return s_Now;
}

// A null component, or one without a game object, gives "null", so a recorded line always has its
// three parts.
std::string NameOf(Component* component)
{
    GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetName() : "null";
}

template<const MessageIdentifier& Message, bool IsCollision>
void Record(Object* receiver, int, MessageData& data)
{
    // The unchecked cast holds because this handler is registered only for ContactRecorder2D's own
    // class ID.
    ContactRecorder2D& recorder = *static_cast<ContactRecorder2D*>(receiver);
    Component* other = nullptr;
    if constexpr (IsCollision)
    {
        // One record describes the pair for both sides. When the receiver is A the other party is
        // colliderB, otherwise it is colliderA.
        const ColliderPairRecord& record = *reinterpret_cast<const ColliderPairRecord*>(data.data);
        other = record.receiverIsA ? record.colliderB : record.colliderA;
    }
    else
        other = reinterpret_cast<Component*>(data.data);
    // The line is stored before the callback runs, so a callback that looks at gMessages2D finds
    // its own message last.
    gMessages2D.push_back(NameOf(&recorder) + " " + Message.name + " " + NameOf(other));
    if (recorder.onMessage)
        recorder.onMessage(Message.name);
}
} // namespace

std::vector<std::string> gMessages2D;

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ContactRecorder2D, &ContactRecorder2D::InitializeClass, nullptr, nullptr)

void ContactRecorder2D::InitializeClass()
{
    // The last argument names the payload type and has to agree with the template flag: false
    // reads the data as a collider, true as a pair record. A mismatch would make Record cast the
    // pointer to the wrong type.
    RegisterMessageHandler(kClassID, kOnTriggerEnter2D, &Record<kOnTriggerEnter2D, false>, Collider2D::kClassID);
    RegisterMessageHandler(kClassID, kOnTriggerStay2D, &Record<kOnTriggerStay2D, false>, Collider2D::kClassID);
    RegisterMessageHandler(kClassID, kOnTriggerExit2D, &Record<kOnTriggerExit2D, false>, Collider2D::kClassID);
    RegisterMessageHandler(kClassID, kOnCollisionEnter2D, &Record<kOnCollisionEnter2D, true>, kMessageParamCollision2D);
    RegisterMessageHandler(kClassID, kOnCollisionStay2D, &Record<kOnCollisionStay2D, true>, kMessageParamCollision2D);
    RegisterMessageHandler(kClassID, kOnCollisionExit2D, &Record<kOnCollisionExit2D, true>, kMessageParamCollision2D);
}

void StartPhysics2DRuntime()
{
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                       &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterPhysics2DClasses, &RegisterClass_ContactRecorder2D});
    // The classes are registered above because the managers are created by class ID, and the
    // context must exist before they are put into its slots.
    InitManagerContext();
    SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(kPhysics2DSettingsIndex, CreateGameManagerFromCode(Physics2DSettings::kClassID));
    // The clock is zeroed and installed before ResetTime, so the time manager starts from the fake
    // time and not from the real one.
    s_Now = 0.0;
    SetTimeSinceStartupSource(&FakeNow);
    GetTimeManager().ResetTime();
}

void StopPhysics2DRuntime()
{
    StopSceneRuntimeWithGameObjects();
    SetTimeSinceStartupSource(nullptr);
}

Transform& TransformOf(GameObject& gameObject)
{
    return *gameObject.GetComponent<Transform>();
}

void Physics2DTest::SetUp()
{
    gMessages2D.clear();
    // Capture begins before the runtime starts and ends after it has stopped, so messages from
    // both are caught too.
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
    // The list of component names ends with a null pointer.
    static const char* const kPlain[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject(name, kPlain);
    // The position is set before the body is added, so the body is created in its place and needs
    // no later move.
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
    // The fake clock and the time manager are not consulted here, and a count of 0 or less does
    // nothing.
    for (int i = 0; i < count; ++i)
        Physics2DStepHook();
}

int Physics2DTest::Frame(double now, bool runFixedSteps)
{
    // Must be set before Update, which reads the time through FakeNow.
    s_Now = now;
    TimeManager& time = Time();
    time.Update();
    int steps = 0;
    // With runFixedSteps false the test stops before StepFixedTime is called, so no fixed step is
    // consumed and the answer is 0. Interpolation below still runs.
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
