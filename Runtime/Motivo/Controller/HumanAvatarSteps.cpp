/*
 * Carries a blended human pose through to the avatar's skeleton. EvaluateAvatarIK turns the pose
 * into the human skeleton and, when foot IK is requested, limits the foot goals and raises their
 * weights; ApplyHumanGoals solves look-at and goals on that skeleton and then clears the weights;
 * WriteHumanSkeletonPose writes the result under the avatar. They need that order, since they pass
 * results along in the workspace's human poses and the goal array. The foot transforms in the
 * memory link one evaluation to the next: ApplyHumanGoals stores them and StabilizeFootGoal starts
 * from them.
 */
#include "Motivo/Controller/HumanAvatarSteps.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Human/HumanIK.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Human/HumanPoseToSkeleton.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Math/Vector3.h"
#include "Motivo/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace motivo
{
using namespace math;

namespace
{
constexpr float kHalfTurn = 1.57079632f;

bool HumanReady(const AvatarConstant& avatar, const AvatarWorkspace& workspace, const AvatarOutput& output)
{
    return AvatarIsHuman(&avatar) && workspace.m_HumanPoses[0] && workspace.m_HumanPoses[1] && workspace.m_HumanPoses[2] && output.m_BlendedPose &&
           output.m_MassCenterPose;
}

// The rotation vector of a unit quaternion: twice the half-angle arc tangents per axis.
float4 RotationVector(const float4& r)
{
    // Dividing by w gives q and -q the same vector. A w of 0 is replaced by a tiny value, so a
    // half turn about one axis comes out close to pi instead of dividing by zero.
    const float w = r.w == 0.0f ? 0.000001f : r.w;
    return {2.0f * std::atan(r.x / w), 2.0f * std::atan(r.y / w), 2.0f * std::atan(r.z / w), 0.0f};
}

// The inverse of RotationVector for one axis: the three half-angle tangents with w = 1, once
// normalised, give the quaternion back.
float HalfTangent(float angle) { return std::tan(std::clamp(angle * 0.5f, -kHalfTurn, kHalfTurn)); }
} // namespace

void EvaluateAvatarIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory, AvatarWorkspace& workspace,
                      const ControllerConstant* controller)
{
    if (!controller || !HumanReady(avatar, workspace, output))
        return;
    const xform avatarX = memory.m_AvatarX;
    HumanPose* second = nullptr;
    // The conversion below also takes the blended pose itself, so with two or more layers it is
    // given a separate copy as the second pose. With a single layer, or when layers affect the
    // mass centre, second stays null.
    if (input.m_LayersAffectMassCenter)
        HumanPoseCopy(*output.m_MassCenterPose, *output.m_BlendedPose, false);
    else if (controller->m_LayerCount >= 2 && workspace.m_ScratchHumanPose)
    {
        *workspace.m_ScratchHumanPose = *output.m_BlendedPose;
        second = workspace.m_ScratchHumanPose;
    }
    HumanPoseToSkeleton(*avatar.m_Human, *output.m_MassCenterPose, second, avatarX, *output.m_BlendedPose, *workspace.m_HumanPoses[0],
                        *workspace.m_HumanPoses[1]);
    if (workspace.m_FootIKRequested)
    {
        StabilizeFootGoal(true, avatar, input, memory, workspace, output);
        StabilizeFootGoal(false, avatar, input, memory, workspace, output);
    }
}

void StabilizeFootGoal(bool left, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory, AvatarWorkspace& workspace,
                       AvatarOutput& output)
{
    if (!AvatarIsHuman(&avatar) || !output.m_BlendedPose)
        return;
    const Human& human = *avatar.m_Human;
    HumanGoal& goal = output.m_BlendedPose->m_GoalArray[left ? 0 : 1];
    xform& foot = left ? memory.m_LeftFootX : memory.m_RightFootX;
    const float dt = input.m_DeltaTime;
    // Full weights make ApplyHumanGoals solve this foot even if the blended pose gave the goal no
    // weight.
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;

    if (input.m_StabilizeFeet && !memory.m_FirstEval)
    {
        const xform& target = goal.m_X;
        xform moved = foot;
        // A zero-time step has no speed to move by: the foot keeps its stored transform and
        // takes the goal only when already there.
        const bool step = dt > 0.0f;
        const float4 d = target.t - foot.t;
        const float distance = length3(d);
        const float4 turn = RotationVector(quatMul(quatConj(foot.q), target.q));
        const float angle = length3(turn);
        if (step)
        {
            const float rootSpeed = length3(workspace.m_NewAvatarX.t - memory.m_AvatarX.t) / dt;
            const float rootAngularSpeed = length3(RotationVector(quatMul(quatConj(memory.m_AvatarX.q), workspace.m_NewAvatarX.q))) / dt;
            float f = 1.0f;
            if (distance > 0.0f)
            {
                const float needed = distance / dt;
                // The foot may move as fast as avatar and foot together, with a dead zone at the
                // low end and double speed at the high end. At dt 0.02 a gap of 0.05 needs speed
                // 2.5: an allowed 0.08 becomes 0 and the foot stays planted, 0.8 gives f = 0.32
                // and, at scale 1, a step of 0.016, and 1.5 doubles to 3 and closes the gap.
                float allowed = rootSpeed + (left ? workspace.m_LeftFootSpeed : workspace.m_RightFootSpeed);
                allowed = allowed <= 0.1f ? 0.0f : (allowed > 1.0f ? 2.0f * allowed : allowed);
                f = std::min(allowed, needed) / needed;
            }
            moved.t = foot.t + quatMulVec(foot.q, foot.s * (f * quatMulVec(quatConj(foot.q), d)));
            moved.t.w = 0.0f;
            float4 p = quatMul(quatConj(foot.q), target.q);
            if (angle > 0.0f)
            {
                const float needed = angle / dt;
                // The same scheme in radians per second: at dt 0.02 a turn of 0.1 needs 5, so an
                // allowed 1 gives k = 0.2 and a turn of 0.02.
                float allowed = rootAngularSpeed + (left ? workspace.m_LeftFootAngularSpeed : workspace.m_RightFootAngularSpeed);
                allowed = allowed <= 0.17453292f ? 0.0f : (allowed > 1.7453293f ? 2.0f * allowed : allowed);
                const float k = std::min(allowed, needed) / needed;
                p = normalize(float4{HalfTangent(k * turn.x), HalfTangent(k * turn.y), HalfTangent(k * turn.z), 1.0f});
            }
            moved.q = normalize(quatMul(foot.q, p));
        }
        else if (distance == 0.0f && angle == 0.0f)
            moved.q = target.q;
        moved.s = foot.s;
        foot = moved;
        goal.m_X = moved;
    }

    // Feet spacing, always: the feet moved apart along their own sideways axis, kept level.
    float4 h = quatMulVec(goal.m_X.q, float4{0.0f, 0.0f, (left ? -1.0f : 1.0f) * human.m_Scale * human.m_FeetSpacing, 0.0f});
    h.y = 0.0f;
    goal.m_X.t = goal.m_X.t + memory.m_AvatarX.s * h;
    goal.m_X.t.w = 0.0f;
}

void ApplyHumanGoals(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory, AvatarWorkspace& workspace,
                     const ControllerConstant* controller)
{
    if (!controller || !HumanReady(avatar, workspace, output))
        return;
    HumanPose& pose = *output.m_BlendedPose;
    const float4 look = pose.m_LookAtWeight;
    bool active = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const HumanGoal& goal : pose.m_GoalArray)
        active = active || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    const Human& human = *avatar.m_Human;
    workspace.m_HumanPoses[0]->m_X[0] = pose.m_RootX;
    if (active)
    {
        SkeletonPoseComputeGlobal(*human.m_Skeleton, *workspace.m_HumanPoses[0], *workspace.m_HumanPoses[1]);
        HumanSolveIK(human, pose, *workspace.m_HumanPoses[0], *workspace.m_HumanPoses[1], *workspace.m_HumanPoses[2]);
    }
    // Stored even when nothing was solved, so that the next stabilising step starts from the goals
    // of this one.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    // Cleared after use, so that a weight acts for one evaluation and has to be set again for the
    // next.
    pose.m_LookAtWeight = float4{};
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}

void WriteHumanSkeletonPose(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory, AvatarWorkspace& workspace)
{
    if (!HumanReady(avatar, workspace, output) || !output.m_SkeletonPoseOutput || avatar.m_AvatarSkeleton.IsNull() ||
        avatar.m_AvatarSkeletonPose.IsNull() || avatar.m_HumanSkeletonIndexCount == 0)
        return;
    const Human& human = *avatar.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    SkeletonPose& human1 = *workspace.m_HumanPoses[1];
    SkeletonPose& out = *output.m_SkeletonPoseOutput;
    const int32_t r = avatar.m_HumanSkeletonIndexArray[0];
    // The twist is applied to a copy, which leaves the solved pose in m_HumanPoses[0] as it was.
    SkeletonPoseCopy(*workspace.m_HumanPoses[0], human1);
    HumanApplyTwist(human, human1, *workspace.m_HumanPoses[2]);
    // Starting from the avatar's stored pose gives nodes without a human counterpart a value,
    // since the indexed copy at the end does not reach them.
    SkeletonPoseCopy(*avatar.m_AvatarSkeletonPose, out);
    out.m_X[0] = memory.m_AvatarX;
    if (r >= 0)
    {
        // The human root's avatar node placed from the avatar root down, then expressed back in
        // its parent so that the human skeleton hangs under it.
        SkeletonPoseComputeGlobalNode(avatarSkeleton, out, out, r, 0);
        if (humanSkeleton.m_Count > 1)
            SkeletonPoseComputeGlobalNode(humanSkeleton, human1, human1, 1, 0);
        // Node 1 was made global under the old root, so taking it back to local under the new root
        // keeps it where it stood.
        human1.m_X[0] = out.m_X[uint32_t(r)];
        SkeletonPoseComputeLocalChain(avatarSkeleton, out, out, r, 0);
        if (humanSkeleton.m_Count > 1)
            SkeletonPoseComputeLocalChain(humanSkeleton, human1, human1, 1, 0);
        // By now the avatar node is local again, and the human root takes that value so that the
        // indexed copy writes it back unchanged.
        human1.m_X[0] = out.m_X[uint32_t(r)];
    }
    const uint32_t count = std::min(avatar.m_HumanSkeletonIndexCount, human1.m_Count);
    // Nodes without an avatar node (-1) are skipped by the indexed copy.
    SkeletonPoseCopyIndexed(human1, out, count, avatar.m_HumanSkeletonIndexArray.Get());
}
} // namespace motivo
