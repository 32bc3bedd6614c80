#include "Animator/Animator.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Animator/AnimatorUtility.h"
#include "Animator/AvatarBuilder.h"
#include "Motivo/Clip/ClipMuscle.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Transform);

namespace
{
using namespace animator_test;

// A figure standing with its arms down, facing -z with its left side at +x: the fifteen bones a
// human avatar needs with the chest and the neck, under its root "Cheerer".
struct FigureBone
{
    const char* name;
    int parent;
    Vector3f position;
};
const FigureBone kFigure[] = {
    {"Cheerer", -1, {0.0f, 0.0f, 0.0f}},        {"Hips", 0, {0.0f, 0.95f, 0.0f}},         {"LeftUpperLeg", 1, {0.1f, -0.05f, 0.0f}},
    {"LeftLowerLeg", 2, {0.0f, -0.42f, 0.0f}},  {"LeftFoot", 3, {0.0f, -0.4f, 0.0f}},     {"RightUpperLeg", 1, {-0.1f, -0.05f, 0.0f}},
    {"RightLowerLeg", 5, {0.0f, -0.42f, 0.0f}}, {"RightFoot", 6, {0.0f, -0.4f, 0.0f}},    {"Spine", 1, {0.0f, 0.1f, 0.0f}},
    {"Chest", 8, {0.0f, 0.2f, 0.0f}},           {"Neck", 9, {0.0f, 0.25f, 0.0f}},         {"Head", 10, {0.0f, 0.08f, 0.0f}},
    {"LeftUpperArm", 9, {0.21f, 0.22f, 0.0f}},  {"LeftLowerArm", 12, {0.0f, -0.28f, 0.0f}}, {"LeftHand", 13, {0.0f, -0.25f, 0.0f}},
    {"RightUpperArm", 9, {-0.21f, 0.22f, 0.0f}}, {"RightLowerArm", 15, {0.0f, -0.28f, 0.0f}}, {"RightHand", 16, {0.0f, -0.25f, 0.0f}},
};
constexpr size_t kFigureCount = sizeof(kFigure) / sizeof(kFigure[0]);
constexpr size_t kRightHand = 17;

// The "Cheer"-like human clip as constant curves: the body root (position in body heights,
// rotation), then the right arm's down-up, forearm stretch and hand down-up muscles.
const std::vector<float> kCheerValues = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.5f, 0.8f};
const int kCheerEntries[] = {7, 8, 9, 10, 11, 12, 13, 42 + 45, 42 + 48, 42 + 50};

class AnimatorHumanSamplingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator, &RegisterClass_Avatar});
        HumanDescription description;
        for (const FigureBone& bone : kFigure)
        {
            m_Rig.push_back(MakeTransform(bone.name, bone.parent < 0 ? nullptr : m_Rig[size_t(bone.parent)]));
            m_Rig.back()->SetLocalPosition(bone.position);
            SkeletonBone skeleton;
            skeleton.m_Name = bone.name;
            skeleton.m_Position = bone.position;
            description.m_Skeleton.push_back(skeleton);
            if (bone.parent >= 0)
                description.m_Human.push_back({bone.name, bone.name, {}});
        }
        m_Avatar = BuildHumanAvatar(m_Rig[0]->GetGameObject(), description);
        const char* components[] = {"Animator", nullptr};
        AddComponentsByName(m_Rig[0]->GetGameObject(), components);
        m_Animator = m_Rig[0]->GetComponent<Animator>();
        m_Animator->SetAvatar(m_Avatar);
    }
    void TearDown() override { StopSceneRuntime(); }

    AnimationClip* CheerClip(int type, const std::vector<float>& values = kCheerValues, const std::string& name = "cheer-")
    {
        AnimationClip* clip = MakeAnimatorClip({{}, 0, 0, values}, name + std::to_string(type));
        if (clip == nullptr)
            return nullptr;
        clip->SetAnimationType(type);
        motivo::ClipMuscleConstant& muscle = *clip->GetRuntimeAsset();
        for (size_t i = 0; i < values.size(); ++i)
            muscle.m_IndexArray[kCheerEntries[i]] = int32_t(i);
        // The clip starts where it stays: its motion keeps the body's height.
        muscle.m_StartX.t = {values[0], values[1], values[2], 0.0f};
        clip->ClipWasModified(false);
        return clip;
    }

    struct Pose
    {
        std::vector<Vector3f> positions;
        std::vector<Quaternionf> rotations;
    };
    Pose Capture() const
    {
        Pose pose;
        for (Transform* bone : m_Rig)
        {
            pose.positions.push_back(bone->GetLocalPosition());
            pose.rotations.push_back(bone->GetLocalRotation());
        }
        return pose;
    }
    void ResetRig()
    {
        for (size_t i = 0; i < kFigureCount; ++i)
        {
            m_Rig[i]->SetLocalPosition(kFigure[i].position);
            m_Rig[i]->SetLocalRotation(Quaternionf::identity());
        }
    }

    std::vector<Transform*> m_Rig;
    Avatar* m_Avatar = nullptr;
    Animator* m_Animator = nullptr;
};
} // namespace

// A human clip on a human avatar poses the skeleton through the human steps: the arm's muscles
// move the right hand off its built place, the body root keeps the hips about their height,
// sampling again from the built pose gives the same bones, and the animator's own set is as it
// was.
TEST_F(AnimatorHumanSamplingTest, SamplingAHumanClipTwiceGivesTheSameBonesAndLeavesTheAnimatorAlone)
{
    ASSERT_TRUE(m_Avatar && m_Avatar->IsHuman());
    AnimationClip* clip = CheerClip(3);
    ASSERT_NE(clip, nullptr);
    const Vector3f built = m_Rig[kRightHand]->GetPosition();
    const bool bound = m_Animator->IsBound();
    const motivo::AvatarMemory* memory = m_Animator->GetAvatarMemory();
    ASSERT_TRUE(m_Animator->SampleAnimation(*clip, 0.25f));
    const Pose first = Capture();
    const Vector3f sampled = m_Rig[kRightHand]->GetPosition();
    EXPECT_TRUE(std::isfinite(sampled.x) && std::isfinite(sampled.y) && std::isfinite(sampled.z));
    const Vector3f d{sampled.x - built.x, sampled.y - built.y, sampled.z - built.z};
    EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.1f) << "the arm's muscles move the hand";
    // The body root's height in body heights puts the hips about where they were built.
    EXPECT_NEAR(m_Rig[1]->GetPosition().y, 0.95f, 0.1f);

    ResetRig();
    ASSERT_TRUE(m_Animator->SampleAnimation(*clip, 0.25f));
    const Pose second = Capture();
    for (size_t i = 0; i < kFigureCount; ++i)
    {
        const Vector3f& a = first.positions[i];
        const Vector3f& b = second.positions[i];
        EXPECT_NEAR(a.x, b.x, 1e-5f) << kFigure[i].name;
        EXPECT_NEAR(a.y, b.y, 1e-5f) << kFigure[i].name;
        EXPECT_NEAR(a.z, b.z, 1e-5f) << kFigure[i].name;
        const Quaternionf& p = first.rotations[i];
        const Quaternionf& q = second.rotations[i];
        EXPECT_NEAR(std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w), 1.0f, 1e-5f) << kFigure[i].name;
    }
    EXPECT_EQ(m_Animator->IsBound(), bound);
    EXPECT_EQ(m_Animator->GetAvatarMemory(), memory) << "the own set is not rebuilt";

    // A generic clip carrying the same curves moves no human bone: it has no transform curves.
    ResetRig();
    const Pose rest = Capture();
    AnimationClip* generic = CheerClip(2);
    ASSERT_NE(generic, nullptr);
    m_Animator->SampleAnimation(*generic, 0.25f);
    const Vector3f after = m_Rig[kRightHand]->GetLocalPosition();
    EXPECT_NEAR(after.y, rest.positions[kRightHand].y, 1e-6f);
}

// Without a hierarchy the sampled pose reaches the exposed bones: the optimised figure's right
// hand lands where the hierarchy's did.
TEST_F(AnimatorHumanSamplingTest, AnOptimisedFigureTakesTheSampledPoseOnItsExposedBones)
{
    AnimationClip* clip = CheerClip(3);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(m_Animator->SampleAnimation(*clip, 0.25f));
    const Vector3f withHierarchy = m_Rig[kRightHand]->GetPosition();
    ResetRig();
    const Vector3f built = m_Rig[kRightHand]->GetPosition();

    const std::string exposed[] = {"RightHand"};
    OptimizeTransformHierarchy(m_Rig[0]->GetGameObject(), exposed, 1);
    ASSERT_FALSE(m_Animator->GetHasTransformHierarchy());
    Transform* hand = m_Rig[0]->FindByPath("RightHand");
    ASSERT_NE(hand, nullptr);
    const Vector3f flat = hand->GetPosition();
    EXPECT_NEAR(flat.y, built.y, 1e-5f) << "flattening keeps the built place";
    ASSERT_TRUE(m_Animator->SampleAnimation(*clip, 0.25f));
    const Vector3f sampled = hand->GetPosition();
    EXPECT_NEAR(sampled.x, withHierarchy.x, 1e-4f);
    EXPECT_NEAR(sampled.y, withHierarchy.y, 1e-4f);
    EXPECT_NEAR(sampled.z, withHierarchy.z, 1e-4f);
}

// A human clip without a muscle clip is declined, so the caller samples its curves the legacy
// way, but first the human avatar's skeleton takes the default human pose: the pose a human clip
// of all-zero muscles and an identity body root puts on it. An avatar that is not human is left
// as it stands.
TEST_F(AnimatorHumanSamplingTest, AHumanClipWithoutMuscleClipPutsTheDefaultPoseOnTheSkeletonFirst)
{
    const std::vector<float> rest = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    AnimationClip* zero = CheerClip(3, rest, "rest-");
    ASSERT_NE(zero, nullptr);
    ASSERT_TRUE(m_Animator->SampleAnimation(*zero, 0.5f));
    const Pose defaults = Capture();

    AnimationClip* bare = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
    bare->SetName("bare");
    bare->SetAnimationType(3);
    ASSERT_EQ(bare->GetRuntimeAsset(), nullptr);
    ResetRig();
    // The right arm raised out to the side.
    const Quaternionf raisedArm{0.0f, 0.0f, -0.7071068f, 0.7071068f};
    m_Rig[kRightHand - 2]->SetLocalRotation(raisedArm);
    EXPECT_FALSE(m_Animator->SampleAnimation(*bare, 0.5f));
    const Pose after = Capture();
    for (size_t i = 0; i < kFigureCount; ++i)
    {
        EXPECT_NEAR(after.positions[i].x, defaults.positions[i].x, 1e-4f) << kFigure[i].name;
        EXPECT_NEAR(after.positions[i].y, defaults.positions[i].y, 1e-4f) << kFigure[i].name;
        EXPECT_NEAR(after.positions[i].z, defaults.positions[i].z, 1e-4f) << kFigure[i].name;
        const Quaternionf& p = after.rotations[i];
        const Quaternionf& q = defaults.rotations[i];
        EXPECT_NEAR(std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w), 1.0f, 1e-4f) << kFigure[i].name;
    }

    // Without a human avatar nothing is written.
    m_Animator->SetAvatar(nullptr);
    ResetRig();
    m_Rig[kRightHand - 2]->SetLocalRotation(raisedArm);
    const Vector3f raised = m_Rig[kRightHand]->GetPosition();
    EXPECT_FALSE(m_Animator->SampleAnimation(*bare, 0.5f));
    const Vector3f still = m_Rig[kRightHand]->GetPosition();
    EXPECT_EQ(still.x, raised.x);
    EXPECT_EQ(still.y, raised.y);
    EXPECT_EQ(still.z, raised.z);
}
