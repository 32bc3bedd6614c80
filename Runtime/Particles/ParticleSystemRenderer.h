#pragma once
// The renderer of the particle system on its game object: its stored settings, its bounds (which
// the system hands it after every update) and the visibility notices that put the system to
// sleep while nothing sees it. Drawing the particles builds on this class.
#include "Renderers/Renderer.h"

#include "Foundation/Math/AABB.h"
#include "ObjectModel/PPtr.h"

class Mesh;
class ParticleSystem;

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

    int m_RenderMode = kParticleRenderBillboard;
    int m_SortMode = 0;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    PPtr<Mesh> m_Mesh[4];

private:
    AABB m_LocalBounds;
};

ORBEL_DECLARE_CLASS_ENTRY(ParticleSystemRenderer);
