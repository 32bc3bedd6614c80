#pragma once

// Which lights matter for one camera's view: every light of the scene light list that can
// reach something visible, ordered by kind (the main directional light first, the other
// directional lights, on-screen spot and point lights, then off-screen spot and point lights),
// with its screen rectangle, bounds, fade and flags; and for one visible renderer the indices
// of those lights that may touch it.

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Math/Rect.h"

#include <cstdint>
#include <vector>

class Light;
class OcclusionBuffer;
class OcclusionIndexList;
class OcclusionQuery;
struct ShadowCullContext;

struct VisibleLight
{
    Light* light = nullptr;
    // Index of the light's entry among the cull results' shadow-casting lights; -1 for none.
    int shadowEntry = -1;
    bool withinShadowRange = false;
    bool onScreen = false;
    // 2 for an area light; the light's lightmapping mode once it was baked; else 0.
    int lightmapMode = 0;
    uint32_t cullingMask = 0;
    // Spot and point lights whose volume reaches the near or the far plane.
    bool crossesNear = false;
    bool crossesFar = false;
    // Infinite extents for directional lights.
    AABB bounds = AABB::zero;
    // Relative to the viewport; (0, 0, 1, 1) for directional lights, zero without a rectangle.
    Rectf screenRect{0, 0, 0, 0};
    bool hasCookie = false;
    int renderMode = 0;
    int type = 0;
    // Added without a rectangle (fading or unresolved lights).
    bool offScreen = false;
    float fade = 1.0f;
};

struct VisibleLightSet
{
    std::vector<VisibleLight> lights;
    bool hasMainLight = false;
    int directionalCount = 0;
    int onScreenSpotCount = 0;
    int onScreenPointCount = 0;
    int offScreenSpotCount = 0;
    int offScreenPointCount = 0;
};

// What light culling reads of the scene culling parameters: the culling planes, the camera's
// culling mask and, when the camera's occlusion query answered, its buffer, the query and the
// visible clusters.
struct LightCullingPlanes
{
    const Plane* planes = nullptr;
    int planeCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    const OcclusionBuffer* occlusionBuffer = nullptr;
    const OcclusionQuery* occlusionQuery = nullptr;
    const OcclusionIndexList* visibleClusters = nullptr;
};

// Light importance: intensity x the stored colour's luminance (0.3, 0.59, 0.11).
float GetLightBaseImportance(const Light& light);
// The main-light importance of a directional light: x16 when it casts shadows.
float GetDirectionalLightImportance(const Light& light);

// Rebuilds the set for one camera.
void FindVisibleLights(const LightCullingPlanes& planes, const ShadowCullContext& context, VisibleLightSet& out);

// The light volume's screen rectangle through worldToClip (x, y, width, height in 0 to 1);
// false when the volume has no part in front of the near plane, and for directional and area
// lights.
bool ComputeLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, const Matrix4x4f& lightToWorld, Rectf& outRect);

enum { kSpriteRendererType = 4 };

// Appends the indices (in set order) of the set's lights that may light one visible renderer.
// layerBit is 1 << the renderer's layer.
void CullLightsForObject(const VisibleLightSet& set, const AABB& worldBounds, const AABB& localBounds, const Matrix4x4f& objectToWorld,
                         float inverseScale, int rendererType, uint32_t layerBit, bool objectLightmapped, bool dualLightmaps,
                         std::vector<int>& outIndices);
