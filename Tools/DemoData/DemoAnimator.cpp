#include "DemoData/DemoAnimator.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimatorController.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Controller/ControllerTransfer.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/Cache/MemoryCache.h"

#include <cmath>
#include <cstring>
#include <map>
#include <new>

namespace
{
constexpr float kSwingDegrees = 8.0f;
constexpr float kSwingSeconds = 2.0f;
constexpr float kRestSeconds = 1.0f;
constexpr float kSampleRate = 30.0f;
// The swing plays twice before the fade into the rest pose, a quarter of the swing's length.
constexpr float kSwingExitTime = 2.0f;
constexpr float kSwingFade = 0.25f;
// A stored muscle clip is read into one block of this size.
constexpr uint32_t kMuscleClipReservation = 16384;
constexpr int kTransformClass = 4;
constexpr uint32_t kRotationAttribute = 2;

uint32_t Hash(const char* text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text)));
}

// The stored form of a record that is not an object (the controller's constant).
template<class T> std::vector<uint8_t> WriteRecordBytes(T& value)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(cache);
    transfer.Transfer(value, "Base");
    transfer.GetWriter().CompleteWriting();
    return bytes;
}

// Read without file references: a stored reference is then the object's instance ID.
bool ReadObjectBytes(const std::vector<uint8_t>& bytes, Object& object)
{
    return ReadObjectFromMemory(object, bytes, 0) <= bytes.size();
}

void Append(std::vector<uint8_t>& bytes, uint32_t word)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&word);
    bytes.insert(bytes.end(), p, p + 4);
}

void AppendString(std::vector<uint8_t>& bytes, const std::string& text)
{
    Append(bytes, uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4)
        bytes.push_back(0);
}

// A clip of the type with those bindings whose stored form holds an empty muscle clip, ready
// for its curves. The stored form holds a muscle clip only when its stored size says so: the
// clip is written once without one, its size field set, and read back into the clip that is
// kept, whose muscle clip then gets the samples.
AnimationClip* MakeMuscleClip(const char* name, int type, const std::vector<GenericBinding>& bindings)
{
    AnimationClip* source = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
    source->SetName(name);
    source->SetAnimationType(type);
    source->GetBindingConstant().genericBindings.assign(bindings.begin(), bindings.end());
    std::vector<uint8_t> bytes;
    WriteObjectToMemory(*source, bytes, 0);
    DeleteObjectNow(source);
    // The name, the clip type, the two flags, six empty curve lists, the sample rate, the wrap
    // mode and the bounds come before the muscle clip's size.
    const size_t sizeField = 4 + ((std::strlen(name) + 3) & ~size_t(3)) + 4 + 4 + 6 * 4 + 4 + 4 + 24;
    if (bytes.size() < sizeField + 4)
        return nullptr;
    std::memcpy(bytes.data() + sizeField, &kMuscleClipReservation, 4);
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kDidCreateFromCode);
    motivo::ClipMuscleConstant* muscle = ReadObjectBytes(bytes, *clip) ? clip->GetRuntimeAsset() : nullptr;
    if (muscle == nullptr)
    {
        DeleteObjectNow(clip);
        return nullptr;
    }
    if (muscle->m_Clip.Get() == nullptr)
        muscle->m_Clip.Set(new (clip->GetClipAllocator().Allocate(sizeof(motivo::Clip), alignof(motivo::Clip))) motivo::Clip());
    return clip;
}

// A generic clip of the animator's own rotation about z, sampled densely from the tilt function
// over its length and looping.
AnimationClip* MakeTiltClip(const char* name, float seconds, float (*tilt)(float))
{
    GenericBinding rotation;
    rotation.path = 0;
    rotation.attribute = kRotationAttribute;
    rotation.classID = kTransformClass;
    AnimationClip* clip = MakeMuscleClip(name, 2, {rotation});
    if (clip == nullptr)
        return nullptr;
    motivo::ClipMuscleConstant* muscle = clip->GetRuntimeAsset();
    motivo::memory::Allocator& allocator = clip->GetClipAllocator();
    motivo::Clip* curves = muscle->m_Clip.Get();
    const int frames = int(std::lround(seconds * kSampleRate)) + 1;
    float* samples = motivo::memory::AllocateArray<float>(allocator, size_t(frames) * 4);
    for (int f = 0; f < frames; ++f)
    {
        const float half = tilt(float(f) / kSampleRate) * 3.14159265f / 360.0f;
        const float q[4] = {0.0f, 0.0f, std::sin(half), std::cos(half)};
        std::memcpy(samples + 4 * f, q, sizeof(q));
    }
    curves->m_DenseClip.m_FrameCount = frames;
    curves->m_DenseClip.m_CurveCount = 4;
    curves->m_DenseClip.m_SampleRate = kSampleRate;
    curves->m_DenseClip.m_BeginTime = 0.0f;
    curves->m_DenseClip.m_SampleArraySize = uint32_t(frames) * 4;
    curves->m_DenseClip.m_SampleArray.Set(samples);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = seconds;
    muscle->m_LoopTime = true;
    return clip;
}

float Upright(float) { return 0.0f; }

motivo::TransitionConstant* ExitTransition(motivo::memory::Allocator& allocator, uint32_t destination, float exitTime, float duration)
{
    motivo::ConditionConstant* condition = new (allocator.Allocate(sizeof(motivo::ConditionConstant), 4)) motivo::ConditionConstant();
    condition->m_ConditionMode = 5; // exit time
    condition->m_ExitTime = exitTime;
    auto* links = static_cast<OffsetPtr<motivo::ConditionConstant>*>(allocator.Allocate(sizeof(OffsetPtr<motivo::ConditionConstant>), 8));
    new (links) OffsetPtr<motivo::ConditionConstant>();
    links->Set(condition);
    motivo::TransitionConstant* transition = new (allocator.Allocate(sizeof(motivo::TransitionConstant), 4)) motivo::TransitionConstant();
    transition->m_ConditionConstantArray.Set(links);
    transition->m_ConditionConstantCount = 1;
    transition->m_DestinationState = destination;
    transition->m_TransitionDuration = duration;
    transition->m_Atomic = true;
    return transition;
}

// One layer, "Base Layer": "Swing" (clip 0, the default state) and "Rest" (clip 1).
motivo::ControllerConstant* BuildSignConstant(motivo::memory::Allocator& allocator)
{
    const uint32_t kind = motivo::kFloatType;
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(&kind, 0, allocator);
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    const motivo::BlendTreeConstant* swingTree = motivo::CreateSingleClipBlendTree(0, allocator);
    const motivo::BlendTreeConstant* restTree = motivo::CreateSingleClipBlendTree(1, allocator);
    const motivo::TransitionConstant* toRest = ExitTransition(allocator, 1, kSwingExitTime, kSwingFade);
    const motivo::TransitionConstant* toSwing = ExitTransition(allocator, 0, 1.0f, 0.0f);
    const motivo::StateConstant* states[] = {
        motivo::CreateStateConstant(&toRest, 1, Hash("Swing"), Hash("Base Layer.Swing"), 0, 1.0f, 0.0f, false, true, false, &swingTree, 1,
                                    allocator),
        motivo::CreateStateConstant(&toSwing, 1, Hash("Rest"), Hash("Base Layer.Rest"), 0, 1.0f, 0.0f, false, true, false, &restTree, 1,
                                    allocator),
    };
    motivo::StateMachineConstant* machine = motivo::CreateStateMachineConstant(states, 2, 0, nullptr, 0, 1, allocator);
    motivo::LayerConstant* layer = motivo::BuildLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    layer->m_Binding = Hash("Base Layer");
    return motivo::BuildControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

// The controller's stored form (name, constant size, constant, names, clips), read into the
// controller that is kept.
AnimatorController* MakeStoredController(const char* name, motivo::ControllerConstant* (*build)(motivo::memory::Allocator&),
                                         const std::vector<std::string>& nameList, const std::vector<Object*>& clips)
{
    motivo::memory::ChainedAllocator constants(8192);
    motivo::ControllerConstant* constant = build(constants);
    if (constant == nullptr)
        return nullptr;
    std::vector<uint8_t> bytes;
    AppendString(bytes, name);
    Append(bytes, 8192);
    motivo::ControllerConstantField field{&constant, &constants};
    const std::vector<uint8_t> stored = WriteRecordBytes(field);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    std::map<uint32_t, std::string> names;
    for (const std::string& text : nameList)
        names.emplace(Hash(text.c_str()), text);
    Append(bytes, uint32_t(names.size()));
    for (const auto& [id, text] : names)
    {
        Append(bytes, id);
        AppendString(bytes, text);
    }
    Append(bytes, uint32_t(clips.size()));
    for (Object* clip : clips)
        Append(bytes, uint32_t(clip->GetInstanceID())), Append(bytes, 0);
    AnimatorController* controller = CreateObjectFromCode<AnimatorController>(kDidCreateFromCode);
    if (!ReadObjectBytes(bytes, *controller) || controller->GetAsset() == nullptr || controller->GetAnimationClips().size() != clips.size())
    {
        DeleteObjectNow(controller);
        return nullptr;
    }
    return controller;
}
} // namespace

float DemoSignSwingTilt(float seconds)
{
    return -kSwingDegrees * std::cos(3.14159265f * seconds * 2.0f / kSwingSeconds);
}

void CollectDemoSignAnimatorAssets(const DemoSignAnimatorAssets& sign, std::vector<Object*>& assets)
{
    assets.insert(assets.end(), sign.clips.begin(), sign.clips.end());
    assets.push_back(sign.controller);
}

DemoSignAnimatorAssets MakeDemoSignAnimatorAssets(std::string* error)
{
    DemoSignAnimatorAssets assets;
    if (!IsClassRegistered(AnimatorController::kClassID) || !IsClassRegistered(AnimationClip::kClassID))
        return assets;
    for (AnimationClip* clip : {MakeTiltClip("SignSwing", kSwingSeconds, &DemoSignSwingTilt), MakeTiltClip("SignRest", kRestSeconds, &Upright)})
        if (clip != nullptr)
            assets.clips.push_back(clip);
    if (assets.clips.size() == 2)
        assets.controller = MakeStoredController("Sign", &BuildSignConstant,
                                                 {"Base Layer", "Swing", "Rest", "Base Layer.Swing", "Base Layer.Rest"}, assets.clips);
    if (assets.controller == nullptr && error != nullptr)
        *error = "the sign's animator clips or controller do not read back";
    return assets;
}

AnimationClip* MakeDemoTiltClip(const char* name, float seconds, float (*tilt)(float))
{
    return MakeTiltClip(name, seconds, tilt);
}

AnimationClip* MakeDemoMuscleClip(const char* name, int type, const std::vector<GenericBinding>& bindings)
{
    return MakeMuscleClip(name, type, bindings);
}

AnimatorController* MakeDemoStoredController(const char* name, motivo::ControllerConstant* (*build)(motivo::memory::Allocator&),
                                             const std::vector<std::string>& names, const std::vector<Object*>& clips)
{
    return MakeStoredController(name, build, names, clips);
}
