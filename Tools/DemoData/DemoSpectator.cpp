#include "DemoData/DemoSpectator.h"

#include "DemoData/ContentFields.h"
#include "DemoData/DemoAnimator.h"
#include "DemoData/DemoDataWriter.h"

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

#include <cmath>
#include <cstring>

namespace
{
// A bone of the figure: its name (a human bone's), its parent in this table (-1: the root),
// its local position, and the box drawn on it: the box's name, centre (from the bone), size
// and material. The figure faces the camera (-z), its left side at +x; its feet stand 0.08
// above the ground and the top of its head 1.8.
struct SpectatorBone
{
    const char* name;
    int parent;
    float position[3];
    const char* box;
    float boxCentre[3];
    float boxSize[3];
    const char* material;
};

const SpectatorBone kBones[] = {
    {"Hips", -1, {0.0f, 0.95f, 0.0f}, "Hips Box", {0.0f, 0.0f, 0.0f}, {0.3f, 0.12f, 0.16f}, "Rider Body"},
    {"LeftUpperLeg", 0, {0.1f, -0.05f, 0.0f}, "LeftUpperLeg Box", {0.0f, -0.21f, 0.0f}, {0.1f, 0.42f, 0.1f}, "Wheel"},
    {"LeftLowerLeg", 1, {0.0f, -0.42f, 0.0f}, "LeftLowerLeg Box", {0.0f, -0.2f, 0.0f}, {0.09f, 0.4f, 0.09f}, "Wheel"},
    {"LeftFoot", 2, {0.0f, -0.4f, 0.0f}, "LeftFoot Box", {0.0f, -0.04f, -0.05f}, {0.1f, 0.08f, 0.22f}, "Wheel"},
    {"RightUpperLeg", 0, {-0.1f, -0.05f, 0.0f}, "RightUpperLeg Box", {0.0f, -0.21f, 0.0f}, {0.1f, 0.42f, 0.1f}, "Wheel"},
    {"RightLowerLeg", 4, {0.0f, -0.42f, 0.0f}, "RightLowerLeg Box", {0.0f, -0.2f, 0.0f}, {0.09f, 0.4f, 0.09f}, "Wheel"},
    {"RightFoot", 5, {0.0f, -0.4f, 0.0f}, "RightFoot Box", {0.0f, -0.04f, -0.05f}, {0.1f, 0.08f, 0.22f}, "Wheel"},
    {"Spine", 0, {0.0f, 0.1f, 0.0f}, "Spine Box", {0.0f, 0.1f, 0.0f}, {0.26f, 0.2f, 0.14f}, "Rider Body"},
    {"Chest", 7, {0.0f, 0.2f, 0.0f}, "Chest Box", {0.0f, 0.12f, 0.0f}, {0.34f, 0.25f, 0.16f}, "Rider Body"},
    {"Neck", 8, {0.0f, 0.25f, 0.0f}, "Neck Box", {0.0f, 0.04f, 0.0f}, {0.06f, 0.08f, 0.06f}, "Wheel"},
    {"Head", 9, {0.0f, 0.08f, 0.0f}, "Head Box", {0.0f, 0.11f, 0.0f}, {0.18f, 0.22f, 0.18f}, "Rider Body"},
    {"LeftUpperArm", 8, {0.21f, 0.22f, 0.0f}, "LeftUpperArm Box", {0.0f, -0.14f, 0.0f}, {0.08f, 0.28f, 0.08f}, "Wheel"},
    {"LeftLowerArm", 11, {0.0f, -0.28f, 0.0f}, "LeftLowerArm Box", {0.0f, -0.125f, 0.0f}, {0.07f, 0.25f, 0.07f}, "Wheel"},
    {"LeftHand", 12, {0.0f, -0.25f, 0.0f}, "LeftHand Box", {0.0f, -0.05f, 0.0f}, {0.06f, 0.1f, 0.04f}, "Rider Body"},
    {"RightUpperArm", 8, {-0.21f, 0.22f, 0.0f}, "RightUpperArm Box", {0.0f, -0.14f, 0.0f}, {0.08f, 0.28f, 0.08f}, "Wheel"},
    {"RightLowerArm", 14, {0.0f, -0.28f, 0.0f}, "RightLowerArm Box", {0.0f, -0.125f, 0.0f}, {0.07f, 0.25f, 0.07f}, "Wheel"},
    {"RightHand", 15, {0.0f, -0.25f, 0.0f}, "RightHand Box", {0.0f, -0.05f, 0.0f}, {0.06f, 0.1f, 0.04f}, "Rider Body"},
};
constexpr int kBoneCount = int(sizeof(kBones) / sizeof(kBones[0]));

// Beyond the crate (at x 3, z 2.5) and further back, on the ground.
constexpr float kSpectatorPosition[3] = {4.4f, 0.0f, 3.6f};
constexpr const char* kSpectatorName = "Spectator";

HumanDescription MakeDescription()
{
    HumanDescription description;
    SkeletonBone root;
    root.m_Name = kSpectatorName;
    description.m_Skeleton.push_back(root);
    for (const SpectatorBone& bone : kBones)
    {
        description.m_Human.push_back({bone.name, bone.name, {}});
        SkeletonBone skeleton;
        skeleton.m_Name = bone.name;
        skeleton.m_Position = {bone.position[0], bone.position[1], bone.position[2]};
        description.m_Skeleton.push_back(skeleton);
    }
    return description;
}
} // namespace

const HumanDescription& DemoSpectatorDescription()
{
    static const HumanDescription description = MakeDescription();
    return description;
}

std::vector<DemoSceneNode> DemoSpectatorNodes(int firstIndex)
{
    std::vector<DemoSceneNode> nodes;
    nodes.push_back({.name = kSpectatorName, .parent = -1,
                     .position = {kSpectatorPosition[0], kSpectatorPosition[1], kSpectatorPosition[2]}, .scriptClass = "DemoSpectator"});
    // Node firstIndex is the root, firstIndex + 1 + i bone i.
    const int firstBone = firstIndex + 1;
    for (const SpectatorBone& bone : kBones)
        nodes.push_back({.name = bone.name, .parent = bone.parent < 0 ? firstIndex : firstBone + bone.parent,
                         .position = {bone.position[0], bone.position[1], bone.position[2]}, .scriptClass = nullptr});
    for (int i = 0; i < kBoneCount; ++i)
    {
        const SpectatorBone& bone = kBones[i];
        nodes.push_back({.name = bone.box, .parent = firstBone + i, .position = {bone.boxCentre[0], bone.boxCentre[1], bone.boxCentre[2]},
                         .scriptClass = nullptr, .mesh = "Box", .material = bone.material,
                         .scale = {bone.boxSize[0], bone.boxSize[1], bone.boxSize[2]}});
    }
    return nodes;
}

namespace
{
ContentNode ContentVector(const float value[3])
{
    return ContentList({ContentFloat(value[0]), ContentFloat(value[1]), ContentFloat(value[2])});
}
} // namespace

ContentNode DemoSpectatorContent()
{
    const std::vector<DemoSceneNode> nodes = DemoSpectatorNodes(0);
    std::vector<std::string> paths;
    std::vector<ContentNode> objects;
    for (const DemoSceneNode& node : nodes)
    {
        const std::string parent = node.parent >= 0 ? paths.at(size_t(node.parent)) : std::string();
        paths.push_back(parent.empty() ? std::string(node.name) : parent + "/" + node.name);
        std::vector<std::pair<std::string, ContentNode>> place = {{"m_LocalPosition", ContentVector(node.position)}};
        if (node.mesh != nullptr)
            place.emplace_back("m_LocalScale", ContentVector(node.scale));
        std::vector<ContentNode> components = {ContentMapping({{"class", ContentText("Transform")}, {"fields", ContentMapping(place)}})};
        if (node.scriptClass != nullptr)
            components.push_back(ContentMapping({{"script", ContentText(node.scriptClass)}}));
        if (node.parent < 0)
            components.push_back(ContentMapping({{"code", ContentText(kDemoSpectatorAvatarPart)}}));
        if (node.mesh != nullptr)
        {
            components.push_back(
                ContentMapping({{"class", ContentText("MeshFilter")}, {"fields", ContentMapping({{"m_Mesh", ContentMapping({{"asset", ContentText(node.mesh)}})}})}}));
            components.push_back(ContentMapping(
                {{"class", ContentText("MeshRenderer")},
                 {"fields", ContentMapping({{"m_Materials", ContentList({ContentMapping({{"asset", ContentText(node.material)}})})}})}}));
        }
        std::vector<std::pair<std::string, ContentNode>> object = {{"name", ContentText(node.name)}};
        if (!parent.empty())
            object.emplace_back("parent", ContentText(parent));
        object.emplace_back("components", ContentList(std::move(components)));
        objects.push_back(ContentMapping(object));
    }
    return ContentList(std::move(objects));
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

void OptimizeDemoSpectator(GameObject& root)
{
    std::vector<std::string> bones;
    for (const SpectatorBone& bone : kBones)
        bones.push_back(bone.name);
    OptimizeTransformHierarchy(root, bones.data(), int(bones.size()));
    // Flattening moved the boxes off their bones: each goes back under its bone, where it was.
    Transform* top = root.GetComponent<Transform>();
    if (top == nullptr)
        return;
    for (const SpectatorBone& bone : kBones)
    {
        Transform* holder = top->FindByPath(bone.name);
        Transform* box = top->FindByPath(bone.box);
        if (holder != nullptr && box != nullptr)
            box->SetParent(holder, kWorldPositionStays);
    }
}
