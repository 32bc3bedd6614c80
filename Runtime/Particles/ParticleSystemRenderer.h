#pragma once
// The renderer of the particle system on its game object: its stored settings, its bounds (which
// the system hands it after every update) and the visibility notices that put the system to
// sleep while nothing sees it. Drawing the particles builds on this class.
#include "Renderers/Renderer.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "ObjectModel/PPtr.h"
#include "Scene/IntrusiveList.h"

#include <cstdint>

class Mesh;
class ParticleSystem;
class ParticleSystemParticles;
struct BatchInstanceData;
struct Matrix4x4f;
struct ParticleRenderData;
struct ParticleDraw;

enum ParticleSystemRenderMode
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4,
};

class ParticleSystemRenderer : public Renderer
{
    ORBEL_CLASS(ParticleSystemRenderer, Renderer, 199)
public:
    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    static void InitializeClass();
    static void CleanupClass();
    void OnLoadedOrCreated(int awakeMode) override;

    void CheckConsistency() override;
    void Reset() override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateMatrixAndBounds() override;
    void UpdateSceneRegistration() override;
    void NotifyBecameVisible() override;
    void NotifyBecameInvisible() override;
    float GetSortDistanceBias() const override { return m_SortingFudge; }

    // The box in the renderer's local space, from the system's last update.
    void SetLocalAABB(const AABB& box);
    const AABB& GetStoredLocalAABB() const { return m_LocalBounds; }
    // Grows [min, max] by the system's particle bounds, carried into the renderer's local space.
    void CalculateSystemBounds(ParticleSystem& system, Vector3f& min, Vector3f& max, bool isRoot);

    // Several particle renderers of one pass in as few draws as the chunk size allows (the
    // render queue's batch drawing of this renderer type).
    static void RenderBatch(const BatchInstanceData* entries, int count, const VertexChannelBinding& channels);
    // Particles this renderer draws: its system's and those of child systems without a renderer.
    static uint32_t CountDrawnParticles(ParticleSystem& system);

    // ---- Mesh particles
    // The system's particles (and those of child systems drawn with it) keep their rotation axis.
    static void PrepareMeshParticles(ParticleSystem& system, bool isRoot);
    // Rebuilds the cached meshes and their triangle lists from the four mesh fields.
    void RefreshMeshCache();
    void OnDidModifyMeshDelete(Mesh* mesh);
    void SetMesh(const PPtr<Mesh>& mesh);
    // One mesh per particle, chosen by its seed; drawn with view and world matrices.
    void DrawMeshParticles(const ParticleSystemParticles& ps, const ParticleRenderData& data, const VertexChannelBinding& channels,
                           const Matrix4x4f& view, const Matrix4x4f& particleToWorld);
    Mesh* GetCachedMesh(int index) const { return m_CachedMeshes[index]; }

    int m_RenderMode = kParticleRenderBillboard;
    int m_SortMode = 0;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    PPtr<Mesh> m_Mesh[4];

    // The particles, render data and values of one draw of quads; false when nothing is drawn.
    bool PrepareBatchedDraw(ParticleDraw& draw);

private:
    bool PrepareDraw(ParticleDraw& draw);
    void DrawQuadChunks(ParticleDraw& draw, const VertexChannelBinding& channels);
    void ClearMeshCache();

    AABB m_LocalBounds;
    enum { kMeshSlots = 4 };
    Mesh* m_CachedMeshes[kMeshSlots] = {};
    dynamic_array<uint16_t> m_CachedIndices[kMeshSlots];
    ListNode<Object> m_MeshUserNodes[kMeshSlots];
};

ORBEL_DECLARE_CLASS_ENTRY(ParticleSystemRenderer);
