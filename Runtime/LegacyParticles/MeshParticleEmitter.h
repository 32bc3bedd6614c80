#pragma once
// The emitter that places new particles on the vertices or inside the triangles of a mesh and can
// push them along the mesh normals. The mesh filter on its game object keeps its mesh.
#include "LegacyParticles/ParticleEmitter.h"

#include "ObjectModel/PPtr.h"

class Mesh;

class MeshParticleEmitter : public ParticleEmitter
{
    ORBEL_CLASS(MeshParticleEmitter, ParticleEmitter, 87)
    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}
    ~MeshParticleEmitter() override = default;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    // Re-seeds the mesh emitters' generator (after each level load).
    static void ResetRandom();

    void SetMesh(const PPtr<Mesh>& mesh) { m_Mesh = mesh; }
    const PPtr<Mesh>& GetMesh() const { return m_Mesh; }
    int GetVertexCursor() const { return m_VertexCursor; }

    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;

protected:
    void SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstIndex) override;

private:
    struct Placement;
    Placement MakePlacement(const Vector3f& velocity, const Matrix3x3f& rotation);
    void SetupParticleOnPoint(Particle& particle, const Placement& placement, const Vector3f& point, const Vector3f* normal);

    PPtr<Mesh> m_Mesh;
    int m_VertexCursor = 0;
};
ORBEL_DECLARE_CLASS_ENTRY(MeshParticleEmitter);
