#pragma once
// Native side of the camera members of scripts that need more than one engine call.
#include <string>

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Ray.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "Mono/ScriptingTypes.h"

class Camera;
class Cubemap;
class RenderTexture;
class Shader;
struct ScriptingRenderBuffer;

// A script buffer names a render texture (0 the screen) and a surface: true when the surface is one
// the named target owns (for the screen also none, the back buffer). Buffers that fail are refused
// wherever scripts hand them in.
bool IsScriptRenderBufferOfItsTarget(const ScriptingRenderBuffer& buffer);
// The managed RenderBuffer's size as the runtime lays it out (its array stride).
int ScriptRenderBufferStride();
// Copies the buffers of a managed array of one to four, read where they lie, and answers their
// count; 0 (nothing copied) for a null array or another length.
const int kMaxScriptColorBuffers = 4;
int CopyScriptRenderBuffers(ScriptingArrayPtr colors, ScriptingRenderBuffer out[kMaxScriptColorBuffers]);

// Render targets from script buffers. Each buffer must name a surface of the render texture its
// instance ID names (for 0 the screen's, or none): anything else is refused with an error and
// the camera keeps its targets. One to four colour buffers, read where they lie in the array.
void ScriptCamera_SetTargetBuffers(Camera* self, const ScriptingRenderBuffer* color, const ScriptingRenderBuffer* depth);
void ScriptCamera_SetTargetBuffersMRT(Camera* self, ScriptingArrayPtr colors, const ScriptingRenderBuffer* depth);

void ScriptCamera_ResetWorldToCameraMatrix(Camera* self);
void ScriptCamera_ResetProjectionMatrix(Camera* self);
void ScriptCamera_ResetAspect(Camera* self);

// Screen pixels (origin bottom left) and the distance in front of the camera in world units.
Vector3f ScriptCamera_WorldToScreenPoint(Camera* self, const Vector3f* position);
Vector3f ScriptCamera_WorldToViewportPoint(Camera* self, const Vector3f* position);
Vector3f ScriptCamera_ViewportToWorldPoint(Camera* self, const Vector3f* position);
Vector3f ScriptCamera_ScreenToWorldPoint(Camera* self, const Vector3f* position);
Vector3f ScriptCamera_ScreenToViewportPoint(Camera* self, const Vector3f* position);
Vector3f ScriptCamera_ViewportToScreenPoint(Camera* self, const Vector3f* position);
// Only x and y of the position are used.
Ray ScriptCamera_ViewportPointToRay(Camera* self, const Vector3f* position);
Ray ScriptCamera_ScreenPointToRay(Camera* self, const Vector3f* position);

Camera* ScriptCamera_GetMain();
Camera* ScriptCamera_GetCurrent();
// A new Camera array: the render manager's on-screen cameras, then its off-screen ones.
ScriptingArrayPtr ScriptCamera_GetAllCameras();
int ScriptCamera_GetAllCamerasCount();
// Fills the array from index 0 and answers the count; null raises NullReferenceException "(null)",
// an array shorter than the count ArgumentException.
int ScriptCamera_FillAllCameras(ScriptingArrayPtr cameras);
float ScriptCamera_GetScreenWidth(ScriptingObjectPtr self);
float ScriptCamera_GetScreenHeight(ScriptingObjectPtr self);

// Each does nothing without a graphics device.
void ScriptCamera_DoClear(Camera* self);
void ScriptCamera_Render(Camera* self);
void ScriptCamera_RenderWithShader(Camera* self, Shader* shader, const std::string& replacementTag);
void ScriptCamera_RenderDontRestore(Camera* self);
void ScriptCamera_SetupCurrent(Camera* camera);
// False without a graphics device, and with the error "Cubemap must not be null" for no texture.
bool ScriptCamera_RenderToCubemapRT(Camera* self, RenderTexture* cubemap, int faceMask);
bool ScriptCamera_RenderToCubemapTexture(Camera* self, Cubemap* cubemap, int faceMask);
void ScriptCamera_SetReplacementShader(Camera* self, Shader* shader, const std::string& replacementTag);
void ScriptCamera_ResetReplacementShader(Camera* self);

// A new array of the 32 distances; the setter takes exactly 32 ("(null)" for null, OrbelException
// otherwise).
ScriptingArrayPtr ScriptCamera_GetLayerCullDistances(Camera* self);
void ScriptCamera_SetLayerCullDistances(Camera* self, ScriptingArrayPtr distances);
// A null other camera logs "Camera to copy from must not be null" and changes nothing.
void ScriptCamera_CopyFrom(Camera* self, Camera* other);
// Every game object passes the player's camera filter.
bool ScriptCamera_IsFiltered(ScriptingObjectPtr gameObject);
// The camera's projection with its near plane moved onto the clip plane (view space); the
// camera's own projection is left as it is.
Matrix4x4f ScriptCamera_CalculateObliqueMatrix(Camera* self, const Vector4f* clipPlane);
Matrix4x4f CalculateObliqueMatrix(const Matrix4x4f& projection, const Vector4f& clipPlane);
