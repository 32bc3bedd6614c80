/*
 * Keeps one device texture per output and fills it with one of three things: a one-pixel
 * placeholder, pixels stored with the object, or pixels the substance system generates. Loading
 * takes the stored pixels when there are some, else the placeholder, and UploadSubstanceData later
 * replaces either. m_State, kHasDeviceTexture and the m_Uploaded fields record what the device
 * holds; the flag and those fields decide whether generated pixels can go into the existing
 * texture. m_BakedData serves twice, as stored pixels waiting for their upload and as the copy of
 * generated pixels that GetPixels32 reads.
 */
#include "Substance/ProceduralTexture.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/SubstanceSystem.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <string>

ORBEL_IMPLEMENT_CLASS(ProceduralTexture)

namespace
{
// Sides above this in stored data are refused (the placeholder shows instead).
const int kMaxBakedSide = 10000;
const uint32_t kUploadRecreate = 1;

// Settings 1 and 3 both give RGBA32, the one upload format UploadSubstanceData accepts; 0 and 2
// give the PVRTC formats with and without alpha.
int UploadFormatFor(int format) { return format == 0 ? kTexFormatPVRTC_RGBA4 : format == 2 ? kTexFormatPVRTC_RGB4 : kTexFormatRGBA32; }
} // namespace

// Reading and writing run through these same calls, so their order is the order of the stored
// fields.
template<class TransferFunction> void TextureParameters::Transfer(TransferFunction& transfer)
{
    TRANSFER(width);
    TRANSFER(height);
    TRANSFER(mipLevels);
    TRANSFER(textureFormat);
}
// The template body lives in this source file, so each kind of transfer used elsewhere needs its
// own instantiation here.
template void TextureParameters::Transfer(BinaryWriteTransfer&);
template void TextureParameters::Transfer(BinaryReadTransfer&);
template void TextureParameters::Transfer(ReferenceRemapTransfer&);
template void TextureParameters::Transfer(TypeTreeBuilder&);

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

ProceduralTexture::~ProceduralTexture()
{
    // m_Material can still be null, for instance when OnLoadedOrCreated never ran, so the stored
    // reference is tried as well.
    ProceduralMaterial* material = m_Material;
    if (!material)
    {
        // The stored reference may name an object of another class: cast only once it is checked.
        Object* found = FindObjectByInstanceID(m_SubstanceMaterial.GetInstanceID());
        if (found && found->Is<ProceduralMaterial>())
            material = static_cast<ProceduralMaterial*>(found);
    }
    if (material)
        if (SubstanceSystem* system = GetSubstanceSystem())
        {
            // The object-table lock is given up around the removal, as in SubstanceArchive's
            // destructor, and taken again because the caller still counts on holding it.
            UnlockObjectTable();
            system->RemoveMaterial(material);
            LockObjectTable();
        }
    ReleaseDeviceTexture();
}

SubstanceMaterialState* ProceduralTexture::GetOutputMaterial() const { return m_Material; }

// The pointer and the stored reference are filled independently: one that is already set stays,
// even if it names another material.
void ProceduralTexture::SetMaterialIfUnset(ProceduralMaterial* material)
{
    if (!m_Material)
        m_Material = material;
    if (m_SubstanceMaterial.GetInstanceID() == 0 && material)
        m_SubstanceMaterial = PPtr<ProceduralMaterial>(material);
}

void ProceduralTexture::SetFormatSetting(int format)
{
    // A setting outside 0 to 3, such as -1 or 4, becomes 0. The upload format is derived from the
    // setting, so it is worked out again at once.
    m_Format = format < 0 || format > 3 ? 0 : format;
    ComputeFormat();
}

void ProceduralTexture::ComputeFormat()
{
    m_UploadFormat = UploadFormatFor(m_Format);
    if (m_UsageMode == 3)
        m_UsageMode = 4;
}

int ProceduralTexture::GetScriptFormat() const
{
    // Without a material the behaviour reads as -1, which matches neither baked case and so
    // selects the upload format.
    const int behavior = m_Material ? m_Material->GetLoadingBehavior() : -1;
    return behavior == 2 || behavior == 3 ? m_BakedParameters.textureFormat : m_UploadFormat;
}

void ProceduralTexture::OnLoadedOnLoadingThread() { ComputeFormat(); }

void ProceduralTexture::OnLoadedOrCreated(int awakeMode)
{
    Texture::OnLoadedOrCreated(awakeMode);
    if ((awakeMode & 2) == 0)
    {
        Object* material = m_SubstanceMaterial.Resolve();
        if (material && !m_Material)
            m_Material = static_cast<ProceduralMaterial*>(material);
    }
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // Only a texture with nothing or the placeholder takes the stored pixels here; baked or
        // generated content (states 3 and 4) is not replaced by a repeated call.
        if (m_State < 2)
            UploadBakedData();
    }
    else if (m_State == kStateNothing)
        UploadPlaceholder();
    ComputeFormat();
}

// The m_Uploaded fields keep their old values, so the cleared flag is what makes the next
// UploadSubstanceData create a texture again. The state going back to nothing lets a later
// OnLoadedOrCreated upload once more.
void ProceduralTexture::ReleaseDeviceTexture()
{
    if (m_RuntimeFlags & kHasDeviceTexture)
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->DeleteTexture(m_TexID);
    m_RuntimeFlags &= ~uint32_t(kHasDeviceTexture);
    m_State = kStateNothing;
}

void ProceduralTexture::UnloadFromGfxDevice(bool) { ReleaseDeviceTexture(); }

void ProceduralTexture::ApplyUploadedSettings(bool mipMaps, int colorSpace)
{
    RegisterTextureID(m_TexID, this);
    m_RuntimeFlags |= kHasDeviceTexture;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, mipMaps, colorSpace);
}

void ProceduralTexture::UploadPlaceholder()
{
    ReleaseDeviceTexture();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    // One opaque blue pixel (ARGB bytes).
    static const uint8_t kBlue[4] = {0xFF, 0x00, 0x00, 0xFF};
    EnsureTextureID();
    device->UploadTexture2D(m_TexID, kTexDim2D, kBlue, 4, 1, 1, kTexFormatARGB32, 1, kUploadRecreate, 0, m_UsageMode, 0);
    ApplyUploadedSettings(false, 0);
    m_State = kStatePlaceholder;
}

// The order of the checks matters: the sides and the format are known to be valid before they go
// into the mip count and byte size calculations. A 256 x 256 image, for example, may have 1 to 9
// levels, and its data must cover all the levels it claims. Extra bytes are accepted.
const char* ProceduralTexture::BakedDataError() const
{
    const TextureParameters& p = m_BakedParameters;
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxBakedSide || p.height > kMaxBakedSide)
        return "a size outside 1 to 10000";
    if (!IsValidTextureFormat(p.textureFormat))
        return "an invalid texture format";
    if (p.mipLevels < 1 || p.mipLevels > CalculateMipMapCount(p.width, p.height, 1))
        return "a mip count its size does not have";
    if (m_BakedData.size() < size_t(CalculateMipMapsSize(p.width, p.height, p.textureFormat, p.mipLevels)))
        return "fewer bytes than its mip chain";
    return nullptr;
}

void ProceduralTexture::UploadBakedData()
{
    if (const char* error = BakedDataError())
    {
        const std::string message = std::string("ProceduralTexture '") + GetName() + "' has baked pixels with " + error +
                                    "; it shows its placeholder";
        ErrorStringObject(message.c_str(), GetInstanceID());
        // Dropping the refused pixels keeps later calls from trying them again and reporting the
        // same error.
        m_BakedData.clear();
        UploadPlaceholder();
        return;
    }
    ReleaseDeviceTexture();
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Without a device the pixels stay in m_BakedData, so a later UploadToGfxDevice can still use
    // them.
    if (!device)
        return;
    const TextureParameters& p = m_BakedParameters;
    EnsureTextureID();
    const int colorSpace = GetUploadColorSpace();
    device->UploadTexture2D(m_TexID, kTexDim2D, m_BakedData.data(), int(m_BakedData.size()), p.width, p.height, p.textureFormat,
                            p.mipLevels, kUploadRecreate, 0, m_UsageMode, colorSpace);
    ApplyUploadedSettings(p.mipLevels != 1, colorSpace);
    m_State = kStateBaked;
    m_UploadedWidth = p.width;
    m_UploadedHeight = p.height;
    m_UploadedMipCount = p.mipLevels;
    m_UploadedFormat = p.textureFormat;
    // m_BakedParameters outlives the pixels: its non-zero width later tells UploadToGfxDevice that
    // there are stored pixels to read again.
    m_BakedData.clear();
}

void ProceduralTexture::UploadSubstanceData(SubstanceTexture& record)
{
    const int width = record.width, height = record.height;
    // Our kit delivers RGBA 8-bit pixels only; anything else cannot be taken as the upload format.
    if (!record.buffer || width == 0 || height == 0 || record.pixelFormat != kSubstancePixelRGBA8 || m_UploadFormat != kTexFormatRGBA32)
    {
        ErrorStringObject("ProceduralTexture received generated pixels it cannot upload", GetInstanceID());
        return;
    }
    const int fullChain = CalculateMipMapCount(width, height, 1);
    // A count of 0 or one too large becomes the full chain, and the correction is written back to
    // the caller's record. A 512 x 256 record with count 0 gets 10 levels.
    if (record.mipmapCount == 0 || record.mipmapCount > fullChain)
        record.mipmapCount = uint8_t(fullChain);
    const int mipCount = record.mipmapCount;
    const int format = m_UploadFormat;
    // The existing texture is reused only if size, mip count and format all match and the device
    // still has it. After Invalidate the stored width is 0, which no accepted record can match, so
    // the texture is created anew.
    const bool recreate = width != m_UploadedWidth || height != m_UploadedHeight || mipCount != m_UploadedMipCount ||
                          format != m_UploadedFormat || (m_RuntimeFlags & kHasDeviceTexture) == 0;
    if (recreate)
        ReleaseDeviceTexture();
    const int dataSize = CalculateMipMapsSize(width, height, format, mipCount);
    // The global texture limit drops the largest levels but must leave at least one: with a limit
    // of 2, a chain of 10 levels skips 2 and a single level skips none.
    const int skip = std::max(0, std::min(GetMasterTextureLimit(), mipCount - 1));
    const int colorSpace = GetUploadColorSpace();
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        EnsureTextureID();
        device->UploadTexture2D(m_TexID, kTexDim2D, static_cast<const uint8_t*>(record.buffer), dataSize, width, height, format, mipCount,
                                recreate ? kUploadRecreate : 0, skip, m_UsageMode, colorSpace);
        RegisterTextureID(m_TexID, this);
        m_RuntimeFlags |= kHasDeviceTexture;
    }
    m_UploadedWidth = width;
    m_UploadedHeight = height;
    m_UploadedMipCount = mipCount;
    m_UploadedFormat = format;
    // Readable materials keep the first, largest level for GetPixels32, at 4 bytes a pixel: 256 x
    // 256 pixels take 262144 bytes.
    if (m_Material && m_Material->IsReadable() && (format == kTexFormatRGBA32 || format == kTexFormatARGB32))
    {
        const uint8_t* pixels = static_cast<const uint8_t*>(record.buffer);
        m_BakedData.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
        m_BakedParameters.width = width;
        m_BakedParameters.height = height;
        m_BakedParameters.mipLevels = mipCount;
        m_BakedParameters.textureFormat = format;
    }
    // A clone takes its prototype's place in the material only now, once its own pixels have been
    // uploaded.
    if (m_RuntimeFlags & kRebindInMaterial)
        RebindInMaterial();
    m_TextureSettings.Apply(m_TexID, kTexDim2D, mipCount != 1, colorSpace);
    m_State = kStateGenerated;
}

void ProceduralTexture::UploadToGfxDevice()
{
    // A width of 0 means no baked pixels were ever stored or kept, so there is nothing to upload
    // from here; such a texture has to be generated again.
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
    {
        UploadBakedData();
        return;
    }
    // Baked pixels leave memory once uploaded: the stored object has them again.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->ReloadFromDisk(*this);
}

void ProceduralTexture::Invalidate()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kNoFormat;
}

void ProceduralTexture::SetBakedData(const uint8_t* data, size_t size, const TextureParameters& parameters)
{
    m_BakedData.assign(data, data + size);
    m_BakedParameters = parameters;
}

// Copies settings but no pixels. The prototype's texture ID is remembered so that RebindInMaterial
// can find the properties that still show the prototype, and kRebindInMaterial asks for that at
// the first generated upload. Returns null if the object cannot be created.
ProceduralTexture* ProceduralTexture::Clone(ProceduralTexture& prototype, ProceduralMaterial* material)
{
    ProceduralTexture* clone = CreateObjectFromCode<ProceduralTexture>(kDidCopyOrCreate, kMemTexture);
    if (!clone)
        return nullptr;
    clone->m_SubstanceMaterial = PPtr<ProceduralMaterial>(material);
    clone->m_Material = material;
    clone->SetSubstanceTextureUID(prototype.GetSubstanceTextureUID());
    clone->m_Type = prototype.m_Type;
    clone->m_AlphaSource = prototype.m_AlphaSource;
    clone->m_AlphaSourceUID = prototype.m_AlphaSourceUID;
    clone->m_Mipmaps = prototype.m_Mipmaps;
    clone->m_Format = prototype.m_Format;
    clone->m_UploadFormat = prototype.m_UploadFormat;
    clone->m_ReplacedTextureID = prototype.GetTextureID();
    clone->SetName(prototype.GetName());
    clone->m_RuntimeFlags |= kRebindInMaterial;
    clone->SetUsageMode(prototype.GetUsageMode());
    clone->SetStoredColorSpace(prototype.GetStoredColorSpace());
    return clone;
}

void ProceduralTexture::RebindInMaterial()
{
    // The flag is cleared before the early returns, so the rebinding is tried once even when there
    // is no material or property sheet.
    m_RuntimeFlags &= ~uint32_t(kRebindInMaterial);
    if (!m_Material)
        return;
    Vexil::PropertySheet* sheet = m_Material->GetPropertySheet();
    if (!sheet)
        return;
    // The matching names are collected first, so that SetTexture does not change the material's
    // properties while their map is being walked.
    std::vector<FastPropertyName> names;
    for (const auto& entry : sheet->GetTexturesMap())
        if (entry.second.texEnv && entry.second.texEnv->m_AssignedTextureID == m_ReplacedTextureID)
            names.push_back(entry.first);
    for (FastPropertyName name : names)
        m_Material->SetTexture(name, this);
}

bool ProceduralTexture::GetPixels32(int x, int y, ColorRGBA32* destination, int width, int height) const
{
    const char* materialName = m_Material ? m_Material->GetName() : "";
    if (m_Format != 1)
    {
        WarningStringMsg("Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.", materialName);
        return false;
    }
    if (!m_Material || !m_Material->IsReadable())
    {
        WarningStringMsg("The isReadable property of Substance %s should be set to true in order to use GetPixels32 on its texture outputs.",
                         materialName);
        return false;
    }
    const TextureParameters& p = m_BakedParameters;
    if (m_BakedData.empty() || !destination || width <= 0 || height <= 0 ||
        (p.textureFormat != kTexFormatRGBA32 && p.textureFormat != kTexFormatARGB32) ||
        m_BakedData.size() < size_t(p.width) * size_t(p.height) * 4 || x < 0 || y < 0 || x >= p.width || y >= p.height)
        return false;
    // A block that crosses the right or bottom edge is cut to what the image has: 10 pixels from x
    // = 250 in a 256 wide image copy 6.
    const int copyWidth = std::min(width, p.width - x), copyHeight = std::min(height, p.height - y);
    uint8_t* first = const_cast<uint8_t*>(m_BakedData.data()) + (size_t(y) * size_t(p.width) + size_t(x)) * 4;
    const ImageBuffer source(copyWidth, copyHeight, p.width * 4, p.textureFormat, first);
    // The row stride comes from the requested width, not the cut one, so the rows keep their place
    // in the caller's array: with a width of 10 each row starts 40 bytes after the last, even if
    // only 6 pixels are copied.
    const ImageBuffer target(copyWidth, copyHeight, width * 4, kTexFormatRGBA32, destination);
    ImageBuffer::BlitImage(target, source, kBlitCopy);
    return true;
}

template<class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    // The UID goes through a local because it is reached by getter and setter; the setter call
    // after the transfer is what stores a value just read. m_PreLinkUID keeps its low 32 bits.
    uint64_t uid = GetSubstanceTextureUID();
    transfer.Transfer(uid, "m_SubstanceTextureUID");
    SetSubstanceTextureUID(uid);
    m_PreLinkUID = uint32_t(uid);
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    // Stored data can hold any integer, so the 0 to 3 range SetFormatSetting keeps is enforced
    // here too.
    if (m_Format < 0 || m_Format > 3)
        m_Format = 0;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)
