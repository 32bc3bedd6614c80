#include "DemoData/ContentScripts.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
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
