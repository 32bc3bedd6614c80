#pragma once

// The component that plays a controller on its game object's hierarchy, retargeted through an
// avatar. It builds its per-animator evaluation records lazily from the two assets, drops them
// whenever either changes, is stepped and written by the animator manager every frame, and
// answers the parameter, layer and state operations scripts call between updates.
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "Animator/AvatarPlayback.h"
#include "Motivo/Memory/Allocator.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Behaviour.h"
#include "Scene/DependencyList.h"

#include <cstdint>
#include <string>
#include <vector>

class AnimationClip;
class Avatar;
class Renderer;
class RuntimeAnimatorController;
class Transform;
struct AnimationSetBindings;
struct AnimatorBoundValues;
struct AvatarSkeletonBinding;
struct ExposedTransformList;
namespace motivo
{
struct AnimationSetMemory;
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;
struct ControllerMemory;
struct SkeletonPose;
struct StateMachineConstant;
struct StateMachineMemory;
} // namespace motivo

// What every parameter operation answers.
enum AnimatorParameterResult
{
    kParameterOK = 0,
    kParameterTypeMismatch = 1,
    kParameterDoesNotExist = 2,
    kAnimatorNotBound = 3,
    kParameterIsControlledByCurve = 4,
    kAnimatorInPlaybackMode = 5,
};

// The CRC-32 of the name's UTF-8 bytes; null and empty names hash to 0.
uint32_t AnimatorStringToHash(const char* name);

struct AnimatorStateInfo
{
    int32_t nameHash = 0;
    int32_t pathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    int32_t tagHash = 0;
    bool loop = false;
};

struct AnimatorTransitionInfo
{
    int32_t nameHash = 0;
    int32_t userNameHash = 0;
    float normalizedTime = 0.0f;
};

// The weights of a target match: position per axis, rotation.
struct MatchTargetWeightMask
{
    Vector3f positionXYZWeight{1.0f, 1.0f, 1.0f};
    float rotationWeight = 0.0f;
};

struct AnimatorClipWeight
{
    AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

class Animator : public Behaviour
{
    ORBEL_CLASS(Animator, Behaviour, 95)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    Animator(MemoryLabel label, ObjectCreationMode mode);
    // The runtime set goes with Deactivate, or here when the animator was never deactivated.
    ~Animator() override;
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- Binding
    // Only on an active game object: the avatar half (a default avatar without one), then the
    // controller half when the controller has an animation set.
    void BuildRuntimeSet();
    // Tells the animator's event listeners (event 3), then frees the set.
    void ClearRuntimeSet();
    bool IsBound() const;
    // Bound, or bound by building now.
    bool EnsureBound();
    void Rebind();
    // Listed in the manager exactly while enabled with a controller.
    void UpdateRegistration();
    void OnTransformChanged(int flags);
    // The transform under which the avatar's skeleton paths resolve best; the animator's own
    // transform without an avatar skeleton or a better match.
    Transform& GetAvatarRoot();

    void SetController(RuntimeAnimatorController* controller);
    void SetAvatar(Avatar* avatar);
    RuntimeAnimatorController* GetController() const;
    Avatar* GetAvatar() const;
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode);
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode);
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    // Rebuilds the runtime set: without a hierarchy the pose is written into memory and onto
    // the exposed transforms only.
    void SetHasTransformHierarchy(bool has);
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    // The bound set's avatar constant (the default one without an avatar), building the set
    // first when asked and it has no memory; else the avatar's own constant, or null.
    const motivo::AvatarConstant* GetAvatarConstant(bool bindOnDemand);
    // The evaluated global pose of an animator without a transform hierarchy once a write has
    // filled it; null before.
    const motivo::SkeletonPose* GetGlobalSkeletonPose() const;
    bool IsVisible() const { return m_Visible; }
    // Culling mode 1: visible while a renderer at or below the animator is; any other mode:
    // always visible.
    void SetVisible(bool visible);
    void OnRendererEvent(Renderer& renderer, int event);
    const std::vector<Renderer*>& GetVisibilityRenderers() const { return m_VisibilityRenderers; }
    const AnimatorBoundValues* GetBoundValues() const { return m_BoundValues; }
    void InitVisibility();

    Vector3f GetRootPosition() const;
    Quaternionf GetRootRotation() const;
    void SetRootPosition(const Vector3f& position);
    // A zero quaternion is stored as the identity: normalising it would give NaN at every read.
    void SetRootRotation(const Quaternionf& rotation);
    // Null while unbound.
    const motivo::AvatarMemory* GetAvatarMemory() const { return m_AvatarMemory; }
    const motivo::AvatarOutput* GetAvatarOutput() const { return m_AvatarOutput; }
    Vector3f GetDeltaPosition() const { return m_DeltaPosition; }
    Quaternionf GetDeltaRotation() const { return m_DeltaRotation; }

    // ---- Stepping (the manager's passes)
    void PrepareStep(float dt);
    void EvaluateStep();
    // The events of the clips the last step played, from their first time to the second.
    void FireAnimationEvents();
    void ApplyRootMotion();
    void WriteValues();
    void FinishWrite();
    // Steps and writes this one animator at once.
    using Behaviour::Update;
    void Update(float deltaTime);

    // ---- Parameters and layers
    int SetFloat(uint32_t id, float value);
    int SetFloatDamp(uint32_t id, float value, float dampTime, float deltaTime);
    int GetFloat(uint32_t id, float& value);
    int SetBool(uint32_t id, bool value);
    int GetBool(uint32_t id, bool& value);
    int SetInteger(uint32_t id, int32_t value);
    int GetInteger(uint32_t id, int32_t& value);
    int SetTrigger(uint32_t id);
    int ResetTrigger(uint32_t id);
    int IsParameterControlledByCurve(uint32_t id);
    // The text of a failure code with the name in it; empty for codes without one.
    static std::string ParameterErrorText(int code, const std::string& name);
    static std::string ParameterErrorTextByHash(int code, uint32_t id);

    int GetLayerCount() const;
    bool ValidateLayerIndex(int layer) const;
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // ---- States
    bool GetAnimatorStateInfo(int layer, bool current, AnimatorStateInfo& info) const;
    bool GetAnimatorTransitionInfo(int layer, AnimatorTransitionInfo& info) const;
    bool GetAnimationClipState(int layer, bool current, std::vector<AnimatorClipWeight>& clips) const;
    bool IsInTransition(int layer) const;
    bool FindStateInLayers(uint32_t stateID, int& layer, int& stateIndex) const;
    // Stores a jump the next update carries out; −∞ as normalised time keeps a state that plays.
    void GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime);
    void Play(uint32_t stateID, int layer, float normalizedTime) { GotoState(layer, stateID, normalizedTime, 0.0f, 0.0f); }
    void CrossFade(uint32_t stateID, float duration, int layer, float normalizedTime) { GotoState(layer, stateID, normalizedTime, duration, 0.0f); }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);

    // ---- Human avatars: IK goals (0 left foot, 1 right foot, 2 left hand, 3 right hand), look-at,
    // body and target matching (AnimatorHuman.cpp). Meant for the "OnAnimatorIK" callback;
    // goals above 3 and targets above 5 are refused with an error, non-finite values logged
    // and ignored.
    // Whether the bound avatar constant is human (the script property asks the avatar asset).
    bool IsBoundHuman() const;
    Vector3f GetIKPosition(uint32_t goal) const;
    void SetIKPosition(uint32_t goal, const Vector3f& position);
    Quaternionf GetIKRotation(uint32_t goal) const;
    void SetIKRotation(uint32_t goal, const Quaternionf& rotation);
    float GetIKPositionWeight(uint32_t goal) const;
    void SetIKPositionWeight(uint32_t goal, float weight);
    float GetIKRotationWeight(uint32_t goal) const;
    void SetIKRotationWeight(uint32_t goal, float weight);
    void SetLookAtPosition(const Vector3f& position);
    void SetLookAtClampWeight(float weight);
    void SetLookAtBodyWeight(float weight);
    void SetLookAtHeadWeight(float weight);
    void SetLookAtEyesWeight(float weight);
    // The script form: (clamp, weight x body, weight x head, weight x eyes).
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight);
    Vector3f GetBodyPosition() const;
    void SetBodyPosition(const Vector3f& position);
    Quaternionf GetBodyRotation() const;
    void SetBodyRotation(const Quaternionf& rotation);
    void MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const MatchTargetWeightMask& mask, float startTime,
                     float targetTime);
    void InterruptMatchTarget(bool complete);
    bool IsMatchingTarget() const { return m_MatchStartTime >= 0.0f; }
    void SetTarget(int target, float targetTime);
    Vector3f GetTargetPosition() const { return m_TargetPosition; }
    Quaternionf GetTargetRotation() const;
    bool ShouldCompleteMatch() const;
    float GetFeetPivotActive() const;
    void SetFeetPivotActive(float value);
    bool GetStabilizeFeet() const;
    void SetStabilizeFeet(bool value);
    float GetPivotWeight() const;
    Vector3f GetPivotPosition() const { return m_PivotPosition; }
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;
    // The write pass's human steps: the blended pose to the human skeleton, the goals and the
    // skeleton into the avatar pose (each only while the pass asks for IK), "OnAnimatorIK".
    void RetargetPose();
    void EvaluateIK();
    void SendAnimatorIK(int layer);
    // Whether layer's IK pass runs this frame (below the layer count, its IK flag set).
    bool LayerHasIKPass(int layer) const;
    void SetWritePass(bool doIK, bool doWrite)
    {
        m_DoIK = doIK;
        m_DoWrite = doWrite;
    }

    // Manager bookkeeping.
    int32_t m_NormalListIndex = -1;
    int32_t m_PhysicsListIndex = -1;
    int32_t m_RecorderMode = 0;     // 0 normal, 1 playback, 2 recording
    float m_PlaybackDeltaTime = 0.0f; // what a jump to a recorded frame leaves for the next step
    // Playing a recording back, or scrubbing back through one while recording.
    bool IsPlayingBack() const { return m_RecorderMode == 1 || (m_RecorderMode == 2 && m_Speed < 0.0f); }

    // ---- Script properties (AnimatorProperties.cpp)
    // Takes effect at the next rebuild.
    void SetAllowConstantClipSamplingOptimization(bool allow) { m_AllowConstantClipSamplingOptimization = allow; }
    // False and ignored without memory; a rebuild sets it back to false.
    bool GetLayersAffectMassCenter() const;
    void SetLayersAffectMassCenter(bool affect);
    // 0 without an output root motion record.
    float GetGravityWeight() const;
    bool IsOptimizable() const { return GetAvatar() != nullptr; }
    // The avatar's answers; without one false, false and 1.
    bool IsHuman() const;
    bool HasRootMotion() const;
    float GetHumanScale() const;
    bool IsInManagerList() const { return m_NormalListIndex != -1 || m_PhysicsListIndex != -1; }
    // Whether scripts' failed parameter calls are logged as warnings.
    bool GetLogWarnings() const { return m_LogWarnings; }
    void SetLogWarnings(bool log) { m_LogWarnings = log; }
    bool GetFireEvents() const { return m_FireEvents; }
    void SetFireEvents(bool fire) { m_FireEvents = fire; }
    bool IsControlled() const { return false; }
    // "Not initialized" while unbound; else the clip count and the summed curve counts of the
    // controller's clip list.
    std::string GetStats();

    // ---- Bones (AnimatorUtility.cpp)
    // Whether the transform stands for a node of the avatar's skeleton: a node's transform below
    // the avatar root, or (optimised) an exposed transform of a node.
    bool IsBoneTransform(const Transform& transform) const;
    // The transform of a human bone (0-53); null for other ids, unmapped bones, or without a
    // bound human avatar.
    Transform* GetBoneTransform(int humanBone);

    // ---- Sampling one clip (AnimatorSampling.cpp)
    // Writes a generic clip's pose at the time (not wrapped) onto the hierarchy through a
    // throw-away one-clip controller; the animator's own set and state stay as they are. False
    // for other clips, which the caller samples by their curves.
    bool SampleAnimation(AnimationClip& clip, float time);

    // ---- Recording and playback (AnimatorRecording.cpp)
    // A count above 0 keeps that many newest frames (at most 10000), 0 or less keeps all.
    void StartRecording(int frameCount);
    void StopRecording() { m_RecorderMode = 0; }
    void StartPlayback();
    void StopPlayback() { m_RecorderMode = 0; }
    // −1 outside playback.
    float GetPlaybackTime() const { return m_RecorderMode == 1 ? m_PlaybackTime : -1.0f; }
    // Jumps there in playback; a time that is not finite is logged and ignored.
    void SetPlaybackTime(float time);
    float GetRecorderStartTime() const { return m_Recorder.StartTime(); }
    float GetRecorderStopTime() const { return m_Recorder.StopTime(); }
    const AvatarPlayback& GetRecorder() const { return m_Recorder; }
    // The write phase's hook: a frame while recording forwards.
    void RecordFrame(float dt);
    // The recorded frame at or before t becomes the memory; the next step advances it by the
    // rest of t.
    void JumpToPlaybackTime(float t);
    // The memory tree becomes one image (once; recording and playback keep it so).
    void MakeMemoryBlob();
    size_t GetMemoryBlobSize() const { return m_MemoryBlobSize; }

private:
    motivo::ControllerMemory* GetControllerMemory() const;
    void ReleaseRuntimeSet();
    int FindParameter(uint32_t id, bool setter, uint32_t type, int32_t& index);
    bool LayerStateMachine(int layer, const motivo::StateMachineConstant*& machine, motivo::StateMachineMemory*& memory) const;
    void BuildAvatarPart(motivo::AvatarConstant* constant);
    void BuildControllerPart(motivo::ControllerConstant* constant, AnimationSetBindings* set);
    Transform& GetTransform();
    void UnregisterRenderers();
    // Inside the step: the match's correction of the root motion, then the targets in the world.
    void UpdateTargetMatching();
    void PublishHumanTargets();

    bool m_Visible = false;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    bool m_ApplyRootMotion = true;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;
    float m_Speed = 1.0f;
    bool m_FireEvents = true;
    bool m_LogWarnings = true;

    motivo::memory::MotivoAllocator m_Allocator;
    motivo::AvatarConstant* m_AvatarConstant = nullptr;
    bool m_OwnsAvatarConstant = false;
    motivo::AvatarInput* m_AvatarInput = nullptr;
    motivo::AvatarOutput* m_AvatarOutput = nullptr;
    motivo::AvatarMemory* m_AvatarMemory = nullptr;
    motivo::AvatarWorkspace* m_AvatarWorkspace = nullptr;
    motivo::ControllerConstant* m_ControllerConstant = nullptr;
    motivo::AnimationSetMemory* m_AnimationSetMemory = nullptr;
    AnimatorBoundValues* m_BoundValues = nullptr;
    ExposedTransformList* m_ExposedTransforms = nullptr;
    AnimationSetBindings* m_AnimationSet = nullptr;
    Transform* m_AvatarRoot = nullptr;

    Vector3f m_DeltaPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_DeltaRotation{0.0f, 0.0f, 0.0f, 1.0f};
    float m_StepDeltaTime = 0.0f;

    AvatarPlayback m_Recorder{kMemAnimation};
    float m_PlaybackTime = 0.0f;
    size_t m_MemoryBlobSize = 0; // non-zero while the memory is one image of that size
    // Human write pass and target matching.
    AvatarSkeletonBinding* m_AvatarBinding = nullptr;
    bool m_DoIK = false;
    bool m_DoWrite = true;
    float m_MatchStartTime = -1.0f;
    int32_t m_MatchStateID = -1;
    Vector3f m_MatchTargetPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_MatchTargetRotation{0.0f, 0.0f, 0.0f, 1.0f};
    MatchTargetWeightMask m_MatchWeightMask;
    bool m_CompleteMatch = false;
    Vector3f m_TargetPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_TargetRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f m_PivotPosition{0.0f, 0.0f, 0.0f};

    std::vector<Renderer*> m_VisibilityRenderers;
    DependencyNode m_AvatarDependency;
    DependencyNode m_ControllerDependency;
};

ORBEL_DECLARE_CLASS_ENTRY(Animator);

class GameObject;
// Scripts' GameObject.SampleAnimation for animator clips: through the game object's animator
// when it takes the clip, else by the clip's curves.
void GameObjectSampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
