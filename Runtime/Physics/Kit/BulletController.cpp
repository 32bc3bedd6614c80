/*
 * Moves an upright capsule through the scene by sweeps and keeps the list of such controllers. A
 * move is cut into a lift, a level part and a drop; one routine runs each, sweeping, advancing to
 * the contact, reporting it and turning what is left along the surface. These parts share the
 * controller's own position, and the kinematic actor gets the result once at the end. The manager
 * creates actor and controller as a pair.
 */
#include "Physics/Kit/BulletKit.h"

#include "Physics/FiniteChecks.h"

#include <algorithm>
#include <cmath>

namespace
{
// Sweeps stop this far before a surface, so the next sweep does not start inside it.
const float kContactGap = 0.001f;
// Slide passes of one part of a move.
const int kMaxSlides = 4;
const btVector3 kControllerUp(0, 1, 0);

} // namespace

// Infinity would pass the sign tests, so finiteness is asked for separately. Skin and step offset
// may be zero; the slope limit has no range here.
bool KitControllerDesc::IsValid() const
{
    return IsFinite(position) && IsFinite(radius) && radius > 0.0f && IsFinite(height) && height > 0.0f && IsFinite(slopeLimit) &&
           IsFinite(skinWidth) && skinWidth >= 0.0f && IsFinite(stepOffset) && stepOffset >= 0.0f;
}

BulletController::BulletController(BulletActor& actor, const KitControllerDesc& desc)
    : m_Actor(actor), m_Position(ToBullet(desc.position)), m_Radius(desc.radius), m_Height(desc.height),
      m_SlopeLimit(desc.slopeLimit), m_SkinWidth(desc.skinWidth), m_StepOffset(desc.stepOffset), m_Report(desc.callback),
      m_UserData(desc.userData)
{
    m_Actor.SetController(this);
}

KitActor& BulletController::GetActor() const
{
    return m_Actor;
}

Vector3f BulletController::GetPosition() const
{
    return FromBullet(m_Position);
}

// Places the controller without a sweep, so nothing stops it on the way. The next sweep starts
// from m_Position, so it changes together with the actor's pose.
void BulletController::SetPosition(const Vector3f& position)
{
    if (!IsFinite(position))
        return;
    m_Position = ToBullet(position);
    m_Actor.SetGlobalPosition(position);
}

void BulletController::SetStepOffset(float offset)
{
    if (IsFinite(offset) && offset >= 0.0f)
        m_StepOffset = offset;
}

void BulletController::SetRadius(float radius)
{
    if (!IsFinite(radius) || radius <= 0.0f)
        return;
    // SweepTo builds its capsule from this member, not from the shape, so both must get the new
    // size.
    m_Radius = radius;
    if (KitShape* shape = m_Actor.GetShape(0))
        shape->SetRadius(radius);
}

void BulletController::SetHeight(float height)
{
    if (!IsFinite(height) || height <= 0.0f)
        return;
    m_Height = height;
    if (KitShape* shape = m_Actor.GetShape(0))
        shape->SetHeight(height);
}

void BulletController::SetCollision(bool enabled)
{
    if (enabled)
        m_Actor.ClearActorFlag(kKitActorDisableCollision);
    else
        m_Actor.RaiseActorFlag(kKitActorDisableCollision);
}

bool BulletController::SweepTo(const btVector3& motion, uint32_t mask, KitRaycastHit& hit) const
{
    // The capsule grown by the skin is what touches: the actor's own capsule stays a skin away.
    const btCapsuleShape capsule(m_Radius + m_SkinWidth, m_Height);
    // The capsule stands along y and its height counts only the distance between the cap centres:
    // radius 0.5 with height 1 is 2 tall, before the skin.
    const btTransform from(btQuaternion::getIdentity(), m_Position);
    const btTransform to(btQuaternion::getIdentity(), m_Position + motion);
    return m_Actor.GetBulletScene().SweepSolidClosest(capsule, from, to, mask, m_Actor, hit);
}

// Runs in the middle of Move: m_Position already holds the contact, but the actor keeps its old
// pose until the move ends. The callback must not release the controller, since Slide goes on
// using it.
void BulletController::Report(const KitRaycastHit& hit, const btVector3& direction, float travelled) const
{
    if (m_Report == nullptr || hit.shape == nullptr)
        return;
    // Other controllers are met but not reported.
    if (static_cast<BulletShape*>(hit.shape)->GetBulletActor().GetController() != nullptr)
        return;
    KitControllerShapeHit shapeHit;
    shapeHit.shape = hit.shape;
    shapeHit.controllerUserData = m_UserData;
    shapeHit.point = hit.point;
    shapeHit.normal = hit.normal;
    shapeHit.direction = FromBullet(direction);
    shapeHit.length = travelled;
    m_Report->OnShapeHit(shapeHit);
}

// The return value counts this call alone, whereas travelled runs on through all parts of one
// Move, the lift included. Motion left after the last pass is dropped.
float BulletController::Slide(btVector3 motion, uint32_t mask, bool downPass, const btVector3& direction, float& travelled,
                              uint32_t& flags)
{
    float moved = 0.0f;
    for (int pass = 0; pass < kMaxSlides; ++pass)
    {
        const float length = motion.length();
        if (length <= 1e-6f)
            break;
        const btVector3 unit = motion / length;
        // Going down, the sweep looks past the move by the gap the last stop left, so ground the
        // controller stood on before the move still counts as touched.
        const float reach = downPass ? length + 2.0f * kContactGap : length;
        KitRaycastHit hit;
        if (!SweepTo(unit * reach, mask, hit))
        {
            m_Position += motion;
            moved += length;
            travelled += length;
            break;
        }
        // A down sweep reaches past the move, hence the cut to length; the zero floor keeps a
        // contact nearer than the gap from pushing back. Falling 0.01 with ground 0.0115 away, the
        // sweep of 0.012 hits and 0.0105 is cut to 0.01.
        const float advance = std::min(length, std::max(0.0f, hit.distance - kContactGap));
        m_Position += unit * advance;
        moved += advance;
        travelled += advance;
        Report(hit, direction, travelled);
        const btVector3 normal = ToBullet(hit.normal);
        // The limit is a cosine, compared with the normal's upward part: 0.707 makes slopes up to
        // about 45 degrees walkable.
        const bool walkable = normal.dot(kControllerUp) >= m_SlopeLimit;
        btVector3 rest = unit * (length - advance);
        if (downPass)
        {
            if (walkable)
            {
                flags |= kKitControllerCollisionDown;
                break;
            }
            // Too steep to stand on: slide down along it.
            flags |= kKitControllerCollisionSides;
            rest -= normal * rest.dot(normal);
        }
        else if (unit.dot(kControllerUp) > 0.5f)
        {
            flags |= kKitControllerCollisionUp;
            break;
        }
        else if (walkable)
            rest -= normal * rest.dot(normal);
        else
        {
            // A wall or a slope too steep to climb: only the way along it remains, level.
            flags |= kKitControllerCollisionSides;
            // Only the horizontal part of the normal counts, so a steep slope cannot lift the
            // controller. With (1, 0, 0) left and a wall normal of (-0.6, 0, 0.8), the rest
            // becomes (0.64, 0, 0.48).
            btVector3 level(normal.x(), 0, normal.z());
            if (level.length2() > 1e-12f)
            {
                level.normalize();
                rest -= level * rest.dot(level);
            }
            else
                rest.setZero();
        }
        motion = rest;
    }
    return moved;
}

uint32_t BulletController::Move(const Vector3f& displacement, uint32_t activeGroups, float minDistance, float)
{
    const btVector3 motion = ToBullet(displacement);
    // The zero test protects the normalising below even when minDistance is 0. A move shorter than
    // minDistance is dropped, not saved up for the next call.
    if (!IsFinite(displacement) || motion.length() < minDistance || motion.length2() == 0.0f)
        return 0;
    uint32_t flags = 0;
    const btVector3 direction = motion.normalized();
    float travelled = 0.0f;
    const float rise = std::max(motion.y(), 0.0f);
    const float fall = std::max(-motion.y(), 0.0f);
    const btVector3 level(motion.x(), 0, motion.z());
    // Up by the step offset (when walking) and the rising part, across, then down again by the
    // height risen for the step and the falling part.
    const float step = level.length2() > 0.0f ? m_StepOffset : 0.0f;
    float stepped = 0.0f;
    if (step + rise > 0.0f)
    {
        uint32_t upFlags = 0;
        const float up = Slide(kControllerUp * (step + rise), activeGroups, false, direction, travelled, upFlags);
        // Only the lift beyond the asked rise is taken back later. Step 0.3 and rise 0.1, stopped
        // at 0.25, give 0.15, so the net rise is still 0.1.
        stepped = std::max(0.0f, up - rise);
        // Only what the move itself asked for upwards can meet a ceiling.
        if (rise > 0.0f && up < step + rise - 1e-5f)
            flags |= kKitControllerCollisionUp;
    }
    if (level.length2() > 0.0f)
        Slide(level, activeGroups, false, direction, travelled, flags);
    // Over a ledge 0.2 high, a lift of 0.3 comes down by about 0.1 and leaves the controller on
    // top. A level move with no step offset makes no down pass, so it returns no down flag.
    if (stepped + fall > 0.0f)
        Slide(-kControllerUp * (stepped + fall), activeGroups, true, direction, travelled, flags);
    m_Actor.SetGlobalPosition(FromBullet(m_Position));
    return flags;
}

// ---- the manager

KitController* BulletControllerManager::CreateController(KitScene& kitScene, const KitControllerDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    KitBodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = {1.0f, 1.0f, 1.0f};
    body.flags = kKitBodyKinematic | kKitBodyDisableGravity;
    KitShapeDesc shape;
    shape.type = kKitCapsuleShape;
    shape.radius = desc.radius;
    shape.height = desc.height;
    shape.userData = desc.userData;
    shape.group = desc.group;
    KitActorDesc actorDesc;
    actorDesc.globalPose.position = desc.position;
    actorDesc.body = &body;
    actorDesc.shape = &shape;
    KitActor* actor = kitScene.CreateActor(actorDesc);
    if (actor == nullptr)
        return nullptr;
    BulletController* controller = KitNew<BulletController>(*static_cast<BulletActor*>(actor), desc);
    m_Controllers.push_back(controller);
    return controller;
}

void BulletControllerManager::ReleaseController(KitController& kitController)
{
    BulletController* controller = static_cast<BulletController*>(&kitController);
    auto found = std::find(m_Controllers.begin(), m_Controllers.end(), controller);
    if (found == m_Controllers.end())
        return;
    m_Controllers.erase(found);
    // Fetched while the controller still lives, as the actor is reached through it. The actor goes
    // last because the controller holds a reference to it.
    BulletActor& actor = static_cast<BulletActor&>(controller->GetActor());
    actor.SetController(nullptr);
    KitDelete(controller);
    actor.GetScene().ReleaseActor(actor);
}

BulletControllerManager::~BulletControllerManager()
{
    // Controllers still here belong to scenes that release their actors themselves.
    for (BulletController* controller : m_Controllers)
        KitDelete(controller);
}

KitControllerManager* CreateKitControllerManager()
{
    return KitNew<BulletControllerManager>();
}

void ReleaseKitControllerManager(KitControllerManager* manager)
{
    // Controllers still listed are deleted with the manager, so pointers to them end here too.
    KitDelete(static_cast<BulletControllerManager*>(manager));
}
