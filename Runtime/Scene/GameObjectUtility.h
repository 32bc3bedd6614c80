#pragma once

#include <string>
#include <vector>

#include "Scene/ComponentRequirements.h"

class Component;
class GameObject;
class Object;

// Creates one component of the class without any rule check: resets it, adds it to the game
// object, gives a script component its script (the script class's), then resets it for its
// owner and wakes it (awake mode 4). Null, with the reason in `error` when given, when the
// class cannot be produced or is not a component; null without a reason when script code
// destroyed the new component while it was set up.
Component* AddComponentByClassID(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error);
inline Component* AddComponentByClassID(GameObject& gameObject, int classID, std::string* error)
{
    return AddComponentByClassID(gameObject, classID, nullptr, error);
}

// Adds a component under the rules by engine class name ("OrbelEngine." prefix allowed) or
// by the class name of a loaded script; null with the reason.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
// Adds each named component in order (a list ending with null; null for none) under the
// rules; each refusal is logged as an error and the next name is tried.
void AddComponentsByName(GameObject& gameObject, const char* const* componentNames);

// Creates a game object, resets it, names it and wakes it (awake mode 4), activates it, then
// adds the named components (AddComponentsByName), so they join an active game object.
GameObject& CreateGameObject(const char* name, const char* const* componentNames);
// The same with the hide flags set right after the instance ID is given, active only when
// `activate` is set.
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, unsigned hideFlags,
                                          const char* const* componentNames);
// Reset, reset for its owner and wake-up (awake mode 0) of an object scripts made.
void ResetAndAwakeNewObject(Object& object);

// The active game objects with a tag other than 0: the first with the tag, or all of them in
// the scene's list order. Inactive game objects are never in that list.
GameObject* FindTaggedGameObject(int tag);
void FindTaggedGameObjects(int tag, std::vector<GameObject*>& out);
