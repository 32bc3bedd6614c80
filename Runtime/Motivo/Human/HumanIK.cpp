/*
 * Bends a human skeleton pose toward its look-at target and limb goals, and redistributes twist
 * along the limbs. HumanSolveIK runs the look-at first and the goals second, because turning the
 * spine moves the arms that the goals then have to place. Throughout, local holds the result,
 * while global goes stale below a turned bone, so the steps recompute the chain they read next.
 * Twist changes go through ReshapeKeepingChild, which works in a scratch pose and preserves the
 * child's orientation.
 */
#include "Motivo/Human/HumanIK.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanBoneIds.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Math/Vector3.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Skeleton/SkeletonDoF.h"

#include <algorithm>
#include <cmath>

namespace motivo
{
using namespace math;

namespace
{

constexpr float kLookAtDegreesToRadians = 0.0174532924f;

int32_t NodeOf(const Human& human, int32_t bone) { return human.m_HumanBoneIndex[bone]; }
int32_t ParentNode(const Human& human, int32_t node) { return human.m_Skeleton->m_Node[uint32_t(node)].m_ParentId; }

const Axes& LimitFrame(const Human& human, int32_t node)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    return skeleton.m_AxesArray[uint32_t(skeleton.m_Node[uint32_t(node)].m_AxesId)];
}

xform& At(SkeletonPose& pose, int32_t node) { return pose.m_X[uint32_t(node)]; }

// The shortest turn taking direction u onto v, normalised; false when either is zero or they
// are opposite (no single shortest turn).
bool Arc(const float4& u, const float4& v, float4& arc)
{
    const float4 c = cross3(u, v);
    // Adding the product of the lengths makes the quaternion stand for the full turn from u to v.
    // For u = (1, 0, 0) and v = (0, 1, 0) it is (0, 0, 1, 1), normalised to (0, 0, 0.707, 0.707),
    // a quarter turn about z.
    const float4 q{c.x, c.y, c.z, dot3(u, v) + length3(u) * length3(v)};
    const float length2 = dot(q, q);
    // Written as a negated test so that NaN input is refused as well.
    if (!(length2 > 0.0f) || !std::isfinite(length2))
        return false;
    arc = q * (1.0f / std::sqrt(length2));
    return true;
}

// 2 (u.v) u + (2 w^2 - 1) v + 2 w (u x v) for q = (u, w), also for a q that is not unit.
float4 RotateUnnormalized(const float4& q, const float4& v)
{
    const float4 u{q.x, q.y, q.z, 0.0f};
    const float4 c = cross3(u, v);
    const float a = 2.0f * dot3(u, v);
    const float b = 2.0f * q.w * q.w - 1.0f;
    const float k = 2.0f * q.w;
    return {a * u.x + b * v.x + k * c.x, a * u.y + b * v.y + k * c.y, a * u.z + b * v.z + k * c.z, 0.0f};
}

// Pre-multiplies the node's global rotation by r and derives its local rotation from it.
void TurnBone(const Human& human, SkeletonPose& local, SkeletonPose& global, int32_t node, const float4& r)
{
    // Of the global pose, only this node's rotation is updated; nodes below it keep their old
    // transforms until the caller recomputes them.
    At(global, node).q = normalize(quatMul(r, At(global, node).q));
    SkeletonPoseComputeLocalQChain(*human.m_Skeleton, global, local, node, node);
}

// Between the eyes when both are mapped, else the head's position.
float4 EyePoint(const Human& human, const SkeletonPose& global)
{
    const xform& head = global.m_X[uint32_t(NodeOf(human, bone::kHead))];
    const int32_t left = NodeOf(human, bone::kLeftEye);
    const int32_t right = NodeOf(human, bone::kRightEye);
    if (left < 0 || right < 0)
        return head.t;
    // The eye positions come from the human's own stored pose, so eye movement in the current pose
    // does not shift the point.
    const SkeletonPose& d = *human.m_SkeletonPose;
    const float4 middle = 0.5f * (d.m_X[uint32_t(left)].t + d.m_X[uint32_t(right)].t);
    float4 p = head.t + quatMulVec(head.q, head.s * middle);
    p.w = 0.0f;
    return p;
}

float4 HeadFrame(const Human& human, const SkeletonPose& global)
{
    const int32_t head = NodeOf(human, bone::kHead);
    return HumanBoneFrameRotation(human, head, global.m_X[uint32_t(head)].q);
}

// The target moved into the cone of half angle (1 - cw) 90 degrees about the head's forward
// direction when it lies outside.
float4 ClampTarget(const Human& human, const SkeletonPose& global, const float4& target, float cw)
{
    const float4 p = EyePoint(human, global);
    const float4 v = target - p;
    const float d = length3(v);
    // Forward is the negative y axis of the head's frame, taken at the target's distance d.
    const float4 f = quatMulVec(HeadFrame(human, global), float4{0.0f, -d, 0.0f, 0.0f});
    float4 r;
    if (!Arc(f, v, r))
        return target;
    if (r.w < 0.0f)
        r = -r;
    // The cosine of half the angle between forward and target; c is its lower bound. With cw 0.5,
    // c is cos 45 degrees, 0.707, so a target more than 90 degrees off forward gets moved.
    const float h = r.w;
    const float c = std::cos((1.0f - cw) * 180.0f * kLookAtDegreesToRadians * 0.5f);
    if (!(c > h))
        return target;
    // k is near 0 just past the limit and nears 1 for a target almost behind the head, where q
    // approaches identity and the target is brought almost straight ahead. c is above h, which is
    // not negative here, so the division holds.
    const float k = (c - h) * (1.0f / c);
    const float4 q{(1.0f - k) * r.x, (1.0f - k) * r.y, (1.0f - k) * r.z, c + (1.0f - c) * k};
    float4 t = p + RotateUnnormalized(q, f);
    t.w = 0.0f;
    return t;
}

float Clamp01(float w) { return std::clamp(w, 0.0f, 1.0f); }

void SolveLookAt(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const float4 weights = pose.m_LookAtWeight;
    const float cw = Clamp01(weights.x), wb = Clamp01(weights.y), wh = Clamp01(weights.z), we = Clamp01(weights.w);
    float4 target{pose.m_LookAtPosition.x, pose.m_LookAtPosition.y, pose.m_LookAtPosition.z, 0.0f};
    const float4 up{0.0f, 1.0f, 0.0f, 0.0f};
    const int32_t spine = NodeOf(human, bone::kSpine), chest = NodeOf(human, bone::kChest), neck = NodeOf(human, bone::kNeck), head = NodeOf(human, bone::kHead);
    if (cw > 0.0f)
        target = ClampTarget(human, global, target, cw);
    if (wb > 0.0f)
    {
        // With a chest, the spine takes a half share and the chest then turns with the full weight
        // to cover the rest. Without one, the spine takes it all.
        const float ws = chest >= 0 ? 0.5f * wb : wb;
        TurnBone(human, local, global, spine,
                 HumanLookAtRotation(At(global, spine).t, At(global, head).t, HeadFrame(human, global), up, target, ws));
        if (chest >= 0)
        {
            // The spine's turn left the head's global transform at its old place, and the chest's
            // solve reads it.
            SkeletonPoseComputeGlobalNode(skeleton, local, global, head, spine);
            TurnBone(human, local, global, chest,
                     HumanLookAtRotation(At(global, chest).t, At(global, head).t, HeadFrame(human, global), up, target, wb));
        }
    }
    if (wh > 0.0f)
    {
        SkeletonPoseComputeGlobalNode(skeleton, local, global, head, spine);
        // The head's global xform is not recomputed after the neck turns: the first head pass
        // starts from where the head stood before.
        if (neck >= 0)
            TurnBone(human, local, global, neck,
                     HumanLookAtRotation(At(global, neck).t, EyePoint(human, global), HeadFrame(human, global), up, target, 0.5f * wh));
        // Turning the head moves the eye point, so each pass measures again from the new place.
        // The weight is squared: wh 0.5 gives each pass a weight of 0.25.
        for (int pass = 0; pass < 3; ++pass)
        {
            TurnBone(human, local, global, head,
                     HumanLookAtRotation(At(global, head).t, EyePoint(human, global), HeadFrame(human, global), up, target, wh * wh));
            SkeletonPoseComputeGlobalNode(skeleton, local, global, head, head);
        }
    }
    if (we > 0.0f)
        for (int32_t eyeBone : {bone::kLeftEye, bone::kRightEye})
        {
            const int32_t eye = NodeOf(human, eyeBone);
            if (eye < 0)
                continue;
            SkeletonPoseComputeGlobalNode(skeleton, local, global, eye, spine);
            const xform& g = At(global, eye);
            // For an eye, pivot and eye point coincide, and forward is the positive x axis of its
            // frame, hence the axis (-1, 0, 0).
            TurnBone(human, local, global, eye,
                     HumanLookAtRotation(g.t, g.t, HumanBoneFrameRotation(human, eye, g.q), float4{-1.0f, 0.0f, 0.0f, 0.0f}, target, we));
        }
}

void SolveGoals(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t hips = NodeOf(human, bone::kHips);
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        if (!(goal.m_WeightT > 0.0f))
            continue;
        const HumanGoalChain chain = GoalChain(g);
        const int32_t a = NodeOf(human, chain.m_Top), b = NodeOf(human, chain.m_Middle), c = NodeOf(human, chain.m_End);
        SkeletonPoseComputeGlobalNode(skeleton, local, global, c, hips);
        const float w = Clamp01(goal.m_WeightT);
        // The stretch aims part of the way: at weight 0.5, with the end 0.2 from its goal, the aim
        // lies 0.1 along. The stretch amount below is scaled by the same weight.
        const float4 stretchTarget = At(global, c).t + w * (goal.m_X.t - At(global, c).t);
        const float s = w * (g < 2 ? human.m_LegStretch : human.m_ArmStretch);
        SkeletonLimbStretch(skeleton, a, b, c, stretchTarget, float4{s, s, s, s}, local, global);
        SkeletonPoseComputeGlobalNode(skeleton, local, global, c, a);
        SkeletonTwoBoneIK(skeleton, a, b, c, goal.m_X, w, local, global);
    }
    // A second loop, so that an end is turned after its limb has been placed. Position and
    // rotation weights act independently.
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        if (!(goal.m_WeightR > 0.0f))
            continue;
        const int32_t e = NodeOf(human, GoalChain(g).m_End);
        SkeletonPoseComputeGlobalNode(skeleton, local, global, e, hips);
        const float4 q = HumanBoneFrameRotation(human, e, At(global, e).q);
        // q and -q are the same rotation, and taking the nearer sign keeps the blend on the short
        // way round. Without it, a goal of -q at weight 0.5 would blend to zero.
        const float4 k = std::signbit(dot(q, goal.m_X.q)) ? -goal.m_X.q : goal.m_X.q;
        const float w = Clamp01(goal.m_WeightR);
        const float4 blended = normalize(q + w * (k - q));
        HumanSetGoalRotation(human, HumanFrameToBoneRotation(human, e, blended), g, local, global, scratch);
    }
}

// The raw twist angle of a node's local rotation (before its limits apply).
float TwistAngle(const Skeleton& skeleton, const SkeletonPose& local, int32_t node, const Axes& axes)
{
    float4 dof;
    SkeletonGetDoF(dof, skeleton, local, node);
    return DoFValueToAngle(dof.x, axes.m_Limit.m_Min.x, axes.m_Limit.m_Max.x);
}
// Changes the degrees of freedom of node p (its main axis kept where it pointed) while its
// child c keeps its rotation relative to p's parent.
template<class Change> void ReshapeKeepingChild(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t p, int32_t c, Change&& change)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    // Identity in the parent makes the chain below come out relative to p's parent.
    At(scratch, ParentNode(human, p)).q = quatIdentity();
    SkeletonPoseComputeGlobalQNode(skeleton, local, scratch, c, p);
    const float4 child = At(scratch, c).q;
    const float4 before = At(local, p).q;
    float4 dof;
    SkeletonGetDoF(dof, skeleton, local, p);
    // This runs while local still holds the old pose, which HumanTransferEndTwist relies on when
    // it reads both twists.
    change(dof);
    SkeletonSetDoF(skeleton, local, dof, p);
    SkeletonAlign(skeleton, before, At(local, p).q, p);
    SkeletonPoseComputeGlobalQNode(skeleton, local, scratch, p, p);
    // Putting the saved rotation back before deriving c's local rotation lets the child absorb
    // whatever p gained or lost.
    At(scratch, c).q = child;
    SkeletonPoseComputeLocalQChain(skeleton, scratch, local, c, c);
}
} // namespace

float4 HumanBoneFrameRotation(const Human& human, int32_t node, const float4& q) { return normalize(quatMul(q, LimitFrame(human, node).m_PostQ)); }

float4 HumanFrameToBoneRotation(const Human& human, int32_t node, const float4& q)
{
    return normalize(quatMul(q, quatConj(LimitFrame(human, node).m_PostQ)));
}

float4 HumanLookAtRotation(const float4& p, const float4& e, const float4& q, const float4& a, const float4& t, float w)
{
    const float4 te{t.x - e.x, t.y - e.y, t.z - e.z, 0.0f};
    const float d = length3(te);
    // The point currently looked at, as far from e as the target is; a points opposite to the
    // view. The turn is measured about the pivot p, so the offset from p to e is taken into
    // account.
    const float4 forward = e - quatMulVec(q, d * a);
    float4 r;
    if (!Arc(forward - p, t - p, r))
        return quatIdentity();
    // Scaling x, y and z and normalising gives a part turn that is not quite proportional: a 90
    // degree turn at weight 0.5 has a half-angle tangent of 0.5 and comes out at about 53 degrees.
    const float4 weighted{w * r.x, w * r.y, w * r.z, r.w};
    return quatNormalizeSafe(weighted);
}

void HumanSolveIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    SolveLookAt(human, pose, local, global);
    SolveGoals(human, pose, local, global, scratch);
}

void HumanSetGoalRotation(const Human& human, const float4& r, int32_t goal, SkeletonPose& local, SkeletonPose& global, SkeletonPose& scratch)
{
    const HumanGoalChain chain = GoalChain(goal);
    const int32_t e = NodeOf(human, chain.m_End);
    // The parent's global rotation must be current here; SolveGoals recomputes the chain from the
    // hips just before its call.
    At(local, e).q = normalize(quatMul(quatConj(At(global, ParentNode(human, e)).q), r));
    HumanTransferEndTwist(human, local, scratch, chain.m_Middle, chain.m_End);
}

void HumanTransferEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t middleBone, int32_t endBone)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t m = NodeOf(human, middleBone), e = NodeOf(human, endBone);
    // The middle bone takes over the end's twist: 20 and 30 degrees become 50 in the middle, while
    // the end keeps its orientation.
    ReshapeKeepingChild(human, local, scratch, m, e, [&](float4& dof) {
        const Axes& axes = LimitFrame(human, m);
        const float twist = TwistAngle(skeleton, local, m, axes) + TwistAngle(skeleton, local, e, LimitFrame(human, e));
        // Not clamped: the sum may pass the middle bone's limit.
        dof.x = DoFAngleToValue(twist, axes.m_Limit.m_Min.x, axes.m_Limit.m_Max.x);
    });
}

// A factor of 0.5 halves the bone's twist value, and what is removed ends up in the child's local
// rotation.
void HumanTwistBonePair(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t bone, int32_t childBone, float factor)
{
    ReshapeKeepingChild(human, local, scratch, NodeOf(human, bone), NodeOf(human, childBone), [&](float4& dof) { dof.x *= factor; });
}

void HumanApplyTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    struct Pair
    {
        int32_t bone, child;
        float Human::*factor;
    };
    // Each limb's lower pair comes before its upper pair. Twist removed from an upper bone lands
    // in the lower bone's local rotation after the lower factor has been applied, so it is not
    // scaled a second time.
    static const Pair kPairs[] = {
        {bone::kLeftLowerArm, bone::kLeftHand, &Human::m_ForeArmTwist},  {bone::kLeftUpperArm, bone::kLeftLowerArm, &Human::m_ArmTwist},
        {bone::kRightLowerArm, bone::kRightHand, &Human::m_ForeArmTwist}, {bone::kRightUpperArm, bone::kRightLowerArm, &Human::m_ArmTwist},
        {bone::kLeftLowerLeg, bone::kLeftFoot, &Human::m_LegTwist},       {bone::kLeftUpperLeg, bone::kLeftLowerLeg, &Human::m_UpperLegTwist},
        {bone::kRightLowerLeg, bone::kRightFoot, &Human::m_LegTwist},     {bone::kRightUpperLeg, bone::kRightLowerLeg, &Human::m_UpperLegTwist},
    };
    for (const Pair& pair : kPairs)
        HumanTwistBonePair(human, local, scratch, pair.bone, pair.child, human.*pair.factor);
}
} // namespace motivo
