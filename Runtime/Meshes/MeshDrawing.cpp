#include "Meshes/MeshDrawing.h"

#include "Meshes/Mesh.h"

#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/VBO.h"

void DrawMeshSubmesh(const VertexChannelBinding& channels, Mesh& mesh, int subMeshIndex)
{
    if (VBO* vbo = mesh.GetSharedVBO(channels.sourceMask))
        DrawVBOSubmesh(*vbo, mesh, channels, subMeshIndex);
}

void DrawVBOSubmesh(VBO& vbo, Mesh& mesh, const VertexChannelBinding& channels, int subMeshIndex)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    const uint32_t index = subMeshIndex < 0 ? 0u : (uint32_t(subMeshIndex) >= count ? count - 1 : uint32_t(subMeshIndex));
    const SubMesh& subMesh = mesh.GetSubMesh(index);
    vbo.DrawRange(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex, subMesh.vertexCount);
}
