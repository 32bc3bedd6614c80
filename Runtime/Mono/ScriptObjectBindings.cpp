/*
 * Turns managed calls on objects, components and game objects into engine calls, and turns the
 * native results back into wrappers. Calls that arrive with a component wrapper first resolve it
 * to a live native object, usually on to its game object, and give up with a null, false or empty
 * result once an exception is raised. The tag calls on a component then hand over to the game
 * object versions, which turn names into tag manager indices through one shared lookup. Raising
 * does not leave the function, so the callers of a raising conversion test its result before using
 * it.
 */
#include "Mono/ScriptObjectBindings.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoManager.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptComponentSearch.h"
#include "Mono/ScriptObjectQueries.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/TagManager.h"
#include "Scene/CloneObject.h"
#include "Scene/ComponentRequirements.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"

#include "Mono/ScriptingLog.h"
#include "Foundation/Utilities/Word.h"

#include <cstring>
#include <vector>

namespace
{
ScriptingObjectPtr WrapperOf(Object* object)
{
    return ObjectToScriptingObject(object);
}

// The instance ID ties the log entry to an object, here the game object that a component could not
// be added to.
void LogAgainst(const std::string& text, int instanceID)
{
    ScriptingLog(text, kScriptingLogPlain, instanceID);
}

} // namespace

// ---- conversions ------------------------------------------------------------------------------

Object* ScriptingObjectToNativeChecked(ScriptingObjectPtr wrapper)
{
    // Raises nothing itself, so null must be expected by whoever takes the result:
    // GetObjectDescription tests for it, and ScriptObject_DestroyImmediate passes it on.
    return ScriptingObjectToNative<Object>(wrapper);
}

GameObject* ScriptingGetGameObjectOrThrow(ScriptingObjectPtr wrapper)
{
    GameObject* gameObject = ScriptingObjectToNative<GameObject>(wrapper);
    // Covers both a null wrapper and a wrapper whose native object is gone, since either one
    // converts to null.
    if (!gameObject)
        RaiseNullReferenceExceptionEmpty();
    // Still reached after the raise, with null, which is the caller's signal to return without
    // touching the object.
    return gameObject;
}

Component* ScriptingGetComponentOrThrow(ScriptingObjectPtr wrapper)
{
    Component* component = ScriptingObjectToNative<Component>(wrapper);
    if (!component)
        RaiseNullReferenceExceptionEmpty();
    return component;
}

// Two failures raise two different exceptions: a gone component raises the empty
// NullReferenceException in the helper, while a live component without a game object raises the
// OrbelException here.
GameObject* ScriptingGetComponentGameObjectOrThrow(ScriptingObjectPtr wrapper)
{
    Component* component = ScriptingGetComponentOrThrow(wrapper);
    // The exception has been raised by the helper already, so this returns without raising a
    // second one.
    if (!component)
        return nullptr;
    GameObject* gameObject = component->GetGameObjectPtr();
    if (!gameObject)
        RaiseOrbelException("The component is not attached to any game object!");
    return gameObject;
}

// Shared by the setting, comparing and finding calls, so an undefined tag raises the same
// exception in all of them. The negative index still comes back and has to be tested before use.
int ScriptingTagToIndex(const std::string& name)
{
    const int tag = TagManager::StringToTag(name);
    if (tag < 0)
        RaiseOrbelException("Tag: %s is not defined!", name.c_str());
    return tag;
}

ScriptingObjectPtr GetTypedComponentWrapper(GameObject& gameObject, int classID, bool exact)
{
    // With exact set, a component of a class derived from classID is not a match; otherwise the
    // derived classes count too.
    return WrapperOf(exact ? gameObject.FindComponentOfExactClass(classID) : gameObject.FindComponentDerivedFrom(classID));
}

// ---- OrbelEngine.Object -----------------------------------------------------------------------

ScriptingObjectPtr ScriptObject_CloneSingle(ScriptingObjectPtr data)
{
    Object* source = ScriptingObjectToNativeOrThrow(data);
    // Null here means that the exception has been raised, so nothing is cloned.
    return source ? WrapperOf(CloneObject(*source)) : nullptr;
}

// Position and rotation are dereferenced without a test once the source has resolved, so the
// caller must pass valid pointers.
ScriptingObjectPtr ScriptObject_InstantiateSingle(ScriptingObjectPtr data, const Vector3f* position, const Quaternionf* rotation)
{
    Object* source = ScriptingObjectToNativeOrThrow(data);
    return source ? WrapperOf(InstantiateObject(*source, *position, *rotation)) : nullptr;
}

// Works from the wrapper's instance ID and makes no raising conversion to a native object, so the
// delayed request holds an ID and not a pointer.
void ScriptObject_Destroy(ScriptingObjectPtr object, float delay)
{
    DestroyObjectDelayed(ScriptingObjectGetInstanceID(object), delay);
}

// The conversion does not raise, so a gone object is passed on as null for the engine call to deal
// with.
void ScriptObject_DestroyImmediate(ScriptingObjectPtr object, bool allowDestroyingAssets)
{
    DestroyObjectImmediateFromScript(ScriptingObjectToNativeChecked(object), allowDestroyingAssets);
}

ScriptingArrayPtr ScriptObject_FindSceneObjectsOfType(ScriptingObjectPtr type)
{
    return FindObjectsOfType(type, kFindSceneObjectsOnly);
}

ScriptingArrayPtr ScriptObject_FindObjectsOfTypeIncludingAssets(ScriptingObjectPtr type)
{
    return FindObjectsOfType(type, kFindIncludingAssets);
}

// A script is named by its own class because its native class is the same MonoBehaviour for all
// scripts. A game object called Door gives "Door (OrbelEngine.GameObject)", while a script of
// class Game.Lock on it that reports the same name gives "Door (Game.Lock)".
std::string GetObjectDescription(Object* object)
{
    if (!object)
        return "null";
    // The exact class ID comparison is what makes the static_cast below valid.
    const std::string typeName = object->GetClassID() == MonoBehaviour::kClassID
                                     ? static_cast<MonoBehaviour*>(object)->GetScriptFullClassName()
                                     : std::string("OrbelEngine.") + Object::GetClassName(object);
    return FormatString("%s (%s)", object->GetName(), typeName.c_str());
}

// Uses the conversion that does not raise, so printing a destroyed object gives "null" and not an
// exception.
std::string ScriptObject_ToString(ScriptingObjectPtr self)
{
    return GetObjectDescription(ScriptingObjectToNativeChecked(self));
}

// ---- OrbelEngine.Component --------------------------------------------------------------------

ScriptingObjectPtr ScriptComponent_GetTransform(ScriptingObjectPtr self)
{
    // Asks for the exact class, and shares the two exceptions of
    // ScriptingGetComponentGameObjectOrThrow through the call below.
    return ScriptComponent_GetComponentOfClass(self, Transform::kClassID, true);
}

ScriptingObjectPtr ScriptComponent_GetComponentOfClass(ScriptingObjectPtr self, int classID, bool exact)
{
    GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self);
    return gameObject ? GetTypedComponentWrapper(*gameObject, classID, exact) : nullptr;
}

// Stops at the component conversion, so a component without a game object raises no OrbelException
// here; its null pointer goes to WrapperOf.
ScriptingObjectPtr ScriptComponent_GetGameObject(ScriptingObjectPtr self)
{
    Component* component = ScriptingGetComponentOrThrow(self);
    return component ? WrapperOf(component->GetGameObjectPtr()) : nullptr;
}

ScriptingObjectPtr ScriptComponent_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self);
    return gameObject ? GetComponentByType(*gameObject, type) : nullptr;
}

// The flags follow the order of ScriptGameObject_GetComponentsInternal: not typed as requested,
// not recursive, inactive included, not upwards.
ScriptingArrayPtr ScriptComponent_GetComponents(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self);
    return gameObject ? GetComponentsByType(*gameObject, type, false, false, true, false) : nullptr;
}

// Differs from ScriptComponent_GetComponents in the first flag alone, useRequestedType, which is
// true here.
ScriptingArrayPtr ScriptComponent_GetComponentsTyped(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self);
    return gameObject ? GetComponentsByType(*gameObject, type, true, false, true, false) : nullptr;
}

// A component without a game object reads as inactive and raises nothing, whereas
// ScriptComponent_SetActive raises for it. The answer is the state in the hierarchy, which takes
// in the parents.
bool ScriptComponent_GetActive(ScriptingObjectPtr self)
{
    Component* component = ScriptingGetComponentOrThrow(self);
    GameObject* gameObject = component ? component->GetGameObjectPtr() : nullptr;
    return gameObject && gameObject->IsActiveInHierarchy();
}

void ScriptComponent_SetActive(ScriptingObjectPtr self, bool value)
{
    if (GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self))
        gameObject->SetActive(value);
}

std::string ScriptComponent_GetTag(ScriptingObjectPtr self)
{
    GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self);
    // The empty string is a filler to return after a raise; script code sees the exception.
    return gameObject ? ScriptGameObject_GetTag(gameObject) : std::string();
}

void ScriptComponent_SetTag(ScriptingObjectPtr self, const std::string& tag)
{
    if (GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self))
        ScriptGameObject_SetTag(gameObject, tag);
}

// False can mean a different tag or a raised exception: a gone component, a missing game object or
// an undefined tag.
bool ScriptComponent_CompareTag(ScriptingObjectPtr self, const std::string& tag)
{
    GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self);
    return gameObject && ScriptGameObject_CompareTag(gameObject, tag);
}

// ---- OrbelEngine.GameObject -------------------------------------------------------------------

ScriptingObjectPtr ScriptGameObject_GetComponent(GameObject* self, ScriptingObjectPtr type)
{
    // The bindings that take a GameObject pointer use it without a test, so it must already be a
    // live object when they are called.
    return GetComponentByType(*self, type);
}

void ScriptGameObject_SetActive(GameObject* self, bool value)
{
    self->SetActive(value);
}

void ScriptGameObject_SetActiveRecursively(GameObject* self, bool state)
{
    self->SetActiveRecursively(state);
}

ScriptingArrayPtr ScriptGameObject_GetComponentsInternal(GameObject* self, ScriptingObjectPtr type, bool useRequestedType,
                                                         bool recursive, bool includeInactive, bool upwards)
{
    return GetComponentsByType(*self, type, useRequestedType, recursive, includeInactive, upwards);
}

ScriptingObjectPtr ScriptGameObject_GetComponentByName(GameObject* self, const std::string& name)
{
    return GetComponentByName(*self, name.c_str());
}

// The game object stores an index, not a name. An index that the tag manager has no name for gives
// an empty name, which raises and is then returned as it is.
std::string ScriptGameObject_GetTag(GameObject* self)
{
    const std::string& name = TagManager::TagToString(self->GetTag());
    if (name.empty())
        RaiseOrbelException("GameObject has undefined tag!");
    return name;
}

void ScriptGameObject_SetTag(GameObject* self, const std::string& tag)
{
    const int index = ScriptingTagToIndex(tag);
    // The test must come before the cast: -1 as an unsigned short would be stored as tag 65535.
    if (index >= 0)
        self->SetTag(static_cast<unsigned short>(index));
}

bool ScriptGameObject_CompareTag(GameObject* self, const std::string& tag)
{
    const int index = ScriptingTagToIndex(tag);
    // An undefined tag has raised by now and never counts as equal.
    return index >= 0 && index == self->GetTag();
}

ScriptingObjectPtr ScriptGameObject_FindGameObjectWithTag(const std::string& tag)
{
    const int index = ScriptingTagToIndex(tag);
    return index >= 0 ? WrapperOf(FindGameObjectWithTag(index)) : nullptr;
}

// An undefined tag raises and gives null, while a defined tag that no game object carries gives an
// array of length 0.
ScriptingArrayPtr ScriptGameObject_FindGameObjectsWithTag(const std::string& tag)
{
    const int index = ScriptingTagToIndex(tag);
    if (index < 0)
        return nullptr;
    // One list for the life of the process, emptied on every call.
    static std::vector<GameObject*> found;
    found.clear();
    FindGameObjectsWithTag(index, found);
    ScriptingArrayPtr array = ScriptingArrayNew(ClassIDToScriptingClass(GameObject::kClassID), static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetObjectElement(array, static_cast<int>(i), WrapperOf(found[i]));
    return array;
}

// Failure shows up as a log entry against the game object and a null result, not as an exception.
ScriptingObjectPtr ScriptGameObject_AddComponentByName(GameObject* self, const std::string& className)
{
    std::string error;
    Component* component = AddComponentByName(*self, className.c_str(), &error);
    if (!component)
    {
        LogAgainst(error, self->GetInstanceID());
        return nullptr;
    }
    return WrapperOf(component);
}

// Adds a component by its managed type. A script class takes the MonoBehaviour route with its
// class passed along, an engine class goes by its class ID, and a class that is neither gets an
// error text. The type is resolved before `this`, so a null type returns null without raising even
// when the game object is gone.
ScriptingObjectPtr ScriptGameObject_AddComponentWithType(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = type ? ScriptingClassFromSystemType(type, GetScriptingHost().types) : nullptr;
    if (!klass)
        return nullptr;
    GameObject* gameObject = ScriptingGetGameObjectOrThrow(self);
    if (!gameObject)
        return nullptr;
    std::string error;
    Component* component = nullptr;
    ScriptingClassPtr behaviourClass = GetScriptingHost().common.Class(kCommonMonoBehaviour);
    // MonoBehaviour itself is kept out of the script branch, since it names no script class to
    // instantiate; it falls through to the class ID lookup.
    if (behaviourClass && ScriptingClassIsSubclassOf(klass, behaviourClass) && klass != behaviourClass)
    {
        // A script class without a script asset gets one made from code, so its kind is known.
        MonoManager* manager = GetMonoManagerPtr();
        // The search comes first so that a class which already has a script asset does not get a
        // second one.
        if (manager && !FindMonoScriptByClass(manager->GetScripts(), klass))
            CreateMonoScriptForClass(manager->GetScripts(), klass);
        // The class ID is the same for all scripts, so klass is what tells AddComponent which one
        // to create.
        component = AddComponent(*gameObject, MonoBehaviour::kClassID, klass, &error);
    }
    else if (const int classID = ScriptingClassToClassIDExact(klass); classID >= 0)
        component = AddComponent(*gameObject, classID, nullptr, &error);
    else
        error = FormatString("Can't add component because class '%s' doesn't exist!", ScriptingClassGetName(klass));
    if (!component)
    {
        // No error: the new behaviour's script destroyed it, or its game object, as it woke.
        if (!error.empty())
            LogAgainst(error, gameObject->GetInstanceID());
        return nullptr;
    }
    return WrapperOf(component);
}

// Called for a managed object that already exists, so the new native object is connected to it and
// no wrapper is returned.
void ScriptGameObject_CreateGameObject(ScriptingObjectPtr self, ScriptingObjectPtr name)
{
    std::string text;
    if (name)
        text = ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(name));
    // A null name stays a null pointer and is not turned into "", so the engine call can tell a
    // missing name from an empty one. The string is declared outside the if so that c_str() stays
    // valid here.
    GameObject* gameObject = CreateGameObjectWithTransform(name ? text.c_str() : nullptr);
    if (gameObject && self)
        ConnectScriptingObjectToNative(self, gameObject);
}

void ScriptGameObject_PlayAnimation(GameObject*, ScriptingObjectPtr)
{
    ScriptingLog("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

// The game object is left untouched; the log entry is the whole effect.
void ScriptGameObject_StopAnimation(GameObject*)
{
    ScriptingLog("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

// Finding nothing is an ordinary result: it gives null and raises no exception.
ScriptingObjectPtr ScriptGameObject_Find(const std::string& name)
{
    Transform* transform = FindTransformByPathInScene(name.c_str());
    return transform ? WrapperOf(transform->GetGameObjectPtr()) : nullptr;
}
