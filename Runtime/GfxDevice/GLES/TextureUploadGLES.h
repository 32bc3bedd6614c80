#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

#include "Foundation/Memory/StlAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the ES 2.0 and ES 3.0 texture uploads share: walking a mip chain in the caller's data,
// the one scratch buffer of an upload, software decoding and format conversion of a level.

// One buffer per upload, sized at its first (largest) use and reused for the smaller levels.
struct TextureUploadScratch
{
    uint8_t* Get(size_t bytes);
    std::vector<uint8_t, LabelledAllocator<uint8_t, kMemTexture>> bytes;
};

// The levels of a chain as they lie in the data, level after level, each CalculateImageSize
// bytes of its (halved, never below 1) size. Next answers false, after one error, when the
// level would read past the data's size; a null data pointer has levels of no data.
class MipChainCursor
{
public:
    MipChainCursor(const uint8_t* data, int dataSize, int width, int height, int format);
    // The current level: its data (null for no data), size and bytes.
    const uint8_t* Data() const { return m_Data ? m_Data + m_Offset : nullptr; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    int Bytes() const { return m_Bytes; }
    int Level() const { return m_Level; }
    // Whether the current level lies whole in the data.
    bool Fits();
    // Steps to the next level.
    void Advance();

private:
    const uint8_t* m_Data;
    int m_DataSize;
    int m_Format;
    int m_Width, m_Height;
    int m_Level = 0;
    int64_t m_Offset = 0;
    int m_Bytes = 0;
    bool m_Reported = false;
};

// RGBA32 pixels of one level (rows of width pixels) into rgba. Codes without a software
// decoder give a cleared (transparent black) image; answers whether the level was decoded.
bool DecompressLevelToRGBA(int format, int width, int height, const uint8_t* source, uint8_t* rgba);

// One level converted from format to target into destination (tightly packed rows); ARGBFloat
// into half floats R, G, B, A when halfFloat is set.
void ConvertLevel(int format, int target, bool halfFloat, int width, int height, const uint8_t* source, uint8_t* destination);

// The source padded to whole 4x4 blocks for the GL call (block formats whose image size is
// below whole blocks); the source itself otherwise. size receives the byte count to send.
const uint8_t* WholeBlockLevel(int format, int width, int height, const uint8_t* source, TextureUploadScratch& scratch, int& size);

// The key under which a texture's bytes are tracked.
inline const void* TrackedTextureKey(TextureID texture) { return reinterpret_cast<const void*>(static_cast<intptr_t>(texture)); }
// Colour spaces 1 and 2 ask for the sRGB form.
inline bool WantsSRGB(int colorSpace) { return colorSpace == 1 || colorSpace == 2; }
class GfxDeviceGLESBase;
// Gives the ID its GL texture (made on first use), binds it on unit 0 and packs rows tightly.
void BindTextureForUpload(GfxDeviceGLESBase& device, TextureID texture, int dimension);
// Six faces of faceDataSize bytes must lie in the data (no data: nothing to check); logs when not.
bool CheckCubeFaceData(const uint8_t* data, int dataSize, int faceDataSize);
// Logs the error for a texture size of 0 or below; true when the size is usable.
bool CheckTextureSize(int width, int height, int depth = 1);

// The levels of a 2D chain that go to GL: the first `skip` levels (at most all but the last)
// and levels wider or taller than maxSize are passed over, the others get GL levels from 0.
// The chain stops at the first level past the data (see MipChainCursor) and at its 1x1 level.
struct PlannedMipLevel
{
    const uint8_t* data;
    int width, height, bytes;
    int glLevel;   // -1: passed over
};
struct MipChainPlan
{
    enum { kMaxLevels = 32 };
    PlannedMipLevel levels[kMaxLevels];
    int count = 0;          // levels walked (uploaded or passed over)
    int uploadCount = 0;    // levels that get a GL level
    int64_t walkedBytes = 0;   // source bytes of the walked levels
};
void PlanMipChain(const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, int skip,
                  int maxSize, MipChainPlan& plan);
