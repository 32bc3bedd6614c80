#pragma once
// Native side of the script MonoBehaviour members.
#include "Mono/ScriptingTypes.h"

void ScriptMonoBehaviour_Construct(ScriptingObjectPtr self);
