#pragma once

// Local steering: a hashed grid telling which agents and obstacles lie near a box within one
// update, and the nearest wall segments of the mesh around an agent.

#include "Navigation/Tiles/NavMeshQuery.h"

#include <cstdint>

class NavProximityGrid
{
public:
    NavProximityGrid() = default;
    ~NavProximityGrid();
    NavProximityGrid(const NavProximityGrid&) = delete;
    NavProximityGrid& operator=(const NavProximityGrid&) = delete;

    // 1 on success, 0 when the arrays cannot be had.
    int Init(int maxItems);
    void Clear(float cellSizeX, float cellSizeZ);
    void AddItem(uint16_t id, float minx, float minz, float maxx, float maxz);
    // Bit 0 of `directions` walks x from the maximum down, bit 1 z likewise.
    int QueryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds, int directions) const;

private:
    struct Item
    {
        uint16_t id;
        uint16_t next;
        int16_t x;
        int16_t z;
    };
    int HashPos(int x, int z) const { return int((uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u) & uint32_t(m_BucketsSize - 1)); }
    // The cell of a coordinate, held to the range the item records store.
    static int Cell(float v, float inverseSize);

    float m_InvCellSizeX = 1.0f;
    float m_InvCellSizeZ = 1.0f;
    Item* m_Pool = nullptr;
    int m_PoolHead = 0;
    int m_PoolSize = 0;
    uint16_t* m_Buckets = nullptr;
    int m_BucketsSize = 0;
    int m_Bounds[4] = {65535, 65535, -65535, -65535};
};

class NavLocalBoundary
{
public:
    static const int kMaxSegments = 8;

    NavLocalBoundary() { Reset(); }
    void Reset();
    void Update(NavPolyRef ref, const float* pos, float collisionQueryRange, const dtNavMeshQuery* query,
                const dtQueryFilter* filter);
    void AddSegment(float distSqr, const float* segment);

    const float* GetCenter() const { return m_Center; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const float* GetSegment(int i) const { return m_Segments[i].s; }
    float GetSegmentDistanceSqr(int i) const { return m_Segments[i].d; }

private:
    struct Segment
    {
        float s[6];
        float d;
    };
    float m_Center[3];
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount;
};

// How an agent samples its velocity: the weights of the penalty, the time horizon and the
// sampling pattern (divisions per ring, rings, refinement depth).
struct NavAvoidanceParams
{
    float velBias = 0.7f;
    float weightDesVel = 0.2f;
    float weightCurVel = 0.1f;
    float weightSide = 0.8f;
    float weightToi = 1.0f;
    float unused = 0.0f;
    float horizTime = 2.0f;
    uint8_t gridSize = 0;
    uint8_t adaptiveDivs = 7;
    uint8_t adaptiveRings = 3;
    uint8_t adaptiveDepth = 3;
};

class NavObstacleAvoidanceQuery
{
public:
    static const int kMaxCircles = 8;
    static const int kMaxSegments = 8;

    void Reset() { m_CircleCount = m_SegmentCount = 0; }
    void AddCircle(const float* pos, float radius, float weight, const float* vel, const float* dvel);
    void AddSegment(const float* p, const float* q);
    // The number of samples evaluated; the chosen velocity in `nvel`.
    int SampleVelocityAdaptive(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                               float* nvel, const NavAvoidanceParams& params);
    int GetCircleCount() const { return m_CircleCount; }
    int GetSegmentCount() const { return m_SegmentCount; }

private:
    struct Circle
    {
        float p[3], vel[3];
        float rad, weight;
        float dvel[3], dp[3], np[3];
    };
    struct Segment
    {
        float p[3], q[3];
        uint8_t touch;
    };
    void Prepare(const float* pos, const float* dvel);
    float ProcessSample(const float* vcand, const float* pos, float radius, const float* vel, const float* dvel) const;

    NavAvoidanceParams m_Params;
    float m_InvHorizTime = 0.0f;
    float m_InvVmax = 0.0f;
    Circle m_Circles[kMaxCircles];
    Segment m_Segments[kMaxSegments];
    int m_CircleCount = 0;
    int m_SegmentCount = 0;
};

// The neighbour test of the crowd's search: whether another agent or obstacle (its position,
// velocity, radius) comes close enough within 2 s to steer around, and when.
bool NavNeighbourTime(const float* pos, const float* vel, float radius, const float* otherPos, const float* otherVel,
                      float otherRadius, float* time);
