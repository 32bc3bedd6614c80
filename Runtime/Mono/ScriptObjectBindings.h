#pragma once
// Native side of the internal calls of the managed Object, Component and GameObject classes:
// conversions of `this` and the arguments that raise for bad script input, and the bindings that
// are more than one engine call.
#include <string>

#include "Mono/ScriptingTypes.h"

class Component;
class GameObject;
class Object;
struct Quaternionf;
struct Vector3f;

// Conversions of wrappers (with ScriptingObjectToNativeOrThrow<T> of ScriptingObjectToNative.h).
// The OrThrow forms raise NullReferenceException (empty message) for a null wrapper or a gone
// object and return null; the caller returns at once.
Object* ScriptingObjectToNativeChecked(ScriptingObjectPtr wrapper);
GameObject* ScriptingGetGameObjectOrThrow(ScriptingObjectPtr wrapper);
Component* ScriptingGetComponentOrThrow(ScriptingObjectPtr wrapper);
// The component's game object; a component without one raises OrbelException
// "The component is not attached to any game object!".
GameObject* ScriptingGetComponentGameObjectOrThrow(ScriptingObjectPtr wrapper);
// The tag manager's index of the name; an undefined tag raises OrbelException
// "Tag: %s is not defined!" and gives -1.
int ScriptingTagToIndex(const std::string& name);

// The game object's first component of the class (exactly, or derived from it) as its wrapper.
ScriptingObjectPtr GetTypedComponentWrapper(GameObject& gameObject, int classID, bool exact);

// OrbelEngine.Object
ScriptingObjectPtr ScriptObject_CloneSingle(ScriptingObjectPtr data);
ScriptingObjectPtr ScriptObject_InstantiateSingle(ScriptingObjectPtr data, const Vector3f* position, const Quaternionf* rotation);
void ScriptObject_Destroy(ScriptingObjectPtr object, float delay);
void ScriptObject_DestroyImmediate(ScriptingObjectPtr object, bool allowDestroyingAssets);
ScriptingArrayPtr ScriptObject_FindSceneObjectsOfType(ScriptingObjectPtr type);
ScriptingArrayPtr ScriptObject_FindObjectsOfTypeIncludingAssets(ScriptingObjectPtr type);
std::string ScriptObject_ToString(ScriptingObjectPtr self);
// "null", or "<name> (<type name>)" with "OrbelEngine.<class>" or a script's full class name.
std::string GetObjectDescription(Object* object);

// OrbelEngine.Component (`this` as the wrapper)
ScriptingObjectPtr ScriptComponent_GetTransform(ScriptingObjectPtr self);
// The first component of the class (exactly it, or also a derived one) on the component's game
// object, null when none.
ScriptingObjectPtr ScriptComponent_GetComponentOfClass(ScriptingObjectPtr self, int classID, bool exact);
ScriptingObjectPtr ScriptComponent_GetGameObject(ScriptingObjectPtr self);
ScriptingObjectPtr ScriptComponent_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type);
ScriptingArrayPtr ScriptComponent_GetComponents(ScriptingObjectPtr self, ScriptingObjectPtr type);
ScriptingArrayPtr ScriptComponent_GetComponentsTyped(ScriptingObjectPtr self, ScriptingObjectPtr type);
bool ScriptComponent_GetActive(ScriptingObjectPtr self);
void ScriptComponent_SetActive(ScriptingObjectPtr self, bool value);
std::string ScriptComponent_GetTag(ScriptingObjectPtr self);
void ScriptComponent_SetTag(ScriptingObjectPtr self, const std::string& tag);
bool ScriptComponent_CompareTag(ScriptingObjectPtr self, const std::string& tag);

// OrbelEngine.GameObject
ScriptingObjectPtr ScriptGameObject_GetComponent(GameObject* self, ScriptingObjectPtr type);
void ScriptGameObject_SetActive(GameObject* self, bool value);
void ScriptGameObject_SetActiveRecursively(GameObject* self, bool state);
ScriptingArrayPtr ScriptGameObject_GetComponentsInternal(GameObject* self, ScriptingObjectPtr type, bool useRequestedType,
                                                         bool recursive, bool includeInactive, bool upwards);
ScriptingObjectPtr ScriptGameObject_GetComponentByName(GameObject* self, const std::string& name);
std::string ScriptGameObject_GetTag(GameObject* self);
void ScriptGameObject_SetTag(GameObject* self, const std::string& tag);
bool ScriptGameObject_CompareTag(GameObject* self, const std::string& tag);
ScriptingObjectPtr ScriptGameObject_FindGameObjectWithTag(const std::string& tag);
ScriptingArrayPtr ScriptGameObject_FindGameObjectsWithTag(const std::string& tag);
ScriptingObjectPtr ScriptGameObject_AddComponentByName(GameObject* self, const std::string& className);
ScriptingObjectPtr ScriptGameObject_AddComponentWithType(ScriptingObjectPtr self, ScriptingObjectPtr type);
void ScriptGameObject_CreateGameObject(ScriptingObjectPtr self, ScriptingObjectPtr name);
void ScriptGameObject_PlayAnimation(GameObject* self, ScriptingObjectPtr animation);
void ScriptGameObject_StopAnimation(GameObject* self);
ScriptingObjectPtr ScriptGameObject_Find(const std::string& name);
