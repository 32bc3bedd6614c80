/*
 * Builds in memory a two-layer animator controller and the three tilt clips it plays. The clips
 * are made first, and the idle one gets an extra curve that drives a parameter. The controller is
 * then assembled through a callback that fills its constant from the allocator it is handed. That
 * constant refers to clips by index and to names by hash, so the clip and name lists passed beside
 * the callback must agree with it.
 */
#include "DemoData/DemoAnimatorLayers.h"

#include "DemoData/DemoAnimator.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimatorController.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstring>

namespace
{
constexpr int kLayeredAnimatorClass = 95;

// CRC-32 of the text without its terminator. Parameters, states, tags and layers are identified by
// this value, so a script's lookup must hash exactly the same spelling.
uint32_t LayeredHash(const char* text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text)));
}

float LayeredStill(float) { return 0.0f; }
// Degrees at a time in seconds: the 1 s walk ends at 10 degrees and the 2 s wave at 20.
float LayeredLean(float seconds) { return 10.0f * seconds; }

// The idle clip also drives the "Blend" parameter: one constant curve after the rotation's four.
bool AddLayeredBlendCurve(AnimationClip& clip)
{
    motivo::ClipMuscleConstant* muscle = clip.GetRuntimeAsset();
    motivo::Clip* curves = muscle ? muscle->m_Clip.Get() : nullptr;
    if (curves == nullptr)
        return false;
    // The attribute is the hash of the parameter's name, the same ID the controller gives its
    // "Blend" value; a different spelling in either place would leave the curve driving nothing.
    GenericBinding blend;
    blend.path = 0;
    blend.attribute = LayeredHash("Blend");
    blend.classID = uint16_t(kLayeredAnimatorClass);
    clip.GetBindingConstant().genericBindings.push_back(blend);
    // Taken from the clip's own allocator, as the clip's data keeps pointing at the value after
    // this function returns.
    float* value = motivo::memory::AllocateArray<float>(clip.GetClipAllocator(), 1);
    *value = kDemoLayeredBlendValue;
    curves->m_ConstantClip.dataSize = 1;
    curves->m_ConstantClip.data.Set(value);
    return true;
}

// A state has two IDs, its bare name and its layer-qualified path, such as "Walk" and "Base
// Layer.Walk". A null tag is stored as 0.
const motivo::StateConstant* LayeredState(const char* layer, const char* name, const char* tag, bool loop, uint32_t clip, motivo::memory::Allocator& allocator)
{
    const motivo::BlendTreeConstant* tree = motivo::CreateSingleClipBlendTree(clip, allocator);
    const std::string path = std::string(layer) + "." + name;
    return motivo::CreateStateConstant(nullptr, 0, LayeredHash(name), LayeredHash(path.c_str()), tag ? LayeredHash(tag) : 0, 1.0f, 0.0f, false, loop, false, &tree, 1,
                                       allocator);
}

motivo::ControllerConstant* BuildLayeredConstant(motivo::memory::Allocator& allocator)
{
    // Kinds and names are parallel: entry i of one describes the same parameter as entry i of the
    // other.
    const uint32_t kinds[] = {motivo::kFloatType, motivo::kBoolType, motivo::kIntType, motivo::kTriggerType, motivo::kFloatType};
    const char* names[] = {"Speed", "Grounded", "Count", "Jump", "Blend"};
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(kinds, 5, allocator);
    if (values == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < 5; ++i)
        values->m_ValueArray.Get()[i].m_ID = LayeredHash(names[i]);
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::StateConstant* base[] = {LayeredState("Base Layer", "Idle", "Calm", true, 0, allocator),
                                           LayeredState("Base Layer", "Walk", nullptr, false, 1, allocator)};
    const motivo::StateConstant* upper[] = {LayeredState("Upper", "Wave", nullptr, true, 2, allocator)};
    // Machine 0 belongs to layer 0 and machine 1 to layer 1, so both arrays keep the same order.
    motivo::StateMachineConstant* machines[] = {motivo::CreateStateMachineConstant(base, 2, 0, nullptr, 0, 1, allocator),
                                                motivo::CreateStateMachineConstant(upper, 1, 0, nullptr, 0, 1, allocator)};
    motivo::LayerConstant* layers[] = {motivo::BuildLayerConstant(0, 0, allocator), motivo::BuildLayerConstant(1, 0, allocator)};
    if (!defaults || !machines[0] || !machines[1] || !layers[0] || !layers[1])
        return nullptr;
    layers[0]->m_DefaultWeight = 1.0f;
    layers[0]->m_Binding = LayeredHash("Base Layer");
    layers[1]->m_Binding = LayeredHash("Upper");
    return motivo::BuildControllerConstant(2, layers, 2, machines, values, defaults, allocator);
}
} // namespace

RuntimeAnimatorController* MakeDemoLayeredController()
{
    if (!IsClassRegistered(AnimatorController::kClassID) || !IsClassRegistered(AnimationClip::kClassID))
        return nullptr;
    AnimationClip* idle = MakeDemoTiltClip("LayeredIdle", 1.0f, &LayeredStill);
    AnimationClip* walk = MakeDemoTiltClip("LayeredWalk", 1.0f, &LayeredLean);
    AnimationClip* wave = MakeDemoTiltClip("LayeredWave", 2.0f, &LayeredLean);
    if (!idle || !walk || !wave || !AddLayeredBlendCurve(*idle))
        return nullptr;
    // Every string hashed while building the constant needs its entry here, and the clips' order
    // gives the states' indices: 0 idle, 1 walk, 2 wave.
    AnimatorController* controller =
        MakeDemoStoredController("Layered", &BuildLayeredConstant,
                                 {"Base Layer", "Upper", "Idle", "Walk", "Wave", "Base Layer.Idle", "Base Layer.Walk", "Upper.Wave", "Calm",
                                  "Speed", "Grounded", "Count", "Jump", "Blend"},
                                 {idle, walk, wave});
    // Kept in memory, not stored: it awakes here as a loaded one would, building its set.
    if (controller != nullptr)
        controller->OnLoadedOrCreated(kDidLoadFromMainThread);
    return controller;
}
