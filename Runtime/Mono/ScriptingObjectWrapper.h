#pragma once
// Wrappers of engine objects: the managed half of an engine object, made on demand and
// connected to the native half; liveness and comparison of wrappers as scripts see them.
#include <string>

#include "Mono/ScriptingTypes.h"

class Object;

// The object's wrapper, made bare (no constructor) and connected on first request; null for a
// null object, a MonoBehaviour (its managed half is its script instance) or an unmapped class.
ScriptingObjectPtr ObjectToScriptingObject(Object* object);
// Connects a fresh wrapper under the object-table lock: writes the instance ID and cached
// pointer into it and keeps it alive with a pinned GC handle. When another wrapper won the race,
// that one is returned and the fresh one is left to the collector.
ScriptingObjectPtr ConnectScriptingObjectToNative(ScriptingObjectPtr wrapper, Object* object);
// The wrapper of the object with that instance ID (loaded from its file when needed); null for
// ID 0 or an ID that does not resolve.
ScriptingObjectPtr InstanceIDToScriptingObject(int instanceID);
// The per-element conversion of wrapper arrays; the two extra arguments are ignored.
ScriptingObjectPtr ObjectToScriptingObjectCallback(Object* object, void* unused0, void* unused1);

// True when the wrapper stands for a living engine object. A wrapper without a cached pointer
// resolves its instance ID (which may load the object); a MonoBehaviour that lost its pointer is dead.
bool IsScriptingObjectAlive(ScriptingObjectPtr wrapper);
// Equal when both count as null (null reference or not alive) or both are alive with the same ID.
bool CompareScriptingObjects(ScriptingObjectPtr a, ScriptingObjectPtr b);

// The engine class ID a script class stands for (script behaviours and scriptable objects 114),
// or -1 when it does not derive from the managed engine Object.
int ScriptingClassToClassID(ScriptingClassPtr klass);

// Script-only objects: a native MonoBehaviour without game object whose instance is of a
// script class derived from ScriptableObject. Each answers the managed instance, or null.
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType);
ScriptingObjectPtr CreateScriptableObjectFromName(const std::string& className);
// The managed ScriptableObject constructor: a wrapper made with `new` (no instance ID yet) gets
// a native object of its own, with a warning that CreateInstance should have been used.
void CreateScriptableObjectForWrapper(ScriptingObjectPtr wrapper);

// The managed wrapper of a native record that is not an engine object: the record starts with
// a GC-handle word; the wrapper's first field holds the record's address.
ScriptingObjectPtr GetOrCreateHandleWrapper(void* record, ScriptingClassPtr klass);
// Called when such a record goes away: its live wrapper's record address becomes zero (the
// wrapper then counts as null) and the handle is freed.
void ReleaseHandleWrapper(ScriptingGCHandle handle);

// Installs the object model's slots that keep wrappers alive and detach them on destruction.
void InstallScriptingObjectHooks();

namespace Scripting
{
inline ScriptingObjectPtr ScriptingWrapperFor(Object* object)
{
    return ObjectToScriptingObject(object);
}
}
