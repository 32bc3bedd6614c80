// The human side of the Animator: the IK goals, look-at and body of the pose the IK pass
// applies, target matching and its correction of the root motion, the feet and pivot settings,
// and the write pass's human steps with the "OnAnimatorIK" callback.
#include "Animator/Animator.h"

#include "Animator/AnimatorBindings.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Controller/HumanAvatarSteps.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/RootMotion/RootMotionRecord.h"
#include "Motivo/StateMachine/StateMachine.h"

#include "Foundation/Logging/LogAssert.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using motivo::math::float4;
using motivo::math::xform;

// The game object's message-interest bit of a script that handles "OnAnimatorIK".
constexpr uint32_t kInterestAnimatorIK = 0x80;
constexpr uint32_t kGoalCount = 4;
// Targets run from 0 to 5: 0 is the root itself, 1 the body, and 2 to 5 are the four goals, so
// target 4 is goal 2. UpdateTargetMatching and GetTargetRotation both subtract 2 to get the goal.
constexpr uint32_t kTargetCount = 6;

float4 HumanLanes(const Vector3f& v) { return {v.x, v.y, v.z, 0.0f}; }
float4 HumanLanes(const Quaternionf& q) { return {q.x, q.y, q.z, q.w}; }
Vector3f HumanVector(const float4& v) { return {v.x, v.y, v.z}; }
Quaternionf HumanQuaternion(const float4& q) { return {q.x, q.y, q.z, q.w}; }

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector3f& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const Quaternionf& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// Scripts' values reach the pose only when finite: one NaN would spread over the whole pose.
template<class T> bool CheckFinite(const T& value, const char* operation)
{
    if (Finite(value))
        return true;
    ErrorString((std::string("Animator.") + operation + ": the value is not a finite number").c_str());
    return false;
}

// The index is unsigned, so a negative number converted to it becomes huge and fails the same
// test. Getters and setters both test the goal first, so a bad index is logged even when there is
// no pose to read or write.
bool ValidGoal(uint32_t goal)
{
    if (goal < kGoalCount)
        return true;
    ErrorString("Invalid Goal Index");
    return false;
}

// A zero rotation stands for no rotation: normalising it would give NaN.
float4 RotationOrIdentity(const Quaternionf& q) { return motivo::math::quatNormalizeSafe(HumanLanes(q)); }
} // namespace

bool Animator::IsBoundHuman() const { return motivo::AvatarIsHuman(m_AvatarConstant); }

// ---- Goals

Vector3f Animator::GetIKPosition(uint32_t goal) const
{
    if (!ValidGoal(goal) || !m_AvatarMemory || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return {0.0f, 0.0f, 0.0f};
    return HumanVector(m_AvatarOutput->m_BlendedPose->m_GoalArray[goal].m_X.t);
}

void Animator::SetIKPosition(uint32_t goal, const Vector3f& position)
{
    if (!ValidGoal(goal) || !CheckFinite(position, "SetIKPosition") || !m_AvatarMemory || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return;
    m_AvatarOutput->m_BlendedPose->m_GoalArray[goal].m_X.t = HumanLanes(position);
}

Quaternionf Animator::GetIKRotation(uint32_t goal) const
{
    if (!ValidGoal(goal) || !m_AvatarMemory || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return Quaternionf::identity();
    const float4 g = m_AvatarOutput->m_BlendedPose->m_GoalArray[goal].m_X.q;
    // The pose keeps a goal's rotation without its axis rotation. It is multiplied on the right
    // here, and SetIKRotation multiplies by the conjugate, so a rotation that was set reads back
    // the same up to its length. The two must change together.
    return HumanQuaternion(motivo::math::quatNormalizeSafe(motivo::math::quatMul(g, motivo::GoalAxisRotation(int32_t(goal)))));
}

void Animator::SetIKRotation(uint32_t goal, const Quaternionf& rotation)
{
    if (!ValidGoal(goal) || !CheckFinite(rotation, "SetIKRotation") || !m_AvatarMemory || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return;
    // A zero rotation has to become the identity before the product below, whose plain normalize
    // would otherwise divide by a zero length.
    const float4 r = RotationOrIdentity(rotation);
    m_AvatarOutput->m_BlendedPose->m_GoalArray[goal].m_X.q =
        motivo::math::normalize(motivo::math::quatMul(r, motivo::math::quatConj(motivo::GoalAxisRotation(int32_t(goal)))));
}

namespace
{
// Null when the memory, the output or the pose in it is absent. The weight helpers below take that
// null as "no pose": the getter gives 0 and the setter does nothing.
motivo::HumanPose* BlendedPose(const motivo::AvatarMemory* memory, const motivo::AvatarOutput* output)
{
    return memory && output ? output->m_BlendedPose : nullptr;
}

// The member pointer picks the position or the rotation weight, so one body serves both kinds.
float GoalWeight(const motivo::HumanPose* pose, uint32_t goal, float motivo::HumanGoal::*weight)
{
    return ValidGoal(goal) && pose ? pose->m_GoalArray[goal].*weight : 0.0f;
}

// The weight is stored as given, without a clamp to the range 0 to 1.
void SetGoalWeight(motivo::HumanPose* pose, uint32_t goal, float motivo::HumanGoal::*weight, float value, const char* operation)
{
    if (ValidGoal(goal) && CheckFinite(value, operation) && pose)
        pose->m_GoalArray[goal].*weight = value;
}
} // namespace

float Animator::GetIKPositionWeight(uint32_t goal) const { return GoalWeight(BlendedPose(m_AvatarMemory, m_AvatarOutput), goal, &motivo::HumanGoal::m_WeightT); }

void Animator::SetIKPositionWeight(uint32_t goal, float weight)
{
    SetGoalWeight(BlendedPose(m_AvatarMemory, m_AvatarOutput), goal, &motivo::HumanGoal::m_WeightT, weight, "SetIKPositionWeight");
}

float Animator::GetIKRotationWeight(uint32_t goal) const { return GoalWeight(BlendedPose(m_AvatarMemory, m_AvatarOutput), goal, &motivo::HumanGoal::m_WeightR); }

void Animator::SetIKRotationWeight(uint32_t goal, float weight)
{
    SetGoalWeight(BlendedPose(m_AvatarMemory, m_AvatarOutput), goal, &motivo::HumanGoal::m_WeightR, weight, "SetIKRotationWeight");
}

// ---- Look-at

void Animator::SetLookAtPosition(const Vector3f& position)
{
    if (!CheckFinite(position, "SetLookAtPosition") || !m_AvatarMemory || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return;
    m_AvatarOutput->m_BlendedPose->m_LookAtPosition = HumanLanes(position);
}

namespace
{
// The four look-at weights share one float4: x is the clamp, y the body, z the head and w the
// eyes. The member pointer picks the lane, and the other three keep their values.
void SetLookAtLane(motivo::AvatarMemory* memory, motivo::AvatarOutput* output, float float4::*lane, float weight, const char* operation)
{
    if (!CheckFinite(weight, operation) || !memory || !output || !output->m_BlendedPose)
        return;
    output->m_BlendedPose->m_LookAtWeight.*lane = weight;
}
} // namespace

void Animator::SetLookAtClampWeight(float weight) { SetLookAtLane(m_AvatarMemory, m_AvatarOutput, &float4::x, weight, "SetLookAtClampWeight"); }
void Animator::SetLookAtBodyWeight(float weight) { SetLookAtLane(m_AvatarMemory, m_AvatarOutput, &float4::y, weight, "SetLookAtBodyWeight"); }
void Animator::SetLookAtHeadWeight(float weight) { SetLookAtLane(m_AvatarMemory, m_AvatarOutput, &float4::z, weight, "SetLookAtHeadWeight"); }
void Animator::SetLookAtEyesWeight(float weight) { SetLookAtLane(m_AvatarMemory, m_AvatarOutput, &float4::w, weight, "SetLookAtEyesWeight"); }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight)
{
    // The overall weight is folded into the three parts and is not kept: 0.5 with a body weight of
    // 0.4 stores 0.2. The clamp weight is a limit of its own and is not scaled. Each lane is
    // checked by itself after the product, so one that is refused leaves its old value while the
    // others are still written.
    SetLookAtBodyWeight(weight * bodyWeight);
    SetLookAtHeadWeight(weight * headWeight);
    SetLookAtEyesWeight(weight * eyesWeight);
    SetLookAtClampWeight(clampWeight);
}

// ---- Body

Vector3f Animator::GetBodyPosition() const
{
    // Unlike the goals, the body also asks for a human avatar; for others the getters give zero or
    // the identity and the setters do nothing.
    if (!m_AvatarMemory || !IsBoundHuman() || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return {0.0f, 0.0f, 0.0f};
    return HumanVector(m_AvatarOutput->m_BlendedPose->m_RootX.t);
}

void Animator::SetBodyPosition(const Vector3f& position)
{
    if (!CheckFinite(position, "bodyPosition") || !m_AvatarMemory || !IsBoundHuman() || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return;
    m_AvatarOutput->m_BlendedPose->m_RootX.t = HumanLanes(position);
}

Quaternionf Animator::GetBodyRotation() const
{
    if (!m_AvatarMemory || !IsBoundHuman() || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return Quaternionf::identity();
    // Normalised on reading because SetBodyRotation keeps the length it was given: (0, 0, 0, 2)
    // reads back as (0, 0, 0, 1).
    return HumanQuaternion(motivo::math::quatNormalizeSafe(m_AvatarOutput->m_BlendedPose->m_RootX.q));
}

void Animator::SetBodyRotation(const Quaternionf& rotation)
{
    if (!CheckFinite(rotation, "bodyRotation") || !m_AvatarMemory || !IsBoundHuman() || !m_AvatarOutput || !m_AvatarOutput->m_BlendedPose)
        return;
    // Stored as given, but a zero rotation is the identity.
    const bool zero = rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 0.0f;
    m_AvatarOutput->m_BlendedPose->m_RootX.q = zero ? float4{0.0f, 0.0f, 0.0f, 1.0f} : HumanLanes(rotation);
}

// ---- Target matching

void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const MatchTargetWeightMask& mask, float start,
                           float targetTime)
{
    if (uint32_t(target) >= kTargetCount)
    {
        ErrorString("Invalid Target Index");
        return;
    }
    if (!CheckFinite(position, "MatchTarget") || !CheckFinite(rotation, "MatchTarget") || !CheckFinite(start, "MatchTarget") ||
        !CheckFinite(targetTime, "MatchTarget") || !Finite(mask.positionXYZWeight) || !Finite(mask.rotationWeight))
        return;
    // A match already running is not replaced: it has to end or be interrupted first. None starts
    // during a transition on layer 0 either, since ShouldCompleteMatch would end it at the next
    // update.
    if (IsMatchingTarget() || !m_AvatarMemory || !GetControllerMemory() || IsInTransition(0))
        return;
    const motivo::StateMachineConstant* machine;
    motivo::StateMachineMemory* memory;
    if (!LayerStateMachine(0, machine, memory))
        return;
    // State time counts in loops: 2.4 is 40% into the third pass. The caller's start and target
    // times are fractions of one pass, so they are moved onto the current one by adding the whole
    // part.
    const float c = memory->m_CurrentStatePreviousTime;
    const float whole = std::trunc(c);
    const float fraction = c - whole;
    float startAt = whole + start;
    float targetAt = whole + targetTime;
    // At time 2.4, a window of 0.2 to 0.7 is already open, so it becomes 2.4 to 2.7. A window of
    // 0.2 to 0.3 has passed and moves to the next loop, 3.2 to 3.3. One that is still ahead keeps
    // its start.
    if (fraction > start)
    {
        if (fraction < targetTime)
            startAt = whole + fraction;
        else
        {
            startAt += 1.0f;
            targetAt += 1.0f;
        }
    }
    AnimatorStateInfo info;
    GetAnimatorStateInfo(0, true, info);
    // A state that does not loop gets no second chance. At time 0.8 the window 0.2 to 0.7 was
    // moved to start at 1.2, which is past 0.7, so the request is dropped before any match field
    // is written.
    if (!info.loop && startAt > targetTime)
        return;
    m_MatchWeightMask = mask;
    m_MatchStartTime = startAt;
    m_MatchStateID = info.nameHash;
    m_MatchTargetPosition = position;
    const float length2 = rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    m_MatchTargetRotation = length2 > 0.0f ? rotation : Quaternionf::identity();
    m_AvatarInput->m_TargetIndex = target;
    // A target earlier than the start means the next loop: a start of 0.8 with a target of 0.2
    // ends at 1.2, so the time left stays positive while the window opens.
    m_AvatarInput->m_TargetNormalizedTime = targetAt < startAt ? targetAt + 1.0f : targetAt;
}

void Animator::InterruptMatchTarget(bool complete)
{
    if (complete)
    {
        // Only a flag: the match stays active until the next UpdateTargetMatching takes the whole
        // remaining correction in one step and clears it. Without complete, the match is dropped
        // here and what was corrected so far stays.
        m_CompleteMatch = true;
        return;
    }
    m_MatchStartTime = -1.0f;
    m_MatchStateID = -1;
}

bool Animator::ShouldCompleteMatch() const
{
    if (!IsMatchingTarget())
        return false;
    // The match belongs to one state on layer 0. Leaving it, by a transition or by a change of
    // state, ends the match, as does losing the controller or the state info it is checked
    // against.
    if (IsInTransition(0))
        return true;
    AnimatorStateInfo info;
    if (!GetControllerMemory() || !GetAnimatorStateInfo(0, true, info))
        return true;
    return info.nameHash != m_MatchStateID && info.pathHash != m_MatchStateID;
}

void Animator::SetTarget(int target, float targetTime)
{
    if (uint32_t(target) >= kTargetCount)
    {
        ErrorString("Invalid Target Index");
        return;
    }
    if (!CheckFinite(targetTime, "SetTarget") || !m_AvatarMemory || !GetControllerMemory())
        return;
    // A match keeps its target index and time in the same avatar input fields, so writing them
    // here would redirect it midway.
    if (IsMatchingTarget())
    {
        ErrorString("Calling Animator::SetTarget while already Matching Target does not have any effect");
        return;
    }
    m_AvatarInput->m_TargetIndex = target;
    m_AvatarInput->m_TargetNormalizedTime = targetTime;
}

Quaternionf Animator::GetTargetRotation() const
{
    // Only the goals, targets 2 to 5, carry an axis rotation; the root and the body are returned
    // as published.
    if (!m_AvatarInput || m_AvatarInput->m_TargetIndex < 2 || m_AvatarInput->m_TargetIndex > 5)
        return m_TargetRotation;
    const float4 axis = motivo::math::normalize(motivo::GoalAxisRotation(m_AvatarInput->m_TargetIndex - 2));
    return HumanQuaternion(motivo::math::quatMul(HumanLanes(m_TargetRotation), axis));
}

void Animator::UpdateTargetMatching()
{
    // Comes first because the flag decides below both the share of the error taken and where the
    // matched part is read from.
    if (ShouldCompleteMatch())
        m_CompleteMatch = true;
    if (!m_AvatarMemory || !GetControllerMemory() || !IsMatchingTarget() || !m_AvatarOutput->m_RootMotion)
        return;
    // A duration of 1 keeps the division below valid when layer 0 gives no state.
    float t = 0.0f, d = 1.0f;
    const motivo::StateMachineConstant* machine;
    motivo::StateMachineMemory* memory;
    if (m_ControllerConstant->m_LayerCount > 0 && LayerStateMachine(0, machine, memory))
    {
        t = memory->m_CurrentStatePreviousTime;
        d = memory->m_CurrentStateDuration;
    }
    if (t < m_MatchStartTime)
        return;
    // The share of the error to remove now is this step's progress over the progress left. At time
    // 0.5 with target 0.9, a step of 0.1 s in a 1 s state takes 0.1 / 0.4 = 0.25. The next takes
    // 0.1 / 0.3, and the last takes all of it, so the correction is spread evenly. At or past the
    // target time the share is 1.
    const float left = m_AvatarInput->m_TargetNormalizedTime - t;
    float f = left > 0.0f ? (m_AvatarInput->m_DeltaTime / d) / left : 1.0f;
    // No time and no duration (0 / 0) is no progress.
    f = m_CompleteMatch ? 1.0f : (std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f));

    motivo::RootMotionRecord& motion = *m_AvatarOutput->m_RootMotion;
    const int32_t target = m_AvatarInput->m_TargetIndex;
    // The matched part relative to the root. Normally this is the record's target transform; a
    // match being completed uses the part's place in the blended pose instead, if there is one.
    // For target 0 that is the identity, so the root itself lands on the match position.
    xform part = motion.m_TargetX;
    if (m_CompleteMatch && m_AvatarOutput->m_BlendedPose)
    {
        const motivo::HumanPose& pose = *m_AvatarOutput->m_BlendedPose;
        if (target == 0)
            part = xform();
        else if (target == 1)
            part = pose.m_RootX;
        else if (target >= 2 && target <= 5)
            part = pose.m_GoalArray[target - 2].m_X;
    }
    // Brings a goal's rotation into the same convention as GetIKRotation, the one the caller's
    // match rotation is compared in below.
    if (target >= 2 && target <= 5)
        part.q = motivo::math::quatMul(part.q, motivo::GoalAxisRotation(target - 2));

    using namespace motivo::math;
    const float scale = m_AvatarConstant->m_Human->m_Scale;
    const xform& x = m_AvatarMemory->m_AvatarX;
    xform& dx = motion.m_DX;
    xform predicted;
    // Where the root would stand after this step's uncorrected motion. The delta's translation is
    // in units of the human scale, hence the factor here and the 1 / scale on the way back.
    predicted.t = x.t + quatMulVec(x.q, dx.t * x.s * scale);
    predicted.q = normalize(quatMul(x.q, dx.q));
    predicted.s = x.s * dx.s;
    // The error is measured in the predicted root's space: the match position relative to that
    // root, less the part's own offset. It is zero when the part would already land on the target.
    const float4 e = quatMulVec(quatConj(predicted.q), HumanLanes(m_MatchTargetPosition) - predicted.t) / predicted.s - part.t;
    const float4 weights = HumanLanes(m_MatchWeightMask.positionXYZWeight);
    // The delta is expressed in the root's frame before the step, so the error is turned by the
    // delta's rotation and scaled by its scale. This must use dx.q before it is replaced below.
    // The mask's position weights act along the predicted root's axes, not the world's.
    float4 step = quatMulVec(dx.q, e * (1.0f / scale) * f * weights * dx.s);
    dx.t = dx.t + step;
    dx.t.w = 0.0f;
    const float4 w = normalize(quatMul(predicted.q, part.q));
    // The world rotation that would turn the part from its predicted rotation to the wanted one.
    float4 r = quatMul(HumanLanes(m_MatchTargetRotation), quatConj(w));
    // A quaternion and its negation are the same rotation. With w positive the blend from the
    // identity goes the short way round; with w near -1 it would pass close to zero length.
    if (r.w < 0.0f)
        r = -r;
    const float4 identity = quatIdentity();
    // A normalised linear blend: a share of 0 gives the identity and leaves the predicted
    // rotation, a share of 1 at full weight gives all of r.
    const float4 rw = normalize(identity + (f * m_MatchWeightMask.rotationWeight) * (r - identity));
    const float4 root = normalize(quatMul(rw, predicted.q));
    // The corrected world rotation goes back to a delta from the current root, so whatever applies
    // the root motion applies the correction with it.
    dx.q = normalize(quatMul(quatConj(x.q), root));
    // The whole error has been taken, so the match ends; these are the values InterruptMatchTarget
    // also leaves.
    if (f >= 1.0f)
    {
        m_MatchStartTime = -1.0f;
        m_MatchStateID = -1;
    }
}

void Animator::PublishHumanTargets()
{
    using namespace motivo::math;
    if (!m_AvatarMemory || !m_AvatarOutput->m_RootMotion)
        return;
    // The target and the pivot are relative to the avatar's root; its rotation, scale and position
    // take them to the world. GetTargetRotation adds the goal's axis rotation later, so it must
    // not be added here as well.
    const xform& x = m_AvatarMemory->m_AvatarX;
    const xform& target = m_AvatarOutput->m_RootMotion->m_TargetX;
    m_TargetPosition = HumanVector(x.t + quatMulVec(x.q, target.t * x.s));
    m_TargetRotation = HumanQuaternion(normalize(quatMul(x.q, target.q)));
    m_PivotPosition = HumanVector(x.t + quatMulVec(x.q, m_AvatarMemory->m_Pivot * x.s));
}

// ---- Feet and pivot

float Animator::GetFeetPivotActive() const { return m_AvatarMemory && m_AvatarInput ? m_AvatarInput->m_FeetPivotActive : 0.0f; }

void Animator::SetFeetPivotActive(float value)
{
    if (CheckFinite(value, "feetPivotActive") && m_AvatarMemory && m_AvatarInput)
        m_AvatarInput->m_FeetPivotActive = value;
}

bool Animator::GetStabilizeFeet() const { return m_AvatarMemory && m_AvatarInput && m_AvatarInput->m_StabilizeFeet; }

void Animator::SetStabilizeFeet(bool value)
{
    if (m_AvatarMemory && m_AvatarInput)
        m_AvatarInput->m_StabilizeFeet = value;
}

float Animator::GetPivotWeight() const { return m_AvatarMemory ? m_AvatarMemory->m_PivotWeight : 0.0f; }

float Animator::GetLeftFeetBottomHeight() const { return IsBoundHuman() ? motivo::HumanGetFootHeight(*m_AvatarConstant->m_Human, true) : 0.0f; }

float Animator::GetRightFeetBottomHeight() const { return IsBoundHuman() ? motivo::HumanGetFootHeight(*m_AvatarConstant->m_Human, false) : 0.0f; }

// ---- The write pass's human steps

void Animator::RetargetPose()
{
    // RunHumanPasses runs this once, before the first EvaluateIK. The passes after each layer's
    // "OnAnimatorIK" repeat only EvaluateIK and the write, so no retarget comes between a script's
    // goals and their use.
    if (m_DoIK && IsBound() && IsBoundHuman())
        motivo::EvaluateAvatarIK(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, m_ControllerConstant);
}

void Animator::EvaluateIK()
{
    if (!m_DoIK || !IsBound() || !IsBoundHuman())
        return;
    // The goals change the human pose, and the skeleton pose is then written from the result, so
    // the order matters. This runs as a job alongside other animators and works on this one's own
    // avatar data.
    motivo::ApplyHumanGoals(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, m_ControllerConstant);
    motivo::WriteHumanSkeletonPose(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace);
}

bool Animator::LayerHasIKPass(int layer) const
{
    // RunHumanPasses goes up to the highest layer count among all its animators, so a layer past
    // this controller's end is an ordinary case and answers false. IsBound is tested first because
    // the controller constant is read after it.
    return IsBound() && layer >= 0 && uint32_t(layer) < m_ControllerConstant->m_LayerCount && m_ControllerConstant->m_LayerArray[layer]->m_IKPass;
}

void Animator::SendAnimatorIK(int layer)
{
    GameObject* object = GetGameObjectPtr();
    // The interest bit spares the send when no script on the object handles the message. It is
    // sent from the pass's own loop, between jobs, so scripts can change the goals before the next
    // EvaluateIK.
    if (object == nullptr || !(object->GetMessageInterest() & kInterestAnimatorIK))
        return;
    MessageData data(kMessageParamInt, layer);
    object->SendMessageToComponents(kOnAnimatorIK, data);
}
