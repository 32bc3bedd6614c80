/*
 * Supplies the surfaces that particles collide with, all as planes in simulation space.
 * PreparePlanes turns the plane transforms into a list held in the system state. FindWorldSurfaces
 * casts segments in one batch and, when caching is on, stores the hits by cell and direction, then
 * serves the remaining particles from that store. Storing and looking up must build their keys the
 * same way, from the world-space start and direction of a particle's move.
 */
#include "Particles/Modules/CollisionModule.h"

#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Utilities/Hash.h"
#include "ObjectModel/ModuleInterfaces.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// A cached surface: the plane and what was hit, without the per-update flag.
struct CachedCollisionSurface
{
    Vector3f normal;
    float distance;
    int32_t colliderInstanceID;
    int32_t rigidbodyInstanceID;
};

// Buckets are chosen by the key's upper half: its lower half carries the direction class.
struct CollisionKeyBucketHash
{
    // The directions of one cell start at the same bucket; comparing the full key tells them
    // apart.
    size_t operator()(uint64_t key) const { return size_t(key >> 32); }
};

uint64_t CollisionCellHash(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    // The bytes are laid out lowest first by shifting, so the hash input does not depend on the
    // machine's byte order.
    unsigned char bytes[12];
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(uint32_t(cell[i]) >> (8 * b));
    return MurmurHash64A(bytes, sizeof(bytes), (uint64_t(0xDEADBEEFu) << 32) | 0x186726FEu);
}
} // namespace

// Surfaces found by world rays, by cell and direction class. The empty key is the hash of the
// cell at the far corner of the 32-bit range; a key equal to it (only that cell, moving along +x)
// is neither stored nor looked up. Nothing is ever erased one by one, so the table has no
// deleted key: a deleted key the same as a live cell's key would corrupt the table.
class CollisionVoxelCache
{
public:
    CollisionVoxelCache() : m_EmptyKey(CollisionCellHash(INT32_MAX, INT32_MAX, INT32_MAX)) { m_Map.set_empty_key(m_EmptyKey); }

    void Store(uint64_t key, const CachedCollisionSurface& surface)
    {
        if (key == m_EmptyKey)
            return;
        // Replacing the surface of a key already present does not grow the table, so a full table
        // is emptied only for a new key.
        if (m_Map.size() >= CollisionModule::kMaxCachedSurfaces && m_Map.find(key) == m_Map.end())
            m_Map.clear();
        m_Map[key] = surface;
    }
    // The pointer leads into the table: use it before the next Store, which may move or clear the
    // entries.
    const CachedCollisionSurface* Find(uint64_t key) const
    {
        if (key == m_EmptyKey)
            return nullptr;
        const auto found = m_Map.find(key);
        return found != m_Map.end() ? &found->second : nullptr;
    }
    uint32_t Size() const { return uint32_t(m_Map.size()); }

private:
    google::dense_hash_map<uint64_t, CachedCollisionSurface, CollisionKeyBucketHash> m_Map;
    uint64_t m_EmptyKey;
};

CollisionModule::CollisionModule() : ParticleSystemModule(false)
{
    collidesWith.m_Bits = 0xFFFFFFFFu;
}

// Defined here because unique_ptr needs the complete CollisionVoxelCache type to destroy it.
CollisionModule::CacheSlot::CacheSlot() = default;
CollisionModule::CacheSlot::~CacheSlot() = default;

void CollisionModule::CheckConsistency()
{
    dampen = ClampParticleSetting(dampen, 0.0f, 1.0f);
    energyLossOnCollision = ClampParticleSetting(energyLossOnCollision, 0.0f, 1.0f);
    bounce = ClampParticleSetting(bounce, 0.0f, 2.0f);
    particleRadius = ClampParticleSetting(particleRadius, 0.01f, 3.0e38f);
    // Only NaN is replaced; negative and infinite speeds stay as set.
    if (std::isnan(minKillSpeed))
        minKillSpeed = 0.0f;
}

// Each plane passes through its transform's position and faces along its rotated y axis. An
// unrotated transform at height 2 gives normal (0, 1, 0) and distance -2 in world space.
// Unresolved slots are skipped, so an index in the list need not match the slot number.
void CollisionModule::PreparePlanes(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state) const
{
    state.collisionPlanes.clear();
    for (int k = 0; k < kMaxPlanes; ++k)
    {
        Transform* transform = planes[k].Resolve();
        if (transform == nullptr)
            continue;
        Vector3f n = RotateVectorByQuat(transform->GetRotation(), Vector3f{0.0f, 1.0f, 0.0f});
        Vector3f o = transform->GetPosition();
        if (roState.moveWithTransform)
        {
            n = state.worldToLocal.MultiplyVector3(n);
            o = state.worldToLocal.MultiplyPoint3(o);
        }
        // Scale in worldToLocal can change the normal's length, so normal and offset are both
        // divided by it, which leaves the plane where it was. The negated test also drops a NaN
        // length.
        const float length = Magnitude(n);
        if (!(length > 0.0f))
            continue;
        state.collisionPlanes.push_back({n / length, -Dot(n, o) / length});
    }
}

void CollisionModule::FreePlanes(ParticleSystemState& state)
{
    state.collisionPlanes.ClearAndFreeStorage();
}

// The surfaces array needs room for every particle from first to the end. An entry that gets no
// surface keeps the caller's values, except that an uncached pass marks every entry exact, so fill
// the array beforehand.
int CollisionModule::FindWorldSurfaces(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                       const ParticleSystemParticles& particles, uint32_t first, uint32_t windowStart, int budget,
                                       float dt, IRaycast& raycast, CollisionPlane* surfaces, bool& found)
{
    found = false;
    const uint32_t end = particles.GetParticleCount();
    if (first >= end)
        return 0;
    const bool cached = quality > 0;
    const bool local = roState.moveWithTransform;
    const float size = UsableCollisionVoxelSize(voxelSize);
    if (cached && !m_Cache.cache)
        m_Cache.cache = std::make_unique<CollisionVoxelCache>();
    uint32_t start = first, stop = end;
    if (cached)
    {
        start = std::clamp(windowStart, first, end);
        // The sum is made in 64 bits so that a large start cannot wrap. With first 0, start 10,
        // budget 4 and 100 particles, 10 to 13 cast while 0 to 9 and 14 to 99 look up the cache.
        stop = uint32_t(std::min<uint64_t>(uint64_t(start) + uint64_t(std::max(budget, 0)), end));
    }
    auto pathOf = [&](uint32_t i, Vector3f& from, Vector3f& to) {
        to = particles.position[i];
        // Positions are taken as already moved, so the path's start is found by stepping back one
        // dt along the whole velocity.
        from = to - (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
    };

    dynamic_array<RaycastSegment> segments(kMemTempAlloc);
    segments.resize_uninitialized(stop - start);
    for (uint32_t i = start; i < stop; ++i)
    {
        Vector3f from, to;
        pathOf(i, from, to);
        if (cached)
        {
            // A ray of fixed length along the move, so its hit serves the whole cell.
            const Vector3f move = to - from;
            // With a voxel size of 0.5 the ray is 2 units long in simulation space, however short
            // the move. A particle that does not move gets a segment of zero length.
            const float length = Magnitude(move);
            to = length > 0.0f ? from + move * (4.0f * size / length) : from;
        }
        else
            surfaces[i - first].exact = true;
        if (local)
        {
            from = state.localToWorld.MultiplyPoint3(from);
            to = state.localToWorld.MultiplyPoint3(to);
        }
        // The tag keeps the particle's index, since a hit names only its segment's place in the
        // batch.
        segments[i - start] = RaycastSegment{i, from, to};
    }
    const int cast = int(segments.size());
    if (cast > 0)
    {
        dynamic_array<SegmentBatchHit> hits(kMemTempAlloc);
        hits.resize_uninitialized(segments.size());
        const int hitCount = raycast.BatchIntersectSegments(segments.data(), cast, hits.data(), int(collidesWith.m_Bits), cached);
        // The hit count is held to the buffer's size, and indices outside the batch are skipped
        // before they are used.
        for (int h = 0; h < std::min(hitCount, cast); ++h)
        {
            const SegmentBatchHit& hit = hits[uint32_t(h)];
            if (hit.index < 0 || hit.index >= cast)
                continue;
            const RaycastSegment& segment = segments[uint32_t(hit.index)];
            Vector3f point = hit.hit.point, normal = hit.hit.normal;
            if (local)
            {
                // Hits arrive in world space and are brought back to the space the particles move
                // in.
                point = state.worldToLocal.MultiplyPoint3(point);
                normal = state.worldToLocal.MultiplyVector3(normal);
            }
            CollisionPlane& surface = surfaces[segment.tag - first];
            surface.normal = normal;
            surface.distance = -Dot(normal, point);
            surface.colliderInstanceID = hit.hit.colliderInstanceID;
            surface.rigidbodyInstanceID = hit.hit.rigidbodyInstanceID;
            found = true;
            if (cached)
                m_Cache.cache->Store(CollisionCacheKey(segment.start, segment.end - segment.start, size),
                               {normal, surface.distance, surface.colliderInstanceID, surface.rigidbodyInstanceID});
        }
    }
    // Lookups come after the cast, so they can use surfaces stored in this same update. Particles
    // in the window are not looked up: one whose ray misses gets no surface, even if its cell has
    // one.
    if (cached)
    {
        auto lookUp = [&](uint32_t from, uint32_t to) {
            for (uint32_t i = from; i < to; ++i)
            {
                Vector3f p0, p;
                pathOf(i, p0, p);
                if (local)
                {
                    p0 = state.localToWorld.MultiplyPoint3(p0);
                    p = state.localToWorld.MultiplyPoint3(p);
                }
                if (const CachedCollisionSurface* stored = m_Cache.cache->Find(CollisionCacheKey(p0, p - p0, size)))
                {
                    surfaces[i - first] = {stored->normal, stored->distance, false, stored->colliderInstanceID, stored->rigidbodyInstanceID};
                    found = true;
                }
            }
        };
        lookUp(first, start);
        lookUp(stop, end);
    }
    return cast;
}

uint32_t CollisionModule::GetCachedSurfaceCount() const
{
    return m_Cache.cache ? m_Cache.cache->Size() : 0;
}

float UsableCollisionVoxelSize(float voxelSize)
{
    // NaN fails the first comparison and so also gives 0.5.
    return voxelSize > 0.0f && std::isfinite(voxelSize) ? voxelSize : 0.5f;
}

int CollisionDirectionClass(const Vector3f& v)
{
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    // Ties go to x first and then to y: (1, 1, 0) is class 0 and (0, -2, 2) is class 3.
    if (ax >= ay && ax >= az)
        return v.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return v.y > 0.0f ? 2 : 3;
    return v.z > 0.0f ? 4 : 5;
}

namespace
{
int32_t CollisionCell(float coordinate, float size)
{
    // Rounding down keeps cells equally wide across zero: -0.2 with size 0.5 falls in cell -1,
    // where truncation would put it in cell 0.
    const double c = std::floor(double(coordinate) / double(size));
    // Converting a value outside the 32-bit range would be undefined, so both ends are held. NaN
    // fails this comparison too and lands in the lowest cell.
    if (!(c > -2147483648.0))
        return INT32_MIN;
    if (c >= 2147483647.0)
        return INT32_MAX;
    return int32_t(c);
}
} // namespace

uint64_t CollisionCacheKey(const Vector3f& x, const Vector3f& v, float voxelSize)
{
    const float s = UsableCollisionVoxelSize(voxelSize);
    // With size 0.5 the point (0.7, 1.9, -0.2) lies in cell (1, 0, -1), as y is divided by 2.
    const uint64_t h = CollisionCellHash(CollisionCell(x.x, s), CollisionCell(x.y, 4.0f * s), CollisionCell(x.z, s));
    // The class is at most 5, so only the lowest three bits change and the upper half used for
    // buckets stays the cell's own. Class 0 leaves the hash as it is.
    return h ^ uint64_t(uint32_t(CollisionDirectionClass(v)));
}
