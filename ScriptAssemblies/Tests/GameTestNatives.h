#pragma once
// The game's data folder for the C# tests of the game's scripts: its levels load by name.
#include <string>

// Loads the game folder's level of that name in place of the scene, awake; false (with the
// build settings' error logged) for a level the folder does not list. The first call reads the
// folder's build and input settings (the game's axes join the default ones).
bool GameTest_LoadLevel(const std::string& name);
// The folder the game's levels are read from.
std::string GameTest_DataFolder();
// Completes the level loads that scripts asked for (Application.LoadLevel), so that none
// lands in a later test; false when none was pending.
bool GameTest_FinishLevelLoads();
