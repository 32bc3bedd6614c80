#pragma once

// What shader passes read of the camera module: the scene's fog mode from the render settings,
// the camera being rendered for grab passes, and the render textures grabs copy into.

// Fills the shader module's pass slot; done by the camera class's start-up.
void InstallCameraPassContext();
void RemoveCameraPassContext();
