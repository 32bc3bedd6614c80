/*
 * Steps the physics scenes for the player loop and carries the results to the transforms. In a
 * frame the interpolated bodies first return to their simulated poses, then the fixed steps run,
 * and then the bodies are placed for display. These passes share the manager's interpolation list:
 * each fixed step stores the pose before it in the entries, and the frame pass blends from there
 * to the actor's current pose. While they write transforms they switch change notifications off,
 * so that their own writes do not come back as moves. Cloth scenes step separately, on the job
 * scheduler with a smoothed frame time.
 */
#include "Physics/PhysicsStep.h"

#include "Physics/Kit/ClothKit.h"
#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsReports.h"
#include "Physics/Rigidbody.h"
#include "Physics/SkinnedCloth.h"

#include "Foundation/Threads/JobScheduler.h"
#include "Renderers/SkinnedMeshRenderer.h"

#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const uint32_t kVelocityChangeInterest = 0x20;

// Works in two places: the message handler's switch for each class, and the manager's flag, which
// Rigidbody::TransformChanged reads. With withRigidbody false, bodies still get the message while
// the flag is off and decide for themselves: awake dynamic ones ignore it, kinematic and sleeping
// ones follow their transform.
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
    // Buckets run from the smallest depth up, because writing a parent's transform carries its
    // children along. A child body written later gets its own simulated world pose back.
    for (int depth = 0; depth < PhysicsManager::kDepthBucketCount; ++depth)
        manager.GetDepthBucket(depth).ForEach([](Rigidbody* body) {
            KitActor* actor = body->GetActor();
            // A body driven by its transform is skipped since the transform already holds the
            // newer pose.
            if (actor == nullptr || actor->IsSleeping() || body->IsDrivenByTransform())
                return;
            const KitPose pose = actor->GetGlobalPose();
            PlaceTransform(*body, pose.position, pose.rotation);
            GameObject* gameObject = body->GetGameObjectPtr();
            if (gameObject != nullptr && (gameObject->GetMessageInterest() & kVelocityChangeInterest))
            {
                // The message carries a pointer to this local, so a receiver must not keep it
                // beyond the call.
                Vector3f velocity = actor->GetLinearVelocity();
                MessageData data(kMessageParamVelocityChange, reinterpret_cast<intptr_t>(&velocity));
                gameObject->SendMessageToComponents(kOnDidVelocityChange, data);
            }
        });
}

Quaternionf ExtrapolatedRotation(const Vector3f& angularVelocity, float elapsed, const Quaternionf& rotation)
{
    // Builds the turn made in the elapsed time as a half-angle quaternion. An angular velocity of
    // (0, 2, 0) over 0.01 gives half = 0.01 and q = (0, sin 0.01, 0, cos 0.01), a turn of 0.02
    // radians about Y. Below the threshold the division by speed would have no usable axis.
    const float speed = Magnitude(angularVelocity);
    if (speed <= 1e-5f)
        return rotation;
    const float half = speed * elapsed * 0.5f;
    const Vector3f axis = angularVelocity * (std::sin(half) / speed);
    Quaternionf q = {axis.x, axis.y, axis.z, std::cos(half)};
    const float length = Magnitude(q);
    q = length < 1e-5f ? Quaternionf::identity() : q / length;
    // Multiplying from the left applies the turn in world axes, which is how the angular velocity
    // is given.
    return q * rotation;
}

// One cloth scene's step on a job thread: gravity and the cloths' accelerations scaled from the
// fixed step to the smoothed frame time, the step, and each skinned cloth's read-back.
struct ClothSceneJob
{
    KitScene* scene;
    Vector3f gravity;
    float frameTime;
    // Fixed step divided by smoothed frame time: 0.02 / 0.01 gives 2. Scale times frameTime is the
    // fixed step again.
    float scale;
};

int StepClothScene(void* data)
{
    const ClothSceneJob& job = *static_cast<const ClothSceneJob*>(data);
    KitScene& scene = *job.scene;
    scene.SetGravity(job.gravity * job.scale);
    for (int i = 0; i < scene.GetClothCount(); ++i)
    {
        KitCloth* cloth = scene.GetCloth(i);
        cloth->SetExternalAcceleration(cloth->GetExternalAcceleration() * job.scale);
    }
    scene.Simulate(job.frameTime);
    scene.FlushStream();
    scene.FetchResults();
    for (int i = 0; i < scene.GetClothCount(); ++i)
        if (SkinnedCloth* cloth = static_cast<SkinnedCloth*>(scene.GetCloth(i)->userData))
            cloth->ReadBackSkinnedBuffers();
    return 0;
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
    // No poses are written back in this pass; only the reports go out.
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
    // The bodies' own callback is off too, so that putting back a pose is not taken for a
    // teleport, which would disable the entry's interpolation.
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
    // The snapshot has to be taken before Simulate, as it is the start of the blend. With several
    // steps in one frame each overwrites the last, so the blend spans the latest step. Clearing
    // disabled here ends the effect of an earlier teleport. Extrapolation starts from the current
    // pose and needs no snapshot.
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
    // The Rigidbody callback stays on, so a kinematic or sleeping body below a moved one is still
    // told of the move.
    SetTransformNotifications(*manager, false, false);
    WriteBackPoses(*manager);
    SetTransformNotifications(*manager, true, false);
    // Delivered after the write-back, so report handlers find the transforms at the poses of this
    // step.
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
    // With 0.005 elapsed of a 0.02 step, t is 0.25: the body is shown a quarter of the way from
    // its pose before the step to the one after it. The clamp keeps the blend between those two.
    t = t < 0.0f ? 0.0f : std::min(t, 1.0f);
    manager->GetInterpolationList().ForEach([elapsed, t](RigidbodyInterpolationInfo* info) {
        KitActor* actor = info->body->GetActor();
        if (info->disabled != 0 || actor == nullptr || actor->IsSleeping())
            return;
        const KitPose pose = actor->GetGlobalPose();
        const int mode = info->body->GetInterpolation();
        // Extrapolation uses the raw elapsed time rather than t, so it may reach further than one
        // fixed step.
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
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManagerPtr();
    const int slots = GetClothSceneSlotCount();
    if (manager == nullptr || time == nullptr || slots == 0)
        return;
    const float delta = time->GetDeltaTime();
    const float previous = manager->GetSmoothedFrameTime();
    // The first frame with time sets the smoothing off; before it there is nothing to smooth.
    const float smoothed = previous <= 0.0f ? delta : 0.01f * delta + 0.99f * previous;
    manager->SetSmoothedFrameTime(smoothed);
    bool anyScene = false;
    for (int i = 0; i < slots && !anyScene; ++i)
        anyScene = GetClothSceneSlot(i) != nullptr;
    if (!anyScene)
        return;
    // The skinning of cloth-linked renderers hands each skinned cloth its targets first.
    std::vector<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &skinned);
    std::vector<ClothSceneJob> jobs;
    for (int i = 0; i < slots; ++i)
    {
        KitScene* scene = GetClothSceneSlot(i);
        if (scene == nullptr)
            continue;
        // A scene whose last cloth has gone gives up its slot here. While the smoothed time is
        // still 0 no job is made, which also keeps the division below from a zero divisor.
        if (scene->GetClothCount() == 0)
            ReleaseClothSceneSlot(i);
        else if (smoothed > 0.0f)
            jobs.push_back({scene, manager->GetGravity(), smoothed, time->GetFixedDeltaTime() / smoothed});
    }
    if (!jobs.empty())
    {
        CreateJobScheduler();
        JobScheduler& scheduler = GetJobScheduler();
        const int group = scheduler.ReserveGroup(int(jobs.size()));
        // The jobs keep pointers into the vector, so it must not grow from here until the group is
        // finished. When no group or job can be had, the scene steps on this thread instead.
        for (ClothSceneJob& job : jobs)
            if (group < 0 || !scheduler.AddJobToGroup(group, &StepClothScene, &job, nullptr))
                StepClothScene(&job);
        if (group >= 0)
            scheduler.FinishGroup(group);
    }
    SkinnedMeshRenderer::UploadClothResults(skinned);
}
