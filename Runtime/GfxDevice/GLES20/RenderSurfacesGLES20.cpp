/*
 * Creates, binds, resolves, reads back and destroys the ES 2.0 device's render surfaces, and keeps
 * one GL framebuffer object per distinct set of targets in m_Framebuffers. Switching is split in
 * two: SetRenderTargets records the wanted set in m_Requested, and BindRequestedTargets later
 * makes it m_Bound and calls GL. GetFramebuffer finds or builds the framebuffer for a set, keyed
 * by surface addresses, so a surface's entries have to leave the map before its record is freed. A
 * whole clear of the back buffer may be held back, and most operations that touch surfaces first
 * issue it. Resolves, grabs and readbacks borrow the framebuffer binding and return it to
 * m_BoundFramebuffer.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/TextureIDMapGLES.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// GL format and type of a render-texture format's texture; false for formats without one.
bool RenderTextureFormatGLES20(int format, bool srgb, GLenum& glFormat, GLenum& type)
{
    // Taken from the caps because the half-float token of the ES 2.0 extension has a different
    // value from the one in core GL.
    const GLenum half = gGraphicsCaps.halfFloatType;
    switch (format)
    {
        // The sRGB request matters for format 0 alone; without the extension it falls back to
        // plain GL_RGBA.
        case 0: glFormat = srgb && IsGLExtensionSupported("GL_EXT_sRGB") ? GL_SRGB_ALPHA_EXT : GL_RGBA; type = GL_UNSIGNED_BYTE; return true;
        case 2: glFormat = GL_RGBA; type = half; return true;
        case 4: glFormat = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; return true;
        case 5: glFormat = GL_RGBA; type = GL_UNSIGNED_SHORT_4_4_4_4; return true;
        case 6: glFormat = GL_RGBA; type = GL_UNSIGNED_SHORT_5_5_5_1; return true;
        case 11: glFormat = GL_RGBA; type = GL_FLOAT; return true;
        case 12: glFormat = GL_RG_EXT; type = GL_FLOAT; return true;
        case 13: glFormat = GL_RG_EXT; type = half; return true;
        case 14: glFormat = GL_RED_EXT; type = GL_FLOAT; return true;
        case 15: glFormat = GL_RED_EXT; type = half; return true;
        case 16: glFormat = GL_RED_EXT; type = GL_UNSIGNED_BYTE; return true;
        // Formats 1 and 3 land here too, so callers test IsDepthRenderTextureFormat before
        // treating false as a failure.
        default: return false;
    }
}

bool IsDepthRenderTextureFormat(int format) { return format == 1 || format == 3; }

// Allocates storage for the renderbuffer currently bound, so the caller binds first. A missing
// multisample entry point falls back to single-sample storage.
void RenderbufferStorage(int samples, GLenum internal, int width, int height)
{
    if (samples > 1 && gGL.glRenderbufferStorageMultisample)
        GLES_CHK(gGL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height));
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height));
}

// Returns a new renderbuffer and leaves it bound. The name goes into a surface's renderBuffer
// field, and DestroySurfaceRecord deletes it from there.
unsigned MakeRenderbuffer(int samples, GLenum internal, int width, int height)
{
    unsigned name = 0;
    GLES_CHK(glGenRenderbuffers(1, &name));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, name));
    RenderbufferStorage(samples, internal, width, height);
    return name;
}

// An unchecked downcast: a null handle stays null, so callers test the result.
RenderSurfaceGLES20* Cast(RenderSurfaceHandle surface) { return static_cast<RenderSurfaceGLES20*>(surface); }

// Attachment names of the discard call: the window system's buffers, or a framebuffer object's.
int DiscardAttachments(unsigned framebuffer, bool color, bool depth, GLenum out[3])
{
    // Depth brings stencil with it, so the result is 0 to 3 names. Depth alone on framebuffer 0
    // gives two, GL_DEPTH_EXT and GL_STENCIL_EXT; the extension takes these names for the window's
    // buffers and attachment names for framebuffer objects.
    int count = 0;
    if (color)
        out[count++] = framebuffer == 0 ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depth)
    {
        out[count++] = framebuffer == 0 ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        out[count++] = framebuffer == 0 ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    return count;
}
}

// Looks at depth and the first count colours. A null argument would match a set without depth, so
// callers pass a real surface.
bool RenderTargetSetGLES20::Uses(const RenderSurfaceBase* surface) const
{
    if (depth == surface)
        return true;
    for (int i = 0; i < count; ++i)
        if (colors[i] == surface)
            return true;
    return false;
}

bool RenderTargetSetGLES20::operator==(const RenderTargetSetGLES20& other) const
{
    // All four colour slots are compared, whatever count says, so slots past count have to stay
    // null for equal sets to match.
    return count == other.count && depth == other.depth && mipLevel == other.mipLevel && face == other.face &&
           std::equal(colors, colors + kMaxColors, other.colors);
}

// Strict ordering for the framebuffer map. It has to look at the same members as operator==, or
// two different sets could share one framebuffer.
bool GfxDeviceGLES20::SetLess::operator()(const RenderTargetSetGLES20& a, const RenderTargetSetGLES20& b) const
{
    // Member by member: the record's padding bytes hold nothing to compare.
    if (a.count != b.count)
        return a.count < b.count;
    // std::less gives a total order over unrelated pointers, which the built-in < does not
    // promise.
    if (a.depth != b.depth)
        return std::less<const void*>()(a.depth, b.depth);
    if (a.mipLevel != b.mipLevel)
        return a.mipLevel < b.mipLevel;
    if (a.face != b.face)
        return a.face < b.face;
    for (int i = 0; i < RenderTargetSetGLES20::kMaxColors; ++i)
        if (a.colors[i] != b.colors[i])
            return std::less<const void*>()(a.colors[i], b.colors[i]);
    return false;
}

// The back buffer is named by the addresses of two device members, so this key stays the same even
// when SetBackBuffer copies other records into them.
RenderTargetSetGLES20 GfxDeviceGLES20::BackBufferSet() const
{
    RenderTargetSetGLES20 set;
    set.count = 1;
    set.colors[0] = const_cast<RenderSurfaceGLES20*>(&m_BackBufferColor);
    set.depth = const_cast<RenderSurfaceGLES20*>(&m_BackBufferDepth);
    return set;
}

// --- creation

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int, int dimension, int format, uint32_t createFlags)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    // The range test comes before the table lookup, which format indexes.
    if (!caps.hasRenderToTexture || format < 0 || format >= GraphicsCaps::kRenderTextureFormatCount || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    GLenum glFormat = 0, type = 0;
    // Refuses before the record is allocated, so this exit has nothing to free. Without a texture
    // the table isn't consulted, since a renderbuffer picks its own storage format below.
    if (!IsDepthRenderTextureFormat(format) && texture != 0 && !RenderTextureFormatGLES20(format, (createFlags & kSurfaceCreateSRGB) != 0, glFormat, type))
        return nullptr;
    RenderSurfaceGLES20* surface = ORBEL_NEW(RenderSurfaceGLES20, kMemGfxDevice)();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs. With maxAASamples 4,
    // a request for 8 gives 4 and a request for 0 gives 1.
    surface->samples = std::clamp(samples, 1, std::max(caps.maxAASamples, 1));
    surface->flags = createFlags;
    surface->format = format;
    surface->dimension = dimension;
    // A depth format as colour: the bare record, which attaches no colour.
    if (IsDepthRenderTextureFormat(format))
    {
        // MakeFramebuffer tests this flag and attaches renderbuffer 0 in the colour slot.
        surface->colorSurface = false;
        return surface;
    }
    // A texture gets its storage here and is attached directly later. Without one, the surface
    // owns a renderbuffer: RGB565 for format 4, RGBA8 for the rest.
    if (texture != 0)
    {
        GetOrCreateGLTextureName(texture);
        if (dimension == kTexDimCUBE)
        {
            // The glTexImage2D calls below act on the bound texture, so it is bound first.
            SetTexture(kShaderFragment, 0, 0, texture, kTexDimCUBE, 0.0f);
            // The six face targets have consecutive values, so adding face to the first reaches
            // each. Null data allocates storage with undefined contents.
            for (int face = 0; face < 6; ++face)
                GLES_CHK(glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, glFormat, width, height, 0, glFormat, type, nullptr));
        }
        else
        {
            SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
            // GL's default minifying filter needs mip levels, and ES 2.0 samples textures with
            // non-power-of-two sizes only with clamped edges and no mip filter. These settings
            // make a single-level texture of any size usable.
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, glFormat, width, height, 0, glFormat, type, nullptr));
            // Creates the smaller levels now. They are refreshed after rendering only if
            // kSurfaceCreateAutoGenMips is set as well, in BindRequestedTargets.
            if (createFlags & kSurfaceCreateMipmap)
                GLES_CHK(glGenerateMipmap(GL_TEXTURE_2D));
        }
    }
    else
        surface->renderBuffer = MakeRenderbuffer(surface->samples, format == 4 ? GL_RGB565 : GL_RGBA8_OES, width, height);
    return surface;
}

// Chooses depth storage from the requested code and the caps, then puts it in a texture or a
// renderbuffer. The record keeps the requested code even when the storage falls back to 16 bits.
RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int, int depthFormat, uint32_t createFlags)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    RenderSurfaceGLES20* surface = ORBEL_NEW(RenderSurfaceGLES20, kMemGfxDevice)();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::clamp(samples, 1, std::max(caps.maxAASamples, 1));
    surface->flags = createFlags;
    surface->colorSurface = false;
    surface->format = depthFormat;
    // The sized internal format serves renderbuffers; depth textures use the unsized textureFormat
    // with textureType, as ES 2.0 wants internal format and format to match.
    GLenum internal, textureFormat = GL_DEPTH_COMPONENT, textureType;
    // The first match wins. Code 2 gives packed depth and stencil if the caps have stencil, else
    // 24-bit depth if they have that, else 16-bit; code 1 goes straight to 16-bit.
    if (depthFormat == 2 && caps.hasStencil)
    {
        internal = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        textureType = GL_UNSIGNED_INT_24_8_OES;
        // MakeFramebuffer reads this to decide whether the same storage is attached as stencil
        // too.
        surface->hasStencil = true;
    }
    else if (depthFormat == 2 && caps.hasDepth24)
    {
        internal = GL_DEPTH_COMPONENT24_OES;
        textureType = GL_UNSIGNED_INT;   // 24-bit depth textures take 32-bit texels
    }
    else
    {
        internal = caps.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
        textureType = GL_UNSIGNED_SHORT;
    }
    if (texture != 0)
    {
        GetOrCreateGLTextureName(texture);
        SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, textureFormat, width, height, 0, textureFormat, textureType, nullptr));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // With the compare mode on, sampling returns the result of testing the reference against
        // the stored depth, not the depth itself.
        if ((createFlags & kSurfaceCreateShadowMap) && caps.hasNativeShadowMap)
        {
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT));
            GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL));
        }
    }
    else if (depthFormat != 0)
        surface->renderBuffer = MakeRenderbuffer(surface->samples, internal, width, height);
    // With code 0 and no texture the record has no GL storage, and MakeFramebuffer attaches
    // renderbuffer 0 as its depth.
    return surface;
}

// --- destruction

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    // A held clear is issued while the present surfaces and framebuffers still exist, before any
    // of them change.
    IssueHeldBackBufferClear();
    RenderSurfaceGLES20* surface = Cast(handle);
    // The device's own back-buffer records are not destroyed here; in that case the caller's
    // handle is left as it was.
    if (!surface || surface->backBuffer)
        return;
    DestroySurfaceRecord(surface);
    handle = nullptr;
    InvalidateState();
}

// Frees the surface's GL objects and its record, and moves the device off it if it is in use. It
// is also called directly for the temporaries of grabs and readbacks. The map is keyed by address,
// so entries have to go before the record: a later surface allocated at the same address would
// otherwise find a stale framebuffer.
void GfxDeviceGLES20::DestroySurfaceRecord(RenderSurfaceGLES20* surface)
{
    if (surface->textureID)
        DeleteTexture(surface->textureID);
    // The loop binds each framebuffer it takes apart, so the one in use is remembered and bound
    // again afterwards.
    unsigned restore = m_BoundFramebuffer;
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (!it->first.Uses(surface))
        {
            ++it;
            continue;
        }
        unsigned name = it->second;
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, name));
        // The same limit as in MakeFramebuffer, so no attachment point beyond the supported count
        // is touched.
        for (int i = 0; i < it->first.count && i < std::max(gGraphicsCaps.maxMRTs, 1); ++i)
            GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, 0));
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0));
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0));
        GLES_CHK(glDeleteFramebuffers(1, &name));
        // The framebuffer in use is itself being deleted, so the back buffer's takes its place.
        if (name == restore)
            restore = GetFramebuffer(BackBufferSet());
        it = m_Framebuffers.erase(it);
    }
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, restore));
    m_BoundFramebuffer = restore;
    // If the engine still wants this surface, the switch to the back buffer happens at once.
    // BindRequestedTargets reads the previous colour surface, so the record has to be alive until
    // after this.
    if (m_Requested.Uses(surface))
    {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        RequestTargets(BackBufferSet());
        BindRequestedTargets();
    }
    else if (m_Bound.Uses(surface))
    {
        // Bound but no longer requested: a switch is already waiting, so the back buffer merely
        // fills in and m_Requested is left alone.
        m_Bound = BackBufferSet();
        m_BoundFramebuffer = GetFramebuffer(m_Bound);
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer));
    }
    // By now no framebuffer in the map refers to this renderbuffer.
    if (surface->renderBuffer)
        GLES_CHK(glDeleteRenderbuffers(1, &surface->renderBuffer));
    ORBEL_DELETE(surface, kMemGfxDevice);
}

// --- switching

void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face)
{
    GetOrCreateAuxFramebuffer(0);
    RenderTargetSetGLES20 set;
    // At least one colour slot is kept: a count of 0 becomes 1, and slot 0 then falls to the back
    // buffer below.
    set.count = std::clamp(count, 1, int(RenderTargetSetGLES20::kMaxColors));
    // The test against the caller's count matters after clamping: with count 0, slot 0 is filled
    // without reading the array.
    for (int i = 0; i < set.count; ++i)
        set.colors[i] = colors && i < count ? Cast(colors[i]) : nullptr;
    if (!set.colors[0])
        set.colors[0] = &m_BackBufferColor;
    // A missing depth means the back buffer's depth only when colour 0 is a back buffer; a render
    // texture without depth gets none.
    set.depth = depth ? Cast(depth) : set.colors[0]->backBuffer ? &m_BackBufferDepth : nullptr;
    set.mipLevel = mipLevel;
    set.face = face;
    // Compared with the request, not the binding, so setting the same targets twice before a draw
    // costs nothing and leaves the statistics alone.
    if (set == m_Requested)
        return;
    ++m_FrameStats.renderTargetChanges;
    // Both calls rely on the old framebuffer still being bound: the first queries its bit depths,
    // the second discards its contents. RequestTargets makes no GL call, but the next bind will
    // replace it.
    CaptureDefaultFramebuffer();
    ApplyPendingDiscards();
    RequestTargets(set);
    // The colour mask depends on the target: the next blend state is sent again.
    m_State.blendState = nullptr;
}

// Notes the wanted set without touching GL. Several requests in a row end in one bind of the last,
// made by BindRequestedTargets.
void GfxDeviceGLES20::RequestTargets(const RenderTargetSetGLES20& set)
{
    m_Requested = set;
    m_ActiveColor = set.colors[0];
    m_ActiveDepth = set.depth;
    m_RenderTargetPending = true;
}

void GfxDeviceGLES20::CaptureDefaultFramebuffer()
{
    // Runs once, on the first real change of targets; the queries describe whichever framebuffer
    // is bound at that moment.
    if (m_DefaultCaptured)
        return;
    m_DefaultCaptured = true;
    // Zeroed so that a query that fails counts as no bits.
    GLint bits[5] = {};
    const GLenum queries[5] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS};
    for (int i = 0; i < 5; ++i)
        GLES_CHK(glGetIntegerv(queries[i], &bits[i]));
    const bool is4444 = bits[0] == 4 && bits[1] == 4 && bits[2] == 4 && bits[3] == 4;
    const bool is565 = bits[0] == 5 && bits[1] == 6 && bits[2] == 5 && bits[3] == 0;
    const bool is5551 = bits[0] == 5 && bits[1] == 5 && bits[2] == 5 && bits[3] == 1;
    // Bits 5, 6, 5, 0 give format 4; 8, 8, 8, 8 match none of the patterns and give 0.
    m_BackBufferFormat = is4444 ? 5 : is565 ? 4 : is5551 ? 6 : 0;
    // No depth bits give 0, 16 give 1, and any other count, such as 24, gives 2.
    m_BackBufferDepthFormat = bits[4] == 0 ? 0 : bits[4] == 16 ? 1 : 2;
}

// Carries out the discards that DiscardContents marked, for colour 0 and depth of the bound set.
// It has to run before another framebuffer is bound, since the GL call acts on the current one.
void GfxDeviceGLES20::ApplyPendingDiscards()
{
    RenderSurfaceGLES20* color = m_Bound.colors[0];
    RenderSurfaceGLES20* depth = m_Bound.depth;
    const bool discardColor = color && color->shouldDiscard;
    const bool discardDepth = depth && depth->shouldDiscard;
    // The marks are dropped even if nothing can be discarded, so they cannot hit contents rendered
    // later.
    if (color)
        color->shouldDiscard = false;
    if (depth)
        depth->shouldDiscard = false;
    if (!(discardColor || discardDepth) || !gGraphicsCaps.hasDiscardFramebuffer)
        return;
    GLenum attachments[3];
    // The framebuffer name decides which attachment names are valid: 0 takes the window system's.
    const int n = DiscardAttachments(m_BoundFramebuffer, discardColor, discardDepth, attachments);
    GLES_CHK(gGLES2.glDiscardFramebufferEXT(GL_FRAMEBUFFER, n, attachments));
}

void GfxDeviceGLES20::BindRequestedTargets()
{
    // Dropped before the clear below, because HoldOnBoundFramebuffer answers false while a switch
    // is pending.
    m_RenderTargetPending = false;
    // Saved before m_Bound is overwritten; the mip step at the end needs the surface just left.
    RenderSurfaceGLES20* previousColor = m_Bound.colors[0];
    m_Bound = m_Requested;
    m_BoundFramebuffer = GetFramebuffer(m_Bound);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer));
    // Viewport and scissor are sent again from the recorded state, so changes made while the
    // switch was pending take effect on the new target.
    const int* v = m_State.viewport;
    const int* s = m_State.scissor;
    GLES_CHK(glViewport(v[0], v[1], v[2], v[3]));
    GLES_CHK(glScissor(s[0], s[1], s[2], s[3]));
    // Even a set that borrows just the back buffer's depth needs the held clear first, or the
    // clear would wipe what is drawn next.
    if (BoundTargetUsesBackBuffer())
        IssueHeldBackBufferClear();

    // Contents marked for clearing are cleared whole, whatever the scissor (the back buffer's
    // whole clear is held).
    RenderSurfaceGLES20* color = m_Bound.colors[0];
    RenderSurfaceGLES20* depth = m_Bound.depth;
    uint32_t clear = 0;
    if (color && color->shouldClear)
        clear |= kGfxClearColor;
    // Depth and stencil share one mark, held by the depth surface.
    if (depth && depth->shouldClear)
        clear |= kGfxClearDepth | kGfxClearStencil;
    // Both marks are consumed here, whether the clear is then issued or held, so it happens once.
    if (color)
        color->shouldClear = false;
    if (depth)
        depth->shouldClear = false;
    // Only a clear of everything is offered to HoldWholeClear, and nothing is issued if it
    // accepts. If colour alone is marked, the clear goes out at once.
    if (clear && !(clear == kGfxClearAll && HoldWholeClear(ColorRGBAf{0, 0, 0, 1}, 1.0f, 0)))
    {
        // glClear obeys the scissor test, so it is switched off around the clear and then
        // restored.
        const bool scissor = m_State.scissorEnabled == 1;
        if (scissor)
            GLES_CHK(glDisable(GL_SCISSOR_TEST));
        Clear(clear, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        if (scissor)
            GLES_CHK(glEnable(GL_SCISSOR_TEST));
    }
    // A render texture that asked for mip levels gets them when rendering into it ends.
    const uint32_t autoMips = kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips;
    // Both flags have to be set, hence the comparison with the whole mask. Moving to another face
    // or level of the same surface keeps the colour pointer, so no mips are generated then.
    if (previousColor && previousColor != color && (previousColor->flags & autoMips) == autoMips && previousColor->textureID)
    {
        const bool cube = previousColor->dimension == kTexDimCUBE;
        // glGenerateMipmap works on the bound texture, and by now the framebuffer that rendered
        // into it has been left.
        SetTexture(kShaderFragment, 0, 0, previousColor->textureID, cube ? kTexDimCUBE : kTexDim2D, 0.0f);
        GLES_CHK(glGenerateMipmap(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D));
    }
}

// True when GL is on exactly the back-buffer set and no switch is waiting, so a clear asked for
// now belongs to the back buffer.
bool GfxDeviceGLES20::HoldOnBoundFramebuffer()
{
    return !m_RenderTargetPending && m_Bound == BackBufferSet();
}

// Broader than equality with BackBufferSet(): sharing either the colour or the depth is enough.
bool GfxDeviceGLES20::BoundTargetUsesBackBuffer() const
{
    return m_Bound.Uses(&m_BackBufferColor) || m_Bound.Uses(&m_BackBufferDepth);
}

// Moves GL to the back buffer for issuing a held clear. True means the binding changed and
// RebindAfterHeldClear has to follow; false means it was already there. There is one saved slot,
// so the pair cannot be nested.
bool GfxDeviceGLES20::BindHeldClearFramebuffer()
{
    const RenderTargetSetGLES20 back = BackBufferSet();
    m_ActiveColor = back.colors[0];
    m_ActiveDepth = back.depth;
    if (m_Bound == back)
        return false;
    m_BoundBeforeHeldClear = m_Bound;
    m_FramebufferBeforeHeldClear = m_BoundFramebuffer;
    m_Bound = back;
    m_BoundFramebuffer = GetFramebuffer(back);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer));
    return true;
}

// Restores the saved pair directly instead of through BindRequestedTargets, so no marked clear or
// mip generation is triggered and a pending request stays pending.
void GfxDeviceGLES20::RebindAfterHeldClear()
{
    m_Bound = m_BoundBeforeHeldClear;
    m_BoundFramebuffer = m_FramebufferBeforeHeldClear;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer));
}

// On a miss the new framebuffer is left bound in GL while m_BoundFramebuffer is unchanged, so
// callers bind what they need afterwards.
unsigned GfxDeviceGLES20::GetFramebuffer(const RenderTargetSetGLES20& set)
{
    auto found = m_Framebuffers.find(set);
    // Tested by iterator and not by name, because 0 is a valid entry: SetBackBuffer stores it for
    // the window's own framebuffer.
    if (found != m_Framebuffers.end())
        return found->second;
    const unsigned name = MakeFramebuffer(set);
    m_Framebuffers[set] = name;
    return name;
}

// Builds a framebuffer object for a set and returns it still bound. GetFramebuffer stores it in
// the map.
unsigned GfxDeviceGLES20::MakeFramebuffer(const RenderTargetSetGLES20& set)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    unsigned name = 0;
    GLES_CHK(glGenFramebuffers(1, &name));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, name));
    // Zero is GL_NONE, so slots that are null or have no storage stay disabled as draw buffers.
    GLenum drawBuffers[RenderTargetSetGLES20::kMaxColors] = {};
    const int colorCount = std::min(set.count, std::max(caps.maxMRTs, 1));
    for (int i = 0; i < colorCount; ++i)
    {
        const RenderSurfaceGLES20* color = set.colors[i];
        if (!color)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        const unsigned texture = color->textureID ? GetGLTextureName(color->textureID) : 0;
        // A renderbuffer takes precedence over a texture. A surface with neither, or one that
        // isn't colour, attaches 0 and leaves its draw buffer off.
        if (color->renderBuffer || !color->colorSurface || !texture)
        {
            GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderBuffer));
            if (color->renderBuffer)
                drawBuffers[i] = attachment;
        }
        else if (color->dimension == kTexDimCUBE)
        {
            // The clamp keeps the target within the six cube faces.
            GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::clamp(set.face, 0, 5), texture, set.mipLevel));
            drawBuffers[i] = attachment;
        }
        else
        {
            // With this extension the driver renders multisampled and resolves into the
            // single-sample texture itself, so no separate resolve is needed.
            if (color->samples > 1 && caps.hasMultisampleRenderToTexture && gGLES2.glFramebufferTexture2DMultisample)
                GLES_CHK(gGLES2.glFramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel, color->samples));
            else
                GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel));
            drawBuffers[i] = attachment;
        }
    }
    // Entry i is either GL_NONE or colour attachment i, the only values the extension accepts
    // there.
    if (caps.hasNVDrawBuffers && gGLES2.glDrawBuffersNV)
        GLES_CHK(gGLES2.glDrawBuffersNV(colorCount, drawBuffers));
    if (const RenderSurfaceGLES20* depth = set.depth)
    {
        const unsigned texture = depth->textureID ? GetGLTextureName(depth->textureID) : 0;
        if (texture)
        {
            GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0));
            // Stencil comes from the depth texture only if both the caps and the surface have it;
            // otherwise the stencil point is left empty.
            if (caps.hasStencilInDepthTexture && depth->hasStencil)
                GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture, 0));
            else
                GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0));
        }
        else
        {
            GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderBuffer));
            // ES 2.0 has no combined attachment point, so a packed renderbuffer is attached twice,
            // as depth and as stencil.
            GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->hasStencil ? depth->renderBuffer : 0));
        }
    }
    return name;
}

// --- discards, resolves, grabs and readbacks

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& handle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES20* surface = Cast(handle);
    if (!surface)
        return;
    // Checked against the requested set and colour slot 0, the same slot ApplyPendingDiscards
    // looks at.
    const bool current = surface->colorSurface ? m_Requested.colors[0] == surface : m_Requested.depth == surface;
    if (current && gGraphicsCaps.hasDiscardFramebuffer)
        surface->shouldDiscard = true;
    // Separate from the discard: the surface is cleared the next time BindRequestedTargets binds
    // it, even if it isn't current now.
    if (gGraphicsCaps.clearOnFrameBegin)
        surface->shouldClear = true;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int index)
{
    // Answers from the request, so the engine sees the targets it set even before GL has switched.
    return index >= 0 && index < m_Requested.count ? m_Requested.colors[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() { return m_Requested.depth; }

bool GfxDeviceGLES20::IsColorTargetMultisampled() const
{
    return m_Requested.colors[0] && m_Requested.colors[0]->samples > 1;
}

int GfxDeviceGLES20::GetActiveColorFormat() const
{
    const RenderSurfaceGLES20* color = m_Requested.colors[0];
    // The back buffer's format is the one measured by CaptureDefaultFramebuffer, not the code in
    // its record.
    return color && !color->backBuffer ? color->format : m_BackBufferFormat;
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = GetActiveColorFormat();
    // The range test guards the table lookup; an unsupported or unknown format falls back to 0.
    return format >= 0 && format < GraphicsCaps::kRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format] ? format : 0;
}

// Creates the framebuffer on first use and returns the same name after that, or 0 if the device
// cannot render to textures.
unsigned GfxDeviceGLES20::GetOrCreateAuxFramebuffer(int index)
{
    if (m_AuxFramebuffers[index] == 0 && gGraphicsCaps.hasRenderToTexture)
        GLES_CHK(glGenFramebuffers(1, &m_AuxFramebuffers[index]));
    return m_AuxFramebuffers[index];
}

// Resolves a multisampled renderbuffer into a texture surface, or into the back buffer if the
// destination is null. Bad surfaces are reported and skipped; without the resolve entry point it
// returns silently.
void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    IssueHeldBackBufferClear();
    GetOrCreateAuxFramebuffer(0);
    GetOrCreateAuxFramebuffer(1);
    RenderSurfaceGLES20* source = Cast(sourceHandle);
    RenderSurfaceGLES20* destination = destinationHandle ? Cast(destinationHandle) : &m_BackBufferColor;
    if (!source || !source->colorSurface || !destination->colorSurface)
    {
        ErrorString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    if ((!destination->textureID && !destination->backBuffer) || !source->renderBuffer)
    {
        ErrorString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    typedef void (*ResolveFunc)();
    const ResolveFunc resolve = reinterpret_cast<ResolveFunc>(gGLES2.glResolveMultisampleFramebufferAPPLE);
    if (!resolve)
        return;
    RenderTargetSetGLES20 target;
    target.count = 1;
    target.colors[0] = destination;
    // When the destination is the back buffer, this makes the key equal to BackBufferSet(), so its
    // registered framebuffer is found instead of a new one being built.
    target.depth = &m_BackBufferDepth;
    const unsigned drawFramebuffer = GetFramebuffer(target);
    RenderTargetSetGLES20 from;
    from.count = 1;
    from.colors[0] = source;
    const unsigned readFramebuffer = GetFramebuffer(from);
    // Bound only after both lookups, since GetFramebuffer may bind a new framebuffer to both
    // points while building it.
    GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, drawFramebuffer));
    GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, readFramebuffer));
    GLES_CHK(resolve());
    // The samples have been resolved, so the driver need not keep them; the source's contents are
    // undefined from here on.
    if (gGraphicsCaps.hasDiscardFramebuffer)
    {
        const GLenum color = GL_COLOR_ATTACHMENT0;
        GLES_CHK(gGLES2.glDiscardFramebufferEXT(GL_READ_FRAMEBUFFER_APPLE, 1, &color));
    }
    // GL_FRAMEBUFFER sets the draw and read bindings together, undoing both binds above.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer));
}

// Makes a multisampled target readable by resolving it into a single-sample texture, and leaves
// that texture's framebuffer bound for reading. Null means nothing was resolved. The caller binds
// m_BoundFramebuffer again and frees the result with DestroySurfaceRecord.
RenderSurfaceGLES20* GfxDeviceGLES20::ResolveBoundIntoTemporary()
{
    RenderSurfaceGLES20* color = m_Bound.colors[0];
    if (!color || color->samples <= 1)
        return nullptr;
    const TextureID texture = CreateTextureID();
    RenderSurfaceGLES20* temporary = Cast(CreateRenderColorSurface(texture, color->width, color->height, 1, 1, kTexDim2D, color->format, 0));
    if (!temporary)
        return nullptr;
    ResolveColorSurface(color, temporary);
    RenderTargetSetGLES20 set;
    set.count = 1;
    set.colors[0] = temporary;
    // Bound after the resolve, which ends by binding m_BoundFramebuffer.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(set)));
    return temporary;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y, int width, int height)
{
    IssueHeldBackBufferClear();
    GetOrCreateAuxFramebuffer(0);
    GetOrCreateAuxFramebuffer(1);
    RenderSurfaceGLES20* destination = Cast(colorHandle);
    if (!destination || destination->backBuffer || !destination->textureID)
        return;
    // Completes a waiting switch, so the copy reads the targets the engine asked for and m_Bound
    // agrees with m_Requested in the test below.
    BindPendingRenderTarget();
    RenderSurfaceGLES20* temporary = nullptr;
    if (IsColorTargetMultisampled())
    {
        const RenderSurfaceGLES20* bound = m_Bound.colors[0];
        // A resolve covers whole surfaces, so it can write straight to the destination only if the
        // rectangle starts at 0, 0 and matches both sizes. A 100 by 100 grab from a 200 by 200
        // target goes through the temporary.
        if (x == 0 && y == 0 && width == destination->width && height == destination->height && width == bound->width && height == bound->height)
        {
            ResolveColorSurface(m_Bound.colors[0], destination);
            return;
        }
        temporary = ResolveBoundIntoTemporary();
    }
    SetTexture(kShaderFragment, 0, 0, destination->textureID, kTexDim2D, 0.0f);
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    // Reads from the framebuffer bound now, which is the temporary's if a resolve took place, and
    // writes at the destination's origin.
    GLES_CHK(glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer));
    if (temporary)
        DestroySurfaceRecord(temporary);
}

// Copies a rectangle of the bound target into the image at destX, destY. It returns false, before
// any pixel is read, for an unhandled format or a rectangle that does not fit.
bool GfxDeviceGLES20::ReadbackImage(ImageBuffer& image, int left, int bottom, int width, int height, int destX, int destY)
{
    IssueHeldBackBufferClear();
    const int format = image.GetFormat();
    GLenum glFormat = 0, type = GL_UNSIGNED_BYTE;
    switch (format)
    {
        case kTexFormatAlpha8: glFormat = GL_ALPHA; break;
        case kTexFormatRGB24: glFormat = GL_RGB; break;
        case kTexFormatRGBA32: glFormat = GL_RGBA; break;
        // glFormat stays 0, which rules out the direct read below.
        case kTexFormatARGB32: break;   // read as RGBA and converted
        case kTexFormatRGB565: glFormat = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; break;
        default: return false;
    }
    // The rectangle must lie inside the image.
    if (image.IsEmpty() || width <= 0 || height <= 0 || destX < 0 || destY < 0 || destX + width > image.GetWidth() || destY + height > image.GetHeight())
        return false;
    GetOrCreateAuxFramebuffer(0);
    GetOrCreateAuxFramebuffer(1);
    BindPendingRenderTarget();
    RenderSurfaceGLES20* temporary = ResolveBoundIntoTemporary();
    // Rows are packed without padding; with the default alignment of 4, a three-byte format could
    // get padded rows.
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GLint readFormat = 0, readType = 0;
    // These answers depend on the bound framebuffer, so they are queried after any resolve has
    // changed it.
    GLES_CHK(glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat));
    GLES_CHK(glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType));
    const int bpp = GetBytesPerPixel(format);
    // Reads straight into the image when the driver offers its exact format and rows are full
    // width and unpadded. Full width together with the bounds test above forces destX to be 0, so
    // the row pointer alone is the right start.
    if (glFormat != 0 && GLenum(readFormat) == glFormat && GLenum(readType) == type && width == image.GetWidth() && image.GetRowBytes() == width * bpp)
        GLES_CHK(glReadPixels(left, bottom, width, height, glFormat, type, image.GetRowPtr(destY)));
    else
    {
        // The sizes are widened before multiplying, so the product isn't computed in int. RGBA
        // with unsigned bytes is the pair ES 2.0 accepts for ordinary colour buffers, and the blit
        // converts it to the image's format.
        std::vector<uint8_t, LabelledAllocator<uint8_t, kMemGfxDevice>> rgba(size_t(width) * size_t(height) * 4);
        GLES_CHK(glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
        ImageBuffer::BlitImage(ImageBuffer::SubImage(image, destX, destY, width, height), ImageBuffer(width, height, width * 4, kTexFormatRGBA32, rgba.data()), 0);
    }
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer));
    if (temporary)
        DestroySurfaceRecord(temporary);
    return true;
}

// The caller's buffer has to hold width * height * 4 bytes, with rows tightly packed: 640 by 480
// needs 1,228,800.
bool GfxDeviceGLES20::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    IssueHeldBackBufferClear();
    if (!rgba32 || width <= 0 || height <= 0)
        return false;
    BindPendingRenderTarget();
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GLES_CHK(glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32));
    return true;
}

// --- the app shell's buffers

RenderSurfaceGLES20* GfxDeviceGLES20::FillBackBufferSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, int samples, bool color, bool backBuffer)
{
    // An existing record is refilled in place, so handles and map keys that point to it stay
    // valid.
    RenderSurfaceGLES20* surface = existing ? Cast(existing) : ORBEL_NEW(RenderSurfaceGLES20, kMemGfxDevice)();
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(samples, 1);
    surface->colorSurface = color;
    surface->backBuffer = backBuffer;
    surface->renderBuffer = renderBuffer;
    if (textureName)
    {
        // A surface keeps its texture ID across calls; only the GL name behind it is replaced.
        if (!surface->textureID)
            surface->textureID = CreateTextureID();
        m_TextureIDs->Set(surface->textureID, textureName);
    }
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateBackBufferColorSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES20* surface = FillBackBufferSurface(existing, textureName, renderBuffer, width, height, samples, true, backBuffer);
    // The flag chooses between render-texture formats 0 and 4, the latter being 5-6-5.
    surface->format = flag ? 0 : 4;
    surface->dimension = kTexDim2D;
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateBackBufferDepthSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES20* surface = FillBackBufferSurface(existing, textureName, renderBuffer, width, height, samples, false, backBuffer);
    // The flag chooses 24-bit over 16-bit depth, and stencil is recorded only along with the
    // former.
    surface->format = flag ? 2 : 1;
    surface->hasStencil = flag && gGraphicsCaps.hasStencil;
    return surface;
}

// Registers a framebuffer made by the app shell for this pair, replacing any earlier entry.
// GetFramebuffer then returns it instead of building one. Null handles stand for the device's own
// back-buffer records.
void GfxDeviceGLES20::MapSurfacesToFramebuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer)
{
    IssueHeldBackBufferClear();
    RenderTargetSetGLES20 set;
    set.count = 1;
    set.colors[0] = color ? Cast(color) : &m_BackBufferColor;
    set.depth = depth ? Cast(depth) : &m_BackBufferDepth;
    m_Framebuffers[set] = framebuffer;
}

void GfxDeviceGLES20::DestroyBackBufferSurface(RenderSurfaceHandle handle)
{
    IssueHeldBackBufferClear();
    RenderSurfaceGLES20* surface = handle ? Cast(handle) : nullptr;
    // The two device members were not allocated with ORBEL_NEW, so they must not reach the delete
    // below.
    if (!surface || surface == &m_BackBufferColor || surface == &m_BackBufferDepth)
        return;
    // The app shell's framebuffers and buffers stay: only the device's records of them go.
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
        it = it->first.Uses(surface) ? m_Framebuffers.erase(it) : std::next(it);
    if (m_Requested.Uses(surface) || m_Bound.Uses(surface))
    {
        // Emptied so that no pointer to the freed record remains; the next bind then finds no
        // previous colour and skips its mip step.
        m_Bound = RenderTargetSetGLES20();
        RequestTargets(BackBufferSet());
    }
    ORBEL_DELETE(surface, kMemGfxDevice);
}

void GfxDeviceGLES20::SetBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    IssueHeldBackBufferClear();
    RenderTargetSetGLES20 registered;
    registered.count = 1;
    registered.colors[0] = color ? Cast(color) : &m_BackBufferColor;
    registered.depth = depth ? Cast(depth) : &m_BackBufferDepth;
    // Looked up under the shell's records before they are copied, because the map knows the
    // framebuffer by their addresses. An unregistered pair falls back to 0, the window's
    // framebuffer.
    auto found = m_Framebuffers.find(registered);
    const unsigned framebuffer = found != m_Framebuffers.end() ? found->second : 0;
    // The contents are copied into the member and the handle is not kept, so BackBufferSet() still
    // yields the same key.
    if (color && color != &m_BackBufferColor)
        static_cast<RenderSurfaceGLES20&>(m_BackBufferColor) = *Cast(color);
    if (depth && depth != &m_BackBufferDepth)
        static_cast<RenderSurfaceGLES20&>(m_BackBufferDepth) = *Cast(depth);
    // Set after the copies, which may have brought in false from the source records.
    m_BackBufferColor.backBuffer = m_BackBufferDepth.backBuffer = true;
    // Files the framebuffer under the device's own key, replacing the one of the previous back
    // buffer.
    m_Framebuffers[BackBufferSet()] = framebuffer;
    // With both marked, the next bind asks for a whole clear, the kind that can be held.
    m_BackBufferColor.shouldClear = m_BackBufferDepth.shouldClear = true;
    RequestTargets(BackBufferSet());
    // Nothing counts as bound now, so the next bind has no previous colour to generate mips for.
    m_Bound = RenderTargetSetGLES20();
    // The viewport covers the new buffers until the engine sets its own.
    SetViewport(0, 0, m_BackBufferColor.width, m_BackBufferColor.height);
}
