/*
 * Builds game objects, attaches components to them by class ID or by name, and finds active game
 * objects by tag. A name is tried as an engine class first and as a script class second; both go
 * on to AddComponent, while AddComponentByClassID does the raw creation. Objects are reset before
 * they are woken. Setting up and waking a component may run script code, so it is looked up again
 * by instance ID before its pointer is returned.
 */
#include "Scene/GameObjectUtility.h"

#include "Scene/ComponentRequirements.h"
#include "Scene/GameObject.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstring>

Component* AddComponentByClassID(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error)
{
    Object* object = nullptr;
    // A class that is not a component skips creation, so it ends in the same failure as a class
    // that yields no object, and the cast below only sees components.
    if (IsDerivedFrom(classID, Component::kClassID))
        object = Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (!object)
    {
        if (error)
            *error = FormatString("Can't add component because the component '%s' can't be produced.", ClassNameOrEmpty(classID));
        return nullptr;
    }
    Component* component = static_cast<Component*>(object);
    component->Reset();
    gameObject.AddComponentToList(component);
    if (classID == kScriptComponentClassID)
    {
        // The script's Awake or OnEnable may destroy the new component.
        const int instanceID = component->GetInstanceID();
        if (IScriptComponentRules* rules = GetScriptComponentRules())
            rules->SetUpScriptComponent(*component, scriptClass);
        // The lookup goes by ID because `component` may dangle once script code has run; without
        // this exit the calls below would use a destroyed object.
        if (!FindObjectByInstanceID(instanceID))
            return nullptr;
    }
    // Its wake-up may run script code that destroys the component or its game object.
    const int instanceID = component->GetInstanceID();
    component->Reset();
    component->ResetForOwner();
    component->OnLoadedOrCreated(kDidCopyOrCreate);
    // Only the address of `component` is compared, not its contents, since the object may no
    // longer exist.
    return FindObjectByInstanceID(instanceID) == component ? component : nullptr;
}

Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error)
{
    static const char kPrefix[] = "OrbelEngine.";
    if (className == nullptr)
        className = "";
    // The array size counts the closing null, so 12 characters are compared and skipped:
    // "OrbelEngine.Camera" goes on as "Camera", and the error texts below show the short name too.
    if (std::strncmp(className, kPrefix, sizeof(kPrefix) - 1) == 0)
        className += sizeof(kPrefix) - 1;
    const int classID = Object::ClassIDOfName(className);
    // Kept apart from the component test so that the failure text can tell a known class of the
    // wrong kind from an unknown name. Such a known class still gets the script lookup below.
    const bool registered = classID >= 0 && Object::FindClassRecord(classID) != nullptr;
    if (registered && IsDerivedFrom(classID, Component::kClassID))
        return AddComponent(gameObject, classID, nullptr, error);
    IScriptComponentRules* rules = GetScriptComponentRules();
    if (ScriptingClassPtr scriptClass = rules && *className ? rules->FindScriptClassByName(className) : nullptr)
        return AddComponent(gameObject, kScriptComponentClassID, scriptClass, error);
    if (error)
        *error = registered ? FormatString("Can't add component because '%s' is not derived from Component.", className)
                            : FormatString("Can't add component because class '%s' doesn't exist!", className);
    return nullptr;
}

void AddComponentsByName(GameObject& gameObject, const char* const* componentNames)
{
    std::string error; // one text for the whole list
    for (const char* const* it = componentNames; it && *it; ++it)
        if (!AddComponentByName(gameObject, *it, &error))
            ErrorString(error.c_str());
}

namespace
{
GameObject& NewGameObject(const char* name, const unsigned* hideFlags)
{
    GameObject* gameObject = static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A null pointer leaves the flags untouched, while a pointer to 0 sets 0. They are set before
    // the wake-up so that it already sees them.
    if (hideFlags)
        gameObject->SetHideFlags(int(*hideFlags));
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->OnLoadedOrCreated(kDidCopyOrCreate);
    return *gameObject;
}
} // namespace

GameObject& CreateGameObject(const char* name, const char* const* componentNames)
{
    GameObject& gameObject = NewGameObject(name, nullptr);
    gameObject.Activate();
    AddComponentsByName(gameObject, componentNames);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, unsigned hideFlags,
                                          const char* const* componentNames)
{
    GameObject& gameObject = NewGameObject(name, &hideFlags);
    if (activate)
        gameObject.Activate();
    AddComponentsByName(gameObject, componentNames);
    return gameObject;
}

void ResetAndAwakeNewObject(Object& object)
{
    object.Reset();
    object.ResetForOwner();
    object.OnLoadedOrCreated(0);
}

GameObject* FindTaggedGameObject(int tag)
{
    GameObjectList* lists = GetActiveGameObjectLists();
    if (!lists)
        return nullptr;
    for (GameObjectList::Node* node = lists[0].front(); node != lists[0].end(); node = node->GetNext())
        if (node->GetOwner()->GetTag() == tag)
            return node->GetOwner();
    return nullptr;
}

void FindTaggedGameObjects(int tag, std::vector<GameObject*>& out)
{
    // Matches are appended, so what `out` already holds stays in front of them.
    GameObjectList* lists = GetActiveGameObjectLists();
    if (!lists)
        return;
    for (GameObjectList::Node* node = lists[0].front(); node != lists[0].end(); node = node->GetNext())
        if (node->GetOwner()->GetTag() == tag)
            out.push_back(node->GetOwner());
}
