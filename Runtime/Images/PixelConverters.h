#pragma once

#include "Images/ImageBuffer.h"

#include <cstdint>

// The row-level machinery of the blits: a conversion stage built once per blit, and one row
// function per destination row.

enum BlitKind
{
    kBlitKindCopy = 0,
    kBlitKindPointCopy = 1,
    kBlitKindConvert = 2,
    kBlitKindPointConvert = 3,
    kBlitKindBilinearCopy = 5,
};

// One destination row: count pixels from source row(s). Positions are unsigned 16.16 fixed point
// in source pixels; source2 is the next source row (bilinear filtering).
struct BlitRowJob
{
    uint8_t* destination;
    const uint8_t* source;
    const uint8_t* source2;
    int32_t count;
    uint32_t xStart;
    uint32_t xStep;
    uint32_t yFraction; // low 16 bits of the source row position
};

// One channel: ((input >> right) << left) & mask; a shift of 32 or more contributes 0.
struct ChannelTransfer
{
    uint32_t left;
    uint32_t right;
    uint32_t mask;
};

struct ConversionStage;
typedef void (*BlitRowFunction)(const ConversionStage& stage, const BlitRowJob& job);

struct ConversionStage
{
    ChannelTransfer red, green, blue, alpha, grey;
    uint32_t constantBits; // destination alpha when the source has none
    PixelLayout destination;
    PixelLayout source;
    int32_t kind;
    BlitRowFunction rowFunction; // null when no row function applies
};

// Fills the stage for (destination, source, kind). Specialised converters and filters serve the
// built-in layouts RGB565, BGR24, ARGB4444 and BGRA32; everything else goes through the generic
// mask-and-shift transfers. No row function for pixels above 32 bits or other kinds.
void BuildConversionStage(ConversionStage& stage, const PixelLayout& destination, const PixelLayout& source, int kind);

// The row function of an exact halving (each side halved, or 1 kept at 1) for layouts whose
// channels are whole bytes; it gives the bilinear filter's results. Null for other layouts.
BlitRowFunction GetHalvingRowFunction(const PixelLayout& layout);

// Index of a layout in the built-in table (0 RGB565, 1 BGR24, 2 ARGB4444, 3 BGRA32), -1 for none.
int FindBuiltinLayout(const PixelLayout& layout);

// Every pixel of the row = value | (pixel & keep); pixels of 1 to 4 bytes.
void FillRow(uint8_t* row, int bytesPerPixel, int count, uint32_t value, uint32_t keep);
// Exchanges count units of unitBytes (1, 2, 3 or 4) between two rows.
void ExchangeRows(uint8_t* a, uint8_t* b, int unitBytes, int count);
