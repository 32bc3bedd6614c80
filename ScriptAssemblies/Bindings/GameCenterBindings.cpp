#include "GameCenterBindings.h"

#include "Mono/SerializationCommands.h"

void ScriptGcLeaderboard_Dispose(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    // The field holds the native request of a score load; this platform's Game Center layer
    // makes none yet, so only the field is cleared.
    *ScriptRecordPointerAddress(self) = nullptr;
}
