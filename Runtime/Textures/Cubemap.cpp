/*
 * Implements a cube texture as a Texture2D with six images, plus the filter that hides the seams
 * between its faces. SmoothEdges unpacks each mip level into float buffers, runs FixupCubemapEdges
 * over them and writes the texels back; it changes pixels in memory and leaves uploading to the
 * caller. The filter is table-driven: the corner table groups the texels that meet at a cube
 * corner, and the adjacency table pairs the edges that meet at a seam. Creation, upload and
 * loading each check the six-square-faces rule for themselves.
 */
#include "Textures/Cubemap.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/Image.h"
#include "Images/MipMaps.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <algorithm>

ORBEL_IMPLEMENT_CLASS(Cubemap)

namespace
{
const int kFaceCount = 6;


// Edges: 0 left column, 1 right column, 2 top row, 3 bottom row.
struct EdgeLink
{
    int face, edge;
};
// Indexed by face, then edge, giving the face and edge on the other side. The table must stay
// symmetric: face 0's left column leads to {4, 1}, and face 4's right column leads back to {0, 0}.
const EdgeLink kAdjacency[kFaceCount][4] = {
    {{4, 1}, {5, 0}, {2, 1}, {3, 1}}, {{5, 1}, {4, 0}, {2, 0}, {3, 0}}, {{1, 2}, {0, 2}, {5, 2}, {4, 2}},
    {{1, 3}, {0, 3}, {4, 3}, {5, 3}}, {{1, 1}, {0, 0}, {2, 3}, {3, 2}}, {{0, 1}, {1, 0}, {2, 2}, {3, 3}},
};
// Cube corner numbers at each face's top-left, top-right, bottom-left and bottom-right texel.
const int kCorners[kFaceCount][4] = {{7, 6, 5, 4}, {2, 3, 0, 1}, {2, 6, 3, 7}, {1, 5, 0, 4}, {3, 7, 1, 5}, {6, 2, 4, 0}};
// The seams, each named by the face and edge it is walked from.
const EdgeLink kSeams[12] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};

// The texel at position i (0 .. size - 1) along an edge, walked top to bottom or left to right.
void EdgeTexel(int edge, int i, int size, int& x, int& y)
{
    switch (edge)
    {
    case 0: x = 0, y = i; break;
    case 1: x = size - 1, y = i; break;
    case 2: x = i, y = 0; break;
    default: x = i, y = size - 1; break;
    }
}

// Gives the one-texel step from an edge towards the middle of its face: edge 1, the right column,
// steps by (-1, 0).
void InwardStep(int edge, int& dx, int& dy)
{
    dx = edge == 0 ? 1 : edge == 1 ? -1 : 0;
    dy = edge == 2 ? 1 : edge == 3 ? -1 : 0;
}

// Moves the d - 1 texels behind a seam texel towards the seam's average.
void BlendBehind(float* face, int size, int channels, int x, int y, int edge, int d, int c, float avg, float seamDelta, int mode)
{
    int dx, dy;
    InwardStep(edge, dx, dy);
    for (int j = 1; j < d; ++j)
    {
        // The weight fades with depth and would reach 0 at depth d. With d = 4 the three texels
        // get 0.75, 0.5 and 0.25 in the linear modes, and about 0.84, 0.5 and 0.16 in the smooth
        // ones.
        const float t = float(d - j) / float(d);
        const float weight = (mode == 1 || mode == 3) ? t : t * t * (3.0f - 2.0f * t);
        float& texel = face[((y + j * dy) * size + (x + j * dx)) * channels + c];
        // Modes 1 and 2 shift the texels by the amount the seam texel moved, which keeps their
        // detail; modes 3 and 4 pull each one towards the average itself.
        const float delta = (mode == 1 || mode == 2) ? seamDelta : texel - avg;
        texel -= weight * delta;
    }
}
} // namespace

void FixupCubemapEdges(float* const faces[6], int size, int channels, int blendMode, int width)
{
    if (blendMode == 0 || width == 0 || size <= 0)
        return;
    // A single texel is every edge and corner of its face at once, so the six faces simply take
    // their common average.
    if (size == 1)
    {
        for (int c = 0; c < channels; ++c)
        {
            float sum = 0.0f;
            for (int f = 0; f < kFaceCount; ++f)
                sum += faces[f][c];
            for (int f = 0; f < kFaceCount; ++f)
                faces[f][c] = sum / float(kFaceCount);
        }
        return;
    }
    const int cornerX[4] = {0, size - 1, 0, size - 1};
    const int cornerY[4] = {0, 0, size - 1, size - 1};
    // Three faces meet at each cube corner, so corners are averaged over three texels here, and
    // the seam loop below leaves them out.
    for (int corner = 0; corner < 8; ++corner)
    {
        float* texels[3];
        int found = 0;
        for (int f = 0; f < kFaceCount; ++f)
            for (int i = 0; i < 4; ++i)
                if (kCorners[f][i] == corner && found < 3)
                    texels[found++] = faces[f] + (cornerY[i] * size + cornerX[i]) * channels;
        for (int c = 0; c < channels && found == 3; ++c)
        {
            const float value = (texels[0][c] + texels[1][c] + texels[2][c]) * 0.33333334f;
            texels[0][c] = texels[1][c] = texels[2][c] = value;
        }
    }
    // Half a face at most, so the blends from opposite edges cannot overlap: with size 8 and width
    // 10, d is 4 and the left edge changes columns up to 3, the right edge columns down to 4.
    const int d = std::min(width, size / 2);
    for (const EdgeLink& seam : kSeams)
    {
        const EdgeLink other = kAdjacency[seam.face][seam.edge];
        // Tells whether the two edges run in opposite directions. Face 0's top row (2) meets face
        // 2's right column (1); the sum is 3, so they are reversed, and with size 8 texel 1 pairs
        // with texel 6. The corner table agrees: one edge runs from corner 7 to 6, the other from
        // 6 to 7.
        const bool reverse = seam.edge == other.edge || seam.edge + other.edge == 3;
        // Positions 0 and size - 1 are the corners already settled. The blending below stays off
        // border texels too, so a finished seam is not disturbed by a later one.
        for (int i = 1; i <= size - 2; ++i)
        {
            int ax, ay, bx, by;
            EdgeTexel(seam.edge, i, size, ax, ay);
            EdgeTexel(other.edge, reverse ? size - 1 - i : i, size, bx, by);
            float* a = faces[seam.face] + (ay * size + ax) * channels;
            float* b = faces[other.face] + (by * size + bx) * channels;
            for (int c = 0; c < channels; ++c)
            {
                const float avg = (a[c] + b[c]) * 0.5f;
                // Both deviations are taken before the seam texels are overwritten. Values 0.8 and
                // 0.4 meet at 0.6, with deviations of 0.2 and -0.2.
                const float deltaA = a[c] - avg;
                const float deltaB = b[c] - avg;
                a[c] = b[c] = avg;
                if (d > 1)
                {
                    BlendBehind(faces[seam.face], size, channels, ax, ay, seam.edge, d, c, avg, deltaA, blendMode);
                    BlendBehind(faces[other.face], size, channels, bx, by, other.edge, d, c, avg, deltaB, blendMode);
                }
            }
        }
    }
}

// Starts with one empty source reference for each face.
Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kFaceCount) {}

bool Cubemap::InitTexture(int width, int height, int format, int options, int, void* nativeTexture)
{
    // Both checks come before the base class is called, so a refused size leaves the texture as it
    // was.
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, options, kFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool dontUseSubImage)
{
    if (!m_Data)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // A cube the device cannot take would be read past its pixels: it stays off the device.
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
    {
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    // The device call needs a texture id, so one is made sure of first. The id is registered to
    // this object after the upload.
    EnsureTextureID();
    // The total size is six times the size of one face with its mip chain. The first upload always
    // asks for the device texture to be recreated; later ones do so only on request.
    device->UploadTextureCube(m_TexID, m_Data, kFaceCount * m_CompleteImageSize, m_CompleteImageSize, GetGLWidth(), m_TextureFormat,
                              GetMipmapCount(), (dontUseSubImage || !m_Uploaded) ? kUploadRecreate : 0, GetUploadColorSpace());
    RegisterTextureID(m_TexID, this);
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    m_Uploaded = true;
    // A texture not kept readable gives up its pixels once the device call is done. Another upload
    // then ends at the missing-memory error above unless new pixels are supplied.
    if (!m_IsReadable)
    {
        FreePixelData();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (!m_Data || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Each face has a mip chain of its own, built from its own level 0.
    for (int face = 0; face < kFaceCount; ++face)
        BuildMipMaps(GetRawImageData(face), m_Width, m_Width, 1, m_TextureFormat);
}

void Cubemap::SmoothEdges(int width)
{
    if (!m_Data || !m_MipMap || m_Width <= 0)
        return;
    // The buffers are sized for level 0 and reused for the smaller levels. A 64-texel face takes
    // 16384 floats, four for each texel.
    const size_t faceFloats = size_t(m_Width) * size_t(m_Width) * 4;
    float* buffers[kFaceCount] = {};
    for (float*& buffer : buffers)
        buffer = static_cast<float*>(ORBEL_MALLOC_ALIGNED(kMemTexture, faceFloats * sizeof(float), 16));
    int size = m_Width;
    for (int level = 0; level < GetMipmapCount(); ++level, size = std::max(1, size / 2))
    {
        ImageBuffer images[kFaceCount];
        bool readable = true;
        for (int face = 0; face < kFaceCount && readable; ++face)
            readable = GetImageReference(images[face], face, level);
        if (!readable)
        {
            ErrorStringObject("Can't draw into cubemap", GetInstanceID());
            // Leaves the loop instead of returning so the buffers are still freed; levels already
            // written back stay smoothed.
            break;
        }
        for (int face = 0; face < kFaceCount; ++face)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    ColorRGBA32 texel;
                    GetImagePixel32(texel, images[face].GetImageData(), size, size, m_TextureFormat, true, x, y);
                    float* out = buffers[face] + (size_t(y) * size + x) * 4;
                    out[0] = texel.r / 255.0f;
                    out[1] = texel.g / 255.0f;
                    out[2] = texel.b / 255.0f;
                    out[3] = texel.a / 255.0f;
                }
        // The same width is passed for every level, and the filter cuts it to half the level's
        // size. Width 4 acts as 2 on a 4 x 4 level, and the 1 x 1 level becomes the average of the
        // six faces.
        FixupCubemapEdges(buffers, size, 4, 4, width);
        for (int face = 0; face < kFaceCount; ++face)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const float* in = buffers[face] + (size_t(y) * size + x) * 4;
                    SetImagePixel(images[face], x, y, true, ColorRGBAf{in[0], in[1], in[2], in[3]});
                }
    }
    for (float* buffer : buffers)
        ORBEL_FREE(kMemTexture, buffer);
}

// Returns null for an acceptable shape, otherwise a text saying what is wrong. The base class is
// asked first, and its error takes precedence.
const char* Cubemap::StoredFormError() const
{
    if (const char* error = Texture2D::StoredFormError())
        return error;
    if (m_ImageCount != kFaceCount || m_Width != m_Height || !IsPowerOfTwoSide(m_Width))
        return "faces that are not 6 square power-of-two images";
    return nullptr;
}

template<class TransferFunction> void Cubemap::Transfer(TransferFunction& transfer)
{
    // Base fields go first, then the source list, then the alignment; this order is the stored
    // layout, so moving a call would change how existing data is read.
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Cubemap)
