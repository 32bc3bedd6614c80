#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/CloneObject.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

// Component classes under the names and IDs the rules speak of.
#define ORBEL_TEST_COMPONENT(TYPE, BASE, ID)                                                \
    class TYPE : public BASE                                                                \
    {                                                                                       \
        ORBEL_CLASS(TYPE, BASE, ID)                                                         \
        TYPE(MemoryLabel label, ObjectCreationMode mode) : BASE(label, mode) {}              \
    };
// Differs from the macro above only in declaring the class abstract, which is what makes a direct
// request for it fail.
#define ORBEL_TEST_ABSTRACT_COMPONENT(TYPE, BASE, ID)                                       \
    class TYPE : public BASE                                                                \
    {                                                                                       \
        ORBEL_ABSTRACT_CLASS(TYPE, BASE, ID)                                                \
        TYPE(MemoryLabel label, ObjectCreationMode mode) : BASE(label, mode) {}              \
    };

// A base has to be declared before the classes derived from it. The abstract bases matter to the
// rules: BoxCollider is caught in a conflict as a kind of Collider, and a request for Collider
// itself is refused.
ORBEL_TEST_ABSTRACT_COMPONENT(Renderer, Component, 25)
ORBEL_TEST_COMPONENT(MeshRenderer, Renderer, 23)
ORBEL_TEST_COMPONENT(TextMesh, Component, 102)
ORBEL_TEST_COMPONENT(Rigidbody, Component, 54)
ORBEL_TEST_COMPONENT(Rigidbody2D, Component, 50)
ORBEL_TEST_ABSTRACT_COMPONENT(Collider, Component, 56)
ORBEL_TEST_COMPONENT(BoxCollider, Collider, 65)
ORBEL_TEST_ABSTRACT_COMPONENT(Joint, Component, 57)
ORBEL_TEST_COMPONENT(HingeJoint, Joint, 59)
ORBEL_TEST_ABSTRACT_COMPONENT(AudioBehaviour, Component, 180)
ORBEL_TEST_COMPONENT(AudioListener, AudioBehaviour, 81)
ORBEL_TEST_COMPONENT(AudioSource, AudioBehaviour, 82)
ORBEL_TEST_COMPONENT(AudioLowPassFilter, Component, 169)

ORBEL_IMPLEMENT_CLASS(Renderer)
ORBEL_IMPLEMENT_CLASS(MeshRenderer)
ORBEL_IMPLEMENT_CLASS(TextMesh)
ORBEL_IMPLEMENT_CLASS(Rigidbody)
ORBEL_IMPLEMENT_CLASS(Rigidbody2D)
ORBEL_IMPLEMENT_CLASS(Collider)
ORBEL_IMPLEMENT_CLASS(BoxCollider)
ORBEL_IMPLEMENT_CLASS(Joint)
ORBEL_IMPLEMENT_CLASS(HingeJoint)
ORBEL_IMPLEMENT_CLASS(AudioBehaviour)
ORBEL_IMPLEMENT_CLASS(AudioListener)
ORBEL_IMPLEMENT_CLASS(AudioSource)
ORBEL_IMPLEMENT_CLASS(AudioLowPassFilter)

namespace
{
class ComponentRequirementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log = std::make_unique<LogCapture>();
        // Every class declared above has to be listed here as well as Transform; a new test
        // component needs its own entry.
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Renderer, &RegisterClass_MeshRenderer,
                           &RegisterClass_TextMesh, &RegisterClass_Rigidbody, &RegisterClass_Rigidbody2D,
                           &RegisterClass_Collider, &RegisterClass_BoxCollider, &RegisterClass_Joint,
                           &RegisterClass_HingeJoint, &RegisterClass_AudioBehaviour, &RegisterClass_AudioListener,
                           &RegisterClass_AudioSource, &RegisterClass_AudioLowPassFilter});
        // The name Thing is part of the expected messages, so renaming the object breaks the
        // comparisons.
        go = CreateGameObjectWithTransform("Thing");
        // Drops whatever start-up logged, so that a test comparing logged errors sees only its
        // own.
        LogCapture::s_Entries.clear();
    }
    void TearDown() override
    {
        // The runtime stops while the log capture still exists, the reverse of the order in SetUp.
        StopSceneRuntime();
        log.reset();
    }
    // Names follow the slot order and repeated classes appear repeatedly, so a comparison checks
    // order and number at once.
    std::vector<std::string> ComponentNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < go->GetComponentCount(); ++i)
            names.push_back(Object::ClassNameOfID(go->GetComponentClassIDAtIndex(i)));
        return names;
    }
    // For requests that must fail: a component coming back is a test failure, and the message is
    // returned for comparison. It acts on the current game object, so the outcome depends on what
    // was added before.
    std::string Refusal(int classID)
    {
        std::string error;
        EXPECT_EQ(nullptr, AddComponent(*go, classID, nullptr, &error));
        return error;
    }

    std::unique_ptr<LogCapture> log;
    // Not owned here; the object goes away with the runtime. It can be pointed at another object
    // so that the helpers work on that one.
    GameObject* go = nullptr;
};

TEST_F(ComponentRequirementsTest, NeededComponentsComeFirstAndTheRequestedOneIsReturned)
{
    std::string error;
    Component* text = AddComponent(*go, TextMesh::kClassID, nullptr, &error);
    ASSERT_NE(nullptr, text) << error;
    // MeshRenderer was created by the same call, so this makes sure that the requested component
    // came back and not the one it needs.
    EXPECT_EQ(TextMesh::kClassID, text->GetClassID());
    EXPECT_EQ(std::vector<std::string>({"Transform", "MeshRenderer", "TextMesh"}), ComponentNames());

    // The first joint brings a Rigidbody along. The second finds it in place, so the list has two
    // joints but one Rigidbody.
    EXPECT_NE(nullptr, AddComponent(*go, HingeJoint::kClassID, nullptr, &error));
    EXPECT_NE(nullptr, AddComponent(*go, HingeJoint::kClassID, nullptr, &error)) << "joints may repeat";
    EXPECT_EQ(std::vector<std::string>({"Transform", "MeshRenderer", "TextMesh", "Rigidbody", "HingeJoint", "HingeJoint"}),
              ComponentNames());
    // Being pulled in by a joint counts like being asked for: a second Rigidbody is refused all
    // the same.
    EXPECT_EQ("Can't add component 'Rigidbody' to Thing because such a component is already added to the game object!",
              Refusal(Rigidbody::kClassID));
    EXPECT_EQ("Can't add component 'Transform' to Thing because such a component is already added to the game object!",
              Refusal(Transform::kClassID));
}

TEST_F(ComponentRequirementsTest, RefusalsNameTheConflictTheAbstractClassAndTheConcreteChoices)
{
    EXPECT_EQ("Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
              "from 'Collider' instead.",
              Refusal(Collider::kClassID));
    std::string error;
    // The collider is added first so that Rigidbody2D has something to conflict with. The message
    // names the concrete class found, BoxCollider, and not its abstract base.
    ASSERT_NE(nullptr, AddComponent(*go, BoxCollider::kClassID, nullptr, &error));
    EXPECT_EQ("Can't add component 'Rigidbody2D' to Thing because it conflicts with the existing 'BoxCollider' derived "
              "component!",
              Refusal(Rigidbody2D::kClassID));
    // Two classes would meet this need, so neither is picked and the message offers both, unlike
    // TextMesh, whose renderer is added without asking.
    EXPECT_EQ("Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
              "object 'Thing' first.",
              Refusal(AudioLowPassFilter::kClassID));
    EXPECT_EQ("Can't add component because 'GameObject' is not derived from Component.", Refusal(GameObject::kClassID));
    // Of all the requests in this test only the BoxCollider left a trace.
    EXPECT_EQ(std::vector<std::string>({"Transform", "BoxCollider"}), ComponentNames());
}

TEST_F(ComponentRequirementsTest, ARequiredComponentCannotBeRemovedWhileItIsTheOnlyOne)
{
    std::string error;
    ASSERT_NE(nullptr, AddComponent(*go, TextMesh::kClassID, nullptr, &error));
    // Kept as a pointer because a second MeshRenderer follows, and this one has to be the one
    // removed.
    Component* renderer = go->FindComponentOfExactClass(MeshRenderer::kClassID);
    EXPECT_FALSE(CanRemoveComponent(*renderer, &error));
    EXPECT_EQ("Can't remove MeshRenderer because TextMesh depends on it", error);
    // The checked destroy obeys the same rule: Transform, MeshRenderer and TextMesh are all still
    // there.
    DestroyObjectWithChecks(renderer, false);
    EXPECT_EQ(3, go->GetComponentCount());

    // A second renderer of the same class keeps the text served.
    AddComponentByClassID(*go, MeshRenderer::kClassID, nullptr);
    // With four components, two of them renderers, either renderer can go, and removing one brings
    // the count back to 3.
    EXPECT_TRUE(CanRemoveComponent(*renderer, &error));
    EXPECT_EQ("", error);
    DestroyObjectWithChecks(renderer, false);
    EXPECT_EQ(3, go->GetComponentCount());
}
TEST_F(ComponentRequirementsTest, ComponentsByNameGoThroughTheRules)
{
    struct Case
    {
        const char* name;
        const char* error; // "" when the component is added
    };
    // The rows run in order on one game object and depend on each other: the first adds Rigidbody,
    // and the second is refused because of it. A leading "OrbelEngine." makes no difference to the
    // class found, as the GameObject row shows too.
    const Case cases[] = {
        {"OrbelEngine.Rigidbody", ""},
        {"Rigidbody", "Can't add component 'Rigidbody' to Thing because such a component is already added to the game object!"},
        {"OrbelEngine.", "Can't add component because class '' doesn't exist!"},
        {"", "Can't add component because class '' doesn't exist!"},
        {nullptr, "Can't add component because class '' doesn't exist!"},
        {"NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"OrbelEngine.GameObject", "Can't add component because 'GameObject' is not derived from Component."},
    };
    for (const Case& c : cases)
    {
        std::string error;
        Component* added = AddComponentByName(*go, c.name, &error);
        EXPECT_EQ(c.error, error) << (c.name ? c.name : "null");
        // Message and result have to agree: a row that expects an error must also get null back.
        EXPECT_EQ(*c.error == 0, added != nullptr) << (c.name ? c.name : "null");
    }
    EXPECT_EQ(std::vector<std::string>({"Transform", "Rigidbody"}), ComponentNames());
}

TEST_F(ComponentRequirementsTest, CreatedGameObjectsGetTheirListUnderTheRulesOneErrorEach)
{
    // The list ends at the null pointer. The unknown name comes first to show that a failure does
    // not stop the names after it, and the repeated TextMesh gives a second, different refusal.
    const char* names[] = {"Nope", "TextMesh", "TextMesh", nullptr};
    // The fixture's pointer is moved to the new object because ComponentNames reads through it.
    go = &CreateGameObject("Made", names);
    EXPECT_TRUE(go->IsActive());
    EXPECT_EQ(std::vector<std::string>({"Transform", "MeshRenderer", "TextMesh"}), ComponentNames());
    // One entry for each refused name, in list order, quoting the new object's name Made where the
    // message names the object.
    EXPECT_EQ(std::vector<std::string>({"Can't add component because class 'Nope' doesn't exist!",
                                        "Can't add component 'TextMesh' to Made because such a component is already "
                                        "added to the game object!"}),
              LoggedErrors());

    const char* hiddenNames[] = {"Rigidbody", nullptr};
    // Here false makes the object inactive and 1 is the hide flags value, as the next two checks
    // confirm.
    go = &CreateGameObjectWithHideFlags("Hidden", false, 1, hiddenNames);
    EXPECT_FALSE(go->IsActive());
    EXPECT_EQ(1, go->GetHideFlags());
    EXPECT_EQ(std::vector<std::string>({"Transform", "Rigidbody"}), ComponentNames()) << "the needed transform first";
    // Index 1 is the Rigidbody, behind the Transform, so the flags reach the components and not
    // just the game object.
    EXPECT_EQ(1, go->GetComponentPtrAtIndex(1)->GetHideFlags());
}
} // namespace
