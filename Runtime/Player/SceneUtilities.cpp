/*
 * Delivers a message in two passes, first collecting the IDs of active game objects and then
 * sending to each, and tests hide flags for the don't-save bit.
 */
#include "Player/SceneUtilities.h"

#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"
#include "Scene/MessageIdentifier.h"

#include <set>
#include <vector>

void BroadcastMessageToAllGameObjects(const MessageIdentifier& message, MessageData& data)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
    // The set sorts ascending, so -8 precedes 10; an object activated only during the sends is not
    // in it and gets nothing.
    std::set<int> active;
    for (int id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            if (static_cast<GameObject*>(object)->IsActiveInHierarchy())
                active.insert(id);
    // Looked up again before each send: an earlier receiver may have destroyed or deactivated it.
    for (int id : active)
    {
        Object* object = FindObjectByInstanceID(id);
        GameObject* gameObject = object && object->IsDerivedFrom(GameObject::kClassID) ? static_cast<GameObject*>(object) : nullptr;
        if (gameObject && gameObject->IsActiveInHierarchy())
            gameObject->SendMessageToComponents(message, data);
    }
}

bool HasDontSaveFlag(const Object& object)
{
    // Other bits don't matter: flags 5 give true, 3 false.
    return (object.GetHideFlags() & kHideDontSave) != 0;
}
