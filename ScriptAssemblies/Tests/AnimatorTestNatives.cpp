/*
 * Gives the animator tests native objects and readings: a script field bound as a clip would bind
 * it, look-at weights, bone limits and ready-made controllers. The two controllers are remembered
 * through static PPtr handles, so one that was destroyed no longer resolves and the next call
 * builds it again. The key-driven one is put together from motivo constants in BuildKeysConstant,
 * which is handed to MakeDemoStoredController together with the strings whose hashes those
 * constants hold.
 */
#include "AnimatorTestNatives.h"

#include "AnimationBinding/AnimationBinding.h"
#include "Animator/Animator.h"
#include "Animator/Avatar.h"
#include "Animator/RuntimeAnimatorController.h"
#include "ObjectModel/ClassRegistry.h"
#include "DemoData/DemoAnimator.h"
#include "DemoData/DemoAnimatorLayers.h"
#include "Animation/AnimationClip.h"
#include "Animator/AnimatorController.h"
#include "Foundation/Utilities/Crc32.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"
#include "Motivo/Avatar/AvatarHumanBones.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <cstring>
#include <iterator>

int AnimatorTest_BindScriptFloat(ScriptingObjectPtr wrapper, const std::string& field, float value)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(wrapper);
    Transform* transform = behaviour ? behaviour->GetComponent<Transform>() : nullptr;
    MonoScript* script = behaviour ? behaviour->GetScript() : nullptr;
    // -2 keeps a missing behaviour, transform or script apart from -1, which is a field that the
    // registry could not bind.
    if (!transform || !script)
        return -2;
    GenericBinding binding;
    // The behaviour sits on the very transform that is passed to BindFloatCurve, so there is no
    // child path to hash.
    binding.path = 0;
    binding.attribute = ComputeAnimationHash(field.c_str());
    binding.classID = uint16_t(MonoBehaviour::kClassID);
    binding.script = script->GetInstanceID();
    BoundGenericValue bound;
    const int type = GetAnimationBindingRegistry().BindFloatCurve(binding, *transform, bound);
    // A failed bind leaves nothing to write through, so the value is set only after a successful
    // one.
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
    // 180 divided by pi: the limits are held in radians, so a stored maximum of 0.5 comes out as
    // about 28.65 degrees.
    const float toDegrees = 57.29577951308232f;
    const motivo::Limit& limit = axes->m_Limit;
    return {limit.m_Min.x * toDegrees, limit.m_Min.y * toDegrees, limit.m_Min.z * toDegrees,
            limit.m_Max.x * toDegrees, limit.m_Max.y * toDegrees, limit.m_Max.z * toDegrees};
}

namespace
{
// The CRC-32 of the text without its terminating zero, the form in which the constants hold
// parameter, state and layer names.
uint32_t KeysHash(const char* text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text)));
}

// Answers 0 for whatever time is asked, so the clip made from it has a constant curve.
float KeysStill(float) { return 0.0f; }

// The bool parameters the game's key-driven animators set.
const char* const kKeysParameters[] = {"Moving", "Jumping", "Active", "Forward", "Backward"};
// Taken from the array, so a name added there also gets a kind and an ID below.
constexpr uint32_t kKeysParameterCount = sizeof(kKeysParameters) / sizeof(kKeysParameters[0]);

// One layer, one looping state "Still" of one clip; only the bools matter.
motivo::ControllerConstant* BuildKeysConstant(motivo::memory::Allocator& allocator)
{
    uint32_t kinds[kKeysParameterCount];
    for (uint32_t i = 0; i < kKeysParameterCount; ++i)
        kinds[i] = motivo::kBoolType;
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(kinds, kKeysParameterCount, allocator);
    if (values == nullptr)
        return nullptr;
    // The build call is given only the kinds, so the IDs are filled in afterwards. Entry i belongs
    // to kKeysParameters[i], and the two must stay in the same order.
    for (uint32_t i = 0; i < kKeysParameterCount; ++i)
        values->m_ValueArray.Get()[i].m_ID = KeysHash(kKeysParameters[i]);
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(0, allocator);
    // The full path is the layer's name, a dot and the state's name. Its first part has to stay
    // the same text as the layer binding set below, and both strings have to be in the name list
    // of AnimatorTest_KeysController.
    const motivo::StateConstant* states[] = {motivo::CreateStateConstant(nullptr, 0, KeysHash("Still"), KeysHash("Base Layer.Still"), 0, 1.0f, 0.0f,
                                                                         false, true, false, &tree, 1, allocator)};
    motivo::StateMachineConstant* machines[] = {motivo::CreateStateMachineConstant(states, 1, 0, nullptr, 0, 1, allocator)};
    motivo::LayerConstant* layers[] = {motivo::BuildLayerConstant(0, 0, allocator)};
    if (!defaults || !machines[0] || !layers[0])
        return nullptr;
    layers[0]->m_DefaultWeight = 1.0f;
    layers[0]->m_Binding = KeysHash("Base Layer");
    return motivo::BuildControllerConstant(1, layers, 1, machines, values, defaults, allocator);
}
} // namespace

RuntimeAnimatorController* AnimatorTest_KeysController()
{
    static PPtr<RuntimeAnimatorController> made;
    if (RuntimeAnimatorController* controller = made.Resolve())
        return controller;
    // Both classes must be registered before objects of them can be made. A null answer is not
    // remembered: the handle stays unset, so a later call tries again.
    if (!IsClassRegistered(AnimatorController::kClassID) || !IsClassRegistered(AnimationClip::kClassID))
        return nullptr;
    AnimationClip* still = MakeDemoTiltClip("KeysStill", 1.0f, &KeysStill);
    if (still == nullptr)
        return nullptr;
    // The plain text behind the hashes: layer, state and full path, then the five parameters,
    // eight names in all. A new string hashed in BuildKeysConstant needs its entry here too.
    std::vector<std::string> names = {"Base Layer", "Still", "Base Layer.Still"};
    names.insert(names.end(), std::begin(kKeysParameters), std::end(kKeysParameters));
    AnimatorController* controller = MakeDemoStoredController("Keys", &BuildKeysConstant, names, {still});
    if (controller == nullptr)
        return nullptr;
    // The controller was built in memory, so the step that follows loading is run by hand, before
    // the handle is set and a caller gets to see it.
    controller->OnLoadedOrCreated(kDidLoadFromMainThread);
    made = PPtr<RuntimeAnimatorController>(controller);
    return controller;
}
