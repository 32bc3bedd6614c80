#pragma once
// The object runtime with the base scene classes (EditorExtension, GameObject, Component), the
// given classes after them, the message table and a persistent manager; stopping deletes every
// live object first.
#include <initializer_list>
#include <string>
#include <vector>

class GameObject;
class Object;
class TypeTree;

void StartSceneRuntime(std::initializer_list<void (*)()> classes);
void StopSceneRuntime();
// Destroys every game object's hierarchy (bodies and colliders go with their game objects,
// before the managers they report to), then stops the scene runtime and its message handler.
void StopSceneRuntimeWithGameObjects();
// Deletes every live object at once.
void DeleteLiveObjects();
// Entries the log capture recorded as errors, in order.
std::vector<std::string> LoggedErrors();
// "type name" of each top-level stored field of the object, in order; the tree in `tree`.
std::vector<std::string> StoredFields(Object& object, TypeTree& tree);
