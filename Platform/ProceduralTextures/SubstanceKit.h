#pragma once

#include <cstddef>
#include <cstdint>

// The procedural-texture kit: a linker and an engine with C-style calls. Every call answers
// kSubstanceOk (0) on success and an error code otherwise; on error nothing is changed.

enum SubstanceKitError
{
    kSubstanceOk = 0,
    kSubstanceInvalidArgument = 1, // null pointer, unknown mode, flag or callback code
    kSubstanceVersionMismatch = 2,
    kSubstanceInvalidData = 3, // a package or linked data that does not read as ours
    kSubstanceNotFound = 4, // no input or output with that UID or index
    kSubstanceTypeMismatch = 5, // a pushed value whose type is not the input's
    kSubstanceUnsupportedFormat = 6,
    kSubstanceOutOfMemory = 7,
    kSubstanceNothingSelected = 8
};

enum
{
    kSubstanceLinkerApiVersion = 0x10001,
    kSubstanceLinkerPlatform = 19,
    kSubstanceEngineApiVersion = 0x10003,
    kSubstanceHintFlag = 0x800,
    kSubstanceOutputListByUid = 2,
    kSubstanceSelectUnselectAll = 2,
    kSubstanceSelectOne = 1,
    kSubstanceLinkerCallbackUidCollision = 4
};

// Engine callback codes.
enum SubstanceCallbackCode
{
    kSubstanceCallbackOutputCompleted = 2,
    kSubstanceCallbackRaiseBudget = 3,
    kSubstanceCallbackMalloc = 5,
    kSubstanceCallbackFree = 6,
    kSubstanceCallbackInputImageLock = 9,
    kSubstanceCallbackInputImageUnlock = 10
};

// Input types: 0-3 one to four floats, 4 and 8-10 one to four integers, 5 an image.
enum SubstanceInputType
{
    kSubstanceInputFloat = 0,
    kSubstanceInputFloat2 = 1,
    kSubstanceInputFloat3 = 2,
    kSubstanceInputFloat4 = 3,
    kSubstanceInputInt = 4,
    kSubstanceInputImage = 5,
    kSubstanceInputInt2 = 8,
    kSubstanceInputInt3 = 9,
    kSubstanceInputInt4 = 10,
    kSubstanceInputTypeCount = 11
};

// Image format bytes.
enum SubstancePixelFormat
{
    kSubstancePixelRGBA8 = 0,
    kSubstancePixelDXT1 = 1,
    kSubstancePixelRGB8 = 8,
    kSubstancePixelDXT3 = 9,
    kSubstancePixelL8 = 12,
    kSubstancePixelRGBA16 = 16,
    kSubstancePixelDXT5 = 17,
    kSubstancePixelRGB16 = 24
};

// One computed output (12 bytes on the device): pixels hold the whole mip chain, level 0 first,
// rows top first; channel order 0 is red, green, blue, alpha.
#pragma pack(push, 4)
struct SubstanceTexture
{
    void* buffer;
    uint16_t width;
    uint16_t height;
    uint8_t pixelFormat;
    uint8_t channelsOrder;
    uint8_t mipmapCount;
    uint8_t spare;
};
#pragma pack(pop)

// An image handed to an image input: the kit reads it during the computation, between the lock
// and unlock callbacks.
struct SubstanceTextureInput
{
    SubstanceTexture texture;
    uint32_t width;
    uint32_t height;
    uint8_t pixelFormat;
    uint8_t mipmapCount;
    uint8_t spare[2];
};

struct SubstanceInputDesc
{
    uint32_t uid;
    uint32_t type;
    float defaultValue[4]; // integer inputs hold their integers converted
};

struct SubstanceOutputDesc
{
    uint32_t uid;
    uint32_t pixelFormat;
    uint32_t mipmapCount;
    uint32_t width;
    uint32_t height;
};

// The description of a shuffled output (68 bytes): a levels flag, then per channel (red, green,
// blue, alpha) the source output's UID and channel, then per channel the low and high levels:
// with the flag set a channel value v becomes low + v * (high - low).
struct SubstanceShuffleDesc
{
    uint32_t levelsFlag;
    struct Channel
    {
        uint32_t outputUid;
        uint32_t channel;
    } channels[4];
    struct Levels
    {
        float low;
        float high;
    } levels[4];
};

// The hardware switch (88 bytes): bytes 4-35 one per processor (9 use, 1 do not), bytes 68-71
// the memory budget in bytes (0 no limit).
struct SubstanceHardwareSwitch
{
    uint8_t bytes[88];
};

struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;
struct SubstanceEngineContext;
struct SubstanceEngineHandle;

typedef void (*SubstanceUidCollisionCallback)(SubstanceLinkerContext* context, unsigned int kind, unsigned int oldUid, unsigned int newUid);
typedef void (*SubstanceOutputCompletedCallback)(SubstanceEngineHandle* handle, unsigned int outputIndex);
typedef void (*SubstanceRaiseBudgetCallback)(SubstanceEngineHandle* handle);
typedef void* (*SubstanceMallocCallback)(size_t size, size_t alignment);
typedef void (*SubstanceFreeCallback)(void* p);
typedef void (*SubstanceInputImageLockCallback)(SubstanceEngineHandle* handle, void* reserved, unsigned int inputIndex, void* reserved2, SubstanceTextureInput* image);
typedef void (*SubstanceInputImageUnlockCallback)(SubstanceEngineHandle* handle, void* reserved, unsigned int inputIndex, SubstanceTextureInput* image);

// Linker.
int substanceLinkerContextInit(SubstanceLinkerContext** out, unsigned int apiVersion, unsigned int platform);
int substanceLinkerContextRelease(SubstanceLinkerContext* context);
int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned int slot, void* function);
int substanceLinkerHandleInit(SubstanceLinkerHandle** out, SubstanceLinkerContext* context);
int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size);
int substanceLinkerHandleCreateShuffledOutput(SubstanceLinkerHandle* handle, unsigned int* outUid, unsigned int pixelFormat, unsigned int mipmapCount, unsigned int mode, const SubstanceShuffleDesc* description);
int substanceLinkerHandleFixInputValue(SubstanceLinkerHandle* handle, unsigned int inputUid, const int values[4]);
int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, unsigned int mode, unsigned int uid);
int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const unsigned char** outData, size_t* outSize);

// Engine.
int substanceContextInit(SubstanceEngineContext** out, void* userData, unsigned int apiVersion, unsigned int reserved);
int substanceContextRelease(SubstanceEngineContext* context);
int substanceContextSetCallback(SubstanceEngineContext* context, unsigned int code, void* function);
void* substanceContextGetUserData(const SubstanceEngineContext* context);
int substanceHandleInit(SubstanceEngineHandle** out, SubstanceEngineContext* context, const void* linkedData, size_t size, void* reserved);
int substanceHandleRelease(SubstanceEngineHandle* handle);
SubstanceEngineContext* substanceHandleGetContext(const SubstanceEngineHandle* handle);
int substanceHandleGetInputDesc(SubstanceEngineHandle* handle, unsigned int index, SubstanceInputDesc* out);
int substanceHandleGetOutputDesc(SubstanceEngineHandle* handle, unsigned int index, SubstanceOutputDesc* out);
int substanceHandlePushSetInput(SubstanceEngineHandle* handle, unsigned int flags, unsigned int inputIndex, unsigned int type, const void* value, unsigned int reserved);
int substanceHandlePushOutputs(SubstanceEngineHandle* handle, unsigned int flags, const unsigned int* uids, unsigned int count, unsigned int reserved);
int substanceHandleSwitchHard(SubstanceEngineHandle* handle, unsigned int flags, const SubstanceHardwareSwitch* record, void* reserved, unsigned int reserved2);
int substanceHandleCompute(SubstanceEngineHandle* handle, unsigned int flags);
int substanceHandleFlush(SubstanceEngineHandle* handle);
int substanceHandleGetOutputs(SubstanceEngineHandle* handle, unsigned int mode, unsigned int uid, unsigned int count, SubstanceTexture* out);
