/*
 * Wraps GL textures and renderbuffers as surfaces that attach themselves to whichever framebuffer
 * is currently bound to GL_FRAMEBUFFER. Constructors either allocate GL storage or take over an
 * existing name, and an ownership flag set there decides whether the destructor deletes the GL
 * object. Attaching needs the target framebuffer bound first, because no framebuffer name is
 * passed in. Cube surfaces turn a face index into a texture target or into one of six
 * renderbuffers, while depth attachments add the stencil point when the format has stencil bits.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"

#include "Foundation/Memory/Allocation.h"

#include <algorithm>

// Looks the sized format up by a linear search. GL_RGBA16F, for example, gives GL_RGBA and
// GL_HALF_FLOAT. ES 3.0 accepts only certain combinations of the three values in glTexImage2D, so
// a new render format needs its own row here before a texture can be allocated with it.
void GetTexImageFormatGLES30(unsigned internal, unsigned& format, unsigned& type)
{
    struct Entry
    {
        GLenum internal, format, type;
    };
    static const Entry kEntries[] = {
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
        {GL_R11F_G11F_B10F, GL_RGB, GL_HALF_FLOAT},
        {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
        {GL_RGBA32F, GL_RGBA, GL_FLOAT},
        {GL_RG32F, GL_RG, GL_FLOAT},
        {GL_RG16F, GL_RG, GL_HALF_FLOAT},
        {GL_R32F, GL_RED, GL_FLOAT},
        {GL_R16F, GL_RED, GL_HALF_FLOAT},
        {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
        {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
        {GL_RG32I, GL_RG_INTEGER, GL_INT},
        {GL_R32I, GL_RED_INTEGER, GL_INT},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
        {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
        {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
    };
    // Cleared first, so a format without a row leaves both outputs at 0 rather than at the
    // caller's old values.
    format = type = 0;
    for (const Entry& e : kEntries)
        if (e.internal == internal)
        {
            format = e.format;
            type = e.type;
            return;
        }
}

// The format code is the index into the table: code 2 gives GL_RGBA16F and code 4 GL_RGB565.
// CreateRenderColorSurface treats codes 1 and 3 as depth formats and makes a dummy surface before
// it would look them up here.
unsigned GetRenderTextureInternalFormatGLES30(int format)
{
    static const GLenum kFormats[20] = {GL_RGBA8, GL_RGBA8, GL_RGBA16F, GL_RGBA8, GL_RGB565, GL_RGBA4, GL_RGB5_A1,
                                        GL_RGBA8, GL_RGB10_A2, GL_R11F_G11F_B10F, GL_RGBA8, GL_RGBA32F, GL_RG32F, GL_RG16F,
                                        GL_R32F, GL_R16F, GL_R8, GL_RGBA32I, GL_RG32I, GL_R32I};
    // Negative codes and codes from 20 up fall back to GL_RGBA8.
    return format >= 0 && format < 20 ? kFormats[format] : GL_RGBA8;
}

namespace
{
// Decides whether a depth surface is also attached at the stencil point. A format with stencil
// bits that is added elsewhere must be added here too, or its stencil would stay unattached.
bool HasStencil(unsigned internal) { return internal == GL_DEPTH24_STENCIL8 || internal == GL_DEPTH32F_STENCIL8; }
}

// --- textures

RenderTexture2DGLES30::RenderTexture2DGLES30(GfxDeviceGLESBase& device, TextureID texture, int width, int height, unsigned internalFormat, bool allocate)
    : RenderSurfaceGLES30(kTexture2D, internalFormat), m_Device(device), m_OwnsTexture(allocate)
{
    textureID = texture;
    // A wrapped texture already has its storage, so nothing is bound or allocated for it.
    if (!allocate)
        return;
    GLenum format = 0, type = 0;
    GetTexImageFormatGLES30(internalFormat, format, type);
    device.GetOrCreateGLTextureName(texture);
    // Bound through the device rather than with glBindTexture, so the device takes part in the
    // change on unit 0. The texture stays bound afterwards, and the surface creation code relies
    // on that when it sets filter and compare parameters.
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
    GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr));
}

RenderTexture2DGLES30::~RenderTexture2DGLES30()
{
    // A wrapped texture is left alone, since m_OwnsTexture is false for it.
    if (m_OwnsTexture && textureID)
        m_Device.DeleteTexture(textureID);
}

// Attaches level 0 of the texture. The face parameter is unnamed because the target already
// selects the face; index matters only for colour.
void RenderTexture2DGLES30::AttachTexture(unsigned target, int, bool depth, int index) const
{
    const unsigned name = m_Device.GetGLTextureName(textureID);
    if (!depth)
    {
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, target, name, 0));
        return;
    }
    GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, name, 0));
    // A depth-only format must not go to the stencil point, as that would make the framebuffer
    // incomplete.
    if (HasStencil(m_InternalFormat))
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0));
}

void RenderTexture2DGLES30::AttachAsColor(int index, int face) const { AttachTexture(GL_TEXTURE_2D, face, false, index); }
void RenderTexture2DGLES30::AttachAsDepth(int face) const { AttachTexture(GL_TEXTURE_2D, face, true, 0); }

RenderTextureCubeGLES30::RenderTextureCubeGLES30(GfxDeviceGLESBase& device, TextureID texture, int size, unsigned internalFormat)
    : RenderTexture2DGLES30(device, kTextureCube, internalFormat)
{
    // The protected base constructor sets neither the ID nor the ownership, so both are set here;
    // the inherited destructor then deletes the cube texture.
    textureID = texture;
    m_OwnsTexture = true;
    GLenum format = 0, type = 0;
    GetTexImageFormatGLES30(internalFormat, format, type);
    device.GetOrCreateGLTextureName(texture);
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDimCUBE, 0.0f);
    // All six faces get the same square size and format, which a cube texture needs to be
    // complete.
    for (int face = 0; face < 6; ++face)
        GLES_CHK(glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, internalFormat, size, size, 0, format, type, nullptr));
}

void RenderTextureCubeGLES30::AttachAsColor(int index, int face) const
{
    // The face targets are consecutive enums, so face 3 gives GL_TEXTURE_CUBE_MAP_NEGATIVE_Y. A
    // face of -1 is clamped to 0.
    AttachTexture(GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::clamp(face, 0, 5), face, false, index);
}
void RenderTextureCubeGLES30::AttachAsDepth(int face) const
{
    AttachTexture(GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::clamp(face, 0, 5), face, true, 0);
}

// --- renderbuffers

RenderBufferGLES30::RenderBufferGLES30(int w, int h, int sampleCount, unsigned internalFormat, unsigned wrappedName, bool makeStorage)
    : RenderSurfaceGLES30(kRenderBuffer, internalFormat), m_Name(wrappedName), m_Owns(makeStorage)
{
    width = w;
    height = h;
    // A count of 0 or less is kept as 1, meaning single-sampled.
    samples = std::max(sampleCount, 1);
    if (!makeStorage)
        return;
    GLES_CHK(glGenRenderbuffers(1, &m_Name));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, m_Name));
    if (samples >= 2)
        GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, w, h));
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, w, h));
}

// Deletes the name only if this object generated it. After ForgetName the name is 0 and no GL call
// is made.
RenderBufferGLES30::~RenderBufferGLES30()
{
    if (m_Owns && m_Name)
        GLES_CHK(glDeleteRenderbuffers(1, &m_Name));
}

void RenderBufferGLES30::AttachAsColor(int index, int) const
{
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_RENDERBUFFER, m_Name));
}

void RenderBufferGLES30::AttachAsDepth(int) const
{
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Name));
    if (HasStencil(m_InternalFormat))
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Name));
}

RenderBufferCubeGLES30::RenderBufferCubeGLES30(int size, int sampleCount, unsigned internalFormat)
    : RenderSurfaceGLES30(kRenderBufferCube, internalFormat)
{
    width = height = size;
    samples = std::max(sampleCount, 1);
    // Each face is a separate renderbuffer that owns its storage, with the same size, sample count
    // and format.
    for (RenderBufferGLES30*& face : m_Faces)
        face = ORBEL_NEW(RenderBufferGLES30, kMemGfxDevice)(size, size, samples, internalFormat, 0, true);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    for (RenderBufferGLES30* face : m_Faces)
        ORBEL_DELETE(face, kMemGfxDevice);
}

// The chosen face attaches itself as a plain renderbuffer, so the 0 passed on is ignored there.
void RenderBufferCubeGLES30::AttachAsColor(int index, int face) const { m_Faces[std::clamp(face, 0, 5)]->AttachAsColor(index, 0); }
void RenderBufferCubeGLES30::AttachAsDepth(int face) const { m_Faces[std::clamp(face, 0, 5)]->AttachAsDepth(0); }
