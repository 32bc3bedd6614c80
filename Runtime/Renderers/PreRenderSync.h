#pragma once
// Work of modules above the renderers that must be finished before anything renders (the
// particle update jobs write what the particle renderers draw). The module fills the slot from
// its class set-up and empties it at clean-up; the cameras run it before each rendering.
typedef void (*PreRenderSyncFunc)();

void SetPreRenderSyncStep(PreRenderSyncFunc function);
PreRenderSyncFunc GetPreRenderSyncStep();
// Calls the step when one is set.
void RunPreRenderSyncStep();
