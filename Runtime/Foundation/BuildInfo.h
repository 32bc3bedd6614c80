#pragma once

// The engine version written into serialized files and reported by the player.
const char* GetEngineVersionString();
