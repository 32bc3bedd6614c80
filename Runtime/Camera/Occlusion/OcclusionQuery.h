#pragma once

// Visibility queries over a block of baked occlusion data (OcclusionData.h): a camera query
// that finds the baked objects and cells visible from the eye's cell through the open gates, an
// occlusion buffer that tests further boxes against the view and the cell's occluders, and the
// local-light and shadow-caster queries that keep what can reach the visible cells. Everything
// is conservative: a query may keep what is hidden, never drops what may be seen.

#include "Camera/Occlusion/OcclusionData.h"
#include "Foundation/Math/Plane.h"

#include <cstdint>
#include <vector>

// Whether every point of the box is hidden from the eye behind the solid occluder: each line of
// sight passes through its inside. Never for a box reaching into it. An eye inside the occluder
// sees nothing at all, but a camera there is taken to be in a box drawn too large, so the
// occluder then hides nothing unless eyeInsideSeesNothing. A box hidden from the eight corners of
// a cell (those inside the occluder included, seeing nothing) is hidden from every point of it.
bool IsOcclusionBoxHidden(const Vector3f& eye, const OcclusionBox& box, const OcclusionBox& occluder, bool eyeInsideSeesNothing = false);

// The shadow one occluder casts from one eye as planes, made once per eye so that each box test
// is a plane test: the planes through the eye and the occluder's outline, and those of its faces
// that look at the eye. It hides what IsOcclusionBoxHidden does (eyeInsideSeesNothing false).
class OcclusionShadow
{
public:
    void Build(const Vector3f& eye, const OcclusionBox& occluder);
    bool Hides(const OcclusionBox& box) const;

private:
    enum Mode { kPlanes, kNothing, kExact };
    OcclusionBox m_Occluder = {};
    Vector3f m_Eye = {0, 0, 0};
    // At most six outline edges and three faces.
    Plane m_Planes[9] = {};
    int m_PlaneCount = 0;
    Mode m_Mode = kNothing;
};

// Status of a camera query.
enum
{
    kOcclusionQueryOK = 0,
    // The query could not answer (eye outside the grid, a view that is not from one point, a
    // block that did not load): the caller culls by planes.
    kOcclusionQueryFailed = 5,
};

// Indices written into an array the caller owns. The size counts every index offered; it reads
// back bounded by the capacity, and indices past the capacity are not written.
class OcclusionIndexList
{
public:
    OcclusionIndexList() = default;
    OcclusionIndexList(int* array, int capacity, int size = 0) : m_Array(array), m_Capacity(capacity < 0 ? 0 : capacity), m_Size(size) {}

    int* GetArray() const { return m_Array; }
    int GetCapacity() const { return m_Capacity; }
    int GetSize() const { return m_Size < m_Capacity ? m_Size : m_Capacity; }
    void SetSize(int size) { m_Size = size < 0 ? 0 : size; }
    void SetArray(int* array, int capacity)
    {
        m_Array = array;
        m_Capacity = capacity < 0 ? 0 : capacity;
    }
    void Append(int index)
    {
        if (m_Size < m_Capacity)
            m_Array[m_Size] = index;
        ++m_Size;
    }

private:
    int* m_Array = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};

// The view a query looks through: the planes of a world-to-clip matrix (column-major) with the
// eye position, and up to kMaxClipPlanes further planes.
class OcclusionFrustum
{
public:
    enum { kMaxClipPlanes = 10 };
    void Set(const float worldToClip[16], const Vector3f& eye);
    // Planes inside where dot(normal, p) + distance >= 0; beyond kMaxClipPlanes are dropped.
    void SetClipPlanes(const Plane* planes, int count);

    const Plane* GetPlanes() const { return m_Planes; }
    int GetPlaneCount() const { return m_PlaneCount; }
    const Plane* GetClipPlanes() const { return m_Planes + 6; }
    int GetClipPlaneCount() const { return m_PlaneCount - 6; }
    const Vector3f& GetEye() const { return m_Eye; }
    // A perspective view from the eye (not orthographic or degenerate).
    bool IsFromEye() const { return m_FromEye; }

private:
    Plane m_Planes[6 + kMaxClipPlanes] = {};
    int m_PlaneCount = 6;
    Vector3f m_Eye = {0, 0, 0};
    bool m_FromEye = false;
};

// What a camera query saw, for box tests of things the data does not hold: the view's planes,
// the eye and the occluders of its cell. Before a query (or after a failed one) every box may be
// visible.
class OcclusionBuffer
{
public:
    // Non-zero when the box (minimum and maximum corners) may be visible; flags are 0.
    int TestBox(const Vector3f& min, const Vector3f& max, int flags = 0) const;
    // Forgets the last query, so that every box may be visible again; the room of its shadows is
    // kept for the next query.
    void Reset();

private:
    friend class OcclusionQuery;
    Plane m_Planes[6 + OcclusionFrustum::kMaxClipPlanes] = {};
    int m_PlaneCount = 0;
    // The shadows of the eye's cell's occluders.
    std::vector<OcclusionShadow> m_Shadows;
    bool m_Valid = false;
};

// The output of a camera query: the visible objects, the buffer for further boxes and the
// visible clusters (cells).
class OcclusionVisibility
{
public:
    OcclusionVisibility() = default;
    OcclusionVisibility(OcclusionIndexList* objects, OcclusionBuffer* buffer, OcclusionIndexList* clusters = nullptr)
        : m_Objects(objects), m_Buffer(buffer), m_Clusters(clusters) {}

    OcclusionIndexList* GetObjects() const { return m_Objects; }
    OcclusionBuffer* GetBuffer() const { return m_Buffer; }
    OcclusionIndexList* GetClusters() const { return m_Clusters; }
    void SetClusters(OcclusionIndexList* clusters) { m_Clusters = clusters; }

private:
    OcclusionIndexList* m_Objects = nullptr;
    OcclusionBuffer* m_Buffer = nullptr;
    OcclusionIndexList* m_Clusters = nullptr;
};

// One bit per gate over a buffer the caller owns (OcclusionData::GetGateStateSize bytes); 1 is
// open.
class OcclusionGateState
{
public:
    OcclusionGateState() = default;
    // With init the buffer is filled with 0xFF (every gate open), else kept as it is.
    OcclusionGateState(void* buffer, int sizeInBytes, bool init);
    void SetState(int gate, bool open);
    bool IsOpen(int gate) const;
    bool IsValid() const { return m_Words != nullptr; }

private:
    uint32_t* m_Words = nullptr;
    int m_WordCount = 0;
};

class OcclusionQuery
{
public:
    explicit OcclusionQuery(const OcclusionData& data);

    // Without a gate state every gate is open; the state is read at each query.
    void SetGateStates(const OcclusionGateState* states) { m_GateStates = states; }
    // One option word; callers pass 0 and none changes what a query answers.
    void SetOption(int option, int value) { (void)option, (void)value; }

    // Fills the visibility's object list (baked objects visible through the frustum from the
    // eye's cell, ascending) and cluster list (the cells seen from it) and sets up its buffer.
    // Flags, the bound and the last argument are kept for callers; they change nothing here.
    // Answers kOcclusionQueryOK or kOcclusionQueryFailed.
    int QueryCamera(int flags, OcclusionVisibility& visibility, const OcclusionFrustum& frustum, float bound = -1.0f, int reserved = 0);

    // Keeps, in order, the lights of the list whose box (minimum, maximum; indexed by the list's
    // entries) reaches the region of the visible clusters.
    void QueryLocalLights(OcclusionIndexList& lights, const OcclusionBox* lightBoxes, const OcclusionIndexList& clusters) const;

    // The casters that can throw a shadow into the visible clusters (within the receiver bounds,
    // when given: where shadows are received at all) along the direction toward the light: the
    // baked objects into staticCasters and the candidates (indices into candidateBoxes) into
    // dynamicCasters. Both pass the frustum's clip planes, which here are the caster planes.
    // scratch is the caller's memory for the call and may be null.
    void QueryShadowCasters(void* scratch, const OcclusionVisibility& cameraVisibility, const OcclusionFrustum& casterFrustum,
                            const Vector3f& directionToLight, const OcclusionBox* receiverBounds, const OcclusionBox* candidateBoxes,
                            const OcclusionIndexList& candidates, OcclusionIndexList& staticCasters,
                            OcclusionIndexList& dynamicCasters) const;

    const OcclusionData& GetData() const { return m_Data; }

private:
    bool IsPathOpen(const uint32_t* gates, uint32_t count) const;
    // The box around the visible clusters, unbounded on each side where one of them lies on
    // the grid's edge (what lies beyond the grid is seen through it). False for no cluster.
    bool VisibleRegion(const OcclusionIndexList& clusters, OcclusionBox& out) const;

    const OcclusionData& m_Data;
    const OcclusionGateState* m_GateStates = nullptr;
    // Marks of the last query per object and cluster, so each is listed once.
    std::vector<uint32_t> m_ObjectMarks;
    std::vector<uint32_t> m_ClusterMarks;
    uint32_t m_Generation = 0;
};
