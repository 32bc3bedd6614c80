/*
 * Draws one terrain as a quadtree of patches, each a grid of 17 x 17 vertices whose sample spacing
 * doubles with every level. Prepare and Select mark which patches are drawn, Stitch splits patches
 * until neighbours differ by at most one level, and Submit queues a renderer per material pass;
 * the queued renderers later call RenderNode, which fills buffers just before drawing. Linked
 * terrains change each other's nodes while stitching, so all of them must be selected before the
 * first is stitched, and stitched before the first is submitted. A node's state is this frame's
 * choice and lastState the previous submission's; comparing them tells when vertex buffers move to
 * and from the free list.
 */
#include "Terrain/TerrainRenderer.h"

#include "Terrain/SplatMaterials.h"
#include "Terrain/TerrainData.h"

#include "Camera/Camera.h"
#include "Camera/RendererScene.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/FixedBlockPool.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/VBO.h"
#include "Meshes/Mesh.h"
#include "Meshes/TriangleStrips.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

namespace
{
// Shared by the node renderers of all terrains. QueueNode creates it on demand, so it may be null
// until a patch is queued and again after CleanupPool.
FixedBlockPool* gNodeRendererPool = nullptr;
const int kPoolBubbleSize = 64 * 1024;
constexpr float kPi = 3.14159265358979f;

// One strip for each value of the four-bit edge mask. An empty entry means not built yet.
std::array<std::vector<uint16_t>, 16>& SharedStrips()
{
    static std::array<std::vector<uint16_t>, 16> strips;
    return strips;
}

// Vertex number of column c (x) and row r (z) of a patch.
uint32_t V(int c, int r)
{
    // FillPatchVertices writes the vertices in this same order, z running fastest. Column 2, row 3
    // is vertex 3 + 17 * 2 = 37, and the last one is 288.
    return uint32_t(r + 17 * c);
}

// Appends a triangle given in (column, row) pairs with the winding of the interior triangles
// (clockwise in column-row terms), whichever way the mirrored table wound it.
void AddTriangle(std::vector<uint32_t>& out, std::array<int, 2> a, std::array<int, 2> b, std::array<int, 2> c)
{
    // The interior triangle (0,0), (0,1), (1,1) gives 0 * 1 - 1 * 1 = -1 and is kept. A mirrored
    // corner flips the sign, and swapping two vertices turns it back, so no stitched triangle
    // faces the other way.
    const int cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    if (cross > 0)
        std::swap(b, c);
    out.push_back(V(a[0], a[1]));
    out.push_back(V(b[0], b[1]));
    out.push_back(V(c[0], c[1]));
}

// A side's (across, along) coordinates in (column, row): across 0 is the outer line.
std::array<int, 2> SidePoint(int side, int across, int along)
{
    // Lets the edge loop be written once for all four sides. Across 1, along 5 is column 15, row 5
    // on the +x side, but column 5, row 15 on the +z side. The side numbers are also the bit
    // numbers of the edge mask and the order Neighbor uses.
    switch (side)
    {
    case 0: return {across, along};       // -x
    case 1: return {16 - across, along};  // +x
    case 2: return {along, 16 - across};  // +z
    default: return {along, across};      // -z
    }
}
} // namespace

// A set bit in the mask keeps that side at full resolution; a clear bit stitches it to a neighbour
// one level coarser, whose vertices meet only every second vertex here. Skipping the odd outer
// vertices makes both patches share the same edge segments, so no cracks open. Mask 15 has no
// stitched side and gives 16 * 16 * 2 = 512 triangles.
void TerrainRenderer::BuildPatchTriangles(int mask, std::vector<uint32_t>& out)
{
    out.clear();
    auto stitched = [mask](int side) { return (mask & (1 << side)) == 0; };
    // Stitched edges: the 12 quads between the corner blocks, only even outer vertices.
    for (int side = 0; side < 4; ++side)
        if (stitched(side))
            for (int k = 1; k <= 6; ++k)
            {
                // Three triangles cover two quads. With k = 1 they span rows 2 to 4, using outer
                // vertices 2 and 4 but not 3; k = 6 ends at row 14, where the corner block begins.
                const int r = 2 * k;
                AddTriangle(out, SidePoint(side, 1, r), SidePoint(side, 0, r), SidePoint(side, 1, r + 1));
                AddTriangle(out, SidePoint(side, 0, r), SidePoint(side, 0, r + 2), SidePoint(side, 1, r + 1));
                AddTriangle(out, SidePoint(side, 0, r + 2), SidePoint(side, 1, r + 2), SidePoint(side, 1, r + 1));
            }
    // Corner blocks, written for the -x/+z corner and mirrored: corner 0 (-x/+z), 1 (+x/+z),
    // 2 (-x/-z), 3 (+x/-z).
    for (int corner = 0; corner < 4; ++corner)
    {
        const int xSide = (corner & 1) != 0 ? 1 : 0;
        const int zSide = corner < 2 ? 2 : 3;
        const bool xStitched = stitched(xSide);
        const bool zStitched = stitched(zSide);
        // With both sides at full resolution the interior loop already covers this corner.
        if (!xStitched && !zStitched)
            continue;
        // Mirrors a point of the -x/+z corner into the current one: (1, 15) becomes (15, 15) in
        // corner 1 and (1, 1) in corner 2.
        auto P = [corner](int c, int r) -> std::array<int, 2> {
            return {(corner & 1) != 0 ? 16 - c : c, corner >= 2 ? 16 - r : r};
        };
        // Both outer edges drop their odd vertex here, (0, 15) and (1, 16), so the triangles fan
        // around the inner vertex (1, 15).
        if (xStitched && zStitched)
        {
            AddTriangle(out, P(0, 14), P(1, 15), P(1, 14));
            AddTriangle(out, P(1, 15), P(2, 16), P(2, 15));
            AddTriangle(out, P(0, 16), P(1, 15), P(0, 14));
            AddTriangle(out, P(2, 16), P(1, 15), P(0, 16));
        }
        else if (zStitched)
        {
            // Only the +z edge is coarse, so (1, 16) is left out while (0, 15) stays: the
            // full-resolution neighbour on the x side uses it.
            AddTriangle(out, P(0, 16), P(1, 15), P(0, 15));
            AddTriangle(out, P(1, 15), P(2, 16), P(2, 15));
            AddTriangle(out, P(2, 16), P(1, 15), P(0, 16));
        }
        else
        {
            // The opposite case: (0, 15) is left out and (1, 16) stays.
            AddTriangle(out, P(1, 15), P(1, 14), P(0, 14));
            AddTriangle(out, P(0, 16), P(1, 15), P(0, 14));
            AddTriangle(out, P(1, 15), P(0, 16), P(1, 16));
        }
    }
    // The interior leaves out the outer row or column of each stitched side.
    const int j0 = stitched(0) ? 1 : 0, j1 = stitched(1) ? 15 : 16;
    const int i0 = stitched(3) ? 1 : 0, i1 = stitched(2) ? 15 : 16;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
        {
            // Vertex d is at column j, row i; d + 1 is the next row and d + 17 the next column.
            // Both triangles share the diagonal from d to d + 18.
            const uint32_t d = uint32_t(i + 17 * j);
            out.insert(out.end(), {d, d + 1, d + 18, d, d + 18, d + 17});
        }
}

const std::vector<uint16_t>& TerrainRenderer::GetPatchStrip(int mask)
{
    // Built at first use and then shared by all patches with the same mask. The reference stays
    // good until CleanupShared empties the strip.
    std::vector<uint16_t>& strip = SharedStrips()[size_t(mask & 15)];
    if (strip.empty())
    {
        std::vector<uint32_t> triangles;
        BuildPatchTriangles(mask & 15, triangles);
        std::vector<uint32_t> strip32;
        Stripify(triangles.data(), triangles.size(), strip32);
        // Narrowing to 16 bits loses nothing, as the highest vertex number is 288.
        strip.assign(strip32.begin(), strip32.end());
    }
    return strip;
}

void TerrainRenderer::CleanupShared()
{
    // Swapping with an empty vector releases the memory, which clear would not promise. The
    // emptied strips are built again when next asked for.
    for (std::vector<uint16_t>& strip : SharedStrips())
        std::vector<uint16_t>().swap(strip);
    QuadTreeNodeRenderer::CleanupPool();
}

// Node renderers

void QuadTreeNodeRenderer::Render(int, const VertexChannelBinding& channels)
{
    // Both pointers are null once the terrain renderer was destroyed between queueing and drawing;
    // the queued entry then draws nothing.
    if (terrain != nullptr && node != nullptr)
        terrain->RenderNode(*node, channels, GetCustomProperties());
}

void QuadTreeNodeRenderer::Destroy()
{
    // The object was made with placement new in a pool block, so the destructor is called by hand
    // and the block goes back to the pool; a plain delete would not match that allocation.
    this->~QuadTreeNodeRenderer();
    gNodeRendererPool->Free(this);
}

void QuadTreeNodeRenderer::CleanupPool()
{
    ORBEL_DELETE(gNodeRendererPool, kMemTerrain);
    gNodeRendererPool = nullptr;
}

// The renderer

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Position(position), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex)
{
    m_SplatMaterials = ORBEL_NEW(SplatMaterials, kMemTerrain)(terrainData);
    BuildNodes();
}

TerrainRenderer::~TerrainRenderer()
{
    // Node renderers queued this frame and not drawn yet forget the nodes they point at.
    auto forget = [this](IntermediateRendererList& list) {
        SceneNode* nodes = list.GetNodes();
        for (int i = 0; i < list.GetCount(); ++i)
            if (auto* renderer = dynamic_cast<QuadTreeNodeRenderer*>(nodes[i].renderer))
                if (renderer->terrain == this)
                {
                    renderer->terrain = nullptr;
                    renderer->node = nullptr;
                }
    };
    if (Camera* camera = m_Camera.Resolve())
        forget(camera->GetIntermediateRenderers());
    if (RendererScene* scene = GetRendererScenePtr())
        forget(scene->GetIntermediateRenderers());
    m_SplatMaterials->Cleanup();
    ORBEL_DELETE(m_SplatMaterials, kMemTerrain);
    // Each node's buffer has to reach the free list first, because DeleteFreeBuffers deletes only
    // what is in that list.
    for (TerrainPatchNode& node : m_Nodes)
        GiveBack(node);
    DeleteFreeBuffers();
}

TerrainData* TerrainRenderer::GetTerrainData() const
{
    return m_TerrainData.Resolve();
}

// Nodes are stored level by level, finest first, each level row by row in z. With m_Levels = 2,
// level 0 takes indices 0 to 15, level 1 takes 16 to 19 and the root is 20. The root is therefore
// always the last element, which is why other methods start from m_Nodes.back().
int TerrainRenderer::NodeIndex(int x, int z, int level) const
{
    int offset = 0;
    for (int k = 0; k < level; ++k)
        offset += 1 << (2 * (m_Levels - k));
    return offset + x + z * (1 << (m_Levels - level));
}

void TerrainRenderer::BuildNodes()
{
    m_Nodes.clear();
    TerrainData* data = m_TerrainData.Resolve();
    // Without data, or with a heightmap smaller than one patch, the node list stays empty. The
    // methods that start from the root test for that before using it.
    if (data == nullptr || data->GetHeightmap().GetWidth() < Heightmap::kPatchSize)
    {
        m_Levels = 0;
        m_Scale = {0, 0, 0};
        return;
    }
    const Heightmap& heightmap = data->GetHeightmap();
    m_Scale = heightmap.GetScale();
    m_Levels = heightmap.GetLevels();
    m_Nodes.resize(size_t(Heightmap::PatchCountForLevels(m_Levels)));
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int n = 1 << (m_Levels - level);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
            {
                TerrainPatchNode& node = m_Nodes[size_t(NodeIndex(x, z, level))];
                node.x = x;
                node.z = z;
                node.level = level;
            }
    }
    RecomputeErrors();
    RecomputeBounds();
}

void TerrainRenderer::RecomputeErrors()
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    for (TerrainPatchNode& node : m_Nodes)
        node.maxError = data->GetHeightmap().GetPatchError(node.x, node.z, node.level);
}

void TerrainRenderer::RecomputeBounds()
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    for (TerrainPatchNode& node : m_Nodes)
    {
        // The heightmap gives bounds relative to the terrain; only the centre moves, since a
        // terrain has a position but no rotation here.
        const AABB local = data->GetHeightmap().GetPatchBounds(node.x, node.z, node.level);
        node.worldBounds = AABB{local.m_Center + m_Position, local.m_Extent};
    }
}

TerrainPatchNode* TerrainRenderer::Child(const TerrainPatchNode& node, int child)
{
    if (node.level == 0)
        return nullptr;
    // Bit 0 of the child number picks the x half and bit 1 the z half: child 3 of node (2, 1) is
    // node (5, 3) one level finer.
    return &m_Nodes[size_t(NodeIndex(2 * node.x + (child & 1), 2 * node.z + (child >> 1), node.level - 1))];
}

void TerrainRenderer::Prepare(Camera& camera, int maximumLOD, float pixelError, float basemapDistance)
{
    const float n = camera.GetNear();
    const float halfFov = camera.GetFov() * 0.5f / 360.0f * 2.0f * kPi;
    const float h = camera.GetPixelRect().height;
    // This reduces to h / (2 * pixelError * tan(halfFov)), the distance at which a height error of
    // one unit covers pixelError pixels. With a 90 degree field of view, 1000 pixels of height and
    // a pixelError of 5 it is 100, so a patch with an error of 0.5 is split when closer than 50
    // units.
    const float errorScale = (n / std::fabs(n * std::tan(halfFov))) / (2.0f * pixelError / h);
    Select(camera.GetPosition(), maximumLOD, errorScale, basemapDistance);
}

void TerrainRenderer::Select(const Vector3f& cameraPosition, int maximumLOD, float errorScale, float basemapDistance)
{
    // Level 0 is full detail, so a larger maximumLOD gives a coarser terrain. It is capped at the
    // root's level, and a negative value counts as 0.
    m_FinestLevel = maximumLOD >= 0 ? std::min(m_Levels, maximumLOD) : 0;
    m_CameraPosition = cameraPosition;
    m_ErrorScale = errorScale;
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    if (!m_Nodes.empty())
        SelectNode(m_Nodes.back());
}

bool TerrainRenderer::IsNear(const TerrainPatchNode& node) const
{
    return SqrDistancePointAABB(m_CameraPosition, node.worldBounds) < m_BasemapDistanceSquared;
}

void TerrainRenderer::HideBelow(TerrainPatchNode& node)
{
    for (int c = 0; c < 4; ++c)
        if (TerrainPatchNode* child = Child(node, c))
        {
            const bool wasHidden = child->state == kPatchHidden;
            child->state = kPatchHidden;
            // Everything below a hidden node is hidden too, so the descent can stop at a child
            // that already was. Code that changes states must keep this rule, or patches would be
            // left drawn under a drawn ancestor.
            if (!wasHidden)
                HideBelow(*child);
        }
}

void TerrainRenderer::SelectNode(TerrainPatchNode& node)
{
    const float d2 = SqrDistancePointAABB(m_CameraPosition, node.worldBounds);
    const float e = node.maxError * m_ErrorScale;
    // Compares squares to avoid a square root. An infinite error never passes the distance test,
    // so such a patch is split down to the finest level allowed.
    if (d2 > e * e || node.level == m_FinestLevel || node.level == 0)
    {
        node.state = kPatchDrawn;
        node.flags = uint8_t(d2 < m_BasemapDistanceSquared ? node.flags | kPatchNear : node.flags & ~kPatchNear);
        HideBelow(node);
        return;
    }
    node.state = kPatchSplit;
    for (int c = 0; c < 4; ++c)
        SelectNode(*Child(node, c));
}

// Top is +z, right +x, bottom -z and left -x. The pointers are borrowed, and null stands for an
// open border; they must be renewed before a neighbour is destroyed, since Stitch and Submit
// follow them.
void TerrainRenderer::SetNeighbors(TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom, TerrainRenderer* left)
{
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
    m_Left = left;
}

// Accepts coordinates one step outside this terrain and turns them into the facing patch of the
// linked one: with n = 4, x = 4 becomes x = 0 of the right neighbour. Returns null when there is
// no such terrain, level or patch.
TerrainPatchNode* TerrainRenderer::FindNode(int x, int z, int level)
{
    TerrainRenderer* owner = this;
    if (level < 0 || level > m_Levels)
        return nullptr;
    const int n = 1 << (m_Levels - level);
    if (x == -1)
    {
        owner = m_Left;
        x = n - 1;
    }
    else if (x == n)
    {
        owner = m_Right;
        x = 0;
    }
    else if (z == n)
    {
        owner = m_Top;
        z = 0;
    }
    else if (z == -1)
    {
        owner = m_Bottom;
        z = n - 1;
    }
    if (owner == nullptr || level > owner->m_Levels || owner->m_Nodes.empty())
        return nullptr;
    const int m = 1 << (owner->m_Levels - level);
    if (x < 0 || z < 0 || x >= m || z >= m)
        return nullptr;
    return &owner->m_Nodes[size_t(owner->NodeIndex(x, z, level))];
}

TerrainPatchNode* TerrainRenderer::Neighbor(const TerrainPatchNode& node, int side, TerrainRenderer** owner)
{
    static const int kDx[4] = {-1, 1, 0, 0};
    static const int kDz[4] = {0, 0, 1, -1};
    const int n = 1 << (m_Levels - node.level);
    const int x = node.x + kDx[side];
    const int z = node.z + kDz[side];
    TerrainRenderer* found = this;
    if (x < 0)
        found = m_Left;
    else if (x >= n)
        found = m_Right;
    else if (z >= n)
        found = m_Top;
    else if (z < 0)
        found = m_Bottom;
    if (owner != nullptr)
        *owner = found;
    return FindNode(x, z, node.level);
}

void TerrainRenderer::Stitch()
{
    if (m_Nodes.empty())
        return;
    // Every drawn node, reached from the root through the split ones.
    std::vector<TerrainPatchNode*> stack{&m_Nodes.back()};
    while (!stack.empty())
    {
        TerrainPatchNode* node = stack.back();
        stack.pop_back();
        if (node->state == kPatchSplit)
        {
            for (int c = 3; c >= 0; --c)
                stack.push_back(Child(*node, c));
        }
        else if (node->state == kPatchDrawn)
            StitchNode(*node);
    }
}

void TerrainRenderer::StitchNode(TerrainPatchNode& node)
{
    for (int side = 0; side < 4; ++side)
    {
        TerrainRenderer* owner = nullptr;
        TerrainPatchNode* p = Neighbor(node, side, &owner);
        // A drawn or split node of the same level needs nothing, since there the other patch is
        // equal or finer. A hidden one means a coarser patch covers that place.
        if (p == nullptr || p->state != kPatchHidden || p->level >= owner->m_Levels)
            continue;
        TerrainPatchNode& r = owner->m_Nodes[size_t(owner->NodeIndex(p->x / 2, p->z / 2, p->level + 1))];
        // The patch covering p is at least two levels coarser: draw p's parent.
        if (r.state == kPatchHidden)
            owner->ForceSplit(*owner, r);
    }
}

// Draws `node` by splitting its parent (and the parent's parent first when that is hidden too).
void TerrainRenderer::ForceSplit(TerrainRenderer& owner, TerrainPatchNode& node)
{
    if (node.level >= owner.m_Levels)
        return;
    TerrainPatchNode& q = owner.m_Nodes[size_t(owner.NodeIndex(node.x / 2, node.z / 2, node.level + 1))];
    // Works down from the drawn ancestor. To draw a level 1 node under a drawn level 3 patch, the
    // nested call splits level 3 into level 2 patches, and this one then splits the level 2
    // parent.
    if (q.state == kPatchHidden)
        ForceSplit(owner, q);
    if (q.state != kPatchDrawn)
        return;
    for (int c = 0; c < 4; ++c)
    {
        TerrainPatchNode& child = *owner.Child(q, c);
        child.state = kPatchDrawn;
        child.flags = uint8_t(owner.IsNear(child) ? child.flags | kPatchNear : child.flags & ~kPatchNear);
        owner.HideBelow(child);
    }
    // Marked split before the children are stitched, so that a nested call arriving at this parent
    // again finds it done. The new patches are finer than the one they replace and may now lie two
    // levels below their own neighbours, hence the stitching.
    q.state = kPatchSplit;
    for (int c = 0; c < 4; ++c)
        owner.StitchNode(*owner.Child(q, c));
}

void TerrainRenderer::Submit(Camera* camera, int layer, bool castShadows, Material* materialTemplate)
{
    m_Layer = layer;
    m_Camera = PPtr<Camera>(camera);
    m_CastShadows = castShadows;
    m_Passes = m_SplatMaterials->GetMaterials(materialTemplate, m_PassCount);
    m_BaseMaterial = m_SplatMaterials->GetSplatBaseMaterial(materialTemplate);
    if (!m_Nodes.empty())
        UpdateNode(m_Nodes.back());
}

void TerrainRenderer::UpdateNode(TerrainPatchNode& node)
{
    if (node.state == kPatchDrawn)
    {
        // A bit stays clear only where the neighbour of the same level is hidden, meaning a
        // coarser patch lies there. With one on the +x side alone the mask is 1 + 4 + 8 = 13. The
        // finer patch always does the adapting.
        int mask = 0;
        for (int side = 0; side < 4; ++side)
        {
            const TerrainPatchNode* p = Neighbor(node, side, nullptr);
            if (p == nullptr || p->state != kPatchHidden)
                mask |= 1 << side;
        }
        if (node.lastState != kPatchDrawn)
        {
            // Has to come before the flags are set, because GiveBack clears both rebuild flags.
            GiveBack(node);
            if (TerrainData* data = m_TerrainData.Resolve())
                node.localBounds = data->GetHeightmap().GetPatchBounds(node.x, node.z, node.level);
            node.flags |= kPatchRebuildVertices | kPatchRebuildIndices;
            node.edgeMask = mask;
        }
        else
        {
            // A patch whose error waits for a delayed recomputation is rebuilt every frame.
            if (std::isinf(node.maxError))
                node.flags |= kPatchRebuildVertices;
            if (mask != node.edgeMask)
            {
                node.flags |= kPatchRebuildIndices;
                node.edgeMask = mask;
            }
        }
        QueueNode(node);
        if (node.lastState == kPatchSplit)
            ReleaseBelow(node);
    }
    else if (node.state == kPatchSplit)
    {
        if (node.lastState == kPatchDrawn)
            GiveBack(node);
        for (int c = 0; c < 4; ++c)
            UpdateNode(*Child(node, c));
    }
    else
    {
        if (node.lastState == kPatchDrawn)
            GiveBack(node);
        else if (node.lastState == kPatchSplit)
            ReleaseBelow(node);
    }
    node.lastState = node.state;
}

void TerrainRenderer::ReleaseBelow(TerrainPatchNode& node)
{
    for (int c = 0; c < 4; ++c)
        if (TerrainPatchNode* child = Child(node, c))
        {
            // Goes by lastState, as state already holds the new choice. Only nodes that were drawn
            // own a buffer to return, and only below formerly split ones can there be more.
            const int last = child->lastState;
            if (last == kPatchDrawn)
                GiveBack(*child);
            child->lastState = kPatchHidden;
            if (last == kPatchSplit)
                ReleaseBelow(*child);
        }
}

void TerrainRenderer::QueueNode(TerrainPatchNode& node)
{
    RendererScene* scene = GetRendererScenePtr();
    Camera* camera = m_Camera.Resolve();
    if (camera == nullptr && scene == nullptr)
        return;
    IntermediateRendererList& list = camera != nullptr ? camera->GetIntermediateRenderers() : scene->GetIntermediateRenderers();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Translate(m_Position);
    const bool near = (node.flags & kPatchNear) != 0;
    // A near patch is queued once per splat pass, a distant one once with the base material. The
    // passes share the node's buffer: the first to draw fills it and clears the rebuild flags, and
    // the rest just draw.
    const int count = near ? m_PassCount : 1;
    for (int pass = 0; pass < count; ++pass)
    {
        Material* material = near ? m_Passes[pass] : m_BaseMaterial;
        if (gNodeRendererPool == nullptr)
            gNodeRendererPool = ORBEL_NEW(FixedBlockPool, kMemTerrain)(false, "QuadTreeNodeRenderer", int(sizeof(QuadTreeNodeRenderer)),
                                                                       kPoolBubbleSize, kMemTerrain);
        QuadTreeNodeRenderer* renderer = new (gNodeRendererPool->Allocate()) QuadTreeNodeRenderer();
        renderer->Setup(nullptr, 0);
        renderer->IntermediateRenderer::Setup(matrix, node.localBounds, PPtr<Material>(material), m_Layer, m_CastShadows, true);
        renderer->terrain = this;
        renderer->node = &node;
        renderer->SetLightmapIndex(m_LightmapIndex);
        list.Add(renderer, renderer->GetLayer());
    }
}

void TerrainRenderer::GiveBack(TerrainPatchNode& node)
{
    if (node.vbo != nullptr)
        m_FreeBuffers.push_back(node.vbo);
    node.vbo = nullptr;
    node.flags &= uint8_t(~(kPatchRebuildVertices | kPatchRebuildIndices));
}

VBO* TerrainRenderer::TakeBuffer()
{
    if (!m_FreeBuffers.empty())
    {
        // The buffer still holds another patch's vertices and strip, so the node taking it must
        // have both rebuild flags set.
        VBO* vbo = m_FreeBuffers.back();
        m_FreeBuffers.pop_back();
        return vbo;
    }
    return GetGfxDevice().CreateVBO();
}

void TerrainRenderer::DeleteFreeBuffers()
{
    for (VBO* vbo : m_FreeBuffers)
        GetGfxDevice().DeleteVBO(vbo);
    m_FreeBuffers.clear();
}

void TerrainRenderer::FillPatchVertices(int x, int z, int level, float* out) const
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
    {
        std::fill(out, out + kPatchVertices * 8, 0.0f);
        return;
    }
    const Heightmap& heightmap = data->GetHeightmap();
    const int step = 1 << level;
    const float du = heightmap.GetWidth() > 1 ? 1.0f / float(heightmap.GetWidth() - 1) : 0.0f;
    const float dv = heightmap.GetHeight() > 1 ? 1.0f / float(heightmap.GetHeight() - 1) : 0.0f;
    for (int xi = 0; xi < 17; ++xi)
        for (int zi = 0; zi < 17; ++zi)
        {
            // Level 2, x = 1, xi = 3 reads sample (16 + 3) * 4 = 76. Column 16 of a patch is the
            // same sample as column 0 of the next, so equal levels meet exactly.
            const int sx = (16 * x + xi) * step;
            const int sz = (16 * z + zi) * step;
            float* v = out + 8 * (zi + 17 * xi);
            const Vector3f normal = heightmap.GetNormal(sx, sz);
            v[0] = float(sx) * m_Scale.x;
            v[1] = heightmap.GetHeight(sx, sz);
            v[2] = float(sz) * m_Scale.z;
            v[3] = normal.x;
            v[4] = normal.y;
            v[5] = normal.z;
            v[6] = float(sx) * du;
            v[7] = float(sz) * dv;
        }
}

void TerrainRenderer::RenderNode(TerrainPatchNode& node, const VertexChannelBinding& channels, const MaterialPropertyBlock* properties)
{
    if (node.vbo == nullptr)
    {
        node.vbo = TakeBuffer();
        // The rebuild flags stay set when no buffer can be had, so a later draw tries again from
        // the start.
        if (node.vbo == nullptr)
            return;
    }
    if ((node.flags & kPatchRebuildVertices) != 0)
    {
        std::vector<float> vertices(size_t(kPatchVertices) * 8);
        FillPatchVertices(node.x, node.z, node.level, vertices.data());
        VertexBufferData layout;
        // The offsets are in bytes and follow the eight floats FillPatchVertices writes: position
        // at 0, normal at 12, texture coordinate at 24.
        layout.channels[kVertexChannelPosition] = {0, 0, kChannelFormatFloat, 3};
        layout.channels[kVertexChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        // Both texture coordinates read the same two floats.
        layout.channels[kVertexChannelTexCoord0] = {0, 24, kChannelFormatFloat, 2};
        layout.channels[kVertexChannelTexCoord1] = {0, 24, kChannelFormatFloat, 2};
        layout.streams[0].channelMask = kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTexCoord0 | kVertexChannelMaskTexCoord1;
        layout.streams[0].stride = kVertexStride;
        layout.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
        layout.bufferSize = uint32_t(vertices.size() * sizeof(float));
        layout.vertexCount = kPatchVertices;
        node.vbo->SetVertexData(layout);
        if (TerrainData* data = m_TerrainData.Resolve())
            node.localBounds = data->GetHeightmap().GetPatchBounds(node.x, node.z, node.level);
        node.firstVertex = 0;
        node.vertexCount = kPatchVertices;
        node.flags &= uint8_t(~kPatchRebuildVertices);
    }
    if ((node.flags & kPatchRebuildIndices) != 0)
    {
        const std::vector<uint16_t>& strip = GetPatchStrip(node.edgeMask);
        node.vbo->SetIndexData(strip.data(), uint32_t(strip.size()));
        node.firstIndexByte = 0;
        node.indexCount = int(strip.size());
        node.topology = kTopologyTriangleStrip;
        node.flags &= uint8_t(~kPatchRebuildIndices);
    }
    if (properties != nullptr)
        SetMaterialProperties(GetGfxDevice(), *properties);
    node.vbo->DrawRange(channels, uint32_t(node.firstIndexByte), uint32_t(node.indexCount), node.topology, uint32_t(node.firstVertex),
                        uint32_t(node.vertexCount));
}

void TerrainRenderer::Reload()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        // Buffers are handed back before BuildNodes discards the nodes holding the only pointers
        // to them. They stay in the free list for the new nodes.
        GiveBack(node);
        node.state = kPatchHidden;
        node.lastState = kPatchHidden;
    }
    m_SplatMaterials->Cleanup();
    ORBEL_DELETE(m_SplatMaterials, kMemTerrain);
    m_SplatMaterials = ORBEL_NEW(SplatMaterials, kMemTerrain)(m_TerrainData);
    BuildNodes();
}

void TerrainRenderer::ReloadRegion(const HeightmapRegion& region)
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr || m_Nodes.empty())
        return;
    const Heightmap& heightmap = data->GetHeightmap();
    // A vertex's normal reads the samples beside it, so the vertices one sample outside the
    // block change too: those on samples x0 - 1 ... x1 (and the same in z).
    const int first[2] = {region.x0 - 1, region.z0 - 1};
    const int last[2] = {region.x1, region.z1};
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int span = 16 << level;
        const int count = 1 << (m_Levels - level);
        // Patch p covers samples p x span ... (p + 1) x span.
        int low[2], high[2];
        for (int a = 0; a < 2; ++a)
        {
            // A sample on a shared border belongs to two patches, hence the - 1. With x0 = 17, x1
            // = 20 and a span of 16, first is 16 and last is 20: low is 15 / 16 = 0 and high is 20
            // / 16 = 1, so patch 0, which ends on sample 16, is included.
            low[a] = std::max(0, first[a] <= 0 ? 0 : (first[a] - 1) / span);
            // The test for a negative last is needed because integer division rounds towards zero:
            // -1 / 16 would give patch 0 rather than none.
            high[a] = std::min(count - 1, last[a] < 0 ? -1 : last[a] / span);
        }
        for (int pz = low[1]; pz <= high[1]; ++pz)
            for (int px = low[0]; px <= high[0]; ++px)
            {
                TerrainPatchNode& node = m_Nodes[size_t(NodeIndex(px, pz, level))];
                node.maxError = heightmap.GetPatchError(px, pz, level);
                node.localBounds = heightmap.GetPatchBounds(px, pz, level);
                node.worldBounds = AABB{node.localBounds.m_Center + m_Position, node.localBounds.m_Extent};
                // Only vertices are marked, since the index strip depends on the edge mask and not
                // on heights.
                node.flags |= kPatchRebuildVertices;
            }
    }
}

void TerrainRenderer::Unload()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        GiveBack(node);
        // A patch that stays drawn counts as unchanged in UpdateNode and would not be marked
        // there, so the flags are set here, after GiveBack has cleared them. The next RenderNode
        // then fills a new buffer.
        node.flags |= kPatchRebuildVertices | kPatchRebuildIndices;
    }
    DeleteFreeBuffers();
}
