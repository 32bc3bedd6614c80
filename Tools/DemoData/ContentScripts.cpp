#include "DemoData/ContentScripts.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "SerializedWriter/StoredValues.h"
#include "Transfer/TypeTree/TypeTree.h"

MonoBehaviour* AddContentScript(GameObject& gameObject, MonoScript& script, const ContentComponent& component,
                                const ContentReferenceResolver& resolve, std::string* error)
{
    const std::string owner = "script " + component.script;
    // The script's class as the player finds it: by name, namespace and assembly.
    script.Rebuild();
    if (script.GetClass() == nullptr)
    {
        if (error)
            *error = component.mark.Text() + ": " + owner + ": no such class in the compiled script assemblies";
        return nullptr;
    }
    auto* behaviour = static_cast<MonoBehaviour*>(Object::CreateObjectOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->Reset();
    // Into the object's list only: the builder's objects never wake, so no script code runs.
    gameObject.AddComponentInternal(behaviour);
    behaviour->SetScript(script.GetInstanceID());
    behaviour->SetEnabled(component.enabled);
    TypeTree tree;
    StoredValue values;
    std::string why;
    bool made = behaviour->GetInstance() != nullptr;
    if (!made)
        why = component.mark.Text() + ": " + owner + ": its instance cannot be made";
    else if (!ReadObjectValues(*behaviour, tree, values, &why))
    {
        why = component.mark.Text() + ": " + owner + ": " + why;
        made = false;
    }
    else if (!ApplyContentFields(component.fields, values, owner, resolve, &why))
        made = false;
    else if (!StoreObjectValues(*behaviour, values, &why))
    {
        why = component.mark.Text() + ": " + owner + ": " + why;
        made = false;
    }
    if (made)
        return behaviour;
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
    DeleteObjectNow(behaviour);
    if (error)
        *error = why;
    return nullptr;
}
