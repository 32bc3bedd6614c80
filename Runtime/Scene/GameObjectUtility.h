#pragma once

#include <string>
#include <vector>

class Component;
class GameObject;

// Creates a component of the class, resets it, adds it to the game object and wakes it
// (awake mode 4). Null, with the reason in `error` when given, when the class cannot be
// produced or is not a component.
Component* AddComponentByClassID(GameObject& gameObject, int classID, std::string* error);

// Adds a component by class name ("OrbelEngine." prefix allowed); null with the reason.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);

// Creates, names, wakes and activates a game object, then adds the named components in
// order (a list ending with null; null for none). Names that fit no component class are
// logged and skipped.
GameObject& CreateGameObject(const char* name, const char* const* componentNames);

// The active game objects with a tag other than 0: the first with the tag, or all of them in
// the scene's list order. Inactive game objects are never in that list.
GameObject* FindTaggedGameObject(int tag);
void FindTaggedGameObjects(int tag, std::vector<GameObject*>& out);
