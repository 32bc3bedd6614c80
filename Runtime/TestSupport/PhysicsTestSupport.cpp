/*
 * Starts the scene and physics classes for a test and turns the physics messages a game object
 * receives into lines of text that the test can compare. InitializeClass ties each message to a
 * handler; on delivery the handler appends a line to gMessages and, for contacts and controller
 * hits, then runs the recorder's own callback. The fixture wraps each test in a start and a stop
 * of this runtime, and its helpers build objects and run fixed steps.
 */
#include "TestSupport/PhysicsTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Physics/CharacterController.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsReports.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

// One list for every recorder, so its order is the order of delivery across objects. It is emptied
// at start and not at stop, so lines written during the stop can still be read afterwards.
std::vector<std::string> gMessages;

namespace
{
// Gives "null" both for a missing component and for one without a game object, so a line can be
// written even when the other party is gone.
std::string NameOf(Component* component)
{
    GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetName() : "null";
}

// IsCollision decides how the payload is read: as the address of a CollisionRecord, or directly as
// the address of the other component.
template<const MessageIdentifier& Message, bool IsCollision>
void Record(Object* receiver, int, MessageData& data)
{
    ContactRecorder& recorder = *static_cast<ContactRecorder*>(receiver);
    std::string other;
    if constexpr (IsCollision)
    {
        const CollisionRecord& record = *reinterpret_cast<const CollisionRecord*>(data.data);
        // Names the side that is not the receiver, its rigidbody before its collider. If body
        // "Ball" is side 0 and a collider without a body, "Floor", is side 1, Ball's recorder (not
        // reversed) finds rigidbody1 null and writes "Floor", while Floor's (reversed) writes
        // "Ball". The casts give both branches of the conditional a common type.
        Component* party = record.reversed ? (record.rigidbody0 ? static_cast<Component*>(record.rigidbody0) : record.collider0)
                                           : (record.rigidbody1 ? static_cast<Component*>(record.rigidbody1) : record.collider1);
        other = NameOf(party);
    }
    else
        other = NameOf(reinterpret_cast<Component*>(data.data));
    // The line goes in before the callback runs, so a callback that looks at gMessages finds its
    // own message last.
    gMessages.push_back(NameOf(&recorder) + " " + Message.name + " " + other);
    if (recorder.onMessage)
        recorder.onMessage(Message.name, reinterpret_cast<void*>(data.data));
}

// A controller's hit: "<receiver> OnControllerColliderHit <touched collider's game object>".
void RecordControllerHit(Object* receiver, int, MessageData& data)
{
    ContactRecorder& recorder = *static_cast<ContactRecorder*>(receiver);
    const ControllerHitRecord& hit = *reinterpret_cast<const ControllerHitRecord*>(data.data);
    // Names the touched collider's own object, not its rigidbody's as a collision line does.
    gMessages.push_back(NameOf(&recorder) + " " + kOnControllerColliderHit.name + " " + NameOf(hit.collider));
    if (recorder.onMessage)
        recorder.onMessage(kOnControllerColliderHit.name, reinterpret_cast<void*>(data.data));
}
// A joint break: "<receiver> OnJointBreak <the value as it travels, a whole number>".
void RecordJointBreak(Object* receiver, int, MessageData& data)
{
    gMessages.push_back(NameOf(static_cast<ContactRecorder*>(receiver)) + " " + kOnJointBreak.name + " " + std::to_string(data.data));
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ContactRecorder, &ContactRecorder::InitializeClass, nullptr, nullptr)

void ContactRecorder::InitializeClass()
{
    // The template flag must agree with the parameter type in the last argument: false for a
    // Collider payload, true for a collision record. A mismatch would reinterpret the payload as
    // the wrong type.
    RegisterMessageHandler(kClassID, kOnTriggerEnter, &Record<kOnTriggerEnter, false>, Collider::kClassID);
    RegisterMessageHandler(kClassID, kOnTriggerStay, &Record<kOnTriggerStay, false>, Collider::kClassID);
    RegisterMessageHandler(kClassID, kOnTriggerExit, &Record<kOnTriggerExit, false>, Collider::kClassID);
    RegisterMessageHandler(kClassID, kOnCollisionEnter, &Record<kOnCollisionEnter, true>, kMessageParamCollision);
    RegisterMessageHandler(kClassID, kOnCollisionStay, &Record<kOnCollisionStay, true>, kMessageParamCollision);
    RegisterMessageHandler(kClassID, kOnCollisionExit, &Record<kOnCollisionExit, true>, kMessageParamCollision);
    RegisterMessageHandler(kClassID, kOnControllerColliderHit, &RecordControllerHit, kMessageParamControllerHit);
    RegisterMessageHandler(kClassID, kOnJointBreak, &RecordJointBreak, kMessageParamFloat);
}

void StartPhysicsRuntime()
{
    gMessages.clear();
    StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject,
                       &RegisterClass_Behaviour, &RegisterClass_Transform, &RegisterClass_TimeManager,
                       &RegisterClass_Mesh, &RegisterClass_MeshFilter, &RegisterClass_SkinnedMeshRenderer, &RegisterPhysicsClasses, &RegisterClass_ContactRecorder});
    // The managers are created by class ID, so their classes are registered first, and the context
    // is set up before its slots are filled.
    InitManagerContext();
    SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
}

void StopPhysicsRuntime()
{
    StopSceneRuntimeWithGameObjects();
}

// Matches any part of an error's text, so an empty message is true as soon as one error was
// logged.
bool LoggedError(const std::string& message)
{
    for (const std::string& error : LoggedErrors())
        if (error.find(message) != std::string::npos)
            return true;
    return false;
}

void PhysicsTest::SetUp()
{
    // The capture is made before the runtime starts and released after it stops, so errors logged
    // during either are caught too.
    m_Log = std::make_unique<LogCapture>();
    StartPhysicsRuntime();
}

void PhysicsTest::TearDown()
{
    StopPhysicsRuntime();
    m_Log.reset();
}

GameObject& PhysicsTest::MakeObject(const char* name, const Vector3f& position, bool withBody)
{
    static const char* const kPlain[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject(name, kPlain);
    gameObject.GetComponent<Transform>()->SetPosition(position);
    // The body is added once the Transform is in place, so it starts at the position instead of
    // being moved there.
    if (withBody)
        AddComponentByClassID(gameObject, Rigidbody::kClassID, nullptr);
    return gameObject;
}

Component* PhysicsTest::AddComponent(GameObject& gameObject, int classID)
{
    return AddComponentByClassID(gameObject, classID, nullptr);
}

Rigidbody& PhysicsTest::MakeBody(const char* name, const Vector3f& position)
{
    return *MakeObject(name, position, true).GetComponent<Rigidbody>();
}

void PhysicsTest::Parent(GameObject& child, GameObject& parent)
{
    child.GetComponent<Transform>()->SetParent(parent.GetComponent<Transform>());
}

Transform& TransformOf(GameObject& gameObject)
{
    return *gameObject.GetComponent<Transform>();
}

Vector3f PhysicsTest::PositionOf(GameObject& gameObject)
{
    return gameObject.GetComponent<Transform>()->GetPosition();
}

// A count of zero or less runs nothing.
void PhysicsTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
        PhysicsFixedStep();
}

// Leaves gMessages alone; a test that wants a fresh message list clears that itself.
void PhysicsTest::ClearLog()
{
    LogCapture::s_Entries.clear();
    LogCapture::s_Printed.clear();
}

PhysicsManager& PhysicsTest::Manager()
{
    return GetPhysicsManager();
}

TimeManager& PhysicsTest::Time()
{
    return GetTimeManager();
}
