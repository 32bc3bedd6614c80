#include "Animator/Animator.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animation/SampleAnimation.h"
#include "Animator/AnimatorController.h"
#include "Animator/AvatarPlayback.h"
#include "Animator/Avatar.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

using namespace animator_test;

namespace
{
// ---- The recorder alone, over bare memory records marked by their pivot weight.

struct Marked
{
    explicit Marked(float mark) : allocator(kMemAnimation), memory(motivo::BuildAvatarMemory(allocator)) { memory->m_PivotWeight = mark; }
    ~Marked() { motivo::FreeAvatarMemory(memory, allocator); }
    motivo::memory::MotivoAllocator allocator;
    motivo::AvatarMemory* memory;
};

// Frames marked 0, 1, 2, ... recorded dt apart.
void RecordMarked(AvatarPlayback& playback, int count, float dt, int firstMark = 0)
{
    for (int i = 0; i < count; ++i)
    {
        Marked frame(float(firstMark + i));
        playback.RecordFrame(dt, *frame.memory);
    }
}

void ExpectTimes(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " frame " << i;
}
} // namespace

// A ring keeps the newest frames, an open list all of them; scrubbing back then recording drops
// the frames after the cursor in both, so the kept frames run from the oldest to the newest.
TEST(AvatarPlaybackTest, RingsAndOpenListsKeepTheFramesUpToTheCursor)
{
    const float kNone = NAN;
    const struct
    {
        const char* what;
        int frameCount, recorded;
        float scrubTo;  // a time to find before recording on, or none
        int thenRecorded;
        std::vector<float> times;
    } cases[] = {
        {"ring of 3 after 5", 3, 5, kNone, 0, {0.2f, 0.3f, 0.4f}},
        {"ring exactly full", 3, 3, kNone, 0, {0.0f, 0.1f, 0.2f}},
        {"open list", 0, 5, kNone, 0, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}},
        {"negative count is an open list", -4, 4, kNone, 0, {0.0f, 0.1f, 0.2f, 0.3f}},
        {"ring scrubbed back then recorded", 5, 5, 0.15f, 1, {0.0f, 0.1f, 0.2f}},
        {"open list scrubbed back then recorded", 0, 5, 0.15f, 1, {0.0f, 0.1f, 0.2f}},
        {"open list scrubbed to its newest frame", 0, 3, 0.9f, 2, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}},
        {"wrapped ring scrubbed back then recorded", 3, 5, 0.3f, 2, {0.3f, 0.4f, 0.5f}},
        {"open list scrubbed before its first frame", 0, 4, -1.0f, 1, {0.0f, 0.1f}},
    };
    for (const auto& c : cases)
    {
        AvatarPlayback playback(kMemAnimation);
        playback.Init(c.frameCount);
        RecordMarked(playback, c.recorded, 0.1f);
        if (!std::isnan(c.scrubTo))
        {
            motivo::AvatarMemory* image;
            float time;
            ASSERT_TRUE(playback.FindFrame(c.scrubTo, image, time)) << c.what;
        }
        RecordMarked(playback, c.thenRecorded, 0.1f, 100);
        ExpectTimes(playback.FrameTimes(), c.times, c.what);
        EXPECT_NEAR(playback.StartTime(), c.times.front(), 1e-4f) << c.what;
        EXPECT_NEAR(playback.StopTime(), c.times.back(), 1e-4f) << c.what;
        EXPECT_NEAR(playback.CursorTime(), c.times.back(), 1e-4f) << c.what;
        // Every kept frame is found at its own time, holding what was recorded then.
        for (float t : c.times)
        {
            motivo::AvatarMemory* image = nullptr;
            float time = -1.0f;
            ASSERT_TRUE(playback.FindFrame(t + 1e-4f, image, time)) << c.what;
            EXPECT_NEAR(time, t, 1e-4f) << c.what;
            ASSERT_NE(image, nullptr) << c.what;
        }
        if (c.thenRecorded > 0)
        {
            motivo::AvatarMemory* image;
            float time;
            playback.FindFrame(1000.0f, image, time);
            EXPECT_EQ(image->m_PivotWeight, float(100 + c.thenRecorded - 1)) << c.what << ": the newest frame is the last recorded";
        }
    }
}

// Finding a time picks the last frame not later than it, the oldest before the first and the
// newest after the last; nothing recorded finds nothing and reads −1.
TEST(AvatarPlaybackTest, FindingATimeOutsideTheRecordingTakesTheNearestEnd)
{
    AvatarPlayback playback(kMemAnimation);
    playback.Init(8);
    motivo::AvatarMemory* image;
    float time;
    EXPECT_FALSE(playback.FindFrame(0.0f, image, time));
    EXPECT_EQ(playback.CursorTime(), -1.0f);
    EXPECT_EQ(playback.StartTime(), -1.0f);
    EXPECT_EQ(playback.StopTime(), -1.0f);
    RecordMarked(playback, 4, 0.5f); // 0, 0.5, 1, 1.5
    const struct
    {
        float t, time, mark;
    } finds[] = {{-3.0f, 0.0f, 0}, {0.0f, 0.0f, 0}, {0.7f, 0.5f, 1}, {1.0f, 1.0f, 2}, {1.49f, 1.0f, 2}, {99.0f, 1.5f, 3}};
    for (const auto& f : finds)
    {
        ASSERT_TRUE(playback.FindFrame(f.t, image, time)) << f.t;
        EXPECT_FLOAT_EQ(time, f.time) << f.t;
        EXPECT_EQ(image->m_PivotWeight, f.mark) << f.t;
        EXPECT_FLOAT_EQ(playback.CursorTime(), f.time) << f.t;
    }
}

// A ring asked for more than 10000 frames warns once and keeps 10000: after 10001 frames the
// oldest is the second recorded. Recording without any set-up warns and keeps nothing.
TEST(AvatarPlaybackTest, TheRingIsCappedAndRecordingNeedsASetUp)
{
    {
        LogCapture log;
        AvatarPlayback playback(kMemAnimation);
        RecordMarked(playback, 1, 0.1f);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Message(0), "Could not record Animator. Frame allocation has failed.");
        EXPECT_EQ(playback.StopTime(), -1.0f);
    }
    LogCapture log;
    AvatarPlayback playback(kMemAnimation);
    playback.Init(20000);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Message(0), "Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.");
    EXPECT_EQ(playback.GetFrameCount(), 10000);
    RecordMarked(playback, 10001, 1.0f);
    EXPECT_EQ(playback.StartTime(), 1.0f);
    EXPECT_EQ(playback.StopTime(), 10000.0f);
    motivo::AvatarMemory* image;
    float time;
    ASSERT_TRUE(playback.FindFrame(0.0f, image, time));
    EXPECT_EQ(image->m_PivotWeight, 1.0f);
    playback.Init(10000);
    EXPECT_EQ(log.Count(), 1u) << "10000 itself is no warning";
}

namespace
{
const uint32_t kPace = Crc("Pace");
const uint32_t kWalk = Crc("Walk");

// One layer over one looping one-second state "Walk" playing clip 0, one float "Pace".
motivo::ControllerConstant* BuildWalkConstant(motivo::memory::Allocator& allocator)
{
    const uint32_t kinds[] = {motivo::kFloatType};
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(kinds, 1, allocator);
    values->m_ValueArray[0].m_ID = kPace;
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(0, allocator);
    const motivo::StateConstant* state =
        motivo::CreateStateConstant(nullptr, 0, kWalk, Crc("Base Layer.Walk"), 0, 1.0f, 0.0f, true, true, false, &tree, 1, allocator);
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    layer->m_Binding = Crc("Base Layer");
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

class AnimatorRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator, &RegisterClass_Avatar});
        m_Root = MakeTransform("Walker", nullptr);
        m_Leg = MakeTransform("Leg", m_Root);
        const char* names[] = {"Animator", nullptr};
        AddComponentsByName(m_Root->GetGameObject(), names);
        m_Animator = m_Root->GetComponent<Animator>();
        m_Animator->SetController(WalkController("walk"));
    }
    void TearDown() override
    {
        StopSceneRuntime();
        for (const std::string& path : m_Files)
            unlink(path.c_str());
    }
    AnimatorController* WalkController(const char* file)
    {
        const std::string full = std::string(testing::TempDir()) + "/recording-" + std::to_string(getpid()) + "-" + file;
        m_Files.push_back(full);
        return LoadController(ControllerData("Walk", BuildWalkConstant(m_Constants), {{Crc("Base Layer"), "Base Layer"}}, {2}),
                              {{{TransformCurve(Crc("Leg"), 1)}, 0, 0, {1.0f, 2.0f, 3.0f}}}, full);
    }
    float StateTime()
    {
        AnimatorStateInfo info;
        EXPECT_TRUE(m_Animator->GetAnimatorStateInfo(0, true, info));
        return info.normalizedTime;
    }
    // Steps of dt, each recorded after its write; the state times after each.
    std::vector<float> Steps(int count, float dt)
    {
        std::vector<float> times;
        for (int i = 0; i < count; ++i)
        {
            m_Animator->Update(dt);
            times.push_back(StateTime());
        }
        return times;
    }

    std::vector<std::string> m_Files;
    motivo::memory::ChainedAllocator m_Constants{4096};
    Transform* m_Root = nullptr;
    Transform* m_Leg = nullptr;
    Animator* m_Animator = nullptr;
};
} // namespace

// Recording makes the memory one image, which plays on as the records did; frames are stamped
// by the speed times the step from 0.
TEST_F(AnimatorRecordingTest, RecordingStampsFramesBySpeedAndKeepsTheMemoryOneImage)
{
    Animator& animator = *m_Animator;
    animator.Update(0.1f);
    EXPECT_EQ(animator.GetMemoryBlobSize(), 0u);
    animator.SetSpeed(2.0f);
    animator.StartRecording(0);
    EXPECT_EQ(animator.m_RecorderMode, 2);
    EXPECT_GT(animator.GetMemoryBlobSize(), sizeof(motivo::AvatarMemory));
    EXPECT_EQ(animator.SetFloat(kPace, 0.75f), kParameterOK);
    const std::vector<float> times = Steps(3, 0.1f);
    ExpectTimes(animator.GetRecorder().FrameTimes(), {0.0f, 0.2f, 0.4f}, "speed 2, steps of 0.1");
    EXPECT_NEAR(times[2], 0.1f + 3 * 0.2f, 1e-5f) << "the state runs on in the image";
    float pace = 0.0f;
    EXPECT_EQ(animator.GetFloat(kPace, pace), kParameterOK);
    EXPECT_EQ(pace, 0.75f);
    EXPECT_FLOAT_EQ(animator.GetRecorderStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetRecorderStopTime(), 0.4f);
    EXPECT_EQ(animator.GetPlaybackTime(), -1.0f) << "not in playback";

    animator.StartPlayback();
    EXPECT_EQ(animator.m_RecorderMode, 2) << "playback does not start while recording";
    animator.StopRecording();
    EXPECT_EQ(animator.m_RecorderMode, 0);
    EXPECT_EQ(animator.GetRecorder().FrameTimes().size(), 3u) << "the frames stay";
    animator.StartPlayback();
    animator.StartRecording(5);
    EXPECT_EQ(animator.m_RecorderMode, 1) << "recording does not start while playing back";
    EXPECT_EQ(animator.GetRecorder().FrameTimes().size(), 3u);
}

// A jump takes the frame at or before the time, into the memory's own block, and the next step
// evaluates from it by the rest: backwards before the first frame, forwards after the last.
TEST_F(AnimatorRecordingTest, PlaybackJumpsToAFrameAndStepsByTheRest)
{
    Animator& animator = *m_Animator;
    animator.StartRecording(10);
    const std::vector<float> recorded = Steps(5, 0.1f); // frames at 0, 0.1, ..., 0.4
    animator.StopRecording();
    animator.StartPlayback();
    const motivo::AvatarMemory* block = animator.GetAvatarMemory();
    const struct
    {
        float t;
        int frame;
        float rest;
    } jumps[] = {{0.25f, 2, 0.05f}, {0.0f, 0, 0.0f}, {-0.5f, 0, -0.5f}, {1.0f, 4, 0.6f}, {0.4f, 4, 0.0f}, {0.1f, 1, 0.0f}};
    for (const auto& j : jumps)
    {
        animator.SetPlaybackTime(j.t);
        EXPECT_FLOAT_EQ(animator.GetPlaybackTime(), j.t);
        EXPECT_NEAR(animator.m_PlaybackDeltaTime, j.rest, 1e-5f) << j.t;
        EXPECT_EQ(animator.GetAvatarMemory(), block) << "the frame reuses the memory's block";
        animator.Update(0.1f);
        EXPECT_NEAR(StateTime(), recorded[size_t(j.frame)] + j.rest, 1e-5f) << j.t;
        EXPECT_EQ(animator.m_PlaybackDeltaTime, 0.0f);
    }
    EXPECT_EQ(animator.GetRecorder().FrameTimes().size(), 5u) << "playback records nothing";
    const Vector3f leg = m_Leg->GetLocalPosition();
    EXPECT_FLOAT_EQ(leg.x, 1.0f);

    LogCapture log;
    animator.SetPlaybackTime(NAN);
    animator.SetPlaybackTime(INFINITY);
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_FLOAT_EQ(animator.GetPlaybackTime(), 0.1f) << "non-finite times are ignored";
    animator.StopPlayback();
    animator.SetPlaybackTime(0.2f);
    EXPECT_EQ(animator.GetPlaybackTime(), -1.0f) << "no jump outside playback";
}

// A negative speed while recording scrubs back by each step; recording forwards again goes on
// from there, dropping the frames scrubbed over, in a ring and in an open list alike.
TEST_F(AnimatorRecordingTest, ScrubbingBackThenRecordingContinuesFromTheCursor)
{
    for (int frameCount : {10, 0})
    {
        Animator& animator = *m_Animator;
        animator.SetSpeed(1.0f);
        animator.StartRecording(frameCount);
        const std::vector<float> recorded = Steps(5, 0.1f);
        animator.SetSpeed(-1.0f);
        Steps(2, 0.1f);
        EXPECT_NEAR(animator.GetRecorder().CursorTime(), 0.2f, 1e-5f) << frameCount;
        EXPECT_NEAR(StateTime(), recorded[2], 1e-5f) << frameCount << ": the state is the frame's";
        ExpectTimes(animator.GetRecorder().FrameTimes(), {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}, "scrubbing records nothing");
        animator.SetSpeed(1.0f);
        Steps(1, 0.1f);
        ExpectTimes(animator.GetRecorder().FrameTimes(), {0.0f, 0.1f, 0.2f, 0.3f}, std::to_string(frameCount) + ": on from the cursor");
        EXPECT_NEAR(StateTime(), recorded[3], 1e-5f) << frameCount;
        animator.StopRecording();
    }
}

// Frames recorded for one controller never stand in for the memory of another: after the
// controller changed, a jump finds a frame of another layout and leaves the memory alone.
TEST_F(AnimatorRecordingTest, FramesOfAnotherLayoutAreNotPlayedBack)
{
    Animator& animator = *m_Animator;
    animator.StartRecording(0);
    Steps(3, 0.1f);
    animator.StopRecording();
    // Another controller: two layers over the same machine, so its memory has another layout.
    motivo::ControllerConstant* walk = BuildWalkConstant(m_Constants);
    motivo::LayerConstant* layers[] = {walk->m_LayerArray[0].Get(), walk->m_LayerArray[0].Get()};
    motivo::StateMachineConstant* machine = walk->m_StateMachineArray[0].Get();
    motivo::ControllerConstant* twoLayers = motivo::BuildControllerConstant(2, layers, 1, &machine, walk->m_Values.Get(), walk->m_DefaultValues.Get(), m_Constants);
    const std::string full = std::string(testing::TempDir()) + "/recording-" + std::to_string(getpid()) + "-two";
    m_Files.push_back(full);
    animator.SetController(LoadController(ControllerData("Two", twoLayers, {{Crc("Base Layer"), "Base Layer"}}, {2}),
                                          {{{TransformCurve(Crc("Leg"), 1)}, 0, 0, {1.0f, 2.0f, 3.0f}}}, full));
    ASSERT_EQ(animator.GetLayerCount(), 2);
    animator.StartPlayback();
    const motivo::AvatarMemory* memory = animator.GetAvatarMemory();
    animator.SetPlaybackTime(0.1f);
    EXPECT_EQ(animator.GetAvatarMemory(), memory);
    EXPECT_EQ(animator.m_PlaybackDeltaTime, 0.0f);
    animator.Update(0.1f);
    EXPECT_EQ(animator.GetLayerCount(), 2);
}

namespace
{
class AnimatorSamplingTest : public AnimatorRecordingTest
{
protected:
    // A generic clip holding the leg at a constant position.
    AnimationClip* PoseClip(const char* name, float x, float y, float z)
    {
        return MakeAnimatorClip({{TransformCurve(Crc("Leg"), 1)}, 0, 0, {x, y, z}}, name);
    }
    void ExpectLeg(float x, float y, float z, const char* what)
    {
        const Vector3f p = m_Leg->GetLocalPosition();
        EXPECT_NEAR(p.x, x, 1e-5f) << what;
        EXPECT_NEAR(p.y, y, 1e-5f) << what;
        EXPECT_NEAR(p.z, z, 1e-5f) << what;
    }
};
} // namespace

// Sampling a clip on an animator poses the hierarchy through a one-clip controller of its own:
// twice gives the same pose, and the animator's state, parameters, root, memory and
// registration are as they were. Scripts' GameObject.SampleAnimation reaches it.
TEST_F(AnimatorSamplingTest, SamplingAClipLeavesTheAnimatorsOwnStateAlone)
{
    Animator& animator = *m_Animator;
    AnimationClip* pose = PoseClip("pose", 4.0f, 5.0f, 6.0f);
    ASSERT_NE(pose, nullptr);
    animator.SetFloat(kPace, 0.5f);
    animator.Update(0.25f);
    ExpectLeg(1.0f, 2.0f, 3.0f, "the controller's own clip");
    const motivo::AvatarMemory* memory = animator.GetAvatarMemory();
    const int32_t listed = animator.m_NormalListIndex;
    ASSERT_NE(listed, -1);
    for (int round = 0; round < 2; ++round)
    {
        m_Leg->SetLocalPosition({0.0f, 0.0f, 0.0f});
        ASSERT_TRUE(animator.SampleAnimation(*pose, 0.3f));
        ExpectLeg(4.0f, 5.0f, 6.0f, "sampled");
        EXPECT_NEAR(StateTime(), 0.25f, 1e-6f);
        float pace = 0.0f;
        EXPECT_EQ(animator.GetFloat(kPace, pace), kParameterOK);
        EXPECT_EQ(pace, 0.5f);
        EXPECT_EQ(animator.GetAvatarMemory(), memory) << "the own set is not rebuilt";
        EXPECT_EQ(animator.m_NormalListIndex, listed);
        EXPECT_TRUE(animator.IsBound());
    }
    m_Leg->SetLocalPosition({0.0f, 0.0f, 0.0f});
    SampleAnimation(m_Root->GetGameObject(), *pose, 7.0f, 2);
    ExpectLeg(4.0f, 5.0f, 6.0f, "through the game object");
    animator.Update(0.25f);
    ExpectLeg(1.0f, 2.0f, 3.0f, "the next update plays the controller again");
    EXPECT_NEAR(StateTime(), 0.5f, 1e-6f);

    // A legacy clip is declined, touching nothing.
    pose->SetAnimationType(1);
    m_Leg->SetLocalPosition({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(animator.SampleAnimation(*pose, 0.3f));
    ExpectLeg(0.0f, 0.0f, 0.0f, "legacy clip");
    EXPECT_EQ(animator.GetAvatarMemory(), memory);
}

// An animator without avatar or controller (never bound, never listed) samples through a
// default avatar and stays unbound and unlisted.
TEST_F(AnimatorSamplingTest, AnUnboundAnimatorSamplesAndStaysUnbound)
{
    Animator& animator = *m_Animator;
    animator.SetController(nullptr);
    ASSERT_FALSE(animator.IsBound());
    AnimationClip* pose = PoseClip("unbound", -1.0f, 0.5f, 2.0f);
    ASSERT_NE(pose, nullptr);
    ASSERT_TRUE(animator.SampleAnimation(*pose, 0.0f));
    ExpectLeg(-1.0f, 0.5f, 2.0f, "sampled");
    EXPECT_FALSE(animator.IsBound());
    EXPECT_EQ(animator.m_NormalListIndex, -1);
}

// The statistics sum every entry of the controller's clip list (one listed twice counts twice);
// shares are of the curve total.
TEST_F(AnimatorRecordingTest, StatisticsSumTheClipListsCurves)
{
    Animator& animator = *m_Animator;
    animator.SetController(nullptr);
    EXPECT_EQ(animator.GetStats(), "Not initialized");
    // Clip A: a position and a rotation, 7 constant values; clip B: a position and a float field.
    const std::string full = std::string(testing::TempDir()) + "/recording-" + std::to_string(getpid()) + "-stats";
    m_Files.push_back(full);
    AnimatorController* controller =
        LoadController(ControllerData("Stats", BuildWalkConstant(m_Constants), {{Crc("Base Layer"), "Base Layer"}}, {2, 3, 2}),
                       {{{TransformCurve(Crc("Leg"), 1), TransformCurve(Crc("Leg"), 2)}, 0, 0, {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
                        {{TransformCurve(Crc("Leg"), 1), FieldCurve(Crc("Leg"), 114, Crc("m_Pace"))}, 0, 0, {1.0f, 2.0f, 3.0f, 0.5f}}},
                       full);
    ASSERT_NE(controller, nullptr);
    animator.SetController(controller);
    ASSERT_TRUE(animator.IsBound());
    EXPECT_EQ(animator.GetStats(), "Clip Count: 3\n"
                                   "Curves Pos: 3 Rot: 2 Scale: 0 Muscles: 0 Generic: 1 PPtr: 0\n"
                                   "Curves Count: 6 Constant: 18 (300.0%) Dense: 0 (0.0%) Stream: 0 (0.0%)\n");
}

// The properties that read the set or the avatar: answers without either, what a rebuild resets,
// and what setting an unchanged value leaves alone.
TEST_F(AnimatorRecordingTest, PropertiesAnswerFromTheSetAndTheAvatar)
{
    Animator& animator = *m_Animator;
    EXPECT_FALSE(animator.IsOptimizable());
    EXPECT_FALSE(animator.IsHuman());
    EXPECT_FALSE(animator.HasRootMotion());
    EXPECT_EQ(animator.GetHumanScale(), 1.0f);
    EXPECT_EQ(animator.GetGravityWeight(), 0.0f) << "a default avatar has no root-motion node";
    EXPECT_TRUE(animator.IsInManagerList());
    EXPECT_FALSE(animator.IsControlled());

    animator.SetLayersAffectMassCenter(true);
    EXPECT_TRUE(animator.GetLayersAffectMassCenter());
    animator.Rebind();
    EXPECT_FALSE(animator.GetLayersAffectMassCenter()) << "a rebuild sets it back";
    animator.ClearRuntimeSet();
    animator.SetLayersAffectMassCenter(true);
    EXPECT_FALSE(animator.GetLayersAffectMassCenter()) << "lost while unbound";

    // The same controller again keeps the set (and the parameter); another one rebuilds it.
    ASSERT_TRUE(animator.EnsureBound());
    animator.SetFloat(kPace, 0.75f);
    animator.SetController(animator.GetController());
    float pace = 0.0f;
    animator.GetFloat(kPace, pace);
    EXPECT_EQ(pace, 0.75f);
    animator.SetController(WalkController("other"));
    animator.GetFloat(kPace, pace);
    EXPECT_EQ(pace, 0.0f);

    animator.SetFireEvents(false);
    animator.SetLogWarnings(false);
    EXPECT_FALSE(animator.GetFireEvents());
    EXPECT_FALSE(animator.GetLogWarnings());
    animator.SetEnabled(false);
    EXPECT_FALSE(animator.IsInManagerList());
    animator.SetAvatar(CreateObjectFromCode<Avatar>(kDidCreateFromCode));
    EXPECT_TRUE(animator.IsOptimizable()) << "an avatar, even without a constant";
}
