#pragma once
// Native side of the scripts' immediate drawing: GL's vertices, matrices, clears and device
// switches. Every GL call reaches the current graphics device and does nothing without one.
#include "Foundation/Math/Matrix4x4.h"

class Camera;
struct ColorRGBAf;
struct Rectf;
struct Vector3f;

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
// The device forgets its cached state; the matrices are saved around it.
void ScriptGL_InvalidateState();
void ScriptGL_IssuePluginEvent(int eventID);
