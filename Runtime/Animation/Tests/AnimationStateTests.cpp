// Playback records: wrapping, stepping by wrap mode, fades and the automatic fade-out, stop
// times, mixing transforms and clip changes.

#include "AnimationTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Animation/AnimationState.h"

#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>

namespace
{
// The clips made here carry no events, so the states can be updated with a null animation
// component.
class AnimationStateTest : public AnimationTest
{
protected:
    // A legacy clip whose keys span [0, length].
    AnimationClip& RangeClip(const char* name, float length)
    {
        AnimationClip& clip = NewClip(name);
        clip.GetFloatCurves().push_back(StiffnessCurve(MakeFloatCurve(0.0f, 0.0f, length, 1.0f)));
        clip.ClipWasModified();
        return clip;
    }

    // A state of a one-second clip, playing at weight 1 from time 0.
    void Start(AnimationState& state, int wrapMode, float fadeOutLength = 0.0f)
    {
        state.Init("Clip", &RangeClip("Clip", 1.0f), 0.0, wrapMode, false);
        state.SetEnabled(true);
        // The weight is set at once and not faded in, so the first update already starts from
        // weight 1.
        state.SetWeightImmediate(1.0f, false);
        state.SetFadeOutLength(fadeOutLength);
    }
};

TEST_F(AnimationStateTest, WrapTimeFollowsTheModeOutsideTheRangeAndAZeroRangeGivesItsStart)
{
    // Loop takes the remainder of the distance from the start: 3.5 in [1, 3] is 2.5 past the
    // start, 0.5 into the second pass, hence 1.5. Ping-pong mirrors every second pass, so 1.25 in
    // [0, 1] becomes 2 - 1.25 = 0.75. A range of zero length has no usable remainder, and the
    // start is returned instead.
    struct Case
    {
        float time, start, stop;
        int mode;
        float expected;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, 1, 0.5f},       // inside: unchanged whatever the mode
        {1.5f, 0.0f, 1.0f, 1, 1.0f},       // once clamps
        {-0.5f, 0.0f, 1.0f, 8, 0.0f},      // clamp forever below the range
        {2.25f, 0.0f, 1.0f, 2, 0.25f},     // loop
        {-0.25f, 0.0f, 1.0f, 2, 0.75f},    // loop below the start
        {1.25f, 0.0f, 1.0f, 4, 0.75f},     // ping-pong on the way back
        {2.25f, 0.0f, 1.0f, 4, 0.25f},     // ping-pong forward again
        {3.5f, 1.0f, 3.0f, 2, 1.5f},       // loop over [1, 3]
        {1.5f, 0.0f, 1.0f, 0, 1.5f},       // default leaves it
        {5.0f, 2.0f, 2.0f, 2, 2.0f},       // empty range, loop: its start
        {5.0f, 2.0f, 2.0f, 4, 2.0f},       // empty range, ping-pong: its start
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AnimationState::WrapTime(c.time, c.start, c.stop, c.mode), c.expected)
            << c.time << " in [" << c.start << ", " << c.stop << "] mode " << c.mode;
}

TEST_F(AnimationStateTest, StepsWrapTheTimeByMode)
{
    struct Case
    {
        int mode;
        double at;
        float wrapped;
        bool enabled;
    } cases[] = {
        {kWrapLoop, 2.25, 0.25f, true},
        {kWrapPingPong, 1.25, 0.75f, true},
        {kWrapClampForever, 3.0, 1.0f, true}, // holds the end pose and keeps playing
        {kWrapDefault, 0.5, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        AnimationState state;
        Start(state, c.mode);
        // Each state makes a single step from 0 to the given time, so 2.25 passes two loop seams
        // in one update. The result is 0 as long as the update did not stop the state.
        EXPECT_EQ(state.UpdateTime(c.at, nullptr), 0);
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), c.wrapped) << "mode " << c.mode;
        EXPECT_EQ(state.GetEnabled(), c.enabled) << "mode " << c.mode;
    }
}

TEST_F(AnimationStateTest, OnceWithoutFadeStopsInTheUpdatePassingItsEnd)
{
    AnimationState state;
    Start(state, kWrapOnce);
    EXPECT_EQ(state.UpdateTime(0.9, nullptr), 0);
    EXPECT_TRUE(state.GetEnabled());
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    // The end at 1.0 lies between 0.9 and 1.1. This one call reports the stop with 1, disables the
    // state, drops its weight to 0 and rewinds its time; no further update is needed.
    EXPECT_EQ(state.UpdateTime(1.1, nullptr), 1);
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.0f);
    EXPECT_EQ(state.GetTime(), 0.0);
}

// A fade-out of 0.3 on a one-second clip begins at 1.0 - 0.3 = 0.7 and lowers the weight by 1 /
// 0.3 per second, which reaches 0 at about 1.0.
TEST_F(AnimationStateTest, OnceWithAFadeFadesOutBeforeItsEndAndStopsAtWeightZero)
{
    AnimationState state;
    Start(state, kWrapOnce, 0.3f);
    double now = 0.0;
    float lastWeight = 1.0f;
    int stoppedAt = -1;
    // Sixty steps of 0.02 reach 1.2, well past the end, so the loop finishes even if the state
    // never stops; stoppedAt then stays -1 and the assertion after the loop reports it.
    for (int step = 1; step <= 60 && stoppedAt < 0; ++step)
    {
        now = step * 0.02;
        const int result = state.UpdateTime(now, nullptr);
        // Step 34 at 0.68 is the last one required to have full weight. The limit stays below
        // 0.70, where step 35 meets the start of the fade and rounding could decide either way.
        if (now < 0.69)
        {
            EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f) << "at " << now;
        }
        EXPECT_LE(state.GetWeight(), lastWeight);
        lastWeight = state.GetWeight();
        if (result == 1)
            stoppedAt = step;
    }
    ASSERT_GT(stoppedAt, 0);
    EXPECT_GT(stoppedAt * 0.02, 0.85);
    // Step 50 is the end of the clip at 1.0; the small allowance only absorbs rounding in the
    // product.
    EXPECT_LE(stoppedAt * 0.02, 1.0 + 1e-9);
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.0f);
}

TEST_F(AnimationStateTest, StopTimesFollowSpeedAndWrapMode)
{
    AnimationState state;
    Start(state, kWrapDefault);
    EXPECT_FLOAT_EQ(state.GetStopTime(), 1.0f);
    state.SetSpeed(-1.0f);
    EXPECT_FLOAT_EQ(state.GetStopTime(), 0.0f);
    state.SetWrapMode(kWrapLoop);
    // A looping state has no end, so its stop time is infinite and carries the sign of the speed.
    EXPECT_EQ(state.GetStopTime(), -std::numeric_limits<float>::infinity());
    state.SetSpeed(2.0f);
    EXPECT_EQ(state.GetStopTime(), std::numeric_limits<float>::infinity());
}

TEST_F(AnimationStateTest, FadesKeepTheFasterSpeedAndAFadeToTheCurrentWeightEndsAtOnce)
{
    AnimationState state;
    Start(state, kWrapLoop);
    state.SetWeightImmediate(0.0f, false);
    // The speed is the weight still to cover divided by the fade length: 1 / 0.1 = 10. The next
    // fade to the same target would need only 1 / 1 = 1, so the faster speed stays. The fade to
    // 0.5 replaces it although 0.5 / 1 is slower, because its target differs.
    state.StartFade(1.0f, 0.1f, false);
    state.StartFade(1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 10.0f);
    state.StartFade(0.5f, 1.0f, false); // another target: its own speed
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 0.5f);

    AnimationState same;
    Start(same, kWrapLoop);
    // The weight is already 1, so the usual division would give speed 0 and a fade that never
    // ends. A very large speed is used instead, and the next update, however short, completes the
    // fade.
    same.StartFade(1.0f, 0.5f, false);
    EXPECT_FLOAT_EQ(same.GetFadeSpeed(), 100000.0f);
    same.UpdateTime(0.01, nullptr);
    EXPECT_FALSE(same.IsFading());
    EXPECT_FLOAT_EQ(same.GetWeight(), 1.0f);
}

TEST_F(AnimationStateTest, AWeightSetDuringAFadeIsWhereTheFadeContinues)
{
    AnimationState state;
    Start(state, kWrapLoop);
    state.SetWeightImmediate(0.0f, false);
    state.StartFade(1.0f, 1.0f, false);
    state.UpdateTime(0.25, nullptr);
    EXPECT_NEAR(state.GetWeight(), 0.25f, 1e-5f);
    // Setting the weight moves the fade's current point without cancelling it. At speed 1 the next
    // quarter second leads from 0.5 to 0.75, still short of the target 1, so the state is still
    // fading.
    state.SetWeight(0.5f);
    state.UpdateTime(0.5, nullptr);
    EXPECT_NEAR(state.GetWeight(), 0.75f, 1e-5f);
    EXPECT_TRUE(state.IsFading());
}

TEST_F(AnimationStateTest, MixingTransformsCoverTheirSubtreeOrOnlyThemselves)
{
    GameObject& rider = MakeRider();
    Transform& root = RiderTransform(rider);
    Transform& body = *root.FindByPath("Body");
    Transform& bone = *root.FindByPath("Body/Body Front Bone");
    Transform& wheel = *root.FindByPath("Wheel");

    AnimationState state;
    state.Init("Clip", &RangeClip("Clip", 1.0f), 0.0, 0, false);
    EXPECT_TRUE(state.ShouldMixTransform(wheel)); // empty set: everything
    // The mask is cleared first so that the rebind bit found below can only come from the calls in
    // between.
    state.SetDirtyMask(0);
    state.AddMixingTransform(&body, true);
    state.AddMixingTransform(&body, false); // present: keeps its first flag
    EXPECT_EQ(state.GetDirtyMask() & kAnimationRebindDirty, kAnimationRebindDirty);
    EXPECT_TRUE(state.ShouldMixTransform(bone));
    EXPECT_FALSE(state.ShouldMixTransform(wheel));

    AnimationState flat;
    // The same clip with a separate, non-recursive entry: "Body" itself is mixed, but the bone
    // below it is not.
    flat.Init("Flat", state.GetClip(), 0.0, 0, false);
    flat.AddMixingTransform(&body, false);
    EXPECT_TRUE(flat.ShouldMixTransform(body));
    EXPECT_FALSE(flat.ShouldMixTransform(bone));

    LogCapture log;
    flat.SetDirtyMask(0);
    // "Wheel" was never added to this state. The failed removal logs an error, and it still marks
    // the state for rebinding.
    EXPECT_FALSE(flat.RemoveMixingTransform(&wheel));
    EXPECT_EQ(flat.GetDirtyMask() & kAnimationRebindDirty, kAnimationRebindDirty);
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_NE(LoggedErrors()[0].find("RemoveMixingTransform couldn't find transform 'Wheel'"), std::string::npos);
}

TEST_F(AnimationStateTest, ADestroyedClipIsForgottenAndAReloadedOneReReadsItsRange)
{
    // Through this callback a change to a clip reaches the states that use it. The fixture's
    // teardown sets it back to null.
    AnimationClip::SetClipChangedCallback(&AnimationState::ClipDidChange);
    AnimationClip& clip = RangeClip("Clip", 1.0f);
    AnimationState state;
    state.Init("Clip", &clip, 0.0, 0, false);
    state.SetDirtyMask(0);
    // The curve is replaced inside the same clip object, so the state's clip pointer stays the
    // same; only the notice sent by ClipWasModified makes it read the new length.
    clip.GetFloatCurves()[0].curve = MakeFloatCurve(0.0f, 0.0f, 2.0f, 1.0f);
    clip.ClipWasModified();
    EXPECT_FLOAT_EQ(state.GetLength(), 2.0f);
    EXPECT_EQ(state.GetDirtyMask(), int(kAnimationRebindDirty));
    // From here on the local reference dangles and must not be used. The state has to have dropped
    // its own pointer by the time the deletion returns.
    DeleteObjectNow(&clip);
    EXPECT_EQ(state.GetClip(), nullptr);
}
} // namespace
