#include "Player/SceneUtilities.h"

#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"
#include "Scene/MessageIdentifier.h"

#include <vector>

void BroadcastToAllGameObjects(const MessageIdentifier& message, MessageData& data)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
    for (int id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            static_cast<GameObject*>(object)->SendMessageToComponents(message, data);
}

void DestroyGameObjectAndComponents(GameObject& gameObject)
{
    gameObject.WillDestroyGameObject();
    std::vector<Object*> components;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            components.push_back(component);
    for (Object* component : components)
        DeleteObjectNow(component);
    gameObject.GetComponentContainer().clear();
    DeleteObjectNow(&gameObject);
}

bool HasDontSaveFlag(const Object& object)
{
    return (object.GetHideFlags() & kHideDontSave) != 0;
}
