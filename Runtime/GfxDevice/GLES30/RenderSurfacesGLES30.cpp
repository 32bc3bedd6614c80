/*
 * Creates and destroys render surfaces, and builds, caches and binds the framebuffers made from
 * them. A set of surfaces forms a key; GetFramebuffer finds or creates the framebuffer for it, and
 * BindFramebuffer makes it current and records it in m_Bound. Resolves, grabs and readbacks bind
 * other framebuffers for a moment and then return to m_Bound. A whole clear of the back buffer can
 * be held back, so operations that read, resolve or delete surfaces first call
 * IssueHeldBackBufferClear. The back buffer is represented by two lasting records, which
 * SetBackBuffer points at the buffers registered last.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES/TextureIDMapGLES.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// A plain static cast without a type check: the handle must come from this device. Null stays
// null.
RenderSurfaceGLES30* CastGLES30(RenderSurfaceHandle surface) { return static_cast<RenderSurfaceGLES30*>(surface); }

const char* FramebufferStatusName(GLenum status)
{
    switch (status)
    {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS";
        case GL_FRAMEBUFFER_UNSUPPORTED: return "GL_FRAMEBUFFER_UNSUPPORTED";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
        default: return "unknown error";
    }
}

// Accepts only normalised fixed-point colour formats, which glReadPixels can return as GL_RGBA
// with GL_UNSIGNED_BYTE. Float and integer formats such as GL_RGBA16F or GL_R32I are turned down,
// because ES does not allow that combination for them.
bool IsScreenshotFormat(unsigned internal)
{
    const GLenum formats[] = {GL_RGB8, GL_RGBA4, GL_RGB5_A1, GL_RGBA8, GL_RGB10_A2, GL_R8, GL_RG8, GL_SRGB8, GL_SRGB8_ALPHA8, GL_RGB565};
    return std::find(std::begin(formats), std::end(formats), internal) != std::end(formats);
}

typedef std::vector<uint8_t, LabelledAllocator<uint8_t, kMemGfxDevice>> ByteBuffer;
}

// Compares the depth slot and the first count colour slots by address. Passing null would match an
// empty slot, so callers pass a real surface.
bool FramebufferKeyGLES30::Uses(const RenderSurfaceBase* surface) const
{
    if (depth == surface)
        return true;
    for (int i = 0; i < count; ++i)
        if (colors[i] == surface)
            return true;
    return false;
}

// Strict ordering for the framebuffer map. Two keys are the same entry when neither is less than
// the other, so any field that changes the attachments has to be compared here.
bool FramebufferKeyGLES30::operator<(const FramebufferKeyGLES30& other) const
{
    if (count != other.count)
        return count < other.count;
    // std::less gives a total order for unrelated pointers, which the built-in operator does not
    // promise.
    if (depth != other.depth)
        return std::less<const void*>()(depth, other.depth);
    if (face != other.face)
        return face < other.face;
    // Runs over all slots and not just count of them, so unused slots must hold the same value in
    // keys that are meant to be equal.
    for (int i = 0; i < kMaxColors; ++i)
        if (colors[i] != other.colors[i])
            return std::less<const void*>()(colors[i], other.colors[i]);
    return false;
}

// --- creation

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int, int dimension, int format, uint32_t createFlags)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    RenderSurfaceGLES30* surface = nullptr;
    // These two codes are handled as depth formats: the colour side then has nothing to store and
    // becomes a dummy with colorSurface set to false.
    const bool depthFormat = format == 1 || format == 3;
    if ((createFlags & kSurfaceCreateNeverUsed) || depthFormat)
        surface = ORBEL_NEW(DummyRenderSurfaceGLES30, kMemGfxDevice)();
    else
    {
        // The sRGB flag overrides the requested format, so a half-float request with that flag
        // still becomes GL_SRGB8_ALPHA8.
        const unsigned internal = (createFlags & kSurfaceCreateSRGB) ? GL_SRGB8_ALPHA8 : GetRenderTextureInternalFormatGLES30(format);
        // Only a single-sampled surface with a texture ID is backed by a texture. With 4 samples
        // the same request gets a renderbuffer, which has to be resolved before its contents can
        // be sampled.
        if (texture != 0 && samples < 2)
        {
            if (dimension == kTexDim2D)
                surface = ORBEL_NEW(RenderTexture2DGLES30, kMemGfxDevice)(*this, texture, width, height, internal, true);
            else if (dimension == kTexDimCUBE)
                surface = ORBEL_NEW(RenderTextureCubeGLES30, kMemGfxDevice)(*this, texture, width, internal);
        }
        else
        {
            // Limited to what the device supports: 8 requested samples with a maximum of 4 give 4.
            // The inner max keeps the upper bound at 1 or more, as std::clamp needs a bound that
            // is not below the lower one.
            const int clamped = std::clamp(samples, 1, std::max(caps.maxAASamples, 1));
            if (dimension == kTexDim2D)
                surface = ORBEL_NEW(RenderBufferGLES30, kMemGfxDevice)(width, height, clamped, internal, 0, true);
            else if (dimension == kTexDimCUBE)
                surface = ORBEL_NEW(RenderBufferCubeGLES30, kMemGfxDevice)(width, clamped, internal);
        }
        // A dimension other than 2D or cube creates nothing, and the caller gets null.
        if (!surface)
            return nullptr;
        // Relies on the order of the Kind enum, where the two texture kinds come first. The
        // texture is still bound by its constructor, so the calls below reach it without binding
        // again.
        if (texture != 0 && surface->GetKind() <= RenderSurfaceGLES30::kTextureCube)
        {
            const GLenum target = dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            GLES_CHK(glTexParameteri(target, GL_TEXTURE_MIN_FILTER, (createFlags & kSurfaceCreateMipmap) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
            // A mipmapping min filter needs the whole chain to exist. The constructor allocated
            // only level 0, so generating the mips here also allocates the rest.
            if (createFlags & kSurfaceCreateMipmap)
                GLES_CHK(glGenerateMipmap(target));
        }
    }
    // Filled in here for all kinds, since the texture and dummy constructors do not set the size.
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(surface->samples, std::clamp(samples, 1, std::max(caps.maxAASamples, 1)));
    // Textures are single-sampled whatever was asked for. This overrides the clamped count from
    // the line above, which is meant for renderbuffers and dummies.
    if (surface->GetKind() <= RenderSurfaceGLES30::kTextureCube)
        surface->samples = 1;
    surface->flags = createFlags;
    surface->colorSurface = !depthFormat;
    OnRenderSurfaceCreated(surface);
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    RenderSurfaceGLES30* surface = nullptr;
    const bool shadowMap = (createFlags & kSurfaceCreateShadowMap) != 0;
    if ((createFlags & kSurfaceCreateNeverUsed) || depthFormat == 0)
        surface = ORBEL_NEW(DummyRenderSurfaceGLES30, kMemGfxDevice)();
    else
    {
        // Shadow maps use depth-only formats, 24 bits for depth format 2 and 16 bits for the
        // others. Other depth surfaces get GL_DEPTH24_STENCIL8 whatever nonzero code was passed,
        // so stencil is available with them.
        const unsigned internal = shadowMap ? (depthFormat == 2 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16) : GL_DEPTH24_STENCIL8;
        if (texture != 0 && samples < 2)
        {
            if (dimension == kTexDim2D)
                surface = ORBEL_NEW(RenderTexture2DGLES30, kMemGfxDevice)(*this, texture, width, height, internal, true);
            else if (dimension == kTexDimCUBE)
                surface = ORBEL_NEW(RenderTextureCubeGLES30, kMemGfxDevice)(*this, texture, width, internal);
            if (surface && shadowMap)
            {
                const GLenum target = dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
                // Makes lookups through a shadow sampler return the result of a comparison with
                // the reference depth, passing when the reference is less than or equal to the
                // stored value. The texture is still bound from its constructor.
                GLES_CHK(glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE));
                GLES_CHK(glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL));
            }
        }
        else
        {
            const int clamped = std::clamp(samples, 1, std::max(caps.maxAASamples, 1));
            if (dimension == kTexDim2D)
                surface = ORBEL_NEW(RenderBufferGLES30, kMemGfxDevice)(width, height, clamped, internal, 0, true);
            else if (dimension == kTexDimCUBE)
                surface = ORBEL_NEW(RenderBufferCubeGLES30, kMemGfxDevice)(width, clamped, internal);
        }
        if (!surface)
            return nullptr;
    }
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->flags = createFlags;
    surface->colorSurface = false;
    OnRenderSurfaceCreated(surface);
    return surface;
}

// Deletes the surface and clears the caller's handle. For null or a surface marked as back buffer
// it returns early and leaves the handle as it was; back buffer surfaces go through
// DestroyBackBufferSurface instead.
void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES30* surface = CastGLES30(handle);
    if (!surface || surface->backBuffer)
        return;
    // Must come before the delete: cached keys hold raw pointers, and a later surface allocated at
    // the same address would otherwise match a framebuffer made of the old one.
    DropFramebuffersOf(surface);
    OnRenderSurfaceDestroyed(surface);
    ORBEL_DELETE(surface, kMemGfxDevice);
    handle = nullptr;
}

// Removes the cached framebuffers that refer to the surface, in any colour slot or as depth. The
// surface itself is not deleted, and its pointer is only compared.
void GfxDeviceGLES30::DropFramebuffersOf(const RenderSurfaceBase* surface)
{
    IssueHeldBackBufferClear();
    // Moves off a framebuffer that is about to go. If there is no back buffer framebuffer,
    // BindFramebuffer does nothing and m_Bound is cleared in the loop below.
    if (m_Bound && m_Bound->key.Uses(surface))
        BindFramebuffer(m_BackBufferFramebuffer);
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        FramebufferGLES30* framebuffer = it->second;
        if (!framebuffer->key.Uses(surface))
        {
            ++it;
            continue;
        }
        // Framebuffers registered through MapSurfacesToFramebuffer have owned set to false, so
        // their GL names survive and only the record goes.
        if (framebuffer->owned)
            GLES_CHK(glDeleteFramebuffers(1, &framebuffer->name));
        // The back buffer framebuffer can itself be among those removed. Both pointers are cleared
        // before the delete so that neither dangles.
        if (framebuffer == m_BackBufferFramebuffer)
            m_BackBufferFramebuffer = nullptr;
        if (framebuffer == m_Bound)
            m_Bound = nullptr;
        ORBEL_DELETE(framebuffer, kMemGfxDevice);
        // Erase returns the next element, which is why the loop header does not advance the
        // iterator.
        it = m_Framebuffers.erase(it);
    }
}

// --- framebuffers

FramebufferGLES30* GfxDeviceGLES30::GetFramebuffer(const FramebufferKeyGLES30& key)
{
    auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second;
    FramebufferGLES30* framebuffer = ORBEL_NEW(FramebufferGLES30, kMemGfxDevice)();
    framebuffer->key = key;
    GLES_CHK(glGenFramebuffers(1, &framebuffer->name));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name));
    // Empty slots and dummies are skipped, leaving their attachment points unused. Slot i always
    // maps to GL_COLOR_ATTACHMENT0 + i, so with slots 0 and 2 filled, attachment 1 stays empty.
    for (int i = 0; i < key.count; ++i)
        if (key.colors[i] && !key.colors[i]->IsDummy())
            key.colors[i]->AttachAsColor(i, key.face);
    if (key.depth && !key.depth->IsDummy())
        key.depth->AttachAsDepth(key.face);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is reported but still cached, so the message appears when it is
    // built and not at each later lookup.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorStringMsg("Framebuffer is not complete: %s", FramebufferStatusName(status));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_Bound ? m_Bound->name : 0));
    m_Framebuffers[key] = framebuffer;
    return framebuffer;
}

FramebufferGLES30* GfxDeviceGLES30::OneColorFramebuffer(RenderSurfaceGLES30* color)
{
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = color;
    return GetFramebuffer(key);
}

// Gives a single-sampled scratch framebuffer for blits. Renderbuffers are cached by format and
// size, and the framebuffer by its key, so repeated calls with the same values reuse both. A
// format of 0 leaves that attachment out. The contents are whatever the last use left behind.
FramebufferGLES30* GfxDeviceGLES30::GetTemporaryFramebuffer(unsigned colorFormat, unsigned depthFormat, int width, int height)
{
    FramebufferKeyGLES30 key;
    key.count = 1;
    for (int i = 0; i < 2; ++i)
    {
        const unsigned format = i == 0 ? colorFormat : depthFormat;
        if (format == 0)
            continue;
        RenderBufferGLES30*& buffer = m_TemporaryRenderbuffers[RenderbufferKey(format, width, height)];
        if (!buffer)
            buffer = ORBEL_NEW(RenderBufferGLES30, kMemGfxDevice)(width, height, 1, format, 0, true);
        (i == 0 ? key.colors[0] : key.depth) = buffer;
    }
    return GetFramebuffer(key);
}

// Makes a framebuffer the current target: sets its draw buffers, carries out postponed discards
// and updates the active surfaces and m_Bound. Null is ignored and leaves the current target in
// place.
void GfxDeviceGLES30::BindFramebuffer(FramebufferGLES30* framebuffer)
{
    if (!framebuffer)
        return;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name));
    GLenum buffers[FramebufferKeyGLES30::kMaxColors];
    int count = 0;
    // Name 0 is the window system's framebuffer, whose only colour output in ES is GL_BACK;
    // GL_COLOR_ATTACHMENT names are not valid for it.
    if (framebuffer->name == 0)
        buffers[count++] = GL_BACK;
    else
        for (int i = 0; i < framebuffer->key.count; ++i)
        {
            const RenderSurfaceGLES30* color = framebuffer->key.colors[i];
            // ES 3.0 requires entry i to be either GL_COLOR_ATTACHMENT0 + i or GL_NONE, so an
            // empty slot keeps its place in the list. Colours in slots 0 and 2 give attachment 0,
            // GL_NONE, attachment 2.
            buffers[count++] = color && !color->IsDummy() ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        }
    GLES_CHK(glDrawBuffers(count, buffers));
    // Contents marked for discarding are invalidated now that their framebuffer is bound.
    GLenum invalid[FramebufferKeyGLES30::kMaxColors + 3];
    int n = 0;
    const bool window = framebuffer->name == 0;
    for (int i = 0; i < framebuffer->key.count; ++i)
        if (RenderSurfaceGLES30* color = framebuffer->key.colors[i]; color && color->shouldDiscard)
        {
            // The mark is cleared once it is used, so contents drawn from now on are not thrown
            // away at the next bind.
            color->shouldDiscard = false;
            // The window system's framebuffer takes GL_COLOR, GL_DEPTH and GL_STENCIL here, while
            // framebuffer objects take attachment names.
            invalid[n++] = window ? GL_COLOR : GL_COLOR_ATTACHMENT0 + i;
        }
    if (RenderSurfaceGLES30* depth = framebuffer->key.depth; depth && depth->shouldDiscard)
    {
        depth->shouldDiscard = false;
        invalid[n++] = window ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        invalid[n++] = window ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (n > 0)
        GLES_CHK(glInvalidateFramebuffer(GL_FRAMEBUFFER, n, invalid));
    m_Bound = framebuffer;
    ++m_FrameStats.renderTargetChanges;
    m_ActiveColor = framebuffer->key.colors[0];
    m_ActiveDepth = framebuffer->key.depth;
    m_State.blendState = nullptr;
    // Comes last, after the invalidation and the update of m_Bound. Issued earlier, the cleared
    // contents could be discarded by the invalidation above.
    if (UsesBackBuffer(framebuffer))
        IssueHeldBackBufferClear();
}

// True when the framebuffer shares the back buffer's colour or depth, even if its other
// attachments differ, or when it is the one a clear is held for. Such a target would show the
// effect of a held clear.
bool GfxDeviceGLES30::UsesBackBuffer(const FramebufferGLES30* framebuffer) const
{
    if (!framebuffer)
        return false;
    if (framebuffer == m_HeldClearFramebuffer || (m_BackDepth && framebuffer->key.depth == m_BackDepth))
        return true;
    for (int i = 0; i < framebuffer->key.count; ++i)
        if (m_BackColor && framebuffer->key.colors[i] == m_BackColor)
            return true;
    return false;
}

// Remembers the bound framebuffer as the one a clear is held for, and returns whether it could. A
// framebuffer that pairs the back colour with another depth surface does not qualify.
bool GfxDeviceGLES30::HoldOnBoundFramebuffer()
{
    // Only on the back buffer's own framebuffer.
    const bool back = m_Bound && m_BackColor && m_BackDepth && m_Bound->key.count == 1 && m_Bound->key.colors[0] == m_BackColor &&
                      m_Bound->key.depth == m_BackDepth;
    if (back)
        m_HeldClearFramebuffer = m_Bound;
    return back;
}

bool GfxDeviceGLES30::BoundTargetUsesBackBuffer() const
{
    return UsesBackBuffer(m_Bound);
}

// Switches to the framebuffer of the held clear and forgets that it is held. Must only be called
// while one is held, as the pointer is used without a check. Returns true when the binding
// changed, in which case RebindAfterHeldClear has to follow.
bool GfxDeviceGLES30::BindHeldClearFramebuffer()
{
    FramebufferGLES30* const target = m_HeldClearFramebuffer;
    // Reset before anything else, so the clear is no longer held while it is being made.
    m_HeldClearFramebuffer = nullptr;
    m_ActiveColor = target->key.colors[0];
    m_ActiveDepth = target->key.depth;
    if (target == m_Bound)
        return false;
    m_BoundBeforeHeldClear = m_Bound;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, target->name));
    m_Bound = target;
    return true;
}

// Undoes the switch made by BindHeldClearFramebuffer. Valid only after that returned true, because
// only then was m_BoundBeforeHeldClear stored.
void GfxDeviceGLES30::RebindAfterHeldClear()
{
    m_Bound = m_BoundBeforeHeldClear;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_Bound ? m_Bound->name : 0));
}

// Restores the GL binding after a blit or readback. Unlike BindFramebuffer it changes neither
// m_Bound nor the draw buffers and carries out no postponed discards. Binding GL_FRAMEBUFFER
// resets both the read and the draw binding.
void GfxDeviceGLES30::Rebind(FramebufferGLES30* framebuffer)
{
    IssueHeldBackBufferClear();
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer ? framebuffer->name : 0));
}

void GfxDeviceGLES30::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int, int face)
{
    FramebufferKeyGLES30 key;
    // At least one colour slot is used even for a count of 0, and counts above kMaxColors are cut
    // off.
    key.count = std::clamp(count, 1, int(FramebufferKeyGLES30::kMaxColors));
    // Slots the caller did not provide stay null; with a count of 0 the colors array is not read.
    for (int i = 0; i < key.count; ++i)
        key.colors[i] = colors && i < count ? CastGLES30(colors[i]) : nullptr;
    if (!key.colors[0])
        key.colors[0] = m_BackColor;
    // Without a depth handle, a back buffer colour brings the back buffer's depth with it, while
    // any other colour target is left with no depth.
    key.depth = depth ? CastGLES30(depth) : key.colors[0]->backBuffer ? m_BackDepth : nullptr;
    const bool cube = key.colors[0]->IsCube() || (key.depth && key.depth->IsCube());
    // For targets without a cube surface the face is fixed at -1. Otherwise calls that differ only
    // in an unused face would create separate framebuffers for the same attachments.
    key.face = cube ? std::clamp(face, 0, 5) : -1;
    // The back buffer pair goes straight to its mapped framebuffer instead of through a key
    // lookup.
    FramebufferGLES30* framebuffer = key.colors[0] == m_BackColor && key.depth == m_BackDepth && m_BackBufferFramebuffer ? m_BackBufferFramebuffer : GetFramebuffer(key);
    // Setting the same targets again costs no GL call and is not counted as a render target
    // change.
    if (framebuffer != m_Bound)
        BindFramebuffer(framebuffer);
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int index)
{
    // Null when nothing is bound or the index lies outside the bound key's colour slots.
    return m_Bound && index >= 0 && index < m_Bound->key.count ? m_Bound->key.colors[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface() { return m_Bound ? m_Bound->key.depth : nullptr; }

// Tells the driver that the contents are no longer needed. GL can only invalidate attachments of a
// bound framebuffer, so a surface outside the current target is marked, and BindFramebuffer
// invalidates it when it is next bound.
void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle& handle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES30* surface = CastGLES30(handle);
    if (!surface)
        return;
    if (!m_Bound || !m_Bound->key.Uses(surface))
    {
        surface->shouldDiscard = true;
        return;
    }
    const bool window = m_Bound->name == 0;
    GLenum attachments[FramebufferKeyGLES30::kMaxColors + 2];
    int n = 0;
    for (int i = 0; i < m_Bound->key.count; ++i)
        if (m_Bound->key.colors[i] == surface)
            attachments[n++] = window ? GL_COLOR : GL_COLOR_ATTACHMENT0 + i;
    if (m_Bound->key.depth == surface)
    {
        if (window)
        {
            attachments[n++] = GL_DEPTH;
            attachments[n++] = GL_STENCIL;
        }
        else
            attachments[n++] = GL_DEPTH_STENCIL_ATTACHMENT;
    }
    GLES_CHK(glInvalidateFramebuffer(GL_FRAMEBUFFER, n, attachments));
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES30* source = CastGLES30(sourceHandle);
    // A null destination stands for the back buffer.
    RenderSurfaceGLES30* destination = destinationHandle ? CastGLES30(destinationHandle) : m_BackColor;
    if (!source || !source->colorSurface || !destination->colorSurface)
    {
        ErrorString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    FramebufferGLES30* from = OneColorFramebuffer(source);
    FramebufferGLES30* to = destination == m_BackColor && m_BackBufferFramebuffer ? m_BackBufferFramebuffer : OneColorFramebuffer(destination);
    GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, from->name));
    GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->name));
    // Source and destination rectangles are identical because ES 3.0 requires that when the read
    // framebuffer is multisampled. The size comes from the source, so this copies without scaling.
    GLES_CHK(glBlitFramebuffer(0, 0, source->width, source->height, 0, 0, source->width, source->height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    // The blit left separate read and draw bindings, so the current target has to be bound again
    // before drawing goes on.
    Rebind(m_Bound);
}

// Copies the depth of the bound framebuffer, not of a surface passed in, into the given depth
// surface. The first parameter is unused.
void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle depthHandle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES30* depth = CastGLES30(depthHandle);
    if (!depth || depth->IsDummy())
        return;
    FramebufferKeyGLES30 key;
    // No colour slots: the target is a depth-only framebuffer with a key of its own in the cache.
    key.count = 0;
    key.depth = depth;
    FramebufferGLES30* target = GetFramebuffer(key);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, target->name));
    // The read buffer is state of the framebuffer object, so the target must be bound for this
    // call. It has no colour attachment to read from.
    GLES_CHK(glReadBuffer(GL_NONE));
    GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Bound ? m_Bound->name : 0));
    GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name));
    // GL_NEAREST is the only filter GL allows for depth blits.
    GLES_CHK(glBlitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height, GL_DEPTH_BUFFER_BIT, GL_NEAREST));
    Rebind(m_Bound);
}

// Copies a rectangle of the bound target's first colour surface to the lower-left corner of the
// destination. Depending on the surfaces this is a direct texture copy, one blit, or two blits
// through a temporary framebuffer.
void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y, int width, int height)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES30* destination = CastGLES30(colorHandle);
    if (!destination || destination->IsDummy())
        return;
    if (destination->samples > 1)
    {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    const RenderSurfaceGLES30* source = m_Bound ? m_Bound->key.colors[0] : nullptr;
    const bool sourceMultisampled = source && source->samples > 1;
    // A texture takes a copy straight from a single-sampled target; renderbuffers and
    // multisampled sources go through framebuffer blits.
    if (!destination->IsRenderBuffer() && destination->GetKind() == RenderSurfaceGLES30::kTexture2D && !sourceMultisampled)
    {
        SetTexture(kShaderFragment, 0, 0, destination->textureID, kTexDim2D, 0.0f);
        GLES_CHK(glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height));
        return;
    }
    FramebufferGLES30* to = OneColorFramebuffer(destination);
    // With nothing bound, or a source whose format is 0, the intermediate falls back to GL_RGBA8.
    const unsigned sourceFormat = source && source->GetInternalFormat() ? source->GetInternalFormat() : GL_RGBA8;
    unsigned readFrom = m_Bound ? m_Bound->name : 0;
    int readX = x, readY = y;
    if (sourceMultisampled)
    {
        // Multisampled pixels are blitted only whole: resolved first at the source's size.
        FramebufferGLES30* resolved = GetTemporaryFramebuffer(sourceFormat, 0, source->width, source->height);
        GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom));
        GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->name));
        GLES_CHK(glBlitFramebuffer(0, 0, source->width, source->height, 0, 0, source->width, source->height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
        // The resolved copy has the source's full size, so x and y still address the same pixels
        // and readX and readY stay as they are.
        readFrom = resolved->name;
    }
    else if (sourceFormat != destination->GetInternalFormat() || x != 0 || y != 0)
    {
        // Through an intermediate of the source's format, from its corner.
        FramebufferGLES30* between = GetTemporaryFramebuffer(sourceFormat, 0, width, height);
        GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom));
        GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, between->name));
        // Moves the rectangle to the corner. With x 16, y 8 and a size of 64 by 32, pixels (16, 8)
        // to (80, 40) land at (0, 0) to (64, 32), which is why the read origin is set to 0 below.
        GLES_CHK(glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
        readFrom = between->name;
        readX = readY = 0;
    }
    GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom));
    GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->name));
    GLES_CHK(glBlitFramebuffer(readX, readY, readX + width, readY + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    Rebind(m_Bound);
    // The read buffer belongs to the bound framebuffer, so it is set after Rebind. GL_BACK is
    // valid only for the window system's framebuffer, GL_COLOR_ATTACHMENT0 only for framebuffer
    // objects.
    GLES_CHK(glReadBuffer(IsWindowFramebuffer(m_Bound) ? GL_BACK : GL_COLOR_ATTACHMENT0));
}

// Reads a rectangle of the current target as tightly packed RGBA bytes. The caller's buffer must
// hold width * height * 4 bytes, so 100 by 50 needs 20000. Multisampled targets are resolved
// first, because glReadPixels cannot read them. Returns false for a null buffer, an empty size or
// an unsuited format.
bool GfxDeviceGLES30::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    IssueHeldBackBufferClear();
    if (!rgba32 || width <= 0 || height <= 0)
        return false;
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    // Stays null for the window system's framebuffer, which is handled in the second half by
    // asking GL for its sample count.
    const RenderSurfaceGLES30* color = m_Bound && !IsWindowFramebuffer(m_Bound) ? m_Bound->key.colors[0] : nullptr;
    if (color)
    {
        if (!IsScreenshotFormat(color->GetInternalFormat()))
        {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        if (color->samples <= 1)
        {
            GLES_CHK(glReadBuffer(GL_COLOR_ATTACHMENT0));
            GLES_CHK(glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32));
            return true;
        }
        // Multisampled: resolved by a blit into a single-sampled framebuffer first.
        FramebufferGLES30* resolved = GetTemporaryFramebuffer(color->GetInternalFormat(), 0, color->width, color->height);
        GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Bound->name));
        GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->name));
        GLES_CHK(glBlitFramebuffer(0, 0, color->width, color->height, 0, 0, color->width, color->height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
        GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved->name));
        GLES_CHK(glReadBuffer(GL_COLOR_ATTACHMENT0));
        GLES_CHK(glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32));
        Rebind(m_Bound);
        return true;
    }
    GLint sampleBuffers = 0, samples = 0;
    GLES_CHK(glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers));
    GLES_CHK(glGetIntegerv(GL_SAMPLES, &samples));
    if (sampleBuffers <= 0 && samples <= 1)
    {
        GLES_CHK(glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32));
        return true;
    }
    // Sized to reach the far corner of the rectangle, so its coordinates stay valid in the copy.
    // With left 10 and width 100 the copy is 110 pixels wide and reading starts at 10 again.
    FramebufferGLES30* resolved = GetTemporaryFramebuffer(GL_RGBA8, 0, left + width, bottom + height);
    GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->name));
    GLES_CHK(glBlitFramebuffer(0, 0, left + width, bottom + height, 0, 0, left + width, bottom + height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved->name));
    GLES_CHK(glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32));
    // Needed on this path because the resolve changed the bindings; the direct read above leaves
    // them as they were.
    Rebind(m_Bound);
    return true;
}

// Reads into a rectangle of an image. The rectangle must fit inside the image, otherwise nothing
// is read and false is returned.
bool GfxDeviceGLES30::ReadbackImage(ImageBuffer& image, int left, int bottom, int width, int height, int destX, int destY)
{
    IssueHeldBackBufferClear();
    if (image.IsEmpty() || width <= 0 || height <= 0 || destX < 0 || destY < 0 || destX + width > image.GetWidth() || destY + height > image.GetHeight())
        return false;
    // Pixels can go straight into the image only if its rows are exactly as long as the rows read.
    // For a width of 256 that is 1024 bytes per row in RGBA32, starting at column 0.
    if (image.GetFormat() == kTexFormatRGBA32 && image.GetRowBytes() == width * 4 && destX == 0)
        return CaptureScreenshot(left, bottom, width, height, image.GetRowPtr(destY));
    // Other formats, padded rows and partial widths go through a packed RGBA32 copy, which
    // BlitImage then places in the sub-rectangle.
    ByteBuffer rgba(size_t(width) * size_t(height) * 4);
    if (!CaptureScreenshot(left, bottom, width, height, rgba.data()))
        return false;
    ImageBuffer::BlitImage(ImageBuffer::SubImage(image, destX, destY, width, height), ImageBuffer(width, height, width * 4, kTexFormatRGBA32, rgba.data()), 0);
    return true;
}

// --- frames

void GfxDeviceGLES30::BeginFrame()
{
    m_InsideFrame = true;
    if (!gGraphicsCaps.clearOnFrameBegin)
        return;
    // Without a back buffer framebuffer the current target is bound again, and if that is null
    // too, nothing happens.
    BindFramebuffer(m_BackBufferFramebuffer ? m_BackBufferFramebuffer : m_Bound);
    // Held like the back buffer's other whole clears (a held clear is made unscissored).
    if (HoldWholeClear(ColorRGBAf{0, 0, 0, 1}, 1.0f, 0))
        return;
    // The scissor test also limits clears, so it is switched off to reach the whole target. It is
    // changed directly in GL without touching m_State, and must therefore be switched back on to
    // match it.
    const bool scissor = m_State.scissorEnabled == 1;
    if (scissor)
        GLES_CHK(glDisable(GL_SCISSOR_TEST));
    Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    if (scissor)
        GLES_CHK(glEnable(GL_SCISSOR_TEST));
}

// Issues any clear still held before the frame ends, then drops the depth contents and lets the
// buffer manager do its end-of-frame work.
void GfxDeviceGLES30::EndFrame()
{
    IssueHeldBackBufferClear();
    // Depth and stencil are not needed after the frame; colour is (it is presented, or a
    // render texture sampled later).
    if (m_Bound)
    {
        const GLenum depth = IsWindowFramebuffer(m_Bound) ? GL_DEPTH : GL_DEPTH_STENCIL_ATTACHMENT;
        GLES_CHK(glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth));
    }
    GetBufferManager().OnFrameEnd();
    m_InsideFrame = false;
}

// --- the app shell's buffers

BackBufferSurfaceGLES30::~BackBufferSurfaceGLES30()
{
    ORBEL_DELETE(m_Buffers, kMemGfxDevice);
}

void BackBufferSurfaceGLES30::Take(RenderSurfaceGLES30* buffers)
{
    // Taking the buffers already held would delete them, and taking itself would make the attach
    // calls recurse without end.
    if (buffers == m_Buffers || buffers == this)
        return;
    ORBEL_DELETE(m_Buffers, kMemGfxDevice);
    m_Buffers = buffers;
    // Copies only the base part: size, samples, flags and texture ID. This overwrites the
    // backBuffer mark as well, which is why SetBackBuffer sets it again after Take.
    static_cast<RenderSurfaceBase&>(*this) = static_cast<const RenderSurfaceBase&>(*buffers);
    m_Kind = buffers->GetKind();
    m_InternalFormat = buffers->GetInternalFormat();
}

// Makes a surface for a GL object that already exists. Both branches pass false for allocation, so
// deleting the surface leaves the GL texture or renderbuffer in place. A nonzero texture name
// takes precedence over the renderbuffer name.
RenderSurfaceGLES30* GfxDeviceGLES30::WrapBackBufferSurface(unsigned textureName, unsigned renderBuffer, int width, int height, unsigned internal, int samples, bool color, bool backBuffer)
{
    RenderSurfaceGLES30* surface;
    if (textureName)
    {
        const TextureID texture = CreateTextureID();
        // Ties a fresh engine texture ID to the given GL name, since texture surfaces find their
        // GL name through the ID when attaching.
        m_TextureIDs->Set(texture, textureName);
        surface = ORBEL_NEW(RenderTexture2DGLES30, kMemGfxDevice)(*this, texture, width, height, internal, false);
    }
    else
        surface = ORBEL_NEW(RenderBufferGLES30, kMemGfxDevice)(width, height, samples, internal, renderBuffer, false);
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(samples, 1);
    surface->colorSurface = color;
    surface->backBuffer = backBuffer;
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES30::CreateBackBufferColorSurface(RenderSurfaceHandle, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer)
{
    return WrapBackBufferSurface(textureName, renderBuffer, width, height, flag ? GL_RGBA8 : GL_RGB565, samples, true, backBuffer);
}

RenderSurfaceHandle GfxDeviceGLES30::CreateBackBufferDepthSurface(RenderSurfaceHandle, unsigned textureName, unsigned renderBuffer, int width, int height, bool, int samples, bool backBuffer)
{
    return WrapBackBufferSurface(textureName, renderBuffer, width, height, GL_DEPTH24_STENCIL8, samples, false, backBuffer);
}

// Registers an existing GL framebuffer as the one for this pair of surfaces, so later lookups find
// it instead of building one. Null handles stand for the back buffer's records. It binds nothing.
void GfxDeviceGLES30::MapSurfacesToFramebuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer)
{
    IssueHeldBackBufferClear();
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = color ? CastGLES30(color) : m_BackColor;
    key.depth = depth ? CastGLES30(depth) : m_BackDepth;
    // The reference points into the map: a pair that is already registered keeps its record, so
    // pointers to it stay valid, and only the name is replaced.
    FramebufferGLES30*& entry = m_Framebuffers[key];
    if (!entry)
        entry = ORBEL_NEW(FramebufferGLES30, kMemGfxDevice)();
    entry->name = framebuffer;
    entry->key = key;
    // Keeps DropFramebuffersOf from deleting a GL framebuffer that the device did not generate.
    entry->owned = false;
}

// Replaces the back buffer's colour, depth or both; a null handle keeps the current one.
// Afterwards the records own the surfaces passed in, and the back buffer is bound with a viewport
// covering it.
void GfxDeviceGLES30::SetBackBuffer(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES30* color = colorHandle ? CastGLES30(colorHandle) : m_BackColor;
    RenderSurfaceGLES30* depth = depthHandle ? CastGLES30(depthHandle) : m_BackDepth;
    // The framebuffer the app shell mapped the new buffers to, else the window system's.
    FramebufferKeyGLES30 given;
    given.count = 1;
    given.colors[0] = color;
    given.depth = depth;
    auto mapped = m_Framebuffers.find(given);
    // Read before the loop below, which drops this map entry together with the others that use the
    // new buffers. Without a mapping the name is 0, the window system's framebuffer.
    const unsigned name = mapped != m_Framebuffers.end() ? mapped->second->name : 0;
    // The back buffer's records stay the ones cameras and displays hold; they take the new
    // buffers over, and every framebuffer made of the old ones goes.
    for (auto [record, buffers] : {std::pair<BackBufferSurfaceGLES30*, RenderSurfaceGLES30*>{m_BackColor, color}, {m_BackDepth, depth}})
    {
        // A null handle was replaced by the record itself, so there is nothing to take over.
        if (buffers == record)
            continue;
        // Both drops come before Take. The new buffers are reached only through the record from
        // here on, and framebuffers built from the record still have the old buffers attached.
        DropFramebuffersOf(buffers);
        DropFramebuffersOf(record);
        record->Take(buffers);
    }
    m_BackColor->backBuffer = m_BackDepth->backBuffer = true;
    SetBackBufferColorSurface(m_BackColor);
    SetBackBufferDepthSurface(m_BackDepth);
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = m_BackColor;
    key.depth = m_BackDepth;
    // If either buffer changed, the old entry for the two records is gone and a new one is mapped
    // to the name found above. If neither did, the existing framebuffer is kept.
    if (m_Framebuffers.find(key) == m_Framebuffers.end())
        MapSurfacesToFramebuffer(m_BackColor, m_BackDepth, name);
    m_BackBufferFramebuffer = m_Framebuffers[key];
    BindFramebuffer(m_BackBufferFramebuffer);
    // The viewport covers the new buffers until the engine sets its own.
    SetViewport(0, 0, m_BackColor->width, m_BackColor->height);
}

// Deletes a surface that never became part of the back buffer. The two records are refused, as
// they live on with the device.
void GfxDeviceGLES30::DestroyBackBufferSurface(RenderSurfaceHandle handle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES30* surface = handle ? CastGLES30(handle) : nullptr;
    if (!surface || surface == m_BackColor || surface == m_BackDepth)
        return;
    // The app shell's framebuffers and buffers stay: only the device's records of them go.
    DropFramebuffersOf(surface);
    ORBEL_DELETE(surface, kMemGfxDevice);
}

// Drops the cached framebuffers and temporary renderbuffers without deleting any GL names, for use
// when those names are no longer valid. Only the back buffer's framebuffer record is kept.
void GfxDeviceGLES30::ForgetAllFramebuffers()
{
    IssueHeldBackBufferClear();
    for (auto& entry : m_Framebuffers)
        if (entry.second != m_BackBufferFramebuffer)
            ORBEL_DELETE(entry.second, kMemGfxDevice);
    m_Framebuffers.clear();
    for (auto& entry : m_TemporaryRenderbuffers)
    {
        // With the name set to 0 the destructor skips glDeleteRenderbuffers, which could otherwise
        // hit an unrelated object that has the same name in a new context.
        entry.second->ForgetName();
        ORBEL_DELETE(entry.second, kMemGfxDevice);
    }
    m_TemporaryRenderbuffers.clear();
    // The app shell's framebuffer stays the back buffer's.
    if (m_BackBufferFramebuffer)
        m_Framebuffers[m_BackBufferFramebuffer->key] = m_BackBufferFramebuffer;
    // Only the record is set here and no GL call is made, since the earlier m_Bound may have been
    // deleted above.
    m_Bound = m_BackBufferFramebuffer;
}
