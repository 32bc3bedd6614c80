#pragma once
// Named messages to the script components of game objects: each script with a method of that
// name is called with the argument, in component order.
#include <string>

#include "Mono/ScriptingTypes.h"

class GameObject;
class MonoBehaviour;

// 1 when at least one method was called. A game object that is not active in the hierarchy
// receives nothing; a receiver that destroys the game object ends the send.
int SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// The game object, then its children depth first; inactive ones are passed over.
int BroadcastMessageToHierarchy(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// The game object, then each parent up to the root.
int SendMessageUpwardsFromGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);

// Calls the behaviour's method with no argument or with the one argument when the method takes
// it (numbers convert between int, float and double); a thrown exception is logged against the
// behaviour. An enumerator result is started as a coroutine; the coroutine record, or null.
ScriptingObjectPtr SendMessageWithOneArgument(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument);

// Bindings; the options are accepted and not used.
void ScriptComponent_SendMessage(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptComponent_SendMessageUpwards(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptComponent_BroadcastMessage(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptGameObject_SendMessage(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptGameObject_SendMessageUpwards(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptGameObject_BroadcastMessage(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int options);
