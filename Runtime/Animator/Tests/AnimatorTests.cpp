#include "Animator/Animator.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorManager.h"
#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Renderers/SkinnedMeshInterfaces.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/SceneRuntime.h"
#include "AnimatorStateHash.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Threads/JobScheduler.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace animator_test;

namespace
{
// The parameters of the test controller, in value order.
const uint32_t kTilt = Crc("Tilt");   // float
const uint32_t kCount = Crc("Count"); // int
const uint32_t kGo = Crc("Go");       // bool
const uint32_t kJump = Crc("Jump");   // trigger
const uint32_t kSwing = Crc("Swing");
const uint32_t kRest = Crc("Rest");

// One layer ("Base Layer") over two looping states: "Swing" plays clip 0, "Rest" clip 1.
motivo::ControllerConstant* BuildSignConstant(motivo::memory::Allocator& allocator)
{
    const uint32_t kinds[] = {motivo::kFloatType, motivo::kIntType, motivo::kBoolType, motivo::kTriggerType};
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(kinds, 4, allocator);
    const uint32_t ids[] = {kTilt, kCount, kGo, kJump};
    for (uint32_t i = 0; i < 4; ++i)
        values->m_ValueArray[i].m_ID = ids[i];
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    defaults->m_FloatValues[0] = 0.5f;
    const motivo::BlendTreeConstant* swingTree = motivo::CreateSingleClipBlendTree(0, allocator);
    const motivo::BlendTreeConstant* restTree = motivo::CreateSingleClipBlendTree(1, allocator);
    const motivo::StateConstant* states[] = {
        motivo::CreateStateConstant(nullptr, 0, kSwing, Crc("Base Layer.Swing"), 0, 1.0f, 0.0f, true, true, false, &swingTree, 1, allocator),
        motivo::CreateStateConstant(nullptr, 0, kRest, Crc("Base Layer.Rest"), Crc("Still"), 1.0f, 0.0f, true, true, false, &restTree, 1, allocator),
    };
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(states, 2, 0, nullptr, 0, 1, allocator);
    motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    layer->m_Binding = Crc("Base Layer");
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

// A clip holding the transform at `path` at a constant position.
ClipSpec PositionClip(uint32_t path, float x, float y, float z)
{
    return {{TransformCurve(path, 1)}, 0, 0, {x, y, z}};
}

class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator, &RegisterClass_Avatar});
        // "Post" holds "Arm", which holds "Sign".
        m_Post = MakeTransform("Post", nullptr);
        m_Arm = MakeTransform("Arm", m_Post);
        m_Sign = MakeTransform("Sign", m_Arm);
    }
    void TearDown() override
    {
        StopSceneRuntime();
        for (const std::string& path : m_Files)
            unlink(path.c_str());
    }
    // The sign controller, its clips animating the transform at `path` below the animator.
    AnimatorController* SignController(const char* file, uint32_t path)
    {
        const std::string full = std::string(testing::TempDir()) + "/animator-" + std::to_string(getpid()) + "-" + file;
        m_Files.push_back(full);
        return LoadController(ControllerData("Sign", BuildSignConstant(m_Constants), {{Crc("Base Layer"), "Base Layer"}}, {2, 3}),
                              {PositionClip(path, 1.0f, 2.0f, 3.0f), PositionClip(path, 5.0f, 6.0f, 7.0f)}, full);
    }
    Animator& AddAnimator(Transform& at)
    {
        const char* names[] = {"Animator", nullptr};
        AddComponentsByName(at.GetGameObject(), names);
        return *at.GetComponent<Animator>();
    }
    Animator& SignAnimator()
    {
        Animator& animator = AddAnimator(*m_Post);
        animator.SetController(SignController("sign", Crc("Arm/Sign")));
        return animator;
    }

    std::vector<std::string> m_Files;
    motivo::memory::ChainedAllocator m_Constants{4096};
    Transform* m_Post = nullptr;
    Transform* m_Arm = nullptr;
    Transform* m_Sign = nullptr;
};

void ExpectPosition(const Transform& transform, float x, float y, float z)
{
    const Vector3f p = transform.GetLocalPosition();
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}
} // namespace

TEST_F(AnimatorTest, StoresItsFieldsInOrder)
{
    Animator& animator = AddAnimator(*m_Post);
    TypeTree tree;
    const std::vector<std::string> fields = StoredFields(animator, tree);
    const std::vector<std::string> expected = {"PPtr<Avatar> m_Avatar",  "PPtr<RuntimeAnimatorController> m_Controller",
                                               "int m_CullingMode",      "int m_UpdateMode",
                                               "bool m_ApplyRootMotion", "bool m_HasTransformHierarchy",
                                               "bool m_AllowConstantClipSamplingOptimization"};
    ASSERT_GE(fields.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(fields.end() - expected.size(), fields.end()), expected);
}

TEST_F(AnimatorTest, IsListedWhileItHasAControllerInTheListOfItsUpdateMode)
{
    AnimatorManager& manager = *GetAnimatorManager();
    Animator& animator = AddAnimator(*m_Post);
    EXPECT_EQ(manager.GetNormalList().size(), 0u) << "no controller, never listed";
    EXPECT_FALSE(animator.IsBound());

    animator.SetController(SignController("listed", Crc("Arm/Sign")));
    ASSERT_EQ(manager.GetNormalList().size(), 1u);
    EXPECT_TRUE(animator.IsBound());

    const struct
    {
        int mode;
        uint32_t normal, physics;
    } modes[] = {{1, 0, 1}, {2, 1, 0}, {0, 1, 0}};
    for (const auto& m : modes)
    {
        animator.SetUpdateMode(m.mode);
        EXPECT_EQ(manager.GetNormalList().size(), m.normal) << m.mode;
        EXPECT_EQ(manager.GetPhysicsList().size(), m.physics) << m.mode;
    }

    // Removing the first of three leaves the list dense and the moved one knows its place.
    Animator& second = AddAnimator(*m_Arm);
    second.SetController(animator.GetController());
    Animator& third = AddAnimator(*m_Sign);
    third.SetController(animator.GetController());
    ASSERT_EQ(manager.GetNormalList().size(), 3u);
    animator.SetEnabled(false);
    ASSERT_EQ(manager.GetNormalList().size(), 2u);
    EXPECT_EQ(animator.m_NormalListIndex, -1);
    EXPECT_EQ(manager.GetNormalList()[0], &third);
    EXPECT_EQ(third.m_NormalListIndex, 0);
    EXPECT_EQ(second.m_NormalListIndex, 1);
}

// Shut-down deletes a game object's components without deactivating them first.
TEST_F(AnimatorTest, LeavesTheManagersListsWhenDeletedWithoutDeactivation)
{
    AnimatorManager& manager = *GetAnimatorManager();
    Transform& lone = *MakeTransform("Lone", nullptr);
    Animator& animator = AddAnimator(lone);
    animator.SetController(SignController("deleted", Crc("Lone")));
    Animator& other = SignAnimator();
    ASSERT_EQ(manager.GetNormalList().size(), 2u);

    DestroyGameObjectAndComponents(lone.GetGameObject());

    ASSERT_EQ(manager.GetNormalList().size(), 1u);
    EXPECT_EQ(manager.GetNormalList()[0], &other);
    EXPECT_EQ(other.m_NormalListIndex, 0);
}

TEST_F(AnimatorTest, UpdatePlaysTheDefaultStateAndPlayJumpsToAnother)
{
    Animator& animator = SignAnimator();
    animator.Update(0.5f);
    ExpectPosition(*m_Sign, 1.0f, 2.0f, 3.0f);
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_EQ(uint32_t(info.nameHash), kSwing);
    EXPECT_TRUE(info.loop);
    EXPECT_FALSE(animator.GetAnimatorStateInfo(0, false, info)) << "no next state outside a transition";
    EXPECT_EQ(info.nameHash, 0);

    animator.Play(kRest, -1, 0.0f);
    animator.Update(0.1f);
    ExpectPosition(*m_Sign, 5.0f, 6.0f, 7.0f);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_EQ(uint32_t(info.nameHash), kRest);
    EXPECT_EQ(uint32_t(info.tagHash), Crc("Still"));
    // The jump's own frame still reports the left state at weight 0; the frame after, the new one.
    animator.Update(0.1f);
    std::vector<AnimatorClipWeight> clips;
    ASSERT_TRUE(animator.GetAnimationClipState(0, true, clips));
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, animator.GetController()->GetAnimationClips()[1].Resolve());
    EXPECT_FLOAT_EQ(clips[0].weight, 1.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoTheNextState)
{
    Animator& animator = SignAnimator();
    animator.Update(0.0f);
    // A fade over a whole second of "Rest" (length 1 s), a quarter of it done after 0.25 s.
    animator.CrossFade(kRest, 1.0f, 0, 0.0f);
    animator.Update(0.0f);
    animator.Update(0.25f);
    ASSERT_TRUE(animator.IsInTransition(0));
    AnimatorStateInfo next;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, false, next));
    EXPECT_EQ(uint32_t(next.nameHash), kRest);
    AnimatorTransitionInfo transition;
    ASSERT_TRUE(animator.GetAnimatorTransitionInfo(0, transition));
    std::vector<AnimatorClipWeight> current, coming;
    ASSERT_TRUE(animator.GetAnimationClipState(0, true, current));
    ASSERT_TRUE(animator.GetAnimationClipState(0, false, coming));
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(coming.size(), 1u);
    EXPECT_NEAR(current[0].weight + coming[0].weight, 1.0f, 1e-5f);
    EXPECT_NEAR(coming[0].weight, transition.normalizedTime, 1e-5f);
    // The sign sits between the two poses by that weight.
    const float w = coming[0].weight;
    ExpectPosition(*m_Sign, 1.0f + 4.0f * w, 2.0f + 4.0f * w, 3.0f + 4.0f * w);
}

TEST_F(AnimatorTest, GotoStateRefusesWhatNoLayerHas)
{
    Animator& animator = SignAnimator();
    animator.Update(0.5f);
    {
        LogCapture log;
        animator.Play(Crc("Nowhere"), -1, 0.0f);
        ASSERT_EQ(log.Count(), 2u);
        EXPECT_EQ(log.Message(0), "Animator.GotoState: State could not be found");
        EXPECT_EQ(log.Message(1), "Invalid Layer Index");
    }
    animator.Update(0.1f);
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_EQ(uint32_t(info.nameHash), kSwing);

    // −∞ on the state that plays keeps it and its time.
    const float time = info.normalizedTime;
    animator.Play(kSwing, 0, -INFINITY);
    animator.Update(0.0f);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_FLOAT_EQ(info.normalizedTime, time);
}

TEST_F(AnimatorTest, ParametersAnswerWithTheirCodes)
{
    Animator unboundProbe(kMemAnimation, kCreateObjectDefault);
    float f = 7.0f;
    EXPECT_EQ(unboundProbe.SetFloat(kTilt, 1.0f), kAnimatorNotBound);
    EXPECT_EQ(unboundProbe.GetFloat(kTilt, f), kAnimatorNotBound);
    EXPECT_EQ(f, 0.0f);

    Animator& animator = SignAnimator();
    int32_t i = 0;
    bool b = false;
    EXPECT_EQ(animator.GetFloat(kTilt, f), kParameterOK);
    EXPECT_EQ(f, 0.5f) << "the controller's default";
    EXPECT_EQ(animator.SetFloat(kCount, 2.0f), kParameterTypeMismatch);
    EXPECT_EQ(animator.GetInteger(kTilt, i), kParameterTypeMismatch);
    EXPECT_EQ(animator.SetInteger(kCount, 4), kParameterOK);
    EXPECT_EQ(animator.GetInteger(kCount, i), kParameterOK);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(animator.SetFloat(Crc("Missing"), 1.0f), kParameterDoesNotExist);
    for (uint32_t id : {kGo, kJump})
    {
        EXPECT_EQ(animator.SetTrigger(id), kParameterOK);
        EXPECT_EQ(animator.GetBool(id, b), kParameterOK);
        EXPECT_TRUE(b);
        EXPECT_EQ(animator.ResetTrigger(id), kParameterOK);
        EXPECT_EQ(animator.SetBool(id, false), kParameterOK);
        EXPECT_EQ(animator.GetBool(id, b), kParameterOK);
        EXPECT_FALSE(b);
    }
    // Damping: from 0 towards 3 over a damp time of 1, a step of ±0.5 gives 1.
    for (float dt : {0.5f, -0.5f})
    {
        animator.SetFloat(kTilt, 0.0f);
        EXPECT_EQ(animator.SetFloatDamp(kTilt, 3.0f, 1.0f, dt), kParameterOK);
        animator.GetFloat(kTilt, f);
        EXPECT_FLOAT_EQ(f, 1.0f) << dt;
    }
    animator.SetFloatDamp(kTilt, 3.0f, 0.0f, 0.5f);
    animator.GetFloat(kTilt, f);
    EXPECT_EQ(f, 3.0f);

    animator.m_RecorderMode = 1;
    EXPECT_EQ(animator.SetFloat(kTilt, 9.0f), kAnimatorInPlaybackMode);
    EXPECT_EQ(animator.GetFloat(kTilt, f), kParameterOK) << "getters still work in playback";
    animator.m_RecorderMode = 0;
    animator.SetSpeed(-1.0f);
    animator.m_RecorderMode = 2;
    EXPECT_EQ(animator.SetFloat(kTilt, 9.0f), kAnimatorInPlaybackMode) << "scrubbing back while recording";
    animator.SetSpeed(1.0f);
    EXPECT_EQ(animator.SetFloat(kTilt, 9.0f), kParameterOK) << "recording forwards";
    animator.m_RecorderMode = 0;

    EXPECT_EQ(Animator::ParameterErrorText(2, "Tilt"), "Parameter 'Tilt' does not exist.");
    EXPECT_EQ(Animator::ParameterErrorTextByHash(1, 0xFFFFFFFFu), "Parameter type 'Hash -1' does not match.");
    EXPECT_EQ(Animator::ParameterErrorText(3, "Tilt"), "");
    EXPECT_EQ(AnimatorStringToHash(nullptr), 0u);
    EXPECT_EQ(AnimatorStringToHash(""), 0u);
    EXPECT_EQ(AnimatorStringToHash("Base Layer.Swing"), Crc("Base Layer.Swing"));
}

TEST_F(AnimatorTest, LayersAnswerAndRefuseBadIndexes)
{
    LogCapture log;
    Animator unboundProbe(kMemAnimation, kCreateObjectDefault);
    EXPECT_EQ(unboundProbe.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(log.Count(), 0u) << "unbound: silent";

    Animator& animator = SignAnimator();
    EXPECT_EQ(animator.GetLayerCount(), 1);
    EXPECT_EQ(animator.GetLayerName(0), "Base Layer");
    EXPECT_EQ(animator.GetLayerWeight(5), 0.0f);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Message(0), "Invalid Layer Index");
    EXPECT_EQ(animator.GetLayerName(3), "");
    EXPECT_FALSE(animator.IsInTransition(99));
    animator.SetLayerWeight(0, 0.25f);
    EXPECT_EQ(animator.GetLayerWeight(0), 0.25f);
    animator.SetLayerWeight(0, NAN);
    EXPECT_EQ(animator.GetLayerWeight(0), 0.25f) << "a non-finite weight is refused";
}

TEST_F(AnimatorTest, AValueSetAfterAnAssetChangeIsKept)
{
    Animator& animator = SignAnimator();
    animator.Update(0.1f);
    // Listeners of the animator (a skinned mesh keeping skeleton indexes) hear the set go.
    std::vector<int> events;
    auto listen = [](void* seen, Object*, int event) { static_cast<std::vector<int>*>(seen)->push_back(event); };
    animator.AddEventCallback(listen, &events);
    MessageData none;
    SendMessageToObject(animator, kOnDidModifyAnimatorController, none);
    animator.RemoveEventCallback(listen, &events);
    EXPECT_EQ(events, std::vector<int>{kObjectEventAnimatorClearBinding});
    EXPECT_FALSE(animator.IsBound()) << "the change drops the runtime set";
    EXPECT_EQ(animator.SetFloat(kTilt, 0.75f), kParameterOK) << "binds on demand";
    animator.Update(0.1f);
    float f = 0.0f;
    animator.GetFloat(kTilt, f);
    EXPECT_EQ(f, 0.75f);
    ExpectPosition(*m_Sign, 1.0f, 2.0f, 3.0f);
}

TEST_F(AnimatorTest, AZeroRootRotationIsStoredAsTheIdentity)
{
    Animator& animator = SignAnimator();
    animator.SetRootRotation({0.0f, 0.0f, 0.0f, 0.0f});
    const Quaternionf q = animator.GetRootRotation();
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    animator.Update(0.1f);
    EXPECT_FALSE(std::isnan(animator.GetRootRotation().w));
    animator.SetRootPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(animator.GetRootPosition().y, 2.0f);
}

// The passes' jobs with the scheduler's every group held: they run on the main thread instead
// of being skipped.
TEST_F(AnimatorTest, APassWithEveryJobGroupTakenStillEvaluates)
{
    CreateJobSchedulerWithWorkers(2);
    JobScheduler& scheduler = GetJobScheduler();
    std::vector<int> held;
    for (int group; (group = scheduler.ReserveGroup(1)) >= 0;)
        held.push_back(group);
    Animator& animator = SignAnimator();
    animator.Update(0.5f);
    for (int group : held)
        scheduler.FinishGroup(group);
    ExpectPosition(*m_Sign, 1.0f, 2.0f, 3.0f);
    DestroyJobScheduler();
}

// An animator on "Post" and one on "Arm" both animate "Sign": their writes go to different job
// groups, the later animator's last.
TEST_F(AnimatorTest, NestedAnimatorsWriteInGroupsOfTheirOwn)
{
    CreateJobSchedulerWithWorkers(4);
    Animator& outer = SignAnimator();
    Animator& inner = AddAnimator(*m_Arm);
    inner.SetController(SignController("inner", Crc("Sign")));
    inner.Play(kRest, 0, 0.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        Animator* both[] = {&outer, &inner};
        UpdateAnimators(both, 2, 0.1f, true, true, 0.0f);
        ExpectPosition(*m_Sign, 5.0f, 6.0f, 7.0f);
    }
    DestroyJobScheduler();
}

// Thirty animators, every other one resting: with two workers each job takes a run of two or
// three of them, and every sign holds its own state's pose, as with no scheduler at all.
TEST_F(AnimatorTest, ManyAnimatorsOnJobThreadsWriteTheirOwnPosesAsInOneThread)
{
    AnimatorController* controller = SignController("many", Crc("Arm/Sign"));
    std::vector<Animator*> animators;
    std::vector<Transform*> signs;
    for (int i = 0; i < 30; ++i)
    {
        Transform* post = MakeTransform("Post", nullptr);
        signs.push_back(MakeTransform("Sign", MakeTransform("Arm", post)));
        Animator& animator = AddAnimator(*post);
        animator.SetController(controller);
        if (i % 2)
            animator.Play(kRest, 0, 0.0f);
        animators.push_back(&animator);
    }
    for (bool jobThreads : {true, false})
    {
        if (jobThreads)
            CreateJobSchedulerWithWorkers(2);
        for (int frame = 0; frame < 2; ++frame)
            UpdateAnimators(animators.data(), uint32_t(animators.size()), 0.1f, true, true, 0.0f);
        for (int i = 0; i < 30; ++i)
        {
            SCOPED_TRACE(std::string(jobThreads ? "job threads, sign " : "one thread, sign ") + std::to_string(i));
            if (i % 2)
                ExpectPosition(*signs[i], 5.0f, 6.0f, 7.0f);
            else
                ExpectPosition(*signs[i], 1.0f, 2.0f, 3.0f);
            signs[i]->SetLocalPosition(Vector3f{0, 0, 0});
        }
        if (jobThreads)
            DestroyJobScheduler();
    }
}

TEST_F(AnimatorTest, FrameTimeRunsThePassesAtTimeScaleZero)
{
    const struct
    {
        float dt, scale, real;
        bool runs;
    } cases[] = {{0.02f, 1.0f, 0.02f, true}, {0.0f, 0.0f, 0.02f, true}, {0.0f, 1.0f, 0.02f, false}, {0.0f, 0.0f, 0.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(AnimatorManagerHasFrameTime(c.dt, c.scale, c.real), c.runs) << c.dt << " " << c.scale << " " << c.real;
}

// Culling by renderers with none below: stepped but never written. Stored modes other than 0 and
// 1 animate always.
TEST_F(AnimatorTest, CullingByRenderersWithoutAnyStepsButDoesNotWrite)
{
    Animator& animator = SignAnimator();
    animator.SetCullingMode(1);
    EXPECT_FALSE(animator.IsVisible());
    animator.Update(0.25f);
    ExpectPosition(*m_Sign, 0.0f, 0.0f, 0.0f);
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5f) << "the one-second state still advanced";

    animator.SetCullingMode(7);
    EXPECT_TRUE(animator.IsVisible());
    animator.Update(0.25f);
    ExpectPosition(*m_Sign, 1.0f, 2.0f, 3.0f);
}

// Without an avatar's root motion, curves of the animator's own transform are written to it after
// the step, and the next step starts from where the object is.
TEST_F(AnimatorTest, RootCurvesMoveTheAnimatorsOwnTransform)
{
    Animator& animator = AddAnimator(*m_Post);
    animator.SetController(SignController("root", 0));
    animator.Update(0.1f);
    const Vector3f p = m_Post->GetPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    EXPECT_NEAR(animator.GetRootPosition().x, 1.0f, 1e-5f);
}

// Non-finite script arguments are logged and change nothing; −∞ keeps its Play meaning.
TEST_F(AnimatorTest, NonFiniteArgumentsAreLoggedAndIgnored)
{
    Animator& animator = SignAnimator();
    animator.Update(0.25f);
    animator.SetSpeed(2.0f);
    animator.SetLayerWeight(0, 0.5f);
    const struct
    {
        const char* what;
        void (*call)(Animator&);
    } cases[] = {
        {"speed", [](Animator& a) { a.SetSpeed(NAN); }},
        {"speed", [](Animator& a) { a.SetSpeed(INFINITY); }},
        {"weight", [](Animator& a) { a.SetLayerWeight(0, -INFINITY); }},
        {"update", [](Animator& a) { a.Update(NAN); }},
        {"play time", [](Animator& a) { a.Play(kRest, 0, NAN); }},
        {"play time", [](Animator& a) { a.Play(kRest, 0, INFINITY); }},
        {"fade", [](Animator& a) { a.CrossFade(kRest, INFINITY, 0, 0.0f); }},
        {"damp", [](Animator& a) { a.SetFloatDamp(kTilt, 3.0f, 1.0f, NAN); }},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        c.call(animator);
        EXPECT_EQ(log.Count(), 1u) << c.what;
        animator.Update(0.0f);
        AnimatorStateInfo info;
        ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
        EXPECT_EQ(uint32_t(info.nameHash), kSwing) << c.what;
        EXPECT_EQ(animator.GetSpeed(), 2.0f) << c.what;
        EXPECT_EQ(animator.GetLayerWeight(0), 0.5f) << c.what;
        float tilt = 0.0f;
        animator.GetFloat(kTilt, tilt);
        EXPECT_EQ(tilt, 0.5f) << c.what;
    }
}

namespace
{
// A generic rig over Post: Post (node 0), Arm one unit up, Arm/Sign half a unit above it.
Avatar* MakeSignRig(motivo::memory::ChainedAllocator& allocator)
{
    return MakeChainRig("SignRig", "Post", "Arm", "Sign", 1.0f, 0.5f, allocator);
}

Vector3f Translation(const Matrix4x4f& m)
{
    return {m.Get(0, 3), m.Get(1, 3), m.Get(2, 3)};
}

void ExpectNear(const Vector3f& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}
} // namespace

// The Animator class's set-up installs the skinning side and the constants' older field names.
TEST_F(AnimatorTest, TheClassSetUpInstallsSkinningAndOlderFieldNames)
{
    ASSERT_NE(GetSkinnedMeshAnimatorInterface(), nullptr);
    const struct
    {
        const char *type, *field, *old;
    } renames[] = {{"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
                   {"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"},
                   {"StateConstant", "m_PathID", "m_ID"},
                   {"AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"},
                   {"AvatarConstant", "m_AvatarSkeletonPose", "m_SkeletonPose"}};
    for (const auto& r : renames)
    {
        const std::vector<std::string>* old = GetFieldNameConversions(r.type, r.field);
        ASSERT_NE(old, nullptr) << r.type << "." << r.field;
        EXPECT_NE(std::find(old->begin(), old->end(), r.old), old->end()) << r.type << "." << r.field;
    }
}

// A skinned mesh under an animator without a transform hierarchy finds its bones in the
// avatar's skeleton and takes their matrices from the animator: the default pose placed at the
// animator before it evaluated, the evaluated pose after.
TEST_F(AnimatorTest, SkinnedBonesOfAnAnimatorWithoutHierarchyComeFromItsPose)
{
    SkinnedMeshAnimatorInterface& skinning = *GetSkinnedMeshAnimatorInterface();
    m_Post->SetPosition({2.0f, 0.0f, 0.0f});
    Animator& animator = SignAnimator();
    animator.SetAvatar(MakeSignRig(m_Constants));
    const uint32_t bones[] = {Crc("Arm/Sign"), Crc("Arm")};
    int32_t indices[3] = {-7, -7, -7};
    {
        LogCapture log;
        EXPECT_FALSE(skinning.BindSkeleton(animator, bones, 2, indices)) << "bones of a hierarchy are its transforms";
        EXPECT_EQ(log.Count(), 0u);
    }
    animator.SetHasTransformHierarchy(false);
    ASSERT_TRUE(skinning.BindSkeleton(animator, bones, 2, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 1);
    {
        LogCapture log;
        const uint32_t missing[] = {Crc("Arm"), Crc("Arm/Flag"), Crc("Arm/Sign")};
        int32_t partial[3] = {-7, -7, -7};
        EXPECT_FALSE(skinning.BindSkeleton(animator, missing, 3, partial));
        EXPECT_EQ(partial[0], 1) << "the indices before the missing bone stay filled";
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_NE(log.Message(0).find("skeleton of the Avatar(SignRig)"), std::string::npos) << log.Message(0);
    }

    // Not evaluated yet: the rig's default pose at the animator (2, 0, 0).
    Matrix4x4f world[2];
    ASSERT_TRUE(skinning.GetSkeletonPoseMatrices(animator, indices, 2, world));
    ExpectNear(Translation(world[0]), 2.0f, 1.5f, 0.0f, "default sign");
    ExpectNear(Translation(world[1]), 2.0f, 1.0f, 0.0f, "default arm");

    // "Swing" holds Arm/Sign at (1, 2, 3) below the arm; the arm, an exposed child of the
    // root, is placed from the pose; the sign's own transform is not written.
    animator.Update(0.25f);
    ASSERT_NE(animator.GetGlobalSkeletonPose(), nullptr);
    ASSERT_TRUE(skinning.GetSkeletonPoseMatrices(animator, indices, 2, world));
    ExpectNear(Translation(world[0]), 3.0f, 3.0f, 3.0f, "evaluated sign");
    ExpectNear(m_Arm->GetPosition(), 2.0f, 1.0f, 0.0f, "exposed arm");
    ExpectPosition(*m_Sign, 0.0f, 0.0f, 0.0f);

    // The skinning job on a worker: root x world x bind pose; an index past the skeleton gives
    // the bind poses rather than a read past the pose.
    Matrix4x4f root, bind[2], out[2];
    root.SetIdentity();
    root.Get(0, 3) = 10.0f;
    bind[0].SetIdentity();
    bind[1].SetIdentity();
    bind[1].Get(1, 3) = -1.0f;
    SkinnedMeshAnimatorInterface::SkinMatrixJob job;
    job.animator = &animator;
    job.skeletonIndices = indices;
    job.rootMatrix = &root;
    job.bindPoseCount = 2;
    job.bindPoses = bind;
    job.matrices = out;
    SkinnedMeshAnimatorInterface::SkinMatrixJobFunction function = skinning.GetSkinMatrixJob(animator);
    ASSERT_NE(function, nullptr);
    function(&job);
    ExpectNear(Translation(out[0]), 13.0f, 3.0f, 3.0f, "skinned sign");
    ExpectNear(Translation(out[1]), 12.0f, 0.0f, 0.0f, "skinned arm");
    const int32_t outside[] = {2, 9};
    job.skeletonIndices = outside;
    function(&job);
    ExpectNear(Translation(out[1]), 0.0f, -1.0f, 0.0f, "bind pose kept");

    // Unbound, the job does not bind (it runs off the main thread): the default pose again.
    animator.ClearRuntimeSet();
    job.skeletonIndices = indices;
    function(&job);
    EXPECT_FALSE(animator.IsBound());
    ExpectNear(Translation(out[0]), 12.0f, 1.5f, 0.0f, "unbound sign");
}

// The animators' memory is part of the state hash: the same steps give the same hash, another
// time, a jump or a parameter shows.
TEST_F(AnimatorTest, SameStepsGiveTheSameAnimatorStateHash)
{
    Animator& animator = SignAnimator();
    auto run = [&](float last, bool jump, float tilt) {
        animator.Rebind();
        animator.SetFloat(kTilt, tilt);
        animator.Update(0.25f);
        if (jump)
            animator.Play(kRest, 0, 0.0f);
        animator.Update(last);
        return HashAnimatorStatePart();
    };
    const uint64_t first = run(0.1f, false, 0.5f);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, run(0.1f, false, 0.5f));
    EXPECT_NE(first, run(0.2f, false, 0.5f)) << "another state time";
    EXPECT_NE(first, run(0.1f, true, 0.5f)) << "another state";
    EXPECT_NE(first, run(0.1f, false, 0.75f)) << "another parameter value";
}

// Binding and clearing give back every block they took, each once: the animation label's live
// blocks after one bind-and-clear are those after the next (the goto-state requests were once
// freed twice, which corrupted the engine heap's thread cache in builds without the sanitizer),
// and a bound animator deleted without deactivation gives its set back too (it once leaked).
// The heaps that count each label's blocks stay on once started, so this runs in a child process.
TEST_F(AnimatorTest, BindingAndClearingGiveEveryBlockBackOnce)
{
    Animator& animator = SignAnimator();
    auto rounds = [&animator]() {
        MemoryThreadInitialize();
        const EngineMemoryManager& memory = GetEngineMemoryManager();
        animator.ClearRuntimeSet();
        if (!animator.EnsureBound())
            std::_Exit(2);
        animator.ClearRuntimeSet();
        const long long blocks = memory.GetLabelAllocationCount(kMemAnimation);
        for (int round = 0; round < 3; ++round)
        {
            if (!animator.EnsureBound() || memory.GetLabelAllocationCount(kMemAnimation) <= blocks)
                std::_Exit(3);
            animator.ClearRuntimeSet();
            if (memory.GetLabelAllocationCount(kMemAnimation) != blocks)
                std::_Exit(4);
        }
        // Deleted while bound, never deactivated (as the player frees its objects at shut-down):
        // the set goes with the animator.
        if (!animator.EnsureBound())
            std::_Exit(5);
        DeleteObjectNow(&animator);
        std::_Exit(memory.GetLabelAllocationCount(kMemAnimation) == blocks ? 0 : 6);
    };
    EXPECT_EXIT(rounds(), testing::ExitedWithCode(0), "");
}

// Playing back, a step advances only by what the last jump to a recorded frame left over; with
// none, the state's time stays where it is while the pose is written again.
TEST_F(AnimatorTest, PlaybackStepsByTheJumpsRemainderOnly)
{
    Animator& animator = SignAnimator();
    animator.Update(0.25f);
    AnimatorStateInfo before, after;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, before));
    animator.m_RecorderMode = 1;
    animator.Update(0.5f);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, after));
    EXPECT_FLOAT_EQ(after.normalizedTime, before.normalizedTime);
    animator.m_PlaybackDeltaTime = 0.125f;
    animator.Update(0.5f);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, after));
    EXPECT_NEAR(after.normalizedTime, before.normalizedTime + 0.125f, 1e-5f) << "the one-second state advanced by the remainder";
    EXPECT_EQ(animator.m_PlaybackDeltaTime, 0.0f) << "used once";
    animator.m_RecorderMode = 0;
    animator.Update(0.25f);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, after));
    EXPECT_NEAR(after.normalizedTime, before.normalizedTime + 0.375f, 1e-5f);
}
