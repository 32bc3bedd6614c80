#pragma once
// Scene objects that the C# tests work on, made and destroyed by the engine.
#include <string>

#include "Mono/ScriptingTypes.h"

ScriptingObjectPtr SceneTest_NewTransform(const std::string& name, ScriptingObjectPtr parent);
void SceneTest_DestroyNow(ScriptingObjectPtr transform);
