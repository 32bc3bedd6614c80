/*
 * Turns each script call into work on the current graphics device, with raw script arguments
 * checked or converted first. Object wrappers are resolved to native objects, arrays are copied or
 * read in place, and packed records are unpacked before a shared helper or the device is called.
 * The mesh draws, the render target setters and the active buffer getters each funnel through one
 * helper in the anonymous namespace, so their checks live in one place. The GL functions hold no
 * state of their own: vertices, matrices and switches go straight to the device. Bad arguments are
 * either logged, leaving everything as it was, or raised as script exceptions, and both end the
 * call early.
 */
#include "Camera/Bindings/GraphicsBindings.h"

#include "Camera/Bindings/CameraBindings.h"
#include "Shaders/Bindings/ComputeBindings.h"
#include "Shaders/Bindings/ShaderBindings.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/ImageFilters.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/Light.h"
#include "Camera/RenderManager.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/CullingGeometry.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "GfxDevice/DisplayInterface.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/MatrixStack.h"
#include "GfxDevice/ProceduralDrawing.h"
#include "GfxDevice/RenderSurface.h"
#include "IMGUI/GUITexture.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshDrawing.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Shaders/ComputeShader.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Textures/PassState.h"
#include "Textures/RenderTexture.h"

#include <cstring>
#include <vector>

namespace
{
// May answer null, so callers here test the result before using it. It is asked for again on each
// call and not kept, so no function holds on to an old device.
GfxDevice* Device()
{
    return GetGfxDeviceUnchecked();
}

// Common end of both queued DrawMesh forms. The draw is only registered here as an intermediate
// renderer; the int shadow switches count as on for any nonzero value.
void QueueMesh(const Matrix4x4f& matrix, int layer, int submeshIndex, int castShadows, int receiveShadows, ScriptingObjectPtr properties,
               PPtr<Material> material, Mesh* mesh, Camera* camera)
{
    // The renderer has to exist before the properties can be attached. A null result means nothing
    // was queued, so the block is not looked at.
    MeshIntermediateRenderer* renderer = DrawMeshIntermediate(matrix, mesh, material, layer, castShadows != 0, receiveShadows != 0, submeshIndex, camera);
    if (renderer == nullptr || properties == nullptr)
        return;
    if (const MaterialPropertyBlock* block = ScriptingObjectGetNativeData<MaterialPropertyBlock>(properties))
        renderer->SetPropertyBlock(*block);
}

// Passed to GetScriptSetPassChannels, which answers null when there are no channels to draw with.
const char kDrawMeshNowMessage[] = "DrawMesh requires material.SetPass before!";

// The pass check comes before the mesh is looked at; a null or destroyed mesh then raises
// NullReferenceException with an empty message.
template<class Draw>
void DrawMeshNowChecked(ScriptingObjectPtr meshWrapper, Draw draw)
{
    // The channels come from the material pass the script set beforehand, so SetPass has to
    // precede each immediate draw. Without them the call ends here, even when the mesh is null
    // too.
    const VertexChannelBinding* channels = GetScriptSetPassChannels(kDrawMeshNowMessage);
    if (channels == nullptr)
        return;
    Mesh* mesh = ScriptingObjectToNativeOrThrow<Mesh>(meshWrapper);
    // The null test stops the draw after the exception has been raised. The device is tested last,
    // so script mistakes are reported even when nothing can be drawn.
    if (mesh == nullptr || Device() == nullptr)
        return;
    draw(*channels, *mesh);
}

// A field of the managed DrawTexture record, at the offset the runtime laid it out at.
template<class T>
T DrawTextureField(const ScriptDrawTextureArguments* arguments, const char* name)
{
    // Looked up once for each field type T, since every instantiation of the template has its own
    // static.
    static ScriptingClassPtr klass = GetScriptingElementClass("OrbelEngine.dll", "OrbelEngine", "Internal_DrawTextureArguments");
    // A field the runtime does not know gives a negative offset and the value stays zeroed: a null
    // reference, a zero border or an empty rectangle.
    T value{};
    const int offset = ScriptingClassGetValueFieldOffset(klass, name);
    // Copied bytewise because the record is opaque here and only its runtime offsets are known. T
    // must have the size and layout of the managed field.
    if (offset >= 0)
        std::memcpy(&value, reinterpret_cast<const char*>(arguments) + offset, sizeof(T));
    return value;
}

// Shared by the one-buffer and the array form. The count must be 1 to kMaxScriptColorBuffers:
// colors[0] is read without a test and the surface array below has that fixed size. Every refusal
// happens before the first SetActive call, so a refused set leaves the current target bound.
void SetRenderTargetFromBuffers(const ScriptingRenderBuffer* colors, int count, const ScriptingRenderBuffer& depth)
{
    // All colour buffers are checked before any is used, so with four buffers a bad third one
    // refuses the whole set instead of binding two.
    for (int i = 0; i < count; ++i)
        if (!IsScriptRenderBufferOfItsTarget(colors[i]))
        {
            ErrorString("Graphics.SetRenderTarget was given a color buffer that is not one of its render texture's or the screen's.");
            return;
        }
    if (!IsScriptRenderBufferOfItsTarget(depth))
    {
        ErrorString("Graphics.SetRenderTarget was given a depth buffer that is not one of its render texture's or the screen's.");
        return;
    }
    // Only the first colour buffer decides whether the target is a texture or the screen. Instance
    // ID 0 resolves to null, which stands for the screen from here on.
    RenderTexture* colorTexture = PPtr<RenderTexture>(colors[0].m_RenderTextureInstanceID).Resolve();
    RenderTexture* depthTexture = PPtr<RenderTexture>(depth.m_RenderTextureInstanceID).Resolve();
    // Colour and depth must both come from textures or both from the screen. The two mixed cases
    // are told apart only to name the offending side in the message.
    if (colorTexture != nullptr && depthTexture == nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer from the screen.");
        return;
    }
    if (colorTexture == nullptr && depthTexture != nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer from the screen.");
        return;
    }
    if (Device() == nullptr)
        return;
    // Depth is null as well by now, because the mixed cases have returned. The screen is bound as
    // a whole and the surface pointers in the buffers are not used.
    if (colorTexture == nullptr)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    // Slots past the count stay zeroed. With two buffers, surfaces 0 and 1 are filled and 2 and 3
    // remain empty.
    RenderSurfaceHandle surfaces[kMaxScriptColorBuffers] = {};
    for (int i = 0; i < count; ++i)
        surfaces[i] = static_cast<RenderSurfaceHandle>(colors[i].m_BufferPtr);
    // The first colour buffer's texture is passed along as the owner, while the surfaces
    // themselves may come from several textures.
    RenderTexture::SetActiveBuffers(count, surfaces, static_cast<RenderSurfaceHandle>(depth.m_BufferPtr), colorTexture, 0, -1, 0);
}

// Fills the script's buffer with the first colour surface or the depth surface of the active
// target.
void GetActiveBuffer(ScriptingRenderBuffer* buffer, bool color)
{
    // The screen's description is written first, so the early return leaves a complete answer. ID
    // 0 with no surface is also a form the render target setters accept, so a script can save the
    // active buffers and set them again later.
    buffer->m_RenderTextureInstanceID = 0;
    buffer->m_BufferPtr = nullptr;
    GfxDevice* device = Device();
    // The active texture is asked for only when there is a device, so a non-null texture below
    // also proves that the device pointer can be used.
    RenderTexture* active = device != nullptr ? RenderTexture::GetActive() : nullptr;
    if (active == nullptr)
        return;
    buffer->m_RenderTextureInstanceID = active->GetInstanceID();
    buffer->m_BufferPtr = color ? device->GetActiveRenderColorSurface(0) : device->GetActiveRenderDepthSurface();
}
} // namespace

// ---- Graphics

void ScriptGraphics_DrawMeshTR(const ScriptDrawMeshTRArguments* arguments, ScriptingObjectPtr properties, PPtr<Material> material, Mesh* mesh,
                               Camera* camera)
{
    // Position and rotation are folded into one matrix, with no scale, so that both DrawMesh forms
    // can share QueueMesh.
    Matrix4x4f matrix;
    matrix.MakePositionRotation(arguments->position, arguments->rotation);
    QueueMesh(matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows, arguments->receiveShadows, properties, material, mesh,
              camera);
}

void ScriptGraphics_DrawMeshMatrix(const ScriptDrawMeshMatrixArguments* arguments, ScriptingObjectPtr properties, PPtr<Material> material,
                                   Mesh* mesh, Camera* camera)
{
    QueueMesh(arguments->matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows, arguments->receiveShadows, properties,
              material, mesh, camera);
}

// The lambda's reference captures are sound because DrawMeshNowChecked runs it before returning,
// while the script's position and rotation are still alive. It is not run at all when a check
// fails.
void ScriptGraphics_DrawMeshNowPositionRotation(ScriptingObjectPtr mesh, const Vector3f* position, const Quaternionf* rotation, int materialIndex)
{
    DrawMeshNowChecked(mesh, [&](const VertexChannelBinding& channels, Mesh& native) {
        DrawMeshNowWithPositionRotation(channels, native, *position, *rotation, materialIndex);
    });
}

void ScriptGraphics_DrawMeshNowMatrix(ScriptingObjectPtr mesh, const Matrix4x4f* matrix, int materialIndex)
{
    DrawMeshNowChecked(mesh, [&](const VertexChannelBinding& channels, Mesh& native) {
        DrawMeshNowWithMatrix(channels, native, *matrix, materialIndex);
    });
}

void ScriptGraphics_DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    DrawProcedural(topology, vertexCount, instanceCount);
}

void ScriptGraphics_DrawProceduralIndirect(int topology, ScriptingObjectPtr buffer, int argsOffset)
{
    // A missing buffer becomes handle 0 and the call still goes on, leaving the refusal to the
    // draw itself.
    const ComputeBuffer* native = GetScriptComputeBuffer(buffer);
    DrawProceduralIndirect(topology, native != nullptr ? native->GetHandle() : 0, uint32_t(argsOffset));
}

void ScriptGraphics_DrawTexture(const ScriptDrawTextureArguments* arguments)
{
    // The GUI's textured rectangle, which reports a null texture itself.
    Texture* texture = ScriptingObjectToNative<Texture>(DrawTextureField<ScriptingObjectPtr>(arguments, "texture"));
    // The material is optional: a null reference in the record is passed on as null.
    Material* material = ScriptingObjectToNative<Material>(DrawTextureField<ScriptingObjectPtr>(arguments, "mat"));
    DrawGUITexture(DrawTextureField<Rectf>(arguments, "screenRect"), texture, DrawTextureField<Rectf>(arguments, "sourceRect"),
                   DrawTextureField<int>(arguments, "leftBorder"), DrawTextureField<int>(arguments, "rightBorder"),
                   DrawTextureField<int>(arguments, "topBorder"), DrawTextureField<int>(arguments, "bottomBorder"),
                   DrawTextureField<ColorRGBA32>(arguments, "color"), material);
}

void ScriptGraphics_Blit(Texture* source, RenderTexture* destination)
{
    BlitTexture(source, destination);
}

void ScriptGraphics_BlitMaterial(ScriptingObjectPtr source, ScriptingObjectPtr destination, Material* material, int pass, bool setTarget)
{
    // Tested before the wrappers are resolved, so a missing material leaves source and destination
    // untouched. It is logged, not raised, and the script carries on after the call.
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    Blit(ScriptingObjectToNative<Texture>(source), ScriptingObjectToNative<RenderTexture>(destination), material, pass, setTarget);
}

void ScriptGraphics_BlitMultiTap(ScriptingObjectPtr source, ScriptingObjectPtr destination, Material* material, const dynamic_array<Vector2f>& offsets)
{
    if (material == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    // The offsets are lent for the length of the call as a pointer and a count; the array stays
    // the caller's.
    BlitMultiTap(ScriptingObjectToNative<Texture>(source), ScriptingObjectToNative<RenderTexture>(destination), material, offsets.data(),
                 int(offsets.size()));
}

void ScriptGraphics_SetRenderTarget(RenderTexture* texture, int mipLevel, int face)
{
    // A null texture selects the screen, as in SetRenderTargetFromBuffers.
    if (Device() != nullptr)
        RenderTexture::SetActive(texture, mipLevel, face, 0);
}

void ScriptGraphics_SetRenderTargetBuffer(const ScriptingRenderBuffer* color, const ScriptingRenderBuffer* depth)
{
    // A single buffer is treated as an array of one, so it gets the same checks as the array form.
    SetRenderTargetFromBuffers(color, 1, *depth);
}

void ScriptGraphics_SetRenderTargetBuffers(ScriptingArrayPtr colors, const ScriptingRenderBuffer* depth)
{
    ScriptingRenderBuffer buffers[kMaxScriptColorBuffers];
    // The copy gives the shared helper plain native storage. A count of 0 covers a null array, an
    // empty one and one with more than four entries, so the helper always sees at least one
    // buffer.
    const int count = CopyScriptRenderBuffers(colors, buffers);
    if (count == 0)
    {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    SetRenderTargetFromBuffers(buffers, count, *depth);
}

void ScriptGraphics_GetActiveColorBuffer(ScriptingRenderBuffer* buffer)
{
    GetActiveBuffer(buffer, true);
}

void ScriptGraphics_GetActiveDepthBuffer(ScriptingRenderBuffer* buffer)
{
    GetActiveBuffer(buffer, false);
}

void ScriptGraphics_ClearRandomWriteTargets()
{
    if (GfxDevice* device = Device())
        device->ClearRandomWriteTargets();
}

void ScriptGraphics_SetRandomWriteTargetTexture(int index, RenderTexture* texture)
{
    // A null texture is sent on as a default TextureID, unlike a null buffer in
    // ScriptGraphics_SetRandomWriteTargetBuffer, which raises.
    if (GfxDevice* device = Device())
        device->SetRandomWriteTargetTexture(index, texture != nullptr ? texture->GetTextureID() : TextureID());
}

void ScriptGraphics_SetRandomWriteTargetBuffer(int index, ScriptingObjectPtr buffer)
{
    const ComputeBuffer* native = GetScriptComputeBuffer(buffer);
    // Raised before the device is looked at, so a script gets the same exception with or without a
    // device. The return keeps the null pointer from being used below.
    if (native == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    if (GfxDevice* device = Device())
        device->SetRandomWriteTargetBuffer(index, native->GetHandle());
}

void ScriptGraphics_SetupVertexLights(ScriptingArrayPtr lights)
{
    if (lights == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    if (Device() == nullptr)
        return;
    const int count = ScriptingArrayLength(lights);
    // Keeps the length and order of the script array: entry i comes from element i, and an element
    // without a native light leaves a null entry instead of closing the gap.
    std::vector<Light*> list(size_t(count), nullptr);
    for (int i = 0; i < count; ++i)
        list[size_t(i)] = ScriptingObjectToNative<Light>(ScriptingArrayGetObjectElement(lights, i));
    SetupVertexLights(list);
}

// ---- GeometryUtility

void ScriptGeometryUtility_ExtractPlanes(ScriptingArrayPtr planes, const Matrix4x4f* worldToProjection)
{
    if (planes == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    // Longer arrays are accepted. With 8 elements, 0 to 5 are overwritten and 6 and 7 keep their
    // values.
    if (ScriptingArrayLength(planes) < 6)
    {
        RaiseArgumentException("The planes array needs room for 6 planes.");
        return;
    }
    Plane extracted[6];
    ExtractProjectionPlanes(*worldToProjection, extracted);
    // All six planes are written as one block, which relies on the managed Plane having the native
    // size and layout. The length check above is what keeps this copy inside the array.
    std::memcpy(ScriptingArrayElementAddress(planes, 0, int(sizeof(Plane))), extracted, sizeof(extracted));
}

bool ScriptGeometryUtility_TestPlanesAABB(const dynamic_array<Plane>& planes, const AABB* bounds)
{
    return TestPlanesAABBByCount(planes.data(), int(planes.size()), *bounds);
}

// ---- GL: immediate primitives

void ScriptGL_Vertex3(float x, float y, float z)
{
    if (GfxDevice* device = Device())
        device->ImmediateVertex(x, y, z);
}

void ScriptGL_Vertex(const Vector3f* vertex)
{
    ScriptGL_Vertex3(vertex->x, vertex->y, vertex->z);
}

void ScriptGL_Color(const ColorRGBAf* color)
{
    if (GfxDevice* device = Device())
        device->ImmediateColor(color->r, color->g, color->b, color->a);
}

// Sets the coordinate on all texture units, while ScriptGL_MultiTexCoord sets it on one. The
// vector and two-component forms end up here, the latter with z as 0.
void ScriptGL_TexCoord(float x, float y, float z)
{
    if (GfxDevice* device = Device())
        device->ImmediateTexCoordAll(x, y, z);
}

void ScriptGL_TexCoord(const Vector3f* coord)
{
    ScriptGL_TexCoord(coord->x, coord->y, coord->z);
}

void ScriptGL_TexCoord2(float x, float y)
{
    ScriptGL_TexCoord(x, y, 0.0f);
}

void ScriptGL_MultiTexCoord(int unit, float x, float y, float z)
{
    if (GfxDevice* device = Device())
        device->ImmediateTexCoord(unit, x, y, z);
}

void ScriptGL_MultiTexCoord2(int unit, float x, float y)
{
    ScriptGL_MultiTexCoord(unit, x, y, 0.0f);
}

void ScriptGL_MultiTexCoordVector(int unit, const Vector3f* coord)
{
    ScriptGL_MultiTexCoord(unit, coord->x, coord->y, coord->z);
}

// Needs no device, so modes can be checked without one. Mode 4 gives kPrimitiveTriangles; mode 2
// is not in the table and gives -1.
int ScriptGLModeToImmediateKind(int mode)
{
    switch (mode)
    {
    case 1: return kPrimitiveLines;
    case 4: return kPrimitiveTriangles;
    case 5: return kPrimitiveTriangleStrip;
    case 7: return kPrimitiveQuads;
    default: return -1;
    }
}

void ScriptGL_Begin(int mode)
{
    const int kind = ScriptGLModeToImmediateKind(mode);
    // The mode is judged before the device, so a wrong mode raises even when nothing can be drawn.
    // No ImmediateBegin is sent in that case.
    if (kind < 0)
    {
        RaiseOrbelException("Invalid mode for GL.Begin");
        return;
    }
    if (GfxDevice* device = Device())
        device->ImmediateBegin(kind);
}

void ScriptGL_End()
{
    if (GfxDevice* device = Device())
        device->ImmediateEnd();
}

// ---- GL: matrices and viewport

void ScriptGL_LoadOrtho()
{
    if (GfxDevice* device = Device())
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, *device);
}

void ScriptGL_LoadPixelMatrix()
{
    GfxDevice* device = Device();
    if (device == nullptr)
        return;
    // The pixel rectangle is that of the camera being rendered. Outside of camera rendering there
    // may be none, and the matrices then stay as they are.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        LoadPixelMatrix(camera->GetPixelRect(), *device, true, false);
}

void ScriptGL_LoadPixelMatrixArgs(float left, float right, float bottom, float top)
{
    // Edges become origin and size: left 0, right 800, bottom 0, top 600 give {0, 0, 800, 600}.
    // With bottom 600 and top 0 the height is -600, which turns the y axis over.
    if (GfxDevice* device = Device())
        LoadPixelMatrix(Rectf{left, bottom, right - left, top - bottom}, *device, true, false);
}

void ScriptGL_Viewport(const Rectf* pixelRect)
{
    if (GfxDevice* device = Device())
        SetDeviceViewportFromRect(*pixelRect, *device);
}

void ScriptGL_LoadProjectionMatrix(const Matrix4x4f* matrix)
{
    if (GfxDevice* device = Device())
        device->SetProjectionMatrix(*matrix);
}

// Goes through ScriptGL_SetModelView, so the identity lands in the device's view matrix.
void ScriptGL_LoadIdentity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    ScriptGL_SetModelView(identity);
}

Matrix4x4f ScriptGL_GetModelView()
{
    Matrix4x4f matrix;
    // Stands as the answer when there is no device to overwrite it.
    matrix.SetIdentity();
    if (GfxDevice* device = Device())
        device->GetWorldViewMatrix(matrix);
    return matrix;
}

void ScriptGL_SetModelView(const Matrix4x4f& matrix)
{
    if (GfxDevice* device = Device())
        device->SetViewMatrix(matrix);
}

// Hands the matrix to the device as its world matrix; no product is formed here.
// ScriptGL_SetModelView sets the view matrix, and ScriptGL_GetModelView reads the two combined.
void ScriptGL_MultMatrix(const Matrix4x4f* matrix)
{
    if (GfxDevice* device = Device())
        device->SetWorldMatrix(*matrix);
}

// Pushes and pops have to be paired by the script, because the stack has a limited depth and is
// shared by all of its GL code.
void ScriptGL_PushMatrix()
{
    PushDeviceMatrices();
}

void ScriptGL_PopMatrix()
{
    PopDeviceMatrices();
}

Matrix4x4f ScriptGL_GetGPUProjectionMatrix(const Matrix4x4f* projection, bool renderIntoTexture)
{
    GfxDevice* device = Device();
    Matrix4x4f result;
    // Without a device the projection is taken as the OpenGL ES devices take it.
    GetGPUProjectionMatrix(*projection, device == nullptr || device->UsesOpenGLClipSpace(), renderIntoTexture, result);
    return result;
}

// ---- GL: device switches, clears, state and plugins

bool ScriptGL_GetWireframe()
{
    GfxDevice* device = Device();
    // Reads as false without a device; ScriptGL_GetSRGBWrite answers the same way.
    return device != nullptr && device->GetWireframe();
}

void ScriptGL_SetWireframe(bool enable)
{
    if (GfxDevice* device = Device())
        device->SetWireframe(enable);
}

bool ScriptGL_GetSRGBWrite()
{
    GfxDevice* device = Device();
    return device != nullptr && device->GetSRGBWrite();
}

void ScriptGL_SetSRGBWrite(bool enable)
{
    if (GfxDevice* device = Device())
        device->SetSRGBWrite(enable);
}

void ScriptGL_SetRevertBackfacing(bool revert)
{
    if (GfxDevice* device = Device())
        device->SetRevertBackfacing(revert);
}

void ScriptGL_Clear(bool clearDepth, bool clearColor, const ColorRGBAf* color, float depth)
{
    if (Device() == nullptr)
        return;
    // Stencil has no switch of its own and follows depth. clearDepth alone gives depth and
    // stencil, clearColor alone gives colour, and with neither the flags are 0. The colour pointer
    // is read in every case, so it must be valid even when colour is not cleared.
    const int flags = (clearColor ? kGfxClearColor : 0) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0);
    ClearActiveRenderTarget(flags, *color, depth, 0);
}

void ScriptGL_ClearWithSkybox(bool clearDepth, Camera* camera)
{
    if (Device() != nullptr)
        ClearWithSkybox(clearDepth, camera);
}

void ScriptGL_InvalidateState()
{
    GfxDevice* device = Device();
    if (device == nullptr)
        return;
    // The matrices are kept aside here rather than on the scripts' stacks: with all 15 levels in
    // use a push would be refused and the pop would take the script's own top level.
    Matrix4x4f view, world, projection;
    // All three must be read before InvalidateState and written back after it, since the call may
    // drop what the device holds.
    device->GetViewMatrix(view);
    device->GetWorldMatrix(world);
    device->GetProjectionMatrix(projection);
    device->InvalidateState();
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(projection);
}

void ScriptGL_IssuePluginEvent(int eventID)
{
    if (GfxDevice* device = Device())
        device->IssuePluginEvent(eventID);
}
