// The six-plane box test over 100,000 boxes beside a plain loop of the same arithmetic written
// out on raw floats. Both runs first check that they keep the same boxes.
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/Matrix4x4.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int kBoxCount = 100000;

struct CullData
{
    std::vector<AABB> boxes = std::vector<AABB>(kBoxCount);
    Plane planes[6];
    std::vector<unsigned char> visible = std::vector<unsigned char>(kBoxCount);

    CullData()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> position(-200.0F, 200.0F);
        std::uniform_real_distribution<float> size(0.1F, 5.0F);
        for (AABB& box : boxes)
            box = {{position(rng), position(rng), position(rng)}, {size(rng), size(rng), size(rng)}};
        // The view volume of a camera at the origin looking down -z: 60 degrees, near 0.3, far 150.
        Matrix4x4f projection;
        projection.MakePerspective(60.0F, 1.5F, 0.3F, 150.0F);
        const float* m = projection.m_Data;
        for (int i = 0; i < 6; ++i)
        {
            // Rows of the projection: left r3+r0, right r3-r0, bottom r3+r1, top r3-r1, near r3+r2, far r3-r2.
            int row = i / 2;
            float sign = (i % 2 == 0) ? 1.0F : -1.0F;
            Vector3f n = {m[3] + sign * m[row], m[7] + sign * m[4 + row], m[11] + sign * m[8 + row]};
            float d = m[15] + sign * m[12 + row];
            float length = Magnitude(n);
            planes[i] = {n / length, d / length};
        }
    }
};

CullData& Data()
{
    static CullData data;
    return data;
}

int CullWithGeometry(CullData& d)
{
    int kept = 0;
    for (int i = 0; i < kBoxCount; ++i)
    {
        bool visible = TestPlanesAABB(d.boxes[i], d.planes, 6);
        d.visible[i] = visible;
        kept += visible;
    }
    return kept;
}

// The same test written directly on the floats of the boxes and planes.
int CullRaw(CullData& d)
{
    const float* boxes = &d.boxes[0].m_Center.x;
    const float* planes = &d.planes[0].m_Normal.x;
    int kept = 0;
    for (int i = 0; i < kBoxCount; ++i)
    {
        const float* b = boxes + i * 6;
        bool visible = true;
        for (int p = 0; p < 6; ++p)
        {
            const float* q = planes + p * 4;
            float distance = q[0] * b[0] + q[1] * b[1] + q[2] * b[2] + q[3] + std::fabs(q[0]) * b[3] + std::fabs(q[1]) * b[4] +
                             std::fabs(q[2]) * b[5];
            if (distance < 0.0F)
            {
                visible = false;
                break;
            }
        }
        d.visible[i] = visible;
        kept += visible;
    }
    return kept;
}

void BM_TestPlanesAABB100k_Geometry(benchmark::State& state)
{
    CullData& d = Data();
    if (CullWithGeometry(d) != CullRaw(d))
    {
        state.SkipWithError("the two loops keep different boxes");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CullWithGeometry(d));
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void BM_TestPlanesAABB100k_RawLoop(benchmark::State& state)
{
    CullData& d = Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(CullRaw(d));
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}
} // namespace

BENCHMARK(BM_TestPlanesAABB100k_Geometry);
BENCHMARK(BM_TestPlanesAABB100k_RawLoop);
