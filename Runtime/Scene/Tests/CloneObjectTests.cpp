/*
 * Clones small hierarchies and checks which references move to the copies and which keep pointing
 * at the originals. A test component holding one object reference and one number is attached to
 * each game object the fixture makes, so both kinds of field can be followed through a clone.
 * Other tests cover placing a clone, giving up on a broken source without leaving objects behind,
 * and what a newly created game object contains. The runtime is started and stopped around every
 * test, so live object counts and log entries belong to that test alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/CloneObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

namespace
{
// A component that refers to any object.
class CloneTarget : public Component
{
    ORBEL_CLASS(CloneTarget, Component, 28)
    CloneTarget(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    PPtr<Object> m_Target;
    int32_t m_Value = 0;
};
} // namespace

template<class TransferFunction> void CloneTarget::Transfer(TransferFunction& transfer)
{
    // The base class fields go first, then the two own fields in a fixed order.
    Super::Transfer(transfer);
    TRANSFER(m_Target);
    TRANSFER(m_Value);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(CloneTarget)
ORBEL_IMPLEMENT_CLASS(CloneTarget)

namespace
{
class CloneObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log capture is made before the runtime starts and released after it stops, so it
        // covers both; clearing the entries keeps start-up messages out of the tests.
        log = std::make_unique<LogCapture>();
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_CloneTarget});
        LogCapture::s_Entries.clear();
    }
    void TearDown() override
    {
        StopSceneRuntime();
        log.reset();
    }
    // The game object has its Transform first and then a CloneTarget. EXPECT is used because the
    // ASSERT macros of GoogleTest return without a value and cannot stand in a function that
    // returns a reference.
    GameObject& Make(const char* name)
    {
        GameObject& go = *CreateGameObjectWithTransform(name);
        std::string error;
        EXPECT_TRUE(AddComponentByClassID(go, CloneTarget::kClassID, &error)) << error;
        return go;
    }
    std::unique_ptr<LogCapture> log;
};

TEST_F(CloneObjectTest, HierarchyClonesWithInternalReferencesRemappedAndExternalOnesKept)
{
    GameObject& root = Make("Bike");
    GameObject& wheel = Make("Wheel");
    GameObject& outside = Make("Road");
    wheel.GetComponent<Transform>()->SetParent(root.GetComponent<Transform>());
    // Root refers to a component inside the hierarchy and wheel to an object outside it, so one
    // clone shows both outcomes.
    root.GetComponent<CloneTarget>()->m_Target = PPtr<Object>(wheel.GetComponent<CloneTarget>());
    wheel.GetComponent<CloneTarget>()->m_Target = PPtr<Object>(&outside);
    wheel.GetComponent<CloneTarget>()->m_Value = 7;
    // A value other than zero, so that the zero expected on the clone proves the flags were not
    // carried over.
    root.SetHideFlags(1);

    // Cloning a component clones its whole game object; the result is that component's clone.
    Object* result = CloneObject(*root.GetComponent<CloneTarget>());
    ASSERT_TRUE(result);
    // The cast is right only because a component was passed in; cloning a game object gives back a
    // game object, as the next test uses.
    CloneTarget* rootTarget = static_cast<CloneTarget*>(result);
    GameObject& rootClone = rootTarget->GetGameObject();
    EXPECT_NE(&rootClone, &root);
    // Only the root's name gets the suffix; the cloned child below is still called Wheel.
    EXPECT_EQ(std::string(rootClone.GetName()), "Bike(Clone)");
    EXPECT_EQ(rootClone.GetHideFlags(), 0);
    EXPECT_EQ(rootTarget->GetHideFlags(), 0);
    EXPECT_TRUE(rootClone.IsActive());
    Transform* rootTransform = rootClone.GetComponent<Transform>();
    ASSERT_EQ(rootTransform->GetChildCount(), 1);
    Transform* wheelTransform = rootTransform->GetChild(0);
    EXPECT_EQ(wheelTransform->GetParent(), rootTransform);
    GameObject& wheelClone = wheelTransform->GetGameObject();
    EXPECT_NE(&wheelClone, &wheel);
    EXPECT_EQ(std::string(wheelClone.GetName()), "Wheel");
    CloneTarget* wheelTarget = wheelClone.GetComponent<CloneTarget>();
    EXPECT_EQ(wheelTarget->m_Value, 7);
    EXPECT_EQ(rootTarget->m_Target.GetInstanceID(), wheelTarget->GetInstanceID()); // inside: remapped
    EXPECT_EQ(wheelTarget->m_Target.GetInstanceID(), outside.GetInstanceID());     // outside: kept
    // The source hierarchy is untouched.
    EXPECT_EQ(root.GetComponent<Transform>()->GetChild(0), wheel.GetComponent<Transform>());
    EXPECT_EQ(root.GetComponent<CloneTarget>()->m_Target.GetInstanceID(), wheel.GetComponent<CloneTarget>()->GetInstanceID());
}

TEST_F(CloneObjectTest, InstantiatePlacesTheRootAndAnEmptySlotFailsCleanly)
{
    GameObject& root = Make("Rider");
    Object* clone = InstantiateObject(root, Vector3f{1, 2, 3}, Quaternionf{0, 0, 0, 1});
    ASSERT_TRUE(clone);
    Transform* transform = static_cast<GameObject*>(clone)->GetComponent<Transform>();
    // The position passed was (1, 2, 3), so y has to be 2.
    EXPECT_EQ(transform->GetPosition().y, 2.0f);

    // A game object whose component slot resolves to nothing is not cloned, and no clone is left.
    GameObject& broken = Make("Broken");
    // The slot names a registered class but its pointer is null, so the failure comes from the
    // missing component and not from an unknown class.
    broken.GetComponentContainer().push_back({CloneTarget::kClassID, LazyPPtr<Component>(nullptr)});
    // Counted after the broken object exists, so an equal count afterwards means that nothing made
    // during the failed attempt is still alive.
    const int before = GetLiveObjectCount();
    LogCapture::s_Entries.clear();
    EXPECT_EQ(CloneObject(broken), nullptr);
    EXPECT_EQ(GetLiveObjectCount(), before);
    EXPECT_TRUE(LogCapture::Contains("is missing or cannot be made"));
    // The null slot is taken out again before the runtime is stopped with this object still in it.
    broken.GetComponentContainer().pop_back();
}

TEST_F(CloneObjectTest, NewGameObjectHasOneTransform)
{
    GameObject* go = CreateGameObjectWithTransform(nullptr);
    ASSERT_TRUE(go);
    EXPECT_EQ(std::string(go->GetName()), "New Game Object");
    // The Transform is the only component, and a null name gave the default one.
    ASSERT_EQ(go->GetComponentCount(), 1);
    EXPECT_TRUE(go->GetComponent<Transform>());
    EXPECT_TRUE(go->IsActive());
    EXPECT_EQ(std::string(CreateGameObjectWithTransform("Named")->GetName()), "Named");
}
} // namespace
