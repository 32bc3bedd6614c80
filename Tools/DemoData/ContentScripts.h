#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "DemoData/ContentFields.h"

class GameObject;
class MonoBehaviour;
class MonoScript;

// A content component's script behaviour, made as loading makes one while the script runtime runs
// with the compiled assemblies: the script finds its class, the behaviour gets its managed
// instance, and the component's fields are set by their stored names onto the behaviour's own
// fields and the script's alike, through the behaviour's transfer (the layout the player reads).
// A field left out keeps the script's default. Null with "file:line:col: ..." in `error` when the
// script's class is not in the assemblies, or a field is unknown, of the wrong kind or out of range
// (the behaviour made is then deleted again).
MonoBehaviour* AddContentScript(GameObject& gameObject, MonoScript& script, const ContentComponent& component,
                                const ContentReferenceResolver& resolve, std::string* error);
// The managed instance of a behaviour already on its game object, of the content component's
// script (found in the assemblies, stored as the behaviour's script), without its fields. A
// builder makes every content behaviour's instance first and sets the fields after, since a
// field that holds a behaviour holds its instance, and may name a later one. False with
// "file:line:col: ..." when the class is not in the assemblies or its instance cannot be made.
bool MakeContentScriptInstance(MonoBehaviour& behaviour, MonoScript& script, const ContentComponent& component, std::string* error);
// The component's fields set onto a behaviour already on its game object: its managed instance
// is made first when it has none (one it has is kept, as other fields may hold it). False with
// the error as above; the behaviour is left to its maker.
bool SetContentScriptFields(MonoBehaviour& behaviour, MonoScript& script, const ContentComponent& component,
                            const ContentReferenceResolver& resolve, std::string* error);
// Gives a behaviour whose script fields were written as stored bytes (`fields`, in the layout the
// player reads, each reference an instance ID followed by a zero) the managed instance those
// bytes make as the player reads them, so that a content field can hold the behaviour. False with
// why when its script's class is not in the assemblies or the bytes do not follow its layout.
bool MakeScriptInstanceFromBytes(MonoBehaviour& behaviour, const std::vector<uint8_t>& fields, std::string* why);
// Whether a script field of stored type `type` ("PPtr<$UISpriteAtlas>") can hold the behaviour:
// its class or one of its base classes has the type's name (a field that holds no script's type,
// an engine class's reference, is not judged here).
bool ScriptFieldCanHold(const std::string& type, const MonoBehaviour& behaviour);
// Sets the string field `field` of the object that the script field `holder` of the behaviour's
// managed instance holds, over what reading the values gave it (a value the object's load
// callback rewrites); `holder` is a stored field of a class type (an event). False, with nothing
// set, when the behaviour has no instance, `holder` is not a stored field of a class type or
// holds nothing, or its class stores no string field `field`: the fields' declared types decide,
// so no other value is taken for a reference.
bool SetContentScriptHeldString(MonoBehaviour& behaviour, const std::string& holder, const char* field, const std::string& text);
