#pragma once
// What the C# texture tests cannot set up through the script API: a clear of the active render
// target, the player's colour space, the camera being
// rendered and the temporary pool's free list.
#include "Foundation/Math/Color.h"

class Camera;

// Clears colour, depth and stencil of the bound target; nothing without a device.
void TextureTest_ClearActiveTarget(const ColorRGBAf* color);
// Player settings with that colour space, made when missing; a negative value removes them.
void TextureTest_SetPlayerColorSpace(int colorSpace);
bool TextureTest_DeviceHasSRGB();
// The render manager's current camera in a window of the size; null ends it and restores the
// window.
void TextureTest_RenderFrom(Camera* camera, int windowWidth, int windowHeight);
int TextureTest_FreeTemporaryCount();
