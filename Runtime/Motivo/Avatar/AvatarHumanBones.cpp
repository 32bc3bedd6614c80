/*
 * Answers questions about single bones of the human rig and changes its limits and settings in
 * place. Most queries follow one chain: the combined bone number gives a human skeleton node, the
 * node gives an axes id, and the id gives the limit frame. A break in the chain comes back as null
 * from AvatarHumanBoneAxes, and each query turns that into its own neutral answer. The two ZY
 * functions convert between muscle values, angles and half-angle tangents inside that frame.
 */
#include "Motivo/Avatar/AvatarHumanBones.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Human/HumanTrait.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Skeleton/SkeletonDoF.h"

#include <algorithm>
#include <cmath>

namespace motivo
{
using math::float4;

namespace
{
// Limits are held in radians while AvatarSetMuscleMinMax takes degrees: 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
// Compared with w * y - x * z, which is half the sine of the y angle and so reaches 0.5 at a
// quarter turn. The threshold lies about 0.12 degrees short of that.
constexpr float kEulerPole = 0.4999989867f;

float Lane(const float4& v, int lane)
{
    return lane == 0 ? v.x : lane == 1 ? v.y : v.z;
}

// Reads the sign bit, so the result is 1 or -1 even for zero and a multiplication by it cannot
// wipe out a swing. Negative zero gives -1.
float SignOf(float s)
{
    return std::signbit(s) ? -1.0f : 1.0f;
}

// The half-angle tangent of the script operations (clamped a little past a quarter turn above).
float ScriptHalfTangent(float angle)
{
    return HalfAngleTangent(std::clamp(angle * 0.5f, -1.5707954f, 1.5707973f));
}

// Axis 1 is y and any other value means z; a turn about x is not offered. A quarter turn about y
// gives (0, 0.7071, 0, 0.7071).
float4 AxisRotation(int axis, float angle)
{
    float4 q{0.0f, 0.0f, 0.0f, std::cos(angle * 0.5f)};
    (axis == 1 ? q.y : q.z) = std::sin(angle * 0.5f);
    return q;
}
} // namespace

int32_t AvatarHumanSkeletonIndex(const AvatarConstant* constant, int32_t bone)
{
    // The unsigned cast turns a negative bone into a huge number, so one comparison rejects both
    // ends of the range.
    if (!constant || !AvatarConstantHasHuman(*constant) || uint32_t(bone) >= uint32_t(kHumanTraitBoneCount))
        return -1;
    const Human& human = *constant->m_Human;
    if (bone < kHumanBoneCount)
        return human.m_HumanBoneIndex[bone];
    // Hand bones follow the body, left before right. Bone 40 is past the left hand, so it reads
    // entry 40 - (24 + 15) = 1 of the right one.
    const bool left = bone < kHumanBoneCount + kHumanHandBoneCount;
    const OffsetPtr<Hand>& hand = left ? human.m_LeftHand : human.m_RightHand;
    return hand.IsNull() ? -1 : hand->m_HandBoneIndex[bone - (left ? kHumanBoneCount : kHumanBoneCount + kHumanHandBoneCount)];
}

const Axes* AvatarHumanBoneAxes(const AvatarConstant* constant, int32_t bone)
{
    const int32_t node = AvatarHumanSkeletonIndex(constant, bone);
    if (node < 0)
        return nullptr;
    // A node of 0 or more proves that the human and its skeleton exist, so neither link is tested
    // again.
    const Skeleton& skeleton = *constant->m_Human->m_Skeleton;
    if (uint32_t(node) >= skeleton.m_Count)
        return nullptr;
    const int32_t id = skeleton.m_Node[uint32_t(node)].m_AxesId;
    // A negative id marks a node without a limit frame.
    return id < 0 || uint32_t(id) >= skeleton.m_AxesCount ? nullptr : &skeleton.m_AxesArray[uint32_t(id)];
}

float AvatarGetAxisLength(const AvatarConstant* constant, int32_t bone)
{
    const Axes* axes = AvatarHumanBoneAxes(constant, bone);
    return axes ? axes->m_Length : 0.0f;
}

float4 AvatarGetPreRotation(const AvatarConstant* constant, int32_t bone)
{
    const Axes* axes = AvatarHumanBoneAxes(constant, bone);
    // The stored rotation is brought to unit length for the caller. AvatarGetZYPostQ uses the raw
    // one and normalises its products instead.
    return axes ? math::quatNormalizeSafe(axes->m_PreQ) : math::quatIdentity();
}

float4 AvatarGetPostRotation(const AvatarConstant* constant, int32_t bone)
{
    const Axes* axes = AvatarHumanBoneAxes(constant, bone);
    return axes ? math::quatNormalizeSafe(axes->m_PostQ) : math::quatIdentity();
}

float4 AvatarGetLimitSign(const AvatarConstant* constant, int32_t bone)
{
    const Axes* axes = AvatarHumanBoneAxes(constant, bone);
    return axes ? float4{axes->m_Sgn.x, axes->m_Sgn.y, axes->m_Sgn.z, 0.0f} : float4{1.0f, 1.0f, 1.0f, 0.0f};
}

bool AvatarHasCollider(const AvatarConstant* constant, int32_t bone)
{
    // Colliders are mapped for the body bones only, so hand bones answer false before the 24-entry
    // array is read.
    return constant && AvatarConstantHasHuman(*constant) && uint32_t(bone) < uint32_t(kHumanBoneCount) &&
           constant->m_Human->m_ColliderIndex[bone] != -1;
}

float4 AvatarGetZYRoll(const AvatarConstant* constant, int32_t bone, const float4& values)
{
    const Axes* axes = AvatarHumanBoneAxes(constant, bone);
    if (!axes)
        return math::quatIdentity();
    float s[3];
    for (int lane = 0; lane < 3; ++lane)
    {
        // Each muscle value becomes an angle within its lane's limits, then a signed half-angle
        // tangent. With s = (1, 0, 0) the result below is (0.7071, 0, 0, 0.7071), a quarter turn
        // about x.
        const float angle = DoFValueToAngle(Lane(values, lane), Lane(axes->m_Limit.m_Min, lane), Lane(axes->m_Limit.m_Max, lane));
        s[lane] = SignOf(Lane(axes->m_Sgn, lane)) * ScriptHalfTangent(angle);
    }
    // (0, sy, sz, 1) (sx, 0, 0, 1): the swing after the roll.
    return math::normalize(float4{s[0], s[1] + s[0] * s[2], s[2] - s[0] * s[1], 1.0f});
}

float4 AvatarGetZYPostQ(const AvatarConstant* constant, int32_t bone, const float4& parent, const float4& rotation)
{
    const Axes* axes = AvatarHumanBoneAxes(constant, bone);
    if (!axes)
        return math::quatIdentity();
    // Moves the rotation into the bone's limit frame by undoing parent and m_PreQ and applying
    // m_PostQ. The swing and roll can only be told apart there.
    const float4 l = math::normalize(
        math::quatMul(math::quatMul(math::quatConj(math::quatMul(parent, axes->m_PreQ)), rotation), axes->m_PostQ));
    const float4& min = axes->m_Limit.m_Min;
    const float4& max = axes->m_Limit.m_Max;
    float4 zy;
    if (axes->m_Type == 3)
    {
        const float x = l.x, y = l.y, z = l.z, w = l.w;
        const float s = w * y - x * z;
        float ay, az;
        // Near the pole both arguments of atan2 approach zero and z can no longer be separated
        // from x, so z is set to 0. The branch also keeps rounding past 0.5 away from asin, which
        // would return NaN.
        if (s >= kEulerPole || s <= -kEulerPole)
        {
            ay = s > 0.0f ? 1.57079637f : -1.57079637f;
            az = 0.0f;
        }
        else
        {
            ay = float(std::asin(2.0 * double(s)));
            az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z));
        }
        // The muscle values serve as the angles themselves here.
        zy = math::quatMul(AxisRotation(2, DoFAngleToValue(az, min.z, max.z)), AxisRotation(1, DoFAngleToValue(ay, min.y, max.y)));
    }
    else
    {
        const float w = l.w == 0.0f ? 0.000001f : l.w;
        const float tx = l.x / w, ty = l.y / w, tz = l.z / w;
        // Multiplying a swing by a roll scales the terms recovered below by 1 + tx * tx, and r
        // removes that factor. For type 1 with t = (1, 1, 0), r is 0.5 and both sy and sz are 0.5;
        // putting them back gives 0.5 + 1 * 0.5 = 1 for y and 0.5 - 1 * 0.5 = 0 for z. Type 2
        // undoes the opposite order of roll and swing, and other types keep ty and tz as they are.
        const float r = 1.0f / (1.0f + tx * tx);
        float sy = ty, sz = tz;
        if (axes->m_Type == 1)
        {
            sy = (ty - tx * tz) * r;
            sz = (tz + tx * ty) * r;
        }
        else if (axes->m_Type == 2)
        {
            sy = (ty + tx * tz) * r;
            sz = (tz - tx * ty) * r;
        }
        // Through the limits and back: a side whose limit is 0 drops out.
        auto limited = [](float swing, float sign, float mn, float mx) {
            // The limits apply to the signed angle, so the sign goes on before the conversion and
            // comes off again after it.
            const float value = DoFAngleToValue(2.0f * std::atan(swing * sign), mn, mx);
            return ScriptHalfTangent(DoFValueToAngle(value, mn, mx)) * sign;
        };
        zy = math::normalize(float4{0.0f, limited(sy, SignOf(axes->m_Sgn.y), min.y, max.y), limited(sz, SignOf(axes->m_Sgn.z), min.z, max.z), 1.0f});
    }
    // m_PostQ is not undone here. With no roll and no change by the limits, the result is rotation
    // times m_PostQ.
    return math::normalize(math::quatMul(math::quatMul(parent, axes->m_PreQ), zy));
}

void AvatarSetMuscleMinMax(AvatarConstant* constant, int32_t muscle, float minimum, float maximum)
{
    // Tested before anything is written, so a bad bound leaves both old limits in place.
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    const Axes* found = AvatarHumanBoneAxes(constant, HumanTraitBoneFromMuscle(muscle));
    const int32_t dof = HumanTraitDoFFromMuscle(muscle);
    if (!found || dof < 0)
        return;
    // The caller passed a mutable constant, and only the shared lookup added the const. The write
    // goes to the Axes entry itself, so every node with the same m_AxesId sees the new range.
    Axes& axes = *const_cast<Axes*>(found);
    (dof == 0 ? axes.m_Limit.m_Min.x : dof == 1 ? axes.m_Limit.m_Min.y : axes.m_Limit.m_Min.z) = minimum * kDegreesToRadians;
    (dof == 0 ? axes.m_Limit.m_Max.x : dof == 1 ? axes.m_Limit.m_Max.y : axes.m_Limit.m_Max.z) = maximum * kDegreesToRadians;
}

void AvatarSetParameter(AvatarConstant* constant, int32_t index, float value)
{
    // The settings live in the human record itself, so a human without skeleton nodes can still be
    // changed.
    if (!constant || constant->m_Human.IsNull() || !std::isfinite(value))
        return;
    Human& human = *constant->m_Human;
    // The position in this list is the public index: 0 is m_ArmTwist, 4 is m_ArmStretch and 6 is
    // m_FeetSpacing. Reordering it changes what callers set.
    float* const settings[7] = {&human.m_ArmTwist, &human.m_ForeArmTwist, &human.m_UpperLegTwist, &human.m_LegTwist,
                                &human.m_ArmStretch, &human.m_LegStretch, &human.m_FeetSpacing};
    if (uint32_t(index) < 7u)
        *settings[index] = value;
}
} // namespace motivo
