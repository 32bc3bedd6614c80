#pragma once

class Mesh;
class VBO;
class VertexChannelBinding;
struct Matrix4x4f;
struct Quaternionf;
struct Vector3f;

// Draws one sub-mesh through the mesh's shared vertex buffer for the channels the binding
// reads; an index past the last sub-mesh (a negative one too) draws the last. Nothing without
// a buffer or a sub-mesh.
void DrawMeshSubmesh(const VertexChannelBinding& channels, Mesh& mesh, int subMeshIndex);
// The same through a given buffer.
void DrawVBOSubmesh(VBO& vbo, Mesh& mesh, const VertexChannelBinding& channels, int subMeshIndex);

// Draws a mesh at once with the world matrix and its transform type: the view is the current
// camera's when there is one, else the device's own; sub-mesh -1 draws every sub-mesh in
// order. The device's view and world matrices are as they were afterwards.
void DrawMeshNow(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex, int transformType);
// The two forms scripts call: a matrix (transform type 1), or a position and rotation
// (transform type 0).
void DrawMeshNowWithMatrix(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex);
void DrawMeshNowWithPositionRotation(const VertexChannelBinding& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                                     int subMeshIndex);

// The render manager's current camera as DrawMeshNow needs it: its world-to-camera matrix, and
// false when there is no current camera. Installed by the camera module.
typedef bool (*CurrentCameraViewQuery)(Matrix4x4f& outView);
void SetCurrentCameraViewQuery(CurrentCameraViewQuery query);
CurrentCameraViewQuery GetCurrentCameraViewQuery();
