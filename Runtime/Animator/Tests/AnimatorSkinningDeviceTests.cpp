#include "Animator/Animator.h"
#include "Animator/AnimatorUtility.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/PixelCoverage.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/SkinnedArmFixture.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/MeshFilter.h"
#include "Scene/GameObjectUtility.h"
#include "TestSupport/HeadlessDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

using namespace animator_test;

namespace
{
const int kSkinScreen = 48;

// One layer over one looping state playing clip 0, no parameters.
motivo::ControllerConstant* BuildBendConstant(motivo::memory::Allocator& allocator)
{
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(nullptr, 0, allocator);
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(0, allocator);
    const motivo::StateConstant* state =
        motivo::CreateStateConstant(nullptr, 0, Crc("Bend"), Crc("Base Layer.Bend"), 0, 1.0f, 0.0f, true, true, false, &tree, 1, allocator);
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

// The two-bone arm of the renderer tests, skinned under an animator on its own game object
// whose clip turns the upper bone a quarter turn; drawn by the headless device at the level of
// this run (ES 3.0, or 2.0 when the driver is told so).
class AnimatorSkinningDeviceTest : public HeadlessDeviceSuite<RendererTest, kSkinScreen>
{
public:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_NamedObject, &RegisterClass_Renderer,
                           &RegisterClass_Mesh, &RegisterClass_MeshFilter, &RegisterClass_SkinnedMeshRenderer, &RegisterClass_QualitySettings,
                           &RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_BuildSettings, &RegisterClass_Motion,
                           &RegisterClass_AnimationClip, &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController,
                           &RegisterClass_Animator, &RegisterClass_Avatar});
        SetRendererSceneInterface(&m_Scene);
        SetMeshEmitterInterface(&m_Emitters);
        SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
        SetHeadlessDrawStates(kCullOff);
        m_Output.propertyUsage = &m_Usage;
        m_Program = UseHeadlessVertexColorProgram(m_Output);
        ASSERT_NE(m_Program, nullptr);
    }
    void TearDown() override
    {
        ReleaseHeadlessProgram(m_Program);
        SetManagerInContext(kBuildSettingsIndex, nullptr);
        RendererTest::TearDown();
        unlink(m_File.c_str());
    }

    Avatar* ArmRig() { return MakeChainRig("ArmRig", "Arm", "Lower", "Upper", -0.8f, 0.8f, m_Constants); }

    Animator& Animate(SkinnedArm& arm, float radians)
    {
        arm.mesh->GetBoneNameHashes().push_back(Crc("Lower"));
        arm.mesh->GetBoneNameHashes().push_back(Crc("Lower/Upper"));
        const char* names[] = {"Animator", nullptr};
        AddComponentsByName(*arm.object, names);
        Animator& animator = *arm.object->GetComponent<Animator>();
        animator.SetAvatar(ArmRig());
        m_File = std::string(testing::TempDir()) + "/skinning-" + std::to_string(getpid());
        const float s = std::sin(radians * 0.5f), c = std::cos(radians * 0.5f);
        animator.SetController(LoadController(ControllerData("Bend", BuildBendConstant(m_Constants), {}, {2}),
                                              {{{TransformCurve(Crc("Lower/Upper"), 2)}, 0, 0, {0.0f, 0.0f, s, c}}}, m_File));
        return animator;
    }

    // The animator stepped and written, the frame's skinning pass, then the arm drawn on a
    // cleared screen: the lit pixels, bottom row first.
    std::vector<bool> StepAndDraw(Animator& animator, SkinnedMeshRenderer& renderer)
    {
        animator.Update(0.1f);
        renderer.NotifyBecameVisible();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        return SkinnedArm::DrawLit(renderer, *m_Output.channelBinding, kSkinScreen);
    }

    motivo::memory::ChainedAllocator m_Constants{4096};
    std::string m_File;
    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
};
} // namespace

// The animator bends the arm through its bone transforms, through its own pose once the
// hierarchy is optimised away (the bones destroyed, the renderer's skeleton found from the
// mesh's bone hashes), and through the rebuilt bones after deoptimising: the same pixels each
// time, those of the bent shape.
TEST_F(AnimatorSkinningDeviceTest, ATwoBoneArmDrawsTheSameBeforeAndAfterOptimisation)
{
    const float kQuarterTurn = -0.5f * float(M_PI);
    SkinnedArm arm = SkinnedArm::Make(*this, false);
    Animator& animator = Animate(arm, kQuarterTurn);
    const std::vector<bool> regular = StepAndDraw(animator, *arm.renderer);
    int inside = 0;
    EXPECT_EQ(SkinnedArm::Disagreeing(regular, kSkinScreen, SkinnedArm::ExpectedPositions(kQuarterTurn, 0), inside), 0);
    EXPECT_GT(inside, 50);

    OptimizeTransformHierarchy(*arm.object, nullptr, 0);
    ASSERT_FALSE(animator.GetHasTransformHierarchy());
    EXPECT_EQ(arm.root->GetChildCount(), 0) << "the bones are gone";
    EXPECT_TRUE(arm.renderer->GetBones().empty());
    EXPECT_EQ(StepAndDraw(animator, *arm.renderer), regular) << "from the animator's pose";

    DeoptimizeTransformHierarchy(*arm.object);
    ASSERT_TRUE(animator.GetHasTransformHierarchy());
    ASSERT_EQ(arm.renderer->GetBones().size(), 2u);
    EXPECT_EQ(StepAndDraw(animator, *arm.renderer), regular) << "through the rebuilt bones";
}
