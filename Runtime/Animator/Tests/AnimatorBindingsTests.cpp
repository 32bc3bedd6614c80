/*
 * Binds animation sets and a small avatar skeleton to a five-transform scene, writes values by
 * hand and checks what reaches the scene. The base fixture's Bind goes from clip to set to bound
 * records, and builds a value array that the tests fill in place of an evaluated animation.
 * Records and values are matched by slot order, so a record whose target dies has to keep its
 * place. The avatar fixture adds a four-node skeleton over the same scene. Teardown frees the
 * bound records, then the set, and stops the scene last.
 */
#include "Animator/AnimatorBindings.h"
#include "Animator/AnimationSetBindings.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/MotivoTestAvatar.h"
#include "TestSupport/SceneRuntime.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Values/ValueArray.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Behaviour.h"

// A behaviour with two animatable floats that counts its awakenings.
class AnimatedProbe : public Behaviour
{
    // The field curves below pass the same 233 as their classID, so the two have to change
    // together.
    ORBEL_CLASS(AnimatedProbe, Behaviour, 233)
    AnimatedProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void OnLoadedOrCreated(int mode) override
    {
        Super::OnLoadedOrCreated(mode);
        // Mode 16 is the one a direct field write is expected to pass. Calls with another mode
        // leave the count alone.
        if (mode == 16)
            ++animatedAwakenings;
    }
    float m_Lean = 0.0f;
    float m_Reach = 0.0f;
    int animatedAwakenings = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(Behaviour);
ORBEL_DECLARE_CLASS_ENTRY(AnimatedProbe);
ORBEL_IMPLEMENT_CLASS(AnimatedProbe)

template<class TransferFunction> void AnimatedProbe::Transfer(TransferFunction& transfer)
{
    // The curves name these fields by the CRC of "m_Lean" and "m_Reach", so renaming a field here
    // without changing the tests would leave its curve unbound.
    Super::Transfer(transfer);
    TRANSFER(m_Lean);
    TRANSFER(m_Reach);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(AnimatedProbe)

namespace
{
using namespace animator_test;


class AnimatorBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_AnimatedProbe, &RegisterClass_Motion,
                           &RegisterClass_AnimationClip});
        // "Other" (the root: not the clip's root name) with two children named "Hips", the
        // first holding "Spine", and "Wheel".
        auto make = &MakeTransform;
        m_Root = make("Other", nullptr);
        // Made before its namesake: a path that fits both has to bind to this one.
        m_Hips = make("Hips", m_Root);
        m_SecondHips = make("Hips", m_Root);
        m_Spine = make("Spine", m_Hips);
        m_Wheel = make("Wheel", m_Root);
    }
    void TearDown() override
    {
        // The records go while their targets are still alive, because destroying a target reaches
        // back into the records that point at it. Both pointers are still null in tests that bind
        // nothing through the fixture.
        DestroyAnimatorBoundValues(m_Bound, m_Allocator);
        DestroyAnimationSetBindings(m_Set, m_Allocator);
        StopSceneRuntime();
    }

    // Meant for one call per test, since a second would overwrite pointers that teardown has to
    // free. A failed ASSERT returns from this helper only, not from the test, so tests that go on
    // to use m_Bound can check HasFatalFailure() first.
    void Bind(const ClipSpec& spec, bool pruning)
    {
        AnimationClip* clip = MakeAnimatorClip(spec, "clip");
        ASSERT_NE(clip, nullptr);
        m_Controller.m_LayerCount = 0;
        PPtr<AnimationClip> reference(clip);
        m_Set = CreateAnimationSetBindings(m_Controller, &reference, 1, m_Allocator);
        ASSERT_NE(m_Set, nullptr);
        m_Bound = BindAnimationSetToTransforms(*m_Set, *m_Root, nullptr, &m_Controller, pruning, m_Allocator);
        ASSERT_NE(m_Bound, nullptr);
        // Laid out from the set's value constant rather than from the bound records, so pruning
        // records leaves the slot numbers as they were.
        m_Values = motivo::BuildValueArray(*m_Set->animationSet->m_ValueConstant, m_Allocator);
    }

    motivo::memory::MotivoAllocator m_Allocator{kMemAnimation};
    motivo::ControllerConstant m_Controller;
    AnimationSetBindings* m_Set = nullptr;
    AnimatorBoundValues* m_Bound = nullptr;
    motivo::ValueArray* m_Values = nullptr;
    Transform* m_Root = nullptr;
    Transform* m_Hips = nullptr;
    Transform* m_SecondHips = nullptr;
    Transform* m_Spine = nullptr;
    Transform* m_Wheel = nullptr;

public:
    // Runs after TearDown. m_Allocator is a member, so it still exists while this body frees the
    // array.
    ~AnimatorBindingsTest() override { motivo::FreeValueArray(m_Values, m_Allocator); }
};

// An absolute tolerance per component. A NaN fails the comparison and so never counts as near.
bool Near(const Vector3f& a, float x, float y, float z) { return std::fabs(a.x - x) < 1e-6f && std::fabs(a.y - y) < 1e-6f && std::fabs(a.z - z) < 1e-6f; }
} // namespace

TEST_F(AnimatorBindingsTest, PathHashesJoinTheNamesBelowTheRoot)
{
    EXPECT_EQ(ComputeTransformPathHash(*m_Root, *m_Root), 0u);
    EXPECT_EQ(ComputeTransformPathHash(*m_Root, *m_Hips), Crc("Hips"));
    // Siblings of one name share a hash, so the hash alone cannot tell them apart.
    EXPECT_EQ(ComputeTransformPathHash(*m_Root, *m_SecondHips), Crc("Hips"));
    EXPECT_EQ(ComputeTransformPathHash(*m_Root, *m_Spine), Crc("Hips/Spine"));
    // The hash depends on the root it is taken from: below m_Hips the same transform is just
    // "Spine".
    EXPECT_EQ(ComputeTransformPathHash(*m_Hips, *m_Spine), Crc("Spine"));
}

TEST_F(AnimatorBindingsTest, RecordsBindByPathHashAndWriteTheirValues)
{
    // Animated: root position, "Hips" position, "Wheel" position, "Hips/Spine" rotation, the
    // active flag of "Wheel"; constant: the spine's scale at (1, 1, 1), as the scene has it.
    const ClipSpec spec{{TransformCurve(0, 1), TransformCurve(Crc("Hips"), 1), TransformCurve(Crc("Wheel"), 1), TransformCurve(Crc("Hips/Spine"), 2),
                         FieldCurve(Crc("Wheel"), 1, Crc("m_IsActive")), TransformCurve(Crc("Hips/Spine"), 3)},
                        14,
                        0,
                        {1.0f, 1.0f, 1.0f}};
    // The 14 streamed curves are three positions (9), one rotation (4) and the active flag (1).
    // The three constants after them are the scale.
    Bind(spec, true);
    // Pruned: only the animated bindings have records.
    EXPECT_TRUE(m_Bound->constantsPruned);
    ASSERT_EQ(m_Bound->transformCount, 4u);
    // The pruned scale leaves no trace in the flags. Tests that keep a scale record read 11.
    EXPECT_EQ(m_Bound->channelFlags, 3u);
    // Set order: positions by path hash (0 first), then the rotation.
    std::map<uint32_t, int> positionIndex;
    // p advances on positions only, so it is the slot within m_PositionValues: path 0 gets 0,
    // "Wheel" gets 1 and "Hips" gets 2, by rising hash.
    for (uint32_t i = 0, p = 0; i < m_Set->transformBindingCount; ++i)
        if (m_Set->transformBindings[i].attribute == 1)
            positionIndex[m_Set->transformBindings[i].pathHash] = int(p++);
    EXPECT_EQ(m_Bound->rootPositionIndex, positionIndex[0]);
    EXPECT_EQ(m_Bound->rootRotationIndex, -1);
    EXPECT_TRUE(HasRootTransformBinding(*m_Bound));
    ASSERT_EQ(m_Bound->floatCount, 1u);
    EXPECT_EQ(m_Bound->floats[0].kind, 7);

    m_Values->m_PositionValues[positionIndex[0]] = motivo::math::float4(5, 0, 0, 0);
    m_Values->m_PositionValues[positionIndex[Crc("Hips")]] = motivo::math::float4(0, 2, 0, 0);
    m_Values->m_PositionValues[positionIndex[Crc("Wheel")]] = motivo::math::float4(0, 0, 3, 0);
    // Twice unit length, so the w of 1 read back from the spine shows that the write normalises.
    m_Values->m_QuaternionValues[0] = motivo::math::float4(0, 0, 0, 2);
    // Naming the root here holds its (5, 0, 0) back from this write; WriteRootTransform applies it
    // afterwards.
    WriteTransformValues(*m_Bound, *m_Values, m_Root);
    EXPECT_TRUE(Near(m_Root->GetLocalPosition(), 0, 0, 0));   // skipped
    EXPECT_TRUE(Near(m_Hips->GetLocalPosition(), 0, 2, 0));   // the first "Hips" wins
    EXPECT_TRUE(Near(m_SecondHips->GetLocalPosition(), 0, 0, 0));
    EXPECT_TRUE(Near(m_Wheel->GetLocalPosition(), 0, 0, 3));
    EXPECT_EQ(m_Spine->GetLocalRotation().w, 1.0f);           // normalised
    WriteRootTransform(*m_Bound, *m_Values, *m_Root);
    EXPECT_TRUE(Near(m_Root->GetLocalPosition(), 5, 0, 0));

    // A zero rotation writes the identity rather than NaN.
    m_Spine->SetLocalRotation(Quaternionf{0.6f, 0, 0, 0.8f});
    // The spine was first turned away from the identity, so a write that skipped the zero rotation
    // would fail the checks as well.
    m_Values->m_QuaternionValues[0] = motivo::math::float4(0, 0, 0, 0);
    WriteTransformValues(*m_Bound, *m_Values, nullptr);
    const Quaternionf q = m_Spine->GetLocalRotation();
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 1.0f);

    // The active flag of "Wheel" follows the float at the ±0.001 threshold.
    m_Values->m_FloatValues[0] = 0.0005f;
    WriteFloatValues(*m_Bound, *m_Values);
    EXPECT_FALSE(m_Wheel->GetGameObject().IsActive());
    // Outside the threshold on the negative side: the distance from zero decides, not the sign.
    m_Values->m_FloatValues[0] = -0.5f;
    WriteFloatValues(*m_Bound, *m_Values);
    EXPECT_TRUE(m_Wheel->GetGameObject().IsActive());

    // Defaults hold what the scene had at bind time.
    EXPECT_EQ(m_Bound->defaultValues->m_FloatValues[0], 1.0f);
    EXPECT_EQ(m_Bound->defaultValues->m_QuaternionValues[0].w, 1.0f);
    EXPECT_TRUE(m_Bound->defaultMask->m_PositionValues[positionIndex[Crc("Hips")]]);
}

TEST_F(AnimatorBindingsTest, ConstantsTheSceneDiffersFromKeepTheirRecords)
{
    const ClipSpec spec{{TransformCurve(Crc("Hips"), 1), TransformCurve(Crc("Hips/Spine"), 3), TransformCurve(Crc("Wheel"), 3)},
                        3,
                        0,
                        {1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f}};
    // The spine's scale equals the scene's (1, 1, 1), the wheel's (2, 1, 1) does not. Pruning cuts
    // from the end of the set only, so the spine's record stays in front of the wheel's: one
    // position and two scales make 3.
    Bind(spec, true);
    EXPECT_FALSE(m_Bound->constantsPruned);
    // Up to the last constant that differs (the wheel's, the last in the set).
    EXPECT_EQ(m_Bound->transformCount, 3u);
    EXPECT_EQ(m_Bound->channelFlags, 11u);
}

TEST_F(AnimatorBindingsTest, DestroyedTargetsAreSkippedAndLaterRecordsKeepTheirIndices)
{
    // Positions order by path hash: "Wheel" (0xa0118070) before "Hips" (0xded10611).
    const ClipSpec spec{{TransformCurve(Crc("Hips"), 1), TransformCurve(Crc("Wheel"), 1), FieldCurve(Crc("Wheel"), 1, Crc("m_IsActive"))}, 7, 0, {}};
    Bind(spec, false);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(m_Bound->transformCount, 2u);
    // The slot numbers used below rest on this order, so it is asserted before anything is
    // destroyed.
    ASSERT_EQ(m_Bound->transforms[0].target, m_Wheel);
    ASSERT_EQ(m_Bound->floats[0].kind, 7);
    DestroyObjectWithChecks(&m_Wheel->GetGameObject(), true);
    m_Wheel = nullptr;
    EXPECT_EQ(m_Bound->floats[0].kind, 0);
    EXPECT_EQ(m_Bound->transforms[0].target, nullptr);
    // The transform record loses its target but keeps its kind, so a write still knows which value
    // array the record takes a slot from.
    EXPECT_EQ(m_Bound->transforms[0].kind, 1);
    // Slot 0 belongs to the destroyed wheel and slot 1 to the hips. If the dead record were passed
    // over without using up its slot, the hips would get (1, 1, 1) instead of (0, 4, 0).
    m_Values->m_PositionValues[0] = motivo::math::float4(1, 1, 1, 0);
    m_Values->m_PositionValues[1] = motivo::math::float4(0, 4, 0, 0);
    m_Values->m_FloatValues[0] = 1.0f;
    WriteTransformValues(*m_Bound, *m_Values, nullptr);
    WriteFloatValues(*m_Bound, *m_Values);
    EXPECT_TRUE(Near(m_Hips->GetLocalPosition(), 0, 4, 0));
}

namespace
{
// The test avatar: nodes "" (root), "Hips", "Hips/Spine", "Hips/Spine/Head"; human bones on
// nodes 1, 2 and 3; default pose t = (10 + node, 0.5, -0.25), q = (0, 0.6, 0, 0.8), s = (1, 2, 1).
class AvatarBindingsTest : public AnimatorBindingsTest
{
protected:
    void SetUp() override
    {
        AnimatorBindingsTest::SetUp();
        m_Avatar = motivo_test::BuildTestAvatarConstant(m_AvatarMemory);
    }
    // m_Avatar is built in this memory and no test frees it by itself. TearDown runs before the
    // members go, so records bound from the avatar are freed first.
    motivo::memory::ChainedAllocator m_AvatarMemory{4096};
    motivo::AvatarConstant* m_Avatar = nullptr;
};
} // namespace

TEST_F(AvatarBindingsTest, TheSkeletonBindsItsWantedNodesAndTakesTheLocalPose)
{
    AvatarSkeletonBinding* skeleton = BindAvatarSkeleton(*m_Root, *m_Avatar, m_Allocator);
    ASSERT_NE(skeleton, nullptr);
    // Nodes keep their slot whether or not the scene has them, so transforms is indexed by node
    // number and the missing head is a null at 3.
    ASSERT_EQ(skeleton->nodeCount, 4u);
    EXPECT_EQ(skeleton->channelFlags, 3u);
    EXPECT_EQ(skeleton->transforms[0], m_Root);
    EXPECT_EQ(skeleton->transforms[1], m_Hips);   // the first of the two "Hips"
    EXPECT_EQ(skeleton->transforms[2], m_Spine);
    EXPECT_EQ(skeleton->transforms[3], nullptr);  // no head in the scene

    motivo::SkeletonPose* local = motivo::CreateSkeletonPose(*m_Avatar->m_AvatarSkeleton.Get(), m_Allocator);
    // Each node gets its own number as x, so a position tells which node it came from. The
    // rotation is three times unit length and the scale is 5, which would show at once if it were
    // written.
    for (uint32_t i = 0; i < 4; ++i)
    {
        local->m_X[i].t = motivo::math::float4(float(i), 1, 0, 0);
        local->m_X[i].q = motivo::math::float4(0, 0, 0, 3);
        local->m_X[i].s = motivo::math::float4(5, 5, 5, 1);
    }
    WriteSkeletonLocalPose(*skeleton, *local);
    EXPECT_TRUE(Near(m_Root->GetLocalPosition(), 0, 0, 0));   // node 0 is never written
    EXPECT_TRUE(Near(m_Hips->GetLocalPosition(), 1, 1, 0));
    EXPECT_TRUE(Near(m_Spine->GetLocalPosition(), 2, 1, 0));
    EXPECT_EQ(m_Spine->GetLocalRotation().w, 1.0f);
    EXPECT_TRUE(Near(m_Spine->GetLocalScale(), 1, 1, 1));     // scale is not written

    // The default pose, positions and scales only, the hips skipped.
    const bool skip[4] = {false, true, false, false};
    // Lowered first, so that the raised flag below can only come from WriteDefaultPose.
    m_Root->SetHasChanged(false);
    // The spine is node 2, so its default x is 10 + 2 = 12. Skip entry 1 leaves the hips at the
    // (1, 1, 0) written before.
    WriteDefaultPose(*m_Root, *skeleton, kPositionChanged | kScaleChanged, skip);
    EXPECT_TRUE(m_Root->GetHasChanged());
    EXPECT_TRUE(Near(m_Hips->GetLocalPosition(), 1, 1, 0));
    EXPECT_TRUE(Near(m_Spine->GetLocalPosition(), 12, 0.5f, -0.25f));
    EXPECT_TRUE(Near(m_Spine->GetLocalScale(), 1, 2, 1));
    // The default rotation has a w of 0.8, so 1 here means the channel left out of the flags was
    // not written.
    EXPECT_EQ(m_Spine->GetLocalRotation().w, 1.0f);

    DestroyObjectWithChecks(&m_Spine->GetGameObject(), true);
    m_Spine = nullptr;
    EXPECT_EQ(skeleton->transforms[2], nullptr);
    // Node 2 has just lost its target and node 3 never had one: the write has to pass over both
    // nulls.
    WriteSkeletonLocalPose(*skeleton, *local);
    motivo::DestroySkeletonPose(local, m_Allocator);
    DestroyAvatarSkeletonBinding(skeleton, m_Allocator);
}

TEST_F(AvatarBindingsTest, ExposedChildrenTakeTheirNodesGlobalPose)
{
    ExposedTransformList* exposed = BindExposedTransforms(*m_Root, *m_Avatar, m_Allocator);
    ASSERT_NE(exposed, nullptr);
    // Both "Hips" name node 1 of the name list; "Wheel" names none and is dropped.
    ASSERT_EQ(exposed->count, 2u);
    EXPECT_EQ(exposed->entries[0].transform, m_Hips);
    EXPECT_EQ(exposed->entries[1].transform, m_SecondHips);
    EXPECT_EQ(exposed->entries[0].nodeIndex, 1);
    EXPECT_EQ(exposed->entries[0].poseNodeIndex, 1);
    motivo::SkeletonPose* global = motivo::CreateSkeletonPose(*m_Avatar->m_AvatarSkeleton.Get(), m_Allocator);
    // One node feeds both entries. Its zero rotation has to arrive as the identity.
    global->m_X[1].t = motivo::math::float4(3, 4, 5, 0);
    global->m_X[1].q = motivo::math::float4(0, 0, 0, 0);
    WriteExposedTransforms(*exposed, *global);
    Vector3f position;
    Quaternionf rotation;
    // Read in world space, because a global pose is not relative to the parent.
    m_SecondHips->GetPositionAndRotation(position, rotation);
    EXPECT_TRUE(Near(position, 3, 4, 5));
    EXPECT_EQ(rotation.w, 1.0f);
    motivo::DestroySkeletonPose(global, m_Allocator);
    DestroyExposedTransformList(exposed, m_Allocator);
}

TEST_F(AvatarBindingsTest, TheOptimisedFormTakesNodesAndDefaultsFromTheAvatar)
{
    // "Hips" position animated; "Hips/Spine" position held at its default pose (12, 0.5, -0.25);
    // "Hips/Spine/Head" rotation held at the default rotation.
    AnimationClip* clip = MakeAnimatorClip({{TransformCurve(Crc("Hips"), 1), TransformCurve(Crc("Hips/Spine"), 1), TransformCurve(Crc("Hips/Spine/Head"), 2)},
                                            3,
                                            0,
                                            {12.0f, 0.5f, -0.25f, 0.0f, 0.6f, 0.0f, 0.8f}},
                                           "optimised");
    ASSERT_NE(clip, nullptr);
    PPtr<AnimationClip> reference(clip);
    // The fixture's Bind is not used, as it binds to scene transforms. Storing the results in
    // m_Set and m_Bound still leaves the freeing to TearDown, and m_Values stays null.
    m_Set = CreateAnimationSetBindings(m_Controller, &reference, 1, m_Allocator);
    ASSERT_NE(m_Set, nullptr);
    m_Bound = BindAnimationSetToAvatar(*m_Set, *m_Root, m_Avatar, &m_Controller, true, m_Allocator);
    ASSERT_NE(m_Bound, nullptr);
    EXPECT_EQ(m_Bound->transformCount, 0u);
    // Both held values equal the avatar's default pose, so both constants are pruned, although the
    // scene has no head to compare with.
    EXPECT_TRUE(m_Bound->constantsPruned);
    ASSERT_EQ(m_Bound->skeletonNodeCount, 4u);
    EXPECT_EQ(m_Bound->skeletonNodeValues[1].position, 0);
    EXPECT_EQ(m_Bound->skeletonNodeValues[2].position, -1);   // pruned: only the first n bindings
    EXPECT_EQ(m_Bound->skeletonNodeValues[3].rotation, -1);
    // The hips are node 1, so x is 10 + 1 = 11: the default comes from the avatar and not from the
    // transform in the scene.
    EXPECT_EQ(m_Bound->defaultValues->m_PositionValues[0].x, 11.0f);
}

TEST_F(AnimatorBindingsTest, NotificationsGoToTheRootOrItsChildren)
{
    Bind({{TransformCurve(0, 1), TransformCurve(Crc("Hips/Spine"), 3)}, 6, 0, {}}, false);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(m_Bound->channelFlags, 11u);
    struct Case
    {
        bool children;
        bool root, child;
    };
    // Sent to the root, the change is seen on the root and below it. Sent to the children, it
    // leaves the root's own flag down.
    const Case cases[] = {{false, true, true}, {true, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        // Lowered again for each case, or flags raised by the first would pass for the second's.
        for (Transform* t : {m_Root, m_Hips, m_SecondHips, m_Spine, m_Wheel})
            t->SetHasChanged(false);
        NotifyAnimatedTransforms(*m_Root, *m_Bound, nullptr, c.children);
        EXPECT_EQ(m_Root->GetHasChanged(), c.root);
        // No curve animates the wheel, so its flag shows that the notice reaches more than the
        // bound transforms.
        EXPECT_EQ(m_Wheel->GetHasChanged(), c.child);
    }
    // Nothing bound: nothing sent.
    AnimatorBoundValues none;
    m_Root->SetHasChanged(false);
    NotifyAnimatedTransforms(*m_Root, none, nullptr, false);
    EXPECT_FALSE(m_Root->GetHasChanged());
}

TEST_F(AnimatorBindingsTest, TwoBindingsOfOneHierarchyAreNotDisjoint)
{
    Bind({{TransformCurve(Crc("Hips"), 1)}, 3, 0, {}}, false);
    if (HasFatalFailure())
        return;
    AnimatorBoundValues* again = BindAnimationSetToTransforms(*m_Set, *m_Hips, nullptr, nullptr, false, m_Allocator);   // binds nothing there
    AnimatorBoundValues* same = BindAnimationSetToTransforms(*m_Set, *m_Root, nullptr, nullptr, false, m_Allocator);
    ASSERT_TRUE(again && same);
    const AnimatorBoundValues* apart[] = {m_Bound, again};
    const AnimatorBoundValues* overlapping[] = {m_Bound, same};
    // The second binding is rooted at m_Hips, inside the first one's hierarchy, and still counts
    // as apart because it has no targets. The pair below both write m_Hips.
    EXPECT_TRUE(AnimatorHierarchiesAreDisjoint(apart, nullptr, 2));
    EXPECT_FALSE(AnimatorHierarchiesAreDisjoint(overlapping, nullptr, 2));
    // TearDown knows only m_Bound, so the two extra bindings are freed here.
    DestroyAnimatorBoundValues(again, m_Allocator);
    DestroyAnimatorBoundValues(same, m_Allocator);
}

TEST_F(AnimatorBindingsTest, DirectFieldWritesWakeEachObjectOncePerRun)
{
    // The null ends the list of names.
    const char* probe[] = {"AnimatedProbe", nullptr};
    AddComponentsByName(m_Hips->GetGameObject(), probe);
    AddComponentsByName(m_Wheel->GetGameObject(), probe);
    AnimatedProbe* hips = m_Hips->GetGameObject().GetComponent<AnimatedProbe>();
    AnimatedProbe* wheel = m_Wheel->GetGameObject().GetComponent<AnimatedProbe>();
    ASSERT_TRUE(hips && wheel);
    // Floats order by path: "Wheel" (0xa0118070) before "Hips" (0xded10611).
    Bind({{FieldCurve(Crc("Hips"), 233, Crc("m_Lean")), FieldCurve(Crc("Hips"), 233, Crc("m_Reach")), FieldCurve(Crc("Wheel"), 233, Crc("m_Lean"))}, 3, 0, {}},
         false);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(m_Bound->floatCount, 3u);
    for (uint32_t i = 0; i < 3; ++i)
        m_Values->m_FloatValues[i] = float(i + 1);
    // Taken after binding, so only awakenings caused by the write are counted.
    const int hipsBefore = hips->animatedAwakenings, wheelBefore = wheel->animatedAwakenings;
    WriteFloatValues(*m_Bound, *m_Values);
    EXPECT_EQ(wheel->m_Lean, 1.0f);
    // The two hips fields share a path, and their order is not assumed: they hold 2 and 3 either
    // way round, which adds up to 5.
    EXPECT_EQ(hips->m_Lean + hips->m_Reach, 5.0f);
    EXPECT_EQ(wheel->animatedAwakenings - wheelBefore, 1);
    // Two records in a row write to this object, yet it wakes once.
    EXPECT_EQ(hips->animatedAwakenings - hipsBefore, 1);

    // A bound behaviour destroyed between frames: its records go unbound, the others stay.
    DestroyObjectWithChecks(hips, true);
    EXPECT_EQ(m_Bound->floats[0].kind, 5);
    EXPECT_EQ(m_Bound->floats[1].kind, 0);
    EXPECT_EQ(m_Bound->floats[2].kind, 0);
    // Slots 1 and 2 still hold 2 and 3 for the destroyed behaviour. Their records have to be
    // passed over while slot 0 still reaches the wheel.
    m_Values->m_FloatValues[0] = 7.0f;
    WriteFloatValues(*m_Bound, *m_Values);
    EXPECT_EQ(wheel->m_Lean, 7.0f);
}
