#pragma once
// Particles colliding with up to six planes given by transforms: they bounce, slow down, lose
// lifetime, die and start their collision sub-emitters. Also the key of the world-collision cache.
#include "Particles/Modules/ParticleSystemModule.h"

#include "Foundation/Math/Vector3.h"
#include "Foundation/Utilities/BitField.h"
#include "ObjectModel/PPtr.h"
#include "Scene/Transform.h"

#include <cstdint>

struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

enum CollisionType
{
    kCollisionPlanes = 0,
    kCollisionWorld = 1,
};

class CollisionModule : public ParticleSystemModule
{
public:
    enum { kMaxPlanes = 6 };

    CollisionModule() : ParticleSystemModule(false) { collidesWith.m_Bits = 0xFFFFFFFFu; }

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
};

// The world-collision cache's direction class of a move v: 0/1 along ±x, 2/3 along ±y, 4/5 along
// ±z (the even class for the positive direction); a zero move is class 1.
int CollisionDirectionClass(const Vector3f& v);
// The cache key of the cell holding world position x (cells voxelSize wide in x and z, four
// times as tall) and the direction class of v. A size that is not a positive finite number is
// taken as 0.5; cells beyond the 32-bit range are held to its ends.
uint64_t CollisionCacheKey(const Vector3f& x, const Vector3f& v, float voxelSize);
