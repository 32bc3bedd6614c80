/*
 * Checks the operations that combine root motion records: copy, blend, override layer and additive
 * layer. A record's eight transforms fall into four groups, and the avatar flags and the human
 * mask decide which groups an operation takes. Copy and the two layers leave the other groups
 * alone, while the blend clears them. The first tests settle the mask and the groups; the later
 * ones work out the arithmetic by hand, mostly on m_DX.
 */
#include "Motivo/Math/Kernels.h"
#include "Motivo/RootMotion/RootMotionRecord.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace motivo;
using namespace motivo_test;
using namespace motivo::math;

namespace
{
// Compares without tolerance, because it answers whether a kernel changed a transform, not whether
// a result is close. q and -q count as different here although they are the same rotation.
bool SameXform(const xform& a, const xform& b)
{
    return a.t == b.t && a.q == b.q && a.s == b.s;
}

// The order is a contract with groupOf in the group test: 0 is the delta, 1 to 3 the motion, 4 to
// 6 the previous and 7 the target transforms. i must be 0 to 7, and the pointer leads into r, so
// it lasts only as long as r does.
xform* Transforms(RootMotionRecord& r, int i)
{
    xform* all[] = {&r.m_DX, &r.m_MotionX, &r.m_MotionStartX, &r.m_MotionStopX, &r.m_PrevRootX, &r.m_PrevLeftFootX, &r.m_PrevRightFootX, &r.m_TargetX};
    return all[i];
}

// A record whose every transform differs from the identity and from the others.
RootMotionRecord MarkedRecord(float base)
{
    RootMotionRecord record;
    for (int i = 0; i < 8; ++i)
    {
        xform& x = *Transforms(record, i);
        // x runs from base to base + 7, so bases 10 and -10 share no value: 10 to 17 against -10
        // to -3. Rotation and scale do not depend on base, which leaves translation and gravity
        // weight to tell two records apart.
        x.t = float4(base + float(i), 1.0f, 2.0f, 0.0f);
        x.q = normalize(float4(0.1f * float(i + 1), 0.2f, 0.0f, 1.0f));
        x.s = float4(2.0f, 2.0f, 2.0f, 1.0f);
    }
    record.m_GravityWeight = base;
    return record;
}

// Sets bits 0 to 58: all 32 of word0 and the low 27 of word1.
HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
    return mask;
}

} // namespace

TEST(HumanPoseMask, LegsAreBits19To34)
{
    struct Case
    {
        uint32_t word0, word1;
        bool legs;
    };
    // Bits 19 to 31 are the top thirteen of word0, and 32 to 34 the low three of word1. Three of
    // the false rows drop a single bit, 19, 34 and 31 in turn, since all sixteen must be set.
    const Case cases[] = {
        {0xFFF80000u, 0x7u, true}, {0xFFFFFFFFu, 0xFFFFFFFFu, true}, {0xFFF00000u, 0x7u, false},
        {0xFFF80000u, 0x3u, false}, {0x7FF80000u, 0x7u, false}, {0u, 0u, false},
    };
    for (const Case& c : cases)
    {
        HumanPoseMask mask;
        mask.word0 = c.word0;
        mask.word1 = c.word1;
        EXPECT_EQ(HumanPoseMaskHasLegs(mask), c.legs) << std::hex << c.word0 << " " << c.word1;
    }
}

// Which groups each kernel takes under the avatar's flags and the layer's human mask.
TEST(RootMotionKernels, GroupsAreTakenOnlyUnderTheirConditions)
{
    // Bit 0 of word0 is the root. Bit 1 of word1, cleared in the second mask, is bit 33 overall
    // and so inside the leg range.
    HumanPoseMask noRoot = FullMask();
    noRoot.word0 &= ~1u;
    HumanPoseMask oneLegMuscleMissing = FullMask();
    oneLegMuscleMissing.word1 &= ~2u;
    struct Case
    {
        const char* what;
        bool rootNode, human;
        HumanPoseMask mask;
        bool delta, motion, previous, target;
    };
    // The rows spell out the conditions: delta needs a root node, or a human with the root bit;
    // motion needs a root node; previous needs a human with all leg bits; target needs a human
    // with the root bit. In the last row a full mask takes nothing, because the mask counts only
    // for a human.
    const Case cases[] = {
        {"generic with root node", true, false, HumanPoseMask(), true, true, false, false},
        {"human, full mask", false, true, FullMask(), true, false, true, true},
        {"human without the root bit", false, true, noRoot, false, false, true, false},
        {"human lacking a leg muscle", false, true, oneLegMuscleMissing, true, false, false, true},
        {"both", true, true, FullMask(), true, true, true, true},
        {"neither", false, false, FullMask(), false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool groupOf[8] = {c.delta, c.motion, c.motion, c.motion, c.previous, c.previous, c.previous, c.target};
        const RootMotionRecord source = MarkedRecord(10.0f);
        const RootMotionRecord before = MarkedRecord(-10.0f);
        for (int kernel = 0; kernel < 3; ++kernel)
        {
            // Starts afresh for each kernel, so that a change left by one cannot hide a group the
            // next one skips.
            RootMotionRecord destination = before;
            if (kernel == 0)
                RootMotionCopy(destination, source, c.rootNode, c.human, c.mask);
            else if (kernel == 1)
                RootMotionOverrideLayer(destination, source, 0.5f, c.rootNode, c.human, c.mask);
            else
                RootMotionAdditiveLayer(destination, source, 0.5f, c.rootNode, c.human, c.mask);
            for (int i = 0; i < 8; ++i)
            {
                const bool unchanged = SameXform(*Transforms(destination, i), *Transforms(const_cast<RootMotionRecord&>(before), i));
                EXPECT_EQ(unchanged, !groupOf[i]) << "kernel " << kernel << " transform " << i;
            }
            // The gravity weight travels with the delta group.
            EXPECT_EQ(destination.m_GravityWeight == before.m_GravityWeight, !c.delta) << "kernel " << kernel;
        }
        // The blend clears every group and fills only the taken ones.
        RootMotionRecord blended = before;
        const RootMotionRecord* sources[] = {&source};
        const float weights[] = {1.0f};
        RootMotionBlend(blended, sources, weights, 1, c.rootNode, c.human, c.mask);
        for (int i = 0; i < 8; ++i)
        {
            const xform& x = *Transforms(blended, i);
            if (groupOf[i])
                ExpectNear4(x.t, Transforms(const_cast<RootMotionRecord&>(source), i)->t);
            else
            {
                ExpectNear4(x.t, float4(0, 0, 0, 0), 0.0f);
                ExpectNear4(x.q, float4(0, 0, 0, 0), 0.0f);
            }
            // The scale is one even for taken groups, although the source's is 2: the blend does
            // not carry scale over.
            ExpectNear4(x.s, float4(1, 1, 1, 1), 0.0f);
        }
        EXPECT_EQ(blended.m_GravityWeight, c.delta ? 10.0f : 0.0f);
    }
}

TEST(RootMotionKernels, BlendFillsAWeightSumBelowOneWithIdentity)
{
    RootMotionRecord a = MarkedRecord(4.0f);
    a.m_DX.q = float4(0, kHalfSqrt2, 0, kHalfSqrt2);
    a.m_DX.s = float4(3, 3, 3, 1);
    RootMotionRecord b = a;
    b.m_DX.q = -a.m_DX.q;
    b.m_GravityWeight = 8.0f;

    RootMotionRecord out;
    const RootMotionRecord* one[] = {&a};
    const float half[] = {0.5f};
    // The missing half of the weight pulls the translation towards zero: (4, 1, 2) becomes (2,
    // 0.5, 1).
    RootMotionBlend(out, one, half, 1, true, false, HumanPoseMask());
    ExpectNear4(out.m_DX.t, float4(2.0f, 0.5f, 1.0f, 0.0f));
    // 0.5 q + 0.5 identity, normalised: an eighth turn.
    ExpectNear4(out.m_DX.q, float4(0, std::sin(0.3926991f), 0, std::cos(0.3926991f)));
    ExpectNear4(out.m_DX.s, float4(1, 1, 1, 1), 0.0f);
    // Unlike the translation, the gravity weight is divided by the weight sum: 0.5 * 4 / 0.5 = 4,
    // not 2.
    EXPECT_FLOAT_EQ(out.m_GravityWeight, 4.0f);

    // q and -q: q, not a zero quaternion; the gravity weights averaged by the weight sum.
    const RootMotionRecord* two[] = {&a, &b};
    const float equal[] = {0.5f, 0.5f};
    RootMotionBlend(out, two, equal, 2, true, false, HumanPoseMask());
    ExpectNear4(out.m_DX.q, a.m_DX.q);
    EXPECT_FLOAT_EQ(out.m_GravityWeight, 6.0f);

    // All weights zero: zero translations, identity rotations, gravity 0.
    const float zero[] = {0.0f, 0.0f};
    // out still holds the last result, so this also shows that old values are cleared. A taken
    // group with no weight ends with the identity rotation, whereas a group not taken ends with a
    // zero quaternion.
    RootMotionBlend(out, two, zero, 2, true, false, HumanPoseMask());
    ExpectNear4(out.m_MotionStopX.t, float4(0, 0, 0, 0), 0.0f);
    ExpectNear4(out.m_MotionStopX.q, float4(0, 0, 0, 1));
    EXPECT_EQ(out.m_GravityWeight, 0.0f);
}

TEST(RootMotionKernels, OverrideLayerWeights)
{
    RootMotionRecord destination = MarkedRecord(0.0f);
    // The signs differ between the two scales in x and y, so the cases below can tell whose sign
    // was kept.
    destination.m_DX.s = float4(-4, 4, 4, 1);
    destination.m_DX.q = float4(0, 0, 0, 1);
    RootMotionRecord source = MarkedRecord(8.0f);
    source.m_DX.s = float4(1, -1, 16, 1);
    source.m_DX.q = float4(0, -kHalfSqrt2, 0, -kHalfSqrt2); // a quarter turn with a negative w

    // 1 or above: a copy.
    for (float weight : {1.0f, 1.5f})
    {
        RootMotionRecord copied = destination;
        RootMotionOverrideLayer(copied, source, weight, true, false, HumanPoseMask());
        // An exact match means that a weight of 1.5 does not extrapolate, and that a full copy
        // keeps the source's negative w instead of turning it over.
        EXPECT_TRUE(SameXform(copied.m_DX, source.m_DX));
        EXPECT_EQ(copied.m_GravityWeight, 8.0f);
    }
    struct Case
    {
        float weight;
        float4 scale;
    };
    // Magnitudes |d|^(1-w) |s|^w; the sign of the destination up to 0.5, of the source above.
    const Case cases[] = {
        {0.5f, float4(-2.0f, 2.0f, 8.0f, 1.0f)},
        {0.75f, float4(std::pow(4.0f, 0.25f), -std::pow(4.0f, 0.25f), std::pow(4.0f, 0.25f) * 8.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        RootMotionRecord blended = destination;
        RootMotionOverrideLayer(blended, source, c.weight, true, false, HumanPoseMask());
        // At 0.5 the x scale is 4^0.5 * 1^0.5 = 2 with the destination's minus, and z is 2 * 4 =
        // 8. At 0.75 the source's signs win, so x turns positive and y negative.
        ExpectNear4(blended.m_DX.s, c.scale, 1e-4f);
        ExpectNear4(blended.m_DX.t, float4(c.weight * 8.0f, 1.0f, 2.0f, 0.0f));
        EXPECT_FLOAT_EQ(blended.m_GravityWeight, c.weight * 8.0f);
        // The source's rotation is taken on the destination's side: a turn by w quarter turns.
        const float4 expected = normalize(float4(0, c.weight * kHalfSqrt2, 0, 1.0f - c.weight + c.weight * kHalfSqrt2));
        // The source's w is negative against the identity, so it is negated before mixing. Without
        // that the two would partly cancel and the turn would go the other way.
        ExpectNear4(blended.m_DX.q, expected);
    }
}

TEST(RootMotionKernels, AdditiveLayerComposesTheWeightedSource)
{
    RootMotionRecord destination = MarkedRecord(0.0f);
    destination.m_DX.t = float4(1, 0, 0, 0);
    destination.m_DX.q = float4(0, kHalfSqrt2, 0, kHalfSqrt2); // a quarter turn about y
    destination.m_DX.s = float4(2, 2, 2, 1);
    RootMotionRecord source = MarkedRecord(0.0f);
    source.m_DX.t = float4(1, 0, 0, 0);
    source.m_DX.q = float4(0, kHalfSqrt2, 0, kHalfSqrt2);
    source.m_DX.s = float4(-4, 9, 1, 1);
    source.m_GravityWeight = 3.0f;

    // Weight 0: the translation stays, the scale takes the source's signs, the rotation
    // composes with the source's scalar part alone (the identity).
    RootMotionRecord zero = destination;
    RootMotionAdditiveLayer(zero, source, 0.0f, true, false, HumanPoseMask());
    ExpectNear4(zero.m_DX.t, destination.m_DX.t);
    // Any nonzero magnitude to the power 0 is 1, so -4 leaves just its sign: 2 * -1 = -2.
    ExpectNear4(zero.m_DX.s, float4(-2, 2, 2, 1));
    ExpectNear4(zero.m_DX.q, destination.m_DX.q);
    EXPECT_EQ(zero.m_GravityWeight, destination.m_GravityWeight);

    // Weight 1: the transform product. The source's x step, scaled by 2 and turned a quarter
    // about y, goes to -z; the rotations add to a half turn; the scales multiply.
    RootMotionRecord whole = destination;
    RootMotionAdditiveLayer(whole, source, 1.0f, true, false, HumanPoseMask());
    ExpectNear4(whole.m_DX.t, float4(1, 0, -2, 0));
    // The product of (0, h, 0, h) with itself, h being kHalfSqrt2, has y = 2 * h * h = 1 and w = h
    // * h - h * h = 0.
    ExpectNear4(whole.m_DX.q, float4(0, 1, 0, 0));
    ExpectNear4(whole.m_DX.s, float4(-8, 18, 2, 1));
    // The weighted source is added to the destination's gravity weight, with no averaging as in
    // the blend.
    EXPECT_FLOAT_EQ(whole.m_GravityWeight, destination.m_GravityWeight + 3.0f);
}
