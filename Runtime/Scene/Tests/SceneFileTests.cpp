#include "SceneTestSupport.h"

#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"

#include <map>

using ::testing::ElementsAre;

namespace
{
// A scene written by the serialized-file writer, then read back the way a level is: every
// object read as a scene object (not persistent), repaired, and woken through one awake queue.
class SceneFileTest : public SceneTest
{
protected:
    struct Written
    {
        int32_t localID;
        Object* object;
    };

    // Root > Child, active, with recorders and behaviours of orders 10 and -10; Other, a second
    // root, inactive, on layer 9 with tag 3.
    std::string WriteScene()
    {
        GameObject& root = MakeGameObject("Root", {"TestTransform", "TestRecorder"});
        GameObject& child = MakeGameObject("Child", {"TestTransform", "TestRecorderChild"});
        Parent(child, root);
        TestBehaviour& late = Make<TestBehaviour>();
        late.m_ExecutionOrder = 10;
        root.AddComponentToList(&late);
        TestBehaviour& early = Make<TestBehaviour>();
        early.m_ExecutionOrder = -10;
        child.AddComponentToList(&early);
        GameObject& other = MakeGameObject("Other", {"TestTransform", "TestBehaviour"});
        other.SetLayer(9);
        other.SetTag(3);
        other.Deactivate();

        SerializedFileWriter writer;
        int32_t localID = 1;
        for (GameObject* go : {&root, &child, &other})
        {
            writer.AddObject(go, localID++);
            for (int i = 0; i < go->GetComponentCount(); ++i)
                writer.AddObject(go->GetComponentPtrAtIndex(i), localID++);
        }
        const std::string path = PathOf("level1");
        EXPECT_TRUE(writer.WriteToFile(path));

        // Only the file remains.
        DeleteLiveObjects();
        gEvents.clear();
        return path;
    }

    // Reads every object of the file and wakes them; answers them by name of game object.
    void LoadScene(const std::string& path)
    {
        PersistentManager& manager = GetPersistentManager();
        manager.Lock();
        const int fileIndex = manager.PathToFileIndex(path, true);
        SerializedDataFile* file = manager.OpenSerializedFile(fileIndex);
        ASSERT_NE(file, nullptr);
        std::vector<int32_t> localIDs;
        file->CollectLocalIDs(localIDs);
        std::vector<Object*> objects;
        manager.PushActiveFile(fileIndex);
        for (int32_t localID : localIDs)
        {
            const int instanceID = manager.GetRemapper().InstanceIDOfFileIdentifier({fileIndex, localID});
            Object* object = nullptr;
            file->ReadObject(localID, instanceID, kCreateObjectDefault, false, nullptr, object);
            ASSERT_NE(object, nullptr);
            objects.push_back(object);
        }
        manager.PopActiveFile();
        manager.Unlock();

        PostLoadAwakeQueue queue(kMemTempAlloc);
        for (Object* object : objects)
        {
            object->CheckConsistency();
            queue.Add(*object);
            if (object->GetClassID() == GameObject::kClassID)
                m_ByName[object->GetName()] = static_cast<GameObject*>(object);
        }
        queue.AwakeAll(kDidLoadFromMainThread);
    }

    template<class T> T& ComponentOf(const char* name)
    {
        return *m_ByName.at(name)->GetComponent<T>();
    }

    std::map<std::string, GameObject*> m_ByName;
};
} // namespace

TEST_F(SceneFileTest, LoadedSceneActivatesDispatchesAndUpdates)
{
    LoadScene(WriteScene());
    EXPECT_TRUE(LoggedErrors().empty()) << LoggedErrors().front();
    ASSERT_EQ(m_ByName.size(), 3u);
    GameObject& root = *m_ByName["Root"];
    GameObject& child = *m_ByName["Child"];
    GameObject& other = *m_ByName["Other"];
    EXPECT_EQ(other.GetLayer(), 9u);
    EXPECT_EQ(other.GetTag(), 3);
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(child.IsActiveInHierarchy());
    EXPECT_EQ(child.GetComponent<TestTransform>()->m_Father.Resolve(), root.GetComponent<TestTransform>());
    EXPECT_EQ(ComponentOf<TestBehaviour>("Other").m_Adds, 0);
    // The untagged active list holds the two active game objects.
    EXPECT_EQ(GetActiveGameObjectLists()[1].size(), 2);
    EXPECT_EQ(GetActiveGameObjectLists()[0].size(), 0);

    // Behaviours run in execution order.
    gEvents.clear();
    GetBehaviourManager().Update();
    EXPECT_THAT(gEvents, ElementsAre("update Child.TestBehaviour", "update Root.TestBehaviour"));

    // Messages reach exactly the handling components, in list order.
    gEvents.clear();
    MessageData level = MessageData::Int(1);
    for (GameObject* go : {&root, &child, &other})
        go->SendMessageToComponents(kOnLevelWasLoaded, level);
    EXPECT_THAT(gEvents, ElementsAre("level Root.TestRecorder 1", "child level Child.TestRecorderChild 1"));

    // Deactivating the root tells the child's components first; reactivating wakes them
    // first and brings both behaviours back.
    gEvents.clear();
    root.Deactivate();
    EXPECT_THAT(gEvents, ElementsAre("deactivate Child.TestRecorderChild 0", "deactivate Root.TestRecorder 0"));
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 0);
    gEvents.clear();
    root.Activate();
    EXPECT_THAT(gEvents, ElementsAre("awake Child.TestRecorderChild 8", "awake Root.TestRecorder 8"));
    other.Activate();
    gEvents.clear();
    GetBehaviourManager().Update();
    EXPECT_THAT(gEvents, ElementsAre("update Child.TestBehaviour", "update Other.TestBehaviour", "update Root.TestBehaviour"));
}

TEST_F(SceneFileTest, LoadRepairsAGameObjectWhoseComponentIsMissingFromTheFile)
{
    GameObject& go = MakeGameObject("Broken", {"TestTransform", "TestRecorder"});
    SerializedFileWriter writer;
    writer.AddObject(&go, 1);
    writer.AddObject(go.GetComponentPtrAtIndex(0), 2);
    // The recorder is not written: its reference is stored as null.
    const std::string path = PathOf("level2");
    ASSERT_TRUE(writer.WriteToFile(path));
    DeleteLiveObjects();
    gEvents.clear();

    LoadScene(path);
    GameObject& loaded = *m_ByName.at("Broken");
    EXPECT_EQ(loaded.GetComponentCount(), 1);
    EXPECT_THAT(LoggedErrors(), ElementsAre("Component TestRecorder could not be loaded when loading game object. Cleaning up!"));
    EXPECT_TRUE(loaded.IsActiveInHierarchy());
}
