#pragma once
// Native side of the scripts' drawing outside the renderers: Graphics' queued and immediate mesh
// draws, blits, render targets and vertex lights, GeometryUtility's planes, and GL's vertices,
// matrices, clears and device switches. What draws or binds reaches the current graphics device
// and does nothing without one.
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Utilities/dynamic_array.h"
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/PPtr.h"

class Camera;
class Material;
class Mesh;
class RenderTexture;
class Texture;
struct AABB;
struct ColorRGBAf;
struct Rectf;
struct ScriptingRenderBuffer;
struct Vector2f;

// The records the managed DrawMesh overloads build, field for field.
struct ScriptDrawMeshTRArguments
{
    int layer;
    int submeshIndex;
    Quaternionf rotation;
    Vector3f position;
    int castShadows;
    int receiveShadows;
};

struct ScriptDrawMeshMatrixArguments
{
    int layer;
    int submeshIndex;
    Matrix4x4f matrix;
    int castShadows;
    int receiveShadows;
};

// The managed DrawTexture record holds object references: its fields are read at the offsets the
// runtime gives them.
struct ScriptDrawTextureArguments;

// ---- Graphics
// The property block (a managed MaterialPropertyBlock or null) is copied into the queued renderer.
void ScriptGraphics_DrawMeshTR(const ScriptDrawMeshTRArguments* arguments, ScriptingObjectPtr properties, PPtr<Material> material, Mesh* mesh,
                               Camera* camera);
void ScriptGraphics_DrawMeshMatrix(const ScriptDrawMeshMatrixArguments* arguments, ScriptingObjectPtr properties, PPtr<Material> material,
                                   Mesh* mesh, Camera* camera);
void ScriptGraphics_DrawMeshNowPositionRotation(ScriptingObjectPtr mesh, const Vector3f* position, const Quaternionf* rotation, int materialIndex);
void ScriptGraphics_DrawMeshNowMatrix(ScriptingObjectPtr mesh, const Matrix4x4f* matrix, int materialIndex);
void ScriptGraphics_DrawProcedural(int topology, int vertexCount, int instanceCount);
// A null buffer draws with no argument buffer (which the draw refuses).
void ScriptGraphics_DrawProceduralIndirect(int topology, ScriptingObjectPtr buffer, int argsOffset);
// "DrawGUITexture: texture is null" for a null or destroyed texture; the GUI's texture drawing
// itself is not part of the player yet, so nothing is drawn.
void ScriptGraphics_DrawTexture(const ScriptDrawTextureArguments* arguments);
void ScriptGraphics_Blit(Texture* source, RenderTexture* destination);
void ScriptGraphics_BlitMaterial(ScriptingObjectPtr source, ScriptingObjectPtr destination, Material* material, int pass, bool setTarget);
void ScriptGraphics_BlitMultiTap(ScriptingObjectPtr source, ScriptingObjectPtr destination, Material* material, const dynamic_array<Vector2f>& offsets);
void ScriptGraphics_SetRenderTarget(RenderTexture* texture, int mipLevel, int face);
void ScriptGraphics_SetRenderTargetBuffer(const ScriptingRenderBuffer* color, const ScriptingRenderBuffer* depth);
void ScriptGraphics_SetRenderTargetBuffers(ScriptingArrayPtr colors, const ScriptingRenderBuffer* depth);
void ScriptGraphics_GetActiveColorBuffer(ScriptingRenderBuffer* buffer);
void ScriptGraphics_GetActiveDepthBuffer(ScriptingRenderBuffer* buffer);
void ScriptGraphics_ClearRandomWriteTargets();
void ScriptGraphics_SetRandomWriteTargetTexture(int index, RenderTexture* texture);
void ScriptGraphics_SetRandomWriteTargetBuffer(int index, ScriptingObjectPtr buffer);
// A null array raises NullReferenceException "(null)".
void ScriptGraphics_SetupVertexLights(ScriptingArrayPtr lights);

// ---- GeometryUtility
void ScriptGeometryUtility_ExtractPlanes(ScriptingArrayPtr planes, const Matrix4x4f* worldToProjection);
bool ScriptGeometryUtility_TestPlanesAABB(const dynamic_array<Plane>& planes, const AABB* bounds);

// ---- GL: immediate primitives
void ScriptGL_Vertex3(float x, float y, float z);
void ScriptGL_Vertex(const Vector3f* vertex);
void ScriptGL_Color(const ColorRGBAf* color);
void ScriptGL_TexCoord(float x, float y, float z);
void ScriptGL_TexCoord(const Vector3f* coord);
void ScriptGL_TexCoord2(float x, float y);
void ScriptGL_MultiTexCoord(int unit, float x, float y, float z);
void ScriptGL_MultiTexCoord2(int unit, float x, float y);
void ScriptGL_MultiTexCoordVector(int unit, const Vector3f* coord);
// The script mode (1 lines, 4 triangles, 5 strip, 7 quads) as the device's primitive kind, -1
// for any other mode.
int ScriptGLModeToImmediateKind(int mode);
// A mode outside the table raises OrbelException "Invalid mode for GL.Begin".
void ScriptGL_Begin(int mode);
void ScriptGL_End();

// ---- GL: matrices and viewport
void ScriptGL_LoadOrtho();
void ScriptGL_LoadPixelMatrix();
void ScriptGL_LoadPixelMatrixArgs(float left, float right, float bottom, float top);
void ScriptGL_Viewport(const Rectf* pixelRect);
void ScriptGL_LoadProjectionMatrix(const Matrix4x4f* matrix);
void ScriptGL_LoadIdentity();
Matrix4x4f ScriptGL_GetModelView();
void ScriptGL_SetModelView(const Matrix4x4f& matrix);
void ScriptGL_MultMatrix(const Matrix4x4f* matrix);
void ScriptGL_PushMatrix();
void ScriptGL_PopMatrix();
Matrix4x4f ScriptGL_GetGPUProjectionMatrix(const Matrix4x4f* projection, bool renderIntoTexture);

// ---- GL: device switches, clears, state and plugins
bool ScriptGL_GetWireframe();
void ScriptGL_SetWireframe(bool enable);
bool ScriptGL_GetSRGBWrite();
void ScriptGL_SetSRGBWrite(bool enable);
void ScriptGL_SetRevertBackfacing(bool revert);
// Colour when clearColor; depth and stencil (to 0) when clearDepth.
void ScriptGL_Clear(bool clearDepth, bool clearColor, const ColorRGBAf* color, float depth);
void ScriptGL_ClearWithSkybox(bool clearDepth, Camera* camera);
// The device forgets its cached state; its view, world and projection matrices are kept.
void ScriptGL_InvalidateState();
void ScriptGL_IssuePluginEvent(int eventID);
