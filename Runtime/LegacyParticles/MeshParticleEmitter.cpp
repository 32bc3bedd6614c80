/*
 * Starts new particles on the first sub-mesh of a mesh or on the mesh's vertices: vertices in
 * turn, random vertices, or random points inside triangles. SetupParticles picks the mode and
 * falls back to the emitter's origin when the mesh cannot serve. MakePlacement gathers what one
 * call shares, and SetupParticleOnPoint turns a mesh point into a position and velocity. The
 * emitters of this class share one generator, re-seeded after a level load, so the number and
 * order of draws decide the particles that follow.
 */
#include "LegacyParticles/MeshParticleEmitter.h"

#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Particles/ParticleRandom.h"
#include "Renderers/MeshEmitterInterface.h"
#include "Scene/Transform.h"
#include "Transfer/Transfer.h"
#include "VertexData/VertexData.h"

#include <cmath>
#include <vector>

namespace
{
ParticleRandom gMeshEmitterRandom(4);

// What the mesh filter reaches of mesh emitters.
class LegacyMeshEmitters : public MeshEmitterInterface
{
public:
    // The casts are unchecked, so a caller must pass a component that really is a mesh emitter.
    PPtr<Mesh> GetEmitterMesh(Component& emitter) override { return static_cast<MeshParticleEmitter&>(emitter).GetMesh(); }
    void SetEmitterMesh(Component& emitter, PPtr<Mesh> mesh) override { static_cast<MeshParticleEmitter&>(emitter).SetMesh(mesh); }
};
LegacyMeshEmitters gLegacyMeshEmitters;

void InitializeMeshEmitterClass()
{
    AddGlobalCallback(kGlobalCallbackLevelLoaded, &MeshParticleEmitter::ResetRandom);
    SetMeshEmitterInterface(&gLegacyMeshEmitters);
}

void CleanupMeshEmitterClass()
{
    RemoveGlobalCallback(kGlobalCallbackLevelLoaded, &MeshParticleEmitter::ResetRandom);
    // Clears the pointer if it is still this object; an interface that someone else has set since
    // then stays.
    if (GetMeshEmitterInterface() == &gLegacyMeshEmitters)
        SetMeshEmitterInterface(nullptr);
}

bool StripTriangleDegenerate(const uint16_t* indices, uint32_t k)
{
    // Two equal corners make a triangle without area, which strips use to join separate pieces. In
    // the strip 0 1 2 2 3, k = 3 gives 1 2 2. k must be at least 2.
    const uint16_t a = indices[k - 2], b = indices[k - 1], c = indices[k];
    return a == b || b == c || a == c;
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(MeshParticleEmitter, &InitializeMeshEmitterClass, nullptr, &CleanupMeshEmitterClass)

void MeshParticleEmitter::ResetRandom()
{
    gMeshEmitterRandom.Seed(4);
}

void MeshParticleEmitter::Reset()
{
    // The base restores its settings first; m_Mesh and m_VertexCursor are not touched here.
    Super::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

template<class TransferFunction> void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    // Pads after the two flags so that the floats start on an aligned offset.
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        if (!std::isfinite(m_MinNormalVelocity))
            m_MinNormalVelocity = 0.0f;
        if (!std::isfinite(m_MaxNormalVelocity))
            m_MaxNormalVelocity = 0.0f;
    }
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)

// What every particle of one SetupParticles call shares.
struct MeshParticleEmitter::Placement
{
    Vector3f velocity;
    // Points at the matrix SetupParticles was given, so a Placement must not outlive that call.
    const Matrix3x3f* rotation;
    Matrix4x4f scale;  // the emitter's world scale
    Matrix3x3f normalMatrix;
    float dt;
};

// Callers run InitParticleEnergy on the particle first, so its draws come before the ones made
// here. They also grow the bounds afterwards, once the position is known.
void MeshParticleEmitter::SetupParticleOnPoint(Particle& p, const Placement& placement, const Vector3f& point, const Vector3f* normal)
{
    ParticleRandom& random = gMeshEmitterRandom;
    const Vector3f local = placement.scale.MultiplyPoint3(point);
    Vector3f n{0, 0, 0};
    if (normal)
    {
        n = placement.normalMatrix.MultiplyVector3(*normal);
        const float length = Magnitude(n);
        // The normal matrix does not keep lengths, and a blended normal is not of unit length
        // either. A zero normal stays zero and adds no speed.
        n = length > 0.0f ? n * (1.0f / length) : Vector3f{0, 0, 0};
    }
    const float r1 = random.NextFloat();
    const float r2 = random.NextFloat();
    // For an emitter that moved from x = 0 to 2, r2 = 0.25 adds 0.5. A velocity of 10 with r1 =
    // 0.5 and a step of 0.02 adds another 0.1.
    p.position = m_PreviousEmitterPosition + placement.velocity * ((1.0f - r1) * placement.dt) +
                 (m_EmitterPosition - m_PreviousEmitterPosition) * r2 + placement.rotation->MultiplyVector3(local);
    // Drawn even without a normal, so this function uses the same number of draws with or without
    // one.
    const float r3 = random.NextFloat();
    // With speeds 1 and 3, r3 = 0.25 gives 1 * 0.25 + 3 * 0.75 = 2.5 along the normal.
    p.velocity = placement.velocity + n * (m_MinNormalVelocity * r3 + m_MaxNormalVelocity * (1.0f - r3));
    SetupCommonParticleValues(random, p, *placement.rotation);
    SetupColorAndSize(random, p);
}

namespace
{
// Whether the sub-mesh holds a triangle to place on: three indices or more, all within the
// vertices, and for a strip at least one triangle that is not degenerate.
bool HasPlaceableTriangle(const uint16_t* indices, uint32_t indexCount, uint32_t vertexCount, int topology)
{
    // Checking the indices here lets the later code look up positions and normals without a bounds
    // test. The loop stops at the first bad index.
    bool triangles = indices != nullptr && indexCount >= 3;
    for (uint32_t k = 0; triangles && k < indexCount; ++k)
        triangles = indices[k] < vertexCount;
    if (triangles && topology == kTopologyTriangleStrip)
    {
        // The flag now means "found one". Without this search, PickTriangle would never finish on
        // a strip such as 5 5 5 5.
        triangles = false;
        for (uint32_t k = 2; !triangles && k < indexCount; ++k)
            triangles = !StripTriangleDegenerate(indices, k);
    }
    return triangles;
}

// A random triangle's corners: any of a list's, or a strip's from a random end index, moved on
// past degenerate triangles and drawn again when it runs off the end.
void PickTriangle(ParticleRandom& random, const uint16_t* indices, uint32_t indexCount, int topology, uint32_t corner[3])
{
    if (topology == kTopologyTriangleStrip)
    {
        // k is the last corner of a strip triangle: six indices hold four triangles, with k from 2
        // to 5. Fewer than three indices would break the modulo, which HasPlaceableTriangle rules
        // out.
        uint32_t k = 2 + random.Next() % (indexCount - 2);
        // The bound is tested first, so no index past the end is read. A first draw that hits a
        // degenerate triangle is replaced by a new one, and it is that one which steps forward.
        while (k >= indexCount || StripTriangleDegenerate(indices, k))
        {
            k = 2 + random.Next() % (indexCount - 2);
            while (k < indexCount && StripTriangleDegenerate(indices, k))
                ++k;
        }
        corner[0] = indices[k - 2];
        corner[1] = indices[k - 1];
        corner[2] = indices[k];
    }
    else
    {
        // Counts whole triangles: with 8 indices j is 0 or 1, and the last two indices are never
        // used.
        const uint32_t j = random.Next() % (indexCount / 3);
        corner[0] = indices[3 * j];
        corner[1] = indices[3 * j + 1];
        corner[2] = indices[3 * j + 2];
    }
}
} // namespace

// The emitter's velocity, rotation, frame step and scale, and the matrix that carries the mesh's
// normals into the world (the inverse transpose of rotation times scale).
MeshParticleEmitter::Placement MeshParticleEmitter::MakePlacement(const Vector3f& velocity, const Matrix3x3f& rotation)
{
    Placement placement;
    placement.velocity = velocity;
    placement.rotation = &rotation;
    placement.dt = FrameDeltaTime();
    Transform* transform = GetComponent<Transform>();
    // Without a transform the mesh is placed at its own size.
    if (transform)
        transform->CalculateScaleMatrix(placement.scale);
    else
        placement.scale.SetIdentity();
    // Plain scaling would tilt normals under uneven scale. With scale (2, 1, 1), the normal (1, 1,
    // 0) must become (0.5, 1, 0) to stay at right angles to the stretched surface direction (2,
    // -1, 0).
    Matrix3x3f m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.Get(r, c) = rotation.Get(r, 0) * placement.scale.Get(0, c) + rotation.Get(r, 1) * placement.scale.Get(1, c) +
                          rotation.Get(r, 2) * placement.scale.Get(2, c);
    placement.normalMatrix = m;
    placement.normalMatrix.InvertTranspose();
    return placement;
}

void MeshParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                         int firstIndex)
{
    ParticleRandom& random = gMeshEmitterRandom;
    const Placement placement = MakePlacement(velocity, rotation);
    Mesh* mesh = m_Mesh.Resolve();
    const uint32_t end = particles.size();
    // The local point is zero and there is no normal, so the normal velocity settings have no
    // effect here.
    auto placeAtOrigin = [&](uint32_t i) {
        InitParticleEnergy(random, particles[i], placement.dt);
        SetupParticleOnPoint(particles[i], placement, Vector3f{0, 0, 0}, nullptr);
        GetPrivateInfo().GrowBounds(particles[i].position);
    };
    // The order of the tests matters: sub-mesh 0 is looked at after the mesh is known to have one.
    const bool usable = mesh && mesh->GetSubMeshCount() > 0 && mesh->GetSubMesh(0).indexCount != 0 &&
                        (mesh->GetAvailableChannels() & kVertexChannelMaskPosition) != 0;
    if (!usable)
    {
        for (uint32_t i = uint32_t(firstIndex); i < end; ++i)
            placeAtOrigin(i);
        return;
    }
    const uint32_t vertexCount = mesh->GetVertexCount();
    // The whole vertex array is copied once per call, however few particles are added, so large
    // meshes cost more. An empty normals vector below marks a mesh without normals.
    std::vector<Vector3f> positions(vertexCount);
    mesh->GetVertices(positions.data());
    std::vector<Vector3f> normals;
    if (mesh->GetAvailableChannels() & kVertexChannelMaskNormal)
    {
        normals.resize(vertexCount);
        mesh->GetNormals(normals.data());
    }
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
    const uint32_t indexCount = subMesh.indexCount;

    auto onVertex = [&](uint32_t i, uint32_t vertex) {
        InitParticleEnergy(random, particles[i], placement.dt);
        SetupParticleOnPoint(particles[i], placement, positions[vertex], normals.empty() ? nullptr : &normals[vertex]);
        GetPrivateInfo().GrowBounds(particles[i].position);
    };

    if (m_Systematic)
    {
        if (vertexCount == 0)
            return;
        // The cursor carries over between calls, so the next emission goes on where the last one
        // stopped. It is checked first because the mesh may have changed to one with fewer
        // vertices.
        if (m_VertexCursor < 0 || uint32_t(m_VertexCursor) >= vertexCount)
            m_VertexCursor = 0;
        for (uint32_t i = uint32_t(firstIndex); i < end; ++i)
        {
            onVertex(i, uint32_t(m_VertexCursor));
            // With 4 vertices and the cursor at 3, the next particles take vertices 3, 0, 1.
            m_VertexCursor = uint32_t(m_VertexCursor + 1) == vertexCount ? 0 : m_VertexCursor + 1;
        }
        return;
    }
    if (!m_InterpolateTriangles)
    {
        if (vertexCount == 0)
            return;
        for (uint32_t i = uint32_t(firstIndex); i < end; ++i)
        {
            // Picks from the whole mesh's vertices, not just those of sub-mesh 0. The vertex is
            // drawn before the energy here, while the triangle mode below draws the energy first.
            const uint32_t vertex = random.Next() % vertexCount;
            onVertex(i, vertex);
        }
        return;
    }

    const int topology = subMesh.topology;
    if (topology != kTopologyTriangles && topology != kTopologyTriangleStrip)
        return;
    // Fewer than three indices, an index past the vertices or a strip of degenerate triangles only
    // leave no triangle to place on: the particles start as with no usable mesh.
    if (!HasPlaceableTriangle(indices, indexCount, vertexCount, topology))
    {
        for (uint32_t i = uint32_t(firstIndex); i < end; ++i)
            placeAtOrigin(i);
        return;
    }
    for (uint32_t i = uint32_t(firstIndex); i < end; ++i)
    {
        Particle& p = particles[i];
        InitParticleEnergy(random, p, placement.dt);
        uint32_t corner[3];
        PickTriangle(random, indices, indexCount, topology, corner);
        float u = random.NextFloat();
        float v = random.NextFloat();
        // Folds the far half of the unit square back into the triangle, keeping the spread even. u
        // = 0.75 and v = 0.5 would make w -0.25, outside it; folded they are 0.25 and 0.5, with w
        // = 0.25.
        if (u + v > 1.0f)
        {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const float w = 1.0f - u - v;
        const Vector3f point = positions[corner[0]] * u + positions[corner[1]] * v + positions[corner[2]] * w;
        Vector3f normal{0, 0, 0};
        // The normal is blended with the same weights as the point, so it varies smoothly over the
        // triangle.
        if (!normals.empty())
            normal = normals[corner[0]] * u + normals[corner[1]] * v + normals[corner[2]] * w;
        SetupParticleOnPoint(p, placement, point, normals.empty() ? nullptr : &normal);
        GetPrivateInfo().GrowBounds(p.position);
    }
}
