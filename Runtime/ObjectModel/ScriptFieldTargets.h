#pragma once

#include <cstddef>
#include <cstdint>

class GameObject;
class Object;

// What the script host gives the animation binding for script behaviours (class 114): the
// behaviour of a game object that runs a given script, and the span of a behaviour's managed
// instance, inside which an animated script field's storage must lie. Empty until the script
// host fills it.
class IScriptFieldTargets
{
public:
    virtual ~IScriptFieldTargets() = default;
    virtual Object* FindBehaviourWithScript(GameObject& gameObject, const Object* script) = 0;
    virtual bool GetManagedInstanceSpan(Object& behaviour, const uint8_t*& start, size_t& size) = 0;
    // The managed class of the behaviour's instance, which keys the animation binding's tables
    // of script fields; null when it has no instance.
    virtual const void* GetScriptClass(Object& behaviour)
    {
        (void)behaviour;
        return nullptr;
    }
};
void SetScriptFieldTargets(IScriptFieldTargets* targets);
IScriptFieldTargets* GetScriptFieldTargets();
