/*
 * Implements the test components and the SceneTest fixture. The components append a line to the
 * global gEvents whenever the scene code calls them, so a test can compare the order of calls as
 * plain strings. TestTransform supplies the hierarchy through a table of hooks that is installed
 * when its class is initialized and removed at class cleanup. SceneTest clears the events, starts
 * the runtime with these classes and takes it down again after each test.
 */
#include "SceneTestSupport.h"

#include "Scene/GameObjectUtility.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "TestSupport/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

std::vector<std::string> gEvents;

namespace
{
// A component without a game object is labelled with a dash, as in "-.TestRecorder", so events can
// be recorded before it is attached.
std::string LabelOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return std::string(gameObject ? gameObject->GetName() : "-") + "." + Object::GetClassName(&component);
}

// Like the other hooks, casts without a check, so the component passed in must be a TestTransform.
// A root gives null.
GameObject* ParentGameObject(Component& transform)
{
    TestTransform* father = static_cast<TestTransform&>(transform).m_Father.Resolve();
    return father ? father->GetGameObjectPtr() : nullptr;
}

int ChildCount(Component& transform)
{
    return int(static_cast<TestTransform&>(transform).m_Children.size());
}

GameObject* ChildGameObject(Component& transform, int index)
{
    TestTransform* child = static_cast<TestTransform&>(transform).m_Children[size_t(index)].Resolve();
    return child ? child->GetGameObjectPtr() : nullptr;
}

void DetachFromParent(Component& transform)
{
    static_cast<TestTransform&>(transform).SetParent(nullptr);
}

// Lets the scene code walk and detach TestTransforms without knowing the class. The table is
// static, so the installed pointer stays valid between init and cleanup.
const TransformHierarchyHooks kHierarchy = {&ParentGameObject, &ChildCount, &ChildGameObject, &DetachFromParent};

void TestTransformInit()
{
    SetTransformHierarchyHooks(&kHierarchy);
}

void TestTransformCleanup()
{
    SetTransformHierarchyHooks(nullptr);
}

void ScriptedHandler(Object* receiver, int messageID, MessageData&)
{
    gEvents.push_back("script " + LabelOf(*static_cast<Component*>(receiver)) + " " + GetMessageHandler().GetMessageName(messageID));
}

// A message counts as handled only if its name is in the receiver's m_Methods, so a test picks the
// messages by filling that set.
bool ScriptedCanHandle(Object* receiver, int messageID, MessageData&)
{
    return static_cast<TestScripted*>(receiver)->m_Methods.count(GetMessageHandler().GetMessageName(messageID)) != 0;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TestTransform, &TestTransformInit, nullptr, &TestTransformCleanup)
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TestRecorder, &TestRecorder::InitializeClass, nullptr, nullptr)
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TestRecorderChild, &TestRecorderChild::InitializeClass, nullptr, nullptr)
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TestParamMismatch, &TestParamMismatch::InitializeClass, nullptr, nullptr)
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TestScripted, &TestScripted::InitializeClass, nullptr, nullptr)
ORBEL_IMPLEMENT_CLASS(TestBehaviour)

// ---- TestTransform

void TestTransform::SetParent(TestTransform* parent)
{
    // Leaving the old parent's list first keeps a transform in one child list at most. Setting the
    // same parent again moves it to the end, and null only detaches. Activation is not refreshed
    // here; SceneTest::Parent does that.
    if (TestTransform* old = m_Father.Resolve())
    {
        auto& siblings = old->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), PPtr<TestTransform>(this)), siblings.end());
    }
    m_Father = PPtr<TestTransform>(parent);
    if (parent)
        parent->m_Children.push_back(PPtr<TestTransform>(this));
}

template<class TransferFunction> void TestTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Father);
    TRANSFER(m_Children);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TestTransform)

// ---- TestRecorder

std::string TestRecorder::Label() const
{
    return LabelOf(const_cast<TestRecorder&>(*this));
}

// The event is recorded before the callback runs, so whatever the callback triggers appears after
// it in gEvents.
void TestRecorder::OnLoadedOrCreated(int mode)
{
    Component::OnLoadedOrCreated(mode);
    gEvents.push_back("awake " + Label() + " " + std::to_string(mode));
    if (onAwake)
        onAwake();
}

void TestRecorder::Deactivate(int mode)
{
    gEvents.push_back("deactivate " + Label() + " " + std::to_string(mode));
    if (onDeactivate)
        onDeactivate();
}

// The mask is written in decimal: 0x10 appears as 16.
void TestRecorder::SetGameObjectMessageInterest(uint32_t mask)
{
    gEvents.push_back("interest " + Label() + " " + std::to_string(mask));
}

void TestRecorder::OnLayersChanged()
{
    gEvents.push_back("layers " + Label());
    if (onLayersChanged)
        onLayersChanged();
}

void TestRecorder::OnLevelWasLoaded(int level)
{
    gEvents.push_back("level " + Label() + " " + std::to_string(level));
}

void TestRecorder::OnDidAddComponent(Component* added)
{
    gEvents.push_back("added " + Label() + " " + Object::GetClassName(added));
}

void TestRecorder::InitializeClass()
{
    RegisterMessageMethod<&TestRecorder::OnLayersChanged>(kOnLayersChanged);
    RegisterMessageMethod<&TestRecorder::OnLevelWasLoaded>(kOnLevelWasLoaded);
    RegisterMessageMethod<&TestRecorder::OnDidAddComponent>(kOnDidAddComponent);
}

// Not an override: it has its own name and is registered for the same message as the parent's
// handler. The "child level" prefix shows which of the two ran.
void TestRecorderChild::OnLevelWasLoadedChild(int level)
{
    gEvents.push_back("child level " + Label() + " " + std::to_string(level));
}

void TestRecorderChild::InitializeClass()
{
    RegisterMessageMethod<&TestRecorderChild::OnLevelWasLoadedChild>(kOnLevelWasLoaded);
}

// Takes a bool where TestRecorder's handler for this message takes an int. The event makes any
// call to it visible.
void TestParamMismatch::OnLevelWasLoaded(bool)
{
    gEvents.push_back("mismatched handler called");
}

void TestParamMismatch::InitializeClass()
{
    RegisterMessageMethod<&TestParamMismatch::OnLevelWasLoaded>(kOnLevelWasLoaded);
}

void TestScripted::InitializeClass()
{
    RegisterGenericMessageHandler(kClassID, &ScriptedHandler, &ScriptedCanHandle);
}

// ---- TestBehaviour

std::string TestBehaviour::Label() const
{
    return LabelOf(const_cast<TestBehaviour&>(*this));
}

void TestBehaviour::Update()
{
    gEvents.push_back("update " + Label());
    if (onUpdate)
        onUpdate();
}

void TestBehaviour::FixedUpdate()
{
    gEvents.push_back("fixed " + Label());
}

void TestBehaviour::LateUpdate()
{
    gEvents.push_back("late " + Label());
}

// Each manager needs its own list node, and RemoveFromManager must take out the same three. The
// counters let a test check how often each side was called.
void TestBehaviour::AddToManager()
{
    ++m_Adds;
    GetBehaviourManager().AddBehaviour(m_UpdateNode, m_ExecutionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, m_ExecutionOrder);
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, m_ExecutionOrder);
}

void TestBehaviour::RemoveFromManager()
{
    ++m_Removes;
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

template<class TransferFunction> void TestBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the execution order is transferred; the counters, callbacks and list nodes exist at run
    // time only.
    TRANSFER(m_ExecutionOrder);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TestBehaviour)

// ---- SceneTest

void SceneTest::SetUp()
{
    // gEvents is global and would otherwise carry over events from the previous test.
    gEvents.clear();
    m_Log = std::make_unique<LogCapture>();
    StartSceneRuntime({&RegisterClass_Behaviour, &RegisterClass_TestTransform, &RegisterClass_TestRecorder,
                       &RegisterClass_TestRecorderChild, &RegisterClass_TestParamMismatch, &RegisterClass_TestScripted,
                       &RegisterClass_TestBehaviour});
    // Errors from the start are set aside and the log emptied, so a test sees only what it logs
    // itself. The capture must therefore exist before the runtime starts.
    m_SetUpErrors = LoggedErrors();
    LogCapture::s_Entries.clear();
    m_Folder = MakeTemporaryFolder("scene");
}

void SceneTest::TearDown()
{
    StopSceneRuntime();
    m_Log.reset();
    // The folder goes last, after the persistent manager that may have read files from it is
    // cleaned up.
    std::filesystem::remove_all(m_Folder);
}

GameObject& SceneTest::MakeGameObject(const char* name, std::initializer_list<const char*> components)
{
    std::vector<const char*> names(components);
    // CreateGameObject receives no count, so the list ends with a null pointer; an empty list
    // becomes just that null.
    names.push_back(nullptr);
    return CreateGameObject(name, names.data());
}

void SceneTest::Parent(GameObject& child, GameObject& parent)
{
    child.GetComponent<TestTransform>()->SetParent(parent.GetComponent<TestTransform>());
    child.RefreshActivation();
}
