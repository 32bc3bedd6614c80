#include "DemoData/DemoSpectator.h"

#include "DemoData/DemoAnimator.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorUtility.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanBoneIds.h"
#include "Motivo/Human/HumanIK.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Human/HumanTrait.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "Animator/Avatar.h"
#include "Animator/AvatarBuilder.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// The bones below `transform`, depth first in child order: each object named after a human bone
// is one, mapped to that bone, at its local place.
void AddHumanBonesBelow(Transform& transform, HumanDescription& description)
{
    const std::vector<std::string>& humanNames = motivo::HumanTraitBoneNames();
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        Transform& child = *transform.GetChild(i);
        const std::string name = child.GetGameObject().GetName();
        if (std::find(humanNames.begin(), humanNames.end(), name) != humanNames.end())
        {
            description.m_Human.push_back({name, name, {}});
            SkeletonBone bone;
            bone.m_Name = name;
            bone.m_Position = child.GetLocalPosition();
            bone.m_Rotation = child.GetLocalRotation();
            bone.m_Scale = child.GetLocalScale();
            description.m_Skeleton.push_back(bone);
        }
        AddHumanBonesBelow(child, description);
    }
}
} // namespace

HumanDescription DemoHumanDescriptionOf(GameObject& root)
{
    HumanDescription description;
    SkeletonBone top;
    top.m_Name = root.GetName();
    description.m_Skeleton.push_back(top);
    if (Transform* transform = root.GetComponent<Transform>())
        AddHumanBonesBelow(*transform, description);
    return description;
}

Avatar* MakeDemoHumanAvatar(GameObject& root, const HumanDescription& description, std::string* error)
{
    Avatar* avatar = static_cast<Avatar*>(Object::CreateObjectOfClass(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (!avatar)
    {
        if (error)
            *error = "could not make an avatar";
        return nullptr;
    }
    avatar->Reset();
    avatar->SetName(root.GetName());
    std::string result;
    BuildAvatar(result, *avatar, root, description, kHumanoidAvatar, kAvatarBuildSkeletonBonesOnly);
    if (result.empty())
        return avatar;
    if (error)
        *error = result;
    DeleteObjectNow(avatar);
    return nullptr;
}

namespace
{
constexpr float kCheerPi = 3.14159265f;
// Dense curves: the body root's position and rotation, each foot goal's, then the muscles.
constexpr int kTransformCurves = 7;
constexpr int kClipRootEntry = 7;
constexpr int kClipGoalEntry = 14;
constexpr int kClipMuscleEntry = 42;

void PutTransform(float* at, const motivo::math::xform& x)
{
    const float values[kTransformCurves] = {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w};
    std::memcpy(at, values, sizeof(values));
}

// The built pose's body root and foot goals in the avatar's frame: positions in units of the
// body's height, the foot goals on the soles in the feet's limit frames.
void RestRootAndFeet(const motivo::Human& human, motivo::math::xform& root, motivo::math::xform feet[2])
{
    using namespace motivo::math;
    const float scale = human.m_Scale;
    // The body's orientation is taken relative to the built pose's: the identity at rest.
    root = xform();
    root.t = human.m_RootX.t * float4{1.0f / scale, 1.0f / scale, 1.0f / scale, 0.0f};
    root.t.w = 0.0f;
    motivo::memory::ChainedAllocator allocator(4096);
    const motivo::Skeleton& skeleton = *human.m_Skeleton;
    motivo::SkeletonPose* global = motivo::CreateSkeletonPose(skeleton, allocator);
    motivo::SkeletonPoseComputeGlobal(skeleton, *human.m_SkeletonPose, *global);
    for (int left = 0; left < 2; ++left)
    {
        const int32_t node = human.m_HumanBoneIndex[left ? motivo::bone::kLeftFoot : motivo::bone::kRightFoot];
        const xform& foot = global->m_X[uint32_t(node)];
        xform& goal = feet[left ? 0 : 1];
        goal.q = motivo::HumanBoneFrameRotation(human, node, foot.q);
        goal.t = (foot.t + quatMulVec(goal.q, float4{motivo::HumanGetFootHeight(human, left != 0), 0.0f, 0.0f, 0.0f})) * float4{1.0f / scale, 1.0f / scale, 1.0f / scale, 0.0f};
        goal.t.w = 0.0f;
    }
    motivo::DestroySkeletonPose(global, allocator);
}

// The procedure "Cheer": the human clip sampled densely over its length on the avatar's built
// pose. The body sways sideways (`sway`, in the avatar's units) once over the loop, each muscle
// holds its value and shakes about it by its amplitude `shakesPerSecond` times a second, and the
// body's centre and both feet keep the built pose's places, so the legs follow the sway with the
// feet planted.
AnimationClip* SampleCheer(const motivo::Human& human, const DemoHumanClip& source, std::string* error)
{
    AnimationClip* clip = MakeDemoMuscleClip(source.name.c_str(), kHumanoidAvatar, {});
    if (clip == nullptr)
    {
        if (error)
            *error = "the spectator's clip does not read back";
        return nullptr;
    }
    motivo::math::xform root, feet[2];
    RestRootAndFeet(human, root, feet);
    motivo::ClipMuscleConstant& muscle = *clip->GetRuntimeAsset();
    const int muscleCount = int(source.muscles.size());
    const int curveCount = 3 * kTransformCurves + muscleCount;
    const int frames = int(std::lround(source.length * source.sampleRate)) + 1;
    float* samples = motivo::memory::AllocateArray<float>(clip->GetClipAllocator(), size_t(frames) * curveCount);
    for (int f = 0; f < frames; ++f)
    {
        const float t = float(f) / source.sampleRate;
        float* frame = samples + size_t(f) * curveCount;
        motivo::math::xform body = root;
        body.t.x += source.sway * std::sin(2.0f * kCheerPi * t / source.length) / human.m_Scale;
        PutTransform(frame, body);
        // A clip holds its goals relative to the body root.
        PutTransform(frame + kTransformCurves, motivo::math::xformInvMul(body, feet[0]));
        PutTransform(frame + 2 * kTransformCurves, motivo::math::xformInvMul(body, feet[1]));
        for (int m = 0; m < muscleCount; ++m)
            frame[3 * kTransformCurves + m] = source.muscles[m].value + source.muscles[m].amplitude * std::sin(2.0f * kCheerPi * source.shakesPerSecond * t);
    }
    motivo::DenseClip& dense = muscle.m_Clip->m_DenseClip;
    dense.m_FrameCount = frames;
    dense.m_CurveCount = curveCount;
    dense.m_SampleRate = source.sampleRate;
    dense.m_BeginTime = 0.0f;
    dense.m_SampleArraySize = uint32_t(frames * curveCount);
    dense.m_SampleArray.Set(samples);
    for (int i = 0; i < kTransformCurves; ++i)
    {
        muscle.m_IndexArray[kClipRootEntry + i] = i;
        muscle.m_IndexArray[kClipGoalEntry + i] = kTransformCurves + i;
        muscle.m_IndexArray[kClipGoalEntry + kTransformCurves + i] = 2 * kTransformCurves + i;
    }
    for (int m = 0; m < muscleCount; ++m)
        muscle.m_IndexArray[kClipMuscleEntry + source.muscles[m].muscle] = 3 * kTransformCurves + m;
    // The motion is the body's taken relative to its start: with the original orientation and
    // place kept, the figure keeps the place and the facing it was built with, and the sway stays
    // in the pose.
    muscle.m_StartX = root;
    muscle.m_KeepOriginalOrientation = source.keepOriginalOrientation;
    muscle.m_KeepOriginalPositionXZ = source.keepOriginalPositionXZ;
    muscle.m_LeftFootStartX = motivo::math::xformInvMul(root, feet[0]);
    muscle.m_RightFootStartX = motivo::math::xformInvMul(root, feet[1]);
    muscle.m_LoopBlendOrientation = source.loopBlendOrientation;
    muscle.m_LoopBlendPositionY = source.loopBlendPositionY;
    muscle.m_LoopBlendPositionXZ = source.loopBlendPositionXZ;
    muscle.m_StartTime = 0.0f;
    muscle.m_StopTime = source.length;
    muscle.m_LoopTime = source.loopTime;
    clip->ClipWasModified(false);
    return clip;
}
} // namespace

DemoSpectatorCheer MakeDemoSpectatorCheer(const Avatar& avatar, const std::string& contentFolder, std::string* error)
{
    DemoSpectatorCheer cheer;
    if (!IsClassRegistered(AnimationClip::kClassID) || !IsClassRegistered(AnimatorController::kClassID))
        return cheer;
    const motivo::AvatarConstant* constant = avatar.GetAsset();
    if (constant == nullptr || constant->m_Human.IsNull())
    {
        if (error)
            *error = "the spectator's avatar is not human";
        return cheer;
    }
    const motivo::Human& human = *constant->m_Human;
    const DemoHumanClipProcedures procedures = {
        {"Cheer", [&human](const DemoHumanClip& clip, std::string* reason) { return SampleCheer(human, clip, reason); }}};
    std::vector<Object*> clips;
    AnimatorController* controller = nullptr;
    if (!MakeDemoHumanAnimator(contentFolder + "/" + kDemoSpectatorAnimatorContentFile, procedures, clips, controller, error))
        return cheer;
    if (clips.size() != 1)
    {
        if (error)
            *error = std::string(kDemoSpectatorAnimatorContentFile) + ": the spectator's animator has one clip, the cheer";
        return cheer;
    }
    cheer.clip = static_cast<AnimationClip*>(clips[0]);
    cheer.controller = controller;
    return cheer;
}

void OptimizeDemoSpectator(GameObject& root, const HumanDescription& description)
{
    Transform* top = root.GetComponent<Transform>();
    if (top == nullptr)
        return;
    // What each bone holds that is no bone (its box), by name, to put back once flattened.
    std::vector<std::string> bones;
    std::vector<std::pair<std::string, std::string>> held;
    for (const HumanBone& bone : description.m_Human)
    {
        bones.push_back(bone.m_BoneName);
        Transform* holder = top->FindDescendantByName(bone.m_BoneName.c_str());
        for (int i = 0; holder != nullptr && i < holder->GetChildCount(); ++i)
        {
            const std::string name = holder->GetChild(i)->GetGameObject().GetName();
            if (std::none_of(description.m_Human.begin(), description.m_Human.end(),
                             [&name](const HumanBone& other) { return other.m_BoneName == name; }))
                held.emplace_back(name, bone.m_BoneName);
        }
    }
    OptimizeTransformHierarchy(root, bones.data(), int(bones.size()));
    // Flattening moved what the bones held off them: each goes back under its bone, where it was.
    for (const auto& [name, bone] : held)
    {
        Transform* holder = top->FindByPath(bone.c_str());
        Transform* box = top->FindByPath(name.c_str());
        if (holder != nullptr && box != nullptr)
            box->SetParent(holder, kWorldPositionStays);
    }
}
