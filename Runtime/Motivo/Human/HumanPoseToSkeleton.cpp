/*
 * Turns a muscle pose into a local skeleton pose, with the root and goals scaled to the human and
 * placed by a given transform. Muscles of unmapped bones are first folded into a neighbour, then
 * each mapped bone's muscles are set on a copy of the human's stored skeleton pose. The global
 * pose computed from that yields the mass centre and body orientation, and the hips are rewritten
 * relative to them so that node 0 can carry the body transform. The order matters, as each step
 * reads what the one before wrote.
 */
#include "Motivo/Human/HumanPoseToSkeleton.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Human/HumanBoneIds.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Skeleton/SkeletonDoF.h"

namespace motivo
{
using namespace math;

namespace
{

bool BoneMapped(const Human& human, int32_t bone) { return human.m_HumanBoneIndex[bone] >= 0; }

// dof[to + i] += dof[from + i] for i < 3, the source cleared.
void MoveDoF(float* dof, int32_t to, int32_t from)
{
    for (int32_t i = 0; i < 3; ++i)
    {
        dof[to + i] += dof[from + i];
        dof[from + i] = 0.0f;
    }
}

// A shoulder's down-up and front-back muscles handed to the arm by the share they move it.
void MoveShoulderDoF(float* dof, int32_t shoulder, int32_t arm)
{
    // A down-up value of 0.4 on the shoulder adds 0.06 to the arm.
    dof[arm] += 0.15f * dof[shoulder];
    dof[arm + 1] += 0.28125f * dof[shoulder + 1];
    dof[shoulder] = dof[shoulder + 1] = 0.0f;
}

float MuscleOrZero(const float* muscles, int32_t muscle) { return muscle >= 0 ? muscles[muscle] : 0.0f; }
} // namespace

// Changes the pose in place, so HumanPoseToSkeleton runs it on its output copy. The sources are
// cleared, so a second run adds nothing. Neck goes to head, chest to spine, and each shoulder to
// its upper arm.
void HumanFixMissingDoF(const Human& human, HumanPose& pose)
{
    float* dof = pose.m_DoFArray;
    if (!BoneMapped(human, bone::kNeck))
        MoveDoF(dof, 9, 6);
    if (!BoneMapped(human, bone::kChest))
        MoveDoF(dof, 0, 3);
    if (!BoneMapped(human, bone::kLeftShoulder))
        MoveShoulderDoF(dof, 34, 36);
    if (!BoneMapped(human, bone::kRightShoulder))
        MoveShoulderDoF(dof, 43, 45);
}

void HumanApplyBoneMuscles(const Human& human, const float* bodyMuscles, SkeletonPose& local, int32_t bone)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    if (node < 0)
        return;
    // An axis for which the bone has no muscle gets a negative index and so a zero.
    const float4 dof{MuscleOrZero(bodyMuscles, BodyMuscleFromBone(bone, 0)), MuscleOrZero(bodyMuscles, BodyMuscleFromBone(bone, 1)),
                     MuscleOrZero(bodyMuscles, BodyMuscleFromBone(bone, 2)), 0.0f};
    SkeletonSetDoF(*human.m_Skeleton, local, dof, node);
}

void HandApplyMuscles(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose, SkeletonPose& local)
{
    for (int32_t b = 0; b < kHumanHandBoneCount; ++b)
    {
        const int32_t node = hand.m_HandBoneIndex[b];
        if (node < 0)
            continue;
        // Finger bones take muscles on the second and third axes; the first stays zero.
        const float4 dof{0.0f, MuscleOrZero(handPose.m_DoFArray, HandMuscleFromBone(b, 1)), MuscleOrZero(handPose.m_DoFArray, HandMuscleFromBone(b, 2)),
                         0.0f};
        SkeletonSetDoF(skeleton, local, dof, node);
    }
}

void HumanApplyMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    // Starts after bone 0, the hips, which HumanPoseToSkeleton places from the body frame.
    for (int32_t b = 1; b < kHumanBoneCount; ++b)
        HumanApplyBoneMuscles(human, pose.m_DoFArray, local, b);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandApplyMuscles(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandApplyMuscles(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, local);
}

void HumanPoseToSkeleton(const Human& human, const HumanPose& pose, const HumanPose* secondPose, const xform& x, HumanPose& out,
                         SkeletonPose& local, SkeletonPose& global)
{
    // The look-at and goal weights are not copied, so out keeps what the caller put there.
    HumanPoseCopy(out, pose, false);
    const float4 scale{human.m_Scale, human.m_Scale, human.m_Scale, human.m_Scale};
    // Scaled before x is applied, so x's own translation is not scaled: at scale 1.2 a position
    // (0, 1, 0) becomes (0, 1.2, 0) and is then moved by x.
    out.m_RootX.t = out.m_RootX.t * scale;
    out.m_RootX = xformMul(x, out.m_RootX);
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        // Goals follow the second pose when there is one, while the root stays with the first.
        xform goal = (secondPose ? *secondPose : pose).m_GoalArray[g].m_X;
        goal.t = goal.t * scale;
        goal = xformMul(x, goal);
        if (g < 2)
        {
            // Foot goals stand on the sole; the foot bone sits the foot's height above it.
            xform ankle;
            // Applied on the right, the offset runs along the goal's own negative x axis and
            // follows the foot's rotation.
            ankle.t = float4{-HumanGetFootHeight(human, g == 0), 0.0f, 0.0f, 0.0f};
            goal = xformMul(goal, ankle);
        }
        out.m_GoalArray[g].m_X = goal;
    }

    const Skeleton& skeleton = *human.m_Skeleton;
    SkeletonPoseCopy(*human.m_SkeletonPose, local);
    HumanFixMissingDoF(human, out);
    HumanApplyMuscles(human, out, local);
    SkeletonPoseComputeGlobal(skeleton, local, global);

    xform body;
    HumanComputeMassCenter(body.t, human, global);
    HumanComputeOrientation(body.q, human, global);
    // The index is used unchecked, so the hips must be mapped.
    const int32_t hips = human.m_HumanBoneIndex[bone::kHips];
    const float4 inverse = quatConj(body.q);
    xform& h = local.m_X[uint32_t(hips)];
    const xform& g = global.m_X[uint32_t(hips)];
    // With no body rotation, hips at height 1 and a mass centre at 1.1 give a local height of
    // -0.1.
    h.t = quatMulVec(inverse, g.t - body.t);
    h.q = normalize(quatMul(inverse, g.q));
    h.s = g.s;

    if (secondPose)
    {
        // The second pose's muscles are applied after the hips are fixed, so the body frame
        // remains that of the first pose. The global pose is not recomputed and no longer matches
        // local; a caller going on to HumanSolveIK must refresh it.
        HumanPoseCopy(out, *secondPose, true);
        HumanFixMissingDoF(human, out);
        HumanApplyMuscles(human, out, local);
    }
    local.m_X[0] = out.m_RootX;
}
} // namespace motivo
