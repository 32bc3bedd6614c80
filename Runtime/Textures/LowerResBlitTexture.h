#pragma once

#include "Textures/Texture.h"

// The texture through which a frame rendered below the screen's resolution is drawn to the
// screen. Its GL texture belongs to the app shell's off-screen surface, which maps this
// texture's ID to it and sets the size; the texture itself holds no pixels, never uploads and
// ignores sampler settings. The screen manager makes one on first use.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return kTexDim2D; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void ApplySettings() override {}
    bool CopyToImage(const ImageBuffer&, int) const override { return false; }
    bool HasMipMap() const override { return false; }
    int GetMipmapCount() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }

private:
    int m_Width = 0;
    int m_Height = 0;
};

// Installs (and removes) the screen manager's factory of blit textures.
void InstallLowerResBlitTextureFactory();
void RemoveLowerResBlitTextureFactory();
