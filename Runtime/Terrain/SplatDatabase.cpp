#include "Terrain/SplatDatabase.h"

#include "Terrain/TerrainData.h"
#include "Terrain/TerrainTransfer.h"

#include "Foundation/Logging/LogAssert.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

template<class TransferFunction>
void SplatPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize");
    transfer.Transfer(tileOffset, "tileOffset");
}
ORBEL_TERRAIN_RECORD_TRANSFERS(SplatPrototype)

template<class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    if constexpr (TransferFunction::IsReading())
    {
        // Stored resolutions get the setters' clamp.
        m_AlphamapResolution = std::clamp<int32_t>(m_AlphamapResolution, kMinResolution, kMaxResolution);
        m_BaseMapResolution = std::clamp<int32_t>(m_BaseMapResolution, kMinResolution, kMaxResolution);
        // The pass table draws 128 layers; a stored list beyond that keeps its first 128.
        if (m_Splats.size() > size_t(kMaxLayers))
        {
            ErrorString("A terrain has at most 128 texture layers: the layers past them were dropped.");
            m_Splats.resize(size_t(kMaxLayers));
        }
    }
}
ORBEL_TERRAIN_RECORD_TRANSFERS(SplatDatabase)

void SplatDatabase::Clear()
{
    m_Splats.clear();
    m_AlphaTextures.clear();
}

namespace
{
constexpr int kAlphamapFormat = kTexFormatARGB32;
constexpr int kBasemapFormat = kTexFormatRGBA32;
constexpr int kCreatedHideFlags = 13;
constexpr int kWrapClamp = 1;

uint8_t WeightByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    return uint8_t(value * 255.0f + 0.5f);
}

uint8_t ChannelOf(const ColorRGBA32& color, int channel)
{
    switch (channel)
    {
    case 0: return color.r;
    case 1: return color.g;
    case 2: return color.b;
    default: return color.a;
    }
}

float& ChannelOf(ColorRGBAf& color, int channel)
{
    switch (channel)
    {
    case 0: return color.r;
    case 1: return color.g;
    case 2: return color.b;
    default: return color.a;
    }
}

// A 16.16 fixed-point value from a float, far values held where the masks still wrap them.
uint32_t Fixed(double value)
{
    if (!(value == value))
        return 0;
    return uint32_t(int64_t(std::clamp(value, -1.0e15, 1.0e15)));
}

// One layer's texels and its fixed-point stepping across the base map.
struct LayerSampler
{
    std::vector<ColorRGBA32> texels;
    int width = 1;
    uint32_t stepX = 0, stepZ = 0, offsetX = 0, offsetZ = 0, maskX = 0xFFFF, maskZ = 0xFFFF;
};

int PixelsPerTile(int resolution, float repeats)
{
    const double pixels = double(resolution) / double(repeats);
    if (!(pixels >= 1.0))
        return 1;
    return int(std::min(pixels, 1.0e9));
}

const ColorRGBAf kFirstAlphamap{1.0f, 0.0f, 0.0f, 0.0f};
const ColorRGBAf kOtherAlphamap{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

SplatDatabase::~SplatDatabase()
{
    DeleteObjectNow(m_BaseMap.Resolve());
}

int SplatDatabase::OwnerID() const
{
    return m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
}

Texture2D* SplatDatabase::GetAlphamapTexture(int index) const
{
    return index >= 0 && size_t(index) < m_AlphaTextures.size() ? m_AlphaTextures[size_t(index)].Resolve() : nullptr;
}

void SplatDatabase::FillAlphamap(Texture2D& texture, const ColorRGBAf& color)
{
    ImageBuffer image;
    if (!texture.GetImageReference(image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", OwnerID());
        return;
    }
    const uint8_t bytes[4] = {WeightByte(color.a), WeightByte(color.r), WeightByte(color.g), WeightByte(color.b)};
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = 0; x < image.GetWidth(); ++x)
            std::memcpy(row + x * 4, bytes, 4);
    }
    texture.Apply(true, false);
}

Texture2D* SplatDatabase::AllocateAlphamap(const ColorRGBAf& color)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
    if (texture == nullptr)
        return nullptr;
    texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kAlphamapFormat, true);
    texture->SetWrapMode(kWrapClamp);
    FillAlphamap(*texture, color);
    texture->SetName(("SplatAlpha " + std::to_string(m_AlphaTextures.size())).c_str());
    return texture;
}

void SplatDatabase::AwakeFromLoad(int awakeMode)
{
    if (awakeMode & 2)
        return;
    const size_t needed = (m_Splats.size() + 3) / 4;
    for (size_t i = 0; i < needed; ++i)
    {
        if (i < m_AlphaTextures.size() && m_AlphaTextures[i].Resolve() != nullptr)
            continue;
        Texture2D* texture = AllocateAlphamap(i == 0 ? kFirstAlphamap : kOtherAlphamap);
        if (i < m_AlphaTextures.size())
            m_AlphaTextures[i] = PPtr<Texture2D>(texture);
        else
            m_AlphaTextures.push_back(PPtr<Texture2D>(texture));
    }
    m_BaseMapDirty = true;
}

void SplatDatabase::SetSplatPrototypes(const std::vector<SplatPrototype>& layers)
{
    if (layers.size() > size_t(kMaxLayers))
    {
        ErrorStringObject("A terrain has at most 128 texture layers: the layers were not changed.", OwnerID());
        return;
    }
    const size_t needed = (layers.size() + 3) / 4;
    while (m_AlphaTextures.size() < needed)
        m_AlphaTextures.push_back(PPtr<Texture2D>(AllocateAlphamap(m_AlphaTextures.empty() ? kFirstAlphamap : kOtherAlphamap)));
    while (m_AlphaTextures.size() > needed)
    {
        DeleteObjectNow(m_AlphaTextures.back().Resolve());
        m_AlphaTextures.pop_back();
    }
    m_Splats = layers;
    RecalculateBasemap(true);
}

void SplatDatabase::SetAlphamapResolution(int resolution)
{
    m_AlphamapResolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
        if (Texture2D* texture = m_AlphaTextures[i].Resolve())
        {
            texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kAlphamapFormat, true);
            FillAlphamap(*texture, i == 0 ? kFirstAlphamap : kOtherAlphamap);
        }
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int resolution)
{
    m_BaseMapResolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    RecalculateBasemap(true);
}

void SplatDatabase::GetAlphamaps(int x, int y, int w, int h, float* out) const
{
    const int layers = int(m_Splats.size());
    if (w <= 0 || h <= 0 || out == nullptr)
        return;
    std::vector<ColorRGBAf> block(size_t(w) * size_t(h));
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        const int channels = std::min(4, layers - int(i) * 4);
        Texture2D* texture = m_AlphaTextures[i].Resolve();
        if (texture == nullptr)
        {
            ErrorStringObject(("splatdatabase alphamap " + std::to_string(i) + " is null").c_str(), OwnerID());
            std::fill(block.begin(), block.end(), ColorRGBAf{0, 0, 0, 0});
        }
        else if (!texture->GetPixels(x, y, w, h, 0, 0, block.data()))
            std::fill(block.begin(), block.end(), ColorRGBAf{0, 0, 0, 0});
        for (int j = 0; j < h; ++j)
            for (int c = 0; c < w; ++c)
                for (int channel = 0; channel < channels; ++channel)
                    out[(size_t(j) * size_t(w) + size_t(c)) * size_t(layers) + i * 4 + size_t(channel)] =
                        ChannelOf(block[size_t(j) * size_t(w) + size_t(c)], channel);
    }
}

void SplatDatabase::SetAlphamaps(int x, int y, int w, int h, const float* in)
{
    const int layers = int(m_Splats.size());
    if (w > 0 && h > 0 && in != nullptr)
    {
        std::vector<ColorRGBAf> block(size_t(w) * size_t(h));
        for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
        {
            Texture2D* texture = m_AlphaTextures[i].Resolve();
            if (texture == nullptr)
            {
                ErrorStringObject(("splatdatabase alphamap " + std::to_string(i) + " is null").c_str(), OwnerID());
                continue;
            }
            const int channels = std::min(4, layers - int(i) * 4);
            for (int j = 0; j < h; ++j)
                for (int c = 0; c < w; ++c)
                {
                    ColorRGBAf& color = block[size_t(j) * size_t(w) + size_t(c)];
                    color = {0, 0, 0, 0};
                    for (int channel = 0; channel < channels; ++channel)
                        ChannelOf(color, channel) = in[(size_t(j) * size_t(w) + size_t(c)) * size_t(layers) + i * 4 + size_t(channel)];
                }
            texture->SetPixels(x, y, w, h, int(block.size()), block.data(), 0, 0);
            texture->Apply(true, false);
        }
    }
    m_BaseMapDirty = true;
}

std::vector<std::vector<ColorRGBA32>> SplatDatabase::ReadAlphamapPixels()
{
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* texture = m_AlphaTextures[i].Resolve();
        if (texture == nullptr)
            ErrorStringObject(("splatdatabase alphamap " + std::to_string(i) + " is null").c_str(), OwnerID());
        else if (texture->GetDataWidth() != m_AlphamapResolution && i == 0)
        {
            WarningStringObject(("splatdatabase alphamap " + std::to_string(i) +
                                 " texture size doesn't match alphamap resolution setting: please resave the terrain asset.")
                                    .c_str(),
                                OwnerID());
            m_AlphamapResolution = std::clamp(texture->GetDataWidth(), kMinResolution, kMaxResolution);
        }
        else if (texture->GetDataWidth() != m_AlphamapResolution)
            ErrorStringObject(("splatdatabase alphamap " + std::to_string(i) + " texture size doesn't match to other alphamap textures.").c_str(),
                              OwnerID());
    }
    const size_t pixels = size_t(m_AlphamapResolution) * size_t(m_AlphamapResolution);
    std::vector<std::vector<ColorRGBA32>> maps(m_AlphaTextures.size(), std::vector<ColorRGBA32>(pixels, ColorRGBA32{0, 0, 0, 0}));
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* texture = m_AlphaTextures[i].Resolve();
        if (texture == nullptr || texture->GetDataWidth() != m_AlphamapResolution || texture->GetDataHeight() != m_AlphamapResolution ||
            !texture->GetPixels32(0, maps[i].data()))
        {
            ErrorStringObject(("splatdatabase alphamap " + std::to_string(i) + " is invalid").c_str(), OwnerID());
            std::fill(maps[i].begin(), maps[i].end(), ColorRGBA32{0, 0, 0, 0});
        }
    }
    return maps;
}

namespace
{
// One layer's sampler over a base map of res x res: the mip level of its texture nearest one
// texel a pixel, its texels and the fixed-point steps of its tiling. A missing texture samples
// white; a texture with stored colour space sets `colorSpace`.
LayerSampler MakeLayerSampler(const SplatPrototype& layer, int index, int res, const Vector3f& size, int ownerID, int& colorSpace)
{
    LayerSampler sampler;
    const Texture2D* texture = layer.texture.Resolve();
    const float repeatsX = size.x / layer.tileSize.x;
    const float repeatsZ = size.z / layer.tileSize.y;
    int mw = 1, mh = 1;
    if (texture == nullptr)
    {
        ErrorStringObject(("Terrain splat " + std::to_string(index) + " is null.").c_str(), ownerID);
        sampler.texels.assign(1, ColorRGBA32{255, 255, 255, 255});
    }
    else
    {
        if (texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
        const int64_t px = PixelsPerTile(res, repeatsX);
        const int64_t pz = PixelsPerTile(res, repeatsZ);
        const int64_t ratio = (int64_t(texture->GetDataWidth()) * texture->GetDataHeight()) / (px * pz);
        int mip = ratio > 0 ? int(0.5 * std::log2(double(ratio))) : 0;
        mip = std::clamp(mip, 0, std::max(texture->CountMipmaps() - 1, 0));
        const int minimum = GetTextureFormatMinimumSize(texture->GetTextureFormat());
        mw = std::max(texture->GetDataWidth() >> mip, minimum);
        mh = std::max(texture->GetDataHeight() >> mip, minimum);
        sampler.texels.assign(size_t(mw) * size_t(mh), ColorRGBA32{0, 0, 0, 0});
        if (!texture->GetPixels32(mip, sampler.texels.data()))
        {
            ErrorStringObject("Failed to get pixels of splat texture", ownerID);
            std::fill(sampler.texels.begin(), sampler.texels.end(), ColorRGBA32{0, 0, 0, 0});
        }
    }
    sampler.width = mw;
    sampler.stepX = Fixed(double(repeatsX) * mw / res * 65536.0);
    sampler.stepZ = Fixed(double(repeatsZ) * mh / res * 65536.0);
    sampler.offsetX = Fixed(double(repeatsX) * (layer.tileOffset.x / size.x) * mw * 65536.0);
    sampler.offsetZ = Fixed(double(repeatsZ) * (layer.tileOffset.y / size.z) * mh * 65536.0);
    sampler.maskX = uint32_t(mw) * 65536u - 1u;
    sampler.maskZ = uint32_t(mh) * 65536u - 1u;
    return sampler;
}

// Adds one layer's share to the per-channel sums of every base-map pixel: its texel weighted by
// the layer's channel of the alpha map (alphaResolution wide, alphaStep 16.16 map texels a pixel).
void AddLayerShare(std::vector<uint32_t>& sums, const LayerSampler& sampler, const std::vector<ColorRGBA32>& weights, int channel, int res,
                   int64_t alphaStep, int alphaResolution)
{
    uint32_t rowCoord = (sampler.offsetZ + sampler.stepZ / 2) & sampler.maskZ;
    for (int y = 0; y < res; ++y)
    {
        const size_t alphaRow = size_t((int64_t(y) * alphaStep) >> 16);
        uint32_t columnCoord = (sampler.offsetX + sampler.stepX / 2) & sampler.maskX;
        const ColorRGBA32* texelRow = sampler.texels.data() + size_t(rowCoord >> 16) * size_t(sampler.width);
        uint32_t* sum = sums.data() + size_t(y) * size_t(res) * 3;
        for (int x = 0; x < res; ++x)
        {
            const size_t alphaColumn = size_t((int64_t(x) * alphaStep) >> 16);
            const uint32_t w = ChannelOf(weights[alphaRow * size_t(alphaResolution) + alphaColumn], channel);
            const ColorRGBA32 texel = texelRow[columnCoord >> 16];
            sum[x * 3 + 0] += (w * texel.r) >> 8;
            sum[x * 3 + 1] += (w * texel.g) >> 8;
            sum[x * 3 + 2] += (w * texel.b) >> 8;
            columnCoord = (columnCoord + sampler.stepX) & sampler.maskX;
        }
        rowCoord = (rowCoord + sampler.stepZ) & sampler.maskZ;
    }
}

// The sums stored into the base map, each channel saturated at 255, alpha 0.
void StoreLayerSums(ImageBuffer& target, const std::vector<uint32_t>& sums, int res)
{
    for (int y = 0; y < res; ++y)
    {
        uint8_t* row = target.GetRowPtr(y);
        const uint32_t* sum = sums.data() + size_t(y) * size_t(res) * 3;
        for (int x = 0; x < res; ++x)
        {
            row[x * 4 + 0] = uint8_t(std::min<uint32_t>(sum[x * 3 + 0], 255));
            row[x * 4 + 1] = uint8_t(std::min<uint32_t>(sum[x * 3 + 1], 255));
            row[x * 4 + 2] = uint8_t(std::min<uint32_t>(sum[x * 3 + 2], 255));
            row[x * 4 + 3] = 0;
        }
    }
}
} // namespace

void SplatDatabase::RecalculateBasemap(bool upload)
{
    const int res = m_BaseMapResolution;
    Texture2D* basemap = m_BaseMap.Resolve();
    if (basemap == nullptr)
    {
        basemap = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        if (basemap == nullptr)
            return;
        basemap->InitTexture(res, res, kBasemapFormat, Texture2D::kMipmapMask | Texture2D::kKeepOldData, 1);
        m_BaseMap = PPtr<Texture2D>(basemap);
        m_BaseMapUploaded = false;
    }
    else if (basemap->GetDataWidth() != res || basemap->GetDataHeight() != res || basemap->GetTextureFormat() != kBasemapFormat ||
             !basemap->HasMipMap())
        basemap->Resize(res, res, kBasemapFormat, true);
    ImageBuffer target;
    if (!basemap->GetImageReference(target, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", OwnerID());
        m_BaseMapDirty = false;
        return;
    }
    const int layers = int(m_Splats.size());
    const Vector3f size = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f{1.0f, 1.0f, 1.0f};
    int colorSpace = 0;
    if (layers == 0)
    {
        for (int y = 0; y < res; ++y)
            std::memset(target.GetRowPtr(y), 255, size_t(res) * 4);
    }
    else
    {
        const std::vector<std::vector<ColorRGBA32>> alpha = ReadAlphamapPixels();
        // Stored data may hold fewer alpha maps than its layers need: those layers weigh nothing.
        for (size_t missing = alpha.size(); missing * 4 < size_t(layers); ++missing)
            ErrorStringObject(("splatdatabase alphamap " + std::to_string(missing) + " is null").c_str(), OwnerID());
        const int a = m_AlphamapResolution;
        const int64_t alphaStep = (int64_t(a) * 65536) / res;
        // Per channel sums of every layer's share, saturated at 255 when stored.
        std::vector<uint32_t> sums(size_t(res) * size_t(res) * 3, 0);
        for (int k = 0; k < layers; ++k)
        {
            if (size_t(k / 4) >= alpha.size())
                break;
            const LayerSampler sampler = MakeLayerSampler(m_Splats[size_t(k)], k, res, size, OwnerID(), colorSpace);
            AddLayerShare(sums, sampler, alpha[size_t(k / 4)], k % 4, res, alphaStep, a);
        }
        StoreLayerSums(target, sums, res);
    }
    basemap->SetStoredColorSpaceNoApply(colorSpace);
    basemap->RebuildMipMap();
    if (upload)
        UploadBasemap();
    m_BaseMapDirty = false;
}

bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::UploadBasemap()
{
    Texture2D* basemap = m_BaseMap.Resolve();
    if (basemap == nullptr)
        return;
    if (!m_BaseMapUploaded)
    {
        basemap->SetHideFlags(kCreatedHideFlags);
        basemap->SetWrapMode(kWrapClamp);
        m_BaseMapUploaded = true;
    }
    basemap->OnLoadedOrCreated(kDidCreateFromCode);
}
