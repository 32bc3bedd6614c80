/*
 * Keeps one process-wide flag, true until a caller sets it otherwise.
 */
#include "Textures/ScreenReadPermission.h"

namespace
{
bool gScreenReadPermission = true;
}

bool GetScreenReadPermission() { return gScreenReadPermission; }

void SetScreenReadPermission(bool allowed) { gScreenReadPermission = allowed; }
