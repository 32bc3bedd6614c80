#include "Physics/PhysicsStep.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsReports.h"
#include "Physics/Rigidbody.h"

#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
const uint32_t kVelocityChangeInterest = 0x20;

void SetTransformNotifications(PhysicsManager& manager, bool enabled, bool withRigidbody)
{
    if (MessageHandler* handler = GetMessageHandlerPtr())
    {
        const int messageID = kOnTransformChanged.messageID;
        for (int classID : manager.GetColliderClassIDs())
            handler->SetMessageCallbackEnabled(classID, messageID, enabled);
        if (withRigidbody)
            handler->SetMessageCallbackEnabled(Rigidbody::kClassID, messageID, enabled);
    }
    manager.SetTransformNotificationsEnabled(enabled);
}

void PlaceTransform(Rigidbody& body, const Vector3f& position, const Quaternionf& rotation)
{
    if (Transform* transform = body.GetTransform())
        transform->SetPositionAndRotation(position, rotation);
}

void WriteBackPoses(PhysicsManager& manager)
{
    for (int depth = 0; depth < PhysicsManager::kDepthBucketCount; ++depth)
        manager.GetDepthBucket(depth).ForEach([](Rigidbody* body) {
            KitActor* actor = body->GetActor();
            if (actor == nullptr || actor->IsSleeping() || body->IsDrivenByTransform())
                return;
            const KitPose pose = actor->GetGlobalPose();
            PlaceTransform(*body, pose.position, pose.rotation);
            GameObject* gameObject = body->GetGameObjectPtr();
            if (gameObject != nullptr && (gameObject->GetMessageInterest() & kVelocityChangeInterest))
            {
                Vector3f velocity = actor->GetLinearVelocity();
                MessageData data(kMessageParamVelocityChange, reinterpret_cast<intptr_t>(&velocity));
                gameObject->SendMessageToComponents(kOnDidVelocityChange, data);
            }
        });
}

Quaternionf ExtrapolatedRotation(const Vector3f& angularVelocity, float elapsed, const Quaternionf& rotation)
{
    const float speed = Magnitude(angularVelocity);
    if (speed <= 1e-5f)
        return rotation;
    const float half = speed * elapsed * 0.5f;
    const Vector3f axis = angularVelocity * (std::sin(half) / speed);
    Quaternionf q = {axis.x, axis.y, axis.z, std::cos(half)};
    const float length = Magnitude(q);
    q = length < 1e-5f ? Quaternionf::identity() : q / length;
    return q * rotation;
}
} // namespace

void SetColliderTransformNotifications(bool enabled)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        SetTransformNotifications(*manager, enabled, false);
}

void PhysicsPausedFrameStep()
{
    KitScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    scene->Simulate(0.0f);
    scene->FlushCaches();
    scene->FlushStream();
    scene->FetchResults();
    DeliverPhysicsReports();
}

void ResetInterpolatedPoses()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || GetMainScene() == nullptr)
        return;
    SetTransformNotifications(*manager, false, true);
    manager->GetInterpolationList().ForEach([](RigidbodyInterpolationInfo* info) {
        KitActor* actor = info->body->GetActor();
        if (actor == nullptr || actor->IsSleeping())
            return;
        const KitPose pose = actor->GetGlobalPose();
        PlaceTransform(*info->body, pose.position, pose.rotation);
    });
    SetTransformNotifications(*manager, true, true);
}

void PhysicsFixedStep()
{
    KitScene* scene = GetMainScene();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (GetPhysicsSDK() == nullptr || scene == nullptr || manager == nullptr)
        return;
    manager->GetInterpolationList().ForEach([](RigidbodyInterpolationInfo* info) {
        info->disabled = 0;
        KitActor* actor = info->body->GetActor();
        if (info->body->GetInterpolation() == Rigidbody::kInterpolate && actor != nullptr)
        {
            info->position = actor->GetGlobalPosition();
            info->rotation = actor->GetGlobalOrientation();
        }
    });
    if (KitScene* second = GetSecondScene())
        second->FlushCaches();
    scene->Simulate(GetTimeManager().GetFixedDeltaTime());
    scene->FlushStream();
    scene->FetchResults();
    SetTransformNotifications(*manager, false, false);
    WriteBackPoses(*manager);
    SetTransformNotifications(*manager, true, false);
    DeliverPhysicsReports();
}

void PhysicsInterpolateFrame()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManagerPtr();
    if (manager == nullptr || time == nullptr || GetMainScene() == nullptr)
        return;
    SetTransformNotifications(*manager, false, true);
    const float elapsed = float(time->GetCurTime() - time->GetFixedTime());
    float t = elapsed / time->GetFixedDeltaTime();
    t = t < 0.0f ? 0.0f : std::min(t, 1.0f);
    manager->GetInterpolationList().ForEach([elapsed, t](RigidbodyInterpolationInfo* info) {
        KitActor* actor = info->body->GetActor();
        if (info->disabled != 0 || actor == nullptr || actor->IsSleeping())
            return;
        const KitPose pose = actor->GetGlobalPose();
        const int mode = info->body->GetInterpolation();
        if (mode == Rigidbody::kExtrapolate)
            PlaceTransform(*info->body, pose.position + actor->GetLinearVelocity() * elapsed,
                           ExtrapolatedRotation(actor->GetAngularVelocity(), elapsed, pose.rotation));
        else if (mode == Rigidbody::kInterpolate)
            PlaceTransform(*info->body, info->position * (1.0f - t) + pose.position * t,
                           QuaternionSlerp(info->rotation, pose.rotation, t));
    });
    SetTransformNotifications(*manager, true, true);
}

void PhysicsClothFrameStep()
{
    // Cloth scenes are made only when a cloth asks for one; with every slot empty there is
    // nothing to step.
}
