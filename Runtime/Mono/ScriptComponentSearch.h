#pragma once
// Component search by managed type: the type is either the managed class of an engine class
// (matched by class ID) or a script class (matched against the script components' classes).
#include "Mono/ScriptingTypes.h"

class Component;
class GameObject;

// Engine kind when `classID` is valid (the class maps exactly to an engine class), else script
// kind with `scriptClass`.
struct ComponentSearchKind
{
    int classID = -1;
    ScriptingClassPtr scriptClass = nullptr;
};
ComponentSearchKind GetComponentSearchKind(ScriptingClassPtr klass);
bool ComponentMatchesSearch(int componentClassID, Component* component, const ComponentSearchKind& kind);
// The managed class of a script component (its script instance's class), or null.
ScriptingClassPtr GetScriptComponentClass(Component* component);

// The first matching component of the game object, inactive ones included, as its wrapper or
// null. A null type raises ArgumentException "Type cannot be null.".
ScriptingObjectPtr GetComponentByType(GameObject& gameObject, ScriptingObjectPtr systemType);
ScriptingObjectPtr GetComponentByClass(GameObject& gameObject, ScriptingClassPtr klass);
// The first matching component itself (null for a null class or no match).
Component* FindComponentByClass(GameObject& gameObject, ScriptingClassPtr klass);

// Every matching component of the game object alone, of it and its descendants (recursive), or
// of it and its ancestors (recursive and upwards), as a managed array typed with the searched
// class when `typedResult` is set, else with Component. Game objects that are not active in
// the hierarchy contribute only when `includeInactive` is set. Never null.
ScriptingArrayPtr GetComponentsByType(GameObject& gameObject, ScriptingObjectPtr systemType, bool typedResult,
                                      bool recursive, bool includeInactive, bool upwards);
