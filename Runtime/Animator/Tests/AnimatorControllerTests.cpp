/*
 * Drives an AnimatorController through its life: loaded from a temporary file, played, told that
 * its clip changed, and deleted. BuildOneClipConstant makes the smallest playable constant, the
 * fixture's Load turns it into a controller with one float clip, and EvaluateFirstValue runs one
 * evaluation over the set the controller built. Probes attached through NewUser hear the
 * controller's change message and append what they can read at that moment to a global list, which
 * the tests compare afterwards. A probe hears one message and then detaches, so every expected
 * change needs a newly attached probe.
 */
#include "Animator/AnimatorController.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimationSetBindings.h"
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerEvaluation.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Controller/ControllerTransfer.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/AnimatorBindingTestSupport.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TransferTestSupport.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/LevelFile.h"
#include "Animation/Motion.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace animator_test;

// A test user of a controller: one node in its users; it records what it hears and reads the
// controller's set then, as an animator dropping its bindings does.
class ControllerUserProbe : public NamedObject
{
    ORBEL_CLASS(ControllerUserProbe, NamedObject, 237)
    ControllerUserProbe(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Link(this) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass();

    // Built with this probe as its owner, attached by NewUser to the controller's dependents and
    // detached again by the handler.
    DependencyNode m_Link;
    RuntimeAnimatorController* m_Controller = nullptr;
};
ORBEL_DECLARE_CLASS_ENTRY(ControllerUserProbe);

namespace
{
// Holds copies rather than pointers, so a test can still read an entry after the controller it
// describes has been deleted.
struct ControllerHeard
{
    std::string user;
    bool hasConstant;
    float firstClipStop; // the set's first clip's stop time as the user read it, -1 without
};
std::vector<ControllerHeard> gControllerHeard;

// Runs inside the controller's own notification, so it sees the controller exactly as its users
// would at that moment, including halfway through deletion.
void HearControllerChange(Object* receiver, int, MessageData&)
{
    ControllerUserProbe* probe = static_cast<ControllerUserProbe*>(receiver);
    AnimationSetBindings* set = probe->m_Controller->GetAnimationSet();
    // A missing set, a set with no clips and a first entry without a muscle clip all end as null
    // here, and so are recorded as -1.
    const motivo::ClipMuscleConstant* clip = set && set->animationSet->m_ClipCount ? set->animationSet->m_ClipArray[0].m_Clip : nullptr;
    // Reading the set's clip here is what a rebinding animator does; the sanitizer sees freed memory.
    gControllerHeard.push_back({probe->GetName(), probe->m_Controller->GetAsset() != nullptr, clip ? clip->m_StopTime : -1.0f});
    // One message per probe: without this, the first probe in the changed-clip test would hear the
    // second change too, and the list would hold three entries instead of two.
    probe->m_Link.Detach();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(ControllerUserProbe, &ControllerUserProbe::InitializeClass, nullptr, nullptr)

template<class TransferFunction> void ControllerUserProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ControllerUserProbe)

void ControllerUserProbe::InitializeClass()
{
    // Binds the handler to the class, not to one object, so a probe needs no setup beyond its link
    // and its controller pointer.
    RegisterMessageHandler(kClassID, kOnDidModifyAnimatorController, &HearControllerChange, 0);
}

namespace
{
constexpr uint32_t kControllerLean = 0x4C45414Eu;

// One layer, one state playing clip 0.
motivo::ControllerConstant* BuildOneClipConstant(motivo::memory::Allocator& allocator)
{
    const uint32_t kinds[] = {motivo::kFloatType};
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(kinds, 1, allocator);
    values->m_ValueArray[0].m_ID = 77;
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(5, allocator);
    const motivo::StateConstant* state = motivo::CreateStateConstant(nullptr, 0, 11, 12, 0, 1.0f, 0.0f, true, true, false, &tree, 1, allocator);
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    // The first test's name table maps this same number to "Base Layer".
    layer->m_Binding = 42;
    // One layer and one state machine, so 0 is the only valid machine index. All the pieces come
    // from the caller's allocator and none is freed here.
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

class AnimatorControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and outlives a test, so it is emptied first; otherwise the size
        // checks would count entries from earlier tests.
        gControllerHeard.clear();
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Motion, &RegisterClass_AnimationClip, &RegisterClass_AnimatorController,
                           &RegisterClass_ControllerUserProbe});
    }
    void TearDown() override
    {
        // Unlinking before the runtime stops works even if a file is still open, since the name
        // goes at once and the data stays until the last close.
        for (const std::string& path : m_Files)
            unlink(path.c_str());
        StopSceneRuntime();
    }

    // Loads the file: the controller at local ID 1 and the float clip at 2.
    AnimatorController* Load(const std::vector<uint8_t>& controllerData, const char* file, AnimationClip** clip = nullptr)
    {
        // The process ID keeps test programs running in parallel apart, and the file argument
        // keeps the tests of one process apart.
        const std::string path = std::string(testing::TempDir()) + "/controller-" + std::to_string(getpid()) + "-" + file;
        // Recorded before loading, so a file left by a failed load is removed as well.
        m_Files.push_back(path);
        std::vector<AnimationClip*> clips;
        AnimatorController* controller = LoadController(controllerData, {Spec()}, path, &clips);
        if (clip)
            *clip = clips.empty() ? nullptr : clips[0];
        return controller;
    }
    // The single constant 0.75 is what evaluation must return. It sits at index 0 of the constant
    // clip, where the changed-clip test overwrites it with 0.25.
    static ClipSpec Spec() { return {{FieldCurve(1, 114, kControllerLean)}, 0, 0, {0.75f}}; }
    ControllerUserProbe& NewUser(const char* name, RuntimeAnimatorController& controller)
    {
        ControllerUserProbe* user = CreateObjectFromCode<ControllerUserProbe>(kDidCreateFromCode);
        user->SetName(name);
        // Set before the link is attached, because the handler follows this pointer without
        // checking it.
        user->m_Controller = &controller;
        user->m_Link.Attach(controller.GetDependents());
        return *user;
    }

    std::vector<std::string> m_Files;
    motivo::memory::ChainedAllocator m_Constants{4096};
};

// One evaluation of the controller's first layer at time 0: the float value's result, none when
// the set animates no float.
std::optional<float> EvaluateFirstValue(AnimatorController& controller)
{
    motivo::memory::MotivoAllocator heap(kMemAnimation);
    // The controller must have both its set and its constant: neither is checked here, so callers
    // evaluate only controllers that loaded whole.
    motivo::AnimationSet& set = *controller.GetAnimationSet()->animationSet;
    // The value layout is the set's own, built from the clips, not the one stored in the
    // controller constant.
    const motivo::ValueArrayConstant& constant = *set.m_ValueConstant;
    const motivo::AvatarConstant avatar;
    motivo::ValueArray* defaults = motivo::BuildValueArray(constant, heap);
    // Without a float there is no index 0 to write or read below. Only the defaults exist so far,
    // so they are all there is to free.
    if (defaults->m_FloatCount == 0)
    {
        motivo::FreeValueArray(defaults, heap);
        return std::nullopt;
    }
    // A value no clip here holds: if evaluation fell back to the default, the result would be -5
    // and not pass for 0.75 or 0.25.
    defaults->m_FloatValues[0] = -5.0f;
    // Only borrows its pointers; what they point at must outlive the evaluation and is released
    // separately.
    motivo::EvaluationBindings bindings;
    bindings.m_ValueConstant = &constant;
    bindings.m_DefaultValues = defaults;
    bindings.m_AvatarConstant = &avatar;
    bindings.m_ControllerConstant = controller.GetAsset();
    bindings.m_AnimationSet = &set;
    motivo::AnimationSetMemory* setMemory = motivo::CreateAnimationSetMemory(set, false, heap);
    motivo::AvatarInput* input = motivo::BuildAvatarInput(heap);
    motivo::AvatarMemory* memory = motivo::BuildAvatarMemory(heap);
    motivo::AvatarWorkspace* workspace = motivo::BuildAvatarWorkspace(avatar, heap);
    motivo::AvatarOutput* output = motivo::BuildAvatarOutput(avatar, true, heap);
    output->m_DynamicValues = motivo::BuildValueArray(constant, heap);
    memory->m_ControllerMemory.Set(motivo::BuildControllerMemory(*controller.GetAsset(), avatar, constant, heap));
    workspace->m_ControllerWorkspace = motivo::BuildControllerWorkspace(*controller.GetAsset(), avatar, set, constant, heap);
    // The state machines go first, and the controller evaluation then works on the same memory and
    // workspace they have updated.
    motivo::EvaluateStateMachines(&avatar, *input, *output, *memory, *workspace, controller.GetAsset(), set);
    motivo::EvaluateController(bindings, *input, *output, *memory, *workspace, *setMemory);
    // Copied out now, because the output is freed before the function returns.
    const float result = output->m_DynamicValues->m_FloatValues[0];
    // The controller's workspace and memory are reached through the avatar's, so they must go
    // before their holders.
    motivo::FreeControllerWorkspace(workspace->m_ControllerWorkspace, heap);
    motivo::FreeControllerMemory(memory->m_ControllerMemory.Get(), heap);
    motivo::FreeAvatarOutput(output, heap);
    motivo::FreeAvatarWorkspace(workspace, heap);
    motivo::FreeAvatarMemory(memory, heap);
    motivo::FreeAvatarInput(input, heap);
    motivo::DestroyAnimationSetMemory(setMemory, heap);
    motivo::FreeValueArray(defaults, heap);
    return result;
}
} // namespace

TEST_F(AnimatorControllerTest, ALoadedControllerBuildsItsSetAndPlaysItsClip)
{
    AnimatorController* controller = Load(ControllerData("Rider", BuildOneClipConstant(m_Constants), {{42, "Base Layer"}, {50, "Lean"}}, {2}), "plays");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetClassID(), 91);
    ASSERT_NE(controller->GetAsset(), nullptr);
    ASSERT_NE(controller->GetAnimationSet(), nullptr) << "awake builds the set";
    EXPECT_EQ(controller->GetAnimationClips().size(), 1u);
    EXPECT_EQ(controller->GetControllerSize(), 4096u);
    EXPECT_EQ(controller->GetClipDependencies().GetSize(), 1) << "it listens to its clip";
    // An empty optional never equals a number, so this also fails when the set has no float. The
    // exact comparison holds because 0.75 has an exact binary form.
    EXPECT_EQ(EvaluateFirstValue(*controller), 0.75f);

    // The misses lie below, between and above the two stored IDs, so a lookup that settles for the
    // nearest entry is caught at both ends and in the middle.
    const struct
    {
        uint32_t id;
        const char* name;
    } names[] = {{41, ""}, {42, "Base Layer"}, {45, ""}, {50, "Lean"}, {51, ""}};
    for (const auto& n : names)
        EXPECT_EQ(controller->StringFromID(n.id), n.name) << n.id;

    AnimationSetBindings* set = controller->GetAnimationSet();
    controller->OnLoadedOrCreated(0);
    EXPECT_EQ(controller->GetAnimationSet(), set) << "a second awake builds nothing";
}

TEST_F(AnimatorControllerTest, AControllerWithoutConstantStaysUnplayable)
{
    // A layer naming a state machine it does not have fails validation: the constant is dropped.
    motivo::ControllerConstant* constant = BuildOneClipConstant(m_Constants);
    // Only machine 0 exists, so 3 is out of range. The clip is still passed in, which shows that a
    // controller without a constant does not listen to its clips either.
    constant->m_LayerArray[0]->m_StateMachineIndex = 3;
    AnimatorController* controller = Load(ControllerData("Broken", constant, {}, {2}), "broken");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetAsset(), nullptr);
    EXPECT_EQ(controller->GetAnimationSet(), nullptr);
    EXPECT_EQ(controller->GetClipDependencies().GetSize(), 0);
}

TEST_F(AnimatorControllerTest, AChangedClipReachesUsersThroughARebuiltSet)
{
    AnimationClip* clip = nullptr;
    AnimatorController* controller = Load(ControllerData("Rider", BuildOneClipConstant(m_Constants), {}, {2}), "changed", &clip);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(clip, nullptr);

    // Curves changed in place: the users hear it and the next binding plays the new value.
    NewUser("first", *controller);
    // Written straight into the loaded clip, so nothing learns of it until ClipWasModified
    // announces it.
    clip->GetRuntimeAsset()->m_Clip->m_ConstantClip.data[0] = 0.25f;
    clip->ClipWasModified(false);
    ASSERT_EQ(gControllerHeard.size(), 1u);
    EXPECT_EQ(gControllerHeard[0].firstClipStop, clip->GetRuntimeAsset()->m_StopTime);
    EXPECT_EQ(EvaluateFirstValue(*controller), 0.25f);

    // The muscle clip freed: the users read a set built without it, and it plays nothing.
    NewUser("second", *controller);
    clip->ClipWasModified(true);
    // Two, not three: "first" detached itself at the earlier change, so only "second" hears this
    // one.
    ASSERT_EQ(gControllerHeard.size(), 2u);
    EXPECT_EQ(gControllerHeard[1].firstClipStop, -1.0f);
    EXPECT_FALSE(EvaluateFirstValue(*controller).has_value()) << "the set holds nothing of it: it plays nothing";
}

TEST_F(AnimatorControllerTest, ADestroyedControllerWarnsItsUsersFirst)
{
    AnimatorController* controller = Load(ControllerData("Rider", BuildOneClipConstant(m_Constants), {}, {2}), "destroyed");
    ASSERT_NE(controller, nullptr);
    NewUser("first", *controller);
    NewUser("second", *controller);
    // Deletion is immediate, so both probes have reported by the next line. From here the
    // controller pointer must not be used.
    DeleteObjectNow(controller);
    ASSERT_EQ(gControllerHeard.size(), 2u);
    EXPECT_EQ(gControllerHeard[0].user, "second"); // last user first
    EXPECT_TRUE(gControllerHeard[0].hasConstant) << "the constant is still there when they hear";
    // The set and its clip are also still readable during the warning, not just the constant.
    EXPECT_EQ(gControllerHeard[0].firstClipStop, 1.0f);
    EXPECT_EQ(gControllerHeard[1].user, "first");
}
