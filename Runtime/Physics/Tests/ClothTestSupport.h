#pragma once
// Meshes and helpers the cloth tests share.

#include "TestSupport/PhysicsTestSupport.h"

#include "Foundation/Math/Vector2.h"

#include <vector>

class Cloth;
class InteractiveCloth;
class Mesh;

// How a grid's middle column of vertices is laid out.
enum GridSeam
{
    kNoSeam,        // every grid point once
    kSeam,          // the middle column twice, the right half's copy with other texture coordinates
    kAgreeingCopies // the middle column copied again at the end, the copies agreeing in everything
};

struct GridSpec
{
    int cells = 4;          // cells along each side
    float size = 1.0f;      // side length
    bool normals = true;
    GridSeam seam = kNoSeam;
    int topology = 0;       // triangles; lines make a mesh cloth cannot use
};

// A vertical sheet in the x-y plane hanging from y = 0 (rows go down), centred on x = 0, facing
// +Z, with texture coordinates (column, row) / cells.
Mesh* MakeGridMesh(const GridSpec& spec);
// The number of distinct positions of such a grid.
int GridPointCount(const GridSpec& spec);

class ClothTest : public PhysicsTest
{
protected:
    // An active game object at the position with an interactive cloth on the mesh.
    InteractiveCloth& MakeCloth(const char* name, Mesh* mesh, const Vector3f& position = {0, 0, 0});
    // Fixed steps as the player loop runs them: the cloth's fixed update, then the physics step.
    static void StepCloth(Cloth& cloth, int count = 1);
    static bool LoggedWarning(const std::string& message);
    static int CountLogged(const std::string& message);
};
