#include "DemoData/ContentScripts.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingAPI.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "SerializedWriter/StoredValues.h"
#include "Transfer/TypeTree/TypeTree.h"

bool SetContentScriptFields(MonoBehaviour& behaviour, MonoScript& script, const ContentComponent& component,
                            const ContentReferenceResolver& resolve, std::string* error)
{
    const std::string owner = "script " + component.script;
    // The script's class as the player finds it: by name, namespace and assembly.
    script.Rebuild();
    std::string why;
    if (script.GetClass() == nullptr)
        why = component.mark.Text() + ": " + owner + ": no such class in the compiled script assemblies";
    else
    {
        behaviour.SetScriptReference(script.GetInstanceID());
        behaviour.RebuildScriptInstance(script.GetClass(), nullptr);
        behaviour.SetEnabled(component.enabled);
        TypeTree tree;
        StoredValue values;
        if (behaviour.GetInstance() == nullptr)
            why = component.mark.Text() + ": " + owner + ": its instance cannot be made";
        else if (!ReadObjectValues(behaviour, tree, values, &why))
            why = component.mark.Text() + ": " + owner + ": " + why;
        else if (!ApplyContentFields(component.fields, values, owner, resolve, &why))
            ;
        else if (!StoreObjectValues(behaviour, values, &why))
            why = component.mark.Text() + ": " + owner + ": " + why;
        else
            return true;
    }
    if (error)
        *error = why;
    return false;
}

MonoBehaviour* AddContentScript(GameObject& gameObject, MonoScript& script, const ContentComponent& component,
                                const ContentReferenceResolver& resolve, std::string* error)
{
    auto* behaviour = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->Reset();
    // Into the object's list only: the builder's objects never wake, so no script code runs.
    gameObject.AddComponentInternal(behaviour);
    if (SetContentScriptFields(*behaviour, script, component, resolve, error))
        return behaviour;
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
    DeleteObjectNow(behaviour);
    return nullptr;
}

bool SetContentScriptHeldString(MonoBehaviour& behaviour, const std::string& holder, const char* field, const std::string& text)
{
    // The new string first: the collector may move objects while it allocates, so the addresses
    // below are taken after it.
    auto* string = reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromStdString(text));
    ScriptingObjectPtr instance = behaviour.GetInstance();
    const int holderOffset = instance != nullptr ? ScriptingClassGetFieldOffset(ScriptingObjectGetClass(instance), holder.c_str()) : -1;
    if (holderOffset < 0)
        return false;
    ScriptingObjectPtr held = *reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<char*>(instance) + holderOffset);
    const int fieldOffset = held != nullptr ? ScriptingClassGetFieldOffset(ScriptingObjectGetClass(held), field) : -1;
    if (fieldOffset < 0)
        return false;
    void* location = reinterpret_cast<char*>(held) + fieldOffset;
    // Only over a string: the field's present value tells its type (a null one cannot be told).
    ScriptingObjectPtr present = *static_cast<ScriptingObjectPtr*>(location);
    if (present == nullptr || std::string(ScriptingClassGetFullName(ScriptingObjectGetClass(present))) != "System.String")
        return false;
    ScriptingStoreObjectReference(location, string);
    return true;
}
