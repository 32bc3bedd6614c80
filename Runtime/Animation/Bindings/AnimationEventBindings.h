#pragma once
// Native side of OrbelEngine.AnimationEvent. A script's event owns its record (the first field
// holds its address, the second says it owns it); an event lent to a callback points at the
// fired record until the callback returns and may not be changed.
#include "Mono/ScriptingTypes.h"

#include <cstdint>
#include <string>

struct AnimationEvent;

void ScriptAnimationEvent_Create(ScriptingObjectPtr self);
void ScriptAnimationEvent_Destroy(ScriptingObjectPtr self);
// The record behind a script's event; null, with "Animation Event is out of scope" raised, when
// there is none.
AnimationEvent* ScriptAnimationEventRecordOrThrow(ScriptingObjectPtr self);
// The same for a change: a lent event raises the engine's script exception first (null).
AnimationEvent* ScriptAnimationEventWritableOrThrow(ScriptingObjectPtr self);
float ScriptAnimationEvent_GetFloat(ScriptingObjectPtr self, float AnimationEvent::*field);
void ScriptAnimationEvent_SetFloat(ScriptingObjectPtr self, float AnimationEvent::*field, float value);
int ScriptAnimationEvent_GetInt(ScriptingObjectPtr self, int32_t AnimationEvent::*field);
void ScriptAnimationEvent_SetInt(ScriptingObjectPtr self, int32_t AnimationEvent::*field, int value);
std::string ScriptAnimationEvent_GetString(ScriptingObjectPtr self, bool functionName);
void ScriptAnimationEvent_SetString(ScriptingObjectPtr self, bool functionName, const std::string& value);
ScriptingObjectPtr ScriptAnimationEvent_GetObject(ScriptingObjectPtr self);
void ScriptAnimationEvent_SetObject(ScriptingObjectPtr self, ScriptingObjectPtr value);
// The wrapper of the firing state (null outside a callback).
ScriptingObjectPtr ScriptAnimationEvent_GetState(ScriptingObjectPtr self);

// Calls an event's method on the game's script behaviours of a game object (the animation
// module's dispatch slot; installed with the bindings).
class GameObject;
void DispatchAnimationEventToScripts(AnimationEvent& event, GameObject& gameObject);
