#include "DemoData/DemoAnimator.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Animator/AnimatorController.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TempFolder.h"

#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
uint32_t NameHash(const std::string& text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size()));
}

class DemoAnimatorContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Motion, &RegisterClass_AnimationClip, &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController});
    }
    void TearDown() override
    {
        Release();
        StopSceneRuntime();
    }
    void Release()
    {
        if (m_Made.controller != nullptr)
            DeleteObjectNow(m_Made.controller);
        for (Object* clip : m_Made.clips)
            DeleteObjectNow(clip);
        m_Made = DemoSignAnimatorAssets();
    }
    // The animator of a sign's animator file of that text.
    const DemoSignAnimatorAssets& Make(const std::string& text, std::string& error)
    {
        Release();
        std::ofstream(m_Folder / kDemoSignAnimatorContentFile) << text;
        m_Made = MakeDemoSignAnimatorAssets(m_Folder.Path(), &error);
        return m_Made;
    }
    std::string FilePath() const { return m_Folder / kDemoSignAnimatorContentFile; }

private:
    ScopedTempFolder m_Folder;
    DemoSignAnimatorAssets m_Made;
};

// A file with more than the sign uses (parameters of each type, two layers, a tag, a state that
// does not loop, a speed, two transitions, a default state that is not the first) compiles into a
// constant holding each by its name's hash, the names stored beside it.
TEST_F(DemoAnimatorContentTest, TheFilesControllerIsCompiledByName)
{
    std::string error;
    const DemoSignAnimatorAssets& made = Make(R"(clips:
  - {name: Still, length: 1, tilt: {procedure: Upright}}
  - {name: Rock, length: 1, tilt: {procedure: Swing, degrees: 30, seconds: 1}}
controller:
  name: Test
  parameters:
    - {name: Speed, type: float}
    - {name: Grounded, type: bool}
    - {name: Count, type: int}
    - {name: Jump, type: trigger}
  layers:
    - name: Base Layer
      weight: 1
      default-state: Rocking
      states:
        - {name: Idle, clip: Still, tag: Calm, loop: false, speed: 0.5}
        - name: Rocking
          clip: Rock
          transitions:
            - {to: Idle, exit-time: 3, duration: 0.5}
            - {to: Rocking, exit-time: 0, duration: 0}
    - name: Upper
      weight: 0.25
      default-state: Wave
      states: [{name: Wave, clip: Still}]
)",
                                              error);
    ASSERT_NE(made.controller, nullptr) << error;
    auto* controller = dynamic_cast<AnimatorController*>(made.controller);
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetName(), "Test");
    ASSERT_EQ(controller->GetAnimationClips().size(), 2u);
    EXPECT_STREQ(controller->GetAnimationClips()[1].Resolve()->GetName(), "Rock");
    const motivo::ClipMuscleConstant* rock = controller->GetAnimationClips()[1].Resolve()->GetRuntimeAsset();
    ASSERT_NE(rock, nullptr);
    EXPECT_FLOAT_EQ(rock->m_StopTime - rock->m_StartTime, 1.0f);
    // The sample at 0.5 s (the 16th of 30 a second), half the swing's period, tilts by +30 degrees:
    // a turn of sin(15 degrees) about z.
    EXPECT_NEAR(rock->m_Clip->m_DenseClip.m_SampleArray.Get()[4 * 15 + 2], 0.2588190f, 1e-6f);

    const motivo::ControllerConstant* constant = controller->GetAsset();
    ASSERT_NE(constant, nullptr);
    const motivo::ValueArrayConstant& values = *constant->m_Values;
    ASSERT_EQ(values.m_Count, 4u);
    const struct
    {
        const char* name;
        uint32_t type;
    } parameters[] = {{"Speed", motivo::kFloatType}, {"Grounded", motivo::kBoolType}, {"Count", motivo::kIntType}, {"Jump", motivo::kTriggerType}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(values.m_ValueArray.Get()[i].m_ID, NameHash(parameters[i].name)) << parameters[i].name;
        EXPECT_EQ(values.m_ValueArray.Get()[i].m_Type, parameters[i].type) << parameters[i].name;
        EXPECT_EQ(controller->StringFromID(NameHash(parameters[i].name)), parameters[i].name);
    }

    ASSERT_EQ(constant->m_LayerCount, 2u);
    ASSERT_EQ(constant->m_StateMachineCount, 2u);
    const motivo::LayerConstant& upper = *constant->m_LayerArray[1];
    EXPECT_EQ(upper.m_StateMachineIndex, 1u);
    EXPECT_EQ(upper.m_Binding, NameHash("Upper"));
    EXPECT_FLOAT_EQ(upper.m_DefaultWeight, 0.25f);
    EXPECT_FLOAT_EQ(constant->m_LayerArray[0]->m_DefaultWeight, 1.0f);

    const motivo::StateMachineConstant& base = *constant->m_StateMachineArray[0];
    ASSERT_EQ(base.m_StateConstantCount, 2u);
    EXPECT_EQ(base.m_DefaultState, 1u) << "Rocking";
    const motivo::StateConstant& idle = *base.m_StateConstantArray[0];
    EXPECT_EQ(idle.m_NameID, NameHash("Idle"));
    EXPECT_EQ(idle.m_PathID, NameHash("Base Layer.Idle"));
    EXPECT_EQ(idle.m_TagID, NameHash("Calm"));
    EXPECT_FALSE(idle.m_Loop);
    EXPECT_FLOAT_EQ(idle.m_Speed, 0.5f);
    EXPECT_EQ(idle.m_TransitionConstantCount, 0u);
    EXPECT_EQ(idle.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID, 0u) << "Still";
    EXPECT_EQ(controller->StringFromID(NameHash("Calm")), "Calm");
    EXPECT_EQ(controller->StringFromID(NameHash("Base Layer.Idle")), "Base Layer.Idle");

    const motivo::StateConstant& rocking = *base.m_StateConstantArray[1];
    EXPECT_TRUE(rocking.m_Loop);
    EXPECT_FLOAT_EQ(rocking.m_Speed, 1.0f);
    EXPECT_EQ(rocking.m_TagID, 0u);
    EXPECT_EQ(rocking.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID, 1u) << "Rock";
    ASSERT_EQ(rocking.m_TransitionConstantCount, 2u);
    const motivo::TransitionConstant& toIdle = *rocking.m_TransitionConstantArray[0];
    EXPECT_EQ(toIdle.m_DestinationState, 0u);
    EXPECT_FLOAT_EQ(toIdle.m_TransitionDuration, 0.5f);
    ASSERT_EQ(toIdle.m_ConditionConstantCount, 1u);
    EXPECT_EQ(toIdle.m_ConditionConstantArray[0]->m_ConditionMode, 5u) << "by exit time";
    EXPECT_FLOAT_EQ(toIdle.m_ConditionConstantArray[0]->m_ExitTime, 3.0f);
    EXPECT_EQ(rocking.m_TransitionConstantArray[1]->m_DestinationState, 1u);

    const motivo::StateConstant& wave = *constant->m_StateMachineArray[1]->m_StateConstantArray[0];
    EXPECT_EQ(wave.m_PathID, NameHash("Upper.Wave"));
}

// A fault stops the read at its place with the name it gives; nothing is made.
TEST_F(DemoAnimatorContentTest, AFaultNamesItsPlace)
{
    const std::string good = R"(clips:
  - {name: Still, length: 1, tilt: {procedure: Upright}}
controller:
  name: Test
  layers:
    - name: Base
      default-state: Idle
      states:
        - name: Idle
          clip: Still
          transitions: [{to: Idle, exit-time: 1, duration: 0}]
)";
    const struct
    {
        const char* from;
        const char* to;
        const char* fault;
    } cases[] = {
        {"procedure: Upright", "procedure: Uprigt", ":2:48: the tilt of clip 'Still' names no procedure 'Uprigt'"},
        {"clip: Still", "clip: Stil", ":10:17: state 'Idle' names no clip 'Stil' of the file"},
        {"to: Idle", "to: Idel", ":11:30: the transition of state 'Idle' goes to no state 'Idel' of layer 'Base'"},
        {"default-state: Idle", "default-state: Ilde", ":7:22: layer 'Base' has no state 'Ilde' to start in"},
        {"length: 1", "length: 0", ":2:27: 'length' of clip 'Still' is not above 0"},
        {"length: 1", "length: 20.5", ":2:27: 'length' of clip 'Still' is 20.5, outside 0 to 20"},
        {"exit-time: 1", "exit-time: -1", ":11:47: 'exit-time' of a transition of state 'Idle' is -1, below 0"},
        {"duration: 0", "duration: soon", ":11:60: 'duration' of a transition of state 'Idle' expects a number, not 'soon'"},
        {"  name: Test\n", "  name: Test\n  parameter: []\n", ":5:3: the controller has no key 'parameter'"},
        {", tilt: {procedure: Upright}", "", ":2:5: clip 'Still' needs its 'tilt'"},
    };
    for (const auto& c : cases)
    {
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        std::string error;
        const DemoSignAnimatorAssets& made = Make(text, error);
        EXPECT_EQ(made.controller, nullptr) << c.to;
        EXPECT_TRUE(made.clips.empty()) << c.to;
        EXPECT_NE(error.find(FilePath() + c.fault), std::string::npos) << c.to << ": " << error;
    }
}
} // namespace
