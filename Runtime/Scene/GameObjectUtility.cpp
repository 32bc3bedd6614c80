#include "Scene/GameObjectUtility.h"

#include "Scene/ComponentRequirements.h"
#include "Scene/GameObject.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstring>

Component* AddComponentByClassID(GameObject& gameObject, int classID, std::string* error)
{
    Object* object = nullptr;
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
    component->Reset();
    component->ResetForOwner();
    component->OnLoadedOrCreated(kDidCopyOrCreate);
    return component;
}

Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error)
{
    static const char kPrefix[] = "OrbelEngine.";
    if (std::strncmp(className, kPrefix, sizeof(kPrefix) - 1) == 0)
        className += sizeof(kPrefix) - 1;
    const int classID = Object::ClassIDOfName(className);
    if (classID < 0 || !Object::FindClassRecord(classID))
    {
        if (error)
            *error = FormatString("Can't add component because class '%s' doesn't exist!", className);
        return nullptr;
    }
    if (!IsDerivedFrom(classID, Component::kClassID))
    {
        if (error)
            *error = FormatString("Can't add component because '%s' is not derived from Component.", className);
        return nullptr;
    }
    return AddComponentByClassID(gameObject, classID, error);
}

GameObject& CreateGameObject(const char* name, const char* const* componentNames)
{
    GameObject* gameObject = static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->OnLoadedOrCreated(kDidCopyOrCreate);
    gameObject->Activate();
    for (const char* const* it = componentNames; it && *it; ++it)
    {
        std::string error;
        if (!AddComponentByName(*gameObject, *it, &error))
            ErrorStringObject(error.c_str(), gameObject->GetInstanceID());
    }
    return *gameObject;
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
    GameObjectList* lists = GetActiveGameObjectLists();
    if (!lists)
        return;
    for (GameObjectList::Node* node = lists[0].front(); node != lists[0].end(); node = node->GetNext())
        if (node->GetOwner()->GetTag() == tag)
            out.push_back(node->GetOwner());
}
