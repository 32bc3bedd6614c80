#pragma once

// Building an avatar asset from a game object's transform hierarchy. A description maps
// transforms (by game object name) to the human bones and gives default local transforms by
// name; the builder checks it against the hierarchy, reports the first problem as one line of
// text, and otherwise compiles the skeleton of the hierarchy, its default poses and either the
// human rig (humanoid) or the root-motion chain (generic) into the avatar's constant.
//
// Entry points, from the simplest:
//   Avatar* avatar = BuildHumanAvatar(root, description);    // humanoid, named bones only
//   Avatar* avatar = BuildGenericAvatar(root, "Hips");       // generic, with a root-motion bone
// Both make a new avatar (kept for the program until destroyed), log a failed check as an
// error and return the avatar in every case; after a failure it holds no constant
// (IsValid() false). BuildAvatar is the step both run, for callers that own the avatar.
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Avatar;
class GameObject;

// The range of a human bone's rotation per axis, in degrees; used only when m_Modified is set
// (the default limits of the bone apply otherwise).
struct HumanLimit
{
    Vector3f m_Min{0.0f, 0.0f, 0.0f};
    Vector3f m_Max{0.0f, 0.0f, 0.0f};
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    float m_AxisLength = 0.0f;
    bool m_Modified = false;
};

// One mapping: the game object name of a transform in the hierarchy and the human bone it is
// ("Hips", "LeftUpperLeg", "Left Index Proximal", ... as HumanTraitBoneNames lists them).
struct HumanBone
{
    std::string m_BoneName;
    std::string m_HumanName;
    HumanLimit m_Limit;
};

// The default local transform of the transforms of that name.
struct SkeletonBone
{
    std::string m_Name;
    Vector3f m_Position{0.0f, 0.0f, 0.0f};
    Quaternionf m_Rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f m_Scale{1.0f, 1.0f, 1.0f};
    bool m_TransformModified = false; // carried, not read
};

// The seven settings default to the human rig's own defaults; values that are not finite are
// ignored and the defaults kept.
struct HumanDescription
{
    std::vector<HumanBone> m_Human;
    std::vector<SkeletonBone> m_Skeleton;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    // Generic avatars: the transform whose motion is the root motion; empty for none.
    std::string m_RootMotionBoneName;
};

enum AvatarBuildType
{
    kGenericAvatar = 2,
    kHumanoidAvatar = 3,
};

enum AvatarBuildFlags : uint32_t
{
    // The default local pose starts from the transforms' current local transforms (else identity).
    kAvatarBuildReadTransforms = 1u << 0,
    // Only transforms named by a skeleton bone become skeleton nodes (the root always does).
    kAvatarBuildSkeletonBonesOnly = 1u << 8,
};

// The CRC-32 of the path, entered into the table under it unless the table already holds it
// (the path entered first keeps a hash).
uint32_t InsertPathHash(std::map<uint32_t, std::string>& tos, const std::string& path);

// Checks the description against the hierarchy under root (root included) and builds the
// avatar's constant and path table (type kHumanoidAvatar or kGenericAvatar, anything else is
// generic). result is left empty on success; after a failed check it holds
// "AvatarBuilder '<root name>': <reason>" and the avatar is not touched. Nothing the build
// allocates outlives the call except the avatar's copy.
void BuildAvatar(std::string& result, Avatar& avatar, GameObject& root, const HumanDescription& description, int type, uint32_t flags);

// A new humanoid avatar (flags kAvatarBuildSkeletonBonesOnly) or generic avatar (no flags, an
// empty description with the root-motion name), awoken after the build. Null only when no
// avatar object can be made.
Avatar* BuildHumanAvatar(GameObject& root, const HumanDescription& description);
Avatar* BuildGenericAvatar(GameObject& root, const std::string& rootMotionBoneName);
