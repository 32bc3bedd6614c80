#include "TestSupport/LoadingTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "Mono/MonoRuntime.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/TextAsset.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

namespace
{
// Lookups by script type, with the engine's own managed classes as the types.
class AssetBundleScriptTypeTest : public LoadingTest
{
protected:
    void SetUp() override
    {
        static const bool started = StartScriptingRuntime(ORBEL_DATA_DIR);
        ASSERT_TRUE(started);
        LoadingTest::SetUp();
    }
    static ScriptingClassPtr ClassOf(int classID) { return ClassIDToScriptingClass(classID); }
    static GameObject& MakeGameObject(const char* name)
    {
        const char* const components[] = {"Transform", nullptr};
        return CreateGameObject(name, components);
    }
};

TEST_F(AssetBundleScriptTypeTest, LoadTakesTheFirstMatchOrAGameObjectsComponent)
{
    AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
    GameObject& rider = MakeGameObject("rider");
    GameObject& wheel = MakeGameObject("wheel");
    TextAsset* text = MakeText("notes", "text");
    bundle->m_Container.insert({"rider", Info(&rider)});
    bundle->m_Container.insert({"shared", Info(text)});
    bundle->m_Container.insert({"shared", Info(&wheel)});
    // An entry whose asset does not resolve is passed over in silence.
    bundle->m_Container.insert({"gone", Info(nullptr)})->second.asset.SetInstanceID(987654);

    ScriptingClassPtr gameObjectClass = ClassOf(GameObject::kClassID);
    ScriptingClassPtr transformClass = ClassOf(Transform::kClassID);
    ScriptingClassPtr textClass = ClassOf(TextAsset::kClassID);
    ScriptingClassPtr componentClass = ClassOf(Component::kClassID);
    ASSERT_TRUE(gameObjectClass && transformClass && textClass && componentClass);
    ASSERT_NE(gameObjectClass, textClass);

    LogCapture log;
    const struct
    {
        const char* path;
        ScriptingClassPtr type;
        Object* expected;
    } cases[] = {
        {"RIDER", gameObjectClass, &rider},
        {"rider", transformClass, rider.GetComponent<Transform>()},
        {"rider", componentClass, rider.GetComponent<Transform>()},
        {"rider", textClass, nullptr},
        {"shared", textClass, text},
        {"shared", gameObjectClass, &wheel},
        {"Shared", transformClass, wheel.GetComponent<Transform>()},
        {"gone", gameObjectClass, nullptr},
        {"missing", gameObjectClass, nullptr},
        {"rider", nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bundle->Load(c.path, c.type), c.expected) << c.path;

    // Whole container, in container order ("gone", "rider", "shared", "shared").
    std::vector<Object*> all;
    bundle->LoadAll(transformClass, all);
    EXPECT_EQ(all, (std::vector<Object*>{rider.GetComponent<Transform>(), wheel.GetComponent<Transform>()}));
    all.clear();
    bundle->LoadAll(gameObjectClass, all);
    EXPECT_EQ(all, (std::vector<Object*>{&rider, &wheel}));
    EXPECT_TRUE(LogCapture::s_Entries.empty());
}

TEST_F(AssetBundleScriptTypeTest, LoadAllTakesAGameObjectFollowedByItsComponentOfTheType)
{
    // The managed Object class is the base of both the game object and its transform.
    AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
    GameObject& rider = MakeGameObject("rider");
    TextAsset* text = MakeText("notes", "text");
    bundle->m_Container.insert({"a", Info(text)});
    bundle->m_Container.insert({"b", Info(&rider)});
    ScriptingClassPtr objectClass = ScriptingClassGetParent(ClassOf(Component::kClassID));
    ASSERT_TRUE(objectClass);
    std::vector<Object*> all;
    bundle->LoadAll(objectClass, all);
    EXPECT_EQ(all, (std::vector<Object*>{text, &rider, rider.GetComponent<Transform>()}));
}
} // namespace
