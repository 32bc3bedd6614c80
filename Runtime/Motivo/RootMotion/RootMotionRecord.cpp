/*
 * Copies, blends and layers root motion records, one field group at a time. Every kernel first
 * turns the avatar flags and the human mask into a set of active groups, then runs a small
 * per-transform function over the destination and source fields of those groups. The gravity
 * weight is no transform, so each kernel handles it separately, under the same flag as m_DX.
 */
#include "Motivo/RootMotion/RootMotionRecord.h"

#include "Motivo/Math/Kernels.h"

namespace motivo
{
using namespace math;

namespace
{
// The groups of a record and the condition under which a kernel takes each.
struct RootMotionGroups
{
    bool delta;  // m_DX and the gravity weight
    bool motion; // m_MotionX, m_MotionStartX, m_MotionStopX
    bool previous; // m_PrevRootX, m_PrevLeftFootX, m_PrevRightFootX
    bool target; // m_TargetX
};

// Bit 0 of the mask's first word stands for the human root here. With rootNode false, human true
// and that bit set, delta and target are active and motion is not; with rootNode alone, delta and
// motion are active.
RootMotionGroups ActiveGroups(bool rootNode, bool human, const HumanPoseMask& mask)
{
    const bool humanRoot = human && (mask.word0 & 1u) != 0;
    return {rootNode || humanRoot, rootNode, human && HumanPoseMaskHasLegs(mask), humanRoot};
}

// Calls f(destination transform, source transform) for every transform of the active groups.
template<class Record, class SourceRecord, class F>
void ForEachActiveTransform(const RootMotionGroups& groups, Record& destination, SourceRecord& source, F f)
{
    if (groups.delta)
        f(destination.m_DX, source.m_DX);
    if (groups.motion)
    {
        f(destination.m_MotionX, source.m_MotionX);
        f(destination.m_MotionStartX, source.m_MotionStartX);
        f(destination.m_MotionStopX, source.m_MotionStopX);
    }
    if (groups.previous)
    {
        f(destination.m_PrevRootX, source.m_PrevRootX);
        f(destination.m_PrevLeftFootX, source.m_PrevLeftFootX);
        f(destination.m_PrevRightFootX, source.m_PrevRightFootX);
    }
    if (groups.target)
        f(destination.m_TargetX, source.m_TargetX);
}

// w q added to the accumulator on its side: flipped when it points away from the sum so far.
float4 AccumulateAligned(const float4& sum, const float4& q, float w)
{
    // q and -q are the same rotation, so a plain sum of opposite signs would cancel. The first
    // source meets a zero sum, whose dot is 0, and is added unflipped; it sets the side for the
    // later ones.
    return sum + (dot(sum, q) < 0.0f ? -w : w) * q;
}
} // namespace

void RootMotionCopy(RootMotionRecord& destination, const RootMotionRecord& source, bool rootNode, bool human, const HumanPoseMask& mask)
{
    const RootMotionGroups groups = ActiveGroups(rootNode, human, mask);
    ForEachActiveTransform(groups, destination, source, [](xform& d, const xform& s) { d = s; });
    if (groups.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}

// The destination is cleared before any source is read, so it must not be one of the sources.
// Scales are not blended: they stay at the 1 set here.
void RootMotionBlend(RootMotionRecord& destination, const RootMotionRecord* const* sources, const float* weights, uint32_t count, bool rootNode,
                     bool human, const HumanPoseMask& mask)
{
    // The quaternion starts at zero rather than identity because it serves as a sum. The reset
    // covers all eight transforms, whatever groups are active.
    const xform cleared = {float4(0, 0, 0, 0), float4(0, 0, 0, 0), float4(1, 1, 1, 1)};
    xform* all[] = {&destination.m_DX, &destination.m_MotionX, &destination.m_MotionStartX, &destination.m_MotionStopX,
                    &destination.m_PrevRootX, &destination.m_PrevLeftFootX, &destination.m_PrevRightFootX, &destination.m_TargetX};
    for (xform* x : all)
        *x = cleared;
    destination.m_GravityWeight = 0.0f;

    const RootMotionGroups groups = ActiveGroups(rootNode, human, mask);
    float weightSum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        weightSum += w;
        ForEachActiveTransform(groups, destination, *sources[i], [w](xform& d, const xform& s) {
            d.t = d.t + w * s.t;
            d.q = AccumulateAligned(d.q, s.q, w);
        });
        if (groups.delta)
            destination.m_GravityWeight += w * sources[i]->m_GravityWeight;
    }
    // The share the weights leave open goes to identity. Weights 0.25 and 0.5 leave 0.25; a sum
    // above 1 leaves 0. With no sources the rest is 1, so active rotations become identity instead
    // of a normalised zero.
    float rest = 1.0f - weightSum;
    rest = rest < 0.0f ? 0.0f : (rest > 1.0f ? 1.0f : rest);
    // The destination is passed as its own source just to visit the active transforms; the second
    // argument is ignored. Identity has zero translation, so d.t needs no term for the rest.
    ForEachActiveTransform(groups, destination, destination, [rest](xform& d, const xform&) { d.q = normalize(d.q + float4(0, 0, 0, rest)); });
    // Unlike the translations, gravity is a true average over the weights given: two sources of 1
    // at 0.25 and 0.5 sum to 0.75 and divide back to 1. The test avoids a division by zero when
    // nothing contributed.
    if (groups.delta && weightSum > 0.0f)
        destination.m_GravityWeight /= weightSum;
}

void RootMotionOverrideLayer(RootMotionRecord& destination, const RootMotionRecord& source, float weight, bool rootNode, bool human,
                             const HumanPoseMask& mask)
{
    // A full weight takes the source's values exactly, without the rounding of the blend below.
    if (weight >= 1.0f)
    {
        RootMotionCopy(destination, source, rootNode, human, mask);
        return;
    }
    const float w = weight;
    const RootMotionGroups groups = ActiveGroups(rootNode, human, mask);
    ForEachActiveTransform(groups, destination, source, [w](xform& d, const xform& s) {
        d.t = d.t + w * (s.t - d.t);
        // Picks the sign of the source quaternion that lies nearer to the destination, so the
        // blend takes the short way round.
        const float side = std::signbit(dot(d.q, s.q)) ? -1.0f : 1.0f;
        d.q = normalize(d.q + w * (side * s.q - d.q));
        // Scales blend as a product of powers, not as a sum. The sign is dropped here and chosen
        // in the next step: the source's above a weight of 0.5, the destination's at 0.5 and
        // below.
        const float4 magnitude = math::abs(scalePow(d.s, 1.0f - w) * scalePow(s.s, w));
        d.s = (w > 0.5f ? sgn(s.s) : sgn(d.s)) * magnitude;
    });
    if (groups.delta)
        destination.m_GravityWeight = destination.m_GravityWeight + w * (source.m_GravityWeight - destination.m_GravityWeight);
}

void RootMotionAdditiveLayer(RootMotionRecord& destination, const RootMotionRecord& source, float weight, bool rootNode, bool human,
                             const HumanPoseMask& mask)
{
    // Without either flag no group is active, so there is nothing to add.
    if (!rootNode && !human)
        return;
    const float w = weight;
    const RootMotionGroups groups = ActiveGroups(rootNode, human, mask);
    ForEachActiveTransform(groups, destination, source, [w](xform& d, const xform& s) {
        const float4 t = w * s.t;
        const float4 q = quatWeight(s.q, w);
        const float4 scale = scalePow(s.s, w);
        // The translation must come first: it carries the source offset through the destination's
        // rotation and scale as they were before this layer, and the next two lines overwrite
        // both.
        d.t = d.t + quatMulVec(d.q, d.s * t);
        d.q = normalize(quatMul(d.q, q));
        d.s = d.s * scale;
    });
    // The weighted source is added with no normalisation: 1 with a source of 2 at weight 0.5
    // becomes 2.
    if (groups.delta)
        destination.m_GravityWeight = destination.m_GravityWeight + w * source.m_GravityWeight;
}
} // namespace motivo
