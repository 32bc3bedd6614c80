/*
 * Writes player data files for the tests out of live objects. The constructor of PlayerDataWriter
 * sets up the classes and the manager context; its Write methods create objects, add them to a
 * SerializedFileWriter under local IDs, write one file and delete the objects again. Local IDs
 * follow the order in which objects are added, so that order is part of what a test relies on. An
 * object of another file is represented by a temporary one that is mapped to a file and local ID
 * instead of being added. The destructor restarts the object runtime, which must already be up
 * when a writer is made.
 */
#include "PlayerTestData.h"

#include <gtest/gtest.h>

#include <map>

#include "Input/InputManager.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/QualitySettings.h"
#include "ObjectModel/TextAsset.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadData.h"
#include "Scene/Behaviour.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Serialization/Resources/ResourceManager.h"
#include "SerializedWriter/SerializedFileWriter.h"

// The registration entries of these five classes are declared here; the others called below come
// with the included headers.
ORBEL_DECLARE_CLASS_ENTRY(LevelGameManager);
ORBEL_DECLARE_CLASS_ENTRY(GlobalGameManager);
ORBEL_DECLARE_CLASS_ENTRY(GameManager);
ORBEL_DECLARE_CLASS_ENTRY(EditorExtension);
ORBEL_DECLARE_CLASS_ENTRY(NamedObject);

// The writer creates objects by class ID, so a new kind of object in a test file needs its class
// added to this list.
void RegisterAllClasses()
{
    RegisterClass_LevelGameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_GameManager();
    RegisterClass_EditorExtension();
    RegisterClass_NamedObject();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Behaviour();
    RegisterClass_Transform();
    RegisterClass_PlayerSettings();
    RegisterClass_InputManager();
    RegisterClass_GraphicsSettings();
    RegisterClass_QualitySettings();
    RegisterClass_BuildSettings();
    RegisterClass_TimeManager();
    RegisterClass_DelayedCallManager();
    RegisterClass_TextAsset();
    RegisterClass_PreloadData();
    RegisterClass_ResourceManager();
}

namespace
{
// Adds the game objects with their transforms to the writer from the given local ID on;
// the created objects go to `made`.
void AddGameObjects(SerializedFileWriter& writer, const std::vector<TestGameObject>& objects, int firstLocalID, std::vector<Object*>& made)
{
    std::vector<Transform*> transforms;
    for (const TestGameObject& spec : objects)
    {
        GameObject& go = *static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        go.Reset();
        go.SetName(spec.name.c_str());
        go.SetActive(true);
        Transform* transform = static_cast<Transform*>(AddComponentByClassID(go, Transform::kClassID, nullptr));
        ASSERT_NE(nullptr, transform);
        transforms.push_back(transform);
        // Each game object is followed by its transform, so entry k gets the local IDs first + 2k
        // and first + 2k + 1. Starting from 100, the second entry gets 102 and 103.
        made.push_back(&go);
        made.push_back(transform);
    }
    // A second pass, because a parent may stand later in the list than its child. Every entry
    // added one transform, so an index into the list is also an index into the transforms; -1
    // leaves the object a root.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].parent >= 0)
            transforms[i]->SetParent(transforms[size_t(objects[i].parent)]);
    // Everything in the vector is numbered, so callers pass it in empty.
    int localID = firstLocalID;
    for (Object* object : made)
        writer.AddObject(object, localID++);
}

void DeleteMade(std::vector<Object*>& made)
{
    // Goes backwards so that a transform is deleted before the game object it was added to.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        DeleteObjectNow(*it);
    made.clear();
}
} // namespace

PlayerDataWriter::PlayerDataWriter(const std::string& folder) : m_Folder(folder)
{
    // The classes are announced and registered before the manager context and the init callbacks,
    // which work with registered classes.
    RegisterAllClasses();
    RunClassRegistrations();
    InitManagerContext();
    RunClassInitCallbacks();
}

PlayerDataWriter::~PlayerDataWriter()
{
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    // Brings the runtime back up with no class registered, as a fixture's SetUp leaves it, so the
    // player can start from the files and TearDown still has a runtime to clean up.
    InitObjectRuntime();
}

void PlayerDataWriter::WriteMainData(const std::vector<std::string>& scenes, const std::vector<TestGameObject>& firstLevel,
                                     const TestResources& resources)
{
    SerializedFileWriter writer;
    std::vector<Object*> managers;
    // A manager's place in this list is its index below, and one more is its local ID:
    // BuildSettings is managers[4] with ID 5, ResourceManager is managers[7] with ID 8. Inserting
    // one in the middle would shift both, so a new one belongs at the end.
    for (int classID : {PlayerSettings::kClassID, InputManager::kClassID, GraphicsSettings::kClassID, QualitySettings::kClassID,
                        BuildSettings::kClassID, TimeManager::kClassID, DelayedCallManager::kClassID, ResourceManager::kClassID})
        managers.push_back(CreateGameManagerFromCode(classID));
    static_cast<PlayerSettings*>(managers[0])->productName = "Test Rider";
    static_cast<BuildSettings*>(managers[4])->levels = scenes;
    // Objects standing for the resource file's, by local ID, while the references are written.
    std::map<int, Object*> standIns;
    // With no resource file the resource manager is still written, just without entries.
    if (!resources.file.empty())
    {
        auto* manager = static_cast<ResourceManager*>(managers[7]);
        const int fileID = writer.AddExternalFile(resources.file);
        auto standIn = [&](int localID) {
            // The reference into the map lets the assignment below store the new object. A local
            // ID named by both a path and a dependency therefore yields the same object and is
            // mapped only once.
            Object*& object = standIns[localID];
            if (object == nullptr)
            {
                object = Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
                // The mapping turns pointers to this temporary into references to the local ID in
                // the resource file, which is why it is never passed to AddObject.
                writer.MapExternalObject(object->GetInstanceID(), fileID, localID);
            }
            return object;
        };
        for (const auto& path : resources.paths)
            manager->AddResource(path.first, standIn(path.second));
        std::vector<ResourceManagerDependency> dependencies;
        // An entry {3, {5, 6}} becomes one record whose object is local ID 3 of the resource file
        // and whose dependencies are 5 and 6.
        for (const auto& entry : resources.dependencies)
        {
            ResourceManagerDependency dependency;
            dependency.m_Object = PPtr<Object>(standIn(entry.first));
            for (int localID : entry.second)
                dependency.m_Dependencies.push_back(PPtr<Object>(standIn(localID)));
            dependencies.push_back(dependency);
        }
        manager->SetDependencies(dependencies);
    }
    for (size_t i = 0; i < managers.size(); ++i)
        writer.AddObject(managers[i], int(i) + 1);
    std::vector<Object*> made;
    // Scene objects start at 100, well clear of the managers' local IDs 1 to 8.
    AddGameObjects(writer, firstLevel, 100, made);
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/mainData"));
    // Deletion waits until the file is written, since the writer was handed pointers to these
    // objects. The temporaries go last, after the resource manager that refers to them.
    DeleteMade(made);
    for (Object* manager : managers)
        DeleteObjectNow(manager);
    for (const auto& standIn : standIns)
        DeleteObjectNow(standIn.second);
}

void PlayerDataWriter::WriteLevel(const std::string& fileName, const std::vector<TestGameObject>& objects)
{
    SerializedFileWriter writer;
    std::vector<Object*> made;
    // A level file has no managers, so its objects start at 1: two of them take the local IDs 1 to
    // 4.
    AddGameObjects(writer, objects, 1, made);
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + fileName));
    DeleteMade(made);
}

void PlayerDataWriter::WriteSharedAssets(const std::string& fileName, const std::vector<std::string>& listed,
                                         const std::vector<std::string>& unlisted, const std::string& listedFile)
{
    SerializedFileWriter writer;
    auto* list = static_cast<PreloadData*>(Object::CreateObjectOfClass(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The list is the first element, which gives it local ID 1 in the numbering loop below.
    std::vector<Object*> made = {list};
    std::vector<std::string> names = listed;
    // Listed names come first, so the index alone tells the two groups apart. With listed a, b and
    // unlisted c, the assets get local IDs 2, 3 and 4, and only a and b enter the preload list.
    names.insert(names.end(), unlisted.begin(), unlisted.end());
    for (size_t i = 0; i < names.size(); ++i)
    {
        Object* asset = Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        asset->SetName(names[i].c_str());
        if (i < listed.size())
            list->m_Assets.push_back(PPtr<Object>(asset));
        made.push_back(asset);
    }
    for (size_t i = 0; i < made.size(); ++i)
        writer.AddObject(made[i], int(i) + 1);
    // Done after the numbering loop so that the temporary gets no local ID in this file. It still
    // joins the vector, so it is deleted with the rest.
    if (!listedFile.empty())
    {
        // Stands for the other file's first object while the reference is written.
        Object* elsewhere = Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        writer.MapExternalObject(elsewhere->GetInstanceID(), writer.AddExternalFile(listedFile), 1);
        list->m_Assets.push_back(PPtr<Object>(elsewhere));
        made.push_back(elsewhere);
    }
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + fileName));
    DeleteMade(made);
}

void PlayerDataWriter::WriteTextAssets(const std::string& fileName, const std::vector<std::string>& names)
{
    SerializedFileWriter writer;
    std::vector<Object*> made;
    for (size_t i = 0; i < names.size(); ++i)
    {
        Object* asset = Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        asset->SetName(names[i].c_str());
        // The first name gets local ID 1, the one WriteSharedAssets refers to through its last
        // argument.
        writer.AddObject(asset, int(i) + 1);
        made.push_back(asset);
    }
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + fileName));
    DeleteMade(made);
}
