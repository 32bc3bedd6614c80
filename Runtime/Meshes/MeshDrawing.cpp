/*
 * Draws meshes through their vertex buffers, one sub-mesh at a time. The matrix form and the
 * position and rotation form both end in DrawMeshNow, which saves the device's matrices, sets its
 * own, draws through DrawMeshSubmesh and DrawVBOSubmesh and then puts the saved ones back. The
 * camera's view comes from a callback kept in a file-wide pointer, so it has an effect only on
 * draws made after it is installed.
 */
#include "Meshes/MeshDrawing.h"

#include "Meshes/Mesh.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/VBO.h"

#include <algorithm>

namespace
{
// Null until a query is installed; DrawMeshNow then draws with the view the device already has.
CurrentCameraViewQuery gCurrentCameraView = nullptr;
}

void DrawMeshSubmesh(const VertexChannelBinding& channels, Mesh& mesh, int subMeshIndex)
{
    if (VBO* vbo = mesh.GetSharedVBO(channels.sourceMask))
        DrawVBOSubmesh(*vbo, mesh, channels, subMeshIndex);
}

void DrawVBOSubmesh(VBO& vbo, Mesh& mesh, const VertexChannelBinding& channels, int subMeshIndex)
{
    // A buffer whose mesh has no sub-mesh has no range to draw.
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    // The unsigned cast turns -1 into 4294967295, so the minimum picks the last sub-mesh: with 3
    // sub-meshes, both -1 and 7 give 2.
    const uint32_t index = std::min(uint32_t(subMeshIndex), count - 1);
    const SubMesh& subMesh = mesh.GetSubMesh(index);
    vbo.DrawRange(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex, subMesh.vertexCount);
}

void DrawMeshNow(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex, int transformType)
{
    GfxDevice* current = GetGfxDeviceUnchecked();
    if (!current)
        return;
    GfxDevice& device = *current;
    // Both matrices are read before either is set, or the restore at the end would bring back this
    // draw's own values.
    Matrix4x4f savedView, savedWorld;
    device.GetViewMatrix(savedView);
    device.GetWorldMatrix(savedWorld);
    Matrix4x4f cameraView;
    if (gCurrentCameraView && gCurrentCameraView(cameraView))
        device.SetViewMatrix(cameraView);
    device.SetWorldMatrixAndType(matrix, transformType);
    if (subMeshIndex == -1)
    {
        const int count = int(mesh.GetSubMeshCount());
        for (int i = 0; i < count; ++i)
            DrawMeshSubmesh(channels, mesh, i);
    }
    else
        DrawMeshSubmesh(channels, mesh, subMeshIndex);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshNowWithMatrix(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    DrawMeshNow(channels, mesh, matrix, subMeshIndex, 1);
}

void DrawMeshNowWithPositionRotation(const VertexChannelBinding& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                                     int subMeshIndex)
{
    Matrix4x4f matrix;
    matrix.MakePositionRotation(position, rotation);
    DrawMeshNow(channels, mesh, matrix, subMeshIndex, 0);
}

void SetCurrentCameraViewQuery(CurrentCameraViewQuery query) { gCurrentCameraView = query; }
CurrentCameraViewQuery GetCurrentCameraViewQuery() { return gCurrentCameraView; }
