/*
 * Builds animators from small text files and checks the result: a good file must give a controller
 * and clips whose compiled constants match the text, and a faulty one must give no controller and
 * an error naming line and column. Each test hands a text to its fixture, which writes it to a
 * temporary folder, runs the builder on it and keeps the objects made. The fixture owns those
 * objects and frees them before the next build and at the end of the test, while the scene runtime
 * still runs. The human fixture extends the sign fixture, sharing its runtime but keeping a folder
 * and objects of its own.
 */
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
#include <vector>

namespace
{
// Computes the expected IDs: the CRC-32 of the name's characters without a terminating zero. The
// compiled constants hold names only in this form, so the tests compare hashes and turn them back
// into text with the controller's StringFromID.
uint32_t NameHash(const std::string& text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size()));
}

// A fault case of a file: its first `from` written `to`, the fault expected after the file's path.
struct FaultCase
{
    // `from` must be long enough for its first occurrence in the text to be the one meant, since
    // only that one is replaced.
    const char* from;
    const char* to;
    // Written as ":line:column: message", counted from 1 in the text after the change, not before
    // it.
    const char* fault;
};

// The text with the case's change made (empty, the test failed, when the text lacks `from`).
std::string Changed(std::string text, const FaultCase& c)
{
    const size_t at = text.find(c.from);
    // ADD_FAILURE records the failure without leaving the function, and the comma operator then
    // supplies the string to return. The caller goes on with an empty text, so its own
    // expectations are likely to fail as well.
    if (at == std::string::npos)
        return ADD_FAILURE() << "no '" << c.from << "' to change", std::string();
    return text.replace(at, std::strlen(c.from), c.to);
}

class DemoAnimatorContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the classes these tests create are registered: the two asset classes and the
        // classes they build on.
        StartSceneRuntime({&RegisterClass_Motion, &RegisterClass_AnimationClip, &RegisterClass_RuntimeAnimatorController, &RegisterClass_AnimatorController});
    }
    void TearDown() override
    {
        // The objects go first, because deleting them needs the runtime that the next call stops.
        Release();
        StopSceneRuntime();
    }
    // Can be called at any time and repeatedly: it leaves `m_Made` empty, so a second call finds
    // nothing to delete.
    void Release()
    {
        if (m_Made.controller != nullptr)
            DeleteObjectNow(m_Made.controller);
        for (Object* clip : m_Made.clips)
            DeleteObjectNow(clip);
        // Without this reset the next Make or TearDown would delete the same pointers again.
        m_Made = DemoSignAnimatorAssets();
    }
    // The animator of a sign's animator file of that text.
    const DemoSignAnimatorAssets& Make(const std::string& text, std::string& error)
    {
        // Frees what the last call made, so a loop can build many files in one test. The reference
        // returned is to `m_Made` itself, so the next call changes what an earlier result shows.
        Release();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the builder opens it. Opening it also empties the file of an earlier
        // call.
        std::ofstream(m_Folder / kDemoSignAnimatorContentFile) << text;
        m_Made = MakeDemoSignAnimatorAssets(m_Folder.Path(), &error);
        return m_Made;
    }
    // The faults begin with this path, so the tests put it before the expected position and
    // message.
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
    // Ends the test here with the builder's own message, as everything below reads through the
    // controller.
    ASSERT_NE(made.controller, nullptr) << error;
    auto* controller = dynamic_cast<AnimatorController*>(made.controller);
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetName(), "Test");
    // The clips keep the order of the file, Still at 0 and Rock at 1; the states' clip indices
    // further down rely on it.
    ASSERT_EQ(controller->GetAnimationClips().size(), 2u);
    EXPECT_STREQ(controller->GetAnimationClips()[1].Resolve()->GetName(), "Rock");
    const motivo::ClipMuscleConstant* rock = controller->GetAnimationClips()[1].Resolve()->GetRuntimeAsset();
    ASSERT_NE(rock, nullptr);
    // The clip's `length: 1` comes out as the distance from start to stop time.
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
    // The parameters stay in the order of the file, so entry i of the constant is matched with row
    // i of the table.
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(values.m_ValueArray.Get()[i].m_ID, NameHash(parameters[i].name)) << parameters[i].name;
        EXPECT_EQ(values.m_ValueArray.Get()[i].m_Type, parameters[i].type) << parameters[i].name;
        EXPECT_EQ(controller->StringFromID(NameHash(parameters[i].name)), parameters[i].name);
    }

    ASSERT_EQ(constant->m_LayerCount, 2u);
    // Each layer gets a state machine of its own; the second layer points at the second one by
    // index.
    ASSERT_EQ(constant->m_StateMachineCount, 2u);
    const motivo::LayerConstant& upper = *constant->m_LayerArray[1];
    EXPECT_EQ(upper.m_StateMachineIndex, 1u);
    EXPECT_EQ(upper.m_Binding, NameHash("Upper"));
    EXPECT_FLOAT_EQ(upper.m_DefaultWeight, 0.25f);
    EXPECT_FLOAT_EQ(constant->m_LayerArray[0]->m_DefaultWeight, 1.0f);

    const motivo::StateMachineConstant& base = *constant->m_StateMachineArray[0];
    ASSERT_EQ(base.m_StateConstantCount, 2u);
    // The file names the default state, the constant holds its position among the layer's states:
    // Rocking is the second, so 1.
    EXPECT_EQ(base.m_DefaultState, 1u) << "Rocking";
    const motivo::StateConstant& idle = *base.m_StateConstantArray[0];
    EXPECT_EQ(idle.m_NameID, NameHash("Idle"));
    // The path is the layer's name, a dot and the state's name, hashed as one string. It tells
    // apart states of equal name in different layers, while the name's hash alone does not.
    EXPECT_EQ(idle.m_PathID, NameHash("Base Layer.Idle"));
    EXPECT_EQ(idle.m_TagID, NameHash("Calm"));
    EXPECT_FALSE(idle.m_Loop);
    EXPECT_FLOAT_EQ(idle.m_Speed, 0.5f);
    EXPECT_EQ(idle.m_TransitionConstantCount, 0u);
    EXPECT_EQ(idle.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID, 0u) << "Still";
    EXPECT_EQ(controller->StringFromID(NameHash("Calm")), "Calm");
    EXPECT_EQ(controller->StringFromID(NameHash("Base Layer.Idle")), "Base Layer.Idle");

    const motivo::StateConstant& rocking = *base.m_StateConstantArray[1];
    // Rocking gives no loop, speed or tag, so these three lines check the defaults: looping, speed
    // 1, and 0 for no tag.
    EXPECT_TRUE(rocking.m_Loop);
    EXPECT_FLOAT_EQ(rocking.m_Speed, 1.0f);
    EXPECT_EQ(rocking.m_TagID, 0u);
    EXPECT_EQ(rocking.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID, 1u) << "Rock";
    ASSERT_EQ(rocking.m_TransitionConstantCount, 2u);
    const motivo::TransitionConstant& toIdle = *rocking.m_TransitionConstantArray[0];
    EXPECT_EQ(toIdle.m_DestinationState, 0u);
    EXPECT_FLOAT_EQ(toIdle.m_TransitionDuration, 0.5f);
    // `exit-time: 3` becomes the transition's single condition, with the time stored in the
    // condition and not in the transition.
    ASSERT_EQ(toIdle.m_ConditionConstantCount, 1u);
    EXPECT_EQ(toIdle.m_ConditionConstantArray[0]->m_ConditionMode, 5u) << "by exit time";
    EXPECT_FLOAT_EQ(toIdle.m_ConditionConstantArray[0]->m_ExitTime, 3.0f);
    // A transition may lead back to the state it leaves: index 1 is Rocking itself.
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
    const FaultCase cases[] = {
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
        std::string error;
        // Changed takes the text by value, so `good` stays whole and each case starts from it
        // again.
        const DemoSignAnimatorAssets& made = Make(Changed(good, c), error);
        EXPECT_EQ(made.controller, nullptr) << c.to;
        // Also covers faults that stand after the clips in the file, such as a wrong transition:
        // the clips must not be left over.
        EXPECT_TRUE(made.clips.empty()) << c.to;
        // A search and not a comparison, so the error may carry other text around the path,
        // position and message.
        EXPECT_NE(error.find(FilePath() + c.fault), std::string::npos) << c.to << ": " << error;
    }
}

// A human animator file: each clip's values go to the procedure it names (here a stand-in that
// records them and makes an empty clip), the muscles by their names' indices in the body's muscle
// list; the controller's layer writes the whole body and its state sets inverse kinematics on the
// feet.
class DemoHumanAnimatorTest : public DemoAnimatorContentTest
{
protected:
    // Returns the builder's own answer. The clips and the controller arrive in the fixture's
    // members, which makes the fixture their owner whether the build succeeds or not.
    bool MakeHuman(const std::string& text, std::string& error)
    {
        ReleaseHuman();
        std::ofstream(m_Human / kDemoSpectatorAnimatorContentFile) << text;
        // The only procedure on offer is "Wave", which is why the fault for an unknown name lists
        // just that one. It copies the values it is given into `m_Given`, where the test reads
        // them after the build, and sets no error.
        const DemoHumanClipProcedures procedures = {{"Wave", [this](const DemoHumanClip& clip, std::string*) {
                                                         m_Given.push_back(clip);
                                                         return MakeDemoMuscleClip(clip.name.c_str(), 3, {});
                                                     }}};
        return MakeDemoHumanAnimator(HumanPath(), procedures, m_Clips, m_Controller, &error);
    }
    void TearDown() override
    {
        // Must come before the base class's TearDown, which stops the runtime these objects live
        // in.
        ReleaseHuman();
        DemoAnimatorContentTest::TearDown();
    }
    void ReleaseHuman()
    {
        if (m_Controller != nullptr)
            DeleteObjectNow(m_Controller);
        for (Object* clip : m_Clips)
            DeleteObjectNow(clip);
        m_Controller = nullptr;
        m_Clips.clear();
        // Emptied with the rest, so `m_Given` holds the calls of the latest build alone.
        m_Given.clear();
    }
    std::string HumanPath() const { return m_Human / kDemoSpectatorAnimatorContentFile; }

    ScopedTempFolder m_Human;
    std::vector<Object*> m_Clips;
    AnimatorController* m_Controller = nullptr;
    std::vector<DemoHumanClip> m_Given;
};

// The fault cases below count lines and columns in this text, so adding or moving a line here
// shifts their expected positions. The second muscle has no amplitude and three of the clip's
// flags are left out, to show the defaults.
const char kHumanFile[] = R"(clips:
  - name: Hello
    length: 1.5
    human:
      procedure: Wave
      sample-rate: 24
      sway: -0.5
      shakes-per-second: 3
      muscles:
        - {muscle: Right Shoulder Front-Back, value: -2, amplitude: 0.25}
        - {muscle: Left Lower Leg Stretch, value: 0.5}
      loop-time: true
      keep-original-position-xz: true
      loop-blend-position-y: true
controller:
  name: Greeter
  layers:
    - name: Base Layer
      weight: 1
      whole-body: true
      default-state: Hello
      states:
        - {name: Hello, clip: Hello, foot-ik: true}
)";

TEST_F(DemoHumanAnimatorTest, TheClipsValuesGoToItsProcedureAndTheStateSetsFootIK)
{
    std::string error;
    ASSERT_TRUE(MakeHuman(kHumanFile, error)) << error;
    // One clip in the file, so one call of the procedure.
    ASSERT_EQ(m_Given.size(), 1u);
    const DemoHumanClip& clip = m_Given[0];
    EXPECT_EQ(clip.name, "Hello");
    EXPECT_EQ(clip.procedure, "Wave");
    EXPECT_FLOAT_EQ(clip.length, 1.5f);
    EXPECT_FLOAT_EQ(clip.sampleRate, 24.0f);
    EXPECT_FLOAT_EQ(clip.sway, -0.5f);
    EXPECT_FLOAT_EQ(clip.shakesPerSecond, 3.0f);
    // The body's muscles in their order: 21 is the left lower leg's stretch, 44 the right shoulder's
    // front-back.
    ASSERT_EQ(clip.muscles.size(), 2u);
    // The muscles keep the order of the file, 44 before 21; they are not sorted by index.
    EXPECT_EQ(clip.muscles[0].muscle, 44);
    EXPECT_FLOAT_EQ(clip.muscles[0].value, -2.0f);
    EXPECT_FLOAT_EQ(clip.muscles[0].amplitude, 0.25f);
    EXPECT_EQ(clip.muscles[1].muscle, 21);
    EXPECT_FLOAT_EQ(clip.muscles[1].amplitude, 0.0f) << "none when left out";
    EXPECT_TRUE(clip.loopTime);
    EXPECT_TRUE(clip.keepOriginalPositionXZ);
    EXPECT_TRUE(clip.loopBlendPositionY);
    // The three flags the file does not mention stay false.
    EXPECT_FALSE(clip.keepOriginalOrientation);
    EXPECT_FALSE(clip.loopBlendOrientation);
    EXPECT_FALSE(clip.loopBlendPositionXZ);

    ASSERT_NE(m_Controller, nullptr);
    ASSERT_EQ(m_Controller->GetAnimationClips().size(), 1u);
    EXPECT_STREQ(m_Controller->GetAnimationClips()[0].Resolve()->GetName(), "Hello");
    const motivo::ControllerConstant& constant = *m_Controller->GetAsset();
    // Bits 0 to 58: the body root, the goals and the muscles.
    EXPECT_EQ(constant.m_LayerArray[0]->m_BodyMask.word0, 0xFFFFFFFFu);
    // The first word holds bits 0 to 31. The second has its lowest 27 bits set, which are bits 32
    // to 58.
    EXPECT_EQ(constant.m_LayerArray[0]->m_BodyMask.word1, 0x07FFFFFFu);
    const motivo::StateConstant& hello = *constant.m_StateMachineArray[0]->m_StateConstantArray[0];
    EXPECT_TRUE(hello.m_IKOnFeet);
    EXPECT_EQ(hello.m_NameID, NameHash("Hello"));
}

TEST_F(DemoHumanAnimatorTest, AFaultNamesItsPlace)
{
    const FaultCase cases[] = {
        {"Left Lower Leg Stretch", "Left Lower Leg Strech", ":11:20: clip 'Hello' moves no body muscle 'Left Lower Leg Strech'"},
        {"Left Lower Leg Stretch", "Right Shoulder Front-Back", ":11:20: clip 'Hello' moves muscle 'Right Shoulder Front-Back' twice"},
        {"procedure: Wave", "procedure: Wav", ":5:18: human clip 'Hello' names no procedure 'Wav' (the builder's: Wave)"},
        {"sample-rate: 24", "sample-rate: 0", ":6:20: 'sample-rate' of human clip 'Hello' is 0, outside 1 to 120"},
        {"shakes-per-second: 3", "shakes-per-second: -1", ":8:26: 'shakes-per-second' of human clip 'Hello' is -1, outside 0 to 30"},
        {"amplitude: 0.25", "amplitude: -1", ":10:69: 'amplitude' of muscle 'Right Shoulder Front-Back' of clip 'Hello' is -1, outside 0 to 10"},
        {"value: 0.5", "value: half", ":11:51: 'value' of muscle 'Left Lower Leg Stretch' of clip 'Hello' expects a number, not 'half'"},
        {"foot-ik: true", "foot-ik: 1", ":23:47: 'foot-ik' of state 'Hello' of layer 'Base Layer' is true or false"},
        {"    human:\n      procedure: Wave", "    tilt:\n      procedure: Wave", ":4:5: a clip has no key 'tilt'"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        // The array becomes a new string on each call, so one case's change does not reach the
        // next.
        EXPECT_FALSE(MakeHuman(Changed(kHumanFile, c), error)) << c.to;
        // MakeHuman has set the pointer to null before building, so this shows that the failed
        // build put nothing there.
        EXPECT_EQ(m_Controller, nullptr) << c.to;
        EXPECT_NE(error.find(HumanPath() + c.fault), std::string::npos) << c.to << ": " << error;
    }
}
} // namespace
