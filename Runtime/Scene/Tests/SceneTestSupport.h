#pragma once
// Scene classes with a small test tree on class IDs that this module's tests own:
//   Component(2) <- TestTransform(4, as "Transform": parent and children)
//   Component(2) <- TestRecorder(20) <- TestRecorderChild(21)
//   Component(2) <- TestParamMismatch(25), TestScripted(26, generic handler)
//   Behaviour(8) <- TestBehaviour(27)

#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Transfer/Transfer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Everything the test classes report, in order ("awake Root.TestRecorder 8", ...).
extern std::vector<std::string> gEvents;

class TestTransform : public Component
{
    ORBEL_CLASS(TestTransform, Component, 4)
    TestTransform(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void SetParent(TestTransform* parent);
    PPtr<TestTransform> m_Father;
    std::vector<PPtr<TestTransform>> m_Children;
};

class TestRecorder : public Component
{
    ORBEL_CLASS(TestRecorder, Component, 20)
    TestRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void OnLoadedOrCreated(int mode) override;
    void Deactivate(int mode) override;
    uint32_t GetMessageInterest() override { return m_Interest; }
    void SetGameObjectMessageInterest(uint32_t mask) override;
    void OnLayersChanged();
    void OnLevelWasLoaded(int level);
    void OnDidAddComponent(Component* added);
    static void InitializeClass();
    std::string Label() const;
    uint32_t m_Interest = 0;
    std::function<void()> onAwake;
    std::function<void()> onDeactivate;
    std::function<void()> onLayersChanged;
};

class TestRecorderChild : public TestRecorder
{
    ORBEL_CLASS(TestRecorderChild, TestRecorder, 21)
    TestRecorderChild(MemoryLabel label, ObjectCreationMode mode) : TestRecorder(label, mode) {}
    void OnLevelWasLoadedChild(int level);
    static void InitializeClass();
};

class TestParamMismatch : public Component
{
    ORBEL_CLASS(TestParamMismatch, Component, 25)
    TestParamMismatch(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void OnLevelWasLoaded(bool value);
    static void InitializeClass();
};

// Stands in for a script behaviour: one generic handler for every script-visible message.
class TestScripted : public Component
{
    ORBEL_CLASS(TestScripted, Component, 26)
    TestScripted(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
    std::set<std::string> m_Methods; // messages it has a method for
};

class TestBehaviour : public Behaviour
{
    ORBEL_CLASS(TestBehaviour, Behaviour, 27)
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    std::string Label() const;

    int32_t m_ExecutionOrder = 0;
    int m_Adds = 0;
    int m_Removes = 0;
    std::function<void()> onUpdate;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};

// Object runtime with the scene and test classes registered, the message table built and a
// persistent manager; every live object is deleted after each test.
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    template<class T> T& Make()
    {
        return *static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // A new active game object named `name` with the named components.
    GameObject& MakeGameObject(const char* name, std::initializer_list<const char*> components);
    template<class T> T& Add(GameObject& gameObject);
    // Makes `child` a child of `parent` (both have a TestTransform) and refreshes activation.
    static void Parent(GameObject& child, GameObject& parent);
    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name; }

    std::unique_ptr<LogCapture> m_Log;
    std::vector<std::string> m_SetUpErrors; // logged while the message table was built
    std::string m_Folder;
};

template<class T> T& SceneTest::Add(GameObject& gameObject)
{
    T& component = Make<T>();
    gameObject.AddComponentToList(&component);
    return component;
}
