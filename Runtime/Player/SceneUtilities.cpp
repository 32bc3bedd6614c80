#include "Player/SceneUtilities.h"

#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"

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

namespace
{
// Children first, so every transform deleted has no live child pointing at it.
void DestroyBelowAndSelf(GameObject& gameObject)
{
    std::vector<int> children;
    if (Transform* transform = gameObject.GetComponent<Transform>())
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                children.push_back(child->GetGameObjectInstanceID());
    for (int id : children)
        if (Object* child = FindObjectByInstanceID(id))
            if (child->Is<GameObject>())
                DestroyBelowAndSelf(*static_cast<GameObject*>(child));
    DestroyGameObjectAndComponents(gameObject);
}
} // namespace

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    // A parent that stays must not keep a child that is gone.
    if (Transform* transform = gameObject.GetComponent<Transform>())
        transform->RemoveFromParent();
    DestroyBelowAndSelf(gameObject);
}
