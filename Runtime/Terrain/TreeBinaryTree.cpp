/*
 * Keeps a terrain's trees in a binary tree split by vertical planes, and sorts them for a camera
 * into meshes and billboards. Build puts all instance indices into the root and splits it, while
 * Insert adds the newest instance to a leaf. Walk then sends trees to the renderer's mesh list or
 * the near billboards, or draws a whole far leaf as one batch. A batch is made on first need,
 * re-indexed when the camera changes sides and destroyed when its leaf gains a tree. Leaves hold
 * indices into the database's instances, so they only fit while those keep their order.
 */
#include "Terrain/TreeBinaryTree.h"

#include "Terrain/TreeDatabase.h"
#include "Terrain/TreeImposter.h"
#include "Terrain/TreeRenderer.h"

#include "Camera/IntermediateRenderer.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Shaders/Material.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by SortRegion's result: an entry points from the leaf towards the camera's side, the
// column giving x and the row giving z. Region 4, over the leaf itself, has no direction.
const Vector3f kRegionDirections[9] = {{-1, 0, 1}, {0, 0, 1}, {1, 0, 1}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
constexpr int kInsideRegion = 4;

// Squared distance from the camera to the box across x and z only.
float HorizontalSqrDistance(const AABB& box, const Vector3f& camera)
{
    float sum = 0.0f;
    for (int axis : {0, 2})
    {
        const float c = axis == 0 ? box.m_Center.x : box.m_Center.z, e = axis == 0 ? box.m_Extent.x : box.m_Extent.z;
        const float p = axis == 0 ? camera.x : camera.z;
        const float outside = p < c - e ? c - e - p : (p > c + e ? p - c - e : 0.0f);
        sum += outside * outside;
    }
    return sum;
}

void Enclose(AABBMinMax& box, const AABB& add)
{
    const Vector3f lo = add.GetMin(), hi = add.GetMax();
    box.m_Min = {std::min(box.m_Min.x, lo.x), std::min(box.m_Min.y, lo.y), std::min(box.m_Min.z, lo.z)};
    box.m_Max = {std::max(box.m_Max.x, hi.x), std::max(box.m_Max.y, hi.y), std::max(box.m_Max.z, hi.z)};
}

// Writes two triangles per slot in the order of the slots, which is the order the quads are drawn
// in. Indices have 16 bits, so slots must stay below 16384: slot 16383 uses 65532 to 65535, and
// the next one would wrap to 0.
void WriteQuadIndices(Mesh& mesh, const std::vector<int>& slots)
{
    std::vector<uint16_t> indices;
    indices.reserve(slots.size() * 6);
    for (int slot : slots)
    {
        const uint16_t b = uint16_t(4 * slot);
        indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)});
    }
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kTopologyTriangles, Mesh::kIndices16Bit);
}

uint8_t RoundedByte(float c)
{
    return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

TreeBinaryTree::~TreeBinaryTree()
{
    DestroyBatch();
}

void TreeBinaryTree::DestroyBatch()
{
    // The node owns its batch. The state goes back with it, so that Walk builds a new mesh when
    // the leaf is next drawn as a batch.
    DeleteObjectNow(batch);
    batch = nullptr;
    batchState = kNoMesh;
}

Vector3f TreeBinaryTree::WorldPosition(const TreeInstance& tree, const Vector3f& terrainPosition, const Vector3f& terrainSize)
{
    return terrainPosition + Vector3f{tree.position.x * terrainSize.x, tree.position.y * terrainSize.y, tree.position.z * terrainSize.z};
}

AABB TreeBinaryTree::TreeBox(const TreeInstance& tree, const TreePrototypeData& prototype, const Vector3f& position)
{
    const AABB& b = prototype.bounds;
    return AABB{position + Vector3f{tree.widthScale * b.m_Center.x, tree.heightScale * b.m_Center.y, tree.widthScale * b.m_Center.z},
                Vector3f{tree.widthScale * b.m_Extent.x, tree.heightScale * b.m_Extent.y, tree.widthScale * b.m_Extent.z}};
}

int TreeBinaryTree::SortRegion(const AABB& bounds, const Vector3f& camera)
{
    // Column 0 to 2 by x, plus row 0, 3 or 6 from +z to -z. For a box from 8 to 12, a camera at
    // (20, 0) has column 2 and row 6: region 8. A camera exactly on the upper edge counts as
    // inside, one on the lower edge as outside.
    const int column = camera.x > bounds.m_Center.x + bounds.m_Extent.x ? 2 : (camera.x > bounds.m_Center.x - bounds.m_Extent.x ? 1 : 0);
    const int row = camera.z > bounds.m_Center.z + bounds.m_Extent.z ? 0 : (camera.z > bounds.m_Center.z - bounds.m_Extent.z ? 3 : 6);
    return column + row;
}

void TreeBinaryTree::ComputeBounds(const Vector3f& terrainPosition, const Vector3f& terrainSize)
{
    const std::vector<TreeInstance>& instances = database->GetInstances();
    const std::vector<TreePrototypeData>& prototypes = database->GetPrototypeData();
    if (trees.empty())
        return;
    const Vector3f first = WorldPosition(instances[size_t(trees[0])], terrainPosition, terrainSize);
    AABBMinMax box{first, first};
    for (int index : trees)
    {
        const TreeInstance& tree = instances[size_t(index)];
        if (tree.index < 0 || tree.index >= int(prototypes.size()))
            continue;
        Enclose(box, TreeBox(tree, prototypes[size_t(tree.index)], WorldPosition(tree, terrainPosition, terrainSize)));
    }
    bounds = box.ToAABB();
}

void TreeBinaryTree::RebuildPrototypeList()
{
    const std::vector<TreeInstance>& instances = database->GetInstances();
    std::vector<bool> used(database->GetPrototypeData().size(), false);
    for (int index : trees)
    {
        const int prototype = instances[size_t(index)].index;
        if (prototype >= 0 && prototype < int(used.size()))
            used[size_t(prototype)] = true;
    }
    prototypesUsed.clear();
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i])
            prototypesUsed.push_back(int(i));
}

std::unique_ptr<TreeBinaryTree> TreeBinaryTree::Build(const TreeDatabase& database, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                                                      int leafLimit)
{
    auto root = std::make_unique<TreeBinaryTree>(database);
    root->trees.resize(database.GetInstances().size());
    for (size_t i = 0; i < root->trees.size(); ++i)
        root->trees[i] = int(i);
    root->Split(terrainPosition, terrainSize, leafLimit);
    return root;
}

void TreeBinaryTree::Split(const Vector3f& terrainPosition, const Vector3f& terrainSize, int leafLimit)
{
    // Done before the node may turn into an inner one: Walk tests the bounds of inner nodes too,
    // and the children compute their own.
    ComputeBounds(terrainPosition, terrainSize);
    RebuildPrototypeList();
    if (int(trees.size()) <= leafLimit)
        return;
    const std::vector<TreeInstance>& instances = database->GetInstances();
    const Vector3f first = WorldPosition(instances[size_t(trees[0])], terrainPosition, terrainSize);
    AABBMinMax positions{first, first};
    for (int index : trees)
        Enclose(positions, AABB{WorldPosition(instances[size_t(index)], terrainPosition, terrainSize), {0, 0, 0}});
    // Measured on positions, without the trees' size, since the bounds would be wide even for
    // trees on one spot, and those can't be parted.
    const AABB spread = positions.ToAABB();
    if (std::fabs(spread.m_Extent.x) < 0.000001f && std::fabs(spread.m_Extent.z) < 0.000001f)
        return;
    const Vector3f normal = spread.m_Extent.x > spread.m_Extent.z ? Vector3f{1, 0, 0} : Vector3f{0, 0, 1};
    // Points with a larger coordinate than the centre get a positive distance and go left; a point
    // on the plane goes right. Insert has to test the same way, or a new tree would land in the
    // wrong leaf.
    splitPlane = Plane{normal, -Dot(normal, spread.m_Center)};
    std::vector<int> leftTrees, rightTrees;
    for (int index : trees)
        (GetPointDistance(splitPlane, WorldPosition(instances[size_t(index)], terrainPosition, terrainSize)) > 0.0f ? leftTrees : rightTrees)
            .push_back(index);
    if (leftTrees.empty() || rightTrees.empty())
        return;
    trees.clear();
    prototypesUsed.clear();
    left = std::make_unique<TreeBinaryTree>(*database);
    left->trees = std::move(leftTrees);
    right = std::make_unique<TreeBinaryTree>(*database);
    right->trees = std::move(rightTrees);
    left->Split(terrainPosition, terrainSize, leafLimit);
    right->Split(terrainPosition, terrainSize, leafLimit);
}

bool TreeBinaryTree::Insert(TreeBinaryTree& root, const Vector3f& terrainPosition, const Vector3f& terrainSize, int leafLimit)
{
    const std::vector<TreeInstance>& instances = root.database->GetInstances();
    const std::vector<TreePrototypeData>& prototypes = root.database->GetPrototypeData();
    if (instances.empty())
        return false;
    // The new tree must already be the last instance. Insert adds just that one, so it is called
    // once per appended tree.
    const int newest = int(instances.size()) - 1;
    const TreeInstance& tree = instances.back();
    const Vector3f position = WorldPosition(tree, terrainPosition, terrainSize);
    const bool known = tree.index >= 0 && tree.index < int(prototypes.size());
    const AABB box = known ? TreeBox(tree, prototypes[size_t(tree.index)], position) : AABB{position, {0, 0, 0}};
    auto grow = [&](TreeBinaryTree& node) {
        AABBMinMax merged{node.bounds.GetMin(), node.bounds.GetMax()};
        Enclose(merged, box);
        node.bounds = merged.ToAABB();
    };
    TreeBinaryTree* node = &root;
    while (!node->IsLeaf())
    {
        grow(*node);
        node = GetPointDistance(node->splitPlane, position) > 0.0f ? node->left.get() : node->right.get();
    }
    // The batch lacks the new tree's quad, so it has to go, and -1 matches no region.
    node->sortedRegion = -1;
    if (node->batch != nullptr)
        node->DestroyBatch();
    if (node->trees.empty())
    {
        node->trees.push_back(newest);
        node->ComputeBounds(terrainPosition, terrainSize);
        node->RebuildPrototypeList();
        return true;
    }
    // Leaves may fill to twice Split's limit before false is returned: with 500, the 1000th tree
    // fits and the 1001st doesn't. The leaf isn't split here, and the nodes above have already
    // grown by then, even if the tree is refused.
    if (int(node->trees.size()) >= 2 * leafLimit)
        return false;
    grow(*node);
    node->trees.push_back(newest);
    node->RebuildPrototypeList();
    return true;
}

void TreeBinaryTree::Walk(TreeRenderer& renderer, TreeBinaryTree* node, const Plane planes[6], std::vector<int>& billboards,
                          const Vector3f& camera)
{
    if (node == nullptr)
        return;
    const float d2 = HorizontalSqrDistance(node->bounds, camera);
    if (d2 > renderer.GetSquaredTreeDistance())
        return;
    if (!TestPlanesAABB(node->bounds, planes))
    {
        renderer.MeshTrees().insert(renderer.MeshTrees().end(), node->trees.begin(), node->trees.end());
        return;
    }
    if (!node->IsLeaf())
    {
        // A positive distance puts the camera on the left child's side, so the right child is
        // farther and goes first. Farther leaves thus enter the lists before nearer ones.
        const bool rightIsFar = GetPointDistance(node->splitPlane, camera) > 0.0f;
        Walk(renderer, rightIsFar ? node->right.get() : node->left.get(), planes, billboards, camera);
        Walk(renderer, rightIsFar ? node->left.get() : node->right.get(), planes, billboards, camera);
        return;
    }
    const std::vector<TreeInstance>& instances = node->database->GetInstances();
    if (d2 > renderer.GetSquaredMeshLimit())
    {
        node->wantedRegion = SortRegion(node->bounds, camera);
        if (node->batchState == kNoMesh || node->batch == nullptr)
        {
            node->batch = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
            node->batch->SetName("tree billboard");
            node->batch->SetHideFlags(4);
            // Built without indices; a region of -1 differs from any wanted one, so Reindex below
            // always writes them for a new mesh.
            FillBillboardMesh(renderer, *node->batch, node->trees, false);
            node->sortedRegion = -1;
        }
        node->batchState = kInUse;
        renderer.LeafList().push_back(node);
        if (node->wantedRegion != node->sortedRegion)
            node->Reindex(node->wantedRegion);
        return;
    }
    const std::vector<TreePrototypeData>& prototypes = node->database->GetPrototypeData();
    for (int index : node->trees)
    {
        const TreeInstance& tree = instances[size_t(index)];
        // A squared distance, like both limits it is compared with. Walk only reads it, so it must
        // be filled for this camera beforehand.
        const float s = tree.temporaryDistance;
        if (s >= renderer.GetSquaredTreeDistance())
            continue;
        // A billboard needs a known prototype, a distance past the mesh limit and a box in view;
        // every other tree of the leaf that is in range goes to the mesh list.
        bool inside = false;
        if (s > renderer.GetSquaredMeshLimit() && tree.index >= 0 && tree.index < int(prototypes.size()))
        {
            const Vector3f position = WorldPosition(tree, renderer.GetTerrainPosition(), renderer.GetTerrainSize());
            inside = TestPlanesAABB(TreeBox(tree, prototypes[size_t(tree.index)], position), planes);
        }
        (inside ? billboards : renderer.MeshTrees()).push_back(index);
    }
}

void TreeBinaryTree::Reindex(int region)
{
    sortedRegion = region;
    std::vector<int> slots(trees.size());
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = int(i);
    if (region != kInsideRegion)
    {
        const std::vector<TreeInstance>& instances = database->GetInstances();
        // The direction points to the camera, so ascending keys put the farthest tree first. In
        // region 7, (0, 0, -1), trees at z 0.9 and 0.8 get -0.9 and -0.8, and the one at 0.9 is
        // drawn first. Equal keys keep their order through the stable sort.
        const Vector3f direction = kRegionDirections[region];
        std::vector<float> keys(trees.size());
        for (size_t i = 0; i < trees.size(); ++i)
            keys[i] = Dot(direction, instances[size_t(trees[i])].position);
        std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    }
    if (batch != nullptr)
        WriteQuadIndices(*batch, slots);
}

void TreeBinaryTree::FillBillboardMesh(const TreeRenderer& renderer, Mesh& mesh, const std::vector<int>& list, bool buildIndices)
{
    const std::vector<TreeInstance>& instances = renderer.GetDatabase()->GetInstances();
    const std::vector<TreePrototypeData>& prototypes = renderer.GetDatabase()->GetPrototypeData();
    const TreeImposter* imposter = renderer.GetImposter();
    const size_t count = list.size() * 4;
    std::vector<Vector3f> positions(count);
    std::vector<ColorRGBA32> colors(count);
    std::vector<Vector2f> uv0(count), uv1(count);
    AABBMinMax box = AABBMinMax::Empty();
    for (size_t slot = 0; slot < list.size(); ++slot)
    {
        const TreeInstance& tree = instances[size_t(list[slot])];
        // A skipped tree keeps its four vertices, all alike, so its quad covers nothing and slot
        // numbers still match the list.
        if (tree.index < 0 || tree.index >= int(prototypes.size()))
            continue;
        const TreePrototypeData& p = prototypes[size_t(tree.index)];
        const Vector3f base = WorldPosition(tree, renderer.GetTerrainPosition(), renderer.GetTerrainSize());
        float u0 = 0.0f, w = 1.0f;
        if (imposter != nullptr && imposter->IsValid() && tree.index < int(imposter->GetPrototypeCount()))
        {
            u0 = imposter->GetRectangle(tree.index).x;
            w = imposter->GetRectangle(tree.index).z;
        }
        // D is the larger of height and width, and B and T, the parts below and above the base,
        // add up to it. With height and visible height 4 and width 6: D = 6, B = 1, T = 5. With
        // width 1.9: D = 4, B = 0, T = 4.
        const float D = std::max(p.treeHeight, p.treeWidth);
        const float B = (p.treeHeight - p.treeVisibleHeight) + 0.5f * (D - p.treeHeight);
        const float T = p.treeVisibleHeight + 0.5f * (D - p.treeHeight);
        const ColorRGBA32 color{RoundedByte(tree.color.r / 255.0f * (tree.lightmapColor.r / 255.0f)),
                                RoundedByte(tree.color.g / 255.0f * (tree.lightmapColor.g / 255.0f)),
                                RoundedByte(tree.color.b / 255.0f * (tree.lightmapColor.b / 255.0f)),
                                RoundedByte(tree.color.a / 255.0f * (tree.lightmapColor.a / 255.0f))};
        const float across = 0.5f * tree.widthScale * p.treeWidth;
        const float halfD = 0.5f * tree.widthScale * D;
        const Vector2f texture[4] = {{u0, -halfD}, {u0 + w, -halfD}, {u0, halfD}, {u0 + w, halfD}};
        const Vector2f corner[4] = {{-across, -tree.heightScale * B}, {across, -tree.heightScale * B}, {-across, tree.heightScale * T},
                                    {across, tree.heightScale * T}};
        // All four vertices stand at the tree's base, and the second uv set holds their offsets,
        // so spreading the quad out is left to the shader.
        for (size_t k = 0; k < 4; ++k)
        {
            positions[slot * 4 + k] = base;
            colors[slot * 4 + k] = color;
            uv0[slot * 4 + k] = texture[k];
            uv1[slot * 4 + k] = corner[k];
        }
        Enclose(box, AABB{{base.x, base.y + tree.heightScale * (p.treeVisibleHeight - 0.5f * p.treeHeight), base.z},
                          {across, 0.5f * tree.heightScale * p.treeHeight, across}});
    }
    mesh.Clear(false);
    mesh.SetVertices(positions.data(), uint32_t(count));
    mesh.SetColors32(colors.data(), uint32_t(count));
    mesh.SetUv(0, uv0.data(), uint32_t(count));
    mesh.SetUv(1, uv1.data(), uint32_t(count));
    // Leaf batches pass false and get their indices from Reindex; with true the quads follow the
    // order of the list, so any sorting has to be done before the call.
    if (buildIndices)
    {
        std::vector<int> slots(list.size());
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i] = int(i);
        WriteQuadIndices(mesh, slots);
    }
    // Set by hand, since bounds taken from the vertices would only cover the trees' bases. A list
    // without a drawable tree gets a box of size 0.
    mesh.SetBounds(box.IsEmpty() ? AABB{{0, 0, 0}, {0, 0, 0}} : box.ToAABB());
}

void TreeBinaryTree::DrawBillboardMesh(Mesh& mesh, Material* material, int layer, Camera& camera, const TreeRenderer& renderer)
{
    // The vertices are already in world space, so the mesh is drawn without a transform.
    Matrix4x4f identity;
    identity.SetIdentity();
    MeshIntermediateRenderer* queued = DrawMeshIntermediate(identity, &mesh, PPtr<Material>(material), layer, true, true, 0, &camera);
    if (queued != nullptr)
        queued->SetPropertyBlock(renderer.GetPropertyBlock());
}
