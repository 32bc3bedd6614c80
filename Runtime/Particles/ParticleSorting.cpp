/*
 * Turns a depth or an age per particle into an integer key, sorts index and key pairs by it, then
 * carries the particles to their sorted places by swapping in situ. The render data, when given,
 * is swapped in step, since its entries match the particles by index. Fewer than two particles, or
 * a mode outside the three sorts, leaves everything untouched.
 */
#include "Particles/ParticleSorting.h"

#include "Particles/ParticleRenderData.h"
#include "Particles/ParticleSystemParticles.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
struct ParticleSortPair
{
    int32_t index;
    int32_t key;
};
const uint32_t kStackSortPairs = 248;
} // namespace

int32_t ParticleSortKey(float value)
{
    // Worked in double and range-checked first, because casting NaN or an out-of-range value to
    // int32_t is undefined. 1.5 gives 60000, while 60000.0 would be 2.4 billion and is held at
    // INT32_MAX.
    const double scaled = double(value) * 40000.0;
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return int32_t(scaled);
}

void SortParticles(ParticleSystemParticles& ps, ParticleRenderData* data, int sortMode, const Matrix4x4f& m)
{
    if (sortMode < kParticleSortByDistance || sortMode > kParticleSortYoungestInFront)
        return;
    const uint32_t count = ps.GetParticleCount();
    if (count < 2)
        return;
    ParticleSortPair stackPairs[kStackSortPairs];
    ParticleSortPair* pairs = count <= kStackSortPairs
                                  ? stackPairs
                                  : static_cast<ParticleSortPair*>(ORBEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(ParticleSortPair) * count, 8));
    for (uint32_t i = 0; i < count; ++i)
    {
        float value;
        if (sortMode == kParticleSortByDistance)
        {
            const Vector3f& p = ps.position[i];
            value = m[2] * p.x + m[6] * p.y + m[10] * p.z;
        }
        else
        {
            const float age = ps.startLifetime[i] - ps.lifetime[i];
            value = sortMode == kParticleSortOldestInFront ? age : -age;
        }
        pairs[i] = {int32_t(i), ParticleSortKey(value)};
    }
    std::sort(pairs, pairs + count, [](const ParticleSortPair& a, const ParticleSortPair& b) { return a.key < b.key; });
    // Slot j's key becomes the place particle j goes to.
    for (uint32_t i = 0; i < count; ++i)
        pairs[pairs[i].index].key = int32_t(i);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each swap puts one particle in its final slot. With places 2, 0, 1, slot 0 swaps with 2,
        // giving 1, 0, 2, then with 1, giving 0, 1, 2.
        while (uint32_t(pairs[i].key) != i)
        {
            const uint32_t j = uint32_t(pairs[i].key);
            ps.Swap(i, j);
            if (data)
            {
                std::swap(data->colors[i], data->colors[j]);
                std::swap(data->sizes[i], data->sizes[j]);
                if (data->sheetPositions)
                    std::swap(data->sheetPositions[i], data->sheetPositions[j]);
            }
            std::swap(pairs[i], pairs[j]);
        }
    }
    if (pairs != stackPairs)
        ORBEL_FREE(kMemTempAlloc, pairs);
}
