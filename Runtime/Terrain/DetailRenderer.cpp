/*
 * Keeps a cache of detail patch meshes, one map per render mode, and queues the visible ones for a
 * camera. Each Render call advances the wave phase and frame number, works out the patch range
 * around the camera, fetches meshes through FetchPatch, tests them for distance and view, then
 * queues them with shared shader properties. The frame number ties the steps together: FetchPatch
 * stamps it on a patch, and the collecting pass at the end drops entries with an older stamp. The
 * map nodes come from one pool shared by all renderers, which exists only while it has blocks in
 * use.
 */
#include "Terrain/DetailRenderer.h"

#include "Terrain/SplatMaterials.h"
#include "Terrain/TerrainData.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/IntermediateRenderer.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/ColorSpaceConversion.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/FixedBlockPool.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/GameObject.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"

#include <algorithm>
#include <cmath>

namespace
{
FixedBlockPool* gPatchNodePool = nullptr;
int gPatchNodes = 0;
constexpr int kPatchNodeBubbleSize = 16 * 1024;
constexpr int kDetailHideFlags = 13;

// Indexed by render mode, so the order must match the mode enum. The same number goes to
// CreatePatchMesh, which picks the objects to put in the mesh by it.
const char* const kDetailShaderNames[DetailRenderer::kModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};


// Returns the zero vector for a length of 0.00001 or less, where dividing would give huge or
// undefined components.
Vector3f NormalizeOrNone(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f{0, 0, 0};
}
} // namespace

// The first request creates the pool and fixes its block size. Requests of another size bypass the
// pool and are not counted in gPatchNodes.
void* AllocateDetailPatchNode(size_t size)
{
    if (gPatchNodePool == nullptr)
        gPatchNodePool = ORBEL_NEW(FixedBlockPool, kMemTerrain)(false, "mempoolalloc", int(size), kPatchNodeBubbleSize, kMemTerrain);
    if (int(size) != gPatchNodePool->GetBlockSize())
        return ::operator new(size);
    ++gPatchNodes;
    return gPatchNodePool->Allocate();
}

// The size alone decides which allocator gets the block back, so it must equal the size passed
// when allocating.
void FreeDetailPatchNode(void* block, size_t size)
{
    if (gPatchNodePool == nullptr || int(size) != gPatchNodePool->GetBlockSize())
    {
        ::operator delete(block);
        return;
    }
    gPatchNodePool->Free(block);
    // The last node back releases the pool's memory.
    if (--gPatchNodes == 0)
    {
        // Clearing the pointer afterwards lets the next allocation create a new pool, possibly
        // with another block size.
        ORBEL_DELETE(gPatchNodePool, kMemTerrain);
        gPatchNodePool = nullptr;
    }
}

int CountDetailPatchNodes()
{
    return gPatchNodes;
}

DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_Position(position), m_LightmapIndex(lightmapIndex)
{
    // Collected over the loop so that the error is logged once, even when several shaders are
    // missing.
    bool missing = false;
    const FastPropertyName cutoff("_Cutoff");
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        Shader* shader = FindTerrainShader(kDetailShaderNames[mode]);
        if (shader == nullptr)
        {
            missing = true;
            shader = FindTerrainShader("Diffuse");
        }
        Material* material = Material::CreateMaterial(shader, kDetailHideFlags);
        if (material != nullptr)
            material->SetFloat(cutoff, 0.375f);
        m_Materials[mode] = PPtr<Material>(material);
    }
    if (missing)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
}

DetailRenderer::~DetailRenderer()
{
    ResetDetails();
    for (PPtr<Material>& material : m_Materials)
        DeleteObjectNow(material.Resolve());
}

Material* DetailRenderer::GetMaterial(int mode) const
{
    return m_Materials[mode].Resolve();
}

// The renderer owns the mesh that CreatePatchMesh returned. Only the mesh goes here; the map entry
// stays until the caller erases it.
void DetailRenderer::DestroyPatch(CachedPatch& patch)
{
    // Held as a pointer but checked by ID: patch meshes are gone at shut-down before us.
    if (patch.mesh != nullptr && PPtr<Mesh>(patch.mesh).Resolve() == patch.mesh)
        DeleteObjectNow(patch.mesh);
    patch.mesh = nullptr;
}

void DetailRenderer::ResetDetails()
{
    for (PatchMap& patches : m_Patches)
    {
        for (auto& entry : patches)
            DestroyPatch(entry.second);
        patches.clear();
    }
}

// Has to run while the dirty flags are still set: SetLayers clears them once it has told its
// users. Dropped patches are built again when a later Render fetches them.
void DetailRenderer::ReloadDirtyDetails()
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    const DetailDatabase& details = data->GetDetailDatabase();
    DropPatches([&details](const CachedPatch& patch) { return details.IsPatchDirty(patch.x, patch.z); });
}

DetailRenderer::CachedPatch& DetailRenderer::FetchPatch(int mode, int x, int z, int patchCount, float density)
{
    // The key is unique while x is below the patch count: with 16 patches a side, x 3 and z 2 give
    // 35. A missing key adds an entry with built false, which triggers the build below. The
    // density matters only at that moment; a cached mesh keeps the one it was built with.
    CachedPatch& patch = m_Patches[mode][x + z * patchCount];
    if (!patch.built)
    {
        TerrainData* data = m_TerrainData.Resolve();
        patch.mesh = data != nullptr ? data->GetDetailDatabase().CreatePatchMesh(x, z, m_TerrainSize, mode, density) : nullptr;
        // An empty result is cached too, so a patch without objects of this mode is not asked for
        // again on each frame.
        patch.empty = patch.mesh == nullptr;
        patch.x = x;
        patch.z = z;
        patch.built = true;
    }
    patch.lastUsedFrame = m_Frame;
    return patch;
}

void DetailRenderer::Render(Camera& camera, float viewDistance, int layer, float density, bool collectPatches)
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    // Written so that a NaN density also ends up as 0.
    density = density > 0.0f ? std::min(density, 1.0f) : 0.0f;
    const TimeManager* time = GetTimeManagerPtr();
    m_WavePhase += (time != nullptr ? time->GetDeltaTime() : 0.0f) * details.GetWavingGrassStrength() * 0.05f;
    ++m_Frame;
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int N = details.GetPatchCount();
    // Patches are placed over the terrain's extent: none is drawn on a terrain without one.
    if (N == 0 || !(m_TerrainSize.x > 0.0f) || !(m_TerrainSize.z > 0.0f))
        return;
    // Must come before the atlas texture is read and before patches are built, since both use what
    // the refresh produces.
    details.RefreshPrototypesIfDirty();
    const FastPropertyName mainTex("_MainTex");
    for (int mode = 0; mode < kModeCount; ++mode)
        if (Material* material = GetMaterial(mode); material != nullptr && material->HasProperty(mainTex))
            material->SetTexture(mainTex, details.GetAtlasTexture());

    const float r = viewDistance;
    const Vector3f p = camera.GetPosition() - m_Position;
    // Rounds to the nearest patch border, and the extra 1 in the reach makes up for that rounding.
    // With 16 patches over 2000 units, a camera at 1000 and a view distance of 80, the centre is 8
    // and the reach ceil(0.64) + 1 = 2, giving patches 6 to 10.
    const int cx = int(std::floor(float(N) * p.x / m_TerrainSize.x + 0.5f));
    const int cz = int(std::floor(float(N) * p.z / m_TerrainSize.z + 0.5f));
    const int rx = int(std::ceil(float(N) * r / m_TerrainSize.x)) + 1;
    const int rz = int(std::ceil(float(N) * r / m_TerrainSize.z)) + 1;
    // Clamping both ends leaves at least one patch a side even for a camera far off the terrain;
    // the distance test below then rejects it.
    m_RangeX0 = std::clamp(cx - rx, 0, N - 1);
    m_RangeX1 = std::clamp(cx + rx, 0, N - 1);
    m_RangeZ0 = std::clamp(cz - rz, 0, N - 1);
    m_RangeZ1 = std::clamp(cz + rz, 0, N - 1);

    Plane planes[6];
    Matrix4x4f worldToClip = camera.GetProjectionMatrix();
    worldToClip.MultiplyInPlace(camera.GetWorldToCameraMatrix());
    ExtractProjectionPlanes(worldToClip, planes);
    Material* billboardMaterial = GetMaterial(kBillboardMode);
    const bool billboardsSupported =
        billboardMaterial != nullptr && billboardMaterial->GetShader() != nullptr && billboardMaterial->GetShader()->IsSupported();

    const int x0 = collectPatches ? m_RangeX0 : 0, x1 = collectPatches ? m_RangeX1 : N - 1;
    const int z0 = collectPatches ? m_RangeZ0 : 0, z1 = collectPatches ? m_RangeZ1 : N - 1;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            if (details.IsPatchEmpty(x, z))
                continue;
            const bool inRange = x >= m_RangeX0 && x <= m_RangeX1 && z >= m_RangeZ0 && z <= m_RangeZ1;
            for (int mode = billboardsSupported ? 0 : 1; mode < kModeCount; ++mode)
            {
                CachedPatch& patch = FetchPatch(mode, x, z, N, density);
                patch.visible = false;
                if (!inRange || patch.empty || patch.mesh == nullptr)
                    continue;
                AABB bounds = patch.mesh->GetBounds();
                // Camera position and mesh bounds are both relative to the terrain here. The copy
                // of the bounds is moved to world space only afterwards, because the planes are in
                // world space.
                if (SqrDistancePointAABB(p, bounds) > r * r)
                    continue;
                bounds.m_Center += m_Position;
                patch.visible = TestPlanesAABB(bounds, planes);
            }
        }

    // The camera's up and right as the billboards face it: up is the world's up in the camera's
    // own frame without its depth part.
    const Transform& eye = *camera.GetGameObject().GetComponent<Transform>();
    Vector3f upInCamera = eye.InverseTransformDirection(Vector3f{0, 1, 0});
    upInCamera.z = 0.0f;
    // For a camera looking straight up or down nothing remains once the depth part is removed, so
    // up, and with it right, becomes the zero vector.
    const Vector3f up = NormalizeOrNone(eye.TransformDirection(upInCamera));
    const Vector3f back = eye.TransformDirection(Vector3f{0, 0, -1});
    // The operand order gives the sign: for an unrotated camera, (0, 0, -1) cross (0, 1, 0) is (1,
    // 0, 0).
    const Vector3f right = NormalizeOrNone(Cross(back, up));

    ColorRGBAf tint = details.GetWavingGrassTint();
    if (GetActiveColorSpace() == 1)
        tint = GammaToLinearSpace(tint);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Patch meshes are built in terrain space, so a translation is all they need.
    matrix.Translate(m_Position);
    MaterialPropertyBlock block;
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        block.Clear();
        const float maxDistanceSqr = r * r;
        // The position is relative to the terrain, like the mesh vertices. The last component is
        // the inverse squared distance: a view distance of 80 gives 1 / 6400.
        const float cameraPosition[4] = {p.x, p.y, p.z, 1.0f / maxDistanceSqr};
        const float wave[4] = {m_WavePhase, details.GetWavingGrassSpeed() * 0.4f,
                               mode == kVertexLitMode ? 0.0f : details.GetWavingGrassAmount() * 6.0f, maxDistanceSqr};
        const float cameraRight[4] = {right.x, right.y, right.z, 0.0f};
        const float cameraUp[4] = {up.x, up.y, up.z, 0.0f};
        block.AddFloat(FastPropertyName("_maxDistanceSqr"), maxDistanceSqr);
        block.AddVector(FastPropertyName("_CameraPosition"), cameraPosition);
        block.AddVector(FastPropertyName("_WaveAndDistance"), wave);
        block.AddColor(FastPropertyName("_WavingTint"), tint);
        block.AddVector(FastPropertyName("_CameraRight"), cameraRight);
        block.AddVector(FastPropertyName("_CameraUp"), cameraUp);
        for (auto& entry : m_Patches[mode])
        {
            CachedPatch& patch = entry.second;
            if (!patch.visible || patch.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer =
                DrawMeshIntermediate(matrix, patch.mesh, m_Materials[mode], layer, false, true, 0, &camera);
            if (renderer == nullptr)
                continue;
            renderer->SetPropertyBlock(block);
            renderer->SetLightmapIndex(m_LightmapIndex);
        }
    }

    // An older stamp means this call did not fetch the patch, for instance because it lies outside
    // the range or has become empty in the database.
    if (collectPatches)
        DropPatches([this](const CachedPatch& patch) { return patch.lastUsedFrame < m_Frame; });
}

template<class Predicate>
void DetailRenderer::DropPatches(Predicate drop)
{
    for (PatchMap& patches : m_Patches)
        for (auto it = patches.begin(); it != patches.end();)
        {
            if (drop(it->second))
            {
                // The mesh must be destroyed before the erase, as CachedPatch has no destructor to
                // do it. The erase returns the next entry, so the iterator advances by itself only
                // when nothing was removed.
                DestroyPatch(it->second);
                it = patches.erase(it);
            }
            else
                ++it;
        }
}
