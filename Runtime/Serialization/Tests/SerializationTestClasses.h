#pragma once
// A small class tree standing in for scene classes, on the class IDs whose awake queues
// the tests exercise:
//   EditorExtension(18) <- TestGameObject(1)
//   EditorExtension(18) <- TestComponent(2, abstract) <- TestTransform(4), TestRigidbody(54), TestBehaviour(114)
//   EditorExtension(18) <- TestGameManager(9, abstract) <- TestTimeManager(5)
//   EditorExtension(18) <- TestTexture(28)

#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/Object.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// (instance ID, awake mode) of every after-load call, in call order.
extern std::vector<std::pair<int, int>> gAwakeLog;

// (instance ID, after-load calls made before it) of every consistency check, in call order.
extern std::vector<std::pair<int, size_t>> gCheckLog;

#define TEST_AWAKE_LOGGING \
    void OnLoadedOrCreated(int mode) override { gAwakeLog.push_back({GetInstanceID(), mode}); } \
    void CheckConsistency() override { gCheckLog.push_back({GetInstanceID(), gAwakeLog.size()}); }

class TestComponent;

class TestGameObject : public EditorExtension
{
    ORBEL_CLASS(TestGameObject, EditorExtension, 1)
    TestGameObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    TEST_AWAKE_LOGGING
    std::string m_Name;
    std::vector<PPtr<TestComponent>> m_Component;
    PPtr<EditorExtension> m_Icon; // typically an object of another file
    uint8_t m_IsActive = 0;
    int32_t m_Layer = 0;
};

class TestComponent : public EditorExtension
{
    ORBEL_ABSTRACT_CLASS(TestComponent, EditorExtension, 2)
    TestComponent(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    LazyPPtr<TestGameObject> m_GameObject;
};

class TestTransform : public TestComponent
{
    ORBEL_CLASS(TestTransform, TestComponent, 4)
    TestTransform(MemoryLabel label, ObjectCreationMode mode) : TestComponent(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    TEST_AWAKE_LOGGING
    float m_Position[3] = {0, 0, 0};
};

class TestRigidbody : public TestComponent
{
    ORBEL_CLASS(TestRigidbody, TestComponent, 54)
    TestRigidbody(MemoryLabel label, ObjectCreationMode mode) : TestComponent(label, mode) {}
    TEST_AWAKE_LOGGING
};

class TestBehaviour : public TestComponent
{
    ORBEL_CLASS(TestBehaviour, TestComponent, 114)
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode) : TestComponent(label, mode) {}
    TEST_AWAKE_LOGGING
    int m_ExecutionOrder = 0;
};

class TestGameManager : public EditorExtension
{
    ORBEL_ABSTRACT_CLASS(TestGameManager, EditorExtension, 9)
    TestGameManager(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};

class TestTimeManager : public TestGameManager
{
    ORBEL_CLASS(TestTimeManager, TestGameManager, 5)
    TestTimeManager(MemoryLabel label, ObjectCreationMode mode) : TestGameManager(label, mode) {}
    TEST_AWAKE_LOGGING
};

class TestTexture : public EditorExtension
{
    ORBEL_CLASS(TestTexture, EditorExtension, 28)
    TestTexture(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    TEST_AWAKE_LOGGING
    int32_t m_Width = 0;
    int32_t m_ImageSource = -1; // resource image to take m_Data from, -1 for the stream
    std::vector<uint8_t> m_Data;
};

// Object runtime with the test classes registered and a persistent manager; every object
// still alive is deleted after each test. Files go to a fresh temporary folder.
class SerializationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name; }
    template<class T> T* Make()
    {
        return static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    std::string m_Folder;
};
