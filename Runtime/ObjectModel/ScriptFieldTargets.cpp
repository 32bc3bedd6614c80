/*
 * Keeps one process-wide, unowned pointer that reads as null until a host sets it.
 */
#include "ObjectModel/ScriptFieldTargets.h"

namespace
{
IScriptFieldTargets* gScriptFieldTargets = nullptr;
}

void SetScriptFieldTargets(IScriptFieldTargets* targets)
{
    gScriptFieldTargets = targets;
}

IScriptFieldTargets* GetScriptFieldTargets()
{
    return gScriptFieldTargets;
}
