#include "TestSupport/SceneRuntime.h"

#include "TestSupport/LogCapture.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Transfer/TypeTreeBuilder.h"

#include <vector>

void StartSceneRuntime(std::initializer_list<void (*)()> classes)
{
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    for (auto registerClass : classes)
        registerClass();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    CreatePersistentManager();
}

void StopSceneRuntime()
{
    DeleteLiveObjects();
    CleanupPersistentManager();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

void StopSceneRuntimeWithGameObjects()
{
    std::vector<int> gameObjects;
    Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, false);
    for (int instanceID : gameObjects)
        if (Object* object = FindObjectByInstanceID(instanceID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    StopSceneRuntime();
    DestroyMessageHandler();
}

void DeleteLiveObjects()
{
    // By instance ID, each looked up again before it goes: an object may delete others it owns
    // (a mesh renderer its scaled mesh), which are then gone already.
    std::vector<int> live;
    Object::FindAllDerivedObjects(Object::kClassID, &live, false);
    for (int instanceID : live)
        DeleteObjectNow(FindObjectByInstanceID(instanceID));
}

std::vector<std::string> LoggedErrors()
{
    std::vector<std::string> errors;
    for (const LogCapture::Entry& entry : LogCapture::s_Entries)
        if (entry.logType == kLogTypeError)
            errors.push_back(entry.message);
    return errors;
}

std::vector<std::string> StoredFields(Object& object, TypeTree& tree)
{
    TypeTreeBuilder builder(tree, 0);
    object.TransferTypeTree(builder);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_Type + " " + child.m_Name);
    return fields;
}
