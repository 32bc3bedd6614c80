#pragma once

class Mesh;
class VBO;
class VertexChannelBinding;

// Draws one sub-mesh through the mesh's shared vertex buffer for the channels the binding
// reads; an index past the last sub-mesh draws the last. Nothing without a buffer or sub-mesh.
void DrawMeshSubmesh(const VertexChannelBinding& channels, Mesh& mesh, int subMeshIndex);
// The same through a given buffer.
void DrawVBOSubmesh(VBO& vbo, Mesh& mesh, const VertexChannelBinding& channels, int subMeshIndex);
