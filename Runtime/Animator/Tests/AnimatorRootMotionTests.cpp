// Root motion of a generic avatar handed to a rigid body: the animator sends its move to the
// components of its game object, and a body there moves through the physics instead of the
// animator setting the Transform.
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
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/PhysicsTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

using namespace animator_test;

namespace
{
// The walk moves the "Hips" node 1 unit along x per second of its 1 s clip.
const float kWalkSpeed = 1.0f;
const float kFrame = 0.25f;

// A generic avatar over the animator's object and its child "Hips", which carries root motion.
motivo::AvatarConstant* BuildWalkerAvatar(motivo::memory::Allocator& allocator)
{
    motivo::AvatarConstant* avatar = new (allocator.Allocate(sizeof(motivo::AvatarConstant), 16)) motivo::AvatarConstant();
    motivo::Skeleton* skeleton = motivo::CreateSkeleton(2, 0, allocator);
    skeleton->m_Node[0].m_ParentId = -1;
    skeleton->m_Node[1].m_ParentId = 0;
    skeleton->m_ID[0] = 0;
    skeleton->m_ID[1] = Crc("Hips");
    avatar->m_AvatarSkeleton.Set(skeleton);
    avatar->m_AvatarSkeletonPose.Set(motivo::CreateSkeletonPose(*skeleton, allocator));
    avatar->m_DefaultPose.Set(motivo::CreateSkeletonPose(*skeleton, allocator));
    uint32_t* names = static_cast<uint32_t*>(allocator.Allocate(2 * sizeof(uint32_t), 4));
    names[0] = skeleton->m_ID[0];
    names[1] = skeleton->m_ID[1];
    avatar->m_SkeletonNameIDArray.Set(names);
    avatar->m_SkeletonNameIDCount = 2;
    avatar->m_RootMotionBoneIndex = 1;
    avatar->m_RootMotionSkeleton.Set(skeleton);
    avatar->m_RootMotionSkeletonPose.Set(motivo::CreateSkeletonPose(*skeleton, allocator));
    int32_t* index = static_cast<int32_t*>(allocator.Allocate(2 * sizeof(int32_t), 4));
    index[0] = 0;
    index[1] = 1;
    avatar->m_RootMotionSkeletonIndexArray.Set(index);
    avatar->m_RootMotionSkeletonIndexCount = 2;
    return avatar;
}

// One layer whose mask holds "Hips" (so it keeps the root motion) over one looping state "Walk".
motivo::ControllerConstant* BuildWalkConstant(motivo::memory::Allocator& allocator)
{
    const uint32_t kinds[] = {motivo::kFloatType};
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(kinds, 1, allocator);
    values->m_ValueArray[0].m_ID = Crc("Unused");
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(0, allocator);
    const motivo::StateConstant* states[] = {
        motivo::CreateStateConstant(nullptr, 0, Crc("Walk"), Crc("Base Layer.Walk"), 0, 1.0f, 0.0f, true, true, false, &tree, 1, allocator)};
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(states, 1, 0, nullptr, 0, 1, allocator);
    motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    layer->m_Binding = Crc("Base Layer");
    motivo::SkeletonMask* mask = new (allocator.Allocate(sizeof(motivo::SkeletonMask), 16)) motivo::SkeletonMask();
    motivo::SkeletonMaskElement* element =
        new (allocator.Allocate(sizeof(motivo::SkeletonMaskElement), 16)) motivo::SkeletonMaskElement{Crc("Hips"), 1.0f};
    mask->m_Count = 1;
    mask->m_Data.Set(element);
    layer->m_SkeletonMask.Set(mask);
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

// A curve of the clip's own motion (an animator muscle curve of the object itself).
GenericBinding MotionCurve(const char* name)
{
    GenericBinding binding = FieldCurve(0, 95, Crc(name));
    binding.customType = 8;
    return binding;
}

// The walk clip: its motion translation sampled densely (x from 0 to kWalkSpeed over 1 s), its
// motion rotation constant, and a constant rotation of "Hips", a curve the animator leaves
// unsampled (it is written once, at binding) though its value slot still names it.
const ClipSpec kWalkClip = {{MotionCurve("MotionT.x"), MotionCurve("MotionT.y"), MotionCurve("MotionT.z"), MotionCurve("MotionQ.x"),
                             MotionCurve("MotionQ.y"), MotionCurve("MotionQ.z"), MotionCurve("MotionQ.w"), TransformCurve(Crc("Hips"), 2)},
                            0,
                            3,
                            {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}};

void GiveWalkSamples(AnimationClip& clip, bool loopBlendY)
{
    motivo::ClipMuscleConstant* muscle = clip.GetRuntimeAsset();
    ASSERT_NE(muscle, nullptr);
    motivo::DenseClip& dense = muscle->m_Clip->m_DenseClip;
    float* samples = motivo::memory::AllocateArray<float>(clip.GetClipAllocator(), 6);
    const float frames[6] = {0.0f, 0.0f, 0.0f, kWalkSpeed, 0.0f, 0.0f};
    std::memcpy(samples, frames, sizeof(frames));
    dense.m_FrameCount = 2;
    dense.m_SampleRate = 1.0f;
    dense.m_BeginTime = 0.0f;
    dense.m_SampleArraySize = 6;
    dense.m_SampleArray.Set(samples);
    // The motion curves are the clip's first seven: translation then rotation.
    for (int i = 0; i < 7; ++i)
        muscle->m_IndexArray[i] = i;
    muscle->m_MotionStopX.t = {kWalkSpeed, 0.0f, 0.0f, 0.0f};
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = true;
    // Keeping the height of the loop gives the motion a gravity weight of 1.
    muscle->m_LoopBlend = loopBlendY;
    muscle->m_LoopBlendPositionY = loopBlendY;
    clip.ClipWasModified(false);
}

enum class Body
{
    None,
    Kinematic,
    Dynamic,
};

struct RootMotionCase
{
    const char* name;
    Body body;
    bool applyRootMotion;
    bool loopBlendY;
    // How far the object's world x moved in the second frame: right after the animator's step,
    // and after the physics step that follows it.
    float xAfterStep;
    float xAfterPhysics;
    // The body's velocity along x after the second step.
    float velocityX;
    // Whether gravity pulls the object down in the physics step (a dynamic body left alone).
    bool falls;
};

class AnimatorRootMotionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Log = std::make_unique<LogCapture>();
        StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                           &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_Mesh, &RegisterClass_MeshFilter,
                           &RegisterClass_SkinnedMeshRenderer, &RegisterPhysicsClasses, &RegisterClass_Motion, &RegisterClass_AnimationClip,
                           &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController, &RegisterClass_Animator,
                           &RegisterClass_Avatar});
        InitManagerContext();
        SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kPhysicsManagerIndex, CreateGameManagerFromCode(PhysicsManager::kClassID));
        // Frames of kFrame seconds, so the time manager's inverse step matches the animator's.
        GetTimeManager().SetCaptureFramerate(int(1.0f / kFrame));
        GetTimeManager().SetFixedDeltaTime(kStep);
        for (int i = 0; i < 3; ++i)
            GetTimeManager().Update();
    }
    void TearDown() override
    {
        StopPhysicsRuntime();
        unlink(m_File.c_str());
        m_Log.reset();
    }

    // The walker: an object at the origin with a child "Hips", an animator with the walk
    // controller and the root-motion avatar, and the body the case asks for.
    Animator& MakeWalker(const RootMotionCase& c)
    {
        m_Walker = MakeTransform("Walker", nullptr);
        MakeTransform("Hips", m_Walker);
        if (c.body != Body::None)
        {
            m_Body = static_cast<Rigidbody*>(AddComponentByClassID(m_Walker->GetGameObject(), Rigidbody::kClassID, nullptr));
            m_Body->SetIsKinematic(c.body == Body::Kinematic);
        }
        Avatar* avatar = CreateObjectFromCode<Avatar>(kDidCreateFromCode);
        avatar->SetName("Walker");
        motivo::memory::ChainedAllocator source(4096);
        avatar->SetAsset(*BuildWalkerAvatar(source), {{Crc("Hips"), "Hips"}});

        m_File = std::string(testing::TempDir()) + "/animator-" + std::to_string(getpid()) + "-walk";
        std::vector<AnimationClip*> clips;
        AnimatorController* controller =
            LoadController(ControllerData("Walk", BuildWalkConstant(m_Constants), {{Crc("Base Layer"), "Base Layer"}}, {2}), {kWalkClip}, m_File, &clips);
        EXPECT_EQ(clips.size(), 1u);
        if (!clips.empty() && clips[0] != nullptr)
            GiveWalkSamples(*clips[0], c.loopBlendY);

        const char* names[] = {"Animator", nullptr};
        AddComponentsByName(m_Walker->GetGameObject(), names);
        Animator& animator = *m_Walker->GetComponent<Animator>();
        animator.SetAvatar(avatar);
        animator.SetController(controller);
        animator.SetApplyRootMotion(c.applyRootMotion);
        return animator;
    }

    std::unique_ptr<LogCapture> m_Log;
    motivo::memory::ChainedAllocator m_Constants{4096};
    std::string m_File;
    Transform* m_Walker = nullptr;
    Rigidbody* m_Body = nullptr;
};

class AnimatorRootMotionTest : public AnimatorRootMotionFixture, public ::testing::WithParamInterface<RootMotionCase>
{
};
} // namespace

// The step's root motion is the clip's travel over the frame, whoever applies it: without a body
// the animator sets the Transform; a kinematic body is moved to its new place, which the Transform
// shows after the physics step; a dynamic body gets the animation's velocity (gravity weight 0:
// gravity cancelled) and travels one fixed step's worth; with the gravity weight 1 of a clip that
// keeps its loop's height, gravity acts on it as well. With apply-root-motion off nothing moves.
TEST_P(AnimatorRootMotionTest, MovesTheObjectOrItsBody)
{
    const RootMotionCase& c = GetParam();
    Animator& animator = MakeWalker(c);
    ASSERT_TRUE(animator.IsBound());
    // Frames as the player runs them: the animator's step, then a physics step.
    animator.Update(kFrame);
    PhysicsFixedStep();
    const float startX = m_Walker->GetPosition().x;
    animator.Update(kFrame);
    EXPECT_NEAR(animator.GetDeltaPosition().x, kWalkSpeed * kFrame, 1e-4f) << "the clip's travel in one frame";
    EXPECT_NEAR(m_Walker->GetPosition().x - startX, c.xAfterStep, 1e-4f);
    EXPECT_NEAR(animator.GetRootPosition().x, m_Walker->GetPosition().x, 1e-5f) << "the next step starts from the object";
    if (m_Body != nullptr)
    {
        EXPECT_NEAR(m_Body->GetVelocity().x, c.velocityX, 1e-3f);
    }
    PhysicsFixedStep();
    EXPECT_NEAR(m_Walker->GetPosition().x - startX, c.xAfterPhysics, 1e-3f);
    if (c.falls)
    {
        EXPECT_LT(m_Walker->GetPosition().y, -1e-4f);
    }
    else
    {
        EXPECT_NEAR(m_Walker->GetPosition().y, 0.0f, 1e-5f) << "gravity is cancelled or absent";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorRootMotionTest,
    ::testing::Values(RootMotionCase{"NoBody", Body::None, true, false, kWalkSpeed * kFrame, kWalkSpeed * kFrame, 0.0f, false},
                      RootMotionCase{"Kinematic", Body::Kinematic, true, false, 0.0f, kWalkSpeed * kFrame, 0.0f, false},
                      RootMotionCase{"Dynamic", Body::Dynamic, true, false, 0.0f, kWalkSpeed * kStep, kWalkSpeed, false},
                      RootMotionCase{"DynamicWithGravity", Body::Dynamic, true, true, 0.0f, kWalkSpeed * kStep, kWalkSpeed, true},
                      RootMotionCase{"KinematicOff", Body::Kinematic, false, false, 0.0f, 0.0f, 0.0f, false},
                      RootMotionCase{"DynamicOff", Body::Dynamic, false, false, 0.0f, 0.0f, 0.0f, true}),
    [](const ::testing::TestParamInfo<RootMotionCase>& info) { return std::string(info.param.name); });

// Playing a recording back, the root is placed where the recording has it (the last root moved by
// what the jump left over) and nothing else happens: the body hears of no move, so gravity takes it.
TEST_F(AnimatorRootMotionFixture, PlaybackPlacesTheRootWhereTheRecordingHasIt)
{
    Animator& animator = MakeWalker({"DynamicPlayback", Body::Dynamic, true, false, 0.0f, 0.0f, 0.0f, false});
    animator.Update(kFrame);
    PhysicsFixedStep();
    const float recordedX = animator.GetRootPosition().x;
    animator.m_RecorderMode = 1;
    animator.m_PlaybackDeltaTime = kFrame;
    animator.Update(kFrame);
    const float placedX = recordedX + kWalkSpeed * kFrame;
    EXPECT_NEAR(m_Walker->GetPosition().x, placedX, 1e-4f);
    EXPECT_NEAR(animator.GetRootPosition().x, placedX, 1e-4f);
    PhysicsFixedStep();
    EXPECT_LT(m_Walker->GetPosition().y, -1e-4f) << "no animation velocity, no gravity cancelled";
}
