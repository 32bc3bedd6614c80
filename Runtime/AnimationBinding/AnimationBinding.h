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

// One curve bound to its target: a value the binding writes when it binds (its own meaning),
// the custom binding type, the binding and the target object.
struct BoundGenericValue
{
    uint32_t customBindingValue = 0;
    int32_t customType = 0;
    IAnimationBinding* binding = nullptr;
    Object* targetObject = nullptr;
};

// Type codes a binding answers when it binds.
enum { kBindFloatValue = 100002 };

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

// The process-wide registry of custom bindings: one binding per custom type, and every
// (class ID, type) registration in order. Main thread only.
class AnimationBindingRegistry
{
public:
    enum { kCustomTypeCount = 25 };
    struct Registration
    {
        int32_t classID;
        int32_t customType;
    };

    // The binding of a custom type; null for none or a type outside 0 to 24.
    IAnimationBinding* GetCustomBinding(int customType) const;
    const dynamic_array<Registration>& GetRegistrations() const { return m_Registrations; }

private:
    friend void RegisterAnimationBinding(AnimationBindingRegistry&, int, int, IAnimationBinding*);
    friend void UnregisterAnimationBinding(AnimationBindingRegistry&, int, int);
    dynamic_array<Registration> m_Registrations{kMemAnimation};
    IAnimationBinding* m_CustomBindings[kCustomTypeCount] = {};
};

AnimationBindingRegistry& GetAnimationBindingRegistry();
// Appends the registration and puts the binding in the type's slot (a type outside 1 to 24
// is refused with an error).
void RegisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType, IAnimationBinding* binding);
// Drops the registration and empties the slot (the owner's class clean-up, before it frees it).
void UnregisterAnimationBinding(AnimationBindingRegistry& registry, int classID, int customType);

// The standard CRC-32 of the text's bytes (what attribute and path hashes are).
uint32_t ComputeAnimationHash(const char* text);
