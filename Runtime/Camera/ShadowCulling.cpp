/*
 * Finds the objects that can throw a shadow into the camera's view for one light.
 * SetupShadowCullContext gathers the camera side once, and the later steps read that context.
 * CullShadowCasters then fills lists of node indices, CollectShadowCasters turns them into caster
 * entries with their drawable parts, and CullShadowCastersPerSplit decides which cascade splits
 * each entry belongs to. The same plane construction serves both the whole shadow range and a
 * single split. The shadow sphere, when the quality level uses one, also shapes the fade values.
 */
#include "Camera/ShadowCulling.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/CullResults.h"
#include "Camera/RenderLoop.h"
#include "Camera/Light.h"

#include "ObjectModel/QualitySettings.h"
#include "Renderers/BaseRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/RuntimeShader.h"

#include "Foundation/Math/CullingGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// The lists are declared with one constant and looped over with the other, so a mismatch would run
// past the arrays.
static_assert(int(kShadowVisibleListCount) == int(kVisibleListCount), "caster culling fills the scene's five visible lists");

namespace
{
float QualityShadowDistance()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the distance is 0, which makes the shadow range 0 as well.
    return quality ? quality->GetCurrentShadowDistance() : 0.0f;
}

// Whether the clip-to-world matrix spans an ordinary view volume from the eye: each far corner
// lies where its near corner, pushed away from the eye by far / near, would.
bool IsViewVolumeFromEye(const Matrix4x4f& clipToWorld, const Vector3f& eye, float projectionNear, float projectionFar)
{
    // The ratio below divides by the near distance, so a zero or negative near plane is rejected
    // first.
    if (!(projectionNear > 0.0f))
        return false;
    FrustumCorners corners;
    GetFrustumCorners(clipToWorld, corners);
    // For near 0.3 and far 300 this is 1000: each near corner's offset from the eye should grow a
    // thousandfold. An orthographic volume fails, as its corners do not spread out from the eye.
    const float t = projectionFar / projectionNear;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f predicted = eye + (corners[i] - eye) * t;
        // Both sides are squared, so 0.01 allows an error of a tenth of the edge from the near to
        // the far corner.
        if (SqrMagnitude(predicted - corners[i + 4]) > 0.01f * SqrMagnitude(corners[i + 4] - corners[i]))
            return false;
    }
    return true;
}
} // namespace

// The fraction of the shadow radius by which the sphere is pushed ahead of the camera, between 0
// and 0.4; a narrower field of view pushes it further. A field of view of 60 gives 0.4 * (1 - 60 /
// 180), about 0.267.
float ShadowSphereOffsetFactor(const Camera& camera)
{
    const float f = 1.0f - camera.GetFov() / 180.0f;
    if (f < 0.0f)
        return 0.0f;
    if (f > 1.0f)
        return 0.4f;
    return 0.4f * f;
}

bool CalculateShadowSphere(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Returns before the outputs are written, so callers must fill in their own defaults
    // beforehand.
    if (!quality || quality->GetCurrent().shadowProjection == 0)
        return false;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward = -cameraToWorld.GetAxisZ();
    const float length = Magnitude(forward);
    // A degenerate axis gives a zero direction, which leaves the sphere centred on the camera
    // instead of dividing by almost nothing.
    forward = length > 1e-5f ? forward / length : Vector3f{0, 0, 0};
    center = camera.GetPosition();
    radius = std::min(QualityShadowDistance(), camera.GetFar());
    const float k = ShadowSphereOffsetFactor(camera);
    // Moving the centre by k * radius and shrinking the radius by the same amount keeps the
    // sphere's front at the shadow range. With range 100 and k = 0.267 the centre is 26.7 ahead
    // and the radius 73.3, which again reaches 100.
    center += forward * (k * radius);
    radius *= 1.0f - k;
    return true;
}

// The camera, the replacement shader and the culling parameters are kept as pointers, so they must
// outlive the context; the layer distances are copied.
void SetupShadowCullContext(const Camera& camera, const Vector3f& eyePosition, const Shader* replacementShader, int replacementTag,
                            bool useReplacementTag, const SceneCullingParameters* sceneCullParameters, ShadowCullContext& out)
{
    out = ShadowCullContext();
    out.camera = &camera;
    const Rectf pixels = camera.GetPixelRect();
    out.shadowRange = std::min(QualityShadowDistance(), camera.GetFar());

    // The camera looks along its negative z axis.
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f axis = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axis);
    out.viewDirection = length > 1e-5f ? -(axis / length) : Vector3f{0, 0, 0};

    out.eyePosition = eyePosition;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    // Scales a far corner, seen from the eye, back to the shadow range: range 100 with far plane
    // 1000 gives 0.1.
    out.rangeFraction = out.projectionFar > 0.0f ? out.shadowRange / out.projectionFar : 0.0f;
    out.viewWidth = pixels.width;
    out.viewHeight = pixels.height;

    out.cameraWorldToClip = camera.GetCullingMatrix();
    out.shadowCullingMatrix = out.cameraWorldToClip;
    InvertMatrix4x4Full(out.shadowCullingMatrix, out.clipToWorld);
    // Corners are later scaled along rays from the eye, which only works for a volume that spreads
    // from it. If the culling matrix does not, a matrix built from the camera's near and far
    // planes takes its place; cameraWorldToClip keeps the original.
    if (!IsViewVolumeFromEye(out.clipToWorld, eyePosition, out.projectionNear, out.projectionFar))
    {
        out.shadowCullingMatrix = camera.CalculateProjectionMatrix(camera.GetNear(), camera.GetFar());
        out.shadowCullingMatrix.MultiplyInPlace(camera.GetWorldToCameraMatrix());
        InvertMatrix4x4Full(out.shadowCullingMatrix, out.clipToWorld);
    }

    // The base is the far plane's distance term without any range, so adding a distance to it
    // gives the plane that far out. The layer distance test relies on this too.
    out.farPlaneBase = CalculateFarPlaneBase(camera, out.shadowRangePlanes, out.shadowCullingMatrix, out.shadowRange, true);
    std::copy(std::begin(out.shadowRangePlanes), std::end(out.shadowRangePlanes), out.viewPlanes);
    // The view planes differ from the shadow range planes only in the far plane, which sits at the
    // camera's far distance.
    out.viewPlanes[5].m_Distance = out.farPlaneBase + camera.GetFar();

    out.sphereCenter = {0, 0, 0};
    // These defaults must be set before the call, which leaves them alone when no sphere is used.
    // The square of 1e15 still fits in a float.
    out.sphereRadius = 1e15f;
    out.useSphere = CalculateShadowSphere(camera, out.sphereCenter, out.sphereRadius);
    out.sphereRadiusSqr = out.sphereRadius * out.sphereRadius;

    std::memcpy(out.layerCullDistances, camera.GetLayerCullDistances(), sizeof(out.layerCullDistances));
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.useReplacementTag = useReplacementTag;
    out.sceneCullParameters = sceneCullParameters;
}

bool IsInShadowRange(const ShadowCullContext& context, const AABB& box)
{
    // Only the far plane is tested here; the sides of the view are not considered.
    if (!context.useSphere)
        return TestPlanesAABB(box, &context.shadowRangePlanes[5], 1);
    // A centre inside the sphere settles it cheaply; only other boxes need the full intersection
    // test.
    if (SqrMagnitude(box.m_Center - context.sphereCenter) < context.sphereRadiusSqr)
        return true;
    return IntersectAABBSphere(box, Sphere{context.sphereCenter, context.sphereRadius});
}

bool CalculateShadowFadeParameters(const Camera& camera, float shadowStrength, float outFade[4], float outCenter[4])
{
    const float range = std::min(QualityShadowDistance(), camera.GetFar());
    // The camera position and the full range stand as the result when there is no sphere.
    Vector3f center = camera.GetPosition();
    float radius = range;
    const bool sphere = CalculateShadowSphere(camera, center, radius);
    outFade[0] = 1.0f - shadowStrength;
    if (radius > 0.0f)
    {
        // The fade takes up a fifth of the range, not of the sphere's radius, so a sphere has the
        // same fade length as a plain range.
        const float fadeLength = 0.2f * range;
        const float fadeStart = radius - fadeLength;
        outFade[1] = camera.GetFar() / range;
        outFade[2] = 1.0f / fadeLength;
        // Elements 2 and 3 form a line, distance * [2] + [3], running from 0 at the fade start to
        // 1 at the radius. With radius and range 100 the start is 80, giving 0.05 and -4: distance
        // 80 yields 0 and distance 100 yields 1.
        outFade[3] = -fadeStart / fadeLength;
    }
    else
    {
        // With no range the divisions above would be by zero. The slope of 0 and offset of 1 put
        // every distance at the faded end.
        outFade[1] = std::numeric_limits<float>::infinity();
        outFade[2] = 0.0f;
        outFade[3] = 1.0f;
    }
    outCenter[0] = center.x;
    outCenter[1] = center.y;
    outCenter[2] = center.z;
    outCenter[3] = sphere ? 1.0f : 0.0f;
    return sphere;
}

namespace
{
// These indices match the order of the plane arrays and of kPlaneAxes, so all of them must change
// together.
enum { kPlaneLeft = 0, kPlaneRight = 1, kPlaneBottom = 2, kPlaneTop = 3, kPlaneNear = 4, kPlaneFar = 5 };

// The clip-space axis of each plane of a view volume.
const Vector3f kPlaneAxes[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
// The side planes in order around the volume.
const int kSideOrder[4] = {kPlaneLeft, kPlaneBottom, kPlaneRight, kPlaneTop};

// Collects the planes for one call. It only refers to the matrix, volume and output it was given,
// so it must not outlive them.
struct CasterPlaneBuilder
{
    const Plane* volume;
    const Matrix4x4f& clipToWorld;
    Vector3f eye;
    // Factors that slide the near and far corners along their rays from the eye, so that a slice
    // of the view can use the matrix of the whole view.
    float nearScale, farScale;
    bool directional;
    // The direction the light travels for a directional light, otherwise the light's position.
    Vector3f lightVector;
    ShadowCasterPlanes& out;

    void Add(const Plane& plane)
    {
        // A plane beyond the capacity is left out; fewer planes can only let more casters through,
        // not remove a needed one.
        if (out.count < ShadowCasterPlanes::kMaxPlanes)
            out.planes[out.count++] = plane;
    }

    // The plane through the edge the volume's planes a and b share (c names the axis along the
    // edge), and through the light or along its direction; facing into the volume.
    void AddEdgePlane(int a, int b, int c)
    {
        if (out.count >= ShadowCasterPlanes::kMaxPlanes)
            return;
        // Adding the two plane axes gives the edge, and the third axis its two ends. Left, bottom
        // and far give (-1, -1, -1) and (-1, -1, 1), the lower left edge from near to far.
        const Vector3f clip0 = kPlaneAxes[a] + kPlaneAxes[b] - kPlaneAxes[c];
        const Vector3f clip1 = kPlaneAxes[a] + kPlaneAxes[b] + kPlaneAxes[c];
        Vector3f p0 = MultiplyPointProjective(clipToWorld, clip0);
        Vector3f p1 = MultiplyPointProjective(clipToWorld, clip1);
        // The sign of clip z tells which end of the volume the corner belongs to and so which
        // scale applies.
        p0 = eye + (p0 - eye) * (clip0.z < 0.0f ? nearScale : farScale);
        p1 = eye + (p1 - eye) * (clip1.z < 0.0f ? nearScale : farScale);
        Plane plane;
        if (!directional)
        {
            plane.m_Normal = NormalizeSafe(Cross(p1 - p0, lightVector - p0), Vector3f{0, 0, 0});
        }
        else
        {
            const Vector3f delta = p1 - p0;
            const float length = Magnitude(delta);
            const Vector3f edge = length > 0.0f ? delta / length : Vector3f{0, 0, 0};
            const Vector3f normal = Cross(edge, lightVector);
            const float normalLength = Magnitude(normal);
            // A light running along the edge defines no single plane through it, so none is added.
            if (normalLength < 0.001f)
                return;
            plane.m_Normal = normal / normalLength;
        }
        plane.m_Distance = -Dot(plane.m_Normal, p0);
        // The cross product can point either way. The sum of the two planes' inward normals
        // settles the side, so that the volume lies on the positive one.
        if (Dot(plane.m_Normal, volume[a].m_Normal + volume[b].m_Normal) < 0.0f)
        {
            plane.m_Normal = -plane.m_Normal;
            plane.m_Distance = -plane.m_Distance;
        }
        Add(plane);
    }
};
} // namespace

// Builds the volume that holds every possible caster: the view volume stretched towards the light.
// Planes the light leaves through stay, planes it enters through are dropped, and each edge
// between a kept and a dropped plane gets a new plane along the light. With a level view and light
// straight down, the bottom plane stays and the top one goes, so objects above the view still
// count.
void CalculateShadowCasterCullPlanes(const Plane volumePlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearScale,
                                     float farScale, int lightType, const Vector3f& lightVector, ShadowCasterPlanes& out,
                                     const bool skip[6])
{
    out.count = 0;
    const bool directional = lightType == kLightTypeDirectional;
    CasterPlaneBuilder builder{volumePlanes, clipToWorld, eye, nearScale, farScale, directional, lightVector, out};
    bool facing[6] = {}, usable[6] = {};
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = volumePlanes[i];
        usable[i] = true;
        if (directional)
        {
            // The normals point inward, so a negative product means the light leaves the volume
            // here. Nothing beyond such a plane can cast back into the volume.
            const float d = Dot(plane.m_Normal, lightVector);
            // Recorded for skipped planes as well, because the edge tests below compare the facing
            // of both neighbours.
            facing[i] = d < 0.0f;
            if (d < 0.0f && !skip[i])
                builder.Add(plane);
            continue;
        }
        // Positive when the light is on the inner side. Shadows of objects beyond the plane then
        // run further outward, so the plane may cull.
        const float d = GetPointDistance(plane, lightVector);
        if (d <= -0.01f)
            continue;
        facing[i] = true;
        // A light within 0.01 of the plane gives no dependable edge planes, so the plane is left
        // out of the edge steps.
        usable[i] = d >= 0.01f;
        // A light just outside keeps the plane, moved to pass through it.
        if (d < 0.0f)
            plane.m_Distance -= d;
        if (!skip[i])
            builder.Add(plane);
    }

    // Edges between two side planes, running from near to far. An edge counts only where the
    // facing changes, which is the volume's outline as seen from the light.
    for (int k = 0; k < 4; ++k)
    {
        const int a = kSideOrder[k], b = kSideOrder[(k + 1) % 4];
        if (!skip[a] && facing[a] != facing[b] && usable[a] && usable[b])
            builder.AddEdgePlane(a, b, kPlaneFar);
    }
    // The edges around the near and far ends. A skipped end gives none, while skipped sides still
    // take part, so a split gets its outline without repeating the side planes.
    for (int p : {kPlaneNear, kPlaneFar})
    {
        if (skip[p])
            continue;
        for (int k = 0; k < 4; ++k)
        {
            const int side = kSideOrder[k], next = kSideOrder[(k + 1) % 4];
            if (facing[p] != facing[side] && usable[p] && usable[side])
                builder.AddEdgePlane(p, side, next);
        }
    }
}

void CalculateLightShadowCasterCullPlanes(const Plane volumePlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearScale,
                                          float farScale, const Light& light, ShadowCasterPlanes& out)
{
    // Nothing is skipped, as these planes have to bound the whole shadow range on their own.
    const bool skip[6] = {};
    const Vector3f lightVector = light.GetType() == kLightTypeDirectional ? light.GetForward() : light.GetWorldPosition();
    CalculateShadowCasterCullPlanes(volumePlanes, clipToWorld, eye, nearScale, farScale, light.GetType(), lightVector, out, skip);
}

namespace
{
// What every caster of the light must be, whatever its kind.
struct CasterCandidateTest
{
    const ShadowCullContext& context;
    bool excludeLightmapped;
    uint32_t mask;

    bool operator()(const SceneNode& node, const AABB& bounds) const
    {
        const BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr || !renderer->GetCastShadows())
            return false;
        if (excludeLightmapped && renderer->HasLightmapIndex())
            return false;
        // The range check also protects the shift, which is undefined for 32 or more.
        if (node.layer < 0 || node.layer >= 32 || (mask & (1u << node.layer)) == 0)
            return false;
        // Zero means the layer has no distance of its own.
        const float d = context.layerCullDistances[node.layer];
        if (d == 0.0f)
            return true;
        // Measures to the centre of the box, so a large object can be dropped although its near
        // side is within the distance.
        if (context.layerCullSpherical)
            return SqrMagnitude(bounds.m_Center - context.eyePosition) <= d * d;
        // The shadow range's far plane moved to the layer's distance: its normal is kept and only
        // the distance term is replaced.
        Plane farPlane = context.shadowRangePlanes[kPlaneFar];
        farPlane.m_Distance = d + context.farPlaneBase;
        return TestPlanesAABB(bounds, &farPlane, 1);
    }
};

// The spot light's volume as a world-to-clip matrix: its cone of the light's spot angle out to
// its range.
Matrix4x4f SpotVolumeMatrix(const Light& light)
{
    Matrix4x4f volume;
    volume.MakePerspectiveCotangent(light.GetSpotCotangent(), 0.0001f, light.GetRange());
    Matrix4x4f flip;
    // Applied between the world-to-light matrix and the projection, so points in light space are
    // mirrored in z before they are projected.
    flip.MakeScale({1, 1, -1});
    volume.MultiplyInPlace(flip);
    volume.MultiplyInPlace(light.GetWorldToLightMatrix());
    return volume;
}
} // namespace

// Works in two passes: the scene is culled against the stretched volume, then each survivor is
// checked against the renderer's own settings and the light's reach. The lists keep the scene's
// order and hold indices into the node and bounds arrays of the culling parameters.
void CullShadowCasters(const Light& light, const ShadowCullContext& context, bool excludeLightmapped,
                       std::vector<int> lists[kShadowVisibleListCount])
{
    // Cleared before the early return, so a caller does not see the casters of the light before.
    for (int i = 0; i < kVisibleListCount; ++i)
        lists[i].clear();
    if (context.sceneCullParameters == nullptr || context.camera == nullptr)
        return;
    ShadowCasterPlanes planes;
    // The near corners stay as they are, while the far corners are drawn in to the shadow range.
    CalculateLightShadowCasterCullPlanes(context.shadowRangePlanes, context.clipToWorld, context.eyePosition, 1.0f, context.rangeFraction,
                                         light, planes);

    // Works on a copy, because the camera's parameters are shared by the other lights and must
    // keep their own planes and mask.
    SceneCullingParameters parameters = *context.sceneCullParameters;
    std::copy(planes.planes, planes.planes + planes.count, parameters.cullingPlanes);
    parameters.cullingPlaneCount = planes.count;
    // Distances by layer are the candidate test's, against the shadow range.
    parameters.layerCull = kLayerCullNone;
    // A caster's layer must be visible to the camera and also lit by this light.
    const uint32_t mask = context.camera->GetCullingMask() & light.GetCullingMask();
    parameters.cullingMask = mask;
    const int type = light.GetType();
    // Directional casters can be culled against what the camera's occlusion query saw.
    if (type == kLightTypeDirectional)
        parameters.lightDir = -light.GetForward();
    if (type == kLightTypeDirectional && parameters.useOcclusionCulling)
    {
        // Shadows are received within the shadow range of the view alone.
        FrustumCorners corners;
        GetFrustumCorners(context.clipToWorld, corners);
        const float depth = context.projectionFar - context.projectionNear;
        // Where the shadow range falls between the near and far planes. With near 1, far 1001 and
        // range 100 it is 99 / 1000 = 0.099; a range beyond the far plane is clamped to 1.
        const float t = depth > 0.0f ? std::clamp((context.shadowRange - context.projectionNear) / depth, 0.0f, 1.0f) : 1.0f;
        GetFrustumSlice(corners, corners, 0.0f, t);
        // Starts as a point at the first corner; an empty box at the origin would stretch the
        // result to the world's centre.
        AABB receivers = {corners[0], {0, 0, 0}};
        for (const Vector3f& corner : corners.m_Corners)
            EncapsulatePointAABB(receivers, corner);
        CullShadowCastersWithOcclusion(parameters, lists, &receivers);
    }
    else
        CullSceneFrustum(parameters, lists);

    const CasterCandidateTest candidate{context, excludeLightmapped, mask};
    Plane spotPlanes[6];
    Matrix4x4f spotVolume;
    if (type == kLightTypeSpot)
    {
        spotVolume = SpotVolumeMatrix(light);
        ExtractProjectionPlanes(spotVolume, spotPlanes);
    }
    // Only point lights test against this sphere; spot lights use the planes of their cone.
    const Sphere pointSphere{light.GetWorldPosition(), light.GetRange()};
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        const RendererCullList& list = parameters.renderers[l];
        std::vector<int>& visible = lists[l];
        // Survivors are moved to the front of the same list. The write position cannot pass the
        // one being read, and the list is cut down only after the loop, so the iteration stays
        // valid.
        size_t kept = 0;
        for (int index : visible)
        {
            const SceneNode& node = list.nodes[index];
            const AABB& bounds = list.bounds[index];
            if (!candidate(node, bounds))
                continue;
            if (type == kLightTypePoint && !IntersectAABBSphere(bounds, pointSphere))
                continue;
            if (type == kLightTypeSpot)
            {
                // The cheap test on the world box comes first, so the matrix work below is done
                // only for renderers that pass it.
                if (!TestPlanesAABB(bounds, spotPlanes, 6))
                    continue;
                // The renderer's own box in the volume seen from its object space.
                node.renderer->GetWorldAABB();
                // World-to-clip times object-to-world gives object-to-clip, so the extracted
                // planes are in object space. The local box fits a rotated object more tightly
                // than its world box, which removes casters that only seemed to touch the cone.
                Matrix4x4f local = spotVolume;
                local.MultiplyInPlace(node.renderer->GetWorldMatrix());
                Plane localPlanes[6];
                ExtractProjectionPlanes(local, localPlanes);
                if (!TestPlanesAABB(node.renderer->GetLocalAABB(), localPlanes, 6))
                    continue;
            }
            visible[kept++] = index;
        }
        visible.resize(kept);
    }
}

// Appends to the two output lists without clearing them and only widens the bounds, so the caller
// must start all three. Entries point into the node and bounds arrays of the culling parameters
// and hold only while those stay unchanged.
void CollectShadowCasters(const Light& light, const ShadowCullContext& context, const std::vector<int> lists[kShadowVisibleListCount],
                          AABBMinMax& inOutInViewBounds, ShadowCasterList& outCasters, ShadowCasterPartList& outParts)
{
    if (context.sceneCullParameters == nullptr)
        return;
    const bool directional = light.GetType() == kLightTypeDirectional;
    Shader* replacement = const_cast<Shader*>(context.replacementShader);
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        const RendererCullList& list = context.sceneCullParameters->renderers[l];
        for (int index : lists[l])
        {
            const SceneNode& node = list.nodes[index];
            const AABB& bounds = list.bounds[index];
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr)
                continue;
            // Only directional lights gather the bounds of casters in view, tested against the
            // camera's far distance and not the shadow range.
            const bool inView = directional && TestPlanesAABB(bounds, context.viewPlanes, 6);
            // Remembers where this renderer's parts begin, since all casters share one part list.
            const int firstPart = int(outParts.size());
            const int materialCount = renderer->GetMaterialCount();
            for (int slot = 0; slot < materialCount; ++slot)
            {
                Material* material = renderer->GetMaterial(slot).Resolve();
                if (material == nullptr)
                    continue;
                Shader* shader = material->GetShader();
                // A material without a shader is drawn with the error shader, so it can still cast
                // if that shader has a caster pass.
                if (shader == nullptr)
                    shader = Shader::GetErrorShader();
                if (shader == nullptr)
                    continue;
                int subshader;
                if (replacement == nullptr)
                {
                    Vexil::RuntimeShader* runtime = shader->GetRuntimeShader();
                    // A shader without its runtime form gives -1 and the slot is dropped by the
                    // check below.
                    subshader = runtime != nullptr ? shader->GetActiveSubShaderIndex() : -1;
                }
                else
                {
                    // The material's own shader is needed to match the tag, so it is replaced only
                    // after the lookup. The caster pass is then looked for in the replacement.
                    subshader = FindReplacementSubShader(*replacement, context.useReplacementTag, context.replacementTag, shader);
                    shader = replacement;
                }
                if (subshader < 0 || shader->GetShadowCasterPass(subshader) == nullptr)
                    continue;
                outParts.push_back({renderer->GetSubsetIndex(slot), subshader, shader, material});
            }
            // A renderer with no part that can cast gets no entry, so each entry has at least one
            // part.
            if (int(outParts.size()) == firstPart)
                continue;
            // The part range is half open: with 3 parts before and 2 added it is 3 to 5. The mask
            // starts with split 0 alone, which is already right for a single split.
            outCasters.push_back({&node, &bounds, firstPart, int(outParts.size()), 1u});
            if (inView)
            {
                const Vector3f min = bounds.m_Center - bounds.m_Extent, max = bounds.m_Center + bounds.m_Extent;
                AABBMinMax& b = inOutInViewBounds;
                b.m_Min = {std::min(b.m_Min.x, min.x), std::min(b.m_Min.y, min.y), std::min(b.m_Min.z, min.z)};
                b.m_Max = {std::max(b.m_Max.x, max.x), std::max(b.m_Max.y, max.y), std::max(b.m_Max.z, max.z)};
            }
        }
    }
}

// Clears a caster's bit for each split it cannot shadow. Casters are not removed, so an entry may
// end with a mask of 0.
void CullShadowCastersPerSplit(ShadowCasterList& casters, const ShadowSplitBounds* splits, int splitCount, const Matrix4x4f& lightRotation,
                               const Vector3f& lightForward, const ShadowCullContext& context)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool stable = quality != nullptr && quality->GetCurrent().shadowProjection == 1;
    // With one split and no spheres there is nothing to tell apart, and the masks keep their
    // starting value.
    if (!stable && splitCount <= 1)
        return;
    // The local arrays hold four splits, so the count is limited before it is used as an index.
    splitCount = std::clamp(splitCount, 0, 4);
    const Vector3f axisX = lightRotation.GetAxisX(), axisY = lightRotation.GetAxisY();
    struct Circle
    {
        float x, y, radius;
    } circles[4] = {};
    ShadowCasterPlanes splitPlanes[4];
    const float cameraNear = context.camera != nullptr ? context.camera->GetNear() : 0.0f;
    for (int i = 0; i < splitCount; ++i)
    {
        const ShadowSplitBounds& split = splits[i];
        if (!split.enabled)
            continue;
        // Seen along the light a sphere becomes a circle, so its place on the light's x and y axes
        // and its radius are enough.
        if (stable)
            circles[i] = {Dot(split.sphereCenter, axisX), Dot(split.sphereCenter, axisY), split.sphereRadius};
        if (splitCount > 1)
        {
            Plane planes[6];
            std::copy(context.shadowRangePlanes, context.shadowRangePlanes + 6, planes);
            planes[kPlaneNear].m_Distance += split.nearDistance - cameraNear;
            // The far normal points back at the camera, so a smaller distance term brings the
            // plane nearer. With a range of 100 and a split ending at 30, the change is -70.
            planes[kPlaneFar].m_Distance += split.farDistance - context.shadowRange;
            // The sides were already applied to the whole range by CullShadowCasters, as were the
            // near end of the first split and the far end of the last. Only the cuts between
            // splits are new.
            const bool skip[6] = {true, true, true, true, i == 0, i == splitCount - 1};
            // The ratio moves the projection's near corners to the split's start: 30 over a near
            // distance of 0.3 scales them by 100. A near distance of 0 leaves the corners in
            // place.
            const float nearScale = context.projectionNear != 0.0f ? split.nearDistance / context.projectionNear : 1.0f;
            const float farScale = context.projectionFar != 0.0f ? split.farDistance / context.projectionFar : 1.0f;
            CalculateShadowCasterCullPlanes(planes, context.clipToWorld, context.eyePosition, nearScale, farScale, kLightTypeDirectional,
                                            lightForward, splitPlanes[i], skip);
        }
    }
    for (ShadowCasterEntry& caster : casters)
    {
        // Sets one bit for each split, so 4 splits give 15. Disabled splits are passed over by the
        // tests below and keep their bit.
        caster.splitMask = (1u << splitCount) - 1u;
        const AABB& box = *caster.worldBounds;
        if (stable)
        {
            const float x = Dot(box.m_Center, axisX), y = Dot(box.m_Center, axisY);
            // Half the box's diagonal is the radius of a sphere around it, which holds whatever
            // way the light is turned.
            const float radius = Magnitude(box.m_Extent);
            for (int i = 0; i < splitCount; ++i)
            {
                if (!splits[i].enabled)
                    continue;
                const float dx = x - circles[i].x, dy = y - circles[i].y;
                const float reach = radius + circles[i].radius;
                // The circles are apart when their centres are further from each other than both
                // radii together; comparing squares avoids a root. Radii of 2 and 10 with centres
                // 13 apart give 169 > 144, so the bit is cleared.
                if (dx * dx + dy * dy > reach * reach)
                    caster.splitMask &= ~(1u << i);
            }
        }
        // The split's planes are tested only for bits that are still set. With stable splits this
        // adds the limits along the view, which the circles alone cannot see.
        if (splitCount > 1)
            for (int i = 0; i < splitCount; ++i)
                if (splits[i].enabled && (caster.splitMask & (1u << i)) != 0 &&
                    !TestPlanesAABB(box, splitPlanes[i].planes, splitPlanes[i].count))
                    caster.splitMask &= ~(1u << i);
    }
}
