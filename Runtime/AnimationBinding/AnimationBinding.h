#pragma once

#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <string>

class Object;
class IAnimationBinding;

// What a curve of a clip names: CRC-32 hashes of its transform path and attribute, the
// animated class, and the custom binding type that claims it (0 for none).
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    int32_t script = 0;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
};

// One curve bound to its target. target is the value's address for the direct kinds (5 float,
// 6 boolean byte); a custom binding keeps its own number there instead (targetIndex: a material
// slot, a shape index ...). kind: 0 unbound, 5 float, 6 boolean byte, 7 the active flag of the
// target game object, 20 to 24 the custom type that bound it. Raw addresses: valid only while
// the target object (and a script's managed instance) lives.
struct BoundGenericValue
{
    union
    {
        void* target = nullptr;
        uint32_t targetIndex;
    };
    int32_t kind = 0;
    IAnimationBinding* binding = nullptr;
    Object* targetObject = nullptr;
};

enum BoundValueKind
{
    kUnboundValue = 0,
    kBoundFloatField = 5,
    kBoundBoolField = 6,
    kBoundGameObjectActive = 7,
};

// Type codes a binding answers when it binds: the pseudo-classes of boolean and float values;
// any other positive code is the class an object-reference value must have; -1 is unbound.
enum
{
    kBindBoolValue = 100001,
    kBindFloatValue = 100002,
    kBindFailed = -1,
};

// A custom animatable property of some class, implemented by the module that owns the class.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloat(const BoundGenericValue& bound) const = 0;
    virtual void SetFloat(const BoundGenericValue& bound, float value) const = 0;
    virtual void SetObjectReference(const BoundGenericValue& bound, int instanceID) const = 0;
    virtual int GetObjectReference(const BoundGenericValue& bound) const = 0;
    // Claims an attribute name, storing its attribute value in the binding.
    virtual bool MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const = 0;
    // Completes the bound value for the target; the type code, or -1 when it cannot bind.
    virtual int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& outBound) const = 0;
    // The attribute name of a serialized property path of the target ("" for none).
    virtual std::string PropertyPathToAttribute(Object& target, const char* propertyPath) const
    {
        (void)target;
        (void)propertyPath;
        return std::string();
    }
    // The serialized property path a bound value writes ("" for none).
    virtual std::string AttributeToPropertyPath(const BoundGenericValue& bound) const
    {
        (void)bound;
        return std::string();
    }
};

class Transform;

// One animatable field of a class or a script class: the CRC-32 of its dotted field path, its
// byte offset from the object (or the managed instance) and its kind (5 float, 6 boolean byte).
struct AnimatedProperty
{
    uint32_t attribute;
    int32_t offset;
    int32_t kind;
};

// The animatable fields of one class (scriptClass null) or one script class, sorted by
// attribute as unsigned numbers; one allocation, the entries right after the header.
struct AnimatedPropertyTable
{
    const void* scriptClass;
    int32_t classID;
    int32_t entryCount;
    AnimatedProperty* entries;
};

// The process-wide registry of custom bindings (one per custom type, and every (class ID, type)
// registration in order) and the cache of animatable-field tables, one per class ID and one per
// script class. Main thread only: registration at start-up, binding on the thread that updates
// the bound hierarchy.
class AnimationBindingRegistry
{
public:
    enum
    {
        kCustomTypeCount = 25,
        kClassTableCount = 236,
    };
    struct Registration
    {
        int32_t classID;
        int32_t customType;
    };

    AnimationBindingRegistry();
    ~AnimationBindingRegistry();
    AnimationBindingRegistry(const AnimationBindingRegistry&) = delete;
    AnimationBindingRegistry& operator=(const AnimationBindingRegistry&) = delete;

    // The binding of a custom type; null for none or a type outside 0 to 24.
    IAnimationBinding* GetCustomBinding(int customType) const;
    const dynamic_array<Registration>& GetRegistrations() const { return m_Registrations; }

    // Resolve one binding of a clip on the transform its path hash found; the type code
    // (kBindBoolValue, kBindFloatValue, a class ID) or -1, which logs nothing. Animator curves
    // (class 95) answer float without touching the bound value.
    int BindFloatCurve(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound);
    // Only custom bindings carry object references.
    int BindObjectReferenceCurve(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound);
    int BindCustom(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound);

    // Frees every script table (their classes are about to be unloaded).
    void ReleaseScriptPropertyTables();
    // Frees every table.
    void ReleaseAllPropertyTables();
    const AnimatedPropertyTable* GetClassTable(int classID) const;
    uint32_t GetScriptTableCount() const { return m_ScriptTables.size(); }

private:
    friend void RegisterAnimationBinding(AnimationBindingRegistry&, int, int, IAnimationBinding*);
    friend void UnregisterAnimationBinding(AnimationBindingRegistry&, int, int);
    int BindScriptProperty(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound);
    int BindComponentProperty(const GenericBinding& binding, Transform& transform, BoundGenericValue& bound);

    dynamic_array<Registration> m_Registrations{kMemAnimation};
    IAnimationBinding* m_CustomBindings[kCustomTypeCount] = {};
    AnimatedPropertyTable* m_ClassTables[kClassTableCount] = {};
    dynamic_array<AnimatedPropertyTable*> m_ScriptTables{kMemAnimation};
    uint32_t m_ActiveAttribute;
};

AnimationBindingRegistry& GetAnimationBindingRegistry();
// Appends the registration and puts the binding in the type's slot (a type outside 1 to 24
// is refused with an error).
void RegisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType, IAnimationBinding* binding);
// Drops the registration and empties the slot (the owner's class clean-up, before it frees it).
void UnregisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType);
// Start-up and shut-down of the installed registry: start-up puts the release of the script
// tables into the animation list of the global callbacks (run before the script classes are
// unloaded); shut-down frees every table and takes the callback out.
void CreateAnimationBindingRegistry();
void DestroyAnimationBindingRegistry();
// The installed registry's script tables go (the global callback).
void ReleaseScriptPropertyTables();

// The animatable fields of an object's type tree (script: the behaviour's managed instance and
// class; fields outside the instance are left out). Allocated under "Animation"; free with
// FreeAnimatedPropertyTable.
AnimatedPropertyTable* BuildAnimatedPropertyTable(int classID, const uint8_t* managedInstance, size_t instanceSize,
                                                  const void* scriptClass, Object& object);
void FreeAnimatedPropertyTable(AnimatedPropertyTable* table);
// The entry of the attribute by halving search; type code of its kind or -1 (kind 0).
int FindAnimatedProperty(const AnimatedPropertyTable& table, const GenericBinding& binding, uint8_t* base, Object* targetObject,
                         BoundGenericValue& bound);

// Writers and readers of bound values. A value counts as true when its magnitude exceeds 0.001.
void SetGenericFloatValue(const BoundGenericValue& bound, float value);
float GetGenericFloatValue(const BoundGenericValue& bound);
void SetGenericObjectReference(const BoundGenericValue& bound, int instanceID);
int GetGenericObjectReference(const BoundGenericValue& bound);
// Direct field writes (kinds 5 and 6) need the owner's awake-from-load afterwards.
bool NeedsAwakeAfterWrite(const BoundGenericValue& bound);
// The owner's awake-from-load with the mode of animated writes (16).
void AwakeBoundObject(Object& object);

enum { kAwakeFromAnimationWrite = 16 };

// The standard CRC-32 of the text's bytes (what attribute and path hashes are).
uint32_t ComputeAnimationHash(const char* text);
