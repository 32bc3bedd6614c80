#include "DemoData/DemoSpectator.h"

#include "DemoData/DemoAnimator.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorUtility.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Human/HumanBoneIds.h"
#include "Motivo/Human/HumanIK.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Human/HumanTrait.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Utilities/Crc32.h"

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
// The cheer: a 2 s loop sampled 30 times a second. The right arm stands raised, the hand shakes
// twice a second and the body sways sideways once over the loop; the body's centre and both
// feet keep the built pose's places, so the legs follow the sway with the feet planted.
constexpr float kCheerSeconds = 2.0f;
constexpr float kCheerSampleRate = 30.0f;
constexpr float kCheerSway = 0.04f;
constexpr float kCheerShake = 0.8f;
constexpr float kCheerPi = 3.14159265f;

// Muscles the cheer moves, each with its value over the loop.
struct CheerMuscle
{
    int muscle;
    float value;      // the value at rest
    float amplitude;  // and the shake about it, twice a second
};
constexpr int kRightArmDownUp = 45;
constexpr int kRightArmFrontBack = 46;
constexpr int kRightForearmStretch = 48;
constexpr int kRightHandDownUp = 50;
// On this rig, built standing with its arms down, the arm's down-up muscle raises the arm as
// it goes negative: the arm stands straight up (elbow straight) well past the muscle's range,
// which the muscles carry on beyond.
const CheerMuscle kCheerMuscles[] = {
    {kRightArmDownUp, -2.5f, 0.0f},
    {kRightArmFrontBack, 0.0f, 0.0f},
    {kRightForearmStretch, 0.0f, 0.0f},
    {kRightHandDownUp, 0.0f, kCheerShake},
};
constexpr int kCheerMuscleCount = int(sizeof(kCheerMuscles) / sizeof(kCheerMuscles[0]));
// Dense curves: the body root's position and rotation, each foot goal's, then the muscles.
constexpr int kCheerTransformCurves = 7;
constexpr int kCheerCurveCount = 3 * kCheerTransformCurves + kCheerMuscleCount;
constexpr int kClipRootEntry = 7;
constexpr int kClipGoalEntry = 14;
constexpr int kClipMuscleEntry = 42;

uint32_t NameHash(const char* text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text)));
}

// One layer over the whole body, "Base Layer", whose looping state "Cheer" plays clip 0 with
// inverse kinematics on the feet.
motivo::ControllerConstant* BuildCheerConstant(motivo::memory::Allocator& allocator)
{
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(nullptr, 0, allocator);
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(0, allocator);
    const motivo::StateConstant* state = motivo::CreateStateConstant(nullptr, 0, NameHash("Cheer"), NameHash("Base Layer.Cheer"), 0, 1.0f, 0.0f,
                                                                     true, true, false, &tree, 1, allocator);
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
    layer->m_BodyMask.word0 = 0xFFFFFFFFu;
    layer->m_BodyMask.word1 = 0x07FFFFFFu;
    layer->m_DefaultWeight = 1.0f;
    layer->m_Binding = NameHash("Base Layer");
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

void PutTransform(float* at, const motivo::math::xform& x)
{
    const float values[kCheerTransformCurves] = {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w};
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
} // namespace

DemoSpectatorCheer MakeDemoSpectatorCheer(const Avatar& avatar, std::string* error)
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
    cheer.clip = MakeDemoMuscleClip("Cheer", kHumanoidAvatar, {});
    if (cheer.clip == nullptr)
    {
        if (error)
            *error = "the spectator's clip does not read back";
        return cheer;
    }
    motivo::math::xform root, feet[2];
    RestRootAndFeet(human, root, feet);
    motivo::ClipMuscleConstant& muscle = *cheer.clip->GetRuntimeAsset();
    const int frames = int(std::lround(kCheerSeconds * kCheerSampleRate)) + 1;
    float* samples = motivo::memory::AllocateArray<float>(cheer.clip->GetClipAllocator(), size_t(frames) * kCheerCurveCount);
    for (int f = 0; f < frames; ++f)
    {
        const float t = float(f) / kCheerSampleRate;
        float* frame = samples + size_t(f) * kCheerCurveCount;
        motivo::math::xform body = root;
        body.t.x += kCheerSway * std::sin(2.0f * kCheerPi * t / kCheerSeconds) / human.m_Scale;
        PutTransform(frame, body);
        // A clip holds its goals relative to the body root.
        PutTransform(frame + kCheerTransformCurves, motivo::math::xformInvMul(body, feet[0]));
        PutTransform(frame + 2 * kCheerTransformCurves, motivo::math::xformInvMul(body, feet[1]));
        for (int m = 0; m < kCheerMuscleCount; ++m)
            frame[3 * kCheerTransformCurves + m] = kCheerMuscles[m].value + kCheerMuscles[m].amplitude * std::sin(2.0f * kCheerPi * 2.0f * t);
    }
    motivo::DenseClip& dense = muscle.m_Clip->m_DenseClip;
    dense.m_FrameCount = frames;
    dense.m_CurveCount = kCheerCurveCount;
    dense.m_SampleRate = kCheerSampleRate;
    dense.m_BeginTime = 0.0f;
    dense.m_SampleArraySize = uint32_t(frames * kCheerCurveCount);
    dense.m_SampleArray.Set(samples);
    for (int i = 0; i < kCheerTransformCurves; ++i)
    {
        muscle.m_IndexArray[kClipRootEntry + i] = i;
        muscle.m_IndexArray[kClipGoalEntry + i] = kCheerTransformCurves + i;
        muscle.m_IndexArray[kClipGoalEntry + kCheerTransformCurves + i] = 2 * kCheerTransformCurves + i;
    }
    for (int m = 0; m < kCheerMuscleCount; ++m)
        muscle.m_IndexArray[kClipMuscleEntry + kCheerMuscles[m].muscle] = 3 * kCheerTransformCurves + m;
    // The figure keeps the place and the facing it was built with (the motion is the body's
    // taken relative to its start), and the sway stays in the pose: the motion is frozen at the
    // start.
    muscle.m_StartX = root;
    muscle.m_KeepOriginalOrientation = true;
    muscle.m_KeepOriginalPositionXZ = true;
    muscle.m_LeftFootStartX = motivo::math::xformInvMul(root, feet[0]);
    muscle.m_RightFootStartX = motivo::math::xformInvMul(root, feet[1]);
    muscle.m_LoopBlendOrientation = true;
    muscle.m_LoopBlendPositionY = true;
    muscle.m_LoopBlendPositionXZ = true;
    muscle.m_StartTime = 0.0f;
    muscle.m_StopTime = kCheerSeconds;
    muscle.m_LoopTime = true;
    cheer.clip->ClipWasModified(false);
    cheer.controller = MakeDemoStoredController("Spectator", &BuildCheerConstant, {"Base Layer", "Cheer", "Base Layer.Cheer"}, {cheer.clip});
    if (cheer.controller == nullptr && error)
        *error = "the spectator's controller does not read back";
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
