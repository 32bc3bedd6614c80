#pragma once

// The player loop's steps that belong to other modules: each module stores its function in
// its step's slot from its initialise callback and empties it from its cleanup callback. The
// loop calls a filled slot at its fixed point of the frame and skips an empty one.
typedef void (*PlayerLoopStepFunc)();

enum PlayerLoopStep
{
    kStepProceduralTextures,     // procedural-texture system update
    kStepWebStreams,             // advance the web streams
    kStepRendererVisibility,     // renderers that became invisible are told; visibility rolls over
    kStepRenderTextureCollect,   // temporary render textures unused for 15 frames released
    kStepTextMeshCollect,        // cached text meshes unused for 5 frames purged
    kStepPlatformEvents,         // the app shell's queued platform events
    kStepAudioFixedUpdate,       // the audio module's fixed update
    kStepGUIInput,               // the immediate-mode GUI's queued input events
    kStepSendMouseEvents,        // mouse events to scripts, when the build settings use them
    kStepParticlesBegin,         // start of the particle systems' frame update
    kStepAudioUpdate,            // the audio module's update
    kStepLegacyParticles,        // legacy particle emitters and animators
    kStepParticlesEnd,           // end of the particle update; renderers with moved transforms
    kStepSkinning,               // every skinned mesh
    kStepScriptMessages,         // messages queued for scripts by native code
    kStepVideoTextures,          // video-texture update
    kStepErrorShaderReplacements, // shaders whose programs failed switch to the error shader
    kStepRenderCameras,          // every camera, off-screen ones first
    kStepGUIRepaint,             // the immediate-mode GUI's repaint
    kStepIntermediateRenderers,  // the renderer scene's one-frame renderers cleared
    kStepGUIEventQueueClear,     // the GUI event queue emptied
    kStepMaterialSheets,         // the per-frame material property sheets reset
    kStepPlatformCallback,       // at most one queued platform result delivered
    kStepScriptReleases,         // the native releases that script finalisers queued for the main thread
    kStepCanvasLayouts,          // the overlay canvases' screen layout, early in the frame
    kStepCameraCanvases,         // camera canvases handed to the cameras, just before rendering
    kStepOverlayCanvases,        // overlay canvases drawn after the cameras, before the GUI repaint
    kPlayerLoopStepCount
};

void SetPlayerLoopStep(int step, PlayerLoopStepFunc function);
PlayerLoopStepFunc GetPlayerLoopStep(int step);
// Calls the step's function when one is set.
void RunPlayerLoopStep(int step);
void ClearPlayerLoopSteps();
