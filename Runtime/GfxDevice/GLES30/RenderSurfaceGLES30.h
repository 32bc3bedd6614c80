#pragma once

#include "GfxDevice/RenderSurface.h"

class GfxDeviceGLESBase;

// The ES 3.0 device's render surfaces: a small class family whose objects the handle points
// into (at their RenderSurfaceBase part). Each attaches itself to the bound framebuffer.
class RenderSurfaceGLES30 : public RenderSurfaceBase
{
public:
    enum Kind
    {
        kTexture2D = 0,
        kTextureCube = 1,
        kRenderBuffer = 2,
        kRenderBufferCube = 3,
        kDummy = 4,
    };

    RenderSurfaceGLES30(Kind kind, unsigned internalFormat) : m_Kind(kind), m_InternalFormat(internalFormat) {}
    virtual ~RenderSurfaceGLES30() {}
    virtual void AttachAsColor(int index, int face) const = 0;
    virtual void AttachAsDepth(int face) const = 0;

    Kind GetKind() const { return m_Kind; }
    unsigned GetInternalFormat() const { return m_InternalFormat; }
    bool IsDummy() const { return m_Kind == kDummy; }
    bool IsCube() const { return m_Kind == kTextureCube || m_Kind == kRenderBufferCube; }
    // Renderbuffer storage (the framebuffer-only kinds).
    bool IsRenderBuffer() const { return m_Kind == kRenderBuffer || m_Kind == kRenderBufferCube; }

protected:
    Kind m_Kind;
    unsigned m_InternalFormat;
};

// GL format and type of glTexImage2D for a sized internal format; 0 / 0 for unknown ones.
void GetTexImageFormatGLES30(unsigned internalFormat, unsigned& format, unsigned& type);
// The sized internal format of a render-texture colour format code.
unsigned GetRenderTextureInternalFormatGLES30(int format);

// A 2D texture of the engine's texture ID: allocates level 0 unless it wraps an existing
// texture; a texture it allocated is deleted through the device with it.
class RenderTexture2DGLES30 : public RenderSurfaceGLES30
{
public:
    RenderTexture2DGLES30(GfxDeviceGLESBase& device, TextureID texture, int width, int height, unsigned internalFormat, bool allocate);
    ~RenderTexture2DGLES30() override;
    void AttachAsColor(int index, int face) const override;
    void AttachAsDepth(int face) const override;

protected:
    RenderTexture2DGLES30(GfxDeviceGLESBase& device, Kind kind, unsigned internalFormat) : RenderSurfaceGLES30(kind, internalFormat), m_Device(device) {}
    void AttachTexture(unsigned target, int face, bool depth, int index) const;
    GfxDeviceGLESBase& m_Device;
    bool m_OwnsTexture = false;
};

// The six faces of a cube texture.
class RenderTextureCubeGLES30 : public RenderTexture2DGLES30
{
public:
    RenderTextureCubeGLES30(GfxDeviceGLESBase& device, TextureID texture, int size, unsigned internalFormat);
    void AttachAsColor(int index, int face) const override;
    void AttachAsDepth(int face) const override;
};

// A renderbuffer (multisampled from 2 samples), or a wrapped renderbuffer name of the app shell.
class RenderBufferGLES30 : public RenderSurfaceGLES30
{
public:
    RenderBufferGLES30(int width, int height, int samples, unsigned internalFormat, unsigned wrappedName, bool makeStorage);
    ~RenderBufferGLES30() override;
    void AttachAsColor(int index, int face) const override;
    void AttachAsDepth(int face) const override;
    unsigned GetName() const { return m_Name; }
    // After a context loss the name is gone with the context.
    void ForgetName() { m_Name = 0; }

private:
    unsigned m_Name = 0;
    bool m_Owns = false;
};

// Six renderbuffers, one per face.
class RenderBufferCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderBufferCubeGLES30(int size, int samples, unsigned internalFormat);
    ~RenderBufferCubeGLES30() override;
    void AttachAsColor(int index, int face) const override;
    void AttachAsDepth(int face) const override;

private:
    RenderBufferGLES30* m_Faces[6] = {};
};

// No GL object: attaches nothing (surfaces never drawn into, depth format 0).
class DummyRenderSurfaceGLES30 : public RenderSurfaceGLES30
{
public:
    DummyRenderSurfaceGLES30() : RenderSurfaceGLES30(kDummy, 0) {}
    void AttachAsColor(int, int) const override {}
    void AttachAsDepth(int) const override {}
};

// The back buffer's colour or depth as the engine holds it: one record for the device's life
// (cameras and displays keep its handle), standing for the buffers the app shell registered last,
// whose facts it takes and which it owns.
class BackBufferSurfaceGLES30 : public RenderSurfaceGLES30
{
public:
    explicit BackBufferSurfaceGLES30(RenderSurfaceGLES30* buffers) : RenderSurfaceGLES30(kDummy, 0) { Take(buffers); }
    ~BackBufferSurfaceGLES30() override;
    // Stands for these buffers from now on; the previous ones are deleted.
    void Take(RenderSurfaceGLES30* buffers);
    void AttachAsColor(int index, int face) const override { m_Buffers->AttachAsColor(index, face); }
    void AttachAsDepth(int face) const override { m_Buffers->AttachAsDepth(face); }

private:
    RenderSurfaceGLES30* m_Buffers = nullptr;
};
