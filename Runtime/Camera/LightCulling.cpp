/*
 * Builds the list of lights that matter to one camera's view, then picks from it those that may
 * touch a given renderer. FindVisibleLights gathers the scene's lights, splits the local ones into
 * visible and fading by their distance outside the culling planes, thins the visible ones by
 * occlusion and writes directional entries first, then local ones. CullLightsForObject reads those
 * entries later, so the set must be filled before it runs, and its results are positions in that
 * set's list. The set holds plain Light pointers without owning them, so it must not outlive the
 * lights.
 */
#include "Camera/LightCulling.h"

#include "Camera/CameraUtility.h"
#include "Camera/Light.h"
#include "Camera/Occlusion/OcclusionQuery.h"
#include "Camera/ShadowCulling.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/CullingGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A spot or point light on its way through the culling steps. The sphere is in world space and
// centred on the light; fade stays 1 unless SplitVisibleLocalLights lowers it.
struct LocalLight
{
    Light* light;
    Sphere sphere;
    float fade;
};

int LightmapModeOf(const Light& light)
{
    // Area lights get 2 whether or not they are marked as lightmapped, so this test comes before
    // the flag is read.
    if (light.GetType() == kLightTypeArea)
        return 2;
    return light.GetActuallyLightmapped() ? light.GetLightmappingMode() : 0;
}

void GrowLightBox(AABBMinMax& box, const Vector3f& p)
{
    box.m_Min = {std::min(box.m_Min.x, p.x), std::min(box.m_Min.y, p.y), std::min(box.m_Min.z, p.z)};
    box.m_Max = {std::max(box.m_Max.x, p.x), std::max(box.m_Max.y, p.y), std::max(box.m_Max.z, p.z)};
}

// Both conditions must hold: a light in mode 2 that has not been lightmapped still counts as a
// runtime light.
bool GivesNoRuntimeLight(const Light& light)
{
    return light.GetActuallyLightmapped() && light.GetLightmappingMode() == 2;
}

// Copies what depends neither on the camera nor on the kind of light. Bounds, rectangle and
// visibility flags are left to the caller, and shadowEntry keeps its default of -1.
void FillCommon(VisibleLight& entry, Light& light, float fade)
{
    entry.light = &light;
    entry.fade = fade;
    entry.lightmapMode = LightmapModeOf(light);
    entry.cullingMask = light.GetCullingMask();
    entry.hasCookie = light.GetCookie() != nullptr;
    // Modes above 2 (from files) count as automatic.
    const int mode = light.GetRenderMode();
    entry.renderMode = mode >= kLightRenderModeAuto && mode <= kLightRenderModeForceVertex ? mode : kLightRenderModeAuto;
    entry.type = light.GetType();
}

// The depth of points along the camera's view direction, and the camera facts the flags need.
struct EyePlane
{
    // Passes through the eye with the view direction as its normal, so a depth is 0 at the eye,
    // grows forwards and is negative behind the camera.
    Plane plane;
    float nearDistance;
    float farDistance;
    // False when the shadow range ends at or before the near plane; then no spot or point light
    // counts as within shadow range.
    bool shadowsBeyondNear;

    float Depth(const Vector3f& p) const { return GetPointDistance(plane, p); }
};

// Fills one entry for a spot or point light. The rectangle and onScreen passed in are only a
// start: the depth and shadow tests below can clear them. offScreen is not changed again, so an
// entry can end with both flags false.
void AddVisibleLight(const EyePlane& eye, const ShadowCullContext& context, const LocalLight& local, const Rectf& rect, bool onScreen,
                     VisibleLight& entry)
{
    const Light& light = *local.light;
    FillCommon(entry, *local.light, local.fade);
    entry.screenRect = rect;
    entry.onScreen = onScreen;
    entry.offScreen = !onScreen;
    const Vector3f& center = local.sphere.m_Center;
    const float radius = local.sphere.m_Radius;
    const float d = eye.Depth(center);
    float minDepth;
    if (light.GetType() == kLightTypePoint)
    {
        entry.bounds = {center, {radius, radius, radius}};
        minDepth = d - radius;
        // The enlarged radius and the loosened plane distance flag a sphere that comes close to a
        // plane as well. With depth 12, radius 10 and near 0.3 the test is 12 - 12.7 = -0.7 <=
        // 0.3003, so the flag is set although the sphere itself starts at depth 2.
        entry.crossesNear = d - 1.27f * radius <= eye.nearDistance * 1.001f;
        entry.crossesFar = d + 1.27f * radius >= eye.farDistance * 0.999f;
    }
    else
    {
        Vector3f points[5];
        CalculateSpotPyramidCorners(light.GetRange(), light.GetSpotCotangent(), light.GetLightToWorldMatrix(), points);
        float smallest = eye.Depth(points[0]), largest = smallest;
        AABBMinMax box = AABBMinMax::Empty();
        for (const Vector3f& p : points)
        {
            const float depth = eye.Depth(p);
            smallest = std::min(smallest, depth);
            largest = std::max(largest, depth);
            GrowLightBox(box, p);
        }
        // Both values are lower limits for the depth of the lit volume, so the larger one is the
        // tighter. With the nearest corner at depth 4 and the sphere starting at depth 6, minDepth
        // is 6.
        minDepth = std::max(smallest, d - radius);
        entry.crossesNear = minDepth <= eye.nearDistance * 1.001f;
        entry.crossesFar = largest >= eye.farDistance * 0.999f;
        // A spot that starts beyond the far plane loses its rectangle, but its entry stays in the
        // list.
        if (minDepth > eye.farDistance)
        {
            entry.onScreen = false;
            entry.screenRect = {0, 0, 0, 0};
        }
        entry.bounds = box.ToAABB();
    }
    // The nearest depth decides, so a light that starts inside the shadow range and reaches past
    // its end still counts.
    bool inRange = minDepth < context.shadowRange && eye.shadowsBeyondNear;
    if (inRange && context.useSphere)
    {
        // Two spheres touch when their centres are no further apart than the sum of the radii;
        // squares save the root. Radii 5 and 20 give a reach of 25, so a squared distance up to
        // 625 passes. The test on the bounds runs only after that and relies on entry.bounds being
        // set above.
        const float reach = radius + context.sphereRadius;
        inRange = SqrMagnitude(center - context.sphereCenter) <= reach * reach && IsInShadowRange(context, entry.bounds);
    }
    entry.withinShadowRange = inRange;
    // A light in mode 1 counts as on screen only within the shadow range.
    if (entry.lightmapMode == 1 && !inRange)
    {
        entry.onScreen = false;
        entry.screenRect = {0, 0, 0, 0};
    }
}

// A directional light has no position or reach, so nothing is tested: infinite bounds let it pass
// as touching everything, and the near and far flags keep their default of false.
void AddDirectionalVisibleLight(Light& light, VisibleLight& entry)
{
    FillCommon(entry, light, 1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    entry.withinShadowRange = true;
    entry.onScreen = true;
    entry.offScreen = false;
    entry.bounds = {{0, 0, 0}, {inf, inf, inf}};
    entry.screenRect = {0, 0, 1, 1};
}

// The light volume as polygons: a point light's cube, a spot light's pyramid.
int BuildLightVolume(const Light& light, const Matrix4x4f& lightToWorld, Vector3f* vertices, uint8_t* counts)
{
    // The cube sets the size the caller must provide: 24 vertices and 6 counts. Vertices are
    // written polygon after polygon, and counts tells how many belong to each.
    if (light.GetType() == kLightTypePoint)
    {
        Vector3f corners[8];
        const float r = light.GetRange();
        GetAABBCorners({light.GetWorldPosition(), {r, r, r}}, corners);
        // Corner bits: 1 x, 2 y, 4 z.
        static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        int n = 0;
        for (int f = 0; f < 6; ++f)
        {
            counts[f] = 4;
            for (int i = 0; i < 4; ++i)
                vertices[n++] = corners[kFaces[f][i]];
        }
        return 6;
    }
    if (light.GetType() == kLightTypeSpot)
    {
        Vector3f p[5];
        CalculateSpotPyramidCorners(light.GetRange(), light.GetSpotCotangent(), lightToWorld, p);
        // Point 0 is the tip shared by the four sides, points 1 to 4 are the base. The base goes
        // first, to match the counts 4, 3, 3, 3, 3; that makes 16 vertices.
        const Vector3f polygons[] = {p[1], p[2], p[3], p[4], p[0], p[1], p[2], p[0], p[2], p[3], p[0], p[3], p[4], p[0], p[4], p[1]};
        std::copy(std::begin(polygons), std::end(polygons), vertices);
        counts[0] = 4;
        for (int i = 1; i < 5; ++i)
            counts[i] = 3;
        return 5;
    }
    // ComputeLightScreenRect takes 0 as a light without a volume and returns false.
    return 0;
}
} // namespace

float GetLightBaseImportance(const Light& light)
{
    const ColorRGBAf& c = light.GetColor();
    // The weights add up to 1, so a white light of intensity 2 scores 2 and a pure green one 1.18.
    return light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

float GetDirectionalLightImportance(const Light& light)
{
    const float base = GetLightBaseImportance(light);
    // Shadows outweigh brightness up to the factor: a white light of intensity 0.5 with shadows
    // scores 8 and beats one of intensity 7 without.
    return light.GetShadows().m_Type != 0 ? base * 16.0f : base;
}

// Turns the light into polygons and takes the bounds of their projection, with the near plane as
// the limit for parts behind the camera. outRect is not written when the light has no volume.
bool ComputeLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, const Matrix4x4f& lightToWorld, Rectf& outRect)
{
    Vector3f vertices[24];
    uint8_t counts[6];
    const int polygons = BuildLightVolume(light, lightToWorld, vertices, counts);
    if (polygons == 0)
        return false;
    Plane nearPlane;
    ExtractProjectionNearPlane(worldToClip, nearPlane);
    // Lowering the distance moves the plane slightly along its normal, in proportion to its size:
    // -0.3 becomes -0.30003 and 5 becomes 4.9995.
    nearPlane.m_Distance -= 0.0001f * std::fabs(nearPlane.m_Distance);
    AABBMinMax bounds = AABBMinMax::Empty();
    CalculatePolygonsScreenBounds(vertices, counts, polygons, nearPlane, worldToClip, bounds);
    const Vector3f& lo = bounds.m_Min;
    const Vector3f& hi = bounds.m_Max;
    // Maps clip coordinates from -1 to 1 onto 0 to 1. With lo.x = -0.5 and hi.x = 0.5 the
    // rectangle starts at 0.25 and is 0.5 wide.
    outRect = {(lo.x + 1.0f) * 0.5f, (lo.y + 1.0f) * 0.5f, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f};
    // A rectangle that is flat on one axis still returns true; AddLocalVisibleLights sorts those
    // out by their size.
    return hi.x > lo.x || hi.y > lo.y;
}

namespace
{
// The scene's lights that light at run time on the culling mask, strong enough and valid to
// render: directional ones, and spot and point ones with their bounding spheres.
void GatherSceneLights(const LightCullingPlanes& planes, std::vector<Light*>& directional, std::vector<LocalLight>& local)
{
    if (const SceneLightList* list = GetSceneLightList())
        for (Light* light = list->First(); light; light = SceneLightList::Next(*light))
        {
            const int type = light->GetType();
            // These tests come before the split by type, so they hold for directional lights too.
            // Area lights end here, and the later steps meet only directional, spot and point
            // lights.
            if (type == kLightTypeArea || GivesNoRuntimeLight(*light) || (light->GetCullingMask() & planes.cullingMask) == 0 ||
                light->GetIntensity() < 0.01f || !light->IsValidToRender())
                continue;
            if (type == kLightTypeDirectional)
            {
                directional.push_back(light);
                continue;
            }
            if (type != kLightTypeSpot && type != kLightTypePoint)
            {
                ErrorStringObject("Unsupported light type", light->GetInstanceID());
                continue;
            }
            float radius = light->GetRange();
            // The rim of a spot's cone is further from the light than its range, which is measured
            // along the axis. A range of 8 with an inverse cosine of 1.25 gives a radius of 10.
            if (type == kLightTypeSpot)
                radius *= light->GetSpotInverseCosine();
            local.push_back({light, {light->GetWorldPosition(), radius}, 1.0f});
        }
}

// Local lights whose spheres reach inside the planes are visible; within one more radius they fade.
void SplitVisibleLocalLights(const LightCullingPlanes& planes, std::vector<LocalLight>& local, std::vector<LocalLight>& visible,
                             std::vector<LocalLight>& fading)
{
    // Visible when the sphere reaches inside the planes; fading out over one more radius.
    for (LocalLight& candidate : local)
    {
        const float e = PointDistanceOutsidePlanes(candidate.sphere.m_Center, planes.planes, planes.planeCount);
        const float r = candidate.sphere.m_Radius;
        if (e < r)
            visible.push_back(candidate);
        else if (e < 2.0f * r)
        {
            // Falls from 1 where the sphere just touches the planes to 0 one radius further out:
            // with r = 10 and e = 15 the fade is 0.5. For r = 0 both tests ask for e < 0, so this
            // division never meets a zero radius.
            candidate.fade = 1.0f - (e - r) / r;
            fading.push_back(candidate);
        }
    }
}

void CullOccludedLocalLights(const LightCullingPlanes& planes, std::vector<LocalLight>& visible)
{
    // With the camera's occlusion query: a visible light whose box the buffer hides goes, then the
    // query keeps those whose box reaches the visible clusters. Fading lights are not tested.
    if (planes.occlusionBuffer != nullptr && planes.occlusionQuery != nullptr && planes.visibleClusters != nullptr)
    {
        // Holds a box for each visible light, the hidden ones included, so that one index finds
        // both the light and its box.
        std::vector<OcclusionBox> boxes(visible.size());
        std::vector<int> indices;
        indices.reserve(visible.size());
        for (size_t i = 0; i < visible.size(); ++i)
        {
            const Sphere& sphere = visible[i].sphere;
            const Vector3f radius = {sphere.m_Radius, sphere.m_Radius, sphere.m_Radius};
            boxes[i] = {sphere.m_Center - radius, sphere.m_Center + radius};
            if (planes.occlusionBuffer->TestBox(boxes[i].min, boxes[i].max, 0))
                indices.push_back(int(i));
        }
        // The list works on the storage of indices, and the survivors are read back from there
        // after the query. The vector must therefore not grow while the list is in use.
        OcclusionIndexList list(indices.data(), int(indices.size()), int(indices.size()));
        planes.occlusionQuery->QueryLocalLights(list, boxes.data(), *planes.visibleClusters);
        std::vector<LocalLight> kept;
        for (int i = 0; i < list.GetSize(); ++i)
            kept.push_back(visible[size_t(indices[size_t(i)])]);
        visible.swap(kept);
    }
}

void AddDirectionalLights(const std::vector<Light*>& directional, VisibleLightSet& out)
{
    // The main light: the most important directional light; force-vertex lights never are.
    Light* mainLight = nullptr;
    // An importance must be above 0 to win, so a black light never becomes the main one. Of two
    // equal lights the earlier one wins.
    float best = 0.0f;
    for (Light* light : directional)
    {
        const bool candidate = light->GetRenderMode() != kLightRenderModeForceVertex && light->GetType() != kLightTypeArea && !GivesNoRuntimeLight(*light);
        const float importance = candidate ? GetDirectionalLightImportance(*light) : 0.0f;
        if (importance > best)
        {
            best = importance;
            mainLight = light;
        }
    }
    if (mainLight)
    {
        // The main light is added before the others, so it sits at index 0 whenever hasMainLight
        // is true.
        out.lights.emplace_back();
        AddDirectionalVisibleLight(*mainLight, out.lights.back());
        out.hasMainLight = true;
    }
    for (Light* light : directional)
        if (light != mainLight)
        {
            out.lights.emplace_back();
            AddDirectionalVisibleLight(*light, out.lights.back());
        }
    // Includes the main light. Taking the size of the list works because the set starts empty and
    // the local lights are added later.
    out.directionalCount = int(out.lights.size());
}

// The visible spot, then point lights with their screen rectangles (one that cannot be computed
// makes the light a fading one), then the fading ones without.
void AddLocalVisibleLights(const EyePlane& eye, const ShadowCullContext& context, const std::vector<LocalLight>& visible,
                           std::vector<LocalLight>& fading, VisibleLightSet& out)
{
    const Rectf noRect{0, 0, 0, 0};
    // These tables and kinds share the index k, so spot and point entries are counted in step with
    // the order in which they are written.
    int* const onScreenCounts[2] = {&out.onScreenSpotCount, &out.onScreenPointCount};
    int* const offScreenCounts[2] = {&out.offScreenSpotCount, &out.offScreenPointCount};
    const int kinds[2] = {kLightTypeSpot, kLightTypePoint};
    for (int k = 0; k < 2; ++k)
        for (const LocalLight& candidate : visible)
        {
            if (candidate.light->GetType() != kinds[k])
                continue;
            Rectf rect;
            if (!ComputeLightScreenRect(context.shadowCullingMatrix, *candidate.light, candidate.light->GetLightToWorldMatrix(), rect))
            {
                // The light keeps its fade of 1, as it comes from the visible list, and gets its
                // entry in the second loop.
                fading.push_back(candidate);
                continue;
            }
            // A rectangle without area covers nothing, so this light gets no entry at all, unlike
            // one whose rectangle cannot be computed.
            if (rect.width <= 1e-5f || rect.height <= 1e-5f)
                continue;
            out.lights.emplace_back();
            AddVisibleLight(eye, context, candidate, rect, true, out.lights.back());
            ++*onScreenCounts[k];
        }
    // Must run after the first loop has finished for both kinds, since that loop can still add to
    // fading.
    for (int k = 0; k < 2; ++k)
        for (const LocalLight& candidate : fading)
            if (candidate.light->GetType() == kinds[k])
            {
                out.lights.emplace_back();
                AddVisibleLight(eye, context, candidate, noRect, false, out.lights.back());
                ++*offScreenCounts[k];
            }
}
} // namespace

void FindVisibleLights(const LightCullingPlanes& planes, const ShadowCullContext& context, VisibleLightSet& out)
{
    // The steps below append to the list and count up, so anything left from an earlier camera
    // would spoil the counts and the order.
    out = VisibleLightSet();
    EyePlane eye;
    // An eye at z = 5 looking along +z gives a distance of -5, so a point at z = 8 has depth 3.
    eye.plane = {context.viewDirection, -Dot(context.eyePosition, context.viewDirection)};
    eye.nearDistance = context.projectionNear;
    eye.farDistance = context.projectionFar;
    eye.shadowsBeyondNear = context.shadowRange > context.projectionNear;

    std::vector<Light*> directional;
    std::vector<LocalLight> local;
    GatherSceneLights(planes, directional, local);
    std::vector<LocalLight> visible, fading;
    SplitVisibleLocalLights(planes, local, visible, fading);
    CullOccludedLocalLights(planes, visible);
    // Enough for every light that can get an entry: one that moves from visible to fading was
    // already counted.
    out.lights.reserve(visible.size() + fading.size() + directional.size());
    AddDirectionalLights(directional, out);
    AddLocalVisibleLights(eye, context, visible, fading, out);
}

void CullLightsForObject(const VisibleLightSet& set, const AABB& worldBounds, const AABB& localBounds, const Matrix4x4f& objectToWorld,
                         float inverseScale, int rendererType, uint32_t layerBit, bool objectLightmapped, bool dualLightmaps,
                         std::vector<int>& outIndices)
{
    for (int i = 0; i < int(set.lights.size()); ++i)
    {
        const VisibleLight& entry = set.lights[i];
        // A lightmapped object skips mode 1 lights unless dual lightmaps are in use. Directional
        // lights face only this test and the layer test.
        if ((objectLightmapped && entry.lightmapMode == 1 && !dualLightmaps) || (entry.cullingMask & layerBit) == 0)
            continue;
        const Light& light = *entry.light;
        if (entry.type == kLightTypeSpot)
        {
            if (!IntersectAABBsStrict(worldBounds, entry.bounds))
                continue;
            // The spot cone in the object's space: P x Scale(1, 1, -1) x worldToLight x objectToWorld.
            const float range = light.GetRange();
            Matrix4x4f m;
            // The near distance must stay above 0 for a perspective matrix. A range of 100 gives
            // 0.001; a range of 5 would give 0.00005 and is raised to 0.0001.
            m.MakePerspectiveCotangent(light.GetSpotCotangent(), std::max(range * 0.00001f, 0.0001f), range);
            m.Scale({1, 1, -1});
            m.MultiplyInPlace(light.GetWorldToLightMatrix());
            m.MultiplyInPlace(objectToWorld);
            Plane planes[6];
            ExtractProjectionPlanes(m, planes);
            // The planes come out in object space because the matrix starts there, so they are
            // tested against localBounds and not the world box.
            if (!TestPlanesAABB(localBounds, planes, 6))
                continue;
        }
        else if (entry.type == kLightTypePoint)
        {
            if (!IntersectAABBsStrict(worldBounds, entry.bounds))
                continue;
            // For sprites the world box test above is the only one for point lights.
            if (rendererType != kSpriteRendererType)
            {
                const Vector3f offset = light.GetWorldPosition() - objectToWorld.GetPosition();
                // The object's axes carry its scale, so the dot product holds it once and has to
                // be divided by its square. With a scale of 2 (inverse 0.5) and a light 6 units
                // along x, 12 * 0.25 gives 3 in object space. The radius is a plain length and
                // takes the inverse once. This assumes one scale for all axes.
                const float s = inverseScale * inverseScale;
                const Vector3f center{Dot(offset, objectToWorld.GetAxisX()) * s, Dot(offset, objectToWorld.GetAxisY()) * s,
                                      Dot(offset, objectToWorld.GetAxisZ()) * s};
                if (!IntersectAABBSphere(localBounds, Sphere{center, light.GetRange() * inverseScale}))
                    continue;
            }
        }
        outIndices.push_back(i);
    }
}
