/*
 * Builds renderers that live for one frame and draw one sub-mesh with a fixed matrix and material.
 * DrawMeshIntermediate takes a block from a shared pool, constructs the renderer in it, runs both
 * Setup calls and queues the result in the list of one camera or of the renderer scene. The list
 * owns what it is given: Clear destroys the renderers from an index on, which hands their blocks
 * back. The lists must therefore be emptied before CleanupPool deletes the pool.
 */
#include "Camera/IntermediateRenderer.h"

#include "Camera/Camera.h"
#include "Camera/RendererScene.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/FixedBlockPool.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/VBO.h"

#include <new>

namespace
{
FixedBlockPool* gMeshPool = nullptr;
const int kPoolBubbleSize = 64 * 1024;
} // namespace

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererIntermediate) {}

IntermediateRenderer::~IntermediateRenderer()
{
    // Unlinked first, so no user list keeps a node that lies inside a freed block.
    m_MeshNode.RemoveFromList();
    // The block in use is the renderer's own member, not one the base class owns.
    m_CustomProperties = nullptr;
}

void IntermediateRenderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    m_OwnProperties = block;
    m_CustomProperties = &m_OwnProperties;
    // Runs last, when the copied entries and the pointer to them are both in place.
    UpdatePropertyBlockHash();
}

void IntermediateRenderer::Setup(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int layer, bool castShadows,
                                 bool receiveShadows)
{
    m_Material = material;
    m_Layer = layer >= 0 && layer < 32 ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_TransformInfo.worldMatrix = matrix;
    float scale = 1.0f;
    m_TransformInfo.transformType = ClassifyMatrixScale(matrix, scale, 0.00001f);
    // A scale of 2 gives an inverse of 0.5; a scale of 0 keeps 1 instead of dividing by zero.
    m_TransformInfo.invScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    m_TransformInfo.localAABB = localBounds;
    m_TransformInfo.worldAABB = TransformAABB(localBounds, matrix);
    NotifyBecameVisible();
    // The matrix and both boxes were filled in above and UpdateMatrixAndBounds does nothing here,
    // so neither may stay marked as stale.
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

MeshIntermediateRenderer::MeshIntermediateRenderer() = default;

void MeshIntermediateRenderer::Setup(Mesh* mesh, int subMeshIndex)
{
    m_Mesh = mesh;
    m_SubMeshIndex = subMeshIndex;
    if (mesh != nullptr)
    {
        mesh->AddIntermediateUser(m_MeshNode);
        if (subMeshIndex < 0 || subMeshIndex >= int(mesh->GetSubMeshCount()))
            m_SubMeshIndex = 0;
    }
}

void MeshIntermediateRenderer::Render(int, const VertexChannelBinding& channels)
{
    // The mesh is null when none was given or when OnUsedObjectDestroyed cleared it after queuing.
    // Without sub-meshes even index 0 would be out of range.
    if (m_Mesh == nullptr || m_Mesh->GetSubMeshCount() == 0)
        return;
    VBO* vbo = m_Mesh->GetSharedVBO(channels.sourceMask);
    if (vbo == nullptr)
        return;
    const SubMesh& subMesh = m_Mesh->GetSubMesh(uint32_t(m_SubMeshIndex));
    vbo->DrawRange(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex, subMesh.vertexCount);
}

void* MeshIntermediateRenderer::AllocateBlock()
{
    if (gMeshPool == nullptr)
        InitializePool();
    return gMeshPool->Allocate();
}

void MeshIntermediateRenderer::Destroy()
{
    // The object was built by placement new in a pool block, so its destructor is called by hand
    // and the block freed afterwards. The renderer must not be touched after this call.
    this->~MeshIntermediateRenderer();
    gMeshPool->Free(this);
}

void MeshIntermediateRenderer::InitializePool()
{
    if (gMeshPool == nullptr)
        gMeshPool = ORBEL_NEW(FixedBlockPool, kMemRenderer)(false, "MeshIntermediateRenderer", int(sizeof(MeshIntermediateRenderer)),
                                                            kPoolBubbleSize, kMemRenderer);
}

void MeshIntermediateRenderer::CleanupPool()
{
    ORBEL_DELETE(gMeshPool, kMemRenderer);
    gMeshPool = nullptr;
}

void IntermediateRendererList::Add(IntermediateRenderer* renderer, int layer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    // The box is copied once, so the renderer must be fully set up before it is added. Nodes and
    // bounds share their indices.
    m_Bounds.push_back(renderer->GetWorldAABB());
}

void IntermediateRendererList::Clear(int start)
{
    for (size_t i = size_t(start); i < m_Nodes.size(); ++i)
        static_cast<IntermediateRenderer*>(m_Nodes[i].renderer)->Destroy();
    m_Nodes.resize(size_t(start));
    m_Bounds.resize(size_t(start));
}

MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer, bool castShadows,
                                               bool receiveShadows, int subMeshIndex, Camera* camera)
{
    RendererScene* scene = GetRendererScenePtr();
    if (camera == nullptr && scene == nullptr)
        return nullptr;
    const AABB bounds = mesh != nullptr ? mesh->GetBounds() : AABB::zero;
    MeshIntermediateRenderer* renderer = new (MeshIntermediateRenderer::AllocateBlock()) MeshIntermediateRenderer();
    renderer->Setup(mesh, subMeshIndex);
    // Qualified because the mesh class's own Setup hides the base one.
    renderer->IntermediateRenderer::Setup(matrix, bounds, material, layer, castShadows, receiveShadows);
    IntermediateRendererList& list = camera != nullptr ? camera->GetIntermediateRenderers() : scene->GetIntermediateRenderers();
    list.Add(renderer, renderer->GetLayer());
    return renderer;
}
