#pragma once

// Merging the geometry of several meshes, each placed by its own matrix, into one target mesh:
// the vertices (every channel, the skin and the bind poses) and the triangles of one sub-mesh
// per input. Scripts combine meshes through CombineMeshes; static batching calls the two halves
// apart.

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector4.h"
#include "Foundation/Utilities/dynamic_array.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;
    int32_t subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f().SetIdentity();
    // Scale x, scale y, offset x, offset y of the second texture coordinates.
    Vector4f lightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    // Where the input's vertices start in the target, read only when the caller asks for it.
    int32_t vertexOffset = 0;
};

typedef dynamic_array<CombineInstance> CombineInstances;

// An instance takes part when it has a mesh with vertices and names one of its sub-meshes.
bool IsUsableCombineInstance(const CombineInstance& instance);

// Checks that every mesh and the target allow access and that the target is not among the
// inputs (an error, nothing changed), warns of null instances and bad sub-mesh indices (which
// are skipped), then combines vertices and triangles and recomputes the target's bounds.
bool CombineMeshes(const CombineInstances& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices);

// Replaces the target's vertices, skin, bind poses and bone name hashes with those of the usable
// instances, in order, and names it. False, with an error naming the target and the target left
// as it was, when the vertices would be more than 16-bit indices address.
bool CombineMeshVertices(const CombineInstances& instances, const char* name, Mesh& target, bool useMatrices);

// Replaces the target's sub-meshes with the instances' triangles: all in one sub-mesh when
// merging, else one sub-mesh per instance (empty for an instance without a mesh). Each input's
// vertices start at the sum of the vertex counts before it, or at its own vertexOffset with
// useStoredOffsets. Inputs placed by a mirroring matrix have their winding turned around. False,
// with an error naming the target and the target left as it was, when an index would reach past
// the target's vertices.
bool CombineMeshIndices(const CombineInstances& instances, Mesh& target, bool mergeSubMeshes, bool useStoredOffsets);
