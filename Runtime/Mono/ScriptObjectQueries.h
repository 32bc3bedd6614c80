#pragma once
// What the script calls that search objects by type, find a component by name, send named
// messages to the behaviours of game objects and destroy objects do natively.
#include "Mono/ScriptingTypes.h"

class GameObject;
class Object;

// Find modes of FindObjectsOfType.
enum FindObjectsMode
{
    kFindIncludingAssets = 0,
    kFindSceneObjectsOnly = 1,
    kFindEverything = 2, // hidden objects too
};

// The wrappers of the live objects of the type, by ascending instance ID, in an array typed
// with the requested class; null (after logging) for a type that names no engine object class.
ScriptingArrayPtr FindObjectsOfType(ScriptingObjectPtr systemType, int mode);

// The first component named by an engine class name, else the first script component of the
// named script class (or of the class of a script component with that class name); null when none.
ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name);

// Destroys the object after the delay in seconds. With no delay, a behaviour is disabled at
// once; for a game object, the behaviours on it and on its direct children.
void DestroyObjectDelayed(int instanceID, float delay);
// Immediate destruction with the scene's checks; the assets flag is not used.
void DestroyObjectImmediateFromScript(Object* object, bool allowDestroyingAssets);
