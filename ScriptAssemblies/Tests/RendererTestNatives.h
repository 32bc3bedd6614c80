#pragma once
// What the C# renderer, sprite and static-batching tests cannot set up or read through the script
// API: the project's sorting layers, a renderer's subset list and sorting key, a line's stored
// colours and drawn state, a packed sprite, the device matrices around a script's draw, and one
// camera render of the scene into a render texture.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"

#include <string>
#include <vector>

class Camera;
class LineRenderer;
class Renderer;
class RenderTexture;
class Sprite;

// Replaces the sorting layers by these, each with its user-visible and unique ID, and the
// position of the default layer among them.
void RendererTest_SetSortingLayers(const std::vector<std::string>& names, const dynamic_array<int>& userIDs, const dynamic_array<int>& uniqueIDs,
                                   int defaultPosition);
int RendererTest_SortingKey(Renderer* renderer);
std::vector<int> RendererTest_SubsetIndices(Renderer* renderer);
// Whether the renderer's own condition for being drawn holds (a line: two points or more).
bool RendererTest_IsRenderable(Renderer* renderer);
void RendererTest_LineColors(LineRenderer* line, ColorRGBA32* start, ColorRGBA32* end);
int RendererTest_LinePositionCount(LineRenderer* line);
void RendererTest_LinePosition(LineRenderer* line, int index, Vector3f* position);
// Marks the sprite as loaded from an atlas: packed, in the mode (0 tight, 1 rectangle), turned.
void RendererTest_PackSprite(Sprite* sprite, int mode, int rotation);
// Gives a sprite the packed part a packer trims to: its texture rectangle and that rectangle's
// offset inside the sprite's rect.
void RendererTest_TrimSprite(Sprite* sprite, const Rectf* textureRect);
// Viewport over the target, identity projection, view and world: a script draw's world matrix
// then places clip space directly.
void RendererTest_PrepareDraw(int width, int height);
void RendererTest_DeviceViewMatrix(Matrix4x4f* matrix);
void RendererTest_DeviceWorldMatrix(Matrix4x4f* matrix);
void RendererTest_SetDeviceViewMatrix(const Matrix4x4f* matrix);
// Renders the camera (orthographic with the half height given, looking down +z, clearing to
// black) once into the target, then gives the camera its target back.
void RendererTest_RenderOrthographic(Camera* camera, RenderTexture* target, float size);
