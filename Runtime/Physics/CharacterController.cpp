/*
 * Moves a game object by sweeping a kit capsule through the main scene and writing the result back
 * to the Transform. One manager and one hit report serve all controllers, so
 * CreateControllerManager has to run before a capsule can be made. SimpleMove and ApplyRootMotion
 * add gravity to m_VerticalSpeed, build a displacement and pass it to Move. Move sweeps, sends the
 * collected hits as messages, then stores the collision flags and the velocity; the next
 * SimpleMove reads those flags to tell ground from air. Setters resize or adjust a live capsule,
 * or rebuild it through Create.
 */
#include "Physics/CharacterController.h"

#include "Physics/CapsuleCollider.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
typedef std::vector<ControllerHitRecord, LabelledAllocator<ControllerHitRecord, kMemPhysics>> HitList;

// Collects the hits of the move being made; a move from inside a hit message collects its own.
class ControllerHitReport final : public KitControllerHitReport
{
public:
    // Hits are dropped here when no one on the game object handles the message, so Move has
    // nothing to send for them. The controller is found through the user data that Create put in
    // the descriptor.
    void OnShapeHit(const KitControllerShapeHit& hit) override
    {
        CharacterController* controller = static_cast<CharacterController*>(hit.controllerUserData);
        GameObject* gameObject = controller != nullptr ? controller->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
            return;
        hits.push_back({static_cast<Collider*>(hit.shape->userData), hit.point, hit.normal, hit.direction, hit.length});
    }

    HitList hits;
};

KitControllerManager* gManager = nullptr;
ControllerHitReport* gHitReport = nullptr;
ControllerHitConverter gConverter = nullptr;

// The message carries the address of the sender's struct, so the hasBeenHandled flag that
// ApplyRootMotion sets is visible to the sender.
void HandleControllerAnimatorMove(Object* receiver, int, MessageData& data)
{
    if (data.data != 0)
        static_cast<CharacterController*>(receiver)->ApplyRootMotion(*reinterpret_cast<AnimatorMoveData*>(data.data));
}

// The layer's row of the collision matrix serves as a bit mask. Without a manager, or with a layer
// outside the matrix, all bits are set and no layer is filtered out.
uint32_t ControllerLayerMask(GameObject& gameObject)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const int layer = gameObject.GetLayer();
    if (manager == nullptr || layer < 0 || layer >= int(manager->GetLayerCollisionMatrix().size()))
        return 0xFFFFFFFFu;
    return manager->GetLayerCollisionMatrix()[size_t(layer)];
}

Vector3f ControllerGravity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f{0.0f, -9.81f, 0.0f};
}

// Answers 0 without a time manager: gravity then adds nothing, and Move takes its branch for tiny
// time steps.
float FrameDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}
} // namespace

void CreateControllerManager()
{
    // Each object is made only if absent, so a second call keeps the existing ones.
    if (gManager == nullptr)
        gManager = CreateKitControllerManager();
    if (gHitReport == nullptr)
        gHitReport = new ControllerHitReport();
}

void DestroyControllerManager()
{
    // Once the pointers are null, Create returns early, Move answers 0 and ReleaseShape only drops
    // its own pointers.
    ReleaseKitControllerManager(gManager);
    gManager = nullptr;
    delete gHitReport;
    gHitReport = nullptr;
}

void SetControllerHitConverter(ControllerHitConverter converter)
{
    gConverter = converter;
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(CharacterController, &CharacterController::InitializeClass, nullptr, nullptr)

void CharacterController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &HandleControllerAnimatorMove, kMessageParamAnimatorMove);
}

template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // No material, trigger or enabled flag is stored: the component's fields and its own.
    Component::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_MinMoveDistance(0.0f), m_SkinWidth(0.08f), m_SlopeLimit(45.0f), m_StepOffset(0.3f), m_Height(2.0f),
      m_Radius(0.3f), m_Center{0.0f, 0.0f, 0.0f}, m_Velocity{0.0f, 0.0f, 0.0f}, m_SimpleMoveVelocity{0.0f, 0.0f, 0.0f}
{
}

// Repeats the constructor's defaults, so the two lists must change together. Motion state such as
// m_VerticalSpeed is not touched.
void CharacterController::Reset()
{
    Super::Reset();
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = {0.0f, 0.0f, 0.0f};
}

void CharacterController::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // m_Center is not moved to the bounds, so the sizes are measured from the local origin to
        // the far positive side. Bounds centred on the origin with extents (0.5, 1, 0.3) give
        // radius 0.5 and height 2.
        SetRadius(std::max(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.z + bounds.m_Extent.z));
        SetHeight(2.0f * (bounds.m_Center.y + bounds.m_Extent.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

// The negated comparison also sends a limit that is not a number to 0. A limit of 60 degrees gives
// 0.5.
float CharacterController::SlopeLimitCosine(float degrees)
{
    // The cosine turns positive again past 270 degrees: every limit of 90 or more is 0.
    if (!(degrees < 90.0f))
        return 0.0f;
    // The lower bound matters for limits below -90 degrees, whose cosine is negative.
    return std::max(0.0f, std::cos(degrees / 360.0f * 6.2831855f));
}

void CharacterController::GetGlobalRadiusAndHeight(float& radius, float& height)
{
    Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f{1.0f, 1.0f, 1.0f};
    ScaledCapsuleRadiusAndHeight(m_Radius, m_Height, scale, radius, height);
}

// Builds the capsule, or rebuilds it with the current fields; the rigidbody argument is ignored.
// If the Transform, game object, scene or manager is absent, it returns before touching an
// existing capsule.
void CharacterController::Create(Rigidbody*)
{
    Transform* transform = GetTransform();
    GameObject* gameObject = GetGameObjectPtr();
    KitScene* scene = GetMainScene();
    if (transform == nullptr || gameObject == nullptr || scene == nullptr || gManager == nullptr)
        return;
    KitControllerDesc desc;
    desc.position = transform->TransformPoint(m_Center);
    desc.slopeLimit = SlopeLimitCosine(m_SlopeLimit);
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = gHitReport;
    desc.userData = this;
    desc.group = uint16_t(gameObject->GetLayer());
    GetGlobalRadiusAndHeight(desc.radius, desc.height);
    // The old capsule goes before the check, so illegal parameters leave the controller without
    // one and Move answers 0 until a later Create succeeds.
    ReleaseShape();
    if (!desc.IsValid())
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                          GetInstanceID());
        return;
    }
    m_Controller = gManager->CreateController(*scene, desc);
    if (m_Controller == nullptr)
        return;
    // The shape belongs to the controller's actor; m_Shape only points at it and is cleared
    // together with m_Controller. Its user data lets a hit on this shape be traced back to the
    // collider.
    m_Shape = m_Controller->GetActor().GetShape(0);
    m_Shape->userData = this;
    m_Shape->SetGroup(uint16_t(gameObject->GetLayer()));
    // The setting lives in the component, so it has to be applied again to each new capsule.
    m_Controller->SetCollision(m_DetectCollisions);
}

void CharacterController::ReleaseShape()
{
    if (m_Controller == nullptr)
        return;
    if (gManager != nullptr)
        gManager->ReleaseController(*m_Controller);
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void CharacterController::OnLoadedOrCreated(int awakeMode)
{
    // The capsule is made before the base class runs its part, and only for an object active in
    // the hierarchy.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        Create(nullptr);
    Super::OnLoadedOrCreated(awakeMode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    // The flag stays false whatever was asked; only a request for true is reported.
    m_IsTrigger = false;
}

AABB CharacterController::GetWorldBounds()
{
    Transform* transform = GetTransform();
    if (m_Controller == nullptr || transform == nullptr)
        return Collider::GetWorldBounds();
    float radius, height;
    GetGlobalRadiusAndHeight(radius, height);
    // The kit height runs between the cap centres, so half of it plus one radius reaches the top:
    // 1.4 and 0.3 give 1.0. The Transform's rotation does not enter the extents because the
    // capsule stays upright.
    return {transform->TransformPoint(m_Center), {radius, height * 0.5f + radius, radius}};
}

void CharacterController::ApplyRadiusAndHeight()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    GetGlobalRadiusAndHeight(radius, height);
    m_Controller->SetRadius(radius);
    m_Controller->SetHeight(height);
}

void CharacterController::ScaleChanged()
{
    ApplyRadiusAndHeight();
}

// Follows changes made to the Transform from outside. A new position is treated as a teleport, so
// the fall speed gathered before it is cleared.
void CharacterController::TransformChanged(int mask)
{
    if (m_Controller == nullptr)
        return;
    if (mask & kScaleChanged)
        ApplyRadiusAndHeight();
    if (mask & kPositionChanged)
        if (Transform* transform = GetTransform())
        {
            m_Controller->SetPosition(transform->TransformPoint(m_Center));
            m_VerticalSpeed = 0.0f;
        }
}

// Sweeps the capsule, reports the hits, then updates the component and the Transform. Handlers run
// in the middle and may move, disable or destroy this controller, so the order of the steps
// matters.
int CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr || gHitReport == nullptr)
        return 0;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return 0;
    const Vector3f start = m_Controller->GetPosition();
    m_Controller->ReportSceneChanged();
    const int flags = int(m_Controller->Move(displacement, ControllerLayerMask(*gameObject), m_MinMoveDistance, 1.0f));

    // The hits go to scripts with immediate destruction refused; a move made from a handler
    // collects into the emptied list.
    const int forbidden = IsImmediateDestroyForbidden();
    // The previous setting is saved and put back, so a nested move does not lift the ban while the
    // outer move is still sending.
    SetImmediateDestroyForbidden(1);
    HitList hits;
    // Swapping into a local list keeps the records in place while handlers run; each message holds
    // only the address of its record.
    hits.swap(gHitReport->hits);
    for (const ControllerHitRecord& hit : hits)
    {
        MessageData data(kMessageParamControllerHit, reinterpret_cast<intptr_t>(&hit));
        if (gConverter != nullptr)
            data.scriptData = reinterpret_cast<intptr_t>(gConverter(*this, hit));
        SendMessageToGameObject(kOnControllerColliderHit, data);
        // Checked after each message, before the capsule is used again. Leaving here skips the
        // writes to the flags, the velocity and the Transform.
        if (m_Controller == nullptr)
        {
            // A handler disabled or destroyed the controller: the move ends here.
            SetImmediateDestroyForbidden(forbidden);
            return flags;
        }
    }
    SetImmediateDestroyForbidden(forbidden);

    // Stored after the messages, so the flags of this sweep replace those of a move made from a
    // handler.
    m_CollisionFlags = flags;
    // Landing ends the fall. An upward speed is kept, so touching the ground does not cancel a
    // rise.
    if ((flags & kCollidedBelow) && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    const Vector3f end = m_Controller->GetFilteredPosition();
    const float dt = FrameDeltaTime();
    // With almost no time passed the plain displacement is taken as velocity, which avoids a
    // division by zero. Otherwise 0.1 units in 0.02 seconds give 5 units per second.
    const float inverse = dt > 0.00001f ? 1.0f / dt : 1.0f;
    m_Velocity = (end - start) * inverse;

    // The controller's own write is not a teleport of it.
    if (Transform* transform = GetTransform())
    {
        // With the callback left on, this write would reach TransformChanged, which clears
        // m_VerticalSpeed, and a fall could not build up from move to move.
        MessageHandler* handler = GetMessageHandlerPtr();
        const int messageID = kOnTransformChanged.messageID;
        if (handler != nullptr)
            handler->SetMessageCallbackEnabled(kClassID, messageID, false);
        // The reverse of the placement in Create: the Transform is set so that m_Center lands on
        // the capsule's position.
        transform->PlaceLocalPointAt(end, m_Center);
        if (handler != nullptr)
            handler->SetMessageCallbackEnabled(kClassID, messageID, true);
    }
    return flags;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    const float dt = FrameDeltaTime();
    // Gravity is added on the ground too, which presses the capsule down so that the sweep can
    // report the ground again. From rest, -9.81 over 0.02 seconds gives a speed of -0.1962 and a
    // drop of about 0.0039 units.
    m_VerticalSpeed += ControllerGravity().y * dt;
    Vector3f movement;
    if (m_CollisionFlags & kCollidedBelow)
    {
        // The y of the given speed is ignored; the vertical part comes from gravity alone.
        m_SimpleMoveVelocity = {speed.x, m_VerticalSpeed, speed.z};
        movement = m_SimpleMoveVelocity;
    }
    else
        movement = {m_SimpleMoveVelocity.x, m_VerticalSpeed, m_SimpleMoveVelocity.z};
    Move(movement * dt);
    return (m_CollisionFlags & kCollidedBelow) != 0;
}

void CharacterController::ApplyRootMotion(AnimatorMoveData& data)
{
    if (!GetEnabled())
        return;
    const float dt = FrameDeltaTime();
    m_VerticalSpeed += ControllerGravity().y * dt;
    // The weight blends the fall with the animation's own vertical motion. With weight 0.25, a
    // fall of -0.04 and an animated rise of 0.1, y becomes -0.01 + 0.075 = 0.065.
    const float weight = std::min(std::max(data.gravityWeight, 0.0f), 1.0f);
    Vector3f movement = data.deltaPosition;
    movement.y = m_VerticalSpeed * dt * weight + data.deltaPosition.y * (1.0f - weight);
    Move(movement);
    // The rotation goes to the Transform only, since the capsule stays upright.
    if (Transform* transform = GetTransform())
        transform->SetRotation(data.rotation);
    data.hasBeenHandled = true;
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ApplyRadiusAndHeight();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ApplyRadiusAndHeight();
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // Create derives the capsule's position from m_Center, so a live capsule is rebuilt. Without
    // one, the value waits for the next Create.
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetSlopeLimit(float degrees)
{
    m_SlopeLimit = degrees;
    // The slope limit reaches the kit through the descriptor as a cosine, hence the rebuild; the
    // step offset below is set on the live capsule.
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->SetStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->SetCollision(detect);
}
