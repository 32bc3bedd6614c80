/*
 * Builds animation sets from small in-memory controllers and test clips, then checks the slots,
 * curve index maps, value constant and layer masks that come out. TestController lays out the
 * linked constants the builder reads, and the fixture's Build turns clip pointers into references
 * and hands both to CreateAnimationSetBindings. The caller owns the result and frees it with the
 * fixture's allocator. Curve indices count components in binding order: a position or scale takes
 * three, a rotation four, a field one.
 */
#include "Animator/AnimationSetBindings.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "TestSupport/LogCapture.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Values/ValueArray.h"
#include "ObjectModel/ClassRegistry.h"

#include <gtest/gtest.h>


#include <cstring>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Transform);

namespace
{
using namespace animator_test;


// A controller of the given layers' body masks (empty: no mask) and parameter IDs.
struct TestController
{
    // The vectors get their full size in the initialiser list and never grow afterwards, so the
    // addresses linked in the body stay good. The links lead to this object's own members, so it
    // has to outlive the build. One spare parameter value keeps data() pointing at a real element
    // when there are no parameters.
    TestController(const std::vector<std::vector<motivo::SkeletonMaskElement>>& masks, const std::vector<uint32_t>& parameters)
        : layers(masks.size()), layerLinks(masks.size()), bodyMasks(masks.size()), maskData(masks), parameterValues(parameters.size() + 1)
    {
        for (size_t i = 0; i < masks.size(); ++i)
        {
            bodyMasks[i].m_Count = uint32_t(masks[i].size());
            bodyMasks[i].m_Data.Set(maskData[i].data());
            // Linked even when the list is empty, so a layer without a mask is one whose mask
            // counts 0 elements, not one with a null link.
            layers[i].m_SkeletonMask.Set(&bodyMasks[i]);
            layerLinks[i].Set(&layers[i]);
        }
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            parameterValues[i].m_ID = parameters[i];
            parameterValues[i].m_Type = motivo::kFloatType;
            parameterValues[i].m_Index = uint32_t(i);
        }
        values.m_Count = uint32_t(parameters.size());
        values.m_ValueArray.Set(parameterValues.data());
        constant.m_LayerCount = uint32_t(masks.size());
        constant.m_LayerArray.Set(layerLinks.data());
        constant.m_Values.Set(&values);
    }
    std::vector<motivo::LayerConstant> layers;
    std::vector<OffsetPtr<motivo::LayerConstant>> layerLinks;
    std::vector<motivo::SkeletonMask> bodyMasks;
    std::vector<std::vector<motivo::SkeletonMaskElement>> maskData;
    std::vector<motivo::ValueConstant> parameterValues;
    motivo::ValueArrayConstant values;
    motivo::ControllerConstant constant;
};

class AnimationSetBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Motion, &RegisterClass_AnimationClip}); }
    void TearDown() override { StopSceneRuntime(); }

    // A null clip becomes a null reference, so the clips after it keep their indices.
    AnimationSetBindings* Build(const TestController& controller, const std::vector<AnimationClip*>& clips)
    {
        std::vector<PPtr<AnimationClip>> references;
        for (AnimationClip* clip : clips)
            references.push_back(PPtr<AnimationClip>(clip));
        return CreateAnimationSetBindings(controller.constant, references.data(), uint32_t(references.size()), m_Allocator);
    }

    motivo::memory::MotivoAllocator m_Allocator{kMemAnimation};
};

const uint32_t kBone = 0x1234u;
const uint32_t kHand = 0x0055u;
} // namespace

TEST_F(AnimationSetBindingsTest, TransformsHeldAtOneConstantByEveryClipGetConstantSlots)
{
    const GenericBinding position = TransformCurve(kBone, 1);
    const GenericBinding rotation = TransformCurve(kBone, 2);
    const GenericBinding lean = FieldCurve(kHand, 114, Crc("lean"));
    // Clip 0: rotation streamed, position constant at (0, 1, 0). Clip 1: position constant at
    // the same value, then a float. Clip 2 holds the position at (0, 1.0000001, 0).
    AnimationClip* first = MakeAnimatorClip({{rotation, position}, 4, 0, {0.0f, 1.0f, 0.0f}}, "first");
    // Nothing is streamed or dense here, so the four constants serve the bindings in order: curves
    // 0 to 2 hold the position, curve 3 holds the lean at 0.
    AnimationClip* second = MakeAnimatorClip({{position, lean}, 0, 0, {0.0f, 1.0f, 0.0f, 0.0f}}, "second");
    // 1.0000001f is the next float above 1, so this clip shows that constants are matched without
    // a tolerance.
    AnimationClip* third = MakeAnimatorClip({{position}, 0, 0, {0.0f, 1.0000001f, 0.0f}}, "third");
    ASSERT_TRUE(first && second && third);
    TestController controller({{}}, {});

    AnimationSetBindings* two = Build(controller, {first, nullptr, second});
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->transformBindingCount, 2u);
    EXPECT_EQ(two->animatedTransformCount, 1u);
    EXPECT_EQ(two->transformBindings[0].attribute, 2u);   // the animated rotation comes first
    EXPECT_EQ(two->transformBindings[1].attribute, 1u);
    EXPECT_EQ(two->transformBindings[1].pathHash, kBone);
    ASSERT_EQ(two->constantTransformValueCount, 3u);
    EXPECT_EQ(two->constantTransformValues[0], 0.0f);
    EXPECT_EQ(two->constantTransformValues[1], 1.0f);
    EXPECT_EQ(two->constantTransformValues[2], 0.0f);
    ASSERT_EQ(two->floatBindingCount, 1u);
    EXPECT_EQ(two->floatBindings[0].attribute, Crc("lean"));

    // Per clip: each slot maps to the curve index of the clip's binding, -1 where the clip has
    // none; the null clip keeps its place and takes part in nothing.
    const motivo::AnimationSet& set = *two->animationSet;
    ASSERT_EQ(set.m_ClipCount, 3u);
    EXPECT_EQ(set.m_ClipArray[1].m_Clip, nullptr);
    EXPECT_EQ(set.m_ClipArray[0].m_ClipIndex, 0);
    EXPECT_EQ(set.m_ClipArray[2].m_ClipIndex, 2);
    EXPECT_EQ(set.m_ClipArray[0].m_QuaternionIndexArray[0], 0);
    // The rotation takes curves 0 to 3, so the position starts at 4.
    EXPECT_EQ(set.m_ClipArray[0].m_PositionIndexArray[0], 4);
    EXPECT_EQ(set.m_ClipArray[0].m_FloatIndexArray[0], -1);
    EXPECT_EQ(set.m_ClipArray[2].m_QuaternionIndexArray[0], -1);
    EXPECT_EQ(set.m_ClipArray[2].m_PositionIndexArray[0], 0);
    EXPECT_EQ(set.m_ClipArray[2].m_FloatIndexArray[0], 3);
    // Curves to evaluate: up to the last animated binding (the rotation's four; the float after
    // the constant position).
    EXPECT_EQ(set.m_ClipArray[0].m_TotalUsedOptimizedCurveCount, 4u);
    // The float is at curve 3, so evaluation reaches 3 + 1 = 4 and takes in the constant position
    // before it. Clip 0 also stops at 4, short of its constant position at curves 4 to 6.
    EXPECT_EQ(set.m_ClipArray[2].m_TotalUsedOptimizedCurveCount, 4u);

    // The value constant: floats, then transforms with their path hashes.
    ASSERT_NE(set.m_ValueConstant, nullptr);
    // One entry per bound value, not per component: the float, the rotation and the position make
    // 3.
    ASSERT_EQ(set.m_ValueConstant->m_Count, 3u);
    const motivo::ValueConstant* values = set.m_ValueConstant->m_ValueArray.Get();
    EXPECT_EQ(values[0].m_Type, uint32_t(motivo::kFloatType));
    EXPECT_EQ(values[0].m_ID, Crc("lean"));
    EXPECT_EQ(values[1].m_Type, uint32_t(motivo::kQuaternionType));
    EXPECT_EQ(values[2].m_Type, uint32_t(motivo::kPositionType));
    EXPECT_EQ(values[2].m_ID, kBone);
    DestroyAnimationSetBindings(two, m_Allocator);

    // With the third clip one float step away in y, the position loses its constant slot and
    // counts as animated: animated transforms go from 1 to 2 and the constant values from 3 to 0.
    AnimationSetBindings* three = Build(controller, {first, second, third});
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->transformBindingCount, 2u);
    EXPECT_EQ(three->animatedTransformCount, 2u);
    EXPECT_EQ(three->constantTransformValueCount, 0u);
    DestroyAnimationSetBindings(three, m_Allocator);
}

TEST_F(AnimationSetBindingsTest, ParametersGravityWeightAndLayerMasks)
{
    GenericBinding speed = FieldCurve(0, 95, Crc("Speed"));
    GenericBinding gravity = FieldCurve(0, 95, Crc("GravityWeight"));
    GenericBinding sprite = FieldCurve(kHand, 212, 0);
    sprite.customType = 23;
    // Marks an object reference, which is counted apart from the floats and finds its curve
    // through the int map.
    sprite.isPPtrCurve = 1;
    GenericBinding muscle = FieldCurve(0, 95, 77);
    muscle.customType = 8;
    // Position 0 to 2, scale 3 to 5, speed 6, gravity 7, sprite 8: the nine streamed curves end
    // there, which is why the int map below holds 8.
    AnimationClip* clip = MakeAnimatorClip({{TransformCurve(kBone, 1), TransformCurve(kHand, 3), speed, gravity, sprite, muscle}, 9, 0, {}}, "masked");
    ASSERT_NE(clip, nullptr);
    // Layer 0 without a mask; layer 1 masks in the hand only; layer 2 lists the bone at weight 0.
    TestController controller({{}, {{kHand, 1.0f}}, {{kBone, 0.0f}}}, {Crc("Other"), Crc("Speed")});
    AnimationSetBindings* bindings = Build(controller, {clip});
    ASSERT_NE(bindings, nullptr);
    const motivo::AnimationSet& set = *bindings->animationSet;
    ASSERT_EQ(bindings->floatBindingCount, 2u);   // the muscle curve takes no slot
    ASSERT_EQ(bindings->objectReferenceBindingCount, 1u);
    EXPECT_EQ(set.m_ControllerValueMap[0], -1);
    // The order of the two float slots is not assumed: the parameter has to map to whichever slot
    // holds "Speed". "Other" has no curve and maps to -1.
    EXPECT_EQ(set.m_ControllerValueMap[1], bindings->floatBindings[0].attribute == Crc("Speed") ? 0 : 1);
    EXPECT_EQ(bindings->floatBindings[set.m_GravityWeightIndex].attribute, Crc("GravityWeight"));
    EXPECT_EQ(set.m_ClipArray[0].m_IntIndexArray[0], 8);

    struct Case
    {
        uint32_t layer;
        bool floats, reference, position, scale;
    };
    // Layer 1 lists only the hand, so the hand's scale and sprite pass and the bone's position
    // does not. In layer 2 the bone fails by its zero weight and the hand by not being listed. The
    // floats sit on path 0 and pass in all three layers.
    const Case cases[] = {{0, true, true, true, true}, {1, true, true, false, true}, {2, true, false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layer);
        const motivo::ValueMask& mask = *set.m_LayerMasks[c.layer];
        ASSERT_EQ(mask.m_FloatCount, 2u);
        EXPECT_EQ(mask.m_FloatValues[0] && mask.m_FloatValues[1], c.floats);
        EXPECT_EQ(mask.m_IntValues[0], c.reference);
        EXPECT_EQ(mask.m_PositionValues[0], c.position);
        EXPECT_EQ(mask.m_ScaleValues[0], c.scale);
    }
    DestroyAnimationSetBindings(bindings, m_Allocator);
}

// A clip whose curve indices would pass what the 16-bit maps hold is left out with an error
// instead of mapping wrapped indices.
TEST_F(AnimationSetBindingsTest, AClipPastTheMapsRangeIsRefused)
{
    ClipSpec spec;
    // One curve per binding gives indices 0 to 32768, and the last is one more than a signed
    // 16-bit value can hold (32767).
    for (uint32_t i = 0; i < 32769; ++i)
        spec.bindings.push_back(FieldCurve(i, 114, 5));
    spec.streamedCurves = 32769;
    AnimationClip* large = MakeAnimatorClip(spec, "large");
    AnimationClip* small = MakeAnimatorClip({{FieldCurve(1, 114, 5)}, 1, 0, {}}, "small");
    ASSERT_TRUE(large && small);
    TestController controller({{}}, {});
    LogCapture log;
    AnimationSetBindings* bindings = Build(controller, {large, small});
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(LoggedErrors().size(), 1u);
    EXPECT_TRUE(log.Contains("large"));
    // Only the small clip's binding counts: a refused clip adds no slots, yet keeps its entry with
    // a null m_Clip, so the small clip stays at index 1.
    EXPECT_EQ(bindings->floatBindingCount, 1u);
    EXPECT_EQ(bindings->animationSet->m_ClipArray[0].m_Clip, nullptr);
    EXPECT_NE(bindings->animationSet->m_ClipArray[1].m_Clip, nullptr);
    DestroyAnimationSetBindings(bindings, m_Allocator);
}

// A stored clip whose bindings name more curves than it holds maps only the curves it has, and
// evaluates no more than those.
TEST_F(AnimationSetBindingsTest, BindingsPastTheClipsCurvesMapNothing)
{
    // The bindings ask for 1 + 3 + 1 = 5 curves and the clip holds 3. Curves 1 and 2 of the
    // position exist but curve 3 does not, and a partly backed binding is dropped whole.
    AnimationClip* shortClip = MakeAnimatorClip({{FieldCurve(1, 114, 5), TransformCurve(kBone, 1), FieldCurve(2, 114, 5)}, 3, 0, {}}, "short");
    ASSERT_NE(shortClip, nullptr);
    TestController controller({{}}, {});
    AnimationSetBindings* bindings = Build(controller, {shortClip});
    ASSERT_NE(bindings, nullptr);
    const motivo::AnimationSetClip& entry = bindings->animationSet->m_ClipArray[0];
    EXPECT_EQ(entry.m_FloatIndexArray[0], 0);
    EXPECT_EQ(entry.m_PositionIndexArray[0], -1);   // curves 1 to 3 of a 3-curve clip
    EXPECT_EQ(entry.m_FloatIndexArray[1], -1);      // curve 4
    EXPECT_EQ(entry.m_TotalUsedOptimizedCurveCount, 3u);
    DestroyAnimationSetBindings(bindings, m_Allocator);
}
