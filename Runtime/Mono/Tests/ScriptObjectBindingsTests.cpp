/*
 * Tests how scripts see and drive native objects: creation, destruction, tags, component lookup,
 * messages and searches. Most calls go from a test through the static methods of the managed class
 * ObjectCallers into the bindings, and come back as wrappers, boxed values or strings. Others call
 * the native functions directly. Scripts record what they did as text that Take returns and
 * clears, and errors are looked up in m_Log. Objects live in the scene that the fixture sets up
 * for each test.
 */
#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptComponentRules.h"
#include "Mono/ScriptComponentSearch.h"
#include "Mono/ScriptObjectBindings.h"
#include "Mono/ScriptObjectMessages.h"
#include "Mono/ScriptObjectQueries.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/EditorExtension.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/TagManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include "Shaders/Bindings/ShaderPropertyBindings.h"
#include "GfxDevice/FastPropertyName.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace scripting_test;

// Stand-ins for engine component classes the typed getters look for: a collider family (the
// getter accepts derived classes) and a camera with a derived class (the getter wants the exact class).
class FakeCollider : public Component
{
    // Abstract, so tests create FakeBoxCollider and ask for FakeCollider, which only a lookup that
    // accepts derived classes can satisfy.
    ORBEL_ABSTRACT_CLASS(FakeCollider, Component, 56)
    FakeCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};
class FakeBoxCollider : public FakeCollider
{
    ORBEL_CLASS(FakeBoxCollider, FakeCollider, 65)
    FakeBoxCollider(MemoryLabel label, ObjectCreationMode mode) : FakeCollider(label, mode) {}
};
class FakeCamera : public Component
{
    ORBEL_CLASS(FakeCamera, Component, 20)
    FakeCamera(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};
// Gives the exact-class lookup something to refuse: an object of this class is a FakeCamera, but
// its own class is another one.
class FakeCameraChild : public FakeCamera
{
    ORBEL_CLASS(FakeCameraChild, FakeCamera, 21)
    FakeCameraChild(MemoryLabel label, ObjectCreationMode mode) : FakeCamera(label, mode) {}
};
ORBEL_IMPLEMENT_CLASS(FakeCollider)
ORBEL_IMPLEMENT_CLASS(FakeBoxCollider)
ORBEL_IMPLEMENT_CLASS(FakeCamera)
ORBEL_IMPLEMENT_CLASS(FakeCameraChild)

namespace
{
// The script test scene with the stand-in component classes and the default tags and layers.
class ScriptObjects : public ScriptSceneTest
{
protected:
    ScriptObjects()
        : ScriptSceneTest({&RegisterClass_FakeCollider, &RegisterClass_FakeBoxCollider, &RegisterClass_FakeCamera,
                           &RegisterClass_FakeCameraChild})
    {
    }
    void SetUp() override
    {
        ScriptSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        // The tag test relies on this for names such as "Player". It comes after the check above,
        // so it is skipped when the base scene failed.
        TagManager::RegisterDefaultTagsAndLayers();
    }

    // Advances the clock by 0.02 and then runs the delayed calls, without the player loop. Time is
    // updated first so that the calls are judged against the new time. Objects passed to Destroy
    // without a delay are freed in this pass.
    void Frame()
    {
        s_Now += 0.02;
        m_Time->Update();
        m_Calls->Update(kRunDynamicFrameRate);
    }

    // The result is a reference to an object the scene can destroy. After a destroying call it
    // dangles, so tests copy the instance ID beforehand.
    static GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = *CreateGameObjectWithTransform(name);
        if (parent)
            TransformOf(gameObject).SetParent(&TransformOf(*parent));
        return gameObject;
    }
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.GetComponent<Transform>(); }
    static ScriptingObjectPtr W(Object* object) { return ObjectToScriptingObject(object); }
    static ScriptingObjectPtr W(Object& object) { return ObjectToScriptingObject(&object); }
    static ScriptingObjectPtr EngineType(const char* className)
    {
        return ScriptingClassToSystemType(GetScriptingHost().types.GetType("OrbelEngine.dll", "OrbelEngine", className));
    }

    // Runs a static method of ObjectCallers and returns its result untyped. The typed helpers
    // below trust the caller to name a method with the matching return type, since none of them
    // checks it.
    static ScriptingObjectPtr Call(const char* name, std::initializer_list<ScriptArg> args)
    {
        return CallStatic("ObjectCallers", name, args);
    }
    static std::string CallString(const char* name, std::initializer_list<ScriptArg> args)
    {
        // The cast holds only for methods that return a string, as nothing here tests the object's
        // type.
        return ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(Call(name, args)));
    }
    static bool CallBool(const char* name, std::initializer_list<ScriptArg> args) { return IsBoxedTrue(Call(name, args)); }
    static int CallInt(const char* name, std::initializer_list<ScriptArg> args)
    {
        return *static_cast<int*>(mono_object_unbox(Call(name, args)));
    }
    static Vector3f CallVector(const char* name, std::initializer_list<ScriptArg> args)
    {
        // Reads the boxed struct's bytes directly as a Vector3f, so the managed struct must keep
        // the same field layout.
        return *static_cast<Vector3f*>(mono_object_unbox(Call(name, args)));
    }
    // Turns a wrapper into its native object, asking for the class ID of T. A null wrapper gives
    // nullptr, so a test can check a failed call with a plain comparison.
    template<class T> static T* Native(ScriptingObjectPtr wrapper)
    {
        return wrapper ? static_cast<T*>(ScriptingObjectToNativeObject(wrapper, T::kClassID)) : nullptr;
    }
};

TEST_F(ScriptObjects, DestroyedWrapperReadsAsNullButKeepsItsID)
{
    GameObject& gameObject = Make("Doomed");
    ScriptingObjectPtr wrapper = W(gameObject);
    // Copied now because gameObject dangles once DestroyNow has run.
    const int id = gameObject.GetInstanceID();
    EXPECT_EQ("False True False False False " + std::to_string(id), CallString("NullState", {wrapper}));
    Call("DestroyNow", {wrapper});
    EXPECT_EQ(nullptr, FindObjectByInstanceID(id));
    // The managed wrapper outlives the native object. The first flag turns from False to True, so
    // the wrapper now reads as null, while the ID at the end stays the same.
    EXPECT_EQ("True False True True False " + std::to_string(id), CallString("NullState", {wrapper}));
    // A destroyed wrapper must still equal itself.
    EXPECT_TRUE(CallBool("Same", {wrapper, wrapper}));
    EXPECT_EQ("null", CallString("Describe", {wrapper}));
}

TEST_F(ScriptObjects, InstantiateChecksItsArgumentThenClonesAndPlaces)
{
    // A find result of 0 means the text starts with the exception's name. The rest of the message
    // is left open.
    EXPECT_EQ(0u, CallString("InstantiateNull", {}).find("ArgumentException: "));
    EXPECT_EQ(0u, CallString("InstantiateNullPlaced", {}).find("ArgumentException: "));
    // Taken after the two refused calls and before any object of this test exists, as the base for
    // the count at the end.
    const int before = GetLiveObjectCount();

    GameObject& source = Make("Bike");
    ScriptingObjectPtr clone = Call("InstantiateAt", {W(source), 1.0, 2.0, 3.0});
    GameObject* copy = Native<GameObject>(clone);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&source, copy);
    EXPECT_EQ("Bike(Clone)", CallString("NameOf", {clone}));
    const Vector3f position = CallVector("PositionOf", {clone});
    EXPECT_FLOAT_EQ(2.0F, position.y);
    EXPECT_FLOAT_EQ(3.0F, position.z);
    EXPECT_NEAR(90.0F, CallVector("EulerOf", {clone}).y, 1e-3F);

    ScriptingObjectPtr dead = W(Make("Gone"));
    Call("DestroyNow", {dead});
    // A destroyed source is told apart from a plain null: this raises NullReferenceException,
    // where null raised ArgumentException above.
    EXPECT_EQ("NullReferenceException: ", CallString("InstantiateSource", {dead}));
    // A game object counts together with its Transform, so Bike and its clone make 2 + 2 = 4.
    // "Gone" is already destroyed and adds nothing, and the refused clone must leave nothing
    // behind.
    EXPECT_EQ(before + 4, GetLiveObjectCount()); // the source and its clone, two objects each
}

TEST_F(ScriptObjects, ConstructorsNameTheGameObjectAndAddTheListedComponentsInOrder)
{
    GameObject* plain = Native<GameObject>(Call("NewGameObject", {}));
    ASSERT_NE(nullptr, plain);
    EXPECT_STREQ("New Game Object", plain->GetName());
    EXPECT_NE(nullptr, plain->GetComponent<Transform>());
    // The text literal becomes a script string argument.
    EXPECT_STREQ("Hub", Native<GameObject>(Call("NewNamed", {"Hub"}))->GetName());

    // Behaviour in the middle fails (the script before it is one); the script after it is still added.
    ScriptingObjectPtr built = Call("NewWithComponents", {"Built"});
    EXPECT_EQ("Transform,Receiver,Other", CallString("ComponentNames", {built}));
    EXPECT_NE(nullptr, m_Log.Find("Can't add component 'Behaviour' to Built because such a component is already added"));
}

TEST_F(ScriptObjects, ComponentWithoutGameObjectAndHierarchyActivity)
{
    // Created straight from its class ID, not through AddComponentByClassID, so it never gets a
    // game object.
    Component* loose = static_cast<Component*>(
        Object::CreateObjectOfClass(FakeBoxCollider::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ("True False OrbelException: The component is not attached to any game object!",
              CallString("Orphan", {W(loose)}));

    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    Call("SetActive", {W(parent), false});
    // Only the middle value, the child's own flag, stays True. The other two follow the parent, so
    // switching the parent back on restores all three without touching the child.
    EXPECT_EQ("False True False", CallString("Activity", {W(child)}));
    Call("SetActive", {W(parent), true});
    EXPECT_EQ("True True True", CallString("Activity", {W(child)}));
    EXPECT_FALSE(CallBool("StaticAfterSet", {W(child)}));
}

TEST_F(ScriptObjects, TagsRaiseForUndefinedNamesAndOnlyActiveTaggedObjectsAreFound)
{
    GameObject& player = Make("Player1");
    GameObject& second = Make("Player2");
    GameObject& hidden = Make("Player3");
    // "none" means that no exception was raised. Values that such a call produces are recorded and
    // read with Take.
    EXPECT_EQ("none", CallString("SetTag", {W(player), "Player"}));
    CallString("SetTag", {W(second), "Player"});
    CallString("SetTag", {W(hidden), "Player"});
    hidden.Deactivate();
    EXPECT_EQ("none", CallString("FindTagged", {"Player"}));
    EXPECT_EQ("Player1", Take());
    // Three objects carry the tag, but the inactive one is left out.
    EXPECT_EQ(2, CallInt("CountTagged", {"Player"}));
    // A known tag with no match raises nothing: the single search gives null and the array search
    // a length of 0.
    CallString("FindTagged", {"Untagged"});
    EXPECT_EQ("null", Take());
    EXPECT_EQ(0, CallInt("CountTagged", {"Untagged"}));

    EXPECT_EQ("OrbelException: Tag: Nope is not defined!", CallString("CompareTag", {W(player), "Nope"}));
    EXPECT_EQ("OrbelException: Tag: Nope is not defined!", CallString("SetTag", {W(player), "Nope"}));
    EXPECT_EQ("OrbelException: Tag: Nope is not defined!", CallString("FindTagged", {"Nope"}));
    // Also shows that the refused SetTag above left the old tag in place.
    EXPECT_EQ("none", CallString("CompareTag", {W(player), "Player"}));
    EXPECT_EQ("True", Take());
    player.SetTag(4); // an index without a name
    // Setting a tag by index does not check for a name, so the error comes only when a script
    // reads the tag.
    EXPECT_EQ("OrbelException: GameObject has undefined tag!", CallString("TagOf", {W(player)}));
}

TEST_F(ScriptObjects, AddComponentByNameAddsEngineClassesAndLogsWhatItCannotAdd)
{
    GameObject& holder = Make("Holder");
    ScriptingObjectPtr added = Call("AddByName", {W(holder), "OrbelEngine.FakeBoxCollider"});
    EXPECT_NE(nullptr, Native<FakeBoxCollider>(added));
    // An unknown name gives null and a log entry, not an exception. The entry carries the holder's
    // instance ID, which ties the message to that object.
    EXPECT_EQ(nullptr, Call("AddByName", {W(holder), "Nope"}));
    const ScriptingLogEntry* entry = m_Log.Find("Can't add component because class 'Nope' doesn't exist!");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(kScriptingLogPlain, entry->mode);
    EXPECT_EQ(holder.GetInstanceID(), entry->instanceID);
    // The class is found without its namespace, then refused for its base class, so the message
    // differs from that for an unknown name.
    EXPECT_EQ(nullptr, Call("AddByName", {W(holder), "GameObject"}));
    EXPECT_NE(nullptr, m_Log.Find("Can't add component because 'GameObject' is not derived from Component."));
    EXPECT_NE(nullptr, Native<MonoBehaviour>(Call("AddReceiver", {W(holder)})));
    EXPECT_EQ(nullptr, Call("AddAbstract", {W(holder)}));
    EXPECT_NE(nullptr, m_Log.Find("Can't add script behaviour AbstractReceiver. The script class can't be abstract!"));
    // String does exist as a managed class, but it is neither an engine component nor a script, so
    // it gets the same message as a missing class.
    EXPECT_EQ(nullptr, ScriptGameObject_AddComponentWithType(W(holder), ScriptingClassToSystemType(mono_get_string_class())));
    EXPECT_NE(nullptr, m_Log.Find("Can't add component because class 'String' doesn't exist!"));
    EXPECT_EQ(nullptr, ScriptGameObject_AddComponentWithType(W(holder), EngineType("Transform")));
    EXPECT_NE(nullptr, m_Log.Find("Can't add component 'Transform' to Holder because such a component is already added"));
}

TEST_F(ScriptObjects, ScriptComponentLookupsGoByScriptClass)
{
    GameObject& holder = Make("Lookups");
    AddComponentByClassID(holder, FakeBoxCollider::kClassID, nullptr);
    auto* receiver = Native<MonoBehaviour>(Call("AddReceiver", {W(holder)}));
    ASSERT_NE(nullptr, receiver);
    // Finds the script asset by its managed class. The lookups below need it because all scripts
    // share one native class, MonoBehaviour.
    MonoScript* script = FindMonoScriptByClass(GetMonoManagerPtr()->GetScripts(), receiver->GetScriptClass());
    ASSERT_NE(nullptr, script);
    Transform& transform = TransformOf(holder);

    EXPECT_EQ(receiver, FindComponentOfClassOrScript(holder, MonoBehaviour::kClassID, script));
    // Without a script the native class alone does not say which script is wanted, so nothing
    // matches, although the object has one.
    EXPECT_EQ(nullptr, FindComponentOfClassOrScript(holder, MonoBehaviour::kClassID, nullptr));
    // For other native classes the script argument is ignored and derived classes match. Index 1
    // is the box collider, as the Transform sits at index 0.
    EXPECT_EQ(holder.GetComponentPtrAtIndex(1), FindComponentOfClassOrScript(holder, FakeCollider::kClassID, script));
    EXPECT_EQ(receiver, CastToMonoBehaviour(receiver));
    // The cast is checked: another component class gives null, and so does null itself.
    EXPECT_EQ(nullptr, CastToMonoBehaviour(&transform));
    EXPECT_EQ(nullptr, CastToMonoBehaviour(nullptr));

    ScriptingClassPtr behaviourClass = GetScriptingHost().common.Class(kCommonMonoBehaviour);
    ScriptingClassPtr componentClass = GetScriptingHost().common.Class(kCommonComponent);
    EXPECT_TRUE(ComponentIsOfScriptingClass(*receiver, receiver->GetScriptClass()));
    EXPECT_TRUE(ComponentIsOfScriptingClass(*receiver, behaviourClass));
    EXPECT_TRUE(ComponentIsOfScriptingClass(transform, componentClass));
    // Transform derives from Component but not from MonoBehaviour, so a match on the wrong branch
    // of the class tree would show here.
    EXPECT_FALSE(ComponentIsOfScriptingClass(transform, behaviourClass));

    EXPECT_EQ("Lookups (OrbelEngine.Transform)", GetObjectDescription(&transform));
    EXPECT_EQ("null", GetObjectDescription(nullptr));
}

TEST_F(ScriptObjects, ScriptStringsNameShaderPropertiesAsNativeNamesDo)
{
    // Short ASCII, 300 units (past the narrowing buffer) and non-ASCII names.
    for (const std::string& name : {std::string("_MainTex"), std::string(300, 'p'), std::string("_Farbe\xc3\xa4")})
        EXPECT_EQ(FastPropertyName(name.c_str()).index, ScriptingStringToPropertyID(ScriptingStringNewFromStdString(name)))
            << name;
    // Null gives -1 and registers no name.
    EXPECT_EQ(-1, ScriptingStringToPropertyID(nullptr));
}

TEST_F(ScriptObjects, TypedGettersMatchExactOrDerivedClasses)
{
    GameObject& gameObject = Make("Typed");
    std::string error;
    Component* box = AddComponentByClassID(gameObject, FakeBoxCollider::kClassID, &error);
    AddComponentByClassID(gameObject, FakeCameraChild::kClassID, &error);
    EXPECT_EQ(W(box), GetTypedComponentWrapper(gameObject, FakeCollider::kClassID, false));
    // The only camera on the object is a FakeCameraChild, so the exact search finds nothing.
    EXPECT_EQ(nullptr, GetTypedComponentWrapper(gameObject, FakeCamera::kClassID, true));
    EXPECT_EQ(W(gameObject.GetComponent<Transform>()), GetTypedComponentWrapper(gameObject, Transform::kClassID, true));
}

TEST_F(ScriptObjects, ToStringGivesNameAndTypeName)
{
    GameObject& gameObject = Make("Wheel");
    EXPECT_EQ("Wheel (OrbelEngine.Transform)", CallString("Describe", {W(gameObject.GetComponent<Transform>())}));
    MonoBehaviour* receiver = AddScript(gameObject, "Receiver");
    // For a script the type name is the managed class with its namespace, not MonoBehaviour.
    EXPECT_EQ("Wheel (MonoTests.Receiver)", CallString("Describe", {receiver->GetInstance()}));
}

TEST_F(ScriptObjects, ComponentSearchByTypeOverTheHierarchy)
{
    GameObject& root = Make("Root");
    GameObject& middle = Make("Middle", &root);
    GameObject& leaf = Make("Leaf", &middle);
    GameObject& sleeper = Make("Sleeper", &root);
    AddScript(root, "Receiver");
    AddScript(leaf, "SpecialReceiver");
    AddScript(sleeper, "Receiver");
    AddScript(leaf, "Other");
    sleeper.Deactivate();

    // The search starts with the object itself and goes down depth first. Sleeper is inactive and
    // appears only when the flag is true, as in the next line.
    EXPECT_EQ("Root,Leaf", CallString("AllInChildren", {W(root), false}));
    EXPECT_EQ("Root,Leaf,Sleeper", CallString("AllInChildren", {W(root), true}));
    // Going up, the nearest object comes first, so the order is Leaf, then Root.
    EXPECT_EQ("Leaf,Root", CallString("AllInParent", {W(leaf)}));
    // Middle has no Receiver of its own, so the search goes on to its descendants here and to its
    // ancestors in the next line.
    EXPECT_EQ("Leaf", CallString("InChildren", {W(middle)}));
    EXPECT_EQ("Root", CallString("InParent", {W(middle)}));
    // A script base class finds the derived script; MonoBehaviour finds every script.
    EXPECT_EQ("Leaf 2", CallString("ScriptBase", {W(leaf)}));
    // The array has the element type that was asked for, Receiver, although the one object in it
    // is a SpecialReceiver. Scripts can therefore cast the array to Receiver[].
    EXPECT_EQ("Receiver[] 1", CallString("TypedArray", {W(leaf)}));
    EXPECT_EQ("ArgumentException: Type cannot be null.", CallString("GetByNullType", {W(leaf)}));

    // Transform asks for the exact class; Component returns every component.
    ScriptingArrayPtr transforms = ScriptComponent_GetComponents(W(leaf.GetComponent<Transform>()), EngineType("Transform"));
    EXPECT_EQ(1, ScriptingArrayLength(transforms));
    // Leaf holds three components: its Transform, SpecialReceiver and Other.
    EXPECT_EQ(3, ScriptingArrayLength(GetComponentsByType(leaf, EngineType("Component"), false, false, true, false)));

}

TEST_F(ScriptObjects, GetComponentByNameFindsEngineClassesAndScripts)
{
    GameObject& gameObject = Make("Named");
    MonoBehaviour* special = AddScript(gameObject, "SpecialReceiver");
    EXPECT_EQ(W(gameObject.GetComponent<Transform>()), Call("GetByName", {W(gameObject), "Transform"}));
    // The result must be the script's own managed instance, not a second wrapper around the same
    // component.
    EXPECT_EQ(special->GetInstance(), Call("GetByName", {W(gameObject), "SpecialReceiver"}));
    EXPECT_EQ(nullptr, Call("GetByName", {W(gameObject), ""}));
    // An unknown name gives null and raises nothing.
    EXPECT_EQ(nullptr, Call("GetByName", {W(gameObject), "Missing"}));
}

TEST_F(ScriptObjects, MessagesReachEveryReceiverAndStopWhenTheGameObjectGoes)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    MonoBehaviour* rootReceiver = AddScript(root, "Receiver");
    AddScript(root, "Other");
    AddScript(child, "Receiver");

    Call("Send", {W(root), "Hit", ScriptingBoxInt(3)});
    // Root also has the script Other, but only Receiver handles Hit, so there is one record.
    EXPECT_EQ("Root.Hit(3)", Take());
    Call("Send", {W(root), "Scale", ScriptingBoxInt(2)}); // an int converts for a float parameter
    EXPECT_EQ("Root.Scale(2)", Take());
    Call("Broadcast", {W(root), "Ping"});
    // On each object the scripts are called in component order, and the parent comes before its
    // children.
    EXPECT_EQ("Root.Ping Root.OtherPing Child.Ping", Take());
    Call("Upwards", {W(child.GetComponent<Transform>()), "Ping", ScriptingNullObject()});
    // The reverse direction: it begins at the child, even though it was sent through a component,
    // and ends at the root. The argument is null here, which Ping accepts.
    EXPECT_EQ("Child.Ping Root.Ping Root.OtherPing", Take());

    // An enumerator result runs on as a coroutine of the receiver, its first step at once.
    Call("Send", {W(root), "Count", ScriptingBoxInt(4)});
    EXPECT_EQ("Root.Count(4)", Take());
    // The coroutine has run its first step and is still waiting, so the receiver counts it as
    // live.
    EXPECT_EQ(1, rootReceiver->GetCoroutineCount());

    // Cleared so that an empty log proves the unhandled message went by in silence.
    m_Log.Clear();
    Call("Send", {W(root), "NoSuchMethod", ScriptingNullObject()});
    EXPECT_TRUE(m_Log.Entries().empty());

    // The first receiver destroys its game object: the second is not called.
    AddScript(child, "Receiver");
    // Taken before the message, because Vanish destroys child and leaves the reference dangling.
    const int childID = child.GetInstanceID();
    // Child has two Receivers by now, but the result is 1, as delivery stops after the first.
    EXPECT_EQ(1, SendMessageToGameObject(child, "Vanish", nullptr));
    EXPECT_EQ("Child.Vanish", Take());
    EXPECT_EQ(nullptr, FindObjectByInstanceID(childID));
}

TEST_F(ScriptObjects, DestroyWithoutDelayDisablesBehavioursAtOnceAndFreesInTheNextPass)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& grandChild = Make("GrandChild", &child);
    MonoBehaviour* own = AddScript(root, "Receiver");
    MonoBehaviour* childs = AddScript(child, "Receiver");
    MonoBehaviour* deep = AddScript(grandChild, "Receiver");
    const int rootID = root.GetInstanceID();
    // Destruction is in two stages. Scripts on the object and its direct child are disabled at
    // once, while the one on the grandchild stays enabled until everything is freed.
    Call("Destroy", {W(root)});
    EXPECT_FALSE(own->GetEnabled());
    EXPECT_FALSE(childs->GetEnabled());
    EXPECT_TRUE(deep->GetEnabled());
    // Until the next pass the object still exists and can be found by its ID.
    EXPECT_NE(nullptr, FindObjectByInstanceID(rootID));
    Frame();
    EXPECT_EQ(nullptr, FindObjectByInstanceID(rootID));
    Call("Destroy", {ScriptingNullObject()});
}

TEST_F(ScriptObjects, FindObjectsOfTypeListsActiveSceneObjectsByInstanceID)
{
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    GameObject& inactive = Make("Inactive");
    GameObject& hidden = Make("Hidden");
    AddScript(second, "Receiver");
    AddScript(inactive, "Receiver");
    AddScript(first, "SpecialReceiver");
    inactive.Deactivate();
    // A second reason to be left out: Hidden stays active, but its hide flags keep it off the
    // list, just as deactivation does for Inactive.
    hidden.SetHideFlags(4);
    // Objects made at run time get ever lower instance IDs: the later one comes first.
    EXPECT_EQ("Second,First", CallString("FindTransforms", {}));
    // The order goes by the scripts' own IDs, not those of their game objects. First got its
    // script last, so that one has the lowest ID and leads. SpecialReceiver is listed because it
    // derives from Receiver.
    EXPECT_EQ("First,Second", CallString("FindReceivers", {}));
    // A bad type argument gives a null array and a log entry, with a separate message for null and
    // for a class outside the engine's Object tree.
    EXPECT_EQ(nullptr, FindObjectsOfType(nullptr, 1));
    EXPECT_NE(nullptr, m_Log.Find("FindAllObjectsOfType: Invalid Type"));
    ScriptingObjectPtr stringType = ScriptingClassToSystemType(mono_get_string_class());
    EXPECT_EQ(nullptr, FindObjectsOfType(stringType, 1));
    EXPECT_NE(nullptr, m_Log.Find("FindAllObjectsOfType: The type has to be derived from OrbelEngine.Object. Type is String."));
}

TEST_F(ScriptObjects, FindByPathGivesTheGameObject)
{
    GameObject& root = Make("Track");
    Make("Ramp", &root);
    // The slash walks from parent to child, so the result is Ramp and not Track. A path whose last
    // part is missing gives null, not the part that was found.
    ScriptingObjectPtr found = Call("Find", {"Track/Ramp"});
    ASSERT_NE(nullptr, Native<GameObject>(found));
    EXPECT_STREQ("Ramp", Native<GameObject>(found)->GetName());
    EXPECT_EQ(nullptr, Call("Find", {"Track/Nothing"}));
}
} // namespace
