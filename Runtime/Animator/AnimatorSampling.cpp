// Sampling one clip onto an animator's hierarchy without touching the animator's own state:
// a throw-away controller that plays just that clip, its animation set bound to the hierarchy
// as the animator's own set is, evaluated once at the caller's time and written through the
// bindings; a human clip on a human avatar goes through the human steps (pose, retarget, write)
// onto the skeleton, and one without a muscle clip first puts the avatar's default human pose
// there before the caller samples it the legacy way. Every record of a call comes from one
// chained allocator, released in one go.
#include "Animator/Animator.h"

#include "Animation/AnimationClip.h"
#include "Animation/SampleAnimation.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorBindings.h"
#include "Animator/Avatar.h"
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipHuman.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerEvaluation.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Controller/HumanAvatarSteps.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/RootMotion/RootMotionRecord.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Scene/GameObject.h"
#include "Scene/Transform.h"

namespace
{
constexpr size_t kSampleBlockSize = 262144;

// One layer, one state named by the clip's ID playing the set's only clip at speed 1, no
// parameters.
motivo::ControllerConstant* BuildSingleClipController(uint32_t clipID, motivo::memory::Allocator& allocator)
{
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(0, allocator);
    if (tree == nullptr)
        return nullptr;
    const motivo::StateConstant* state = motivo::CreateStateConstant(nullptr, 0, clipID, clipID, 0, 1.0f, 0.0f, true, false, false, &tree, 1, allocator);
    motivo::StateMachineConstant* machine = state ? motivo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator) : nullptr;
    motivo::LayerConstant* layer = machine ? motivo::BuildLayerConstant(0, 0, allocator) : nullptr;
    motivo::ValueArrayConstant* values = layer ? motivo::BuildValueArrayConstant(nullptr, 0, allocator) : nullptr;
    motivo::ValueArray* defaults = values ? motivo::BuildValueArray(*values, allocator) : nullptr;
    if (defaults == nullptr)
        return nullptr;
    layer->m_DefaultWeight = 1.0f;
    motivo::HumanPoseMaskFull(layer->m_BodyMask);
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

// The human steps of one clip at one time: its pose (the body in the frame of its motion, no
// motion since no time passes), retargeted onto the skeleton and written to the skeleton
// transforms (with a hierarchy) or the exposed ones (without). False when a record is missing.
bool WriteSampledHumanPose(const motivo::ClipMuscleConstant* muscle, const motivo::AvatarConstant& avatar,
                           const motivo::ControllerConstant& controller, motivo::ClipMemory* clipMemory, const float* curves, uint32_t curveCount,
                           float time, Transform& transform, Transform& root, const AnimatorBoundValues& bound, bool hasHierarchy,
                           motivo::memory::Allocator& allocator)
{
    motivo::AvatarMemory* memory = motivo::BuildAvatarMemory(allocator);
    motivo::AvatarInput* input = motivo::BuildAvatarInput(allocator);
    motivo::AvatarWorkspace* workspace = motivo::BuildAvatarWorkspace(avatar, allocator);
    motivo::AvatarOutput* output = motivo::BuildAvatarOutput(avatar, hasHierarchy, allocator);
    if (!memory || !input || !workspace || !output || !output->m_MassCenterPose || !output->m_BlendedPose || !output->m_SkeletonPoseOutput)
        return false;
    const Vector3f position = transform.GetPosition();
    const Quaternionf rotation = transform.GetRotation();
    const Vector3f scale = transform.GetWorldScaleLossy();
    memory->m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
    memory->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    memory->m_AvatarX.s = {scale.x, scale.y, scale.z, 1.0f};
    motivo::ClipSampleInput clipInput;
    clipInput.m_Time = time;
    clipInput.m_PreviousTime = time;
    motivo::RootMotionRecord motion;
    motivo::HumanPoseInit(*output->m_MassCenterPose);
    if (muscle != nullptr && clipMemory != nullptr)
        motivo::EvaluateHumanClip(*muscle, clipInput, curves, curveCount, motion, *output->m_MassCenterPose, *clipMemory);
    motivo::HumanPoseCopy(*output->m_BlendedPose, *output->m_MassCenterPose, false);
    motivo::EvaluateAvatarIK(avatar, *input, *output, *memory, *workspace, &controller);
    motivo::WriteHumanSkeletonPose(avatar, *input, *output, *memory, *workspace);
    if (hasHierarchy)
    {
        AvatarSkeletonBinding* binding = BindAvatarSkeleton(root, avatar, allocator);
        if (binding == nullptr)
            return false;
        // Without a clip the human bones take the default human pose and every other bone of
        // the skeleton the avatar's default pose.
        if (muscle == nullptr)
            WriteDefaultPose(root, *binding, 1 | 2 | 8, nullptr);
        WriteSkeletonLocalPose(*binding, *output->m_SkeletonPoseOutput);
        NotifyAnimatedTransforms(root, bound, binding, false);
        DestroyAvatarSkeletonBinding(binding, allocator);
        return true;
    }
    const motivo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || output->m_SkeletonPoseOutput->m_Count < skeleton->m_Count)
        return false;
    motivo::SkeletonPoseComputeGlobal(*skeleton, *output->m_SkeletonPoseOutput, *output->m_SkeletonPoseOutput);
    ExposedTransformList* exposed = BindExposedTransforms(root, avatar, allocator);
    if (exposed == nullptr)
        return false;
    WriteExposedTransforms(*exposed, *output->m_SkeletonPoseOutput);
    DestroyExposedTransformList(exposed, allocator);
    return true;
}
} // namespace

bool Animator::SampleAnimation(AnimationClip& clip, float time)
{
    if (!clip.IsAnimatorClip() || GetGameObjectPtr() == nullptr)
        return false;
    const motivo::ClipMuscleConstant* muscle = clip.GetRuntimeAsset();
    Avatar* avatar = m_Avatar.Resolve();
    const motivo::AvatarConstant* avatarConstant = avatar ? avatar->GetAsset() : nullptr;
    if (muscle == nullptr || muscle->m_Clip.IsNull())
    {
        // A human avatar stands in its default pose before the caller samples the clip's curves
        // the legacy way.
        if (motivo::AvatarIsHuman(avatarConstant))
        {
            motivo::memory::ChainedAllocator allocator(kSampleBlockSize);
            if (const motivo::ControllerConstant* controller = BuildSingleClipController(AnimatorStringToHash(clip.GetName()), allocator))
                WriteSampledHumanPose(nullptr, *avatarConstant, *controller, nullptr, nullptr, 0, time, GetTransform(), GetAvatarRoot(),
                                      AnimatorBoundValues(), m_HasTransformHierarchy, allocator);
        }
        return false;
    }
    // A human clip poses a human avatar's skeleton; on another avatar only its other curves act.
    const bool human = clip.GetAnimationType() == 3 && motivo::AvatarIsHuman(avatarConstant);

    motivo::memory::ChainedAllocator allocator(kSampleBlockSize);
    motivo::ControllerConstant* controller = BuildSingleClipController(AnimatorStringToHash(clip.GetName()), allocator);
    const PPtr<AnimationClip> clips[] = {PPtr<AnimationClip>(&clip)};
    AnimationSetBindings* set = controller ? CreateAnimationSetBindings(*controller, clips, 1, allocator) : nullptr;
    if (set == nullptr || set->animationSet == nullptr || set->animationSet->m_ClipCount == 0 || set->animationSet->m_ClipArray[0].m_Clip == nullptr)
        return false;
    const motivo::AnimationSet& animationSet = *set->animationSet;
    Transform& root = GetAvatarRoot();
    AnimatorBoundValues* bound = m_HasTransformHierarchy
                                     ? BindAnimationSetToTransforms(*set, root, avatarConstant, controller, m_AllowConstantClipSamplingOptimization, allocator)
                                     : BindAnimationSetToAvatar(*set, root, avatarConstant, controller, m_AllowConstantClipSamplingOptimization, allocator);
    if (bound == nullptr)
        return false;
    motivo::AnimationSetMemory* setMemory = motivo::CreateAnimationSetMemory(animationSet, bound->constantsPruned, allocator);
    motivo::ValueArray* values = motivo::BuildValueArray(*animationSet.m_ValueConstant, allocator);
    motivo::ValueMask* clipMask = motivo::BuildValueMask(*animationSet.m_ValueConstant, allocator);
    bool written = false;
    if (setMemory != nullptr && setMemory->m_ClipCount > 0 && setMemory->m_ClipMemories[0] != nullptr && values != nullptr && clipMask != nullptr &&
        bound->defaultValues != nullptr)
    {
        const motivo::AnimationSetClip& entry = animationSet.m_ClipArray[0];
        motivo::ClipSampleInput input;
        input.m_Time = time;
        motivo::EvaluateClip(*muscle->m_Clip, input, *setMemory->m_ClipMemories[0], *setMemory->m_ClipOutput);
        motivo::FillValueMask(*clipMask, false);
        motivo::CopyClipCurvesToValues(*bound->defaultValues, entry, setMemory->m_ClipOutput->m_Values.Get(),
                                       motivo::ClipSampledCurveCount(*muscle->m_Clip, *setMemory->m_ClipMemories[0]), animationSet.m_IntValueStride,
                                       *values, *clipMask);
        written = !human || WriteSampledHumanPose(muscle, *avatarConstant, *controller, setMemory->m_ClipMemories[0],
                                                  setMemory->m_ClipOutput->m_Values.Get(),
                                                  motivo::ClipSampledCurveCount(*muscle->m_Clip, *setMemory->m_ClipMemories[0]), time,
                                                  GetTransform(), root, *bound, m_HasTransformHierarchy, allocator);
        if (written)
        {
            WriteTransformValues(*bound, *values, nullptr);
            NotifyAnimatedTransforms(root, *bound, nullptr, false);
            WriteFloatValues(*bound, *values);
            WriteObjectReferenceValues(*bound, *values);
        }
    }
    // The bindings listen to the objects they bound: they let go before the blocks are freed.
    motivo::DestroyAnimationSetMemory(setMemory, allocator);
    DestroyAnimatorBoundValues(bound, allocator);
    DestroyAnimationSetBindings(set, allocator);
    return written;
}

void GameObjectSampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    if (Animator* animator = gameObject.GetComponent<Animator>())
        if (animator->SampleAnimation(clip, time))
            return;
    SampleClipCurves(gameObject, clip, time, wrapMode);
}
