#pragma once
// Where new particles start relative to the emitter and in which direction they first move: one
// of ten shapes (spheres, hemispheres, cones, a box, a mesh). Draws from its own generator, which
// is reseeded with the system's seed at awake and at every restart. For the mesh shape it keeps
// the mesh's vertices and its triangles sorted by area, rebuilt whenever the mesh changes.
#include "Particles/Modules/ParticleSystemModule.h"
#include "Particles/ParticleRandom.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "ObjectModel/PPtr.h"
#include "Scene/IntrusiveList.h"

#include <cstdint>

class Mesh;
class Object;
class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;
struct Matrix4x4f;

enum ParticleShapeType
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
};

enum ParticleShapePlacement
{
    kShapePlacementVertex = 0,
    kShapePlacementEdge = 1,
    kShapePlacementTriangle = 2,
};

struct ShapeVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

struct ShapeTriangle
{
    float area;
    uint16_t indices[3];
};

class ShapeModule : public ParticleSystemModule
{
public:
    // owner: the object the mesh's change messages reach (the particle system), or none.
    explicit ShapeModule(Object* owner = nullptr);
    ~ShapeModule() override;
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    static const char* GetTypeString() { return "ShapeModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }
    void CheckConsistency();

    void AwakeFromLoad(const ParticleSystemReadOnlyState& roState);
    void ResetSeed(const ParticleSystemReadOnlyState& roState);
    void BuildMeshCache();
    void OnMeshDeleted()
    {
        m_ResolvedMesh = nullptr;
        m_MeshNode.RemoveFromList();
    }
    // The mesh of the mesh shape; the caches follow at the next awake or mesh change.
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }

    // Places the particles [first, count) and turns their velocities to the shape's directions.
    void Start(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, uint32_t first);
    // Replaces the box by what the shape and the start directions can reach.
    void CalculateBounds(Vector3f& min, Vector3f& max, const Vector3f& emitterScale, float minTravel, float maxTravel) const;

    const dynamic_array<ShapeVertex>& GetVertexCache() const { return m_Vertices; }
    const dynamic_array<ShapeTriangle>& GetTriangleCache() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    bool HasMesh() const { return m_ResolvedMesh != nullptr; }

    int32_t type = kShapeCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int32_t placementMode = kShapePlacementVertex;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
    ParticleRandom random;

private:
    void StartMesh(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, uint32_t first);
    void Finish(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, uint32_t i,
                Vector3f p, Vector3f d, bool randomize);
    void SampleSurface(Vector3f& p, Vector3f& d, ColorRGBA32& color, bool edge);

    Mesh* m_ResolvedMesh = nullptr;
    dynamic_array<ShapeVertex> m_Vertices;
    dynamic_array<ShapeTriangle> m_Triangles;
    float m_TotalArea = 0.0f;
    ListNode<Object> m_MeshNode;
};
