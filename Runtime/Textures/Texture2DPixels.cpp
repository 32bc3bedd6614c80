// The CPU pixel operations of 2D textures (and cube maps, by image index): single pixels, blocks,
// 32-bit colour arrays, reads of the current render target, encoding, resizing, compressing,
// and loading encoded images. None of them uploads except LoadImage.
#include "Textures/Texture2D.h"

#include "Textures/ImageCodecs.h"
#include "Textures/RenderTexture.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/BlockDecoders.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
const char kUnsupportedViewFormat[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
const char kNoImageReference[] = "Unable to retrieve image reference";

// Rounds value up to a whole multiple: 5 with multiple 4 gives (5 + 3) / 4 * 4 = 8, and 8 stays 8.
// A multiple of 1 or less returns the value as it is, which also keeps a zero out of the division.
int PadToMultiple(int value, int multiple) { return multiple <= 1 ? value : (value + multiple - 1) / multiple * multiple; }

ColorRGBAf ToColorf(const ColorRGBA32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// The placeholder of images neither decoder takes: a red question mark on white, 8 x 8 RGB24,
// bottom row first.
const char* const kPlaceholderRows[8] = {"WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW",
                                         "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW"};
} // namespace

// Goes by the pixel pointer, not by the readable flag: a texture flagged unreadable passes as long
// as its pixels are still there. The flag only selects which message is logged.
bool Texture2D::CheckReadable() const
{
    if (m_Data)
        return true;
    if (m_IsReadable)
        ErrorStringObject(FormatString("Texture '%s' has no data", GetName()).c_str(), GetInstanceID());
    else
        ErrorStringObject(FormatString("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make "
                                       "the texture readable in the Texture Import Settings.",
                                       GetName())
                              .c_str(),
                          GetInstanceID());
    return false;
}

// Valid indices run from 0 to m_ImageCount - 1, so a texture without images refuses each index.
bool Texture2D::CheckImageIndex(int image, const char* operation) const
{
    if (image >= 0 && image < m_ImageCount)
        return true;
    ErrorStringObject(FormatString("%s called on an undefined image (valid values are 0 - %d", operation, m_ImageCount - 1).c_str(),
                      GetInstanceID());
    return false;
}

// The pixel test runs first and ends the check when it fails, so one call logs at most one error.
// The format is not looked at; callers that need an uncompressed one find out from
// GetImageReference.
bool Texture2D::CheckPixelAccess(int image, const char* operation) const
{
    return CheckReadable() && CheckImageIndex(image, operation);
}

// Callers run this before GetMipLevelOffset, so that no pointer is formed for a level outside the
// chain.
bool Texture2D::CheckMipLevel(int mipLevel) const
{
    if (mipLevel >= 0 && mipLevel < GetMipmapCount())
        return true;
    ErrorStringObject("Invalid mip level", GetInstanceID());
    return false;
}

// The pixel is fetched as a 32-bit colour and then widened, so the result has 8 bits per channel
// whatever the texture format holds.
ColorRGBAf Texture2D::GetPixel(int image, int x, int y) const
{
    if (!CheckPixelAccess(image, "GetPixel"))
        return {1, 1, 1, 1};
    ColorRGBA32 color;
    GetImagePixel32(color, GetRawImageData(image), m_Width, m_Height, m_TextureFormat, m_TextureSettings.m_WrapMode == 1, x, y);
    return ToColorf(color);
}

ColorRGBAf Texture2D::GetPixelBilinear(int image, float u, float v) const
{
    // Starts out white so that a failed check returns the same colour as GetPixel does.
    ColorRGBAf color = {1, 1, 1, 1};
    if (CheckPixelAccess(image, "GetPixelBilinear"))
        GetImagePixelBilinear(color, GetRawImageData(image), m_Width, m_Height, m_TextureFormat, m_TextureSettings.m_WrapMode == 1, u, v);
    return color;
}

void Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color)
{
    if (!CheckPixelAccess(image, "SetPixel"))
        return;
    ImageBuffer view;
    // CheckPixelAccess lets compressed formats through, and they are stopped here because they
    // have no view to write into. The message is chosen by format to tell that case from other
    // failures.
    if (!GetImageReference(view, image, 0))
    {
        ErrorStringObject(IsCompressedTextureFormat(m_TextureFormat) ? kUnsupportedViewFormat : kNoImageReference, GetInstanceID());
        return;
    }
    SetImagePixel(view, x, y, m_TextureSettings.m_WrapMode == 1, color);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mipLevel, int image, ColorRGBAf* out) const
{
    // An empty block succeeds before the checks run, so it logs nothing even on an unreadable
    // texture, and out is not touched.
    if (width == 0 || height == 0)
        return true;
    if (!CheckPixelAccess(image, "GetPixels") || !CheckMipLevel(mipLevel))
        return false;
    // Each level halves the sides but never goes below 1: level 2 of an 8 x 2 texture is 2 x 1,
    // since 2 >> 2 is 0 and gets raised to 1.
    return GetImagePixels(GetRawImageData(image) + GetMipLevelOffset(mipLevel), std::max(1, m_Width >> mipLevel),
                          std::max(1, m_Height >> mipLevel), m_TextureFormat, x, y, width, height, out);
}

void Texture2D::SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBAf* colors, int mipLevel, int image)
{
    if (width == 0 || height == 0)
        return;
    if (!CheckPixelAccess(image, "SetPixels") || !CheckMipLevel(mipLevel))
        return;
    // Only the addressed level changes. Smaller levels keep their old pixels until the mip chain
    // is rebuilt, and rebuilding it in turn replaces what was written to them directly.
    SetImagePixels(GetRawImageData(image) + GetMipLevelOffset(mipLevel), std::max(1, m_Width >> mipLevel), std::max(1, m_Height >> mipLevel),
                   m_TextureFormat, x, y, width, height, colorCount, colors);
}

// Takes one of two ways: uncompressed levels are converted by a blit, compressed ones are decoded.
// In both cases out must have room for the level's width times height colours; level 1 of a 16 x 8
// texture needs 8 * 4 = 32.
bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* out) const
{
    if (out == nullptr || mipLevel < 0)
        return false;
    const int width = std::max(1, m_Width >> mipLevel);
    const int height = std::max(1, m_Height >> mipLevel);
    ImageBuffer view;
    if (GetImageReference(view, 0, mipLevel))
    {
        // The caller's array is wrapped as an image with tightly packed rows of width * 4 bytes,
        // so the blit converts straight into it.
        ImageBuffer::BlitImage(ImageBuffer(width, height, width * 4, kTexFormatRGBA32, out), view, kBlitCopy);
        return true;
    }
    // GetImageReference fails for several reasons, and only a compressed texture with pixels and a
    // level inside the chain may go on to the decoder.
    if (!m_Data || !IsCompressedTextureFormat(m_TextureFormat) || mipLevel >= CountMipmaps())
        return false;
    const uint8_t* source = GetRawImageData(0) + GetMipLevelOffset(mipLevel);
    const size_t sourceLength = size_t(CalculateImageSize(width, height, m_TextureFormat));
    const int minimum = GetTextureFormatMinimumSize(m_TextureFormat);
    // Block formats store whole blocks, so small or uneven levels decode to more pixels than they
    // have. With a minimum size of 4, a 2 x 1 level is padded to 4 x 4 and a 6 x 4 level to 8 x 4.
    const int paddedWidth = PadToMultiple(std::max(width, minimum), minimum);
    const int paddedHeight = PadToMultiple(std::max(height, minimum), minimum);
    // A decoder that lacks the format answers false: the output is not the level's pixels.
    if (paddedWidth == width && paddedHeight == height)
        return DecompressBlockImage(m_TextureFormat, reinterpret_cast<uint8_t*>(out), source, sourceLength, width, height, width, height);
    // Decoding a padded level straight into out would write past an array sized for the real
    // level, so the padded pixels go to a temporary image first.
    Image decompressed(paddedWidth, paddedHeight, kTexFormatRGBA32);
    if (decompressed.IsEmpty() || !DecompressBlockImage(m_TextureFormat, decompressed.GetImageData(), source, sourceLength, width, height,
                                                        paddedWidth, paddedHeight))
        return false;
    // The rows of the two images differ in length, so they are copied one at a time. Columns and
    // rows that exist only through padding are left behind.
    for (int row = 0; row < height; ++row)
        std::memcpy(out + size_t(row) * width, decompressed.GetRowPtr(row), size_t(width) * 4);
    return true;
}

// Unlike SetPixel this refuses silently. The count must match exactly: level 0 of a 16 x 8 texture
// takes 128 colours and nothing else.
void Texture2D::SetPixels32(int mipLevel, const ColorRGBA32* colors, int count)
{
    ImageBuffer view;
    // The order of the tests matters: the view has its size only after GetImageReference has
    // succeeded, and the count is compared with that size.
    if (colors == nullptr || !GetImageReference(view, 0, mipLevel) || count != view.GetWidth() * view.GetHeight())
        return;
    // The view type takes a mutable pointer, hence the cast; the colours are only the source of
    // the blit.
    ImageBuffer::BlitImage(view, ImageBuffer(view.GetWidth(), view.GetHeight(), view.GetWidth() * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors)),
                           kBlitCopy);
}

void Texture2D::ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flip, bool rebuildMipMaps)
{
    const int id = GetInstanceID();
    // Only the destination corner has to lie inside the texture. A rectangle reaching over the
    // right or top edge is accepted and cut down further on.
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        ErrorStringObject("Trying to read pixels out of bounds", id);
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject("Negative read pixels rectangle width|height", id);
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    const bool renderTextureActive = device != nullptr && device->GetActiveRenderTexture() != nullptr;
    // This logs but does not return; the read still goes ahead if the remaining checks pass.
    if (device != nullptr && !device->IsInsideFrame() && !renderTextureActive)
        ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.", id);
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorStringObject(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", image, m_ImageCount - 1).c_str(), id);
        return;
    }
    // Both devices are OpenGL ES ones, which also read Alpha8.
    if (m_TextureFormat != kTexFormatRGB24 && m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatAlpha8)
    {
        ErrorStringObject("Unsupported image format - the texture needs to be ARGB32 or RGB24", id);
        return;
    }
    ImageBuffer view;
    if (!GetImageReference(view, image, 0))
    {
        ErrorStringObject(kNoImageReference, id);
        return;
    }
    // The shift comes before the clipping, so the clipping sees real back buffer coordinates: x =
    // 10 with a viewport origin of 100 reads from 110. With an active render texture the
    // coordinates are used as given.
    if (!renderTextureActive)
        if (IRenderTextureCameraContext* context = GetRenderTextureCameraContext())
        {
            int originX = 0, originY = 0;
            context->GetCurrentViewportOrigin(originX, originY);
            x = int(float(x) + float(originX));
            y = int(float(y) + float(originY));
        }
    ClipPixelRectToOrigin(x, y, width, height);
    // Limits the rectangle to what is left of the texture beyond the destination corner: for a
    // texture 64 wide and destX 60, at most 4 columns are read.
    width = std::min(width, m_Width - destX);
    height = std::min(height, m_Height - destY);
    // A rectangle that was empty from the start or became so by clipping ends here without an
    // error, as does a call without a device.
    if (width <= 0 || height <= 0 || device == nullptr)
        return;
    device->ReadbackImage(view, x, y, width, height, destX, destY);
    // Only the rectangle just read is turned over; the pixels around it stay in place.
    if (flip)
        ImageBuffer::FlipVertical(ImageBuffer::SubImage(view, destX, destY, width, height));
    if (rebuildMipMaps && m_MipMap)
        RebuildMipMap();
}

bool Texture2D::EncodeTo(bool png, std::vector<uint8_t>& out) const
{
    // Tested ahead of GetImageReference, which would fail for these formats too, so that the error
    // names the format as the cause.
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject(kUnsupportedViewFormat, GetInstanceID());
        return false;
    }
    ImageBuffer view;
    if (!GetImageReference(view, 0, 0))
    {
        ErrorStringObject(kNoImageReference, GetInstanceID());
        return false;
    }
    if (png ? EncodeImageToPNG(view, out) : EncodeImageToJPEG(view, out))
        return true;
    ErrorStringObject(FormatString("Failed to encode to %s", png ? "PNG" : "JPG").c_str(), GetInstanceID());
    return false;
}

bool Texture2D::EncodeToPNG(std::vector<uint8_t>& out) const { return EncodeTo(true, out); }

bool Texture2D::EncodeToJPG(std::vector<uint8_t>& out) const { return EncodeTo(false, out); }

// Tests the readable flag and not the pixel pointer, so a readable texture that has no pixels yet
// can still be given a size. Only the requested format is checked, which lets a compressed texture
// change to an uncompressed one.
bool Texture2D::Resize(int width, int height, int format, bool hasMipMap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, hasMipMap ? kMipmapMask : 0, 1);
}

void Texture2D::Compress(bool)
{
    // No run-time compressor exists on these devices: a readable texture keeps its format.
    if (!m_IsReadable)
        ErrorStringObject(FormatString("Texture '%s' is not readable, Compress will not work. You can make the texture readable in the "
                                       "Texture Import Settings.",
                                       GetName())
                              .c_str(),
                          GetInstanceID());
}

bool Texture2D::LoadImage(const void* data, size_t size, bool compress, bool makeNonReadable, int maxSide)
{
    // On a device without run-time compression the request is dropped, and the image loads
    // uncompressed as if it had not been made.
    const bool compressed = compress && gGraphicsCaps.supportsRuntimeDXTCompression;
    DecodedImageBuffer temporary;
    if (!LoadJPEGIntoTexture(*this, data, size, compressed, temporary, maxSide))
    {
        // A failed JPEG attempt may have left pixels in the buffer, so it is released and reset
        // before the PNG decoder gets it.
        FreeDecodedImageBuffer(temporary);
        if (!LoadPNGIntoTexture(*this, data, size, compressed, temporary, maxSide))
        {
            InitTexture(8, 8, kTexFormatRGB24, 0, 1);
            uint8_t* pixels = GetRawImageData();
            // RGB24 takes 3 bytes per pixel and the rows follow each other without gaps, so one
            // pointer walks through all 8 * 8 * 3 = 192 bytes. Red is 255 throughout; green and
            // blue are 0 for 'R' and 255 for 'W'.
            for (int row = 0; row < 8; ++row)
                for (int x = 0; x < 8; ++x, pixels += 3)
                    pixels[0] = 255, pixels[1] = pixels[2] = kPlaceholderRows[row][x] == 'R' ? 0 : 255;
        }
    }
    // No compressor exists to take the decoded pixels into a compressed texture.
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        FreeDecodedImageBuffer(temporary);
        return false;
    }
    FreeDecodedImageBuffer(temporary);
    // Both flags are set ahead of UpdateImageData, so they already hold when it uploads.
    // m_CannotReload marks that the device then has the only copy of the pixels.
    if (makeNonReadable)
    {
        m_IsReadable = false;
        m_CannotReload = true;
    }
    UpdateImageData();
    return true;
}

// Resetting the struct clears the pointer, so a second call on the same buffer does nothing. The
// pixels must have been allocated under kMemTexture, the label they are freed with.
void FreeDecodedImageBuffer(DecodedImageBuffer& buffer)
{
    if (buffer.pixels != nullptr)
        ORBEL_FREE(kMemTexture, buffer.pixels);
    buffer = DecodedImageBuffer();
}

namespace
{
int gDownloadedImageSideLimit = 4096;
}

int GetDownloadedImageSideLimit() { return gDownloadedImageSideLimit; }

// Out-of-range values are pulled in, not refused: 0 becomes 1 and 20000 becomes 10000. LoadImage
// goes by its maxSide argument and does not read this value.
void SetDownloadedImageSideLimit(int side) { gDownloadedImageSideLimit = std::clamp(side, 1, int(Texture2D::kMaxTextureSide)); }
