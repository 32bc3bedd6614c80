#pragma once
// The script host's part of the component rules: the checks of script kinds, single inclusion
// and declared requirements that scripts state through attributes, and how a script component
// gets its script.
#include "Mono/ScriptingTypes.h"

class Component;
class GameObject;
class MonoBehaviour;
class MonoScript;

// True when the component's managed class (the script class of a script component, else the
// managed class of its engine class) is `klass` or derives from it.
bool ComponentIsOfScriptingClass(Component& component, ScriptingClassPtr klass);

// For any class but MonoBehaviour the first component derived from the class. For MonoBehaviour
// the first script component with a script instance whose class is the script asset's class or
// derives from it; null for a null script asset or one without a class.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script);
// The component when its class derives from MonoBehaviour, else null (also for null).
MonoBehaviour* CastToMonoBehaviour(Component* component);

// Fills and empties the component rules' script slot.
void InstallScriptComponentRules();
void RemoveScriptComponentRules();
