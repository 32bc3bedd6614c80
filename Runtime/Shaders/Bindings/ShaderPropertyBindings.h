#pragma once
// Shader property names given by scripts.
#include "Mono/ScriptingTypes.h"

// The shader property ID of the name (the same ID however the name is given); -1 for null.
int ScriptingStringToPropertyID(ScriptingStringPtr name);
