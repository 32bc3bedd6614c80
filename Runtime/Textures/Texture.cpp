/*
 * Holds what the texture kinds share: a device texture ID, sampler settings, UV scale and the
 * engine-wide limits behind them. The sampler setters store a value and, if it changed, call the
 * virtual ApplySettings, which sends the settings to the device under the limits in force.
 * Engine-wide changes walk the live textures and re-apply or re-upload them through the kinds'
 * virtual operations. A registry maps device IDs back to textures, and an ID leaves it before the
 * device takes the ID back. Class startup hooks all this into the engine's settings and reload
 * interfaces, and cleanup withdraws it.
 */
#include "Textures/Texture.h"

#include "Textures/BuiltinTextures.h"
#include "Textures/LowerResBlitTexture.h"
#include "Textures/TextureUploadQueue.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// Engine-wide texture settings (main thread).
int gMasterTextureLimit = 0;
Texture::TexturesReloadedCallback gTexturesReloaded = nullptr;
int gAnisoMode = 1;
// Configured limits; they reach samplers only through the effective pair below, which
// SetAnisotropicFilteringMode derives from them and the mode.
int gForcedMinAniso = 9;
int gGlobalMaxAniso = 16;
int gUserMinAniso = 1;
int gUserMaxAniso = 16;

const int kDefaultForcedMinAniso = 9;
const int kDefaultGlobalMaxAniso = 16;
const int kProceduralTextureClassID = 186;

// Device texture ID to the texture that uploaded it; the first entry of a key is kept.
std::map<TextureID, Texture*>& TextureIDRegistry()
{
    // Built on first use, so a registration does not depend on the order in which static objects
    // are constructed.
    static std::map<TextureID, Texture*> registry;
    return registry;
}

// Returns a snapshot: a texture created while a caller walks the list is not visited.
std::vector<Texture*> CollectLiveTextures()
{
    std::vector<Object*> objects;
    Object::CollectDerivedObjects(Texture::kClassID, objects, true);
    std::vector<Texture*> textures;
    textures.reserve(objects.size());
    for (Object* object : objects)
        textures.push_back(static_cast<Texture*>(object));
    return textures;
}

// What the quality settings call.
class TextureSettingsService final : public ITextureSettings
{
public:
    void SetAnisotropicFilteringMode(int mode) override { Texture::SetAnisotropicFilteringMode(mode); }
    void SetMasterTextureLimit(int limit, bool reload) override { Texture::SetMasterTextureLimit(limit, reload); }
};
TextureSettingsService gTextureSettingsService;

void InitializeTextureClass()
{
    SetTextureSettingsInterface(&gTextureSettingsService);
    // The hooks are fetched, changed and stored back as a whole, so entries set by other modules
    // survive.
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    hooks.reloadAllTextures = &Texture::ReloadAll;
    SetGraphicsResourceReloadHooks(hooks);
    InstallTextureUploadQueueDrain();
    InstallLowerResBlitTextureFactory();
}

void CleanupTextureClass()
{
    // Withdraws the service only while it is still the installed one; a replacement set since then
    // stays.
    if (GetTextureSettingsInterface() == &gTextureSettingsService)
        SetTextureSettingsInterface(nullptr);
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    if (hooks.reloadAllTextures == &Texture::ReloadAll)
        hooks.reloadAllTextures = nullptr;
    SetGraphicsResourceReloadHooks(hooks);
    RemoveTextureUploadQueueDrain();
    RemoveLowerResBlitTextureFactory();
    CleanupBuiltinTextures();
    TextureIDRegistry().clear();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Texture, &InitializeTextureClass, nullptr, &CleanupTextureClass)

// ---- GLTextureSettings

template<class TransferFunction> void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_FilterMode);
    TRANSFER(m_Aniso);
    TRANSFER(m_MipBias);
    TRANSFER(m_WrapMode);
}
// The template body lives in this source file, so a transfer class used elsewhere needs its
// instantiation here or the link fails.
template void GLTextureSettings::Transfer(BinaryWriteTransfer&);
template void GLTextureSettings::Transfer(BinaryReadTransfer&);
template void GLTextureSettings::Transfer(ReferenceRemapTransfer&);
template void GLTextureSettings::Transfer(TypeTreeBuilder&);

int GLTextureSettings::EffectiveAnisoLevel() const
{
    // With the default limits, a texture asking for 4 gets 1 in mode 0 (limits 1 and 1), 4 in mode
    // 1 (1 and 16) and 9 in mode 2 (9 and 16). A level of 0 or nearest filtering gives 1 even in
    // mode 2, because this test comes before the forced minimum.
    if (m_Aniso == 0 || m_FilterMode == 0)
        return 1;
    if (m_Aniso < gUserMinAniso)
        return gUserMinAniso;
    return std::min(m_Aniso, gUserMaxAniso);
}

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode, EffectiveAnisoLevel(), hasMipMap, colorSpace);
}

void GLTextureSettings::CheckConsistency()
{
    // Out-of-range values move to the nearest valid one, so a filter mode of 5 becomes 2. The
    // anisotropy is left as it is, since EffectiveAnisoLevel bounds it on use.
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

// ---- Texture

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexID(CreateDeviceTextureID()) {}

Texture::~Texture() { ReleaseTextureID(); }

TextureID Texture::CreateDeviceTextureID()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device ? device->CreateTextureID() : 0;
}

void Texture::FreeDeviceTextureID(TextureID& id)
{
    if (id == 0)
        return;
    // Must precede the return of the ID: RegisterTextureID keeps the first entry of a key, so a
    // leftover one would hide the next texture given the same ID.
    UnregisterTextureID(id);
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->FreeTextureID(id);
    // Clears the caller's variable, which makes a second call do nothing and lets EnsureTextureID
    // draw a new ID later.
    id = 0;
}

TextureID Texture::EnsureTextureID()
{
    if (m_TexID == 0)
        m_TexID = CreateDeviceTextureID();
    return m_TexID;
}

void Texture::ReleaseTextureID()
{
    FreeDeviceTextureID(m_TexID);
    UnlinkTexEnvUsers();
}

bool Texture::ReleaseRuntimeResources()
{
    ReleaseTextureID();
    return true;
}

void Texture::CheckConsistency()
{
    NamedObject::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    NamedObject::Reset();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

int Texture::GetUploadColorSpace() const { return GetActiveColorSpace() == 1 ? m_ColorSpace : 0; }

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetUploadColorSpace());
    NotifyMipBiasChanged();
}

namespace
{
// Stores the value; true when it changed.
template<class T> bool AssignChanged(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

void Texture::SetFilterMode(int mode)
{
    if (AssignChanged(m_TextureSettings.m_FilterMode, mode))
        ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (AssignChanged(m_TextureSettings.m_WrapMode, mode))
        ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (AssignChanged(m_TextureSettings.m_Aniso, level))
        ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (AssignChanged(m_TextureSettings.m_MipBias, bias))
        ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (AssignChanged(m_ColorSpace, colorSpace))
        ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (AssignChanged(m_UsageMode, mode))
        ApplySettings();
}

void Texture::SetUVScale(float x, float y)
{
    if (m_UVScaleX == x && m_UVScaleY == y)
        return;
    m_UVScaleX = x;
    m_UVScaleY = y;
    NotifyUVScaleChanged();
}

void* Texture::GetNativeTexturePtr() const
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device && m_TexID != 0 ? device->GetNativeTexturePointer(m_TexID) : nullptr;
}

// ---- engine-wide settings

int Texture::GetMasterTextureLimit() { return gMasterTextureLimit; }

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    // Setting the current limit again does nothing, even when a reload is asked for.
    if (limit == gMasterTextureLimit)
        return;
    gMasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    for (Texture* texture : CollectLiveTextures())
    {
        if (texture->GetClassID() == kProceduralTextureClassID)
            continue;
        // The limit takes effect at upload, where Texture2D passes it as the number of levels to
        // skip, so existing device textures must be rebuilt.
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    if (gTexturesReloaded)
        gTexturesReloaded(true, true);
}

int Texture::GetAnisotropicFilteringMode() { return gAnisoMode; }

void Texture::SetAnisotropicFilteringMode(int mode, bool force)
{
    // The force flag serves SetGlobalAnisotropicFilteringLimits, where the mode stays the same but
    // the limits derived from it change.
    if (mode == gAnisoMode && !force)
        return;
    gAnisoMode = mode;
    switch (mode)
    {
    case 0: SetAnisoLimits(1, 1); break;
    case 2: SetAnisoLimits(gForcedMinAniso, gGlobalMaxAniso); break;
    default: SetAnisoLimits(1, gGlobalMaxAniso); break;
    }
    for (Texture* texture : CollectLiveTextures())
        texture->ApplySettings();
}

void Texture::SetGlobalAnisotropicFilteringLimits(int forcedMinimum, int globalMaximum)
{
    if (forcedMinimum == -1)
        forcedMinimum = kDefaultForcedMinAniso;
    if (globalMaximum == -1)
        globalMaximum = kDefaultGlobalMaxAniso;
    // Compared after -1 has been replaced, so asking for the defaults while they are in force
    // touches no texture.
    if (forcedMinimum == gForcedMinAniso && globalMaximum == gGlobalMaxAniso)
        return;
    gForcedMinAniso = forcedMinimum;
    gGlobalMaxAniso = globalMaximum;
    SetAnisotropicFilteringMode(gAnisoMode, true);
}

void Texture::SetAnisoLimits(int minimum, int maximum)
{
    // Changes the numbers only; a sampler sees them when its texture's settings are next applied,
    // as SetAnisotropicFilteringMode does right after this call.
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void Texture::GetAnisoLimits(int& outMinimum, int& outMaximum)
{
    outMinimum = gUserMinAniso;
    outMaximum = gUserMaxAniso;
}

void Texture::SetTexturesReloadedCallback(TexturesReloadedCallback callback) { gTexturesReloaded = callback; }

void Texture::ReloadAll(bool unload, bool load)
{
    // Procedural textures are reloaded by their materials, which regenerate them.
    for (Texture* texture : CollectLiveTextures())
    {
        if (texture->GetClassID() == kProceduralTextureClassID)
            continue;
        if (unload)
            texture->UnloadFromGfxDevice(false);
        if (load)
            texture->UploadToGfxDevice();
    }
    if (gTexturesReloaded)
        gTexturesReloaded(unload, load);
}

// ---- registry

void Texture::RegisterTextureID(TextureID id, Texture* texture) { TextureIDRegistry().emplace(id, texture); }

void Texture::UnregisterTextureID(TextureID id) { TextureIDRegistry().erase(id); }

Texture* Texture::FindTextureByID(TextureID id)
{
    auto found = TextureIDRegistry().find(id);
    return found != TextureIDRegistry().end() ? found->second : nullptr;
}

void ClipPixelRectToOrigin(int& x, int& y, int& width, int& height)
{
    if (x < 0)
    {
        // Uses x before it is cleared: x -3 with width 10 becomes x 0 with width 7. A rectangle
        // wholly left of the origin ends with a width of 0 or less, for example x -12 and width 10
        // give -2, so callers must expect that.
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
}
