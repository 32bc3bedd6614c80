#pragma once
// Cloth in the physics kit: a sheet of particles joined by the edges of its triangles, simulated
// by a scene, colliding with the scene's shapes, hanging from shapes it is attached to and tearing
// where it is stretched too far. Its results go into lists the caller owns (KitClothMeshData).
// A cloth belongs to one scene and is used from the thread that steps that scene.

#include "Physics/Kit/PhysicsKit.h"

#include <cstdint>

class KitClothMesh;
class KitShape;

// Cloth flags (KitClothDesc::flags, KitCloth::GetFlags).
enum KitClothFlags
{
    kKitClothPressure = 0x1,         // the enclosed volume is pushed out by the pressure
    kKitClothStatic = 0x2,           // not simulated
    kKitClothDisableCollision = 0x4, // collides with no shape
    kKitClothSelfCollision = 0x8,    // particles keep the self-collision thickness apart
    kKitClothGravity = 0x20,         // the scene's gravity acts
    kKitClothBending = 0x40,         // bending resistance
    kKitClothDamping = 0x100,        // velocities damped by the damping coefficient
    kKitClothCollisionTwoWay = 0x200,
    kKitClothTearable = 0x1000,      // links stretched past the tear factor are cut
};

// Attachment flags (KitCloth::AttachToShape).
enum KitClothAttachmentFlags
{
    kKitClothAttachmentTwoWay = 0x1,   // the cloth pulls the shape's body back
    kKitClothAttachmentTearable = 0x2, // the attachment lets go when stretched past its tear factor
};

// Cloth-mesh cooking flags.
enum KitClothMeshFlags
{
    kKitClothMesh16BitIndices = kKitMesh16BitIndices,
    kKitClothMeshTearable = 0x100,
};

// Where the kit writes a cloth's results after every step: positions and normals (one per
// particle, within the capacity), the triangles' 16-bit indices, and for every particle the one it
// was torn from (itself for the particles of the mesh); each count is written through its pointer.
// The lists stay where they are while the cloth exists.
struct KitClothMeshData
{
    Vector3f* positions = nullptr;
    Vector3f* normals = nullptr; // may be null
    uint32_t maxVertices = 0;
    uint32_t* numVertices = nullptr;
    uint16_t* indices = nullptr;
    uint32_t maxIndices = 0;
    uint32_t* numIndices = nullptr;
    uint16_t* parentIndices = nullptr; // may be null
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndices = nullptr;
};

// Everything a cloth is made of. Positions come from the mesh data's position list (the first
// mesh-vertex-count entries), in world space; the cloth mesh gives the triangles.
struct KitClothDesc
{
    KitClothMesh* clothMesh = nullptr;
    KitClothMeshData meshData;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.2f;
    float density = 1.0f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1.0f;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    int solverIterations = 5;
    Vector3f externalAcceleration = {0.0f, 0.0f, 0.0f};
    float wakeUpCounter = kKitWakeCounter;
    float sleepLinearVelocity = -1.0f; // -1: the kit's default
    uint16_t collisionGroup = 0;
    uint32_t flags = kKitClothGravity;
    void* userData = nullptr;

    // A cloth mesh, room for its vertices and triangles in the mesh data, finite values, thickness
    // and density not negative, stiffnesses in [0, 1] (0 acts as the smallest positive value).
    bool IsValid() const;
};

// A cloth mesh to cook: the sheet's points and triangles (16-bit indices unless the flags say
// otherwise), with the cloth-mesh flags.
struct KitClothMeshDesc : KitSimpleMeshDesc
{
    KitClothMeshDesc() { flags = kKitClothMesh16BitIndices; }
};

// Cooks into the stream in the kit's own cloth-mesh format; false for no triangles, more than
// 65,536 vertices, indices past the vertices or points that are not finite. Any thread.
bool KitCookClothMesh(const KitClothMeshDesc& desc, KitStream& stream);

class KitClothMesh
{
public:
    virtual uint32_t GetVertexCount() const = 0;
    virtual uint32_t GetTriangleCount() const = 0;
    virtual bool IsTearable() const = 0;

protected:
    ~KitClothMesh() = default;
};

class KitCloth
{
public:
    void* userData = nullptr;

    virtual KitClothMesh& GetClothMesh() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t flags) = 0;
    virtual void SetBendingStiffness(float value) = 0;
    virtual void SetStretchingStiffness(float value) = 0;
    virtual void SetDampingCoefficient(float value) = 0;
    virtual void SetThickness(float value) = 0;
    virtual void SetSelfCollisionThickness(float value) = 0;
    virtual void SetFriction(float value) = 0;
    virtual void SetPressure(float value) = 0;
    virtual void SetTearFactor(float value) = 0;
    virtual void SetAttachmentTearFactor(float value) = 0;
    virtual void SetAttachmentResponseCoefficient(float value) = 0;
    virtual void SetCollisionResponseCoefficient(float value) = 0;
    virtual float GetDensity() const = 0;
    virtual float GetTearFactor() const = 0;
    virtual void SetExternalAcceleration(const Vector3f& acceleration) = 0;
    virtual Vector3f GetExternalAcceleration() const = 0;

    virtual bool IsSleeping() const = 0;
    virtual void WakeUp(float wakeCounter) = 0;
    virtual void PutToSleep() = 0;

    // A force on the particles within the radius of the position, falling off linearly from it,
    // as the force mode says (KitForceMode).
    virtual void AddDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius, int mode) = 0;
    // Attaches the particles inside the shape (within the thickness) to it; detaching drops every
    // attachment to the shape.
    virtual void AttachToShape(KitShape& shape, uint32_t attachmentFlags) = 0;
    virtual void DetachFromShape(KitShape& shape) = 0;
    virtual int GetAttachmentCount() const = 0;

    // Teleports the particles to the positions (as many as the cloth has, stride bytes apart).
    virtual void SetPositions(const void* positions, uint32_t stride) = 0;
    // Targets for every particle: after each step a particle with a coefficient is held within its
    // maximum distance of its target (16-byte coefficients: maximum distance, its bias, collision
    // sphere radius and distance; only the first acts here).
    virtual void SetConstrainPositions(const void* positions, uint32_t stride) = 0;
    virtual void SetConstrainNormals(const void* normals, uint32_t stride) = 0;
    virtual void SetConstrainCoefficients(const void* coefficients, uint32_t stride) = 0;

    virtual uint32_t GetNumberOfParticles() const = 0;

protected:
    ~KitCloth() = default;
};
