/*
 * Holds a single function pointer; setting it again replaces the earlier step, and null empties
 * the slot.
 */
#include "Renderers/PreRenderSync.h"

namespace
{
PreRenderSyncFunc gPreRenderSyncStep = nullptr;
}

void SetPreRenderSyncStep(PreRenderSyncFunc function)
{
    gPreRenderSyncStep = function;
}

PreRenderSyncFunc GetPreRenderSyncStep()
{
    return gPreRenderSyncStep;
}

void RunPreRenderSyncStep()
{
    if (gPreRenderSyncStep != nullptr)
        gPreRenderSyncStep();
}
