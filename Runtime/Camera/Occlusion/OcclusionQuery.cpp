/*
 * Answers visibility questions from the baked data: what a camera sees, whether a box is hidden,
 * and which lights and shadow casters matter to the visible part of the level. QueryCamera finds
 * the eye's cell, gathers the objects and clusters of every path whose gates are open, and fills
 * an OcclusionBuffer with the frustum planes and one shadow volume per occluder. TestBox then
 * checks further boxes against that buffer. The light and shadow queries start from the cluster
 * list of an earlier camera query, which they turn into one bounding region. The box tests lean
 * towards visible when a comparison is undecided.
 */
#include "Camera/Occlusion/OcclusionQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
float AxisValue(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void SetAxisValue(Vector3f& v, int axis, float value)
{
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

// False only when the box lies wholly outside one of the planes (a box with a NaN stays).
bool BoxInsidePlanes(const OcclusionBox& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& n = planes[i].m_Normal;
        // Picks the corner farthest along the normal. If even that one is behind the plane, the
        // whole box is; a box near a frustum corner can pass although it is outside, which only
        // costs a false "visible".
        const Vector3f farthest = {n.x >= 0.0f ? box.max.x : box.min.x, n.y >= 0.0f ? box.max.y : box.min.y, n.z >= 0.0f ? box.max.z : box.min.z};
        if (Dot(n, farthest) + planes[i].m_Distance < 0.0f)
            return false;
    }
    return true;
}

// Narrows [enter, leave] to where start + t * delta lies between lo and hi on one axis; false when
// nothing is left. Open bounds (strict) leave out the faces; closed ones keep them, and a NaN
// there keeps the interval.
bool ClipSlab(float start, float delta, float lo, float hi, bool strict, float& enter, float& leave)
{
    // Parallel to the slab, there is no crossing to compute and a division by 0 must be avoided:
    // the start decides alone, and the interval stays as it was.
    if (delta == 0.0f)
        return strict ? (start > lo && start < hi) : !(start < lo || start > hi);
    float t0 = (lo - start) / delta, t1 = (hi - start) / delta;
    // A negative delta meets hi first, so the two crossings are put in order.
    if (t0 > t1)
        std::swap(t0, t1);
    // The running bound is the first argument on purpose: std::max and std::min return it when the
    // comparison with a NaN fails, so a NaN leaves the interval alone.
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    return strict ? enter < leave : !(enter > leave);
}

// Whether the segment from a to b passes through the open inside of the box (touching a face
// does not count).
bool SegmentCrossesInside(const Vector3f& a, const Vector3f& b, const OcclusionBox& box)
{
    // The interval is the segment itself, so a box beyond b does not count. From x = 0 to x = 10,
    // a box spanning 4 to 6 narrows it to 0.4 to 0.6; the other axes must leave part of that over.
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
        if (!ClipSlab(AxisValue(a, axis), AxisValue(b, axis) - AxisValue(a, axis), AxisValue(box.min, axis), AxisValue(box.max, axis), true,
                      enter, leave))
            return false;
    return true;
}

bool StrictlyInside(const Vector3f& p, const OcclusionBox& box)
{
    return p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y && p.z > box.min.z && p.z < box.max.z;
}

bool InsidesOverlap(const OcclusionBox& a, const OcclusionBox& b)
{
    // Strict comparisons: boxes that merely share a face do not overlap here, unlike in
    // BoxesOverlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y && a.min.z < b.max.z && b.min.z < a.max.z;
}

// False only when the boxes are apart on some axis.
bool BoxesOverlap(const OcclusionBox& a, const OcclusionBox& b)
{
    return !(a.max.x < b.min.x || a.min.x > b.max.x || a.max.y < b.min.y || a.min.y > b.max.y || a.max.z < b.min.z || a.min.z > b.max.z);
}

// Whether the box moved from where it is along the direction (any distance, 0 included) meets
// the region: the ray from its centre against the region grown by its half size.
bool SweepReaches(const OcclusionBox& box, const Vector3f& direction, const OcclusionBox& region)
{
    // Starts at 0 with no upper end, so only the direction of the sweep matters, not its length. A
    // zero direction turns this into a plain overlap test.
    float enter = 0.0f, leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        // A box spanning 0 to 2 has centre 1 and half size 1; a region from 10 to 20 grows to 9 to
        // 21. Moving by +1 meets it at t = 8 to 20; moving by -1 gives only negative t, so it is
        // never reached.
        const float half = 0.5f * (AxisValue(box.max, axis) - AxisValue(box.min, axis));
        const float centre = 0.5f * (AxisValue(box.max, axis) + AxisValue(box.min, axis));
        if (!ClipSlab(centre, AxisValue(direction, axis), AxisValue(region.min, axis) - half, AxisValue(region.max, axis) + half, false,
                      enter, leave))
            return false;
    }
    return true;
}

void NormalizePlane(Plane& plane)
{
    const float length = Magnitude(plane.m_Normal);
    // A zero normal cannot be scaled; the plane is left as it is instead of being filled with NaN.
    if (length > 0.0f)
    {
        plane.m_Normal = plane.m_Normal / length;
        plane.m_Distance /= length;
    }
}
} // namespace

bool IsOcclusionBoxHidden(const Vector3f& eye, const OcclusionBox& box, const OcclusionBox& occluder, bool eyeInsideSeesNothing)
{
    // A box that shares space with the occluder may stick out of it or be the occluding object
    // itself, so it is never called hidden.
    if (InsidesOverlap(box, occluder))
        return false;
    // From inside there is no outside face to cast a shadow, so the caller chooses the answer for
    // this case.
    if (StrictlyInside(eye, occluder))
        return eyeInsideSeesNothing;
    // A convex occluder's shadow from one point is convex, so a box lies in it when its eight
    // corners do.
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of corner choose minimum or maximum per axis: corner 5 (binary 101) is
        // maximum x, minimum y, maximum z.
        const Vector3f p = {(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y, (corner & 4) ? box.max.z : box.min.z};
        if (!SegmentCrossesInside(eye, p, occluder))
            return false;
    }
    return true;
}

// Precomputes the shadow of one occluder for one eye, so that Hides costs a few plane tests per
// box instead of eight segment tests. Every field is set afresh, which lets QueryCamera reuse old
// shadow objects.
void OcclusionShadow::Build(const Vector3f& eye, const OcclusionBox& occluder)
{
    m_Occluder = occluder;
    m_Eye = eye;
    m_PlaneCount = 0;
    // Which faces look at the eye: face 2a at the minimum of axis a, 2a + 1 at its maximum.
    bool front[6];
    bool anyFront = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        // An eye level with a face sets neither flag, so an axis has at most one face looking at
        // the eye.
        front[2 * axis] = AxisValue(eye, axis) < AxisValue(occluder.min, axis);
        front[2 * axis + 1] = AxisValue(eye, axis) > AxisValue(occluder.max, axis);
        anyFront = anyFront || front[2 * axis] || front[2 * axis + 1];
    }
    // Without a front face no plane would be made, and the loop in Hides would then call every box
    // hidden; these eyes need a mode of their own.
    if (!anyFront)
    {
        // The eye is in the occluder or on its surface (or NaN): inside it hides nothing, on
        // its surface the lines of sight are followed one by one.
        m_Mode = StrictlyInside(eye, occluder) || !(eye.x == eye.x && eye.y == eye.y && eye.z == eye.z) ? kNothing : kExact;
        return;
    }
    m_Mode = kPlanes;
    const Vector3f centre = (occluder.min + occluder.max) * 0.5f;
    // Outline: the edges between a face that looks at the eye and one that does not, each with
    // the eye making a plane that faces the occluder.
    for (int a = 0; a < 3; ++a)
    {
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (int sb = 0; sb < 2; ++sb)
            for (int sc = 0; sc < 2; ++sc)
            {
                // The edge along axis a joins one face of axis b and one of axis c; it belongs to
                // the outline only if exactly one of them looks at the eye. Facing a single side
                // gives 4 such edges, facing three sides gives 6.
                if (front[2 * b + sb] == front[2 * c + sc])
                    continue;
                Vector3f p0 = {0, 0, 0}, p1 = {0, 0, 0};
                SetAxisValue(p0, a, AxisValue(occluder.min, a));
                SetAxisValue(p1, a, AxisValue(occluder.max, a));
                for (Vector3f* p : {&p0, &p1})
                {
                    SetAxisValue(*p, b, AxisValue(sb ? occluder.max : occluder.min, b));
                    SetAxisValue(*p, c, AxisValue(sc ? occluder.max : occluder.min, c));
                }
                Vector3f normal = Cross(p0 - eye, p1 - eye);
                // The cross product's sign depends on which edge it is, so the normal is turned
                // towards the occluder's centre; inside is then positive for all planes.
                if (Dot(normal, centre - eye) < 0.0f)
                    normal = -normal;
                // The plane passes through the eye. Its normal is not unit length, which is fine
                // because Hides looks only at the sign.
                m_Planes[m_PlaneCount++] = {normal, -Dot(normal, eye)};
            }
    }
    // Behind each face that looks at the eye.
    for (int axis = 0; axis < 3; ++axis)
    {
        Vector3f normal = {0, 0, 0};
        if (front[2 * axis])
        {
            SetAxisValue(normal, axis, 1.0f);
            // Without these planes, a box between the eye and the occluder would count as hidden.
            // For a minimum face at 4, a point at 5 gives 5 - 4 = 1 and is behind it.
            m_Planes[m_PlaneCount++] = {normal, -AxisValue(occluder.min, axis)};
        }
        else if (front[2 * axis + 1])
        {
            SetAxisValue(normal, axis, -1.0f);
            m_Planes[m_PlaneCount++] = {normal, AxisValue(occluder.max, axis)};
        }
    }
}

bool OcclusionShadow::Hides(const OcclusionBox& box) const
{
    if (m_Mode == kNothing || InsidesOverlap(box, m_Occluder))
        return false;
    if (m_Mode == kExact)
        return IsOcclusionBoxHidden(m_Eye, box, m_Occluder);
    // Strictly inside every plane: the box's nearest corner to each.
    for (int i = 0; i < m_PlaneCount; ++i)
    {
        const Vector3f& n = m_Planes[i].m_Normal;
        // The opposite choice to BoxInsidePlanes: here the corner least far along the normal must
        // be inside, which proves the whole box is.
        const Vector3f nearest = {n.x >= 0.0f ? box.min.x : box.max.x, n.y >= 0.0f ? box.min.y : box.max.y, n.z >= 0.0f ? box.min.z : box.max.z};
        if (!(Dot(n, nearest) + m_Planes[i].m_Distance > 0.0f))
            return false;
    }
    return true;
}

// Sets the six matrix planes and resets the count to 6, so SetClipPlanes has to be called after
// this, not before.
void OcclusionFrustum::Set(const float m[16], const Vector3f& eye)
{
    // Rows of the column-major matrix.
    float rows[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r][c] = m[r + 4 * c];
    const int sides[6][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (int i = 0; i < 6; ++i)
    {
        const float* row = rows[sides[i][0]];
        const float s = float(sides[i][1]);
        // A point is inside while w + s * coordinate >= 0. For the first pair, {0, 1}, that is w +
        // x >= 0, and {0, -1} gives w - x >= 0.
        m_Planes[i].m_Normal = {rows[3][0] + s * row[0], rows[3][1] + s * row[1], rows[3][2] + s * row[2]};
        m_Planes[i].m_Distance = rows[3][3] + s * row[3];
        NormalizePlane(m_Planes[i]);
    }
    m_PlaneCount = 6;
    m_Eye = eye;
    // An orthographic view has no w row; its rays do not start at one point.
    const bool perspective = rows[3][0] != 0.0f || rows[3][1] != 0.0f || rows[3][2] != 0.0f;
    // QueryCamera refuses a frustum without this flag, since both the cell lookup and the shadow
    // volumes need a finite point from which all sight lines start.
    m_FromEye = perspective && std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z);
}

void OcclusionFrustum::SetClipPlanes(const Plane* planes, int count)
{
    // Planes beyond the maximum are dropped and a negative count means none, so the copy stays
    // within the slots behind the six matrix planes.
    count = std::clamp(count, 0, int(kMaxClipPlanes));
    std::copy(planes, planes + count, m_Planes + 6);
    m_PlaneCount = 6 + count;
}

void OcclusionBuffer::Reset()
{
    m_PlaneCount = 0;
    m_Shadows.clear();
    m_Valid = false;
}

// Answers 1 for visible and 0 for hidden. A buffer that is not valid hides nothing, so after a
// failed camera query everything counts as visible.
int OcclusionBuffer::TestBox(const Vector3f& min, const Vector3f& max, int flags) const
{
    (void)flags;
    if (!m_Valid)
        return 1;
    const OcclusionBox box = {min, max};
    if (!BoxInsidePlanes(box, m_Planes, m_PlaneCount))
        return 0;
    // Each occluder is judged alone: a box covered only by two of them together is still reported
    // visible.
    for (const OcclusionShadow& shadow : m_Shadows)
        if (shadow.Hides(box))
            return 0;
    return 1;
}

OcclusionGateState::OcclusionGateState(void* buffer, int sizeInBytes, bool init)
    : m_Words(static_cast<uint32_t*>(buffer)), m_WordCount(buffer != nullptr && sizeInBytes > 0 ? sizeInBytes / 4 : 0)
{
    // All bits set means every gate starts open. Without init, the states already in the caller's
    // buffer are kept; the buffer is used in place and must outlive this object.
    if (init && m_WordCount > 0)
        std::memset(m_Words, 0xFF, size_t(m_WordCount) * 4);
}

void OcclusionGateState::SetState(int gate, bool open)
{
    if (gate < 0 || gate / 32 >= m_WordCount)
        return;
    // Gate 37 is bit 5 of word 1.
    const uint32_t bit = 1u << (gate % 32);
    m_Words[gate / 32] = open ? (m_Words[gate / 32] | bit) : (m_Words[gate / 32] & ~bit);
}

bool OcclusionGateState::IsOpen(int gate) const
{
    // A gate with no bit in the buffer counts as open, so a buffer that is too small can only show
    // more.
    if (gate < 0 || gate / 32 >= m_WordCount)
        return true;
    return (m_Words[gate / 32] >> (gate % 32) & 1u) != 0;
}

OcclusionQuery::OcclusionQuery(const OcclusionData& data) : m_Data(data)
{
    m_ObjectMarks.assign(size_t(data.GetObjectCount()), 0);
    m_ClusterMarks.assign(size_t(data.GetClusterCount()), 0);
}

bool OcclusionQuery::IsPathOpen(const uint32_t* gates, uint32_t count) const
{
    // With no gate states set every path is open; so is a path that lists no gates, since the loop
    // below finds none closed.
    if (m_GateStates == nullptr || !m_GateStates->IsValid())
        return true;
    for (uint32_t i = 0; i < count; ++i)
        if (!m_GateStates->IsOpen(int(gates[i])))
            return false;
    return true;
}

int OcclusionQuery::QueryCamera(int flags, OcclusionVisibility& visibility, const OcclusionFrustum& frustum, float bound, int reserved)
{
    (void)flags, (void)bound, (void)reserved;
    OcclusionIndexList* objects = visibility.GetObjects();
    OcclusionIndexList* clusters = visibility.GetClusters();
    OcclusionBuffer* buffer = visibility.GetBuffer();
    // Results are cleared before anything can fail, so a failed query leaves empty lists and an
    // invalid buffer instead of those of the previous camera.
    if (objects)
        objects->SetSize(0);
    if (clusters)
        clusters->SetSize(0);
    if (buffer)
        buffer->m_Valid = false;
    if (m_Data.GetStatus() != kOcclusionDataOK || !frustum.IsFromEye())
        return kOcclusionQueryFailed;
    const int cell = m_Data.FindCell(frustum.GetEye());
    if (cell < 0)
        return kOcclusionQueryFailed;

    // Marks equal to the current generation mean "already seen in this query", which saves
    // clearing them every time. When the counter comes round to 0, old marks could match again, so
    // they are wiped and counting restarts at 1.
    if (++m_Generation == 0)
    {
        std::fill(m_ObjectMarks.begin(), m_ObjectMarks.end(), 0);
        std::fill(m_ClusterMarks.begin(), m_ClusterMarks.end(), 0);
        m_Generation = 1;
    }
    // From here the words are read without bounds checks; CheckCells verified them on load.
    const uint32_t* words = m_Data.GetCellWords(cell);
    const uint32_t occluders = *words++;
    if (buffer)
    {
        std::copy(frustum.GetPlanes(), frustum.GetPlanes() + frustum.GetPlaneCount(), buffer->m_Planes);
        buffer->m_PlaneCount = frustum.GetPlaneCount();
        buffer->m_Shadows.resize(occluders);
        for (uint32_t i = 0; i < occluders; ++i)
            buffer->m_Shadows[i].Build(frustum.GetEye(), m_Data.GetOccluder(int(words[i])));
        // Set last, once planes and shadows both belong to this eye.
        buffer->m_Valid = true;
    }
    words += occluders;
    const uint32_t paths = *words++;
    for (uint32_t p = 0; p < paths; ++p)
    {
        const uint32_t gateCount = *words++;
        // A closed path is still stepped through: only the inner loops are skipped, while words
        // must advance past its runs to reach the next path.
        const bool open = IsPathOpen(words, gateCount);
        words += gateCount;
        const uint32_t objectCount = *words++;
        for (uint32_t i = 0; i < objectCount && open; ++i)
        {
            const uint32_t object = words[i];
            if (m_ObjectMarks[object] == m_Generation)
                continue;
            // Marked before the frustum test, so an object named by several paths is tested, and
            // added, at most once.
            m_ObjectMarks[object] = m_Generation;
            if (objects && BoxInsidePlanes(m_Data.GetObjectBox(int(object)), frustum.GetPlanes(), frustum.GetPlaneCount()))
                objects->Append(int(object));
        }
        words += objectCount;
        const uint32_t clusterCount = *words++;
        for (uint32_t i = 0; i < clusterCount && open; ++i)
        {
            const uint32_t cluster = words[i];
            if (m_ClusterMarks[cluster] == m_Generation)
                continue;
            m_ClusterMarks[cluster] = m_Generation;
            if (clusters)
                clusters->Append(int(cluster));
        }
        words += clusterCount;
    }
    // Paths name entries in any order; sorting gives ascending indices whichever path came first.
    if (objects)
        std::sort(objects->GetArray(), objects->GetArray() + objects->GetSize());
    if (clusters)
        std::sort(clusters->GetArray(), clusters->GetArray() + clusters->GetSize());
    return kOcclusionQueryOK;
}

bool OcclusionQuery::VisibleRegion(const OcclusionIndexList& clusters, OcclusionBox& out) const
{
    const int count = clusters.GetSize();
    if (count == 0 || m_Data.GetStatus() != kOcclusionDataOK)
        return false;
    // One box around all visible cells, so cells lying between them are covered too, even if not
    // visible themselves.
    out = m_Data.GetCellBox(clusters.GetArray()[0]);
    for (int i = 1; i < count; ++i)
    {
        const OcclusionBox cell = m_Data.GetCellBox(clusters.GetArray()[i]);
        out.min = {std::min(out.min.x, cell.min.x), std::min(out.min.y, cell.min.y), std::min(out.min.z, cell.min.z)};
        out.max = {std::max(out.max.x, cell.max.x), std::max(out.max.y, cell.max.y), std::max(out.max.z, cell.max.z)};
    }
    const OcclusionBox grid = m_Data.GetGridBox();
    const float infinity = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        // The grid ends here but the level may not, so a side at the grid's edge is opened to
        // infinity. In a grid from 0 to 40 with visible cells from 10 to 40, the region runs from
        // 10 to infinity: something at 55 counts, something at 5 does not.
        if (AxisValue(out.min, axis) <= AxisValue(grid.min, axis))
            SetAxisValue(out.min, axis, -infinity);
        if (AxisValue(out.max, axis) >= AxisValue(grid.max, axis))
            SetAxisValue(out.max, axis, infinity);
    }
    return true;
}

void OcclusionQuery::QueryLocalLights(OcclusionIndexList& lights, const OcclusionBox* lightBoxes, const OcclusionIndexList& clusters) const
{
    OcclusionBox region;
    if (!VisibleRegion(clusters, region))
    {
        // No visible clusters means no light can matter, so the whole list is dropped.
        lights.SetSize(0);
        return;
    }
    int kept = 0;
    int* array = lights.GetArray();
    // Filters the list in place and keeps its order. Writing never overtakes reading, because kept
    // is at most i. The entries are indices into lightBoxes.
    for (int i = 0; i < lights.GetSize(); ++i)
        if (BoxesOverlap(lightBoxes[array[i]], region))
            array[kept++] = array[i];
    lights.SetSize(kept);
}

void OcclusionQuery::QueryShadowCasters(void* scratch, const OcclusionVisibility& cameraVisibility, const OcclusionFrustum& casterFrustum,
                                        const Vector3f& directionToLight, const OcclusionBox* receiverBounds,
                                        const OcclusionBox* candidateBoxes, const OcclusionIndexList& candidates,
                                        OcclusionIndexList& staticCasters, OcclusionIndexList& dynamicCasters) const
{
    (void)scratch;
    staticCasters.SetSize(0);
    dynamicCasters.SetSize(0);
    OcclusionBox region;
    if (cameraVisibility.GetClusters() == nullptr || !VisibleRegion(*cameraVisibility.GetClusters(), region))
        return;
    // Narrows the region to where shadows can be received; if the two do not meet, both caster
    // lists stay empty.
    if (receiverBounds != nullptr)
    {
        region.min = {std::max(region.min.x, receiverBounds->min.x), std::max(region.min.y, receiverBounds->min.y),
                      std::max(region.min.z, receiverBounds->min.z)};
        region.max = {std::min(region.max.x, receiverBounds->max.x), std::min(region.max.y, receiverBounds->max.y),
                      std::min(region.max.z, receiverBounds->max.z)};
        if (region.min.x > region.max.x || region.min.y > region.max.y || region.min.z > region.max.z)
            return;
    }
    // Shadows fall away from the light.
    const Vector3f away = -directionToLight;

    const Plane* planes = casterFrustum.GetClipPlanes();
    const int planeCount = casterFrustum.GetClipPlaneCount();
    // A caster need not be visible itself: what counts is whether its box, swept away from the
    // light, reaches the visible region.
    auto casts = [&](const OcclusionBox& box) { return BoxInsidePlanes(box, planes, planeCount) && SweepReaches(box, away, region); };
    // Goes through every baked object, not the camera's visible list, since a hidden object can
    // still throw a shadow into view.
    for (int object = 0; object < m_Data.GetObjectCount(); ++object)
        if (casts(m_Data.GetObjectBox(object)))
            staticCasters.Append(object);
    for (int i = 0; i < candidates.GetSize(); ++i)
    {
        // The list's entries, not positions in it, index candidateBoxes and are what
        // dynamicCasters receives.
        const int candidate = candidates.GetArray()[i];
        if (casts(candidateBoxes[candidate]))
            dynamicCasters.Append(candidate);
    }
}
