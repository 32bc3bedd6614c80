#include "Animator/Bindings/AvatarScriptBindings.h"

#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarHumanBones.h"
#include "Motivo/Human/HumanTrait.h"

#include "Mono/ScriptingExceptions.h"

namespace
{
constexpr int kBodyBoneCount = 24;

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

Quaternionf ScriptAvatar_GetZYPostQ(Avatar* self, int humanId, Quaternionf* parentQ, Quaternionf* q)
{
    return ToQuaternion(motivo::AvatarGetZYPostQ(self->GetAsset(), humanId, ToFloat4(*parentQ), ToFloat4(*q)));
}

Quaternionf ScriptAvatar_GetZYRoll(Avatar* self, int humanId, Vector3f* uvw)
{
    return ToQuaternion(motivo::AvatarGetZYRoll(self->GetAsset(), humanId, {uvw->x, uvw->y, uvw->z, 0.0f}));
}

Vector3f ScriptAvatar_GetLimitSign(Avatar* self, int humanId)
{
    const motivo::math::float4 sign = motivo::AvatarGetLimitSign(self->GetAsset(), humanId);
    return {sign.x, sign.y, sign.z};
}

bool ScriptHumanTrait_HasCollider(Avatar* avatar, int boneIndex)
{
    if (avatar == nullptr)
    {
        RaiseNullReferenceExceptionEmpty();
        return false;
    }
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
