// The occlusion runtime over blocks of our writer: loading and refusing blocks, the camera query
// through walls and gates, the buffer's box tests, and the local-light and shadow-caster queries.
#include "Camera/Occlusion/OcclusionData.h"
#include "Camera/Occlusion/OcclusionQuery.h"

#include "Foundation/Math/Matrix4x4.h"
#include "OcclusionDataWriter/OcclusionDataWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace
{
struct DataDeleter
{
    void operator()(OcclusionData* data) const { OcclusionData::Release(data); }
};
typedef std::unique_ptr<OcclusionData, DataDeleter> DataPtr;

DataPtr Load(const std::vector<uint8_t>& bytes)
{
    return DataPtr(OcclusionData::Load(bytes.data(), bytes.size()));
}

// Three cells of 10 along -z (cell 0 at z -30..-20, cell 2 at -10..0), x and y 0..10. A slab at
// z -16..-14, far wider than the grid, stands in the middle cell as an occluder or as a gate.
// Objects: 0 "Near" in cell 2, 1 "Far" in cell 0, 2 "Behind" close behind an eye at z -5.
OcclusionDataWriter MakeCorridor(bool slabIsGate)
{
    OcclusionDataWriter writer({0, 0, -30}, {10, 10, 10}, 1, 1, 3);
    writer.AddObject(10, {4, 4, -8}, {6, 6, -6});
    writer.AddObject(11, {4, 4, -27}, {6, 6, -25});
    writer.AddObject(12, {4, 4, -2}, {6, 6, -1});
    if (slabIsGate)
        writer.AddGate(20, {-100, -100, -16}, {100, 100, -14});
    else
        writer.AddOccluder({-100, -100, -16}, {100, 100, -14});
    writer.Bake();
    return writer;
}

// A camera at the eye looking down -z with a 90 degree view.
OcclusionFrustum LookDownZ(const Vector3f& eye)
{
    Matrix4x4f projection, view;
    projection.MakePerspective(90.0f, 1.0f, 0.1f, 100.0f);
    view.MakeTranslation(-eye);
    projection.MultiplyInPlace(view);
    OcclusionFrustum frustum;
    frustum.Set(projection.m_Data, eye);
    return frustum;
}

struct CameraAnswer
{
    int status;
    std::vector<int> objects;
    std::vector<int> clusters;
};

CameraAnswer QueryFrom(OcclusionQuery& query, const OcclusionFrustum& frustum, OcclusionBuffer& buffer)
{
    std::vector<int> objects(8), clusters(8);
    OcclusionIndexList objectList(objects.data(), 8), clusterList(clusters.data(), 8);
    OcclusionVisibility visibility(&objectList, &buffer, &clusterList);
    CameraAnswer answer;
    answer.status = query.QueryCamera(2, visibility, frustum, -1.0f, 0);
    answer.objects.assign(objects.begin(), objects.begin() + objectList.GetSize());
    answer.clusters.assign(clusters.begin(), clusters.begin() + clusterList.GetSize());
    return answer;
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}
} // namespace

TEST(OcclusionRuntime, AWrittenBlockLoadsWithItsNumbersAndBytes)
{
    OcclusionDataWriter writer = MakeCorridor(true);
    for (int gate = 1; gate < 33; ++gate)
        writer.AddGate(100 + gate, {0, 0, 0}, {1, 1, 1});
    const std::vector<uint8_t> bytes = writer.Write();
    DataPtr data = Load(bytes);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetStatus(), kOcclusionDataOK);
    EXPECT_EQ(data->GetObjectCount(), 3);
    EXPECT_EQ(data->GetGateCount(), 33);
    EXPECT_EQ(data->GetClusterCount(), 3);
    EXPECT_EQ(data->GetObjectUserNumber(1), 11);
    EXPECT_EQ(data->GetGateUserNumber(0), 20);
    EXPECT_EQ(data->GetGateUserNumber(32), 132);
    // 33 gates take two words.
    EXPECT_EQ(data->GetGateStateSize(), 8);
    ASSERT_EQ(data->GetSize(), bytes.size());
    EXPECT_EQ(std::memcmp(data->GetBytes(), bytes.data(), bytes.size()), 0);
    EXPECT_EQ(data->FindCell({5, 5, -5}), 2);
    EXPECT_EQ(data->FindCell({5, 5, -30}), 0);
    EXPECT_EQ(data->FindCell({5, 5, 0}), -1) << "the grid's far faces are outside";
    EXPECT_EQ(data->FindCell({5, std::numeric_limits<float>::quiet_NaN(), -5}), -1);
}

TEST(OcclusionRuntime, ForeignTruncatedAndInconsistentBlocksAreRefused)
{
    const std::vector<uint8_t> good = MakeCorridor(false).Write();
    const struct
    {
        const char* what;
        void (*mutate)(std::vector<uint8_t>&);
        OcclusionDataStatus status;
    } cases[] = {
        {"another format", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, kOcclusionDataWrongFormat},
        {"three bytes", [](std::vector<uint8_t>& b) { b.resize(3); }, kOcclusionDataWrongFormat},
        {"another version", [](std::vector<uint8_t>& b) { PutWord(b, 4, 2); }, kOcclusionDataOldVersion},
        {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(30); }, kOcclusionDataCorrupt},
        {"cut in the objects", [](std::vector<uint8_t>& b) { b.resize(kOcclusionDataHeaderSize + 10); }, kOcclusionDataCorrupt},
        {"cut in the cell words", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }, kOcclusionDataCorrupt},
        {"a word too many", [](std::vector<uint8_t>& b) { b.insert(b.end(), 4, 0); }, kOcclusionDataCorrupt},
        {"objects beyond the bytes", [](std::vector<uint8_t>& b) { PutWord(b, 8, 0xFFFFFFFFu); }, kOcclusionDataCorrupt},
        {"occluders beyond the bytes", [](std::vector<uint8_t>& b) { PutWord(b, 16, 0x10000000u); }, kOcclusionDataCorrupt},
        {"cells beyond the bytes", [](std::vector<uint8_t>& b) { PutWord(b, 20, 0xFFFFFFFFu), PutWord(b, 24, 0xFFFFFFFFu), PutWord(b, 28, 0xFFFFFFFFu); }, kOcclusionDataCorrupt},
        {"no cells", [](std::vector<uint8_t>& b) { PutWord(b, 28, 0); }, kOcclusionDataCorrupt},
        {"a NaN origin", [](std::vector<uint8_t>& b) { PutFloat(b, 32, std::numeric_limits<float>::quiet_NaN()); }, kOcclusionDataCorrupt},
        {"a cell size of 0", [](std::vector<uint8_t>& b) { PutFloat(b, 48, 0.0f); }, kOcclusionDataCorrupt},
        {"a box turned inside out", [](std::vector<uint8_t>& b) { PutFloat(b, kOcclusionDataHeaderSize + 4, 7.0f); }, kOcclusionDataCorrupt},
        {"an infinite box", [](std::vector<uint8_t>& b) { PutFloat(b, kOcclusionDataHeaderSize + 16, std::numeric_limits<float>::infinity()); }, kOcclusionDataCorrupt},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.mutate(bytes);
        DataPtr data = Load(bytes);
        ASSERT_NE(data, nullptr) << c.what;
        EXPECT_EQ(data->GetStatus(), c.status) << c.what;
        EXPECT_EQ(data->GetObjectCount(), 0) << c.what << ": a refused block holds nothing";
        EXPECT_EQ(data->GetSize(), 0u) << c.what;
    }
    EXPECT_EQ(OcclusionData::Load(good.data(), 0), nullptr);

    // Cells naming entries that do not exist.
    const struct
    {
        const char* what;
        OcclusionDataWriter::Path path;
        int occluder;
    } indices[] = {
        {"an object", {{}, {3}, {}}, -1},
        {"a gate", {{0}, {}, {}}, -1},
        {"a cluster", {{}, {}, {3}}, -1},
        {"an occluder", {{}, {}, {}}, 1},
    };
    for (const auto& c : indices)
    {
        OcclusionDataWriter writer = MakeCorridor(false);
        writer.AddCellPath(1, c.path);
        if (c.occluder >= 0)
            writer.AddCellOccluder(2, c.occluder);
        DataPtr data = Load(writer.Write());
        EXPECT_EQ(data->GetStatus(), kOcclusionDataCorrupt) << c.what;
    }
}

TEST(OcclusionRuntime, IndexListsReadBackBoundedByTheirCapacity)
{
    int storage[2] = {-1, -1};
    OcclusionIndexList list(storage, 2);
    for (int i : {7, 8, 9})
        list.Append(i);
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_EQ(storage[1], 8);
    list.SetSize(1);
    EXPECT_EQ(list.GetSize(), 1);
    list.SetSize(-4);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(OcclusionRuntime, TheCameraQueryListsWhatTheCellSeesAndFailsWhereItCannotAnswer)
{
    DataPtr data = Load(MakeCorridor(false).Write());
    ASSERT_EQ(data->GetStatus(), kOcclusionDataOK);
    OcclusionQuery query(*data);
    OcclusionBuffer buffer;
    EXPECT_NE(buffer.TestBox({0, 0, 0}, {1, 1, 1}), 0) << "before a query every box may be visible";

    // From the near cell: the far object and the far cell are behind the slab, the object behind
    // the eye is outside the view.
    CameraAnswer near = QueryFrom(query, LookDownZ({5, 5, -5}), buffer);
    EXPECT_EQ(near.status, kOcclusionQueryOK);
    EXPECT_EQ(near.objects, std::vector<int>({0}));
    EXPECT_EQ(near.clusters, std::vector<int>({1, 2}));
    // Boxes the data does not hold: behind the slab, in view, behind the eye, reaching into the
    // slab.
    EXPECT_EQ(buffer.TestBox({4, 4, -29}, {6, 6, -21}), 0);
    EXPECT_NE(buffer.TestBox({1, 1, -9}, {2, 2, -8}), 0);
    EXPECT_EQ(buffer.TestBox({4, 4, -3}, {6, 6, -2}), 0);
    EXPECT_NE(buffer.TestBox({4, 4, -20}, {6, 6, -15}), 0);

    // From the middle cell, past the slab, the far object shows (the near one is behind the eye).
    CameraAnswer middle = QueryFrom(query, LookDownZ({5, 5, -17}), buffer);
    EXPECT_EQ(middle.objects, std::vector<int>({1}));
    EXPECT_EQ(middle.clusters, std::vector<int>({0, 1, 2}));

    // Outside the grid, an orthographic view and a NaN eye cannot be answered; the buffer then
    // keeps every box.
    Matrix4x4f ortho;
    ortho.MakeOrthographic(-10, 10, -10, 10, 0.1f, 100.0f);
    OcclusionFrustum orthographic;
    orthographic.Set(ortho.m_Data, {5, 5, -5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const OcclusionFrustum& frustum : {LookDownZ({5, 5, 5}), orthographic, LookDownZ({nan, 5, -5})})
    {
        CameraAnswer failed = QueryFrom(query, frustum, buffer);
        EXPECT_EQ(failed.status, kOcclusionQueryFailed);
        EXPECT_TRUE(failed.objects.empty());
        EXPECT_NE(buffer.TestBox({4, 4, -29}, {6, 6, -21}), 0);
    }
}

TEST(OcclusionRuntime, ClosedGatesHideWhatIsSeenOnlyThroughThem)
{
    DataPtr data = Load(MakeCorridor(true).Write());
    ASSERT_EQ(data->GetStatus(), kOcclusionDataOK);
    OcclusionQuery query(*data);
    OcclusionBuffer buffer;
    const OcclusionFrustum eye = LookDownZ({5, 5, -5});
    EXPECT_EQ(QueryFrom(query, eye, buffer).objects, std::vector<int>({0, 1})) << "without gate states every gate is open";

    std::vector<uint8_t> words(size_t(data->GetGateStateSize()), 0);
    OcclusionGateState states(words.data(), int(words.size()), true);
    EXPECT_EQ(words[0], 0xFF);
    query.SetGateStates(&states);
    const struct
    {
        bool open;
        std::vector<int> objects;
        std::vector<int> clusters;
    } cases[] = {{false, {0}, {1, 2}}, {true, {0, 1}, {0, 1, 2}}, {false, {0}, {1, 2}}};
    for (const auto& c : cases)
    {
        states.SetState(0, c.open);
        const CameraAnswer answer = QueryFrom(query, eye, buffer);
        EXPECT_EQ(answer.objects, c.objects) << c.open;
        EXPECT_EQ(answer.clusters, c.clusters) << c.open;
    }
    // States past the buffer change nothing and read as open.
    states.SetState(40, false);
    states.SetState(-1, false);
    EXPECT_TRUE(states.IsOpen(40));
    // A buffer kept as it is.
    OcclusionGateState kept(words.data(), int(words.size()), false);
    EXPECT_FALSE(kept.IsOpen(0));
}

TEST(OcclusionRuntime, LocalLightsAndShadowCastersMustReachTheVisibleCells)
{
    DataPtr data = Load(MakeCorridor(false).Write());
    OcclusionQuery query(*data);
    OcclusionBuffer buffer;
    std::vector<int> objects(8), clusters(8);
    OcclusionIndexList objectList(objects.data(), 8), clusterList(clusters.data(), 8);
    OcclusionVisibility visibility(&objectList, &buffer, &clusterList);
    ASSERT_EQ(query.QueryCamera(2, visibility, LookDownZ({5, 5, -5}), -1.0f, 0), kOcclusionQueryOK);

    // The visible cells are the middle and near ones (z -20..0), open to all sides that are the
    // grid's edges (what lies beyond them is seen too).
    const OcclusionBox lights[] = {
        {{4, 4, -27}, {6, 6, -23}}, // in the hidden cell
        {{4, 4, -22}, {6, 6, -18}}, // reaching into the middle cell
        {{40, 4, -8}, {42, 6, -6}}, // beside the grid, level with the near cell
        {{4, 4, -50}, {6, 6, -40}}, // beyond the grid behind the hidden cell
    };
    int lightIndices[] = {0, 1, 2, 3};
    OcclusionIndexList lightList(lightIndices, 4, 4);
    query.QueryLocalLights(lightList, lights, clusterList);
    EXPECT_EQ(std::vector<int>(lightIndices, lightIndices + lightList.GetSize()), std::vector<int>({1, 2}));

    // Shadows fall away from the light: with the light overhead the far object's shadow stays in
    // the hidden cell; with the light beyond the far end it falls toward the camera.
    const OcclusionBox candidates[] = {{{4, 4, -29}, {6, 6, -28}}, {{4, 4, -9}, {6, 6, -8}}};
    int candidateIndices[] = {0, 1};
    const OcclusionIndexList candidateList(candidateIndices, 2, 2);
    const struct
    {
        Vector3f towardLight;
        std::vector<int> statics;
        std::vector<int> dynamics;
    } cases[] = {{{0, 1, 0}, {0, 2}, {1}}, {{0, 0, -1}, {0, 1, 2}, {0, 1}}, {{0, 0, 1}, {0, 2}, {1}}};
    OcclusionFrustum casterPlanes = LookDownZ({5, 5, -5});
    for (const auto& c : cases)
    {
        int statics[3], dynamics[2];
        OcclusionIndexList staticList(statics, 3), dynamicList(dynamics, 2);
        query.QueryShadowCasters(nullptr, visibility, casterPlanes, c.towardLight, nullptr, candidates, candidateList, staticList, dynamicList);
        EXPECT_EQ(std::vector<int>(statics, statics + staticList.GetSize()), c.statics);
        EXPECT_EQ(std::vector<int>(dynamics, dynamics + dynamicList.GetSize()), c.dynamics);
    }
    // The caster planes (the frustum's clip planes) bound the casters: only what is at z -10 or
    // nearer the far end.
    const Plane beyond = {{0, 0, -1}, -10.0f};
    casterPlanes.SetClipPlanes(&beyond, 1);
    int statics[3], dynamics[2];
    OcclusionIndexList staticList(statics, 3), dynamicList(dynamics, 2);
    query.QueryShadowCasters(nullptr, visibility, casterPlanes, {0, 0, -1}, nullptr, candidates, candidateList, staticList, dynamicList);
    EXPECT_EQ(std::vector<int>(statics, statics + staticList.GetSize()), std::vector<int>({1}));
    EXPECT_EQ(std::vector<int>(dynamics, dynamics + dynamicList.GetSize()), std::vector<int>({0}));
    // Receivers only off to the side (x 20..30): no shadow along z reaches them.
    const OcclusionBox receivers = {{20, -100, -100}, {30, 100, 100}};
    query.QueryShadowCasters(nullptr, visibility, LookDownZ({5, 5, -5}), {0, 0, -1}, &receivers, candidates, candidateList, staticList,
                             dynamicList);
    EXPECT_EQ(staticList.GetSize() + dynamicList.GetSize(), 0);
}

TEST(OcclusionRuntime, ABoxIsHiddenOnlyWhenEveryLineOfSightCrossesTheOccluder)
{
    const OcclusionBox wall = {{-10, -10, -1}, {10, 10, 1}};
    const struct
    {
        const char* what;
        Vector3f eye;
        OcclusionBox box;
        bool hidden;
        bool eyeInsideSeesNothing;
    } cases[] = {
        {"wholly behind", {0, 0, 5}, {{-1, -1, -6}, {1, 1, -4}}, true, false},
        {"reaching past the edge", {0, 0, 5}, {{-1, -1, -6}, {30, 1, -4}}, false, false},
        {"in front", {0, 0, 5}, {{-1, -1, 2}, {1, 1, 3}}, false, false},
        {"touching the back face", {0, 0, 5}, {{-1, -1, -3}, {1, 1, -1}}, true, false},
        {"reaching into it", {0, 0, 5}, {{-1, -1, -3}, {1, 1, 0}}, false, false},
        {"eye inside", {0, 0, 0}, {{-1, -1, -6}, {1, 1, -4}}, false, false},
        {"eye inside, seeing nothing", {0, 0, 0}, {{-1, -1, -6}, {1, 1, -4}}, true, true},
        {"eye inside, a box reaching in", {0, 0, 0}, {{-1, -1, -6}, {1, 1, 0}}, false, true},
        {"eye on its face", {0, 0, 1}, {{-1, -1, -6}, {1, 1, -4}}, true, false},
        {"seen along the face", {0, 0, 1}, {{-1, -1, 1}, {1, 1, 2}}, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOcclusionBoxHidden(c.eye, c.box, wall, c.eyeInsideSeesNothing), c.hidden) << c.what;
}

TEST(OcclusionRuntime, AWallOnACellBoundaryHidesTheNextCell)
{
    // Two cells of 10 along -z with a wall across the face between them: corners of either cell
    // lie in the wall and see nothing, the others see only their own side.
    OcclusionDataWriter writer({0, 0, -20}, {10, 10, 10}, 1, 1, 2);
    writer.AddObject(0, {4, 4, -6}, {6, 6, -4});
    writer.AddObject(1, {4, 4, -16}, {6, 6, -14});
    writer.AddOccluder({-100, -100, -10.5f}, {100, 100, -9.5f});
    writer.Bake();
    DataPtr data = Load(writer.Write());
    OcclusionQuery query(*data);
    OcclusionBuffer buffer;
    const CameraAnswer near = QueryFrom(query, LookDownZ({5, 5, -1}), buffer);
    EXPECT_EQ(near.objects, std::vector<int>({0}));
    // The next cell itself reaches into the wall, so it stays among the visible clusters.
    EXPECT_EQ(near.clusters, std::vector<int>({0, 1}));
    EXPECT_EQ(QueryFrom(query, LookDownZ({5, 5, -11}), buffer).objects, std::vector<int>({1}));
}

TEST(OcclusionRuntime, TheShadowsPlanesHideWhatTheLinesOfSightDo)
{
    // Eyes all around an occluder (on its faces, edges and corners too) and boxes all around it:
    // the buffer's plane test answers as the line-of-sight test of each corner.
    const OcclusionBox occluder = {{-2, -1, -3}, {2, 1, 3}};
    const float eyeSteps[] = {-6, -3, -2, 0, 2, 3, 6};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-12.0f, 12.0f), extent(0.0f, 3.0f);
    int hidden = 0, tested = 0;
    for (float x : eyeSteps)
        for (float y : {-4.0f, -1.0f, 0.0f, 1.0f, 4.0f})
            for (float z : eyeSteps)
            {
                const Vector3f eye = {x, y, z};
                OcclusionShadow shadow;
                shadow.Build(eye, occluder);
                for (int i = 0; i < 200; ++i)
                {
                    const Vector3f centre = {at(rng), at(rng) * 0.5f, at(rng)};
                    const Vector3f half = {extent(rng), extent(rng), extent(rng)};
                    const OcclusionBox box = {centre - half, centre + half};
                    const bool exact = IsOcclusionBoxHidden(eye, box, occluder);
                    EXPECT_EQ(shadow.Hides(box), exact) << eye.x << " " << eye.y << " " << eye.z << " box " << centre.x << " " << centre.y
                                                        << " " << centre.z;
                    hidden += exact ? 1 : 0;
                    ++tested;
                }
            }
    // Enough of both answers to mean something.
    EXPECT_GT(hidden, tested / 20);
    EXPECT_LT(hidden, tested / 2);
}
