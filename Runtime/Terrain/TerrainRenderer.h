#pragma once
// The heightmap of one terrain drawn for one camera: a quad tree of 17 x 17-vertex patches, each
// level half the resolution of the one below. Per frame the owner prepares (chooses the patches
// from the camera's distance, field of view and pixel error), links the neighbouring terrains'
// renderers of the same camera, stitches (no two drawn neighbours differ by more than a level,
// across terrain borders too) and submits (one node renderer per drawn patch and pass). Patch
// vertices are built lazily into vertex buffers recycled through a free list; indices come
// from 16 strips, one per combination of edges that meet a coarser patch, shared by all.

#include "Camera/IntermediateRenderer.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>
#include <vector>

struct HeightmapRegion;

class Camera;
class Material;
class SplatMaterials;
class TerrainData;
class TerrainRenderer;
class VBO;

// Node states of a frame.
enum { kPatchHidden = 0, kPatchSplit = 1, kPatchDrawn = 2 };
// Node flags.
enum { kPatchNear = 1, kPatchRebuildVertices = 2, kPatchRebuildIndices = 4 };

struct TerrainPatchNode
{
    VBO* vbo = nullptr;
    // Draw range: first index byte, index count, primitive kind (strip), first vertex, vertex count.
    int firstIndexByte = 0;
    int indexCount = 0;
    int topology = 0;
    int firstVertex = 0;
    int vertexCount = 0;
    AABB localBounds;
    int edgeMask = -1;
    float maxError = 0.0f;
    int state = kPatchHidden;
    int lastState = kPatchHidden;
    int x = 0;
    int z = 0;
    int level = 0;
    AABB worldBounds;
    uint8_t flags = 0;
};

// One drawn patch with one material for one frame.
class QuadTreeNodeRenderer : public MeshIntermediateRenderer
{
public:
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void Destroy() override;
    static void CleanupPool();

    TerrainRenderer* terrain = nullptr;
    TerrainPatchNode* node = nullptr;
};

class TerrainRenderer
{
public:
    static constexpr int kPatchVertices = 17 * 17;
    static constexpr int kVertexStride = 32;

    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    // Finest level, error scale and base-map distance from the camera, then the selection.
    void Prepare(Camera& camera, int maximumLOD, float pixelError, float basemapDistance);
    // The selection from a camera position and an error scale (pixels per world unit of error).
    void Select(const Vector3f& cameraPosition, int maximumLOD, float errorScale, float basemapDistance);
    void SetNeighbors(TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom, TerrainRenderer* left);
    void Stitch();
    // Queues the drawn patches for the camera (for every camera without one).
    void Submit(Camera* camera, int layer, bool castShadows, Material* materialTemplate);

    void RecomputeErrors();
    void RecomputeBounds();
    void Reload();
    // After an edit of the samples in `region`: the patches whose vertices read them take the
    // heightmap's new errors and bounds and rebuild their vertices when next drawn; the others
    // keep their buffers.
    void ReloadRegion(const HeightmapRegion& region);
    // Gives every buffer back to the device; patches are rebuilt when next drawn.
    void Unload();

    TerrainData* GetTerrainData() const;
    int GetLevels() const { return m_Levels; }
    int GetFinestLevel() const { return m_FinestLevel; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    const Vector3f& GetPosition() const { return m_Position; }
    // The node of patch (x, z, level), continuing into the linked neighbours one step beyond the
    // edges; null when there is none.
    TerrainPatchNode* FindNode(int x, int z, int level);
    std::vector<TerrainPatchNode>& GetNodes() { return m_Nodes; }
    int GetFreeBufferCount() const { return int(m_FreeBuffers.size()); }

    // Draws one node's buffer, building what is marked.
    void RenderNode(TerrainPatchNode& node, const VertexChannelBinding& channels, const MaterialPropertyBlock* properties);
    // The 289 interleaved vertices of a patch: position, normal, texture coordinate (8 floats).
    void FillPatchVertices(int x, int z, int level, float* out) const;

    // The triangles of a patch for an edge mask (bit set: full edge), before stripping, and the
    // shared 16-bit strip made of them on first use.
    static void BuildPatchTriangles(int edgeMask, std::vector<uint32_t>& triangles);
    static const std::vector<uint16_t>& GetPatchStrip(int edgeMask);
    // Module shutdown: drops the shared strips and the node renderers' pool.
    static void CleanupShared();

private:
    int NodeIndex(int x, int z, int level) const;
    TerrainPatchNode* Child(const TerrainPatchNode& node, int child);
    void BuildNodes();
    void SelectNode(TerrainPatchNode& node);
    void HideBelow(TerrainPatchNode& node);
    void StitchNode(TerrainPatchNode& node);
    void ForceSplit(TerrainRenderer& owner, TerrainPatchNode& node);
    TerrainPatchNode* Neighbor(const TerrainPatchNode& node, int side, TerrainRenderer** owner);
    bool IsNear(const TerrainPatchNode& node) const;
    void UpdateNode(TerrainPatchNode& node);
    void ReleaseBelow(TerrainPatchNode& node);
    void QueueNode(TerrainPatchNode& node);
    void GiveBack(TerrainPatchNode& node);
    VBO* TakeBuffer();
    void DeleteFreeBuffers();

    TerrainRenderer* m_Top = nullptr;
    TerrainRenderer* m_Right = nullptr;
    TerrainRenderer* m_Bottom = nullptr;
    TerrainRenderer* m_Left = nullptr;
    Vector3f m_Scale;
    std::vector<TerrainPatchNode> m_Nodes;
    int m_Levels = 0;
    SplatMaterials* m_SplatMaterials = nullptr;
    Vector3f m_Position;
    bool m_CastShadows = false;
    Vector3f m_CameraPosition;
    int m_FinestLevel = 0;
    float m_ErrorScale = 0.0f;
    float m_BasemapDistanceSquared = 0.0f;
    int m_Layer = 0;
    PPtr<Camera> m_Camera;
    Material* m_BaseMaterial = nullptr;
    int m_PassCount = 0;
    Material** m_Passes = nullptr;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex = -1;
    std::vector<VBO*> m_FreeBuffers;
};
