#pragma once
// Collision meshes from engine meshes: the positions and triangles extracted and welded, the
// Transform's scale baked in when asked, cooked into a stream and made into kit meshes. Cooking
// into a stream touches no scene and no SDK, so the loading thread may run it on a mesh it is
// reading; everything else runs on the main thread.

#include "Foundation/Math/Matrix4x4.h"

#include <cstdint>
#include <vector>

class KitStream;
class MemoryStream;
class Mesh;

// The mesh's positions and the 16-bit triangles of its triangle-list and strip sub-meshes (strips
// turned into lists, their degenerate triangles dropped), vertices of equal positions welded and
// the indices rewritten through `remap` (old vertex to new). False for a mesh without vertices
// (silently), for one that is not readable, holds another topology or indices beyond its vertices
// (each logged).
bool ExtractCollisionMeshData(Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices,
                              std::vector<uint16_t>& remap);

// Cooks the mesh, with the scale matrix baked into its points when the scale kind (the transform
// type bits) is not 0 (triangles turned round for a mirroring one), as a convex hull or a triangle
// mesh; true when the stream holds the cooked mesh.
bool CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind, KitStream& stream);
// The kit mesh (a KitConvexMesh or a KitTriangleMesh) cooked from the mesh; null when cooking
// failed or there is no SDK.
void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind);
// A new stream, owned by the caller, with the unscaled mesh cooked into it (empty when cooking
// failed).
MemoryStream* CookCollisionMeshToStream(Mesh& mesh, bool convex);
// The kit mesh of a cooked stream (read from its start), null (logged) for a stream that holds no
// valid one; and the release of kit meshes made here.
void* CreateCollisionMeshFromStream(bool convex, MemoryStream& stream);
void ReleaseCollisionMesh(bool convex, void* kitMesh);
