#pragma once

// The forward path: one part of a camera's render queue drawn pass by pass, each object's base
// pass once and its additive passes per pixel light, with draws of equal state merged by the
// dynamic batcher.

#include "Camera/RenderLoop.h"

#include <cstdint>

// Whether a pass runs: every option it requires is enabled, and its light mode suits the
// object (vertex-lit passes only for the vertex-lit fallback; additive passes only with a pixel
// light).
bool ForwardPassFilter(uint32_t enabledOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                       bool vertexLitFallback, bool hasPixelLights);

// Draws the part. `clear` clears the camera first (the first opaque draw), else its target's
// contents are kept. `afterPrePass` marks the opaque entries the light pre-pass left over, whose
// draws are not merged unless statically batched. (The main light's screen-space shadows the
// pre-pass makes are of no use here: these devices sample shadow maps in the receivers' passes.)
void RenderForwardPart(RenderLoop& loop, RenderQueue& queue, bool opaque, bool linearColorSpace, bool clear, bool afterPrePass = false);

struct AABB;
struct AABBMinMax;
// Grows the bounds by the box; widens them by the amount on every side.
void GrowBounds(AABBMinMax& bounds, const AABB& box);
void WidenBounds(AABBMinMax& bounds, float amount);

class Camera;
class Light;
class RenderTexture;
struct Matrix4x4f;
// The values shadow receivers of the light read: the world-to-map matrix, the map as
// "_ShadowMapTexture", the point light's position and range, the fade values and the
// half-texel offsets of the map's filter taps.
void SetupShadowReceiverParams(const Camera& camera, const Light& light, RenderTexture& texture, const Matrix4x4f& shadowMatrix,
                               bool dualLightmaps);
