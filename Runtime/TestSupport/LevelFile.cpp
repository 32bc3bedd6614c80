/*
 * Turns live objects into a serialized level file and loads such a file back into fresh objects.
 * Writing hands out consecutive local IDs through one counter shared by all the game objects and
 * loose objects. Reading goes through the global persistent manager in two phases: every object is
 * created under the manager's lock, and waking starts only after the lock is released. The round
 * trip joins the two with a caller's callback in between.
 */
#include "TestSupport/LevelFile.h"

#include "Scene/GameObject.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"

#include <gtest/gtest.h>

void AddGameObjectToLevel(SerializedFileWriter& writer, GameObject& gameObject, int32_t& nextLocalID)
{
    // With nextLocalID at 1, a game object with two components takes 1, 2 and 3 and leaves 4 for
    // the next caller.
    writer.AddObject(&gameObject, nextLocalID++);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        writer.AddObject(gameObject.GetComponentPtrAtIndex(i), nextLocalID++);
}

bool WriteLevelFile(const std::string& path, const std::vector<GameObject*>& gameObjects, const std::vector<Object*>& objects)
{
    SerializedFileWriter writer;
    int32_t localID = 1;
    for (GameObject* gameObject : gameObjects)
        AddGameObjectToLevel(writer, *gameObject, localID);
    for (Object* object : objects)
        writer.AddObject(object, localID++);
    const bool written = writer.WriteToFile(path);
    EXPECT_TRUE(written) << "cannot write the level " << path;
    return written;
}

std::vector<Object*> ReadLevelFile(const std::string& path)
{
    PersistentManager& manager = GetPersistentManager();
    // Held until all objects are read, so both ways out below have to unlock.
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
        // An ID that yields no object is dropped, so the result can be shorter than the list of
        // IDs.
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

std::vector<Object*> WriteAndLoadLevel(const std::string& path, const std::vector<GameObject*>& gameObjects,
                                       const std::vector<Object*>& objects, const std::function<void()>& forget)
{
    const bool written = WriteLevelFile(path, gameObjects, objects);
    // Runs even after a failed write, so the originals are gone either way; an empty function is
    // skipped.
    if (forget)
        forget();
    if (!written)
        return {};
    return ReadLevelFile(path);
}
