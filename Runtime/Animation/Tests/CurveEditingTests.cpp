// Key editing with automatic tangents, clips cut from a frame range of another, and the clip's
// run-time curve and event changes with their messages.

#include "AnimationTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Animation/Animation.h"
#include "Animation/AnimationState.h"
#include "Animation/CurveEditing.h"

#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
class CurveEditingTest : public AnimationTest
{
};

// Adds the keys with the slopes they carry and smooths nothing, so a test starts from exactly the
// tangents it wrote.
AnimationCurve CurveOfKeys(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

// Slopes default to 0, so a non-zero slope seen later was put there by the function under test.
Keyframe Key(float time, float value, float in = 0.0f, float out = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = in;
    key.outSlope = out;
    return key;
}

TEST_F(CurveEditingTest, AddingAKeySmoothsItAndItsNeighboursAndRefusesAnExistingTime)
{
    AnimationCurve curve = CurveOfKeys({Key(0, 0), Key(1, 2), Key(2, 2)});
    // A key already stands at 1.0, so the call returns -1. The old value 2 and the flat slope show
    // that it gave up before changing or smoothing anything.
    EXPECT_EQ(AddKeyAutoTangents(curve, 1.0f, 7.0f), -1);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 2.0f);
    EXPECT_EQ(curve.GetKey(1).outSlope, 0.0f);

    // Returns the index of the new key. The new key and its two neighbours then take the mean of
    // the slopes beside them: (2 + 2) / 2 = 2 at 0.5 and (2 + 0) / 2 = 1 at 1.0. The first key has
    // only one side and takes its slope of 2.
    EXPECT_EQ(AddKeyAutoTangents(curve, 0.5f, 1.0f), 1);
    // Slopes to the neighbours: 0 -> (0.5, 1) is 2, (0.5, 1) -> (1, 2) is 2, (1, 2) -> (2, 2) is 0.
    const float expected[][2] = {{0.0f, 2.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}};
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(curve.GetKey(i).time, expected[i][0]);
        const float slopeWanted = i == 3 ? 0.0f : expected[i][1]; // the last key is untouched
        EXPECT_FLOAT_EQ(curve.GetKey(i).inSlope, slopeWanted) << i;
        EXPECT_FLOAT_EQ(curve.GetKey(i).outSlope, slopeWanted) << i;
    }
}

TEST_F(CurveEditingTest, SmoothingWeightsChooseBetweenThePreviousAndTheNextSlope)
{
    // Slope 1 to the previous key, 2 to the next.
    struct Case
    {
        // The previous slope counts with (1 + weight) / 2 and the next with (1 - weight) / 2. For
        // 0.5 that is 0.75 * 1 + 0.25 * 2 = 1.25, and a weight of 0 gives the plain mean.
        float weight, slope;
    } cases[] = {{1.0f, 1.0f}, {-1.0f, 2.0f}, {0.0f, 1.5f}, {0.5f, 1.25f}};
    for (const Case& c : cases)
    {
        AnimationCurve curve = CurveOfKeys({Key(0, 0), Key(1, 1), Key(3, 5)});
        SmoothTangents(curve, 1, c.weight);
        EXPECT_FLOAT_EQ(curve.GetKey(1).inSlope, c.slope) << c.weight;
        EXPECT_FLOAT_EQ(curve.GetKey(1).outSlope, c.slope) << c.weight;
    }
}

// A key moved to 2.999995 is too close to the one at 3 to stand beside it, so it stays at time 2
// but takes the new value 9. Moved exactly onto time 0 it is refused with -1 and keeps its old
// value as well. Moved to 3.5 it passes the key at 3, so its index grows from 2 to 3.
TEST_F(CurveEditingTest, MovingAKeyKeepsItsTimeNearANeighbourAndNeverLosesIt)
{
    struct Case
    {
        const char* what;
        float newTime;
        int result;
        std::vector<float> times;
        float valueAtOldTime; // the value found at time 2 afterwards (NaN: none there)
    } cases[] = {
        {"within 0.00001 of the next key: keeps its old time", 3.0f - 0.000005f, 2, {0, 1, 2, 3, 4}, 9.0f},
        {"onto the first key's time: refused, the key stays", 0.0f, -1, {0, 1, 2, 3, 4}, 2.0f},
        {"into a free spot", 3.5f, 3, {0, 1, 3, 3.5f, 4}, NAN},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = CurveOfKeys({Key(0, 0), Key(1, 1), Key(2, 2), Key(3, 3), Key(4, 4)});
        EXPECT_EQ(MoveKey(curve, 2, Key(c.newTime, 9.0f, 0.5f, 0.5f)), c.result) << c.what;
        ASSERT_EQ(curve.GetKeyCount(), int(c.times.size())) << c.what;
        for (int i = 0; i < curve.GetKeyCount(); ++i)
        {
            EXPECT_FLOAT_EQ(curve.GetKey(i).time, c.times[size_t(i)]) << c.what;
            // The exact comparison holds because the key keeps the very time it was built with. In
            // the last case no key is left at 2, so the NaN is not compared; if one were, the
            // check would fail, since NaN equals nothing.
            if (curve.GetKey(i).time == 2.0f)
                EXPECT_EQ(curve.GetKey(i).value, c.valueAtOldTime) << c.what;
        }
    }
}

TEST_F(CurveEditingTest, AFrameRangeWithALoopKeyStartsAtZeroAndIsSmoothAcrossItsSeam)
{
    AnimationClip& source = NewClip("Run");
    // At 30 frames per second the source keys lie on frames 0, 10, 20 and 30, and the loop key
    // added one frame after the cut comes 1/30 of a second later.
    source.SetSampleRate(30.0f);
    FloatCurve record = StiffnessCurve(CurveOfKeys({Key(0, 0), Key(10.0f / 30, 1), Key(20.0f / 30, 3), Key(1, 2)}));
    record.hash = 77;
    source.GetFloatCurves().push_back(record);
    FloatCurve single = record;
    single.curve = CurveOfKeys({Key(0, 5)});
    source.GetFloatCurves().push_back(single);

    AnimationClip& copy = NewClip("Part");
    // The two ends are given in reverse order, yet the cut runs from frame 10 to frame 20.
    CopyClipRange(source, copy, 20.0f / 30, 10.0f / 30, true);
    ASSERT_EQ(copy.GetFloatCurves().size(), 1u) << "a single-key curve is not copied";
    const FloatCurve& cut = copy.GetFloatCurves()[0];
    EXPECT_EQ(cut.path, "Body/Body Front Bone");
    EXPECT_EQ(cut.attribute, "m_Stiffness");
    EXPECT_EQ(cut.hash, 77u);
    ASSERT_EQ(cut.curve.GetKeyCount(), 3);
    // Frames 10 and 20 shifted to 0 and 10/30, the loop key one frame later with the first value.
    const float times[] = {0.0f, 10.0f / 30, 11.0f / 30};
    const float values[] = {1.0f, 3.0f, 1.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(cut.curve.GetKey(i).time, times[i], 1e-6) << i;
        EXPECT_FLOAT_EQ(cut.curve.GetKey(i).value, values[i]) << i;
    }
    // Across the seam both ends take the mean of the slopes beside it: (1 - 3) / (1/30) = -60
    // before the loop key and (3 - 1) / (10/30) = 6 after the first key.
    EXPECT_NEAR(cut.curve.GetKey(0).outSlope, -27.0f, 1e-3);
    // Both ends get (-60 + 6) / 2 = -27. With different slopes on the two sides, the motion would
    // show a kink each time the cut loops.
    EXPECT_NEAR(cut.curve.GetKey(2).inSlope, -27.0f, 1e-3);
    EXPECT_EQ(cut.curve.GetPreInfinityInternal(), kCurveWrapClamp);
}

TEST_F(CurveEditingTest, ARangeBeforeTheFirstKeyShiftsByTheRequestedStart)
{
    AnimationClip& source = NewClip("Late");
    Vector3Curve record;
    record.path = "Body";
    record.curve.AddKey(KeyframeTpl<Vector3f>(0.5f, Vector3f{0, 0, 0}));
    record.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f{1, 2, 0}));
    source.GetPositionCurves().push_back(record);
    AnimationClip& copy = NewClip("Cut");
    // The cut begins at 0.2, before the first key at 0.5. Times are shifted by the requested start
    // and not by the first key, so that key lands on 0.5 - 0.2 = 0.3 and the pause before it is
    // kept. No key stands at 0.8, so one is made there from the curve's value and lands on 0.6.
    CopyClipRange(source, copy, 0.2f, 0.8f, false);
    ASSERT_EQ(copy.GetPositionCurves().size(), 1u);
    const AnimationCurveVec3& cut = copy.GetPositionCurves()[0].curve;
    ASSERT_EQ(cut.GetKeyCount(), 2);
    EXPECT_NEAR(cut.GetKey(0).time, 0.3f, 1e-6);
    EXPECT_NEAR(cut.GetKey(1).time, 0.6f, 1e-6);
    // Flat keys: the Hermite basis at u = 0.6 is 3u^2 - 2u^3 = 0.648.
    EXPECT_NEAR(cut.GetKey(1).value.x, 0.648f, 1e-5);
    EXPECT_NEAR(cut.GetKey(1).value.y, 1.296f, 1e-5);
}

TEST_F(CurveEditingTest, AddingAFrameRangeCopiesTheCurvesInRangeAndKeepsTheEvents)
{
    Animation* animation = AddAnimation(MakeRider());
    ASSERT_NE(animation, nullptr);
    AnimationClip& source = NewClip("Run");
    source.SetSampleRate(30.0f);
    source.GetFloatCurves().push_back(StiffnessCurve(CurveOfKeys({Key(0, 0), Key(10.0f / 30, 1), Key(20.0f / 30, 3), Key(1, 2)})));
    PPtrCurve references;
    references.path = "Body";
    references.curve.resize(2);
    references.curve[1].time = 0.5f;
    source.GetPPtrCurves().push_back(references);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    source.GetEvents().push_back(event);
    source.ClipWasModified();

    // Frames are turned into times with the source's sample rate, so 10 to 20 means 1/3 to 2/3 of
    // a second. Keys stand on both ends, and without a loop key the part has exactly two. The
    // reference curve is left out while the event is carried over.
    animation->AddClip(&source, "Part", 10, 20, false);
    ASSERT_EQ(animation->GetClips().size(), 1u);
    AnimationClip* part = animation->GetClips()[0].Resolve();
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, &source);
    EXPECT_STREQ(part->GetName(), "Part");
    ASSERT_EQ(part->GetFloatCurves().size(), 1u);
    EXPECT_EQ(part->GetFloatCurves()[0].curve.GetKeyCount(), 2);
    EXPECT_TRUE(part->GetPPtrCurves().empty());
    ASSERT_EQ(part->GetEvents().size(), 1u);
    EXPECT_EQ(part->GetEvents()[0].functionName, "Step");
    EXPECT_EQ(source.GetFloatCurves()[0].curve.GetKeyCount(), 4) << "the source is left as it was";
}

TEST_F(CurveEditingTest, QuaternionContinuityFlipsAKeyWithoutChangingItsRotation)
{
    // A unit quaternion and its negation describe the same rotation, but their dot product is -1,
    // and blending their components from one to the other would pass through zero.
    const Quaternionf q{0.0f, 0.0f, std::sin(0.3f), std::cos(0.3f)};
    AnimationCurveQuat curve;
    curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, q));
    curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, -q));
    EnsureQuaternionContinuity(curve);
    const Quaternionf a = curve.GetKey(0).value, b = curve.GetKey(1).value;
    EXPECT_GT(Dot(a, b), 0.99f);
    // The absolute value accepts either sign, so the test does not settle which of the two keys is
    // flipped, only that both still mean the rotation q.
    EXPECT_NEAR(std::fabs(Dot(a, q)), 1.0f, 1e-6);
    EXPECT_NEAR(std::fabs(Dot(b, q)), 1.0f, 1e-6);
    EXPECT_NEAR(curve.GetKey(0).outSlope.z, 0.0f, 1e-6) << "equal keys give flat tangents";
}

class ClipChangeTest : public AnimationTest
{
protected:
    // A state on the clip whose dirty mask tells whether the clip announced a change.
    bool Announced(AnimationState& state) { return state.TakeDirtyMask() != 0; }
};

TEST_F(ClipChangeTest, SetCurveBuildsAndRemovesTransformCurvesWithItsMessages)
{
    AnimationClip& clip = NewClip("Made");
    const AnimationCurve ramp = MakeFloatCurve(0.0f, 0.0f, 1.0f, 1.0f);
    const int kTransform = Transform::kClassID;
    // All steps work on one clip, so each row's counts include what the earlier rows left behind.
    // The four rotation components share a single curve, and a single component can be set but not
    // removed; only the whole property can. The refusal for scale comes although no scale curve
    // was ever set.
    struct Step
    {
        const char* name;
        bool remove;
        const char* error; // "" for none
        size_t rotations, positions;
    } steps[] = {
        {"localRotation.x", false, "", 1, 0},
        {"localRotation.y", false, "", 1, 0},
        {"localRotation.z", false, "", 1, 0},
        {"localRotation.w", false, "", 1, 0},
        {"localRotation.x", true,
         "Can't remove individual animation rotation curve localRotation.x you must remove the entire animation curve with "
         "m_LocalRotation.",
         1, 0},
        {"localPosition.w", false, "Can't assign curve because localPosition.w is not a valid Transform property.", 1, 1},
        {"m_LocalPosition.y", true,
         "Can't remove individual position animation curve m_LocalPosition.y you must remove the entire animation curve "
         "with m_LocalPosition.",
         1, 1},
        {"localScale.z", true,
         "Can't remove individual scale animation curve localScale.z you must remove the entire animation curve with "
         "m_LocalScale.",
         1, 1},
        {"localRotation", true, "", 0, 1},
    };
    for (const Step& step : steps)
    {
        // A fresh capture for each step keeps the errors of earlier steps out of the count.
        LogCapture log;
        // A null curve asks for removal.
        clip.SetCurve("Body", kTransform, PPtr<MonoScript>(), step.name, step.remove ? nullptr : &ramp);
        const std::vector<std::string> errors = LoggedErrors();
        if (*step.error)
        {
            ASSERT_EQ(errors.size(), 1u) << step.name;
            EXPECT_EQ(errors[0], step.error);
        }
        else
            EXPECT_TRUE(errors.empty()) << step.name;
        EXPECT_EQ(clip.GetRotationCurves().size(), step.rotations) << step.name;
        EXPECT_EQ(clip.GetPositionCurves().size(), step.positions) << step.name;
    }
    EXPECT_EQ(clip.GetPositionCurves()[0].curve.GetKeyCount(), 0) << "the refused component leaves a key-less record";
}

TEST_F(ClipChangeTest, ThreePositionComponentsMakeOneCurveOverTheirKeyTimes)
{
    AnimationClip& clip = NewClip("Made");
    const AnimationCurve x = MakeFloatCurve(0.0f, 1.0f, 1.0f, 2.0f);
    clip.SetCurve("Body", Transform::kClassID, PPtr<MonoScript>(), "localPosition.x", &x);
    const AnimationCurve y = MakeFloatCurve(0.5f, 5.0f, 2.0f, 6.0f);
    // The second component has to join the curve made by the first and not replace it. The result
    // has a key at every time used by either, 0 and 1 from x with 0.5 and 2 from y, and x at time
    // 0 is still 1.
    clip.SetCurve("Body", Transform::kClassID, PPtr<MonoScript>(), "localPosition.y", &y);
    ASSERT_EQ(clip.GetPositionCurves().size(), 1u);
    const AnimationCurveVec3& curve = clip.GetPositionCurves()[0].curve;
    const float times[] = {0.0f, 0.5f, 1.0f, 2.0f};
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(curve.GetKey(i).time, times[i]);
    EXPECT_FLOAT_EQ(curve.GetKey(0).value.x, 1.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(1).value.y, 5.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(3).value.y, 6.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(0).value.y, 5.0f) << "before its first key the y curve holds its first value";
}

TEST_F(ClipChangeTest, SetCurveRefusalsAndFloatCurvesNotifyOnlyWhenTheClipChanged)
{
    AnimationClip& clip = NewClip("Made");
    AnimationState state;
    state.Init("Made", &clip, 0.0, kWrapDefault, false);
    // Drops the marks left by Init, so that the mask seen later reports only changes to the clip.
    state.TakeDirtyMask();
    // The ramp starts at 1 and not at 0, so the range of (1, 2) checked below can be told apart
    // from the (0, 1) of a new clip.
    const AnimationCurve ramp = MakeFloatCurve(1.0f, 0.0f, 2.0f, 1.0f);
    {
        LogCapture log;
        clip.SetCurve("Body", -1, PPtr<MonoScript>(), "m_Stiffness", &ramp);
        // Only the call before this one may log: removing a curve that does not exist is silently
        // accepted, and as nothing changed the state hears nothing.
        clip.SetCurve("Body", RigFields::kClassID, PPtr<MonoScript>(), "m_Stiffness", nullptr);
        EXPECT_EQ(LoggedErrors(), std::vector<std::string>{"Can't assign curve because the type does not inherit from Component."});
        EXPECT_FALSE(Announced(state)) << "removing a missing float curve tells nobody";
    }
    clip.SetCurve("Body", RigFields::kClassID, PPtr<MonoScript>(), "m_Stiffness", &ramp);
    ASSERT_EQ(clip.GetFloatCurves().size(), 1u);
    EXPECT_TRUE(Announced(state));
    EXPECT_EQ(clip.GetRange(), std::make_pair(1.0f, 2.0f));
    clip.SetCurve("Body", RigFields::kClassID, PPtr<MonoScript>(), "m_Stiffness", nullptr);
    EXPECT_TRUE(clip.GetFloatCurves().empty());

    AnimationClip& animatorClip = NewClip("Baked");
    animatorClip.SetAnimationType(2);
    LogCapture log;
    // A clip of this type is not a legacy clip, so the change is refused with a message and no
    // curve is stored.
    animatorClip.SetCurve("Body", RigFields::kClassID, PPtr<MonoScript>(), "m_Stiffness", &ramp);
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>{"Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips"});
    EXPECT_TRUE(animatorClip.GetFloatCurves().empty());
    state.Cleanup();
}

TEST_F(ClipChangeTest, RuntimeEventsGoAheadOfEqualTimesAndWidenTheRange)
{
    AnimationClip& clip = NewClip("Made");
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f)) << "a new clip";
    AnimationEvent first, second;
    first.time = second.time = 3.0f;
    first.functionName = "First";
    second.functionName = "Second";
    clip.AddRuntimeEvent(first);
    // The first event replaces the new clip's default range instead of stretching it, which would
    // have given (0, 3). The length is still 3 and not 3 - 3 = 0, so it is not the width of the
    // range.
    EXPECT_EQ(clip.GetRange(), std::make_pair(3.0f, 3.0f));
    EXPECT_FLOAT_EQ(clip.GetLength(), 3.0f);
    clip.AddRuntimeEvent(second);
    ASSERT_EQ(clip.GetEvents().size(), 2u);
    // An event added at a time already taken goes in front of the one there, so the later addition
    // comes first.
    EXPECT_EQ(clip.GetEvents()[0].functionName, "Second");
    clip.ClearCurves();
    EXPECT_EQ(clip.GetEvents().size(), 2u) << "clearing curves keeps the events";

    AnimationClipStats stats;
    // The made-up count shows that GetStats overwrites the structure it is given and does not add
    // to it.
    stats.totalCurves = 9;
    clip.GetStats(stats);
    EXPECT_EQ(stats.totalCurves, 0);
    EXPECT_EQ(stats.size, int(clip.GetMuscleClipSize()));
}
} // namespace
