#pragma once
// Particles colliding with up to six planes given by transforms or with the physics world: they
// bounce, slow down, lose lifetime, die, start their collision sub-emitters and report their hits.
// World collisions cast one batch of segments per update; at quality 1 and above only a window of
// the particles casts, and the others reuse the surfaces cached by cell and direction of travel.
#include "Particles/Modules/ParticleSystemModule.h"

#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/BitField.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Transform.h"

#include <cstdint>
#include <memory>

struct ParticleSystemReadOnlyState;
struct ParticleSystemState;
class ParticleSystemParticles;
class IRaycast;
class CollisionVoxelCache;

// The surface one particle meets in one update: points x on it satisfy
// Dot(normal, x) + distance = 0, in simulation space.
struct CollisionPlane
{
    Vector3f normal;
    float distance; // kNoCollisionSurface when there is none
    bool exact;     // found by a ray along the particle's own path this update
    int32_t colliderInstanceID; // -1 before a surface is found, 0 for a plane
    int32_t rigidbodyInstanceID;
};
constexpr float kNoCollisionSurface = 3.4028235e38f;

enum CollisionType
{
    kCollisionPlanes = 0,
    kCollisionWorld = 1,
};

class CollisionModule : public ParticleSystemModule
{
public:
    enum { kMaxPlanes = 6 };

    CollisionModule();

    static const char* GetTypeString() { return "CollisionModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        TransferBase(transfer);
        transfer.Transfer(type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }
    // dampen and energy loss into [0, 1], bounce into [0, 2], radius at least 0.01 (NaN counts as
    // below); a NaN kill speed becomes 0.
    void CheckConsistency();

    // The resolving planes as (unit normal, offset) in simulation space, into the state (main thread).
    void PreparePlanes(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state) const;
    static void FreePlanes(ParticleSystemState& state);

    // World surfaces of the particles [first, end) into surfaces[i - first]: without the cache
    // every particle casts its own path; with it (quality above 0) the particles of the window
    // [windowStart, windowStart + budget) cast fixed-length rays whose hits fill the cache, and
    // the others look their cell up. One batch of segments; answers the number cast and sets
    // `found` when any particle got a surface. Runs on the system's job.
    int FindWorldSurfaces(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                          const ParticleSystemParticles& particles, uint32_t first, uint32_t windowStart, int budget, float dt,
                          IRaycast& raycast, CollisionPlane* surfaces, bool& found);
    // Surfaces the cache holds. Past kMaxCachedSurfaces it is emptied before the next one goes in,
    // so a long ride over new ground does not grow it without bound.
    uint32_t GetCachedSurfaceCount() const;
    enum { kMaxCachedSurfaces = 1 << 16 };

    int32_t type = kCollisionPlanes;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    BitField collidesWith;
    int32_t quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;

private:
    // The cache is the module's own: a copy of the module starts with an empty one.
    struct CacheSlot
    {
        CacheSlot();
        CacheSlot(const CacheSlot&) : CacheSlot() {}
        CacheSlot& operator=(const CacheSlot&) { return *this; }
        ~CacheSlot();
        std::unique_ptr<CollisionVoxelCache> cache;
    };
    CacheSlot m_Cache;
};

// A voxel size that is not a positive finite number is taken as 0.5.
float UsableCollisionVoxelSize(float voxelSize);

// The world-collision cache's direction class of a move v: 0/1 along ±x, 2/3 along ±y, 4/5 along
// ±z (the even class for the positive direction); a zero move is class 1.
int CollisionDirectionClass(const Vector3f& v);
// The cache key of the cell holding world position x (cells voxelSize wide in x and z, four
// times as tall) and the direction class of v. A size that is not a positive finite number is
// taken as 0.5; cells beyond the 32-bit range are held to its ends.
uint64_t CollisionCacheKey(const Vector3f& x, const Vector3f& v, float voxelSize);
