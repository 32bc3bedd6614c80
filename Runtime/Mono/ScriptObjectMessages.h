#pragma once
// Named messages to the script components of game objects: each script with a method of that
// name is called with the argument, in component order.
#include <cstddef>
#include <string>

#include "Mono/ScriptingTypes.h"

class GameObject;
class MonoBehaviour;

// 1 when at least one method was called. A game object that is not active in the hierarchy
// receives nothing; a receiver that destroys the game object ends the send.
int SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// A message from native code: the text, as a string argument, to the scripts of the game object
// that has that name or path and is active in the hierarchy (a text that is not valid UTF-8
// arrives empty). -1 when there is none, else as SendMessageToGameObject.
int SendMessageToGameObjectAtPath(const char* path, const char* methodName, const char* text, size_t length);
// The game object, then its children depth first; inactive ones are passed over.
int BroadcastMessageToHierarchy(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// The game object, then each parent up to the root.
int SendMessageUpwardsFromGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);

// Calls the behaviour's method: without arguments when it takes none (a given argument is
// ignored); with the one argument when it takes one and the argument fits (numbers convert
// between int, float and double), else through the managed reflection layer. A wrong argument
// count logs "Failed to call function ..." and calls nothing. The result, or null with the
// thrown exception in `exception` (not logged).
ScriptingObjectPtr SendMessageWithOneArgument(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                              ScriptingExceptionPtr* exception);

// Bindings; the options are accepted and not used.
void ScriptComponent_SendMessage(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptComponent_SendMessageUpwards(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptComponent_BroadcastMessage(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptGameObject_SendMessage(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptGameObject_SendMessageUpwards(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int options);
void ScriptGameObject_BroadcastMessage(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int options);
