#pragma once

#include "GfxDevice/TexEnv.h"
#include "ObjectModel/NamedObject.h"
#include "Transfer/SerializeTraits.h"

class ImageBuffer;

// Whether a texture side is a positive power of two.
inline bool IsPowerOfTwoSide(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The smallest power of two at or above the value (1 for values up to 1, at most 2^30).
inline int NextPowerOfTwoSide(long long value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// Sampler settings of a texture, stored as "GLTextureSettings".
struct GLTextureSettings
{
    int m_FilterMode = 1; // 0 nearest, 1 linear within a level, 2 linear between levels too
    int m_Aniso = 1;      // requested anisotropy; 0 turns it off for the texture
    float m_MipBias = 0.0f;
    int m_WrapMode = 0;   // 0 repeat, 1 clamp to edge

    DECLARE_SERIALIZE(GLTextureSettings)

    // The anisotropy level the sampler gets under the current effective limits.
    int EffectiveAnisoLevel() const;
    // One device call with the settings (the mip bias reaches samplers through the texture
    // environments). Nothing without a device.
    void Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const;
    void CheckConsistency();
};

// The base of every texture kind: sampler settings, the device texture ID, the stored colour
// space, UV scale and texel size, the texture environments that bind it, and the engine-wide
// texture settings (master texture limit, anisotropic filtering).
class Texture : public NamedObject, public TexEnvTexture
{
    ORBEL_ABSTRACT_CLASS(Texture, NamedObject, 27)
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    bool ReleaseRuntimeResources() override;
    void CheckConsistency() override;
    void Reset() override;
    bool HasClassTrait() const override { return true; }

    // --- the kinds' operations
    int GetDimension() const override = 0;
    // Writes the texture's pixels into a caller's image; false when it cannot.
    virtual bool CopyToImage(const ImageBuffer& destination, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    int GetDataWidth() const override = 0;
    int GetDataHeight() const override = 0;
    virtual bool CanUseNonPowerOfTwoSize() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int GetMipmapCount() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool force) = 0;
    virtual void UploadToGfxDevice() = 0;

    // --- what texture environments read
    TextureID GetTextureID() const override { return m_TexID; }
    float GetTexelSizeX() const override { return m_TexelSizeX; }
    float GetTexelSizeY() const override { return m_TexelSizeY; }
    float GetUVScaleX() const override { return m_UVScaleX; }
    float GetUVScaleY() const override { return m_UVScaleY; }
    float GetMipBias() const override { return m_TextureSettings.m_MipBias; }

    // --- sampler settings: each re-applies only when the value changed
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettingsForWrite() { return m_TextureSettings; }
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }

    int GetStoredColorSpace() const { return m_ColorSpace; }
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    int GetUsageMode() const { return m_UsageMode; }
    void SetUsageMode(int mode);
    // The colour space passed with uploads: the stored one when the player renders linearly.
    int GetUploadColorSpace() const;
    void SetUVScale(float x, float y);
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    // The device's platform object of the texture, null when it has none.
    void* GetNativeTexturePtr() const;

    // --- engine-wide settings (main thread)
    static int GetMasterTextureLimit();
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetAnisotropicFilteringMode();
    static void SetAnisotropicFilteringMode(int mode, bool force = false);
    // -1 stands for the defaults 9 and 16.
    static void SetGlobalAnisotropicFilteringLimits(int forcedMinimum, int globalMaximum);
    static void SetAnisoLimits(int minimum, int maximum);
    static void GetAnisoLimits(int& outMinimum, int& outMaximum);
    // Unloads and/or uploads every live texture (the device rebuilds its resources).
    static void ReloadAll(bool unload, bool load);
    // Runs after every texture was reloaded (procedural textures regenerate there).
    typedef void (*TexturesReloadedCallback)(bool unload, bool load);
    static void SetTexturesReloadedCallback(TexturesReloadedCallback callback);

    // --- texture-ID registry: device texture ID to the texture that uploaded it
    static void RegisterTextureID(TextureID id, Texture* texture);
    static void UnregisterTextureID(TextureID id);
    static Texture* FindTextureByID(TextureID id);

protected:
    // Gives the texture a device ID when it was made before the device existed.
    TextureID EnsureTextureID();
    // Draws a device texture ID (0 while there is no device).
    static TextureID CreateDeviceTextureID();
    static void FreeDeviceTextureID(TextureID& id);

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int m_UsageMode = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f, m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f, m_TexelSizeY = 1.0f;

private:
    void ReleaseTextureID();
};

ORBEL_DECLARE_CLASS_ENTRY(Texture);

// A pixel rectangle read from or grabbed out of a surface starts at 0: a negative origin moves to 0
// and the width or height shrinks by what was cut off.
void ClipPixelRectToOrigin(int& x, int& y, int& width, int& height);
