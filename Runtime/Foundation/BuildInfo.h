#pragma once

// The engine version written into serialized files and reported by the player.
const char* GetEngineVersionString();
// The commit the build was configured from; "unknown" when the sources were not a checkout.
const char* GetBuildChangeset();
// The version the player reports: the engine version, a blank and the changeset in parentheses.
const char* GetFullEngineVersionString();
