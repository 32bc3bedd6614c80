#pragma once
// The spatial tree of a terrain's trees for billboards: leaves of at most a few hundred trees,
// split across x or z. A leaf wholly beyond the mesh distance is drawn as one batch mesh of
// camera-facing quads sorted back to front for the camera's side of the leaf; nearer trees that
// need a billboard are packed into one mesh each frame.

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class Material;
class Mesh;
class TreeDatabase;
class TreeRenderer;
struct TreeInstance;
struct TreePrototypeData;

// A quad's 32-byte vertex: position, colour, the imposter texture coordinate and the corner's
// offset from the tree's foot (across, up).
struct TreeBillboardVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(TreeBillboardVertex) == 32, "the billboard vertex is 32 bytes");

struct TreeBinaryTree
{
    enum { kNoMesh = 0, kInUse = 1, kStale = -1 };
    static constexpr int kLeafLimit = 500;

    explicit TreeBinaryTree(const TreeDatabase& database) : database(&database) {}
    ~TreeBinaryTree();
    TreeBinaryTree(const TreeBinaryTree&) = delete;
    TreeBinaryTree& operator=(const TreeBinaryTree&) = delete;

    const TreeDatabase* database;
    std::vector<int> trees;
    AABB bounds{{0, 0, 0}, {0, 0, 0}};
    Mesh* batch = nullptr;
    int sortedRegion = -1;
    int wantedRegion = -1;
    int batchState = kNoMesh;
    Plane splitPlane{{0, 0, 0}, 0};
    std::vector<int> prototypesUsed;
    std::unique_ptr<TreeBinaryTree> left;
    std::unique_ptr<TreeBinaryTree> right;

    bool IsLeaf() const { return left == nullptr && right == nullptr; }
    void DestroyBatch();

    // A new root holding every instance, split recursively at the leaf limit.
    static std::unique_ptr<TreeBinaryTree> Build(const TreeDatabase& database, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                                                 int leafLimit);
    // Adds the last instance; false when the leaf it belongs to is full (2 x limit trees or more).
    static bool Insert(TreeBinaryTree& root, const Vector3f& terrainPosition, const Vector3f& terrainSize, int leafLimit);
    // Classifies the leaves and trees for one frame: batches to the renderer's leaf list, trees
    // to its mesh-tree list or to `billboards`.
    static void Walk(TreeRenderer& renderer, TreeBinaryTree* node, const Plane planes[6], std::vector<int>& billboards,
                     const Vector3f& cameraPosition);
    // One quad per listed tree; with `buildIndices` also the quads' indices in list order.
    static void FillBillboardMesh(const TreeRenderer& renderer, Mesh& mesh, const std::vector<int>& list, bool buildIndices);
    static void DrawBillboardMesh(Mesh& mesh, Material* material, int layer, Camera& camera, const TreeRenderer& renderer);

    // The region of the camera about a leaf's bounds: column (0..2) + row (0, 3, 6).
    static int SortRegion(const AABB& bounds, const Vector3f& camera);
    // A tree's world position and box.
    static Vector3f WorldPosition(const TreeInstance& tree, const Vector3f& terrainPosition, const Vector3f& terrainSize);
    static AABB TreeBox(const TreeInstance& tree, const TreePrototypeData& prototype, const Vector3f& position);

private:
    void Split(const Vector3f& terrainPosition, const Vector3f& terrainSize, int leafLimit);
    void ComputeBounds(const Vector3f& terrainPosition, const Vector3f& terrainSize);
    void RebuildPrototypeList();
    void Reindex(int region);
};
