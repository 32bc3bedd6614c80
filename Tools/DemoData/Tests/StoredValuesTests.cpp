#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SerializedWriter/StoredValues.h"

#include "Camera/CameraModule.h"
#include "Navigation/NavigationModule.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/Object.h"
#include "Physics2D/Physics2DManager.h"
#include "RegisterCoreEngineClasses.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "TestSupport/SceneRuntime.h"
#include "Transfer/TypeTree/TypeTree.h"

namespace
{
class StoredValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitObjectRuntime();
        RegisterCoreEngineClasses();
        RegisterCameraClasses();
        RegisterPhysics2DClasses();
        RegisterNavigationClasses();
        RunClassRegistrations();
        InitManagerContext();
    }
    void TearDown() override
    {
        DeleteLiveObjects();
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }
    // A fresh object of the class, registered once (the class's factory with instance ID 0
    // assigns and registers a new ID; a second assignment would leave the first entry behind,
    // naming the object after it is freed).
    Object& Make(int classID)
    {
        Object* object = Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        return *object;
    }
};
} // namespace

// Every registered class: a fresh object's stored bytes follow its type tree to their last byte,
// write back to the same bytes, and a second fresh object's transfer reads exactly those bytes.
// This is what lets the builder set any stored field by name through the class's own transfer.
// (What the second object then stores may differ where the class repairs its state on load.)
TEST_F(StoredValuesTest, EveryClasssStoredBytesFollowItsTypeTreeAndReadBack)
{
    std::vector<int> classes;
    Object::CollectDerivedClassIDs(Object::kClassID, classes, 1);
    ASSERT_GT(classes.size(), 30u);
    std::vector<std::string> failed;
    for (int classID : classes)
    {
        Object& object = Make(classID);
        const std::vector<uint8_t> original = StoredBytesOf(object);
        TypeTree tree;
        StoredValue values;
        std::string error;
        if (!ReadObjectValues(object, tree, values, &error))
        {
            failed.push_back(std::string(Object::ClassNameOfID(classID)) + ": " + error);
            continue;
        }
        std::vector<uint8_t> written;
        WriteStoredValue(values, written);
        Object& copy = Make(classID);
        if (written != original || !StoreObjectValues(copy, values, &error))
            failed.push_back(std::string(Object::ClassNameOfID(classID)) + ": does not write back " + error);
    }
    EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);
}

// Fields changed by name (a plain value inside a record, a string's characters, an array grown
// by fresh elements) reach the object through its own transfer.
TEST_F(StoredValuesTest, FieldsChangedByNameReachTheObject)
{
    Transform& transform = static_cast<Transform&>(Make(Transform::kClassID));
    TypeTree tree;
    StoredValue values;
    std::string error;
    ASSERT_TRUE(ReadObjectValues(transform, tree, values, &error)) << error;
    StoredValue* y = values.Field("m_LocalPosition") ? values.Field("m_LocalPosition")->Field("y") : nullptr;
    ASSERT_NE(y, nullptr);
    const float height = 2.5f;
    std::memcpy(y->bytes.data(), &height, 4);
    EXPECT_EQ(values.Field("m_NoSuchField"), nullptr);
    ASSERT_TRUE(StoreObjectValues(transform, values, &error)) << error;
    EXPECT_EQ(transform.GetLocalPosition().y, 2.5f);
    EXPECT_EQ(transform.GetLocalPosition().x, 0.0f);

    GameObject& gameObject = static_cast<GameObject&>(Make(GameObject::kClassID));
    TypeTree objectTree;
    StoredValue objectValues;
    ASSERT_TRUE(ReadObjectValues(gameObject, objectTree, objectValues, &error)) << error;
    StoredValue* name = objectValues.Field("m_Name");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->items.size(), 1u);
    StoredValue& characters = name->items[0];
    ASSERT_TRUE(characters.IsArray());
    for (char c : std::string("Rider"))
    {
        StoredValue element = characters.NewElement();
        ASSERT_EQ(element.bytes.size(), 1u);
        element.bytes[0] = uint8_t(c);
        characters.items.push_back(element);
    }
    ASSERT_TRUE(StoreObjectValues(gameObject, objectValues, &error)) << error;
    EXPECT_STREQ(gameObject.GetName(), "Rider");
}
