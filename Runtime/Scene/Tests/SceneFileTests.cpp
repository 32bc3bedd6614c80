#include "SceneTestSupport.h"

#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/LevelFile.h"

#include <fstream>
#include <iterator>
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

        const std::string path = PathOf("level1");
        WriteLevelFile(path, {&root, &child, &other});

        // Only the file remains.
        DeleteLiveObjects();
        gEvents.clear();
        return path;
    }

    // Reads every object of the file and wakes them; answers them by name of game object.
    void LoadScene(const std::string& path)
    {
        const std::vector<Object*> objects = ReadLevelFile(path);
        ASSERT_FALSE(objects.empty());
        for (Object* object : objects)
            if (object->GetClassID() == GameObject::kClassID)
                m_ByName[object->GetName()] = static_cast<GameObject*>(object);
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

// A stored layer past 31 (it indexes 32-bit masks) is refused as a script's would be: the game
// object loads in the default layer with the layer error.
TEST_F(SceneFileTest, LoadRefusesAStoredLayerOutOfRange)
{
    GameObject& go = MakeGameObject("Layered", {"TestTransform"});
    go.SetLayer(9);
    SerializedFileWriter writer;
    writer.AddObject(&go, 1);
    writer.AddObject(go.GetComponentPtrAtIndex(0), 2);
    const std::string path = PathOf("level3");
    ASSERT_TRUE(writer.WriteToFile(path));
    DeleteLiveObjects();
    // The layer is stored right before the name: 9, then the name's length and characters.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string stored = std::string("\x09\0\0\0\x07\0\0\0Layered", 15);
    const size_t at = bytes.find(stored);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(stored, at + 1), std::string::npos);
    bytes.replace(at, 4, std::string("\0\x04\0\0", 4)); // 1024
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    gEvents.clear();

    LoadScene(path);
    EXPECT_EQ(m_ByName.at("Layered")->GetLayer(), 0u);
    EXPECT_THAT(LoggedErrors(), ElementsAre("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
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

TEST_F(SceneFileTest, LoadTrustsNoStoredComponentClass)
{
    // "Swapped" claims its transform is a recorder and its recorder a transform; "Pointed"
    // lists another game object in place of its transform, which still names "Pointed".
    GameObject& swapped = MakeGameObject("Swapped", {"TestTransform", "TestRecorder"});
    std::swap(swapped.GetComponentContainer()[0].first, swapped.GetComponentContainer()[1].first);
    GameObject& pointed = MakeGameObject("Pointed", {"TestTransform"});
    Component* pointedTransform = pointed.GetComponentPtrAtIndex(0);
    pointed.GetComponentContainer()[0].second.SetUnresolved(swapped.GetInstanceID());
    // "Twice" lists its transform a second time in place of its recorder.
    GameObject& twice = MakeGameObject("Twice", {"TestTransform", "TestRecorder"});
    twice.GetComponentContainer()[1] = twice.GetComponentContainer()[0];
    SerializedFileWriter writer;
    writer.AddObject(&swapped, 1);
    writer.AddObject(swapped.GetComponentPtrAtIndex(0), 2);
    writer.AddObject(swapped.GetComponentPtrAtIndex(1), 3);
    writer.AddObject(&pointed, 4);
    writer.AddObject(pointedTransform, 5);
    writer.AddObject(&twice, 6);
    writer.AddObject(twice.GetComponentPtrAtIndex(0), 7);
    const std::string path = PathOf("level3");
    ASSERT_TRUE(writer.WriteToFile(path));
    DeleteLiveObjects();

    LoadScene(path);
    GameObject& loadedSwapped = *m_ByName.at("Swapped");
    EXPECT_EQ(loadedSwapped.GetComponentClassIDAtIndex(0), TestTransform::kClassID);
    EXPECT_EQ(loadedSwapped.GetComponentClassIDAtIndex(1), TestRecorder::kClassID);
    EXPECT_EQ(loadedSwapped.GetComponent<TestTransform>()->GetClassID(), TestTransform::kClassID);
    // The game object is no component: its slot goes. The transform listed itself again first
    // (components are repaired before game objects), so it stays the only one.
    GameObject& loadedPointed = *m_ByName.at("Pointed");
    ASSERT_EQ(loadedPointed.GetComponentCount(), 1);
    EXPECT_EQ(loadedPointed.GetComponentPtrAtIndex(0)->GetGameObjectPtr(), &loadedPointed);
    EXPECT_EQ(loadedPointed.GetComponentPtrAtIndex(0)->GetClassID(), TestTransform::kClassID);
    // A component listed twice would be destroyed twice: one entry stays.
    EXPECT_EQ(m_ByName.at("Twice")->GetComponentCount(), 1);
    EXPECT_THAT(LoggedErrors(), ElementsAre("CheckConsistency: GameObject does not reference component TestTransform. Fixing.",
                                            "Component (TestTransform) is listed as TestRecorder. Fixing!",
                                            "Component (TestRecorder) is listed as TestTransform. Fixing!",
                                            "Component TestTransform could not be loaded when loading game object. Cleaning up!",
                                            "Component (TestTransform) is listed more than once. Removing the extra entry!"));
}
