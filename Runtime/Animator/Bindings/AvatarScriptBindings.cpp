/*
 * Answers script queries about an avatar's human rig and builds new avatars from script data.
 * Queries pass the avatar's asset and an index to the motivo functions, converting between their
 * four-float vectors and the engine's types. The human builder gathers parallel arrays into one
 * HumanDescription before calling BuildHumanAvatar, while the generic builder needs just a root
 * motion name. Indexes are passed on unchecked except in the collider query.
 */
#include "Animator/Bindings/AvatarScriptBindings.h"

#include "Animator/Avatar.h"
#include "Animator/AvatarBuilder.h"
#include "Motivo/Avatar/AvatarHumanBones.h"
#include "Motivo/Human/HumanTrait.h"

#include "Mono/ScriptingExceptions.h"

#include <algorithm>

namespace
{
// Exclusive upper bound for the collider query, so 23 is the last index passed on.
constexpr int kBodyBoneCount = 24;

// Both types keep the order x, y, z, w, so this is a plain copy; nothing is normalised on the way.
Quaternionf ToQuaternion(const motivo::math::float4& q)
{
    return {q.x, q.y, q.z, q.w};
}

motivo::math::float4 ToFloat4(const Quaternionf& q)
{
    return {q.x, q.y, q.z, q.w};
}
} // namespace

bool ScriptAvatar_IsHuman(Avatar* self)
{
    return self->IsHuman();
}

void ScriptAvatar_SetMuscleMinMax(Avatar* self, int muscleId, float minimum, float maximum)
{
    motivo::AvatarSetMuscleMinMax(self->GetAsset(), muscleId, minimum, maximum);
}

void ScriptAvatar_SetParameter(Avatar* self, int parameterId, float value)
{
    motivo::AvatarSetParameter(self->GetAsset(), parameterId, value);
}

float ScriptAvatar_GetAxisLength(Avatar* self, int humanId)
{
    return motivo::AvatarGetAxisLength(self->GetAsset(), humanId);
}

Quaternionf ScriptAvatar_GetPreRotation(Avatar* self, int humanId)
{
    return ToQuaternion(motivo::AvatarGetPreRotation(self->GetAsset(), humanId));
}

Quaternionf ScriptAvatar_GetPostRotation(Avatar* self, int humanId)
{
    return ToQuaternion(motivo::AvatarGetPostRotation(self->GetAsset(), humanId));
}

// Both quaternions are read through their pointers, so neither may be null.
Quaternionf ScriptAvatar_GetZYPostQ(Avatar* self, int humanId, Quaternionf* parentQ, Quaternionf* q)
{
    return ToQuaternion(motivo::AvatarGetZYPostQ(self->GetAsset(), humanId, ToFloat4(*parentQ), ToFloat4(*q)));
}

Quaternionf ScriptAvatar_GetZYRoll(Avatar* self, int humanId, Vector3f* uvw)
{
    // The library takes four floats, so the unused fourth is filled with 0.
    return ToQuaternion(motivo::AvatarGetZYRoll(self->GetAsset(), humanId, {uvw->x, uvw->y, uvw->z, 0.0f}));
}

Vector3f ScriptAvatar_GetLimitSign(Avatar* self, int humanId)
{
    const motivo::math::float4 sign = motivo::AvatarGetLimitSign(self->GetAsset(), humanId);
    // The fourth float is padding for this caller and is dropped.
    return {sign.x, sign.y, sign.z};
}

bool ScriptHumanTrait_HasCollider(Avatar* avatar, int boneIndex)
{
    if (avatar == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return false;
    }
    // The range test short-circuits, so -1 and 24 answer false without the library being asked.
    return boneIndex >= 0 && boneIndex < kBodyBoneCount && motivo::AvatarHasCollider(avatar->GetAsset(), boneIndex);
}

std::vector<std::string> ScriptHumanTrait_MuscleNames()
{
    return motivo::HumanTraitMuscleNames();
}

std::vector<std::string> ScriptHumanTrait_BoneNames()
{
    return motivo::HumanTraitBoneNames();
}

Avatar* ScriptAvatarBuilder_BuildHumanAvatar(GameObject* gameObject, const std::vector<std::string>& boneNames,
                                             const std::vector<std::string>& humanNames, const dynamic_array<float>& limits,
                                             const dynamic_array<int>& modified, const std::vector<std::string>& skeletonNames,
                                             const dynamic_array<float>& poses, const dynamic_array<int>& transformModified,
                                             const dynamic_array<float>& settings)
{
    if (gameObject == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return nullptr;
    }
    HumanDescription description;
    // The shortest array sets the count, and integer division drops an incomplete group. With 3
    // names of each kind, 3 flags and 25 limit floats, 25 / 10 gives 2 bones, so no read runs past
    // an end.
    const size_t humanCount = std::min<size_t>({boneNames.size(), humanNames.size(), size_t(limits.size()) / 10, size_t(modified.size())});
    description.m_Human.resize(humanCount);
    for (size_t i = 0; i < humanCount; ++i)
    {
        HumanBone& bone = description.m_Human[i];
        // Each bone owns ten consecutive floats: bone 2 starts at float 20, with its axis length
        // at float 29.
        const float* limit = limits.data() + i * 10;
        bone.m_BoneName = boneNames[i];
        bone.m_HumanName = humanNames[i];
        bone.m_Limit.m_Min = {limit[0], limit[1], limit[2]};
        bone.m_Limit.m_Max = {limit[3], limit[4], limit[5]};
        bone.m_Limit.m_Center = {limit[6], limit[7], limit[8]};
        bone.m_Limit.m_AxisLength = limit[9];
        bone.m_Limit.m_Modified = modified[i] != 0;
    }
    // Counted apart from the human bones, since a skeleton may list more nodes than are mapped to
    // human ones.
    const size_t skeletonCount = std::min<size_t>({skeletonNames.size(), size_t(poses.size()) / 10, size_t(transformModified.size())});
    description.m_Skeleton.resize(skeletonCount);
    for (size_t i = 0; i < skeletonCount; ++i)
    {
        SkeletonBone& bone = description.m_Skeleton[i];
        const float* pose = poses.data() + i * 10;
        bone.m_Name = skeletonNames[i];
        bone.m_Position = {pose[0], pose[1], pose[2]};
        // The rotation takes four floats, not three, which is why the scale starts at offset 7.
        bone.m_Rotation = {pose[3], pose[4], pose[5], pose[6]};
        bone.m_Scale = {pose[7], pose[8], pose[9]};
        bone.m_TransformModified = transformModified[i] != 0;
    }
    // The settings are taken all or none: with six or fewer the description keeps its own initial
    // values, and floats beyond the seventh are ignored.
    if (settings.size() >= 7)
    {
        description.m_ArmTwist = settings[0];
        description.m_ForeArmTwist = settings[1];
        description.m_UpperLegTwist = settings[2];
        description.m_LegTwist = settings[3];
        description.m_ArmStretch = settings[4];
        description.m_LegStretch = settings[5];
        description.m_FeetSpacing = settings[6];
    }
    return BuildHumanAvatar(*gameObject, description);
}

// The name goes to the builder as given, even when empty; the game object is the only argument
// checked here.
Avatar* ScriptAvatarBuilder_BuildGenericAvatar(GameObject* gameObject, const std::string& rootMotionTransformName)
{
    if (gameObject == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return nullptr;
    }
    return BuildGenericAvatar(*gameObject, rootMotionTransformName);
}
