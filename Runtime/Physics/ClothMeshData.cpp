// The mesh data of a cloth: its lists built from a mesh, the kit cloth mesh cooked from them, the
// kit's descriptions pointing at them, and the take-up of torn vertices.
#include "Physics/Cloth.h"

#include "Physics/Kit/ClothKit.h"
#include "Physics/MemoryStream.h"
#include "Physics/MeshCooking.h"
#include "Physics/PhysicsModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Meshes/Mesh.h"
#include "Scene/Transform.h"
#include "VertexData/VertexData.h"

#include <cstring>

namespace
{
// Indices are 16-bit: no cloth has more simulated or drawn vertices.
const uint32_t kMaxClothVertices = 65536;

// The list ends up drawnCount long: the first entries come from the mesh, the rest hold default
// values until a tear fills them. The copy does not check its destination, so copied must not
// exceed drawnCount; CopyClothDrawnAttributes meets this because the drawn list has at least as
// much room as there are render vertices.
template<class T>
void CopyAttribute(std::vector<T>& list, size_t drawnCount, const std::vector<T>& source, size_t copied)
{
    list.assign(drawnCount, T());
    std::copy(source.begin(), source.begin() + std::min(copied, source.size()), list.begin());
}

// A vector of length 1e-5 or less becomes zero rather than being divided by its length, so a
// degenerate tangent cannot turn into infinities or NaNs.
Vector3f RotatedUnit(const Matrix4x4f& rotation, const Vector3f& v)
{
    const Vector3f r = rotation.MultiplyVector3(v);
    const float length = Magnitude(r);
    return length > 1e-5f ? r / length : Vector3f{0.0f, 0.0f, 0.0f};
}
} // namespace

namespace
{
// The drawn attributes a mesh has, read once.
struct ClothMeshAttributes
{
    // An empty list means the mesh lacks that channel; the split test and the attribute copy both
    // rely on this.
    std::vector<Vector2f> uv0, uv1;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector4f> tangents;
};

// Each list is sized before its getter runs, since the getter receives just a raw pointer to write
// through.
void ReadClothMeshAttributes(Mesh& mesh, uint32_t channels, uint32_t meshVertices, ClothMeshAttributes& a)
{
    if (channels & kVertexChannelMaskTexCoord0)
    {
        a.uv0.resize(meshVertices);
        mesh.GetUv(0, a.uv0.data());
    }
    if (channels & kVertexChannelMaskTexCoord1)
    {
        a.uv1.resize(meshVertices);
        mesh.GetUv(1, a.uv1.data());
    }
    if (channels & kVertexChannelMaskColor)
    {
        a.colors.resize(meshVertices);
        mesh.GetColors32(a.colors.data());
    }
    if (channels & kVertexChannelMaskTangent)
    {
        a.tangents.resize(meshVertices);
        mesh.GetTangents(a.tangents.data());
    }
}

// The simulation lists can be drawn as they are only when the first simulated vertices are the
// mesh's first vertices and every later vertex repeats the attributes of the vertex it welded into.
bool ClothDrawsSplit(const ClothMeshData& d, const ClothMeshAttributes& a, uint32_t meshVertices, uint32_t simulationVertices)
{
    bool split = false;
    // With four mesh vertices, the weld map {0, 1, 0, 2} splits at i = 2, because simulated vertex
    // 2 is not mesh vertex 2. The map {0, 1, 2, 0} passes that test, and the layout then depends
    // on vertex 3 having the same texture coordinates and colour as vertex 0. A difference in
    // tangents alone does not split.
    for (uint32_t i = 0; i < meshVertices && !split; ++i)
    {
        const uint32_t k = d.weldMap[i];
        if (i < simulationVertices)
        {
            split = k != i;
            continue;
        }
        split = (!a.uv0.empty() && !(a.uv0[i] == a.uv0[k])) || (!a.uv1.empty() && !(a.uv1[i] == a.uv1[k])) ||
                (!a.colors.empty() && !(a.colors[i] == a.colors[k]));
    }
    return split;
}

// Room for the simulated lists (factor times the welded mesh, for tearing) and, when the cloth is
// drawn split, for the drawn lists with the mesh's own triangles.
void SizeClothLists(ClothMeshData& d, Mesh& mesh, size_t factor, uint32_t meshVertices, uint32_t simulationVertices)
{
    // The resize keeps the extracted positions at the front and adds spare room behind them. 1000
    // vertices with factor 2 get 2000 places; 40000 would get 80000 and are capped at 65536, the
    // range of a 16-bit index. The index list is not capped, as its length is not itself an index.
    d.simulationPositions.resize(std::min<size_t>(simulationVertices * factor, kMaxClothVertices));
    d.simulationNormals.assign(d.simulationPositions.size(), Vector3f{0.0f, 0.0f, 0.0f});
    d.simulationIndices.resize(d.simulationIndexCount * factor, 0);
    // Parent indices serve just to trace torn vertices. An empty list makes FillMeshDataDesc leave
    // the parent fields of the kit's description alone.
    if (factor >= 2)
        d.parentIndices.assign(d.simulationPositions.size(), 0);
    else
        d.parentIndices.clear();

    if (d.split)
    {
        MeshIndexList triangles;
        mesh.GetTriangles(triangles);
        d.renderIndexCount = uint32_t(triangles.size());
        // Spare room is added for the simulated triangles, not the render ones, because what
        // tearing adds is counted in simulated corners and vertices. A cube of 24 mesh vertices
        // welded to 8, with factor 2, gets 24 + 8 = 32 render places and 16 simulated ones.
        d.renderIndices.assign(d.renderIndexCount + d.simulationIndexCount * (factor - 1), 0);
        for (size_t i = 0; i < triangles.size(); ++i)
            d.renderIndices[i] = uint16_t(triangles[i]);
        d.renderVertexCount = meshVertices;
        const size_t renderRoom = std::min<size_t>(meshVertices + simulationVertices * (factor - 1), kMaxClothVertices);
        d.renderPositions.assign(renderRoom, Vector3f{0.0f, 0.0f, 0.0f});
        d.renderNormals.assign(renderRoom, Vector3f{0.0f, 0.0f, 0.0f});
    }
    else
    {
        // In the shared layout the render counts mirror the simulation counts, so the renderer can
        // read renderVertexCount and renderIndexCount without asking which layout is in use.
        d.renderPositions.clear();
        d.renderNormals.clear();
        d.renderIndices.clear();
        d.renderVertexCount = d.simulationVertexCount;
        d.renderIndexCount = d.simulationIndexCount;
    }
}

// The drawn list of an attribute the mesh has; an attribute it lacks leaves the list empty.
template<class T>
void CopyAttributeOrClear(std::vector<T>& list, size_t drawnCount, const std::vector<T>& source, size_t copied)
{
    if (!source.empty())
        CopyAttribute(list, drawnCount, source, copied);
    else
        list.clear();
}

void CopyClothDrawnAttributes(ClothMeshData& d, const ClothMeshAttributes& a)
{
    // The drawn list depends on the split flag and on its final size, so this has to run after
    // SizeClothLists. Giving the attributes the same length matters later: the renderer accepts a
    // channel when its list is as long as the drawn positions.
    const size_t drawn = d.DrawnPositions().size();
    const size_t copied = d.renderVertexCount;
    CopyAttributeOrClear(d.uv0, drawn, a.uv0, copied);
    CopyAttributeOrClear(d.uv1, drawn, a.uv1, copied);
    CopyAttributeOrClear(d.colors, drawn, a.colors, copied);
    CopyAttributeOrClear(d.tangents, drawn, a.tangents, copied);
}

// The simulated positions, normals and the drawn tangents moved into world space.
void PlaceClothInWorld(ClothMeshData& d, Transform& transform, bool hasNormals, uint32_t simulationVertices)
{
    // Positions take the full matrix, scale included; normals and tangents take the one without
    // scale, so that scaling does not change their length or bend their direction. The tangent's w
    // is a sign rather than a direction and passes through unchanged.
    const Matrix4x4f toWorld = transform.GetLocalToWorldMatrix();
    const Matrix4x4f rotation = transform.GetLocalToWorldMatrixNoScale();
    for (uint32_t i = 0; i < simulationVertices; ++i)
        d.simulationPositions[i] = toWorld.MultiplyPoint3(d.simulationPositions[i]);
    if (hasNormals)
        for (uint32_t i = 0; i < simulationVertices; ++i)
            d.simulationNormals[i] = rotation.MultiplyVector3(d.simulationNormals[i]);
    for (uint32_t i = 0; i < d.renderVertexCount && i < d.tangents.size(); ++i)
    {
        const Vector4f& t = d.tangents[i];
        const Vector3f r = RotatedUnit(rotation, {t.x, t.y, t.z});
        d.tangents[i] = {r.x, r.y, r.z, t.w};
    }
}
} // namespace

// Builds the lists in a fixed order: extract and weld, choose the layout, size the lists, then
// fill normals and attributes, and place them in the world last. Each step reads what the one
// before it left, such as the split flag that decides which lists SizeClothLists makes.
bool Cloth::SetupMeshData(bool transformToWorld, bool simulationOnly, int capacityFactor)
{
    ClothMeshData& d = m_Data;
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
        return false;
    const uint32_t meshVertices = mesh->GetVertexCount();
    // Checked before the lists are touched. With at most 65536 vertices the highest index is
    // 65535, which is what makes the later casts to uint16_t lossless.
    if (meshVertices > kMaxClothVertices)
    {
        ErrorStringObject("A cloth mesh can have at most 65536 vertices.", GetInstanceID());
        return false;
    }
    if (!ExtractCollisionMeshData(*mesh, d.simulationPositions, d.simulationIndices, d.weldMap))
        return false;
    // Nothing welded: every mesh vertex stands for itself.
    if (d.weldMap.size() != meshVertices)
    {
        d.weldMap.resize(meshVertices);
        for (uint32_t i = 0; i < meshVertices; ++i)
            d.weldMap[i] = uint16_t(i);
    }
    const uint32_t simulationVertices = uint32_t(d.simulationPositions.size());
    d.simulationVertexCount = simulationVertices;
    d.simulationIndexCount = uint32_t(d.simulationIndices.size());
    // SizeClothLists computes factor - 1 in an unsigned type, so a factor of 0 would wrap to a
    // huge size.
    if (capacityFactor < 1)
        capacityFactor = 1;

    const uint32_t channels = mesh->GetAvailableChannels();
    ClothMeshAttributes attributes;
    if (!simulationOnly)
    {
        ReadClothMeshAttributes(*mesh, channels, meshVertices, attributes);
        // The test needs the complete weld map, so the map is dropped only afterwards. In the
        // shared layout an empty map then tells the normal copy below that the first mesh vertices
        // are the simulated ones.
        d.split = ClothDrawsSplit(d, attributes, meshVertices, simulationVertices);
        if (!d.split)
            d.weldMap.clear();
    }
    else
        d.split = false;
    SizeClothLists(d, *mesh, size_t(capacityFactor), meshVertices, simulationVertices);

    const bool hasNormals = (channels & kVertexChannelMaskNormal) != 0;
    if (!hasNormals)
        WarningStringObject("Cloth simulation requires normals!", GetInstanceID());
    else
    {
        // Through the weld map the last mesh vertex written wins: with {0, 1, 0}, simulated vertex
        // 0 keeps normals[2], not an average. Without normals in the mesh the list stays at the
        // zeros set by SizeClothLists.
        std::vector<Vector3f> normals(meshVertices);
        mesh->GetNormals(normals.data());
        if (d.weldMap.empty())
            std::copy(normals.begin(), normals.begin() + simulationVertices, d.simulationNormals.begin());
        else
            for (uint32_t k = 0; k < meshVertices; ++k)
                d.simulationNormals[d.weldMap[k]] = normals[k];
    }
    if (!simulationOnly)
        CopyClothDrawnAttributes(d, attributes);

    if (transformToWorld)
    {
        if (Transform* transform = GetComponent<Transform>())
            PlaceClothInWorld(d, *transform, hasNormals, simulationVertices);
        // The renderer takes the initial state on its first draw.
        d.kitVertexCount = d.simulationVertexCount;
    }
    return true;
}

// Cooks just the vertices and triangles in use, not the spare room behind them, so SetupMeshData
// has to come first. The result is null when there is no SDK or the cooking fails.
KitClothMesh* Cloth::CookClothMesh(bool tearable)
{
    KitClothMeshDesc desc;
    desc.numVertices = m_Data.simulationVertexCount;
    desc.numTriangles = m_Data.simulationIndexCount / 3;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = m_Data.simulationPositions.data();
    desc.triangles = m_Data.simulationIndices.data();
    desc.flags = kKitClothMesh16BitIndices | (tearable ? uint32_t(kKitClothMeshTearable) : 0u);
    MemoryStream stream(nullptr, 0);
    KitSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || !KitCookClothMesh(desc, stream))
    {
        ErrorStringObject("Failed cooking cloth", GetInstanceID());
        return nullptr;
    }
    return sdk->CreateClothMesh(stream);
}

// The kit receives raw pointers into m_Data and the addresses of its counters. While a kit cloth
// uses them, these lists must not be resized or reassigned, as a reallocation would leave the kit
// writing to freed memory. The maxima are the full list sizes, spare room included.
void Cloth::FillMeshDataDesc(KitClothMeshData& desc)
{
    ClothMeshData& d = m_Data;
    desc.positions = d.simulationPositions.data();
    desc.maxVertices = uint32_t(d.simulationPositions.size());
    desc.numVertices = &d.kitVertexCount;
    desc.normals = d.simulationNormals.empty() ? nullptr : d.simulationNormals.data();
    desc.indices = d.simulationIndices.data();
    desc.maxIndices = uint32_t(d.simulationIndices.size());
    desc.numIndices = &d.kitIndexCount;
    if (!d.parentIndices.empty())
    {
        desc.parentIndices = d.parentIndices.data();
        desc.maxParentIndices = uint32_t(d.parentIndices.size());
        desc.numParentIndices = &d.kitParentCount;
    }
}

void Cloth::FillClothDesc(KitClothDesc& desc, bool tearable)
{
    FillMeshDataDesc(desc.meshData);
    GameObject* gameObject = GetGameObjectPtr();
    desc.collisionGroup = uint16_t(gameObject != nullptr ? gameObject->GetLayer() : 0);
    // May be null after a failed cooking, which is logged in CookClothMesh.
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    // Starts from the flags already in the description and sets or clears just the four bits the
    // settings control, so other bits keep their value. Zero stiffness or damping switches the
    // feature off instead of passing it on with a zero strength.
    uint32_t flags = desc.flags;
    flags = m_BendingStiffness > 0.0f ? (flags | kKitClothBending) : (flags & ~uint32_t(kKitClothBending));
    flags = m_Damping > 0.0f ? (flags | kKitClothDamping) : (flags & ~uint32_t(kKitClothDamping));
    flags = m_UseGravity ? (flags | kKitClothGravity) : (flags & ~uint32_t(kKitClothGravity));
    flags = m_SelfCollision ? (flags | kKitClothSelfCollision) : (flags & ~uint32_t(kKitClothSelfCollision));
    desc.flags = flags;
}

// Takes up what the kit wrote: first the torn vertices, then the render positions, then the
// triangles. The simulation counts still hold the previous state on entry, and the difference from
// the kit counts tells what is new.
void Cloth::ProcessMeshData()
{
    ClothMeshData& d = m_Data;
    const bool tore = d.kitVertexCount > d.simulationVertexCount;
    if (tore)
    {
        const uint32_t added = d.kitVertexCount - d.simulationVertexCount;
        // New vertices look like the vertex they were torn from. In the split layout each gets a
        // render vertex of its own after the mesh's, copying the first render vertex of its parent.
        const uint32_t base = d.split ? uint32_t(d.weldMap.size()) : d.simulationVertexCount;
        for (uint32_t k = 0; k < added; ++k)
        {
            const uint32_t vertex = d.simulationVertexCount + k;
            const uint32_t parent = vertex < d.parentIndices.size() ? d.parentIndices[vertex] : vertex;
            uint32_t source = parent;
            if (d.split)
            {
                // Entry r of the weld map belongs to render vertex r, so appending one entry per
                // torn vertex keeps the map in step with target.
                d.weldMap.push_back(uint16_t(vertex));
                for (uint32_t r = 0; r < base; ++r)
                    if (d.weldMap[r] == parent)
                    {
                        source = r;
                        break;
                    }
            }
            const uint32_t target = base + k;
            // The checks skip attributes the mesh lacks and vertices beyond the room that was set
            // aside.
            auto copy = [&](auto& list) {
                if (!list.empty() && target < list.size() && source < list.size())
                    list[target] = list[source];
            };
            copy(d.uv0);
            copy(d.uv1);
            copy(d.colors);
            copy(d.tangents);
        }
        // Moved on only after the loop, which numbers the new vertices from the old count.
        d.simulationVertexCount = d.kitVertexCount;
        d.renderVertexCount += added;
    }
    if (d.split)
    {
        const size_t count = std::min(d.weldMap.size(), d.renderPositions.size());
        for (size_t i = 0; i < count; ++i)
        {
            d.renderPositions[i] = d.simulationPositions[d.weldMap[i]];
            d.renderNormals[i] = d.simulationNormals[d.weldMap[i]];
        }
        // A tear hands triangle corners to new simulated vertices: the render triangles, laid out
        // like the simulated ones, follow with the render vertex of the new vertex.
        if (tore && d.renderIndexCount == d.simulationIndexCount)
            for (uint32_t i = 0; i < d.renderIndexCount; ++i)
            {
                const uint16_t vertex = d.simulationIndices[i];
                // A corner that still matches is kept, because several render vertices can stand
                // for one simulated vertex and a new search could pick one with other texture
                // coordinates. If render vertex 7 stands for 5 and the kit now names 100 there,
                // the search from the back finds the entry just appended, such as 120.
                if (d.renderIndices[i] < d.weldMap.size() && d.weldMap[d.renderIndices[i]] == vertex)
                    continue;
                for (size_t r = d.weldMap.size(); r-- > 0;)
                    if (d.weldMap[r] == vertex)
                    {
                        d.renderIndices[i] = uint16_t(r);
                        break;
                    }
            }
        if (d.kitIndexCount > d.simulationIndexCount)
        {
            // The kit's new triangles name simulated vertices: each becomes the render vertex that
            // stands for it last in the weld map (a torn vertex's own).
            const uint32_t added = d.kitIndexCount - d.simulationIndexCount;
            // Going from 300 to 306 indices, entries 300 to 305 are translated and appended, as
            // far as renderIndices has room. The old simulationIndexCount is the read offset, so
            // it is updated after the loop.
            for (uint32_t i = 0; i < added && d.renderIndexCount < d.renderIndices.size(); ++i)
            {
                const uint16_t vertex = d.simulationIndices[d.simulationIndexCount + i];
                uint16_t render = vertex;
                for (size_t r = d.weldMap.size(); r-- > 0;)
                    if (d.weldMap[r] == vertex)
                    {
                        render = uint16_t(r);
                        break;
                    }
                d.renderIndices[d.renderIndexCount++] = render;
            }
            d.simulationIndexCount = d.kitIndexCount;
        }
    }
    else if (d.kitIndexCount > d.simulationIndexCount)
        d.simulationIndexCount = d.renderIndexCount = d.kitIndexCount;
}
