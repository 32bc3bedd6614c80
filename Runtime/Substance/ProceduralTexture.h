#pragma once

#include "Foundation/Memory/StlAllocator.h"
#include "ObjectModel/PPtr.h"
#include "Substance/SubstanceMaterialState.h"
#include "Textures/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;
struct ColorRGBA32;

template<>
struct PPtrTargetClass<ProceduralMaterial>
{
    static constexpr int kClassID = 185;
    static constexpr const char* kClassName = "ProceduralMaterial";
};

// Size and format of a texture's stored pixels.
struct TextureParameters
{
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 60;

    DECLARE_SERIALIZE(TextureParameters)
};

// One output of a procedural material: a 2D texture that shows a 1 x 1 opaque blue placeholder
// until it has better pixels, uploads baked pixels stored with it, and uploads the pixels the
// substance system generates. A readable material's outputs keep a copy of their last pixels.
class ProceduralTexture : public Texture, public SubstanceOutputTexture
{
    ORBEL_CLASS(ProceduralTexture, Texture, 186)
    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum State
    {
        kStateNothing = 0,
        kStatePlaceholder = 1,
        kStateBaked = 3,
        kStateGenerated = 4
    };
    enum RuntimeFlag
    {
        kHasDeviceTexture = 2,
        kRebindInMaterial = 4
    };
    static const int kNoFormat = 60;

    void OnLoadedOrCreated(int awakeMode) override;
    void OnLoadedOnLoadingThread() override;
    bool HasClassTrait() const override { return false; }

    int GetDimension() const override { return kTexDim2D; }
    bool CopyToImage(const ImageBuffer&, int) const override { return false; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int GetMipmapCount() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    // --- what the substance system fills (main thread)
    void UploadSubstanceData(SubstanceTexture& record) override;
    SubstanceMaterialState* GetOutputMaterial() const override;

    void UploadBakedData();
    void UploadPlaceholder();
    void ReleaseDeviceTexture();
    void ComputeFormat();
    // A copy for the material's own instance, bound in its properties at its first upload.
    static ProceduralTexture* Clone(ProceduralTexture& prototype, ProceduralMaterial* material);
    void RebindInMaterial();
    // The uploaded size is forgotten, so that the next generation counts as a first one.
    void Invalidate();
    // Fills a script's array of width x height colours with the kept pixels of the block whose
    // first pixel is (x, y); false when nothing was copied. Only what lies inside the image is
    // copied: elements past its edges, and every element for a block starting outside it, stay.
    bool GetPixels32(int x, int y, ColorRGBA32* destination, int width, int height) const;

    ProceduralMaterial* GetMaterial() const { return m_Material; }
    void SetMaterial(ProceduralMaterial* material) { m_Material = material; }
    void SetMaterialIfUnset(ProceduralMaterial* material);
    const PPtr<ProceduralMaterial>& GetMaterialReference() const { return m_SubstanceMaterial; }

    int GetState() const { return m_State; }
    bool HasBeenGenerated() const { return m_State == kStateGenerated; }
    int GetFormatSetting() const { return m_Format; }
    void SetFormatSetting(int format);
    bool HasAlpha() const { return m_Format < 2; }
    int GetUploadFormat() const { return m_UploadFormat; }
    // The baked format for baked materials (loading behaviours 2 and 3), else the upload format.
    int GetScriptFormat() const;
    int GetProceduralOutputType() const { return m_Type; }
    void SetProceduralOutputType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int source) { m_AlphaSource = source; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    int GetMipmapsSetting() const { return m_Mipmaps; }
    void SetMipmapsSetting(int mipmaps) { m_Mipmaps = mipmaps; }
    uint32_t GetRuntimeFlags() const { return m_RuntimeFlags; }
    int GetUploadedFormat() const { return m_UploadedFormat; }
    TextureID GetReplacedTextureID() const { return m_ReplacedTextureID; }
    // The linked UID before the output was shuffled (the one outputs are selected by).
    uint32_t GetPreLinkUID() const { return m_PreLinkUID; }
    void SetPreLinkUID(uint32_t uid) { m_PreLinkUID = uid; }

    const std::vector<uint8_t, LabelledAllocator<uint8_t, kMemTexture>>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(const uint8_t* data, size_t size, const TextureParameters& parameters);

private:
    // Why the baked pixels cannot be uploaded, or null when they can.
    const char* BakedDataError() const;
    void ApplyUploadedSettings(bool mipMaps, int colorSpace);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Material = nullptr;
    uint32_t m_PreLinkUID = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int m_Mipmaps = 0;
    uint32_t m_RuntimeFlags = 0;
    int m_State = kStateNothing;
    int m_Format = 0;
    int m_UploadFormat = 0;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = kNoFormat;
    std::vector<uint8_t, LabelledAllocator<uint8_t, kMemTexture>> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_ReplacedTextureID = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(ProceduralTexture);
