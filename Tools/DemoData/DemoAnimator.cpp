#include "DemoData/DemoAnimator.h"

#include "DemoData/ContentFields.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimatorController.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Controller/ControllerTransfer.h"
#include "Motivo/Human/HumanNames.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include "Foundation/Utilities/Crc32.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Transfer/BinaryWriteTransfer.h"
#include "Transfer/Cache/MemoryCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <new>

const char kDemoSignAnimatorContentFile[] = "SignAnimator.yaml";
const char kDemoSpectatorAnimatorContentFile[] = "SpectatorAnimator.yaml";

namespace
{
constexpr float kSampleRate = 30.0f;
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
AnimationClip* MakeTiltClip(const char* name, float seconds, const std::function<float(float)>& tilt)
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

// ---- The sign's animator file: its clips and its controller by name, read into a description the
// compiler below turns into the controller's constant.

// One mapping of the file, read key by key: each value of the kind and range asked, a key the
// mapping's kind does not have, or a required one it lacks, stopping the read with its place.
class Entry
{
public:
    Entry(const ContentNode& node, std::string what, std::string* error) : m_Node(node), m_What(std::move(what)), m_Error(error) {}

    bool Keys(std::initializer_list<const char*> known) const
    {
        return CheckContentMapping(m_Node, known, m_What, m_Error);
    }
    // The value of a required key, with its place; null (the fault set) when it is not given.
    const ContentNode* Need(const char* key) const
    {
        const ContentNode* value = m_Node.Get(key);
        if (value == nullptr || value->kind == ContentNode::kNull)
            ContentFaultAt(m_Error, m_Node.mark, m_What + " needs its '" + key + "'");
        return value != nullptr && value->kind != ContentNode::kNull ? value : nullptr;
    }
    bool Text(const char* key, std::string& out, bool required = true) const
    {
        const ContentNode* value = m_Node.Get(key);
        return (value == nullptr && !required) || ReadContentName(value, m_Node.mark, Named(key), out, m_Error);
    }
    // A number from low to high; a key not given keeps `out` unless it is required.
    bool Number(const char* key, float& out, float low, float high, bool required) const
    {
        const ContentNode* value = m_Node.Get(key);
        return (value == nullptr && !required) || ReadContentFloatIn(value, m_Node.mark, Named(key), low, high, out, m_Error);
    }
    // A required number above 0 and at most `high`.
    bool Positive(const char* key, float& out, float high) const
    {
        if (!Number(key, out, 0.0f, high, true))
            return false;
        return out > 0.0f || ContentFaultAt(m_Error, m_Node.Get(key)->mark, Named(key) + " is not above 0");
    }
    bool Flag(const char* key, bool& out) const
    {
        const ContentNode* value = m_Node.Get(key);
        if (value == nullptr)
            return true;
        if (value->kind != ContentNode::kScalar || (value->text != "true" && value->text != "false"))
            return ContentFaultAt(m_Error, value->mark, "'" + std::string(key) + "' of " + m_What + " is true or false");
        out = value->text == "true";
        return true;
    }
    // The items of a list key (none when it is not given).
    bool List(const char* key, const std::vector<ContentNode>*& out, bool required) const
    {
        static const std::vector<ContentNode> none;
        out = &none;
        const ContentNode* value = m_Node.Get(key);
        if ((value == nullptr || value->kind == ContentNode::kNull) && !required)
            return true;
        if ((value = Need(key)) == nullptr)
            return false;
        if (value->kind != ContentNode::kList)
            return ContentFaultAt(m_Error, value->mark, "'" + std::string(key) + "' of " + m_What + " is a list");
        out = &value->items;
        return true;
    }
    const ContentNode& Node() const { return m_Node; }

private:
    std::string Named(const char* key) const { return "'" + std::string(key) + "' of " + m_What; }

    const ContentNode& m_Node;
    std::string m_What;
    std::string* m_Error;
};

constexpr float kLargest = std::numeric_limits<float>::max();
// A bound against a mistyped length: a stored clip's samples are read into as many blocks as they
// need, so it is no limit of the stored form.
constexpr float kLongestClip = 20.0f;

struct ClipSource
{
    std::string name;
    float length = 0.0f;
    std::function<float(float)> tilt;
    // A human clip (`human:`) instead: its values, for its procedure.
    bool isHuman = false;
    DemoHumanClip human;
};

// A clip's tilt (degrees about z at a time) by the name of the procedure that gives it and its
// parameters: "Swing" (`degrees`, `seconds`: from -degrees at 0 through degrees at half the
// period and back) and "Upright" (0 throughout).
bool ReadTilt(const ContentNode& node, const std::string& clip, std::function<float(float)>& out, std::string* error)
{
    const Entry tilt(node, "the tilt of clip '" + clip + "'", error);
    std::string procedure;
    if (node.kind != ContentNode::kMap)
        return ContentFaultAt(error, node.mark, "the tilt of clip '" + clip + "' is a mapping naming its procedure");
    if (!tilt.Text("procedure", procedure))
        return false;
    if (procedure == "Upright")
    {
        if (!tilt.Keys({"procedure"}))
            return false;
        out = [](float) { return 0.0f; };
        return true;
    }
    if (procedure == "Swing")
    {
        float degrees = 0.0f, seconds = 0.0f;
        if (!tilt.Keys({"procedure", "degrees", "seconds"}) || !tilt.Number("degrees", degrees, -180.0f, 180.0f, true) ||
            !tilt.Positive("seconds", seconds, kLargest))
            return false;
        out = [degrees, seconds](float t) { return -degrees * std::cos(3.14159265f * t * 2.0f / seconds); };
        return true;
    }
    return ContentFaultAt(error, node.Get("procedure")->mark, "the tilt of clip '" + clip + "' names no procedure '" + procedure + "' (the builder's are Swing and Upright)");
}

// A human clip's values (`human:`): the procedure that samples it by name, its sample rate, the
// body's sway, the muscles' shakes a second, each muscle by its name with its value and its
// shake's amplitude, and the muscle clip's settings (false when left out).
bool ReadHumanClip(const ContentNode& node, const DemoHumanClipProcedures& procedures, DemoHumanClip& clip, std::string* error)
{
    const std::string what = "human clip '" + clip.name + "'";
    if (node.kind != ContentNode::kMap)
        return ContentFaultAt(error, node.mark, "the 'human' of clip '" + clip.name + "' is a mapping naming its procedure");
    const Entry entry(node, what, error);
    if (!CheckContentKeys(node,
                          {"procedure", "sample-rate", "sway", "shakes-per-second", "muscles", "loop-time", "keep-original-orientation",
                           "keep-original-position-xz", "loop-blend-orientation", "loop-blend-position-y", "loop-blend-position-xz"},
                          what, error) ||
        !entry.Text("procedure", clip.procedure))
        return false;
    if (procedures.count(clip.procedure) == 0)
    {
        std::string known;
        for (const auto& [name, make] : procedures)
            known += (known.empty() ? "" : ", ") + name;
        return ContentFaultAt(error, node.Get("procedure")->mark,
                     what + " names no procedure '" + clip.procedure + "' (the builder's: " + known + ")");
    }
    const std::vector<ContentNode>* muscles = nullptr;
    if (!entry.Number("sample-rate", clip.sampleRate, 1.0f, 120.0f, true) || !entry.Number("sway", clip.sway, -1.0f, 1.0f, true) ||
        !entry.Number("shakes-per-second", clip.shakesPerSecond, 0.0f, 30.0f, true) ||
        !entry.List("muscles", muscles, true) || !entry.Flag("loop-time", clip.loopTime) ||
        !entry.Flag("keep-original-orientation", clip.keepOriginalOrientation) ||
        !entry.Flag("keep-original-position-xz", clip.keepOriginalPositionXZ) || !entry.Flag("loop-blend-orientation", clip.loopBlendOrientation) ||
        !entry.Flag("loop-blend-position-y", clip.loopBlendPositionY) || !entry.Flag("loop-blend-position-xz", clip.loopBlendPositionXZ))
        return false;
    for (const ContentNode& item : *muscles)
    {
        const std::string each = "a muscle of clip '" + clip.name + "'";
        std::string name;
        if (!CheckContentKeys(item, {"muscle", "value", "amplitude"}, each, error) || !Entry(item, each, error).Text("muscle", name))
            return false;
        DemoHumanClip::Muscle muscle;
        muscle.muscle = -1;
        for (int m = 0; m < motivo::kHumanMuscleCount && muscle.muscle < 0; ++m)
            if (name == motivo::HumanMuscleName(m))
                muscle.muscle = m;
        if (muscle.muscle < 0)
            return ContentFaultAt(error, item.Get("muscle")->mark, "clip '" + clip.name + "' moves no body muscle '" + name + "'");
        for (const DemoHumanClip::Muscle& other : clip.muscles)
            if (other.muscle == muscle.muscle)
                return ContentFaultAt(error, item.Get("muscle")->mark, "clip '" + clip.name + "' moves muscle '" + name + "' twice");
        const Entry named(item, "muscle '" + name + "' of clip '" + clip.name + "'", error);
        if (!named.Number("value", muscle.value, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(), true) ||
            !named.Number("amplitude", muscle.amplitude, 0.0f, 10.0f, false))
            return false;
        clip.muscles.push_back(muscle);
    }
    return true;
}

struct TransitionSource
{
    uint32_t destination = 0;
    float exitTime = 0.0f;
    float duration = 0.0f;
};

struct StateSource
{
    std::string name;
    uint32_t clip = 0;
    bool loop = true;
    float speed = 1.0f;
    std::string tag;
    std::vector<TransitionSource> transitions;
    bool footIK = false; // inverse kinematics on the feet (a human clip's foot goals)
};

struct LayerSource
{
    std::string name;
    float weight = 0.0f;
    uint32_t defaultState = 0;
    std::vector<StateSource> states;
    bool wholeBody = false; // the layer writes the whole human pose
};

struct ControllerSource
{
    std::string name;
    std::vector<std::pair<std::string, uint32_t>> parameters; // name, value type
    std::vector<LayerSource> layers;
};

// The index of the entry of that name, with the fault at `at` when none has it.
template<class T> bool IndexOf(const std::vector<T>& entries, const std::string& name, const ContentMark& at, const std::string& fault, uint32_t& out,
                              std::string* error)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return out = uint32_t(i), true;
    return ContentFaultAt(error, at, fault);
}

bool ReadLayer(const ContentNode& node, const std::vector<ClipSource>& clips, LayerSource& layer, std::string* error)
{
    const Entry entry(node, "a layer", error);
    if (!entry.Keys({"name", "weight", "default-state", "states", "whole-body"}) || !entry.Text("name", layer.name))
        return false;
    const Entry named(node, "layer '" + layer.name + "'", error);
    const std::vector<ContentNode>* states = nullptr;
    std::string defaultState;
    if (!named.Number("weight", layer.weight, 0.0f, 1.0f, false) || !named.Flag("whole-body", layer.wholeBody) ||
        !named.Text("default-state", defaultState) ||
        !named.List("states", states, true))
        return false;
    // The states first, so a transition may name a later one.
    for (const ContentNode& item : *states)
    {
        StateSource state;
        std::string clip;
        const Entry each(item, "a state of layer '" + layer.name + "'", error);
        if (!each.Keys({"name", "clip", "loop", "speed", "tag", "transitions", "foot-ik"}) || !each.Text("name", state.name))
            return false;
        const Entry stated(item, "state '" + state.name + "' of layer '" + layer.name + "'", error);
        uint32_t same = 0;
        if (IndexOf(layer.states, state.name, item.mark, "", same, nullptr))
            return ContentFaultAt(error, item.Get("name")->mark, "layer '" + layer.name + "' has two states named '" + state.name + "'");
        if (!stated.Text("clip", clip) ||
            !IndexOf(clips, clip, item.Get("clip")->mark, "state '" + state.name + "' names no clip '" + clip + "' of the file", state.clip, error) ||
            !stated.Flag("loop", state.loop) || !stated.Number("speed", state.speed, -kLargest, kLargest, false) ||
            !stated.Text("tag", state.tag, false) || !stated.Flag("foot-ik", state.footIK))
            return false;
        layer.states.push_back(std::move(state));
    }
    if (!IndexOf(layer.states, defaultState, node.Get("default-state")->mark,
                 "layer '" + layer.name + "' has no state '" + defaultState + "' to start in", layer.defaultState, error))
        return false;
    for (size_t s = 0; s < states->size(); ++s)
    {
        StateSource& state = layer.states[s];
        const std::vector<ContentNode>* transitions = nullptr;
        if (!Entry((*states)[s], "state '" + state.name + "'", error).List("transitions", transitions, false))
            return false;
        for (const ContentNode& item : *transitions)
        {
            // Conditions are the exit time only: the transition leaves once the state has played
            // that many times its length.
            const Entry each(item, "a transition of state '" + state.name + "'", error);
            TransitionSource transition;
            std::string to;
            if (!each.Keys({"to", "exit-time", "duration"}) || !each.Text("to", to) ||
                !IndexOf(layer.states, to, item.Get("to")->mark, "the transition of state '" + state.name + "' goes to no state '" + to + "' of layer '" + layer.name + "'",
                         transition.destination, error) ||
                !each.Number("exit-time", transition.exitTime, 0.0f, kLargest, true) ||
                !each.Number("duration", transition.duration, 0.0f, kLargest, true))
                return false;
            state.transitions.push_back(transition);
        }
    }
    return true;
}

// An animator file. Its clips are tilt clips (`tilt:`), or human clips (`human:`) when `procedures`
// has the builder's human clip procedures (the spectator's file).
bool ReadAnimatorFile(const std::string& path, const DemoHumanClipProcedures& procedures, std::vector<ClipSource>& clips, ControllerSource& controller,
                      std::string* error)
{
    ContentNode root;
    if (!ReadContentFile(path, root, error))
        return false;
    const Entry file(root, "an animator file", error);
    const std::vector<ContentNode>* clipItems = nullptr;
    const ContentNode* controllerNode = nullptr;
    if (!file.Keys({"clips", "controller"}) || !file.List("clips", clipItems, true) || (controllerNode = file.Need("controller")) == nullptr)
        return false;
    for (const ContentNode& item : *clipItems)
    {
        ClipSource clip;
        const Entry each(item, "a clip", error);
        const ContentNode* tilt = nullptr;
        uint32_t same = 0;
        // A clip is a tilt clip, or a human clip in a file whose clips the builder's human
        // procedures make.
        clip.isHuman = !procedures.empty();
        if (!each.Keys({"name", "length", clip.isHuman ? "human" : "tilt"}) || !each.Text("name", clip.name))
            return false;
        if (IndexOf(clips, clip.name, item.mark, "", same, nullptr))
            return ContentFaultAt(error, item.Get("name")->mark, "two clips are named '" + clip.name + "'");
        const Entry named(item, "clip '" + clip.name + "'", error);
        if (!named.Positive("length", clip.length, kLongestClip))
            return false;
        clip.human.name = clip.name;
        clip.human.length = clip.length;
        if (clip.isHuman ? (tilt = named.Need("human")) == nullptr || !ReadHumanClip(*tilt, procedures, clip.human, error)
                         : (tilt = named.Need("tilt")) == nullptr || !ReadTilt(*tilt, clip.name, clip.tilt, error))
            return false;
        clips.push_back(std::move(clip));
    }
    const Entry entry(*controllerNode, "the controller", error);
    const std::vector<ContentNode>* parameters = nullptr;
    const std::vector<ContentNode>* layers = nullptr;
    if (!entry.Keys({"name", "parameters", "layers"}) || !entry.Text("name", controller.name) || !entry.List("parameters", parameters, false) ||
        !entry.List("layers", layers, true))
        return false;
    for (const ContentNode& item : *parameters)
    {
        static const std::pair<const char*, uint32_t> kTypes[] = {
            {"float", motivo::kFloatType}, {"bool", motivo::kBoolType}, {"int", motivo::kIntType}, {"trigger", motivo::kTriggerType}};
        const Entry each(item, "a parameter", error);
        std::string name, type;
        if (!each.Keys({"name", "type"}) || !each.Text("name", name) || !each.Text("type", type))
            return false;
        for (const auto& [other, kind] : controller.parameters)
            if (other == name)
                return ContentFaultAt(error, item.Get("name")->mark, "two parameters are named '" + name + "'");
        const auto* known = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& t) { return type == t.first; });
        if (known == std::end(kTypes))
            return ContentFaultAt(error, item.Get("type")->mark, "parameter '" + name + "' has no type '" + type + "' (float, bool, int or trigger)");
        controller.parameters.emplace_back(name, known->second);
    }
    for (const ContentNode& item : *layers)
    {
        LayerSource layer;
        uint32_t same = 0;
        if (!ReadLayer(item, clips, layer, error))
            return false;
        if (IndexOf(controller.layers, layer.name, item.mark, "", same, nullptr))
            return ContentFaultAt(error, item.Get("name")->mark, "two layers are named '" + layer.name + "'");
        controller.layers.push_back(std::move(layer));
    }
    if (controller.layers.empty())
        return ContentFaultAt(error, controllerNode->mark, "the controller needs a layer");
    return true;
}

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

// The controller's constant: its parameters by name, then each layer's state machine (each
// state's single-clip tree, its transitions, the states), then the layers, each over its own
// state machine. IDs are the names' hashes, a state's path "Layer.State".
motivo::ControllerConstant* CompileController(const ControllerSource& source, motivo::memory::Allocator& allocator)
{
    std::vector<uint32_t> kinds(1, motivo::kFloatType);
    kinds.resize(std::max<size_t>(1, source.parameters.size()));
    for (size_t i = 0; i < source.parameters.size(); ++i)
        kinds[i] = source.parameters[i].second;
    motivo::ValueArrayConstant* values = motivo::BuildValueArrayConstant(kinds.data(), uint32_t(source.parameters.size()), allocator);
    if (values == nullptr)
        return nullptr;
    for (size_t i = 0; i < source.parameters.size(); ++i)
        values->m_ValueArray.Get()[i].m_ID = Hash(source.parameters[i].first.c_str());
    motivo::ValueArray* defaults = motivo::BuildValueArray(*values, allocator);
    std::vector<motivo::StateMachineConstant*> machines;
    for (const LayerSource& layer : source.layers)
    {
        std::vector<const motivo::BlendTreeConstant*> trees;
        for (const StateSource& state : layer.states)
            trees.push_back(motivo::CreateSingleClipBlendTree(state.clip, allocator));
        std::vector<std::vector<const motivo::TransitionConstant*>> transitions;
        for (const StateSource& state : layer.states)
        {
            transitions.emplace_back();
            for (const TransitionSource& t : state.transitions)
                transitions.back().push_back(ExitTransition(allocator, t.destination, t.exitTime, t.duration));
        }
        std::vector<const motivo::StateConstant*> states;
        for (size_t s = 0; s < layer.states.size(); ++s)
        {
            const StateSource& state = layer.states[s];
            const std::string path = layer.name + "." + state.name;
            if (trees[s] == nullptr)
                return nullptr;
            states.push_back(motivo::CreateStateConstant(transitions[s].empty() ? nullptr : transitions[s].data(), uint32_t(transitions[s].size()),
                                                         Hash(state.name.c_str()), Hash(path.c_str()), state.tag.empty() ? 0 : Hash(state.tag.c_str()),
                                                         state.speed, 0.0f, state.footIK, state.loop, false, &trees[s], 1, allocator));
        }
        machines.push_back(motivo::CreateStateMachineConstant(states.data(), uint32_t(states.size()), layer.defaultState, nullptr, 0, 1, allocator));
        if (defaults == nullptr || machines.back() == nullptr)
            return nullptr;
    }
    std::vector<motivo::LayerConstant*> layers;
    for (size_t i = 0; i < source.layers.size(); ++i)
    {
        layers.push_back(motivo::BuildLayerConstant(uint32_t(i), 0, allocator));
        if (layers.back() == nullptr)
            return nullptr;
        if (source.layers[i].wholeBody)
        {
            // The body root, the goals and every muscle of the body and the hands.
            layers.back()->m_BodyMask.word0 = 0xFFFFFFFFu;
            layers.back()->m_BodyMask.word1 = 0x07FFFFFFu;
        }
        layers.back()->m_DefaultWeight = source.layers[i].weight;
        layers.back()->m_Binding = Hash(source.layers[i].name.c_str());
    }
    return motivo::BuildControllerConstant(uint32_t(layers.size()), layers.data(), uint32_t(machines.size()), machines.data(), values, defaults,
                                           allocator);
}

// The names behind the constant's IDs: the layers', the states' and their paths, the tags and the
// parameters'.
std::vector<std::string> ControllerNames(const ControllerSource& source)
{
    std::vector<std::string> names;
    for (const LayerSource& layer : source.layers)
    {
        names.push_back(layer.name);
        for (const StateSource& state : layer.states)
        {
            names.push_back(state.name);
            names.push_back(layer.name + "." + state.name);
            if (!state.tag.empty())
                names.push_back(state.tag);
        }
    }
    for (const auto& [name, kind] : source.parameters)
        names.push_back(name);
    return names;
}

// The controller's stored form (name, constant size, constant, names, clips), read into the
// controller that is kept.
AnimatorController* MakeStoredController(const char* name, const std::function<motivo::ControllerConstant*(motivo::memory::Allocator&)>& build,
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

void CollectDemoSignAnimatorAssets(const DemoSignAnimatorAssets& sign, std::vector<Object*>& assets)
{
    assets.insert(assets.end(), sign.clips.begin(), sign.clips.end());
    assets.push_back(sign.controller);
}

DemoSignAnimatorAssets MakeDemoSignAnimatorAssets(const std::string& contentFolder, std::string* error)
{
    DemoSignAnimatorAssets assets;
    if (!IsClassRegistered(AnimatorController::kClassID) || !IsClassRegistered(AnimationClip::kClassID))
        return assets;
    std::vector<ClipSource> clips;
    ControllerSource controller;
    if (!ReadAnimatorFile(contentFolder + "/" + kDemoSignAnimatorContentFile, {}, clips, controller, error))
        return assets;
    for (const ClipSource& clip : clips)
        if (AnimationClip* made = MakeTiltClip(clip.name.c_str(), clip.length, clip.tilt))
            assets.clips.push_back(made);
    if (assets.clips.size() == clips.size())
        assets.controller = MakeStoredController(
            controller.name.c_str(), [&](motivo::memory::Allocator& allocator) { return CompileController(controller, allocator); },
            ControllerNames(controller), assets.clips);
    if (assets.controller == nullptr)
        if (error != nullptr)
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

bool MakeDemoHumanAnimator(const std::string& path, const DemoHumanClipProcedures& procedures, std::vector<Object*>& clips,
                           AnimatorController*& controller, std::string* error)
{
    std::vector<ClipSource> sources;
    ControllerSource source;
    if (!ReadAnimatorFile(path, procedures, sources, source, error))
        return false;
    for (const ClipSource& clip : sources)
    {
        AnimationClip* made = procedures.at(clip.human.procedure)(clip.human, error);
        if (made == nullptr)
            return false;
        clips.push_back(made);
    }
    controller = MakeStoredController(
        source.name.c_str(), [&](motivo::memory::Allocator& allocator) { return CompileController(source, allocator); }, ControllerNames(source), clips);
    if (controller == nullptr && error != nullptr)
        *error = "the controller of " + path + " does not read back";
    return controller != nullptr;
}
