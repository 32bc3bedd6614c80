/*
 * Brings the object runtime up and down for scene tests and reads stored data back for them.
 * StartSceneRuntime must run first: ReadLevelFile needs its persistent manager and the registered
 * classes. LoggedErrors reads the shared log capture instead, and StoredFields lists what an
 * object would store.
 */
#include "SceneRuntime.h"

#include "TestSupport/LogCapture.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"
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
    // The handler must exist before the init callbacks, since classes register their message
    // methods in them; the table is built only after all of them have run.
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

std::vector<Object*> ReadLevelFile(const std::string& path)
{
    PersistentManager& manager = GetPersistentManager();
    // The lock is held until the reads are done, so each way out, including the early return, has
    // to unlock.
    manager.Lock();
    const int fileIndex = manager.PathToFileIndex(path, true);
    std::vector<Object*> objects;
    SerializedDataFile* file = manager.OpenSerializedFile(fileIndex);
    if (file == nullptr)
    {
        manager.Unlock();
        return objects;
    }
    std::vector<int32_t> localIDs;
    file->CollectLocalIDs(localIDs);
    manager.PushActiveFile(fileIndex);
    for (int32_t localID : localIDs)
    {
        const int instanceID = manager.GetRemapper().InstanceIDOfFileIdentifier({fileIndex, localID});
        Object* object = nullptr;
        file->ReadObject(localID, instanceID, kCreateObjectDefault, false, nullptr, object);
        // Objects that could not be read are dropped, so the result can be shorter than the file's
        // ID list.
        if (object != nullptr)
            objects.push_back(object);
    }
    manager.PopActiveFile();
    manager.Unlock();

    // The queue repairs every loaded object before it wakes any.
    PostLoadAwakeQueue queue(kMemTempAlloc);
    for (Object* object : objects)
        queue.Add(*object);
    queue.AwakeAll(kDidLoadFromMainThread);
    return objects;
}

std::vector<std::string> StoredFields(Object& object, TypeTree& tree)
{
    // The caller's tree is filled as a side effect. Only its direct children are listed, as "type
    // name"; nested fields are not.
    TypeTreeBuilder builder(tree, 0);
    object.TransferTypeTree(builder);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_Type + " " + child.m_Name);
    return fields;
}
