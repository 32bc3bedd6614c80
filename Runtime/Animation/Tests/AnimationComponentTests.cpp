// The animation component over the test rider: playing by name, cross-fades, queues, the blend
// of values across states and layers, the final pose of a stopping state, and culling.

#include "AnimationTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Animation/Animation.h"

#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <cmath>

namespace
{
// Plays small clips that all drive "Body", so the outcome of a blend can be read from one position
// or one rotation. Each helper adds its clip to the component, which gives a state under the
// clip's name.
class AnimationComponentTest : public RiderAnimationTest
{
protected:
    void SetUp() override
    {
        RiderAnimationTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the rider would be dereferenced even if it was never made.
        if (HasFatalFailure())
            return;
        m_Body = RiderTransform(*m_Rider).FindByPath("Body");
    }

    // A clip moving "Body" along x from x0 to x1 over [0, length].
    AnimationClip& PositionClip(const char* name, float x0, float x1, float length = 1.0f)
    {
        // Equal x0 and x1 make a constant clip, whose value does not depend on the time. Tests of
        // weights use that to leave playback out of the sum.
        AnimationClip& clip = NewClip(name);
        Vector3Curve curve;
        curve.path = "Body";
        curve.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f{x0, 0.0f, 0.0f}));
        curve.curve.AddKey(KeyframeTpl<Vector3f>(length, Vector3f{x1, 0.0f, 0.0f}));
        clip.GetPositionCurves().push_back(curve);
        // The curves were filled in directly, so the clip has to be told to drop what it cached
        // about them.
        clip.ClipWasModified();
        m_Animation->AddClip(&clip);
        return clip;
    }

    // A clip holding "Body" at one rotation about z.
    AnimationClip& RotationClip(const char* name, const Quaternionf& rotation)
    {
        AnimationClip& clip = NewClip(name);
        QuaternionCurve curve;
        curve.path = "Body";
        // Two equal keys hold the rotation and still give the clip a length of one second.
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, rotation));
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, rotation));
        clip.GetRotationCurves().push_back(curve);
        clip.ClipWasModified();
        m_Animation->AddClip(&clip);
        return clip;
    }

    float BodyX() const { return m_Body->GetLocalPosition().x; }

    // Belongs to the rider's hierarchy and is looked up again for every test.
    Transform* m_Body = nullptr;
};

Quaternionf AboutZ(float degrees)
{
    // A quaternion holds half the angle, so degrees become radians by pi / 360: for 20 degrees z
    // is sin 10° and w is cos 10°.
    const float half = degrees * 3.14159265f / 360.0f;
    return Quaternionf{0.0f, 0.0f, std::sin(half), std::cos(half)};
}

TEST_F(AnimationComponentTest, PlayingAnUnknownNameLogsAndStillAnswersTrue)
{
    PositionClip("Idle", 1.0f, 1.0f);
    LogCapture log;
    // The return value does not tell whether the name was found; only the logged error and
    // IsPlaying do.
    EXPECT_TRUE(m_Animation->Play("Lean", kStopSameLayer));
    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The animation state Lean could not be played because it couldn't be found!\nPlease attach an "
                         "animation clip with the name 'Lean' or call this function only for existing animations.");
    EXPECT_FALSE(m_Animation->IsPlaying());
}

TEST_F(AnimationComponentTest, AnImmediateCrossFadeStopsItsLayerAndStopAllEveryLayer)
{
    PositionClip("A", 0.0f, 0.0f);
    PositionClip("B", 0.0f, 0.0f);
    PositionClip("C", 0.0f, 0.0f);
    AnimationState& a = *m_Animation->GetState("A");
    AnimationState& b = *m_Animation->GetState("B");
    AnimationState& c = *m_Animation->GetState("C");
    // On a layer of its own, C must survive the first cross-fade, which stops A's layer, and fall
    // to the second, which stops all.
    c.SetLayer(1);
    m_Animation->Blend("B", 1.0f, 0.0f);
    m_Animation->Blend("C", 1.0f, 0.0f);
    // A fade this short is taken as immediate: the weights are final right after the call, with no
    // update in between.
    m_Animation->CrossFade("A", 0.001f, kStopSameLayer);
    EXPECT_TRUE(a.GetEnabled());
    EXPECT_FLOAT_EQ(a.GetWeight(), 1.0f);
    EXPECT_FALSE(b.GetEnabled());
    EXPECT_FLOAT_EQ(b.GetWeight(), 0.0f);
    EXPECT_TRUE(c.GetEnabled());
    m_Animation->CrossFade("A", 0.001f, kStopAll);
    EXPECT_FALSE(c.GetEnabled());
    EXPECT_FLOAT_EQ(c.GetWeight(), 0.0f);
}

TEST_F(AnimationComponentTest, QueuedClonesCountAsPlayingUnderTheirParentsName)
{
    PositionClip("Idle", 0.0f, 0.0f);
    AnimationState* waiting = m_Animation->PlayQueued("Idle", kCompleteOthers, kStopSameLayer);
    AnimationState* second = m_Animation->PlayQueued("Idle", kCompleteOthers, kStopSameLayer);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetName(), "Idle - Queued Clone");
    EXPECT_EQ(second->GetName(), "Idle - Queued Clone");
    EXPECT_EQ(m_Animation->GetQueue().size(), 2u);
    // A waiting clone is in the queue but not enabled, so it does not count as playing yet.
    EXPECT_FALSE(m_Animation->IsPlaying("Idle"));
    // Nothing plays on the layer: the first update starts the first queued play; the second
    // waits for it.
    m_Animation->UpdateAnimation(0.1);
    EXPECT_EQ(m_Animation->GetQueue().size(), 1u);
    EXPECT_TRUE(waiting->GetEnabled());
    // The clone plays in place of the original state, which stays disabled. IsPlaying("Idle") is
    // true only because of the clone.
    EXPECT_FALSE(m_Animation->GetState("Idle")->GetEnabled());
    EXPECT_TRUE(m_Animation->IsPlaying("Idle"));
    // Stopping by name stops the clones; they leave the states at the next update.
    m_Animation->Stop("Idle");
    EXPECT_FALSE(m_Animation->IsPlaying("Idle"));
    m_Animation->UpdateAnimation(0.2);
    // Three states were there: the original, the started clone and the one still waiting. Only the
    // original is left, so stopping by name also reaches the queue.
    EXPECT_EQ(m_Animation->GetStateCount(), 1);
}

TEST_F(AnimationComponentTest, AQueuedPlayWaitsUntilTheStatesAheadEndWithinItsFade)
{
    PositionClip("Loop", 0.0f, 0.0f);
    PositionClip("Once", 0.0f, 0.0f);
    PositionClip("Next", 0.0f, 0.0f);
    m_Animation->GetState("Loop")->SetWrapMode(kWrapLoop);
    m_Animation->GetState("Once")->SetWrapMode(kWrapOnce);
    m_Animation->GetState("Once")->SetLayer(1);
    m_Animation->Play("Loop", kStopSameLayer);
    m_Animation->Play("Once", kStopSameLayer);
    AnimationState* behindLoop = m_Animation->CrossFadeQueued("Next", 0.3f, kCompleteOthers, kStopSameLayer);
    AnimationState* behindOnce = m_Animation->CrossFadeQueued("Next", 0.3f, kCompleteOthers, kStopSameLayer);
    // Moved after queueing, which works because the layer is looked at during updates. This clone
    // now waits for "Once" and the other one for "Loop".
    behindOnce->SetLayer(1);
    m_Animation->UpdateAnimation(0.5); // "Once" has 0.5 s left: more than the fade
    EXPECT_FALSE(behindOnce->GetEnabled());
    m_Animation->UpdateAnimation(0.75); // 0.25 s left: starts
    // The entry queued before it is still waiting for "Loop", so one that cannot start does not
    // hold up those behind it on other layers.
    EXPECT_TRUE(behindOnce->GetEnabled());
    m_Animation->UpdateAnimation(10.0);
    EXPECT_FALSE(behindLoop->GetEnabled()); // a looping state never ends
    m_Animation->Stop("Loop");
    m_Animation->UpdateAnimation(10.1);
    EXPECT_TRUE(behindLoop->GetEnabled());
}

TEST_F(AnimationComponentTest, WeightsGoToHigherLayersFirstAndAreNormalised)
{
    struct Case
    {
        float upperWeight, lowerWeight;
        int upperLayer;
        float expected;
    } cases[] = {
        {1.0f, 1.0f, 1, 10.0f},                      // the upper layer takes everything
        {0.25f, 1.0f, 1, 0.25f * 10.0f + 0.75f * 20.0f},
        {1.0f, 1.0f, 0, 15.0f},                      // one layer: 50/50
        {0.3f, 0.0f, 1, 10.0f},                      // alone at 0.3: drives fully
    };
    PositionClip("Upper", 10.0f, 10.0f);
    PositionClip("Lower", 20.0f, 20.0f);
    for (const Case& c : cases)
    {
        // The states carry over from case to case, so the last case's weights must be cleared
        // first.
        m_Animation->Stop();
        m_Animation->GetState("Upper")->SetLayer(c.upperLayer);
        m_Animation->Blend("Upper", c.upperWeight, 0.0f);
        if (c.lowerWeight > 0.0f)
            m_Animation->Blend("Lower", c.lowerWeight, 0.0f);
        // Blends reach their weights at the next update; then sample.
        m_Animation->UpdateAnimation(0.0);
        // Set once more after the update, so that Sample works with exactly the case's weights,
        // including a lower weight of 0.
        m_Animation->GetState("Upper")->SetWeight(c.upperWeight);
        m_Animation->GetState("Lower")->SetWeight(c.lowerWeight);
        m_Animation->Sample();
        EXPECT_NEAR(BodyX(), c.expected, 1e-4f) << c.upperWeight << " on layer " << c.upperLayer;
    }
}

TEST_F(AnimationComponentTest, ThirtyThreeStatesBlendByTheSameRule)
{
    // One state more than a target's 32-bit state mask has bits. Each state holds its own index as
    // position, which makes the expected mean easy to work out.
    for (int i = 0; i < 33; ++i)
    {
        const std::string name = "S" + std::to_string(i);
        PositionClip(name.c_str(), float(i), float(i));
    }
    for (int i = 0; i < 33; ++i)
        m_Animation->Blend("S" + std::to_string(i), 1.0f, 0.0f);
    m_Animation->UpdateAnimation(0.01); // the blends reach their weights
    EXPECT_NEAR(BodyX(), 16.0f, 1e-3f); // the mean of 0..32
    // A higher layer still takes weight first in the general blend.
    m_Animation->GetState("S32")->SetLayer(1);
    m_Animation->GetState("S32")->SetWeight(0.5f);
    m_Animation->Sample();
    // S32 takes half on its higher layer. S0 to S31 share the other half at their mean of 15.5, so
    // the sum is 16 + 7.75 = 23.75.
    EXPECT_NEAR(BodyX(), 0.5f * 32.0f + 0.5f * 15.5f, 1e-3f);
}

TEST_F(AnimationComponentTest, OppositeQuaternionsBlendTheShortWay)
{
    RotationClip("Twenty", AboutZ(20.0f));
    const Quaternionf forty = AboutZ(40.0f);
    // Negating all four components leaves the rotation the same but makes its dot product with the
    // other one negative. Added without a sign flip, the two would give a quaternion at right
    // angles to the expected one, and the check below would see 0 instead of 1.
    RotationClip("MinusForty", Quaternionf{-forty.x, -forty.y, -forty.z, -forty.w});
    m_Animation->Blend("Twenty", 1.0f, 0.0f);
    m_Animation->Blend("MinusForty", 1.0f, 0.0f);
    m_Animation->UpdateAnimation(0.01);
    const Quaternionf r = m_Body->GetLocalRotation();
    const Quaternionf thirty = AboutZ(30.0f);
    // The absolute value accepts either sign, since both stand for the same 30 degree turn.
    EXPECT_NEAR(std::fabs(r.x * thirty.x + r.y * thirty.y + r.z * thirty.z + r.w * thirty.w), 1.0f, 1e-5f);
}

TEST_F(AnimationComponentTest, AdditiveStatesAddTheirChangeFromTheFirstKeyAtMostOnce)
{
    struct Case
    {
        float weight, expected;
    } cases[] = {{0.5f, 3.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
    PositionClip("Base", 1.0f, 1.0f);
    PositionClip("Add", 2.0f, 6.0f);
    AnimationState& add = *m_Animation->GetState("Add");
    add.SetBlendMode(kBlendAdditive);
    // Keeps the state on its last key when the time is set to the clip's end, where another mode
    // could wrap or stop it.
    add.SetWrapMode(kWrapClampForever);
    m_Animation->Play("Base", kStopSameLayer);
    double now = 0.0;
    for (const Case& c : cases)
    {
        m_Animation->Blend("Add", c.weight, 0.0f);
        // UpdateAnimation takes the current time, not a step, so the clock has to move on for each
        // case.
        now += 0.01;
        m_Animation->UpdateAnimation(now);
        // Set after the update, which would otherwise advance the time again before sampling.
        add.SetTime(1.0f); // the last key: a change of 4
        m_Animation->Sample();
        EXPECT_NEAR(BodyX(), c.expected, 1e-4f) << "weight " << c.weight;
    }
}

TEST_F(AnimationComponentTest, AStoppingOnceStateLeavesItsEndPose)
{
    PositionClip("Lean", 0.0f, 2.0f);
    m_Animation->GetState("Lean")->SetWrapMode(kWrapOnce);
    m_Animation->Play("Lean", kStopSameLayer);
    m_Animation->UpdateAnimation(0.5);
    EXPECT_GT(BodyX(), 0.0f);
    EXPECT_LT(BodyX(), 2.0f);
    // This update jumps past the end at 1.0 and stops the state. The last key's value must still
    // be written, or the body would stay where the update at 0.5 left it.
    m_Animation->UpdateAnimation(1.2);
    EXPECT_FALSE(m_Animation->IsPlaying());
    EXPECT_FLOAT_EQ(BodyX(), 2.0f);
}

TEST_F(AnimationComponentTest, ACulledComponentWithoutRenderersIsNeverUpdatedUntilSeen)
{
    PositionClip("Idle", 3.0f, 3.0f);
    m_Animation->SetCullingType(3);
    // The stored 3 is read back as kAnimateWhenVisible.
    EXPECT_EQ(m_Animation->GetCullingType(), int(kAnimateWhenVisible));
    m_Animation->Play("Idle", kStopSameLayer);
    // The manager updates only what is linked to it, so its Update leaves the body at 0 although
    // the state is playing.
    EXPECT_FALSE(m_Animation->IsLinkedToManager());
    GetAnimationManager().Update();
    EXPECT_FLOAT_EQ(BodyX(), 0.0f);
    // Becoming visible links it and shows the current pose at once.
    Animation::OnRendererEvent(m_Animation, nullptr, 0);
    EXPECT_TRUE(m_Animation->IsLinkedToManager());
    EXPECT_FLOAT_EQ(BodyX(), 3.0f);
    // Back to always: linked whatever it sees.
    m_Animation->SetCullingType(kAnimateAlways);
    EXPECT_TRUE(m_Animation->IsLinkedToManager());
}

TEST_F(AnimationComponentTest, RemovingAClipDeletesItsStatesAndTheirClones)
{
    AnimationClip& idle = PositionClip("Idle", 0.0f, 0.0f);
    PositionClip("Lean", 0.0f, 0.0f);
    m_Animation->PlayQueued("Idle", kCompleteOthers, kStopSameLayer);
    // Idle, Lean and the clone waiting to play Idle.
    EXPECT_EQ(m_Animation->GetStateCount(), 3);
    m_Animation->RemoveClip(&idle);
    EXPECT_EQ(m_Animation->GetStateCount(), 1);
    EXPECT_EQ(m_Animation->GetState("Idle"), nullptr);
    // The queue refers to the deleted clone, so its entry must go too, or the next update would
    // use a state that no longer exists.
    EXPECT_TRUE(m_Animation->GetQueue().empty());
    EXPECT_EQ(m_Animation->GetClipCount(), 1);
}
} // namespace
