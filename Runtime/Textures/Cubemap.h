#pragma once

#include "Textures/Texture2D.h"

#include "ObjectModel/PPtr.h"

#include <vector>

// A 2D texture of six square, power-of-two faces (images 0 to 5) uploaded as one device cube
// texture, with the textures it was made from and seam smoothing across its faces.
class Cubemap : public Texture2D
{
    ORBEL_CLASS(Cubemap, Texture2D, 89)
    Cubemap(MemoryLabel label, ObjectCreationMode mode);

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    int GetDimension() const override { return kTexDimCUBE; }
    // Always six images; the given count is ignored.
    bool InitTexture(int width, int height, int format, int options, int imageCount, void* nativeTexture = nullptr) override;
    void UploadTexture(bool dontUseSubImage) override;
    void RebuildMipMap() override;
    // Blends texels across the face seams of every level, over `width` texels inwards.
    void SmoothEdges(int width);

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

protected:
    const char* StoredFormError() const override;

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

// The seam and corner fix-up of six face buffers of size x size texels with `channels` floats
// each, row 0 the top row. Blend modes 1 and 3 move the texels behind a seam linearly, 2 and 4
// smoothly; 1 and 2 by the seam texel's deviation, 3 and 4 by each texel's own. Nothing for
// mode or width 0.
void FixupCubemapEdges(float* const faces[6], int size, int channels, int blendMode, int width);

ORBEL_DECLARE_CLASS_ENTRY(Cubemap);
