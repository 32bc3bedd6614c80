/*
 * Resolves animation bindings, given as hashes, to something a curve can write: a game object's
 * active state, a float or boolean field, or a custom binding. Field lookups use sorted tables of
 * hashed field paths, made from an object's type tree at the first bind and cached per class ID or
 * per script class. The registry owns these tables, while a finished BoundGenericValue holds its
 * target directly and does not point into them. The free functions at the end read and write
 * through such a value by its kind. Start-up and clean-up are registered with the runtime, and a
 * global callback drops the script tables.
 */
#include "AnimationBinding/AnimationBinding.h"
#include "AnimationBinding/MonoBehaviourPropertyBinding.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Crc32.h"
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/ScriptFieldTargets.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const int kGameObjectClass = 1;
const int kAnimatorClass = 95;
const int kScriptBehaviourClass = 114;
const int kScriptAssetClass = 115;
// A field whose meta flag has this bit gets no table entry of its own.
const uint32_t kMetaNotAnimatable = 0x800000u;
// Marks a UInt8 field that stands for a boolean; without the bit a UInt8 is not animated.
const uint32_t kMetaBooleanByte = 0x100u;

// Returns the running state without finishing it, so that a caller can append more text.
uint32_t HashText(uint32_t state, const char* text) { return Crc32Update(state, text, std::strlen(text)); }

// The script object a binding names, only when it is one (class 115 or derived).
Object* ResolveScriptAsset(int instanceID) { return instanceID ? ResolveInstanceID(instanceID, kScriptAssetClass) : nullptr; }

// The first behaviour of the game object that runs the binding's script; null without one.
Object* FindScriptBehaviour(GameObject& gameObject, const GenericBinding& binding)
{
    // Without an installed script host, or when the instance ID resolves to no script asset, the
    // result is null and binding fails.
    IScriptFieldTargets* scripts = GetScriptFieldTargets();
    Object* script = ResolveScriptAsset(binding.script);
    return scripts && script ? scripts->FindBehaviourWithScript(gameObject, script) : nullptr;
}

// Collects the animatable fields below node: each child continues node's running checksum
// state with "." and its name (a top-level field starts afresh).
void CollectAnimatedFields(const TypeTree& node, uint32_t parentState, bool topLevel, const uint8_t* managedInstance, size_t instanceSize,
                           std::vector<AnimatedProperty>& out)
{
    for (const TypeTree& child : node.m_Children)
    {
        // A field x below m_Pos is hashed as "m_Pos.x". The parent's unfinished state is carried
        // on, so the path string never has to be built.
        uint32_t state = topLevel ? Crc32Begin() : Crc32Update(parentState, ".", 1);
        state = HashText(state, child.m_Name.c_str());
        int32_t offset = -1;
        if (managedInstance)
        {
            // Script fields have addresses, not offsets. With a 16-byte instance, a field at start
            // + 4 gets offset 4, and one at start + 16 keeps -1 and is dropped. The comparison
            // with the start comes before the subtraction, which would otherwise wrap to a huge
            // size.
            const uint8_t* direct = static_cast<const uint8_t*>(child.m_DirectPtr);
            if (direct && direct >= managedInstance && size_t(direct - managedInstance) < instanceSize)
                offset = int32_t(direct - managedInstance);
        }
        else
            offset = child.m_ByteOffset;
        int32_t kind = kUnboundValue;
        if (child.m_Type == "float")
            kind = kBoundFloatField;
        else if (child.m_Type == "bool" || (child.m_Type == "UInt8" && (child.m_MetaFlag & kMetaBooleanByte)))
            kind = kBoundBoolField;
        // Finishing the checksum yields the attribute hash but leaves state as it was, so the
        // children below can still continue from it.
        if (kind != kUnboundValue && offset != -1 && !(child.m_MetaFlag & kMetaNotAnimatable))
            out.push_back({Crc32End(state), offset, kind});
        // Descends whether or not this node was added: a vector is not animatable itself, but its
        // float members are.
        CollectAnimatedFields(child, state, false, managedInstance, instanceSize, out);
    }
}

// Plain function around the member call, because the global callback list needs a function
// pointer, and the same one again for removal.
void ReleaseInstalledScriptTables() { GetAnimationBindingRegistry().ReleaseScriptPropertyTables(); }
} // namespace

// ---- Registry

AnimationBindingRegistry::AnimationBindingRegistry()
    : m_ActiveAttribute(ComputeAnimationHash("m_IsActive"))
{
}

AnimationBindingRegistry::~AnimationBindingRegistry() { ReleaseAllPropertyTables(); }

IAnimationBinding* AnimationBindingRegistry::GetCustomBinding(int customType) const
{
    // A type outside the array gives null. Slot 0 is never filled, since RegisterAnimationBinding
    // refuses type 0.
    return customType >= 0 && customType < kCustomTypeCount ? m_CustomBindings[customType] : nullptr;
}

const AnimatedPropertyTable* AnimationBindingRegistry::GetClassTable(int classID) const
{
    // Looks up without building; the table appears with the first successful component lookup in
    // BindComponentProperty.
    return classID >= 0 && classID < kClassTableCount ? m_ClassTables[classID] : nullptr;
}

void AnimationBindingRegistry::ReleaseScriptPropertyTables()
{
    // Values bound earlier do not refer to these blocks, because FindAnimatedProperty copies the
    // offset and kind out of the entry.
    for (AnimatedPropertyTable* table : m_ScriptTables)
        FreeAnimatedPropertyTable(table);
    m_ScriptTables.ClearAndFreeStorage();
}

void AnimationBindingRegistry::ReleaseAllPropertyTables()
{
    ReleaseScriptPropertyTables();
    // Taken by reference so that the slot itself is cleared. The registry's destructor runs this
    // again after DestroyAnimationBindingRegistry, and a stale pointer would then be freed twice.
    for (AnimatedPropertyTable*& table : m_ClassTables)
    {
        FreeAnimatedPropertyTable(table);
        table = nullptr;
    }
}

AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    // Created at the first call and destroyed at program exit, which is why the clean-up function
    // releases the tables explicitly instead of waiting for the destructor.
    static AnimationBindingRegistry registry;
    return registry;
}

void CreateAnimationBindingRegistry()
{
    RegisterMonoBehaviourPropertyBinding(GetAnimationBindingRegistry());
    AddGlobalCallback(kGlobalCallbackAnimation, &ReleaseInstalledScriptTables);
}

void DestroyAnimationBindingRegistry()
{
    // Undoes the start-up steps in reverse order, then frees the tables, by which time the
    // callback can no longer reach the registry.
    RemoveGlobalCallback(kGlobalCallbackAnimation, &ReleaseInstalledScriptTables);
    UnregisterMonoBehaviourPropertyBinding(GetAnimationBindingRegistry());
    GetAnimationBindingRegistry().ReleaseAllPropertyTables();
}

void ReleaseScriptPropertyTables() { ReleaseInstalledScriptTables(); }

static RegisterRuntimeInitializeAndCleanup s_AnimationBindingRegistryCallbacks(CreateAnimationBindingRegistry, DestroyAnimationBindingRegistry);

void RegisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType, IAnimationBinding* binding)
{
    // Zero is refused because BindFloatCurve reads customType 0 as a plain field binding.
    if (customType <= 0 || customType >= AnimationBindingRegistry::kCustomTypeCount)
    {
        ErrorString("Custom animation binding types are 1 to 24");
        return;
    }
    registry.m_Registrations.push_back({classID, customType});
    // The slot depends on the type alone, so registering a type again replaces its binding,
    // whatever the class ID.
    registry.m_CustomBindings[customType] = binding;
}

void UnregisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType)
{
    dynamic_array<AnimationBindingRegistry::Registration>& list = registry.m_Registrations;
    uint32_t kept = 0;
    // Compacts in place: kept never runs ahead of i, so no entry is overwritten before it has been
    // read. Repeated registrations of the same pair all go.
    for (uint32_t i = 0; i < list.size(); ++i)
        if (list[i].classID != classID || list[i].customType != customType)
            list[kept++] = list[i];
    list.resize_uninitialized(kept);
    if (kept == 0)
        list.ClearAndFreeStorage();
    // The range test keeps an invalid type from writing outside the array.
    if (customType > 0 && customType < AnimationBindingRegistry::kCustomTypeCount)
        registry.m_CustomBindings[customType] = nullptr;
}

// ---- Binding

int AnimationBindingRegistry::BindFloatCurve(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound)
{
    // Returns before bound is touched, so the caller gets just the value type and has to handle
    // the target itself.
    if (binding.classID == kAnimatorClass)
        return kBindFloatValue;   // the animator's own parameters
    if (binding.classID == kGameObjectClass)
    {
        // The root of the animated hierarchy cannot switch itself off.
        GameObject* gameObject = transform.GetGameObjectPtr();
        // A path hash of 0 stands for the root. "m_IsActive" is the one attribute accepted for a
        // game object.
        if (binding.attribute != m_ActiveAttribute || binding.path == 0 || !gameObject)
            return kBindFailed;
        bound = BoundGenericValue();
        bound.kind = kBoundGameObjectActive;
        bound.targetObject = gameObject;
        return kBindBoolValue;
    }
    // Tested before the script case, so a custom binding on a behaviour goes to its handler and is
    // not searched for among the script's fields.
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    if (binding.classID == kScriptBehaviourClass)
        return BindScriptProperty(binding, transform, bound);
    return BindComponentProperty(binding, transform, bound);
}

int AnimationBindingRegistry::BindObjectReferenceCurve(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound)
{
    // Tables hold just floats and booleans, so an object reference can be bound through a custom
    // binding or not at all.
    return binding.customType != 0 ? BindCustom(binding, transform, bound) : kBindFailed;
}

int AnimationBindingRegistry::BindCustom(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (!gameObject)
        return kBindFailed;
    Object* target = binding.classID == kScriptBehaviourClass ? FindScriptBehaviour(*gameObject, binding)
                                                               : gameObject->FindComponentDerivedFrom(binding.classID);
    IAnimationBinding* custom = GetCustomBinding(binding.customType);
    if (!target || !custom)
        return kBindFailed;
    // Filled in locally and copied out on success, so a failed custom bind leaves the caller's
    // value unchanged. The property binds below differ: they reset it first.
    BoundGenericValue made;
    made.kind = binding.customType;
    made.binding = custom;
    made.targetObject = target;
    const int type = custom->BindValue(*target, binding, made);
    if (type == kBindFailed)
        return kBindFailed;
    bound = made;
    return type;
}

int AnimationBindingRegistry::BindScriptProperty(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound)
{
    bound = BoundGenericValue();
    GameObject* gameObject = transform.GetGameObjectPtr();
    IScriptFieldTargets* scripts = GetScriptFieldTargets();
    Object* behaviour = gameObject ? FindScriptBehaviour(*gameObject, binding) : nullptr;
    const uint8_t* instance = nullptr;
    size_t instanceSize = 0;
    // A behaviour can be found only through an installed host, so scripts is not null once the
    // first test has passed. The order of these tests matters.
    if (!behaviour || !scripts->GetManagedInstanceSpan(*behaviour, instance, instanceSize) || !instance)
        return kBindFailed;
    const void* scriptClass = scripts->GetScriptClass(*behaviour);
    if (!scriptClass)
        return kBindFailed;
    // Offsets count from the start of the instance, so behaviours of the same script class share
    // one table.
    AnimatedPropertyTable* table = nullptr;
    for (AnimatedPropertyTable* candidate : m_ScriptTables)
        if (candidate->scriptClass == scriptClass)
        {
            table = candidate;
            break;
        }
    if (!table)
    {
        table = BuildAnimatedPropertyTable(kScriptBehaviourClass, instance, instanceSize, scriptClass, *behaviour);
        m_ScriptTables.push_back(table);
    }
    // The host hands out a read-only span, but the bound target is written later, so the const is
    // removed here.
    return FindAnimatedProperty(*table, binding, const_cast<uint8_t*>(instance), behaviour, bound);
}

int AnimationBindingRegistry::BindComponentProperty(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound)
{
    bound = BoundGenericValue();
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (!gameObject || binding.classID >= kClassTableCount)
        return kBindFailed;
    Object* component = gameObject->FindComponentDerivedFrom(binding.classID);
    if (!component)
        return kBindFailed;
    // A reference to the slot: assigning the new table below also caches it, and the type tree is
    // generated once per class ID until the tables are released.
    AnimatedPropertyTable*& table = m_ClassTables[binding.classID];
    if (!table)
        table = BuildAnimatedPropertyTable(binding.classID, nullptr, 0, nullptr, *component);
    return FindAnimatedProperty(*table, binding, reinterpret_cast<uint8_t*>(component), component, bound);
}

// ---- Property tables

AnimatedPropertyTable* BuildAnimatedPropertyTable(int classID, const uint8_t* managedInstance, size_t instanceSize,
                                                  const void* scriptClass, Object& object)
{
    TypeTree tree;
    GenerateObjectTypeTree(object, tree, 0);
    std::vector<AnimatedProperty> entries;
    CollectAnimatedFields(tree, Crc32Begin(), true, managedInstance, instanceSize, entries);
    // The entries hold hashes, offsets and kinds but no pointers into the tree, so it can go now.
    tree.FreeChildren();
    // The binary search needs ascending hashes. A stable sort keeps equal hashes in tree order, so
    // the earlier field is the one found.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AnimatedProperty& a, const AnimatedProperty& b) { return a.attribute < b.attribute; });
    // Header and entries share one block, with the entries right behind the header, so a single
    // free releases both.
    void* block = ORBEL_MALLOC(kMemAnimation, sizeof(AnimatedPropertyTable) + entries.size() * sizeof(AnimatedProperty));
    AnimatedPropertyTable* table = static_cast<AnimatedPropertyTable*>(block);
    table->scriptClass = scriptClass;
    table->classID = classID;
    table->entryCount = int32_t(entries.size());
    table->entries = reinterpret_cast<AnimatedProperty*>(table + 1);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!entries.empty())
        std::memcpy(table->entries, entries.data(), entries.size() * sizeof(AnimatedProperty));
    return table;
}

void FreeAnimatedPropertyTable(AnimatedPropertyTable* table)
{
    // Null is allowed, since ReleaseAllPropertyTables passes every class slot, used or not.
    if (table)
        ORBEL_FREE(kMemAnimation, table);
}

int FindAnimatedProperty(const AnimatedPropertyTable& table, const GenericBinding& binding, uint8_t* base, Object* targetObject,
                         BoundGenericValue& bound)
{
    const AnimatedProperty* begin = table.entries;
    const AnimatedProperty* end = begin + table.entryCount;
    // Finds the first entry not below the hash. With hashes 10, 20, 20, 30, looking for 20 gives
    // the second entry, and looking for 25 gives 30, which the equality test then rejects.
    const AnimatedProperty* found = std::lower_bound(begin, end, binding.attribute,
                                                     [](const AnimatedProperty& entry, uint32_t hash) { return entry.attribute < hash; });
    if (found == end || found->attribute != binding.attribute)
    {
        bound.kind = kUnboundValue;
        return kBindFailed;
    }
    // The offset is applied to this particular object, so the value is valid only while the object
    // stays at that address.
    bound.target = base + found->offset;
    bound.kind = found->kind;
    bound.binding = nullptr;
    bound.targetObject = targetObject;
    return found->kind == kBoundBoolField ? kBindBoolValue : kBindFloatValue;
}

// ---- Writers and readers

namespace
{
// Both comparisons are strict, so 0.001 is false and -0.5 is true. NaN fails both and counts as
// false.
bool CountsAsTrue(float value) { return value > 0.001f || value < -0.001f; }
} // namespace

void SetGenericFloatValue(const BoundGenericValue& bound, float value)
{
    switch (bound.kind)
    {
        case kBoundGameObjectActive: static_cast<GameObject*>(bound.targetObject)->SetActive(CountsAsTrue(value)); break;
        // Writes exactly one byte, as 1 or 0, for bool fields and boolean-marked UInt8 fields
        // alike.
        case kBoundBoolField: *static_cast<uint8_t*>(bound.target) = CountsAsTrue(value) ? 1 : 0; break;
        case kBoundFloatField: *static_cast<float*>(bound.target) = value; break;
        default:
            // Custom kinds arrive here. An unbound value has no binding, so the write is dropped
            // silently.
            if (bound.binding)
                bound.binding->SetFloat(bound, value);
            break;
    }
}

float GetGenericFloatValue(const BoundGenericValue& bound)
{
    switch (bound.kind)
    {
        case kBoundGameObjectActive: return static_cast<GameObject*>(bound.targetObject)->IsActive() ? 1.0f : 0.0f;
        // Any nonzero byte reads as 1, so a value read back is either 0 or 1.
        case kBoundBoolField: return *static_cast<const uint8_t*>(bound.target) ? 1.0f : 0.0f;
        case kBoundFloatField: return *static_cast<const float*>(bound.target);
        default: return bound.binding ? bound.binding->GetFloat(bound) : 0.0f;
    }
}

void SetGenericObjectReference(const BoundGenericValue& bound, int instanceID)
{
    if (bound.binding)
        bound.binding->SetObjectReference(bound, instanceID);
}

// Without a custom binding the answer is 0, the instance ID that ResolveScriptAsset also treats as
// no object.
int GetGenericObjectReference(const BoundGenericValue& bound) { return bound.binding ? bound.binding->GetObjectReference(bound) : 0; }

// These two kinds are written straight into memory, so the object does not learn of the change.
// Activity goes through SetActive and custom kinds through their binding.
bool NeedsAwakeAfterWrite(const BoundGenericValue& bound) { return bound.kind == kBoundFloatField || bound.kind == kBoundBoolField; }

void AwakeBoundObject(Object& object) { object.OnLoadedOrCreated(kAwakeFromAnimationWrite); }

// Hashes a whole path in one go and gives the same result as CollectAnimatedFields gets piece by
// piece, so "m_Pos.x" matches the entry for x below m_Pos.
uint32_t ComputeAnimationHash(const char* text) { return Crc32End(HashText(Crc32Begin(), text)); }
