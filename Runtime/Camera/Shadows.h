#pragma once

// Shadow maps: for one shadowed light seen by a camera, a pooled render texture holding the
// depth of its casters (a perspective map for a spot light, a cube of distances for a point
// light, tiles of one to four cascades for a directional light), with the matrices receivers
// sample it by; the shadow keywords receivers select their variants with; cascade split
// distances and the device values that hand them to shaders; whether the device and the quality
// level allow shadows; and the blur of screen-space shadow textures.

#include "Camera/ShadowCulling.h"

#include "Foundation/Math/Matrix4x4.h"

struct AABBMinMax;
struct VisibleLight;
class Light;
class RenderTexture;

// What the render of one light's map leaves for its receivers.
struct ShadowCascadeInfo
{
    // 1, 2 or 4.
    int cascadeCount = 1;
    // The view distances of the cascade borders: entry 0 the camera's near clip, entry
    // cascadeCount the shadow range; later entries continue x 1.1.
    float distances[5] = {};
    // The same borders as parts of the range, 0 to 1.
    float fractions[5] = {};
    // Per cascade the sphere centre and its radius squared.
    float spheres[4][4] = {};
    // 3 - the light's shadow resolution level.
    int resolutionShift = 0;
};

enum ShadowMapFormat
{
    kShadowMapColorCube = 0,   // point lights: distances in a colour cube
    kShadowMapDepth = 1,       // a depth texture compared in the shader
    kShadowMapNative = 3,      // a depth texture compared on sampling
};

// Renders the light's map over the receivers' bounds (grown by the caller); the texture goes back
// to the temporary pool when the receivers are drawn. Null (nothing logged) when there is nothing
// to receive, the map would not fit the memory budget, its texture cannot be made or no caster is
// found. outMatrices receives the world-to-map matrix of each cascade.
RenderTexture* RenderShadowMap(ShadowCullContext& context, ShadowCascadeInfo& cascades, const VisibleLight& light,
                               const AABBMinMax& receiverBounds, Matrix4x4f outMatrices[4]);

// 3 - the light's shadow resolution level (its own, or the quality level's when it asks for
// that), the level kept within 0 to 3 whatever a file stored.
int GetShadowResolutionShift(const Light& light);

// The size of the light's map before the memory budget: from the viewport (vw x vh pixels) for
// a directional light, from the light's screen rectangle (parts of the viewport) otherwise, shifted
// down by the resolution shift and kept within the device's limits. A directional light with two
// cascades gets a map half as high.
void CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, float rectWidth, float rectHeight, int resolutionShift,
                            int cascadeCount, int& outWidth, int& outHeight);
// Halves the size until the map fits 30 % of the video memory not yet in use; false when it
// would be smaller than 5 pixels.
bool FitShadowMapToMemoryBudget(int& inOutWidth, int& inOutHeight, int format, bool cube);

// Draws the casters whose split mask has bit `index` with their shadow-caster passes, sorted by
// pass state and geometry and nearer ones first, through the dynamic batcher.
void RenderShadowCasters(int index, const ShadowCasterList& casters, const ShadowCasterPartList& parts, const ShadowCullContext& context);

// The shadow keywords of a receiver of the light (shadow type 0 none, 1 hard, 2 soft).
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softShadowsAllowed);
// "SHADOWS_OFF" on, the other shadow keywords off.
void DisableShadowKeywords();
// The device allows soft shadows and the quality level asks for them within some distance.
bool SoftShadowsAllowed();
// The device can render and sample shadow maps.
bool SystemSupportsShadows();

// Cascade borders between near and far for 1, 2 or 4 cascades (count + 1 entries of each;
// any other count is treated as one cascade).
void CalculateCascadeDistances(float nearDistance, float farDistance, int cascadeCount, float outDistances[5], float outFractions[5]);
// The device's built-in cascade values: the second to fourth world-to-map matrices, the split
// distances and spheres.
void SetShadowCascadeShaderParams(const Matrix4x4f matrices[4], const float distances[5], const float spheres[4][4]);

// A blurred copy of a screen-space shadow texture (the input goes back to the pool).
RenderTexture* BlurScreenSpaceShadows(RenderTexture* input, float cameraFar, float softness, float softnessFade);

// The shadow keyword indices, registered once.
void InitShadowKeywords();
