// Fuzz target for blocks of baked occlusion data: any input loads to a block or is refused by its
// status, never faults; a loaded block keeps its bytes, and queries from eyes all over its grid
// with gates open and closed answer indices that exist, within their lists' capacities.
#include "Camera/Occlusion/OcclusionData.h"
#include "Camera/Occlusion/OcclusionQuery.h"

#include "Foundation/Logging/LogAssert.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
int Silent(int, const char*, va_list)
{
    return 0;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckList(const OcclusionIndexList& list, int limit)
{
    Check(list.GetSize() >= 0 && list.GetSize() <= list.GetCapacity());
    for (int i = 0; i < list.GetSize(); ++i)
        Check(list.GetArray()[i] >= 0 && list.GetArray()[i] < limit);
}

// A view down -z from the eye (a perspective world-to-clip, column-major).
void LookFrom(OcclusionFrustum& frustum, const Vector3f& eye)
{
    float m[16] = {1.7f, 0, 0, 0, 0, 1.7f, 0, 0, 0, 0, -1.0f, -1.0f, 0, 0, -0.2f, 0};
    m[12] = -1.7f * eye.x;
    m[13] = -1.7f * eye.y;
    m[14] = eye.z - 0.2f;
    m[15] = eye.z;
    frustum.Set(m, eye);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Quiet = (SetConsoleHook(Silent), true);
    (void)s_Quiet;
    OcclusionData* block = OcclusionData::Load(data, size);
    if (block == nullptr)
    {
        Check(size == 0);
        return 0;
    }
    if (block->GetStatus() != kOcclusionDataOK)
    {
        Check(block->GetObjectCount() == 0 && block->GetSize() == 0);
        OcclusionData::Release(block);
        return 0;
    }
    Check(block->GetSize() == size && std::memcmp(block->GetBytes(), data, size) == 0);

    const int objects = block->GetObjectCount();
    const int clusters = block->GetClusterCount();
    OcclusionQuery query(*block);
    std::vector<uint8_t> gateWords(size_t(block->GetGateStateSize()) + 4, 0);
    OcclusionGateState gates(gateWords.data(), block->GetGateStateSize(), true);
    query.SetGateStates(&gates);
    std::vector<int> objectStorage(size_t(objects) + 1), clusterStorage(size_t(clusters) + 1);
    const OcclusionBox grid = block->GetGridBox();
    // Eyes at the grid's centre, a corner and just outside, each with gates open and closed.
    const Vector3f eyes[] = {(grid.min + grid.max) * 0.5f, grid.min, grid.max + Vector3f{1, 1, 1}};
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int gate = 0; gate < block->GetGateCount(); gate += 2)
            gates.SetState(gate, pass == 0);
        for (const Vector3f& eye : eyes)
        {
            OcclusionFrustum frustum;
            LookFrom(frustum, eye);
            OcclusionIndexList objectList(objectStorage.data(), objects), clusterList(clusterStorage.data(), clusters);
            OcclusionBuffer buffer;
            OcclusionVisibility visibility(&objectList, &buffer, &clusterList);
            const int status = query.QueryCamera(2, visibility, frustum, -1.0f, 0);
            Check(status == kOcclusionQueryOK || status == kOcclusionQueryFailed);
            CheckList(objectList, objects);
            CheckList(clusterList, clusters);
            buffer.TestBox(grid.min, (grid.min + grid.max) * 0.5f);

            const OcclusionBox boxes[2] = {{grid.min, grid.max}, {eye, eye + Vector3f{1, 1, 1}}};
            int lights[2] = {0, 1};
            OcclusionIndexList lightList(lights, 2, 2);
            query.QueryLocalLights(lightList, boxes, clusterList);
            CheckList(lightList, 2);
            std::vector<int> statics(size_t(objects) + 1);
            int dynamics[2];
            OcclusionIndexList staticList(statics.data(), objects), dynamicList(dynamics, 2);
            query.QueryShadowCasters(nullptr, visibility, frustum, {0, 1, 0}, nullptr, boxes, lightList, staticList, dynamicList);
            CheckList(staticList, objects);
            CheckList(dynamicList, 2);
        }
    }
    OcclusionData::Release(block);
    return 0;
}
