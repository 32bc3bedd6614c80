#include "AnimatorTestNatives.h"

#include "AnimationBinding/AnimationBinding.h"
#include "Animator/Animator.h"
#include "Animator/Avatar.h"
#include "Animator/RuntimeAnimatorController.h"
#include "ObjectModel/ClassRegistry.h"
#include "DemoData/DemoAnimatorLayers.h"
#include "Motivo/Avatar/AvatarHumanBones.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

int AnimatorTest_BindScriptFloat(ScriptingObjectPtr wrapper, const std::string& field, float value)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(wrapper);
    Transform* transform = behaviour ? behaviour->GetComponent<Transform>() : nullptr;
    MonoScript* script = behaviour ? behaviour->GetScript() : nullptr;
    if (!transform || !script)
        return -2;
    GenericBinding binding;
    binding.path = 0;
    binding.attribute = ComputeAnimationHash(field.c_str());
    binding.classID = uint16_t(MonoBehaviour::kClassID);
    binding.script = script->GetInstanceID();
    BoundGenericValue bound;
    const int type = GetAnimationBindingRegistry().BindFloatCurve(binding, *transform, bound);
    if (type != -1)
        SetGenericFloatValue(bound, value);
    return type;
}

RuntimeAnimatorController* AnimatorTest_LayeredController()
{
    static PPtr<RuntimeAnimatorController> made;
    if (RuntimeAnimatorController* controller = made.Resolve())
        return controller;
    made = PPtr<RuntimeAnimatorController>(MakeDemoLayeredController());
    return made.Resolve();
}

Avatar* AnimatorTest_EmptyAvatar()
{
    return CreateObjectFromCode<Avatar>(kDidCreateFromCode);
}

std::vector<float> AnimatorTest_LookAtWeights(Animator* animator)
{
    const motivo::AvatarOutput* output = animator ? animator->GetAvatarOutput() : nullptr;
    if (!output || !output->m_BlendedPose)
        return {};
    const motivo::math::float4 w = output->m_BlendedPose->m_LookAtWeight;
    return {w.x, w.y, w.z, w.w};
}

std::vector<float> AnimatorTest_BoneLimits(Avatar* avatar, int humanBone)
{
    const motivo::Axes* axes = avatar ? motivo::AvatarHumanBoneAxes(avatar->GetAsset(), humanBone) : nullptr;
    if (!axes)
        return {};
    const float toDegrees = 57.29577951308232f;
    const motivo::Limit& limit = axes->m_Limit;
    return {limit.m_Min.x * toDegrees, limit.m_Min.y * toDegrees, limit.m_Min.z * toDegrees,
            limit.m_Max.x * toDegrees, limit.m_Max.y * toDegrees, limit.m_Max.z * toDegrees};
}
