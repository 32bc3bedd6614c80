#pragma once
// Native side of the Game Center classes that scripts hold.
#include "Mono/ScriptingTypes.h"

// OrbelEngine.SocialPlatforms.GameCenter.GcLeaderboard: lets go of the request's native record
// (its first field) and clears the field, so a second call does nothing.
void ScriptGcLeaderboard_Dispose(ScriptingObjectPtr self);
