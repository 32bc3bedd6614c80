#pragma once
// Scene objects that the C# tests work on, made and destroyed by the engine.
#include <string>

#include "Mono/ScriptingTypes.h"

ScriptingObjectPtr SceneTest_NewTransform(const std::string& name, ScriptingObjectPtr parent);
void SceneTest_DestroyNow(ScriptingObjectPtr transform);

// The classes of each component of the game object, joined by ", " (a script component by its
// display name, "Name (Script)").
std::string SceneTest_ComponentNames(ScriptingObjectPtr gameObject);
// Makes a script asset for the script class, as loading a game's scripts would.
void SceneTest_MakeScriptAsset(ScriptingObjectPtr type);
