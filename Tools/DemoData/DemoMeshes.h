#pragma once

#include <vector>

class Mesh;

// The demo's meshes, each made from code with the mesh's own editing operations; the caller owns
// the new mesh (made from code, readable).
struct DemoMeshRecipe
{
    const char* name;
    Mesh* (*build)();
};

// The ground strip (100 long, 10 deep, its top at y 0, one triangle strip, stored compressed at
// level 1), the unit box
// (24 vertices, 12 triangles), the wheel (a cylinder of radius 0.5 and width 0.25 around
// the z axis, 24 sides with caps), the rider's skinned body and the billboard (a unit quad in x and
// y facing -z, u along x and v up y), in the order they are stored.
const std::vector<DemoMeshRecipe>& GetDemoMeshRecipes();

Mesh* BuildDemoGroundMesh();
Mesh* BuildDemoBoxMesh();
// The walker's body: the built-in capsule's shape (2 high, 1 across).
Mesh* BuildDemoWalkerCapsuleMesh();
Mesh* BuildDemoWheelMesh();
// The rider's body: the unit box in four slices along x, skinned to two bones at x = -0.25 and
// 0.25 of its own space (bind poses the inverse translations), and one blend shape that leans
// its top forward.
Mesh* BuildDemoRiderBodyMesh();
Mesh* BuildDemoBillboardMesh();
const char* const kDemoRiderBodyBlendShape = "Lean";
const float kDemoRiderBodyBoneX[2] = {-0.25f, 0.25f};

// The engine's built-in meshes, stored in the built-in resources under their table IDs, which
// primitive shapes take: "Cube" (the unit box), "Sphere" (radius 0.5), "Capsule" (radius 0.5,
// 2 high along y), "Cylinder" (radius 0.5, 2 high along y, with caps), "Plane" (10 x 10 in x
// and z facing up, 10 x 10 cells) and "Quad" (1 x 1 in x and y facing -z).
struct DemoBuiltinMeshRecipe
{
    const char* name;
    int builtinLocalID;
    Mesh* (*build)();
};
const std::vector<DemoBuiltinMeshRecipe>& GetDemoBuiltinMeshRecipes();
