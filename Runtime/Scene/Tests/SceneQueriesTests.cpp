/*
 * Builds small live hierarchies in the object runtime and checks what the scene queries return for
 * them: components collected down a tree, components looked up through the parents, the main
 * camera, and objects by tag. Each test makes its objects with Make and Add, changes activation,
 * tags or enabled state, and compares the answer. The queries depend on the order of linking,
 * activating and tagging, so reordering a test's setup lines can change its expected values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/Behaviour.h"
#include "Scene/CloneObject.h"
#include "Scene/GameObject.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"

// A camera and a plain component under the names the queries look for.
class Camera : public Behaviour
{
    // ID 20 is also the ID of TestRecorder in SceneTestSupport.h; each fixture registers only one
    // of the two classes.
    ORBEL_CLASS(Camera, Behaviour, 20)
    Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
class QueryProbe : public Component
{
    ORBEL_CLASS(QueryProbe, Component, 230)
    QueryProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};
// Derives from QueryProbe so that a lookup by QueryProbe's ID can tell an exact match from a
// derived one.
class QueryProbeChild : public QueryProbe
{
    ORBEL_CLASS(QueryProbeChild, QueryProbe, 231)
    QueryProbeChild(MemoryLabel label, ObjectCreationMode mode) : QueryProbe(label, mode) {}
};
ORBEL_IMPLEMENT_CLASS(Camera)
ORBEL_IMPLEMENT_CLASS(QueryProbe)
ORBEL_IMPLEMENT_CLASS(QueryProbeChild)

namespace
{
class SceneQueriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capture is created before the runtime starts and released after it stops, so it
        // spans both.
        m_Log = std::make_unique<LogCapture>();
        // Base classes come before the classes derived from them: Behaviour before Camera,
        // QueryProbe before QueryProbeChild.
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_Camera,
                           &RegisterClass_QueryProbe, &RegisterClass_QueryProbeChild});
    }
    void TearDown() override
    {
        StopSceneRuntime();
        m_Log.reset();
    }
    // The returned reference stays valid until the object is deleted, at the latest by
    // StopSceneRuntime in TearDown.
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = *CreateGameObjectWithTransform(name);
        if (parent)
        {
            gameObject.GetComponent<Transform>()->SetParent(parent->GetComponent<Transform>());
            // Whether an object is active in the hierarchy depends on its ancestors, so it is
            // worked out again once the parent link exists.
            gameObject.RefreshActivation();
        }
        return gameObject;
    }
    template <class T> T& Add(GameObject& gameObject)
    {
        // The object is created from a runtime class ID and comes back as a base pointer; the cast
        // holds because the ID is T's own. T must be among the classes registered in SetUp.
        T& component = *static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AddComponentToList(&component);
        return component;
    }
    // Labels use the component's real class, not the class asked for, so a derived match for
    // QueryProbe reads "Root.QueryProbeChild". The components must be attached, because the game
    // object is used without a null check.
    static std::vector<std::string> Owners(const std::vector<Component*>& components)
    {
        std::vector<std::string> names;
        for (Component* component : components)
            names.push_back(std::string(component->GetGameObjectPtr()->GetName()) + "." + Object::GetClassName(component));
        return names;
    }

    std::unique_ptr<LogCapture> m_Log;
};

TEST_F(SceneQueriesTest, CollectingDownAHierarchySkipsWhatIsInactiveInIt)
{
    // Root > (Off > Below, On); Off is inactive itself, so Below is inactive in the hierarchy.
    GameObject& root = Make("Root");
    GameObject& off = Make("Off", &root);
    GameObject& below = Make("Below", &off);
    GameObject& on = Make("On", &root);
    Add<QueryProbeChild>(root);
    Add<QueryProbe>(root);
    Add<QueryProbe>(off);
    Add<QueryProbe>(below);
    Add<QueryProbeChild>(on);
    off.SetActive(false);
    ASSERT_FALSE(below.IsActiveInHierarchy());

    std::vector<Component*> found;
    CollectComponentsInChildren(root, false, QueryProbe::kClassID, found);
    EXPECT_EQ(std::vector<std::string>({"Root.QueryProbeChild", "Root.QueryProbe", "On.QueryProbeChild"}), Owners(found));

    found.clear();
    CollectComponentsInChildren(root, true, QueryProbe::kClassID, found);
    // The order is depth first: an object's own components as they were added, then the whole
    // subtree of each child as it was linked. Below therefore comes before On.
    const std::vector<std::string> everything = {"Root.QueryProbeChild", "Root.QueryProbe", "Off.QueryProbe",
                                                 "Below.QueryProbe", "On.QueryProbeChild"};
    EXPECT_EQ(everything, Owners(found));
    found.clear();
    CollectComponentsInChildrenAll(root, QueryProbe::kClassID, found);
    EXPECT_EQ(everything, Owners(found));

    // From an inactive start nothing is found below it either.
    found.clear();
    CollectComponentsInChildren(off, false, QueryProbe::kClassID, found);
    EXPECT_TRUE(found.empty());
    found.clear();
    // Asking for the derived class leaves out the plain QueryProbe on Root: a base object does not
    // match a derived ID.
    CollectComponentsInChildren(root, false, QueryProbeChild::kClassID, found);
    EXPECT_EQ(std::vector<std::string>({"Root.QueryProbeChild", "On.QueryProbeChild"}), Owners(found));
}

TEST_F(SceneQueriesTest, ParentWalksStopAtTheFirstExactOrDerivedMatch)
{
    GameObject& root = Make("Root");
    GameObject& middle = Make("Middle", &root);
    GameObject& leaf = Make("Leaf", &middle);
    QueryProbe& rootProbe = Add<QueryProbe>(root);
    QueryProbeChild& middleProbe = Add<QueryProbeChild>(middle);

    // The exact walk from Leaf passes Middle, whose probe is a QueryProbeChild, and ends at Root.
    // The next call accepts derived classes and so already stops at Middle.
    EXPECT_EQ(&rootProbe, FindComponentOfExactClassInParents(leaf, QueryProbe::kClassID));
    EXPECT_EQ(&middleProbe, FindComponentInParents(leaf, QueryProbe::kClassID));
    EXPECT_EQ(&middleProbe, FindComponentOfExactClassInParents(middle, QueryProbeChild::kClassID));
    EXPECT_EQ(leaf.GetComponent<Transform>(), FindComponentInParents(leaf, Transform::kClassID)) << "the start counts";
    EXPECT_EQ(nullptr, FindComponentInParents(root, QueryProbeChild::kClassID)) << "never downwards";
    EXPECT_EQ(nullptr, FindComponentOfExactClassInParents(leaf, Camera::kClassID));
}

TEST_F(SceneQueriesTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(nullptr, FindMainCamera());
    GameObject& untagged = Make("Untagged");
    Add<Camera>(untagged);
    GameObject& disabled = Make("Disabled");
    Camera& off = Add<Camera>(disabled);
    off.SetEnabled(false);
    disabled.SetTag(5);
    GameObject& inactive = Make("Inactive");
    Add<Camera>(inactive);
    inactive.SetTag(5);
    inactive.SetActive(false);
    GameObject& main = Make("Main");
    Camera& camera = Add<Camera>(main);
    main.SetTag(5);
    GameObject& later = Make("Later");
    Add<Camera>(later);
    later.SetTag(5);

    // Untagged has no tag, Disabled has its camera switched off and Inactive is not active, which
    // leaves Main and Later; Main was tagged first.
    EXPECT_EQ(&camera, FindMainCamera());
    off.SetEnabled(true);
    // Once enabled, this camera wins over Main because its object was tagged earlier.
    EXPECT_EQ(&off, FindMainCamera());
}
TEST_F(SceneQueriesTest, TagLookupsFollowTheOrderObjectsWereActivatedOrRetagged)
{
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    GameObject& untagged = Make("Untagged");
    GameObject& hidden = Make("Hidden");
    first.SetTag(9);
    second.SetTag(9);
    hidden.SetTag(9);
    hidden.SetActive(false);
    EXPECT_EQ(&first, FindGameObjectWithTag(9));
    EXPECT_EQ(nullptr, FindGameObjectWithTag(0)) << "untagged objects are never found";
    EXPECT_EQ(nullptr, FindGameObjectWithTag(3));

    // Activated again: linked at the end, behind the second.
    first.SetActive(false);
    first.SetActive(true);
    EXPECT_EQ(&second, FindGameObjectWithTag(9));
    // Retagged (even with its own tag): linked at the end again.
    second.SetTag(9);
    EXPECT_EQ(&first, FindGameObjectWithTag(9));

    // Starts with an unrelated object so that a query which cleared the vector would fail. Hidden
    // also carries tag 9 but is inactive, so it must not appear.
    std::vector<GameObject*> found{&untagged};
    FindGameObjectsWithTag(9, found);
    EXPECT_EQ((std::vector<GameObject*>{&untagged, &first, &second}), found) << "appended in list order";
}
} // namespace
