#include "Particles/Modules/CollisionModule.h"

#include "Particles/ParticleSystemState.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Utilities/Hash.h"

#include <cmath>
#include <cstring>

void CollisionModule::CheckConsistency()
{
    dampen = ClampParticleSetting(dampen, 0.0f, 1.0f);
    energyLossOnCollision = ClampParticleSetting(energyLossOnCollision, 0.0f, 1.0f);
    bounce = ClampParticleSetting(bounce, 0.0f, 2.0f);
    particleRadius = ClampParticleSetting(particleRadius, 0.01f, 3.0e38f);
    if (std::isnan(minKillSpeed))
        minKillSpeed = 0.0f;
}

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

int CollisionDirectionClass(const Vector3f& v)
{
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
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
    const double c = std::floor(double(coordinate) / double(size));
    if (!(c > -2147483648.0))
        return INT32_MIN;
    if (c >= 2147483647.0)
        return INT32_MAX;
    return int32_t(c);
}
} // namespace

uint64_t CollisionCacheKey(const Vector3f& x, const Vector3f& v, float voxelSize)
{
    const float s = voxelSize > 0.0f && std::isfinite(voxelSize) ? voxelSize : 0.5f;
    const int32_t cell[3] = {CollisionCell(x.x, s), CollisionCell(x.y, 4.0f * s), CollisionCell(x.z, s)};
    unsigned char bytes[12];
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(uint32_t(cell[i]) >> (8 * b));
    const uint64_t h = MurmurHash64A(bytes, sizeof(bytes), (uint64_t(0xDEADBEEFu) << 32) | 0x186726FEu);
    return h ^ uint64_t(uint32_t(CollisionDirectionClass(v)));
}
