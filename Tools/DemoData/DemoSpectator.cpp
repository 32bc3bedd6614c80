#include "DemoData/DemoSpectator.h"

#include "DemoData/DemoDataWriter.h"

#include "Animator/Avatar.h"
#include "Animator/AvatarBuilder.h"

#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"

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
                     .position = {kSpectatorPosition[0], kSpectatorPosition[1], kSpectatorPosition[2]}, .scriptClass = nullptr,
                     .humanoid = &DemoSpectatorDescription()});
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
