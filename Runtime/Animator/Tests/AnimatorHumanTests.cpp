// A human animator in the level: a humanoid avatar made in code, a controller playing one human
// clip, the "OnAnimatorIK" callback reaching a behaviour of the object, and target matching.
#include "Animator/Animator.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Skeleton/SkeletonDoF.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/MotivoTestHuman.h"
#include "TestSupport/SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

// A script stand-in handling "OnAnimatorIK": it records each call's layer and, when asked, puts
// the right hand's goal on a target.
class IKProbe : public Behaviour
{
    ORBEL_CLASS(IKProbe, Behaviour, 241)
    IKProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    uint32_t GetMessageInterest() override { return 0x80; }
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass();

    std::vector<int> layers;
    bool placeHand = false;
    Vector3f handTarget{0.0f, 0.0f, 0.0f};
};

ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(Behaviour);
ORBEL_DECLARE_CLASS_ENTRY(IKProbe);

namespace
{
void HearAnimatorIK(Object* receiver, int, MessageData& data)
{
    IKProbe& probe = *static_cast<IKProbe*>(receiver);
    probe.layers.push_back(int(data.data));
    if (!probe.placeHand)
        return;
    Animator& animator = *probe.GetGameObject().GetComponent<Animator>();
    animator.SetIKPosition(3, probe.handTarget);
    animator.SetIKPositionWeight(3, 1.0f);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(IKProbe, &IKProbe::InitializeClass, nullptr, nullptr)

void IKProbe::InitializeClass() { RegisterMessageHandler(kClassID, kOnAnimatorIK, &HearAnimatorIK, 0); }

template<class TransferFunction> void IKProbe::Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(IKProbe)

namespace
{
using namespace animator_test;
using motivo::math::float4;

const uint32_t kCheer = Crc("Cheer");

// Layers over one state machine whose looping state "Cheer" plays clip 0; only the layers in
// ikLayers take part in the IK pass.
motivo::ControllerConstant* BuildCheerController(uint32_t layerCount, const std::vector<uint32_t>& ikLayers, bool loop, motivo::memory::Allocator& allocator)
{
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(nullptr, 0, allocator);
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(0, allocator);
    const motivo::StateConstant* state =
        motivo::CreateStateConstant(nullptr, 0, kCheer, Crc("Base Layer.Cheer"), 0, 1.0f, 0.0f, true, loop, false, &tree, 1, allocator);
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    std::vector<motivo::LayerConstant*> layers;
    for (uint32_t i = 0; i < layerCount; ++i)
    {
        motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
        motivo::HumanPoseMask full;
        full.word0 = 0xFFFFFFFFu;
        full.word1 = 0x07FFFFFFu;
        layer->m_BodyMask = full;
        layer->m_DefaultWeight = 1.0f;
        layer->m_Binding = Crc(("Layer" + std::to_string(i)).c_str());
        layer->m_IKPass = std::find(ikLayers.begin(), ikLayers.end(), i) != ikLayers.end();
        layers.push_back(layer);
    }
    return motivo::BuildControllerConstant(layerCount, layers.data(), 1, &machine, values, defaults, allocator);
}

class AnimatorHumanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator, &RegisterClass_Avatar,
                           &RegisterClass_IKProbe});
        m_Object = MakeTransform("Cheerer", nullptr);
    }
    void TearDown() override
    {
        StopSceneRuntime();
        for (const std::string& path : m_Files)
            unlink(path.c_str());
    }

    // An animator without hierarchy over the figure, playing the cheer (the right forearm bent,
    // one dense curve over a 1 s loop).
    Animator& CheerAnimator(uint32_t layerCount, const std::vector<uint32_t>& ikLayers, bool loop = true)
    {
        // A file of its own each time: a path read before gives back the objects read then.
        const std::string file = std::string(testing::TempDir()) + "/animator-human-" + std::to_string(getpid()) + "-" +
                                 std::to_string(m_Files.size()) + ".asset";
        m_Files.push_back(file);
        std::map<uint32_t, std::string> names;
        for (uint32_t i = 0; i < layerCount; ++i)
            names[Crc(("Layer" + std::to_string(i)).c_str())] = "Layer" + std::to_string(i);
        std::vector<AnimationClip*> clips;
        AnimatorController* controller = LoadController(ControllerData("Cheer", BuildCheerController(layerCount, ikLayers, loop, m_Constants), names, {2}),
                                                        {ClipSpec{{}, 0, 1, {}}}, file, &clips);
        EXPECT_EQ(clips.size(), 1u);
        if (!clips.empty() && clips[0])
        {
            motivo::ClipMuscleConstant& muscle = *clips[0]->GetRuntimeAsset();
            motivo::DenseClip& dense = muscle.m_Clip->m_DenseClip;
            float* samples = motivo::memory::AllocateArray<float>(clips[0]->GetClipAllocator(), 2);
            samples[0] = 0.3f;
            samples[1] = 0.6f;
            dense.m_FrameCount = 2;
            dense.m_SampleRate = 1.0f;
            dense.m_SampleArraySize = 2;
            dense.m_SampleArray.Set(samples);
            muscle.m_IndexArray[42 + 48] = 0; // "Right Forearm Stretch"
            muscle.m_LoopTime = true;
            // The controller's set counts the muscle curve once the clip announces it.
            clips[0]->ClipWasModified(false);
        }
        Avatar* avatar = CreateObjectFromCode<Avatar>(kDidCreateFromCode);
        avatar->SetName("Figure");
        avatar->SetAsset(*m_Figure.MakeAvatar(), {});
        const char* components[] = {"Animator", nullptr};
        AddComponentsByName(m_Object->GetGameObject(), components);
        Animator& animator = *m_Object->GetComponent<Animator>();
        animator.SetHasTransformHierarchy(false);
        animator.SetAvatar(avatar);
        animator.SetController(controller);
        return animator;
    }

    IKProbe& AddProbe()
    {
        const char* components[] = {"IKProbe", nullptr};
        AddComponentsByName(m_Object->GetGameObject(), components);
        return *m_Object->GetComponent<IKProbe>();
    }

    // A body bone's position in the animator's written global pose (avatar node = figure node + 1).
    Vector3f Written(Animator& animator, int32_t bone)
    {
        const motivo::SkeletonPose* pose = animator.GetGlobalSkeletonPose();
        if (!pose)
            return {NAN, NAN, NAN};
        const float4 t = pose->m_X[uint32_t(m_Figure.Node(bone) + 1)].t;
        return {t.x, t.y, t.z};
    }

    std::vector<std::string> m_Files;
    motivo::memory::ChainedAllocator m_Constants{1 << 14};
    motivo_test::HumanFigure m_Figure;
    Transform* m_Object = nullptr;
};

float Distance(const Vector3f& a, const Vector3f& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

TEST_F(AnimatorHumanTest, OnAnimatorIKOncePerIKLayerAndFrameAndAHandGoalMovesTheHand)
{
    Animator& animator = CheerAnimator(3, {1});
    IKProbe& probe = AddProbe();
    ASSERT_TRUE(animator.EnsureBound());
    ASSERT_TRUE(animator.IsHuman());
    animator.Update(0.1f);
    EXPECT_EQ(probe.layers, std::vector<int>{1});
    const Vector3f before = Written(animator, 18);
    ASSERT_TRUE(std::isfinite(before.x));

    probe.layers.clear();
    probe.placeHand = true;
    probe.handTarget = {before.x + 0.05f, before.y - 0.1f, before.z + 0.1f};
    animator.Update(0.1f);
    EXPECT_EQ(probe.layers, std::vector<int>{1});
    EXPECT_LT(Distance(Written(animator, 18), probe.handTarget), 2e-3f);
    EXPECT_GT(Distance(Written(animator, 18), before), 0.1f);
}

// The controller samples the human clip into the pose and the write puts its muscle on the
// bone: the right forearm's stretch at the state's time, read back through its limit frame.
TEST_F(AnimatorHumanTest, TheClipsMuscleReachesTheWrittenBone)
{
    Animator& animator = CheerAnimator(1, {0});
    ASSERT_TRUE(animator.EnsureBound());
    for (int i = 0; i < 5; ++i)
        animator.Update(0.1f);
    const motivo::SkeletonPose* written = animator.GetGlobalSkeletonPose();
    ASSERT_NE(written, nullptr);
    // The human skeleton's local pose from the written global one (avatar node = node + 1).
    const motivo::Skeleton& skeleton = *m_Figure.skeleton;
    motivo::SkeletonPose& global = *m_Figure.poses[1];
    motivo::SkeletonPose& local = *m_Figure.poses[0];
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        global.m_X[i] = written->m_X[i + 1];
    motivo::SkeletonPoseComputeLocal(skeleton, global, local);
    float4 dof;
    motivo::SkeletonGetDoF(dof, skeleton, local, m_Figure.Node(16));
    // 0.3 at the start, 0.6 at the end of the 1 s loop: 0.45 halfway.
    EXPECT_NEAR(dof.z, 0.45f, 2e-3f);
}

TEST_F(AnimatorHumanTest, ZeroTimeUpdatesKeepTheFeetFinite)
{
    Animator& animator = CheerAnimator(1, {0});
    ASSERT_TRUE(animator.EnsureBound());
    animator.SetStabilizeFeet(true);
    for (float dt : {0.1f, 0.0f, 0.0f, 0.1f, 0.0f})
    {
        animator.Update(dt);
        for (int32_t foot : {5, 6})
        {
            const Vector3f p = Written(animator, foot);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << dt;
        }
    }
}

TEST_F(AnimatorHumanTest, AMatchBringsTheBodyToItsTargetOnTime)
{
    Animator& animator = CheerAnimator(1, {0});
    ASSERT_TRUE(animator.EnsureBound());
    animator.Update(0.05f);
    const Vector3f target{1.0f, 0.25f, -0.5f};
    MatchTargetWeightMask mask;
    animator.MatchTarget(target, Quaternionf::identity(), 1, mask, 0.2f, 0.6f);
    ASSERT_TRUE(animator.IsMatchingTarget());
    float endedAt = -1.0f;
    for (int frame = 0; frame < 30 && endedAt < 0.0f; ++frame)
    {
        animator.Update(0.05f);
        AnimatorStateInfo info;
        animator.GetAnimatorStateInfo(0, true, info);
        if (!animator.IsMatchingTarget())
            endedAt = info.normalizedTime;
    }
    // Each step applies its share of what is left until the target time, so the last share
    // (all of it) falls on the step that leaves less than one step to go.
    EXPECT_GE(endedAt, 0.55f - 1e-4f);
    EXPECT_LE(endedAt, 0.6f + 1e-4f);
    EXPECT_LT(Distance(animator.GetBodyPosition(), target), 1e-3f);
}

// When a match starts and ends depends on where the state's playback stands: a start already
// passed this cycle starts now, a window passed moves one cycle on, and a state that does not
// loop refuses a window that ends before it starts.
TEST_F(AnimatorHumanTest, MatchWindowsFollowTheStatesPlayback)
{
    struct Case
    {
        bool loop;
        int tenths; // the state's normalised time when the match is asked, in steps of 0.1
        float start, target;
        float endsBy; // -1: refused
    } cases[] = {
        {true, 23, 0.1f, 0.4f, 2.4f}, {true, 23, 0.1f, 0.2f, 3.2f}, {true, 23, 0.5f, 0.8f, 2.8f},
        {false, 6, 0.7f, 0.5f, -1.0f}, {false, 6, 0.2f, 0.9f, 0.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.tenths / 10.0f << " from " << c.start << " to " << c.target);
        m_Object = MakeTransform("Matcher", nullptr);
        Animator& animator = CheerAnimator(1, {0}, c.loop);
        ASSERT_TRUE(animator.EnsureBound());
        for (int i = 0; i < c.tenths; ++i)
            animator.Update(0.1f);
        animator.MatchTarget({0.5f, 0, 0}, Quaternionf::identity(), 1, MatchTargetWeightMask(), c.start, c.target);
        EXPECT_EQ(animator.IsMatchingTarget(), c.endsBy >= 0.0f);
        // A running match is never replaced.
        animator.MatchTarget({0, 0, 0}, Quaternionf::identity(), 2, MatchTargetWeightMask(), 0.0f, 0.05f);
        if (c.endsBy >= 0.0f)
        {
            // Asking for a target while the match runs is refused with its message.
            LogCapture log;
            animator.SetTarget(3, 0.5f);
            EXPECT_TRUE(LogCapture::Contains("Calling Animator::SetTarget while already Matching Target does not have any effect"));
        }
        float endedAt = -1.0f;
        for (int frame = 0; frame < 40 && animator.IsMatchingTarget(); ++frame)
        {
            animator.Update(0.05f);
            AnimatorStateInfo info;
            animator.GetAnimatorStateInfo(0, true, info);
            if (!animator.IsMatchingTarget())
                endedAt = info.normalizedTime;
        }
        if (c.endsBy < 0.0f)
            continue;
        EXPECT_GE(endedAt, c.endsBy - 0.05f - 1e-3f);
        EXPECT_LE(endedAt, c.endsBy + 1e-3f);
    }
}

TEST_F(AnimatorHumanTest, ScriptValuesAreCheckedAndZeroRotationsAreTheIdentity)
{
    Animator& animator = CheerAnimator(1, {0});
    ASSERT_TRUE(animator.EnsureBound());
    animator.Update(0.1f);
    {
        LogCapture log;
        EXPECT_EQ(animator.GetIKPosition(4).x, 0.0f);
        animator.SetIKPositionWeight(uint32_t(-1), 1.0f);
        animator.MatchTarget({0, 0, 0}, Quaternionf::identity(), 6, MatchTargetWeightMask(), 0.0f, 1.0f);
        animator.SetTarget(-1, 0.5f);
        ASSERT_EQ(log.Count(), 4u);
        EXPECT_EQ(log.Message(0), "Invalid Goal Index");
        EXPECT_EQ(log.Message(1), "Invalid Goal Index");
        EXPECT_EQ(log.Message(2), "Invalid Target Index");
        EXPECT_EQ(log.Message(3), "Invalid Target Index");
    }
    {
        LogCapture log;
        animator.SetIKPosition(0, {1, 2, 3});
        animator.SetIKPosition(0, {NAN, 0, 0});
        animator.SetIKPositionWeight(0, INFINITY);
        animator.SetLookAtWeight(NAN, 1, 1, 1, 1);
        EXPECT_EQ(log.Count(), 5u); // the position, the weight, then the three lanes the NaN reaches
        EXPECT_TRUE(LogCapture::Contains("Animator.SetIKPosition: the value is not a finite number"));
        EXPECT_EQ(animator.GetIKPosition(0).x, 1.0f);
    }
    // A default (zero) quaternion stores the identity; a non-unit one reads back normalised.
    animator.SetIKRotation(2, {0, 0, 0, 0});
    const Quaternionf q = animator.GetIKRotation(2);
    EXPECT_NEAR(q.w * q.w, 1.0f, 1e-5f);
    animator.SetIKRotation(1, {0, 0, 2, 2});
    const Quaternionf n = animator.GetIKRotation(1);
    EXPECT_NEAR(n.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(n.w, std::sqrt(0.5f), 1e-5f);
    animator.SetBodyRotation({0, 0, 0, 0});
    EXPECT_EQ(animator.GetBodyRotation().w, 1.0f);

}
