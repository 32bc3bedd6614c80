/*
 * Lets the animation binding reach script behaviours through an interface free of Mono types. One
 * static adapter is installed and answers from the live objects: a caller finds the behaviour that
 * runs a given script, then asks it for its managed memory or its class. Those two calls take the
 * object for a MonoBehaviour without a check and report failure when it has no managed instance.
 */
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"

#include "ObjectModel/ScriptFieldTargets.h"
#include "Scene/GameObject.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// Script behaviours for the animation binding: a behaviour runs a script when its script asset
// is that one, and its managed instance spans the instance size of its class.
class MonoScriptFieldTargets : public IScriptFieldTargets
{
public:
    Object* FindBehaviourWithScript(GameObject& gameObject, const Object* script) override
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
                continue;
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
            // A behaviour without a script never matches, so a null script finds nothing.
            if (behaviour && behaviour->GetScript() && behaviour->GetScript() == script)
                return behaviour;
        }
        return nullptr;
    }
    bool GetManagedInstanceSpan(Object& behaviour, const uint8_t*& start, size_t& size) override
    {
        MonoObject* instance = static_cast<MonoBehaviour&>(behaviour).GetInstance();
        if (!instance)
            return false;
        start = reinterpret_cast<const uint8_t*>(instance);
        // The size counts the MonoObject header, so field offsets from the object's start fall
        // inside the span.
        size = size_t(mono_class_instance_size(mono_object_get_class(instance)));
        return true;
    }
    const void* GetScriptClass(Object& behaviour) override
    {
        MonoObject* instance = static_cast<MonoBehaviour&>(behaviour).GetInstance();
        return instance ? mono_object_get_class(instance) : nullptr;
    }
};
} // namespace

void InstallMonoScriptFieldTargets()
{
    static MonoScriptFieldTargets targets;
    SetScriptFieldTargets(&targets);
}
