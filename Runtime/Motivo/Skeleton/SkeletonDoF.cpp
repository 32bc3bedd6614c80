/*
 * Converts node rotations to and from three normalised degrees of freedom, and uses them to align,
 * stretch and bend limbs. A node's Axes supply the frame, signs, limits and decomposition type;
 * SkeletonSetupAxes derives them from a default pose and a table row, and must run before the
 * conversions can use them. Getting and setting mirror each other step by step, so a change to one
 * needs the matching change in the other. The limb functions read global positions but write their
 * result to the local pose.
 */
#include "Motivo/Skeleton/SkeletonDoF.h"

#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Math/Vector3.h"
#include "Motivo/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace motivo
{
using math::float4;

namespace
{
constexpr float kDoFDegreesToRadians = 0.0174532924f;
// Just under half of pi, so the tangent of a clamped half angle stays finite.
constexpr float kDoFHalfAngleLimit = 1.57079542f;
constexpr float kDoFEulerPole = 0.4999989867f;

// Null means the node has no limit frame; callers then use plain half-angle tangents or do
// nothing.
const Axes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t id = skeleton.m_Node[uint32_t(node)].m_AxesId;
    return id < 0 ? nullptr : &skeleton.m_AxesArray[uint32_t(id)];
}





// The shortest turn from direction u onto v, unnormalised; zero when either is zero or they
// are opposite (no single shortest turn).
float4 ArcUnnormalized(const float4& u, const float4& v)
{
    const float4 c = math::cross3(u, v);
    // With t the angle between u and v, the parts are |u||v| sin t along the normal and |u||v| (1
    // + cos t), which is the half-angle quaternion times a factor. From x to y this gives (0, 0,
    // 1, 1), a quarter turn about z once normalised. No trigonometry is needed.
    return {c.x, c.y, c.z, math::dot3(u, v) + math::length3(u) * math::length3(v)};
}

bool IsZero(const float4& q)
{
    // Written as a negated comparison so that a NaN counts as zero too.
    return !(math::dot(q, q) > 0.0f);
}

// Adds the quaternions as they stand, with no sign flip: a and b are expected on the same side. t
// = 0 gives a, t = 1 gives b.
float4 Nlerp(const float4& a, const float4& b, float t)
{
    return math::normalize((1.0f - t) * a + t * b);
}

float DoFLane(const float4& v, int lane)
{
    return lane == 0 ? v.x : lane == 1 ? v.y : v.z;
}

// tan of a half angle clamped short of a quarter turn.
float HalfTangentClamped(float angle)
{
    return HalfAngleTangent(std::clamp(angle * 0.5f, -kDoFHalfAngleLimit, kDoFHalfAngleLimit));
}

// Never returns 0, so applying the same sign once when setting and once when getting cancels out.
// Negative zero counts as negative.
float DoFSign(float s)
{
    return std::signbit(s) ? -1.0f : 1.0f;
}

float4 DoFAxisRotation(int axis, float angle)
{
    float4 q{0.0f, 0.0f, 0.0f, std::cos(angle * 0.5f)};
    const float s = std::sin(angle * 0.5f);
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
    return q;
}

// The rotation whose matrix columns are x, y, z, from the largest of the trace and the
// diagonal (the trace wins ties).
float4 QuatFromColumns(const float4& x, const float4& y, const float4& z)
{
    // Named by row and column: m10 is row 1 of the first column.
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    float4 q;
    if (trace >= m00 && trace >= m11 && trace >= m22)
    {
        // s is four times the component being solved for. Choosing the largest one keeps the
        // divisor well away from zero. For the identity the trace is 3, s is 4 and w is 1.
        const float s = std::sqrt(1.0f + trace) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 >= m11 && m00 >= m22)
    {
        // Covers rotations where w is small: a half turn about x has the diagonal 1, -1, -1, so s
        // is 4 and q is (1, 0, 0, 0).
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 >= m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return math::normalize(q);
}
} // namespace

// Scales the two sides of zero separately, so a limit maps to -1 or 1 even in a lopsided range.
// With limits -1 and 2, an angle of -0.5 gives -0.5 and an angle of 1 gives 0.5. Nothing is
// clamped: 3 gives 1.5. A limit of 0 locks its side to 0, and the unset limits of a fresh Limit (1
// and -1) pass the angle through in radians.
float DoFAngleToValue(float angle, float min, float max)
{
    if (angle < 0.0f)
        return min < 0.0f ? -angle / min : (min > 0.0f ? angle : 0.0f);
    return max > 0.0f ? angle / max : (max < 0.0f ? angle : 0.0f);
}

// Inverse of DoFAngleToValue case by case, except on a side whose limit is 0, where both return 0
// and the input is lost.
float DoFValueToAngle(float value, float min, float max)
{
    if (value < 0.0f)
        return min < 0.0f ? -min * value : (min > 0.0f ? value : 0.0f);
    return max > 0.0f ? value * max : (max < 0.0f ? value : 0.0f);
}

// A rational approximation of tan x, where x is already the half angle: x = pi / 4 gives about 1.
// The denominator nears zero close to pi / 2, so the input has to be kept within that range, as
// HalfTangentClamped does.
float HalfAngleTangent(float x)
{
    const float x2 = x * x;
    return x * (1.0f - 0.0957823023f * x2) / (1.0f - 0.429116189f * x2 + 0.00970993657f * x2 * x2);
}

void SkeletonGetDoF(float4& dof, const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    const float4& q = local.m_X[uint32_t(node)].q;
    const Axes* axes = NodeAxes(skeleton, node);
    if (!axes)
    {
        // A half turn has w = 0; the tiny substitute gives a very large value instead of a
        // division by zero. A quarter turn about x gives dof.x = 1.
        const float w = q.w == 0.0f ? 0.000001f : q.w;
        dof = {q.x / w, q.y / w, q.z / w, 0.0f};
        return;
    }
    // Takes the rotation into the limit frame, undoing the PreQ, qp, conjugate PostQ product of
    // SkeletonSetDoF.
    const float4 qp = math::normalize(math::quatMul(math::quatMul(math::quatConj(axes->m_PreQ), q), axes->m_PostQ));
    float angle[3];
    if (axes->m_Type == 3)
    {
        const float x = qp.x, y = qp.y, z = qp.z, w = qp.w;
        // Half the sine of the turn about y, for a rotation composed as z times y times x.
        const float k = w * y - z * x;
        if (k >= kDoFEulerPole || k <= -kDoFEulerPole)
        {
            // At the pole the turns about x and z share one axis and can't be told apart, so z is
            // set to 0 and x takes the whole turn. asin and the two atan2 calls below would be
            // ill-conditioned here.
            angle[0] = 2.0f * std::atan2(x, w);
            angle[1] = k > 0.0f ? 1.57079637f : -1.57079637f;
            angle[2] = 0.0f;
        }
        else
        {
            angle[0] = std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y));
            angle[1] = std::asin(2.0f * k);
            angle[2] = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z));
        }
    }
    else
    {
        const float w = qp.w == 0.0f ? 0.000001f : qp.w;
        // Dividing by w gives half-angle tangents, whatever the sign or length of the quaternion.
        const float tx = qp.x / w, ty = qp.y / w, tz = qp.z / w;
        const float sx = DoFSign(axes->m_Sgn.x), sy = DoFSign(axes->m_Sgn.y), sz = DoFSign(axes->m_Sgn.z);
        angle[0] = 2.0f * std::atan(sx * tx);
        // In type 0 the three tangents are the components themselves, so no unmixing is needed.
        if (axes->m_Type == 0)
        {
            angle[1] = 2.0f * std::atan(sy * ty);
            angle[2] = 2.0f * std::atan(sz * tz);
        }
        else
        {
            // Swing after twist (1) or twist after swing (2): the swing's tangents unmixed.
            const float turn = axes->m_Type == 1 ? 1.0f : -1.0f;
            // Type 1 mixes swing tangents a, b with twist t into a + t b and b - t a. Subtracting
            // t times the other component leaves (1 + t t) a, which r divides out. For t = 1, a =
            // 0.5, b = 0 the inputs are 0.5 and -0.5, and (0.5 + 0.5) * 0.5 returns 0.5. Type 2
            // has the opposite sign.
            const float r = 1.0f / (1.0f + tx * tx);
            angle[1] = 2.0f * std::atan(sy * (ty - turn * tx * tz) * r);
            angle[2] = 2.0f * std::atan(sz * (tz + turn * tx * ty) * r);
        }
    }
    float value[3];
    for (int lane = 0; lane < 3; ++lane)
        value[lane] = DoFAngleToValue(angle[lane], DoFLane(axes->m_Limit.m_Min, lane), DoFLane(axes->m_Limit.m_Max, lane));
    dof = {value[0], value[1], value[2], 0.0f};
}

// Only the rotation of the local xform is written. Values beyond -1 to 1 are not cut back to the
// limits; for the types other than 3 just the half angle is clamped.
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& dof, int32_t node)
{
    float4& q = local.m_X[uint32_t(node)].q;
    const Axes* axes = NodeAxes(skeleton, node);
    if (!axes)
    {
        // Rebuilds the quaternion from its half-angle tangents with w = 1; the normalisation
        // restores the length.
        q = math::normalize(float4{dof.x, dof.y, dof.z, 1.0f});
        return;
    }
    float angle[3];
    for (int lane = 0; lane < 3; ++lane)
        angle[lane] = DoFValueToAngle(DoFLane(dof, lane), DoFLane(axes->m_Limit.m_Min, lane), DoFLane(axes->m_Limit.m_Max, lane));
    float4 qp;
    // The right factor acts first: x, then y, then z, the order that the angle formulas in
    // SkeletonGetDoF assume.
    if (axes->m_Type == 3)
        qp = math::quatMul(math::quatMul(DoFAxisRotation(2, angle[2]), DoFAxisRotation(1, angle[1])), DoFAxisRotation(0, angle[0]));
    else
    {
        const float tx = DoFSign(axes->m_Sgn.x) * HalfTangentClamped(angle[0]);
        const float ty = DoFSign(axes->m_Sgn.y) * HalfTangentClamped(angle[1]);
        const float tz = DoFSign(axes->m_Sgn.z) * HalfTangentClamped(angle[2]);
        // Twist and swing stay unnormalised with w = 1. They share no axis, so their product has w
        // = 1 as well, and one normalisation at the end is enough.
        const float4 twist{tx, 0.0f, 0.0f, 1.0f};
        const float4 swing{0.0f, ty, tz, 1.0f};
        if (axes->m_Type == 0)
            qp = {tx, ty, tz, 1.0f};
        else if (axes->m_Type == 1)
            qp = math::quatMul(swing, twist);
        else
            qp = math::quatMul(twist, swing);
    }
    q = math::normalize(math::quatMul(math::quatMul(axes->m_PreQ, math::normalize(qp)), math::quatConj(axes->m_PostQ)));
}

// Turns rotation by the smallest arc that brings its limit frame's x axis onto that of reference;
// the twist of reference is not copied. Both rotations must be in the same space. Nothing changes
// for a node without axes or when the two directions are opposite.
void SkeletonAlign(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    if (!axes)
        return;
    const float4 unitX{1.0f, 0.0f, 0.0f, 0.0f};
    const float4 u = math::quatMulVec(math::normalize(math::quatMul(rotation, axes->m_PostQ)), unitX);
    const float4 v = math::quatMulVec(math::normalize(math::quatMul(reference, axes->m_PostQ)), unitX);
    const float4 arc = ArcUnnormalized(u, v);
    if (IsZero(arc))
        return;
    // The arc was measured in the outer space, so it multiplies from the left.
    rotation = math::normalize(math::quatMul(arc, rotation));
}

void SkeletonLimbStretch(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float4& target, const float4& amount,
                         SkeletonPose& local, const SkeletonPose& global)
{
    const float4& a = global.m_X[uint32_t(top)].t;
    const float4& b = global.m_X[uint32_t(middle)].t;
    const float4& c = global.m_X[uint32_t(end)].t;
    const float limb = math::length3(b - a) + math::length3(c - b);
    // Target distance as a fraction of the current limb length; 1 means just reachable when
    // straight.
    const float r = math::length3(target - a) * math::rcpClamped(float4{limb, limb, limb, limb}).x;
    const float p = amount.x;
    // Targets nearer than 1 - p leave the limb alone. The negated test also returns on a NaN
    // ratio.
    if (!(r > 1.0f - p))
        return;
    // f rises from 0 at r = 1 - p to 1 at r = 1 + p, and its square makes the stretch start
    // smoothly. With p = 0.1, r = 1 gives f = 0.5 and k = 1.025, and r = 1.1 gives k = 1.1. With p
    // = 0 the clamp turns the infinite quotient into 1, and k stays 1.
    const float f = std::clamp((r - (1.0f - p)) / (2.0f * p), 0.0f, 1.0f);
    const float k = 1.0f + p * f * f;
    const float4 scale{k, k, k, k};
    // Only local translations change, so the global pose has to be recomputed before it is used
    // again.
    local.m_X[uint32_t(middle)].t = local.m_X[uint32_t(middle)].t * scale;
    local.m_X[uint32_t(end)].t = local.m_X[uint32_t(end)].t * scale;
}

// Bends the middle joint until the limb spans the distance to the goal, then swings the top joint
// to aim at it. Only the goal's translation is used. The global xforms of top and of the nodes
// above middle must be current on entry. On return the blended top rotation is in local alone, so
// the caller must recompute the global chain.
void SkeletonTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const math::xform& goal, float weight,
                       SkeletonPose& local, SkeletonPose& global)
{
    const uint32_t a = uint32_t(top), b = uint32_t(middle), c = uint32_t(end);
    // The input rotations, kept for the weight blends at the end, because both local values are
    // overwritten during the solve.
    const float4 qa0 = local.m_X[a].q;
    const float4 qb0 = local.m_X[b].q;

    // Pre-bend: keep the twist, drop the side swing, keep 90 % of the bend.
    float4 dof;
    SkeletonGetDoF(dof, skeleton, local, middle);
    SkeletonSetDoF(skeleton, local, dof * float4{1.0f, 0.0f, 0.9f, 0.0f}, middle);

    // Brings middle and end up to date after the pre-bend, so that the positions below belong to
    // the pose being solved.
    SkeletonPoseComputeGlobalNode(skeleton, local, global, end, middle);
    const float4 target = goal.t;
    const float4 pa = global.m_X[a].t, pb = global.m_X[b].t, pc = global.m_X[c].t;
    const float l1 = math::length3(pb - pa), l2 = math::length3(pc - pb);
    const float span = 2.0f * l1 * l2;
    const float rcp = math::rcpClamped(float4{span, span, span, span}).x;
    const float ac = math::length3(pc - pa), at = math::length3(target - pa);
    // Inner angle at the middle joint by the law of cosines, now and as wanted. With both bones 1
    // long, a target at distance 3 gives (2 - 9) / 2 = -3.5, clamped to -1: the limb goes straight
    // toward a target it can't reach.
    const float theta0 = std::acos(std::clamp((l1 * l1 + l2 * l2 - ac * ac) * rcp, -1.0f, 1.0f));
    const float theta1 = std::acos(std::clamp((l1 * l1 + l2 * l2 - at * at) * rcp, -1.0f, 1.0f));

    // Bend about the limb's normal; a straight or zero-length limb has none and stays as it is.
    float4 normal;
    if (math::normalize3(math::cross3(pb - pa, pc - pb), normal))
    {
        // Positive when the target is nearer than the limb's end, which bends the joint further
        // about its normal; negative opens it.
        const float delta = theta0 - theta1;
        const float s = std::sin(delta * 0.5f);
        const float4 bend{normal.x * s, normal.y * s, normal.z * s, std::cos(delta * 0.5f)};
        global.m_X[b].q = math::normalize(math::quatMul(bend, global.m_X[b].q));
        SkeletonPoseComputeLocalChain(skeleton, global, local, middle, middle);
    }
    // The bend is blended before the aim and the global xforms refreshed, so the top joint is
    // aimed with the bend that is really used.
    local.m_X[b].q = Nlerp(qb0, local.m_X[b].q, weight);
    SkeletonPoseComputeGlobalNode(skeleton, local, global, end, middle);

    // Aim the limb's end at the target; no turn when either direction is zero or they oppose.
    const float4 arc = ArcUnnormalized(global.m_X[c].t - pa, target - pa);
    if (!IsZero(arc))
    {
        global.m_X[a].q = math::normalize(math::quatMul(arc, global.m_X[a].q));
        // Converts only the top node; middle and end keep their local xforms and follow it.
        SkeletonPoseComputeLocalChain(skeleton, global, local, top, top);
    }
    const float rest = 1.0f - weight;
    // The aim sets in faster than the bend: a weight of 0.5 gives 1 - 0.0625 = 0.9375. The ends
    // stay exact, 0 for 0 and 1 for 1.
    local.m_X[a].q = Nlerp(qa0, local.m_X[a].q, 1.0f - rest * rest * rest * rest);
}

// Fills the existing Axes entry of a node and does nothing when the node has none. Only the
// default pose's global xforms are read, so they must be computed first.
void SkeletonSetupAxes(Skeleton& skeleton, const SkeletonPose& globalDefault, const DefaultAxesInfo& row, int32_t node, int32_t second,
                       bool mirror, float lengthFactor)
{
    const int32_t id = skeleton.m_Node[uint32_t(node)].m_AxesId;
    if (id < 0)
        return;
    Axes& axes = skeleton.m_AxesArray[uint32_t(id)];
    axes.m_Limit.m_Min = float4{row.m_Min[0], row.m_Min[1], row.m_Min[2], 0.0f} * kDoFDegreesToRadians;
    axes.m_Limit.m_Max = float4{row.m_Max[0], row.m_Max[1], row.m_Max[2], 0.0f} * kDoFDegreesToRadians;
    axes.m_Limit.m_Min.w = 0.0f;
    axes.m_Limit.m_Max.w = 0.0f;
    // Mirrored nodes take the row's signs as they are; the others have x and z flipped and carry
    // -1 in w.
    if (mirror)
        axes.m_Sgn = {row.m_Sgn[0], row.m_Sgn[1], row.m_Sgn[2], 1.0f};
    else
        axes.m_Sgn = {-row.m_Sgn[0], row.m_Sgn[1], -row.m_Sgn[2], -1.0f};
    axes.m_Type = row.m_Type;

    const math::xform& x = globalDefault.m_X[uint32_t(node)];
    float4 v;
    if (second != -1)
    {
        // Bone vector from this node to the second, in global space. A negative factor reverses
        // the direction while the length stays positive.
        v = (globalDefault.m_X[uint32_t(second)].t - x.t) * lengthFactor;
        v.w = 0.0f;
        axes.m_Length = math::length3(v);
    }
    else
        axes.m_Length = std::fabs(lengthFactor); // a length: a foot's factor is minus its height


    // The frame: x along the bone (or the forced axis), y across the row's main axis. Without
    // a direction, or along the main axis, the frame is the identity.
    float4 frame = math::quatIdentity();
    float4 d;
    bool hasDirection;
    if (row.m_ForceAxis == 0)
        hasDirection = second != -1 && math::normalize3(v, d);
    else
    {
        const int32_t force = row.m_ForceAxis;
        // The size of the value picks the axis and its sign the direction: -2 gives (0, -1, 0). A
        // forced axis needs no second node.
        const int32_t axis = force == 1 || force == -1 ? 0 : force == 2 || force == -2 ? 1 : 2;
        const float sign = force >= 1 && force <= 3 ? 1.0f : -1.0f;
        d = {0.0f, 0.0f, 0.0f, 0.0f};
        (axis == 0 ? d.x : axis == 1 ? d.y : d.z) = sign;
        hasDirection = true;
    }
    float4 y;
    // The two cross products make a right-handed frame of unit axes. Main axis z with direction x
    // gives y as the second column and z as the third, the identity. Parallel axes have no cross
    // product, so normalize3 fails and the frame is left as it was.
    if (hasDirection && math::normalize3(math::cross3(float4{row.m_MainAxis[0], row.m_MainAxis[1], row.m_MainAxis[2], 0.0f}, d), y))
        frame = QuatFromColumns(d, y, math::cross3(d, y));

    const int32_t parent = skeleton.m_Node[uint32_t(node)].m_ParentId;
    const float4 preRotation = math::quatNormalizeSafe(float4{row.m_PreQ[0], row.m_PreQ[1], row.m_PreQ[2], row.m_PreQ[3]});
    // A root node has no parent rotation to remove.
    const float4 parentQ = parent == -1 ? math::quatIdentity() : globalDefault.m_X[uint32_t(parent)].q;
    // With all degrees of freedom at 0, SkeletonSetDoF yields PreQ times the conjugate of PostQ.
    // The frame cancels, leaving the node's default local rotation, turned by the row's
    // pre-rotation.
    axes.m_PreQ = math::normalize(math::quatMul(math::quatMul(math::quatConj(parentQ), preRotation), frame));
    // In the default pose the global rotation times PostQ is the frame itself, which is why
    // SkeletonAlign finds the bone direction on its x axis.
    axes.m_PostQ = math::normalize(math::quatMul(math::quatConj(x.q), frame));
}
} // namespace motivo
