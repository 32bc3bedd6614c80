#pragma once

#include <cstdint>

// Fixed-function render state descriptions and the shared state objects the device makes
// from them. A description is compared as a whole, byte by byte, so every byte is a named
// field (no implicit padding) and a default-constructed description is all zeros.

enum CompareFunction
{
    kFuncDisabled = 0, kFuncNever, kFuncLess, kFuncEqual, kFuncLEqual,
    kFuncGreater, kFuncNotEqual, kFuncGEqual, kFuncAlways,
    kFuncCount
};

enum BlendFactor
{
    kBlendZero = 0, kBlendOne, kBlendDstColor, kBlendSrcColor, kBlendOneMinusDstColor,
    kBlendSrcAlpha, kBlendOneMinusSrcColor, kBlendDstAlpha, kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate, kBlendOneMinusSrcAlpha,
    kBlendFactorCount
};

enum BlendOperation
{
    kBlendOpAdd = 0, kBlendOpSub, kBlendOpRevSub, kBlendOpMin, kBlendOpMax,
    kBlendOpCount
};

enum StencilOperation
{
    kStencilOpKeep = 0, kStencilOpZero, kStencilOpReplace, kStencilOpIncrSat,
    kStencilOpDecrSat, kStencilOpInvert, kStencilOpIncrWrap, kStencilOpDecrWrap,
    kStencilOpCount
};

enum CullMode { kCullOff = 0, kCullFront, kCullBack, kCullModeCount };

// Colour write mask bits.
enum { kColorWriteA = 1, kColorWriteB = 2, kColorWriteG = 4, kColorWriteR = 8, kColorWriteAll = 15 };

struct BlendStateDesc
{
    int32_t srcBlend = 0;        // BlendFactor
    int32_t dstBlend = 0;
    int32_t srcBlendAlpha = 0;
    int32_t dstBlendAlpha = 0;
    int32_t blendOp = 0;         // BlendOperation
    int32_t blendOpAlpha = 0;
    int32_t writeMask = 0;       // kColorWrite bits
    int32_t alphaTest = 0;       // CompareFunction; 0 no alpha test
    uint8_t deviceFlag = 0;      // read by other device kinds only
    uint8_t padding[3] = {};
};
static_assert(sizeof(BlendStateDesc) == 36, "blend description is 36 bytes");

struct DepthStateDesc
{
    uint8_t depthWrite = 0;
    uint8_t padding[3] = {};
    int32_t depthFunc = 0;       // CompareFunction; 0 no depth test
};
static_assert(sizeof(DepthStateDesc) == 8, "depth description is 8 bytes");

struct StencilStateDesc
{
    uint8_t stencilEnable = 0;
    uint8_t readMask = 0;
    uint8_t writeMask = 0;
    uint8_t padding = 0;
    int32_t stencilFuncFront = 0;     // CompareFunction
    int32_t stencilPassOpFront = 0;   // StencilOperation
    int32_t stencilFailOpFront = 0;
    int32_t stencilZFailOpFront = 0;
    int32_t stencilFuncBack = 0;
    int32_t stencilPassOpBack = 0;
    int32_t stencilFailOpBack = 0;
    int32_t stencilZFailOpBack = 0;
};
static_assert(sizeof(StencilStateDesc) == 36, "stencil description is 36 bytes");

struct RasterStateDesc
{
    int32_t cullMode = 0;              // CullMode
    int32_t depthBias = 0;             // polygon-offset units
    float slopeScaledDepthBias = 0.0f; // polygon-offset factor
};
static_assert(sizeof(RasterStateDesc) == 12, "raster description is 12 bytes");

// The shared objects: made once per distinct description, alive until the device goes away,
// compared by address.
struct DeviceBlendState
{
    BlendStateDesc desc;
};

struct DeviceDepthState
{
    DepthStateDesc desc;
    unsigned glFunc = 0;
};

struct DeviceStencilState
{
    StencilStateDesc desc;
    // In the argument order of the separate stencil function and operation calls.
    unsigned glFrontFunc = 0, glFrontFail = 0, glFrontZFail = 0, glFrontPass = 0;
    unsigned glBackFunc = 0, glBackFail = 0, glBackZFail = 0, glBackPass = 0;
};

struct DeviceRasterState
{
    RasterStateDesc desc;
};
