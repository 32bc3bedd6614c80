/*
 * Evaluates small node graphs from a package into RGBA 8-bit textures with mip levels, on the CPU
 * and pixel by pixel. A context holds the callbacks; a handle holds one parsed package, its
 * current input values and its finished results. Inputs, outputs and hardware records are only
 * queued when pushed, and substanceHandleCompute applies them and renders the outputs in order on
 * the calling thread. Each finished texture waits in the handle until substanceHandleGetOutputs
 * passes it to the caller. Handles keep a bare pointer to their context, so the context has to
 * outlive them.
 */
#include "ProceduralTextures/SubstanceKit.h"
#include "ProceduralTextures/SubstancePackage.h"

#include "Foundation/Memory/Allocation.h"

#include <cmath>
#include <cstring>

// Callbacks are optional and stay null until set. Memory callbacks count only as a pair, as
// EngineUsesCallbacks shows.
struct SubstanceEngineContext
{
    void* userData = nullptr;
    SubstanceOutputCompletedCallback outputCompleted = nullptr;
    SubstanceRaiseBudgetCallback raiseBudget = nullptr;
    SubstanceMallocCallback allocate = nullptr;
    SubstanceFreeCallback release = nullptr;
    SubstanceInputImageLockCallback imageLock = nullptr;
    SubstanceInputImageUnlockCallback imageUnlock = nullptr;
};

namespace
{
// The input's type tells which union member is meant: colour and blend nodes read f, checker and
// noise nodes read i. The image pointer is borrowed; nothing here frees it.
struct EngineInputValue
{
    union
    {
        float f[4];
        int32_t i[4];
    } value = {};
    SubstanceTextureInput* image = nullptr;
};

// Holds a full replacement for the value at dataIndex, which counts all package inputs, not just
// the visible ones.
struct EnginePendingInput
{
    unsigned int dataIndex;
    EngineInputValue value;
};

// The handle owns the pixel buffer for as long as the entry stays in its results.
struct EngineResult
{
    uint32_t uid;
    SubstanceTexture texture;
};
} // namespace

struct SubstanceEngineHandle
{
    SubstanceEngineContext* context = nullptr;
    SubstancePackage data;
    // Callers' input indices count along this list, so they have to be translated before values or
    // data.inputs is indexed.
    SubstanceVector<unsigned int> visibleInputs; // data indices of the inputs not fixed
    SubstanceVector<unsigned int> visibleOutputs; // data indices of the selected outputs
    SubstanceVector<EngineInputValue> values; // per data input
    // Kept in push order; when one input is pushed twice, the later value wins.
    SubstanceVector<EnginePendingInput> pendingInputs;
    SubstanceVector<uint32_t> pendingOutputs;
    SubstanceHardwareSwitch hardware = {};
    SubstanceHardwareSwitch pendingHardware = {};
    bool hardwarePending = false;
    // At most one entry per uid, because EngineComputeOutput drops the old one before adding the
    // new.
    SubstanceVector<EngineResult> results;
};

namespace
{
// The choice is made anew at each allocation and each free. Both callbacks must therefore be set
// before the first computation and left alone while results exist, or a buffer would be freed by a
// different allocator than the one it came from.
bool EngineUsesCallbacks(const SubstanceEngineContext* context)
{
    return context->allocate && context->release;
}

// May return null on either path; EngineComputeOutput turns that into kSubstanceOutOfMemory.
void* EngineAllocate(const SubstanceEngineContext* context, size_t size)
{
    if (EngineUsesCallbacks(context))
        return context->allocate(size, 16);
    return MallocWithLabel(size, 16, kMemSubstance, kAllocateOptionMayFail, "", __LINE__);
}

void EngineFree(const SubstanceEngineContext* context, void* p)
{
    if (!p)
        return;
    if (EngineUsesCallbacks(context))
        context->release(p);
    else
        FreeWithLabel(p, kMemSubstance);
}

// Halves the longer side until it is 1: 256×64 takes eight halvings and so has nine levels.
int EngineFullMipCount(int width, int height)
{
    int size = width > height ? width : height;
    int count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

// Levels lie back to back at four bytes per pixel, the same layout EngineBuildMips writes. A 4×2
// image with three levels takes 32 + 8 + 4 = 44 bytes. The sum is kept in size_t so that large
// sides do not overflow int.
size_t EngineChainBytes(int width, int height, int levels)
{
    size_t bytes = 0;
    for (int level = 0; level < levels; ++level)
    {
        bytes += size_t(width) * size_t(height) * 4;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    return bytes;
}

// Works in unsigned arithmetic, where overflow wraps by definition, so the same coordinates and
// seed give the same value on every run.
uint32_t EngineHash(int32_t x, int32_t y, int32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Tiling value noise in [0, 1] with smoothstep between lattice values.
float EngineValueNoise(float u, float v, int frequency, int32_t seed)
{
    float x = u * float(frequency), y = v * float(frequency);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Smoothstep flattens the slope at lattice points and so hides the cell edges: 0.25 becomes
    // 0.15625, while 0, 0.5 and 1 stay as they are.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto lattice = [&](int lx, int ly) {
        // The remainder of a negative number is negative in C++, hence the second step: with
        // frequency 4, -1 becomes 3 and 4 becomes 0. This wrap makes the right and bottom edges
        // meet the left and top ones.
        lx = ((lx % frequency) + frequency) % frequency;
        ly = ((ly % frequency) + frequency) % frequency;
        // Keeps the upper 24 bits, which a float holds exactly, so the quotient runs from 0 to 1
        // inclusive.
        return float(EngineHash(lx, ly, seed) >> 8) / float(0xFFFFFF);
    };
    float top = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * fx;
    float bottom = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

void EngineLerp(const float* a, const float* b, float t, float* out)
{
    for (int k = 0; k < 4; ++k)
        out[k] = a[k] + (b[k] - a[k]) * t;
}

int EngineClampInt(long long v, int low, int high)
{
    return v < low ? low : v > high ? high : int(v);
}

// A node's stored scalar as a whole count within low..high: packages are outside data, so a value
// beyond any integer or not a number is clamped before it is converted (NaN gives low).
int EngineClampScalar(float v, int low, int high)
{
    if (!(v >= float(low)))
        return low;
    return v > float(high) ? high : int(v);
}

// Whether an image record can be read: RGBA 8-bit pixels of a sane size.
bool EngineImageReadable(const SubstanceTextureInput* image)
{
    return image && image->texture.buffer && image->pixelFormat == kSubstancePixelRGBA8 && image->width > 0 &&
           image->height > 0 && image->width <= 16384 && image->height <= 16384;
}

// Evaluates the marked nodes at one pixel centre (u, v), nodes in order.
void EngineEvaluateNodes(const SubstanceEngineHandle& handle, const SubstanceVector<char>& needed, float u, float v, float (*values)[4])
{
    const SubstancePackage& data = handle.data;
    // Blend nodes read the results of nodes a and b from the same array, so both must stand
    // earlier in the list than the blend itself.
    for (size_t n = 0; n < data.nodes.size(); ++n)
    {
        if (!needed[n])
            continue;
        const SubstancePackageNode& node = data.nodes[n];
        // A negative input index means the node is not bound and uses the constants stored in it.
        const EngineInputValue* bound = node.input >= 0 ? &handle.values[size_t(node.input)] : nullptr;
        float* out = values[n];
        switch (node.kind)
        {
        case kSubstanceNodeColour:
        {
            int components = bound ? SubstanceInputComponentCount(data.inputs[size_t(node.input)].type) : 0;
            // Components the input lacks come from the stored colour: a three-component input sets
            // red, green and blue and leaves alpha at c0[3].
            for (int k = 0; k < 4; ++k)
                out[k] = k < components ? bound->value.f[k] : node.c0[k];
            break;
        }
        case kSubstanceNodeGradient:
            // The scalar works as a switch: from 0.5 up the gradient runs along v, below that
            // along u.
            EngineLerp(node.c0, node.c1, node.scalar >= 0.5f ? v : u, out);
            break;
        case kSubstanceNodeChecker:
        {
            int cells = bound ? EngineClampInt(bound->value.i[0], 1, 4096) : EngineClampScalar(node.scalar, 1, 4096);
            // With 4 cells, u = 0.3 and v = 0.6 fall in column 1 and row 2; the sum 3 is odd, so
            // the pixel takes c1.
            int parity = (int(std::floor(u * float(cells))) + int(std::floor(v * float(cells)))) & 1;
            std::memcpy(out, parity ? node.c1 : node.c0, sizeof(float) * 4);
            break;
        }
        case kSubstanceNodeNoise:
        {
            int frequency = EngineClampScalar(node.scalar, 1, 4096);
            // A bound input supplies the seed, not the frequency; without one the seed is 0.
            EngineLerp(node.c0, node.c1, EngineValueNoise(u, v, frequency, bound ? bound->value.i[0] : 0), out);
            break;
        }
        case kSubstanceNodeBlend:
        {
            float t = bound ? bound->value.f[0] : node.scalar;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            EngineLerp(values[node.a], values[node.b], t, out);
            break;
        }
        case kSubstanceNodeImage:
        {
            const SubstanceTextureInput* image = bound->image;
            // Without a usable image the node gives its stored colour, so an unset input still
            // produces an output.
            if (!EngineImageReadable(image))
            {
                std::memcpy(out, node.c0, sizeof(float) * 4);
                break;
            }
            // Takes the nearest pixel without filtering. The clamps below catch a product that
            // rounds up to the full width or height.
            uint32_t x = uint32_t(u * float(image->width)), y = uint32_t(v * float(image->height));
            x = x < image->width ? x : image->width - 1;
            y = y < image->height ? y : image->height - 1;
            const unsigned char* p = static_cast<const unsigned char*>(image->texture.buffer) + (size_t(y) * image->width + x) * 4;
            for (int k = 0; k < 4; ++k)
                out[k] = float(p[k]) / 255.0f;
            break;
        }
        }
    }
}

// Clamps before scaling, so values outside 0 to 1 cannot wrap around in the byte. Halves round up:
// 0.5 gives 127.5 and is stored as 128.
unsigned char EngineToByte(float v)
{
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    return (unsigned char)std::lround(v * 255.0f);
}

// Each level averages 2×2 pixels of the one above (edge pixels repeat where a side is odd or 1).
void EngineBuildMips(unsigned char* pixels, int width, int height, int levels)
{
    for (int level = 1; level < levels; ++level)
    {
        int w = width > 1 ? width / 2 : 1, h = height > 1 ? height / 2 : 1;
        // The next level starts right after the current one, so the buffer must have the size
        // EngineChainBytes gives for the same number of levels.
        unsigned char* dst = pixels + size_t(width) * size_t(height) * 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    int x0 = x * 2, y0 = y * 2;
                    // x0 + 1 reaches width only when the width is 1; the single column then counts
                    // twice. Rows work the same way.
                    int x1 = x0 + 1 < width ? x0 + 1 : x0, y1 = y0 + 1 < height ? y0 + 1 : y0;
                    int sum = pixels[(size_t(y0) * width + x0) * 4 + c] + pixels[(size_t(y0) * width + x1) * 4 + c] +
                              pixels[(size_t(y1) * width + x0) * 4 + c] + pixels[(size_t(y1) * width + x1) * 4 + c];
                    // Adding 2 rounds to the nearest value instead of down: 10, 11, 11 and 11 sum
                    // to 43 and give 11, not 10.
                    dst[(size_t(y) * w + x) * 4 + c] = (unsigned char)((sum + 2) / 4);
                }
        pixels = dst;
        width = w;
        height = h;
    }
}

// Returns a position in visibleOutputs, not in data.outputs, or -1. Hidden outputs are not found,
// so they cannot be requested by uid.
int EngineFindOutput(const SubstanceEngineHandle& handle, uint32_t uid)
{
    for (size_t v = 0; v < handle.visibleOutputs.size(); ++v)
        if (handle.data.outputs[handle.visibleOutputs[v]].uid == uid)
            return int(v);
    return -1;
}

// Searches hidden outputs too, because a shuffled output may take channels from one that callers
// cannot request.
const SubstancePackageOutput* EngineFindDataOutput(const SubstanceEngineHandle& handle, uint32_t uid)
{
    for (const SubstancePackageOutput& output : handle.data.outputs)
        if (output.uid == uid)
            return &output;
    return nullptr;
}

// Runs at the start of a computation and again after the raise-budget callback, so records pushed
// from that callback take effect at once. Image pointers stay in values after the queue is cleared
// and are used until another push replaces them.
void EngineApplyPending(SubstanceEngineHandle* handle)
{
    if (handle->hardwarePending)
    {
        handle->hardware = handle->pendingHardware;
        handle->hardwarePending = false;
    }
    for (const EnginePendingInput& pending : handle->pendingInputs)
        handle->values[pending.dataIndex] = pending.value;
    handle->pendingInputs.clear();
}

// Puts the number together byte by byte, lowest first, so it depends on neither alignment nor
// machine order. Bytes 00 00 10 00 give 1048576. Zero counts as no limit in EngineComputeOutput.
uint32_t EngineBudget(const SubstanceEngineHandle* handle)
{
    const uint8_t* b = handle->hardware.bytes + 68;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Reverses the visibleInputs lookup, since callbacks are told the caller's index and not the
// package's.
int EngineVisibleInputIndex(const SubstanceEngineHandle& handle, unsigned int dataIndex)
{
    for (size_t v = 0; v < handle.visibleInputs.size(); ++v)
        if (handle.visibleInputs[v] == dataIndex)
            return int(v);
    return -1;
}

// Computes one output into a new pixel chain; image inputs its graph reads are locked around it.
int EngineComputeOutput(SubstanceEngineHandle* handle, int visibleIndex)
{
    const SubstancePackage& data = handle->data;
    const SubstancePackageOutput& output = data.outputs[handle->visibleOutputs[size_t(visibleIndex)]];
    int levelCount = EngineFullMipCount(output.width, output.height);
    // A count of 0 asks for the full chain, and a count beyond the full chain is cut to it.
    if (output.mipmapCount != 0 && output.mipmapCount < levelCount)
        levelCount = output.mipmapCount;
    size_t bytes = EngineChainBytes(output.width, output.height, levelCount);

    uint32_t budget = EngineBudget(handle);
    // A 1024×1024 output with all 11 levels needs 5592404 bytes, so a budget of 4194304 would
    // trigger the callback. The budget decides only whether to call back; the size of the output
    // does not change.
    if (budget != 0 && bytes > budget && handle->context->raiseBudget)
    {
        handle->context->raiseBudget(handle);
        EngineApplyPending(handle);
    }

    // The nodes this output reads: its own, or its channels' sources, and their sources.
    SubstanceVector<char> needed(data.nodes.size(), 0);
    // A plain output takes all four channels from its own node. A shuffled one may take each
    // channel from the node of a different output.
    const SubstancePackageOutput* channelSources[4] = {&output, &output, &output, &output};
    if (output.kind == 1)
        for (int c = 0; c < 4; ++c)
            channelSources[c] = EngineFindDataOutput(*handle, output.shuffle.channels[c].outputUid);
    for (const SubstancePackageOutput* source : channelSources)
        needed[size_t(source->node)] = 1;
    // Walking backwards marks whole chains in one pass, since a blend's sources stand before it:
    // if node 4 blends 2 and 3, and 3 blends 0 and 1, all five are marked.
    for (size_t n = data.nodes.size(); n-- > 0;)
        if (needed[n] && data.nodes[n].kind == kSubstanceNodeBlend)
            needed[size_t(data.nodes[n].a)] = needed[size_t(data.nodes[n].b)] = 1;

    SubstanceVector<unsigned int> lockedInputs;
    for (size_t n = 0; n < data.nodes.size(); ++n)
    {
        const SubstancePackageNode& node = data.nodes[n];
        if (!needed[n] || node.kind != kSubstanceNodeImage || !handle->values[size_t(node.input)].image)
            continue;
        // Several nodes may read one image input; it is locked and unlocked once all the same.
        bool already = false;
        for (unsigned int locked : lockedInputs)
            already = already || locked == unsigned(node.input);
        if (!already)
            lockedInputs.push_back(unsigned(node.input));
    }
    // Only a push can set an image, and pushes reach visible inputs only, so the index lookup
    // finds every input in this list.
    for (unsigned int input : lockedInputs)
        if (handle->context->imageLock)
            handle->context->imageLock(handle, nullptr, unsigned(EngineVisibleInputIndex(*handle, input)), nullptr, handle->values[input].image);

    unsigned char* pixels = static_cast<unsigned char*>(EngineAllocate(handle->context, bytes));
    if (pixels)
    {
        // One row of four floats per node, reused for every pixel. Each needed node overwrites its
        // row before a later node or the output reads it.
        SubstanceVector<float> scratch(data.nodes.size() * 4 + 4, 0.0f);
        float(*values)[4] = reinterpret_cast<float(*)[4]>(scratch.data());
        for (int y = 0; y < output.height; ++y)
            for (int x = 0; x < output.width; ++x)
            {
                // Samples at pixel centres: in an output 4 wide, u takes the values 0.125, 0.375,
                // 0.625 and 0.875.
                float u = (float(x) + 0.5f) / float(output.width), v = (float(y) + 0.5f) / float(output.height);
                EngineEvaluateNodes(*handle, needed, u, v, values);
                unsigned char* p = pixels + (size_t(y) * output.width + x) * 4;
                for (int c = 0; c < 4; ++c)
                {
                    float value = values[channelSources[c]->node][output.kind == 1 ? output.shuffle.channels[c].channel : unsigned(c)];
                    // Maps 0 to low and 1 to high. With low 1 and high 0 the channel is inverted,
                    // so 0.2 becomes 0.8.
                    if (output.kind == 1 && output.shuffle.levelsFlag)
                        value = output.shuffle.levels[c].low + value * (output.shuffle.levels[c].high - output.shuffle.levels[c].low);
                    p[c] = EngineToByte(value);
                }
            }
        EngineBuildMips(pixels, output.width, output.height, levelCount);
    }

    // Comes before the out-of-memory return, so that a failed allocation still unlocks each image
    // that was locked.
    for (unsigned int input : lockedInputs)
        if (handle->context->imageUnlock)
            handle->context->imageUnlock(handle, nullptr, unsigned(EngineVisibleInputIndex(*handle, input)), handle->values[input].image);
    if (!pixels)
        return kSubstanceOutOfMemory;

    // An earlier result nobody collected is freed here. After a failed allocation this point is
    // not reached and the old result stays available.
    for (size_t r = 0; r < handle->results.size(); ++r)
        if (handle->results[r].uid == output.uid)
        {
            EngineFree(handle->context, handle->results[r].texture.buffer);
            handle->results.erase(handle->results.begin() + long(r));
            break;
        }
    EngineResult result;
    result.uid = output.uid;
    result.texture.buffer = pixels;
    result.texture.width = output.width;
    result.texture.height = output.height;
    result.texture.pixelFormat = kSubstancePixelRGBA8;
    result.texture.channelsOrder = 0;
    // An int side gives at most 31 levels, so the count fits in a byte.
    result.texture.mipmapCount = uint8_t(levelCount);
    result.texture.spare = 0;
    handle->results.push_back(result);
    // Called only after the result is stored, so the callback can fetch it at once with
    // substanceHandleGetOutputs.
    if (handle->context->outputCompleted)
        handle->context->outputCompleted(handle, unsigned(visibleIndex));
    return kSubstanceOk;
}
} // namespace

// The version has to match exactly. On failure nothing is written to out.
int substanceContextInit(SubstanceEngineContext** out, void* userData, unsigned int apiVersion, unsigned int)
{
    if (!out)
        return kSubstanceInvalidArgument;
    if (apiVersion != kSubstanceEngineApiVersion)
        return kSubstanceVersionMismatch;
    SubstanceEngineContext* context = ORBEL_NEW(SubstanceEngineContext, kMemSubstance)();
    context->userData = userData;
    *out = context;
    return kSubstanceOk;
}

// Release every handle of this context first: releasing a handle still reads the context to free
// its pixels.
int substanceContextRelease(SubstanceEngineContext* context)
{
    if (!context)
        return kSubstanceInvalidArgument;
    ORBEL_DELETE(context, kMemSubstance);
    return kSubstanceOk;
}

// The function pointer is cast without a check, so its signature must fit the code it is passed
// with. Null removes a callback.
int substanceContextSetCallback(SubstanceEngineContext* context, unsigned int code, void* function)
{
    if (!context)
        return kSubstanceInvalidArgument;
    switch (code)
    {
    case kSubstanceCallbackOutputCompleted: context->outputCompleted = reinterpret_cast<SubstanceOutputCompletedCallback>(function); break;
    case kSubstanceCallbackRaiseBudget: context->raiseBudget = reinterpret_cast<SubstanceRaiseBudgetCallback>(function); break;
    case kSubstanceCallbackMalloc: context->allocate = reinterpret_cast<SubstanceMallocCallback>(function); break;
    case kSubstanceCallbackFree: context->release = reinterpret_cast<SubstanceFreeCallback>(function); break;
    case kSubstanceCallbackInputImageLock: context->imageLock = reinterpret_cast<SubstanceInputImageLockCallback>(function); break;
    case kSubstanceCallbackInputImageUnlock: context->imageUnlock = reinterpret_cast<SubstanceInputImageUnlockCallback>(function); break;
    default: return kSubstanceInvalidArgument;
    }
    return kSubstanceOk;
}

void* substanceContextGetUserData(const SubstanceEngineContext* context)
{
    return context ? context->userData : nullptr;
}

// The data must be aligned to four bytes. The package is parsed into a local first, so a package
// that cannot be read returns its status before any handle exists. The context is only referenced,
// not owned.
int substanceHandleInit(SubstanceEngineHandle** out, SubstanceEngineContext* context, const void* linkedData, size_t size, void*)
{
    if (!out || !context || !linkedData || (reinterpret_cast<uintptr_t>(linkedData) & 3) != 0)
        return kSubstanceInvalidArgument;
    SubstancePackage data;
    int status = ReadSubstancePackage(linkedData, size, data);
    if (status != kSubstanceOk)
        return status;
    SubstanceEngineHandle* handle = ORBEL_NEW(SubstanceEngineHandle, kMemSubstance)();
    handle->context = context;
    handle->data = static_cast<SubstancePackage&&>(data);
    handle->values.resize(handle->data.inputs.size());
    for (size_t i = 0; i < handle->data.inputs.size(); ++i)
    {
        // The package's own values are the starting values, so a handle can compute without any
        // input being pushed.
        std::memcpy(&handle->values[i].value, &handle->data.inputs[i].value, sizeof(handle->values[i].value));
        // Fixed inputs keep their package value for good, because pushes go through the visible
        // list only.
        if ((handle->data.inputs[i].flags & kSubstanceInputFlagFixed) == 0)
            handle->visibleInputs.push_back(unsigned(i));
    }
    for (size_t o = 0; o < handle->data.outputs.size(); ++o)
        if ((handle->data.outputs[o].flags & kSubstanceOutputFlagHidden) == 0)
            handle->visibleOutputs.push_back(unsigned(o));
    *out = handle;
    return kSubstanceOk;
}

// Frees results that were never collected; textures already handed over are not touched.
int substanceHandleRelease(SubstanceEngineHandle* handle)
{
    if (!handle)
        return kSubstanceInvalidArgument;
    for (EngineResult& result : handle->results)
        EngineFree(handle->context, result.texture.buffer);
    ORBEL_DELETE(handle, kMemSubstance);
    return kSubstanceOk;
}

SubstanceEngineContext* substanceHandleGetContext(const SubstanceEngineHandle* handle)
{
    return handle ? handle->context : nullptr;
}

int substanceHandleGetInputDesc(SubstanceEngineHandle* handle, unsigned int index, SubstanceInputDesc* out)
{
    if (!handle || !out)
        return kSubstanceInvalidArgument;
    if (index >= handle->visibleInputs.size())
        return kSubstanceNotFound;
    const SubstancePackageInput& input = handle->data.inputs[handle->visibleInputs[index]];
    out->uid = input.uid;
    out->type = input.type;
    // Integer defaults are converted by value. Beyond 16777216 a float cannot hold every integer,
    // so 16777217 is reported as 16777216.
    for (int k = 0; k < 4; ++k)
        out->defaultValue[k] = IsSubstanceIntegerInput(input.type) ? float(input.value.i[k]) : input.value.f[k];
    return kSubstanceOk;
}

int substanceHandleGetOutputDesc(SubstanceEngineHandle* handle, unsigned int index, SubstanceOutputDesc* out)
{
    if (!handle || !out)
        return kSubstanceInvalidArgument;
    if (index >= handle->visibleOutputs.size())
        return kSubstanceNotFound;
    const SubstancePackageOutput& output = handle->data.outputs[handle->visibleOutputs[index]];
    out->uid = output.uid;
    out->pixelFormat = output.pixelFormat;
    out->mipmapCount = output.mipmapCount;
    out->width = output.width;
    out->height = output.height;
    return kSubstanceOk;
}

// Values apply at the next computation; a hint (flag 0x800) only announces a coming change.
int substanceHandlePushSetInput(SubstanceEngineHandle* handle, unsigned int flags, unsigned int inputIndex, unsigned int type, const void* value, unsigned int)
{
    if (!handle || (flags != 0 && flags != kSubstanceHintFlag))
        return kSubstanceInvalidArgument;
    if (inputIndex >= handle->visibleInputs.size())
        return kSubstanceNotFound;
    unsigned int dataIndex = handle->visibleInputs[inputIndex];
    if (handle->data.inputs[dataIndex].type != type)
        return kSubstanceTypeMismatch;
    // The index and type of a hint are still checked, but its value is neither read nor queued.
    if (flags == kSubstanceHintFlag)
        return kSubstanceOk;
    EnginePendingInput pending;
    pending.dataIndex = dataIndex;
    // Starts from the value now in use, so components the type does not cover keep their contents.
    pending.value = handle->values[dataIndex];
    // Only the pointer is kept, so the image record has to stay alive until another image replaces
    // it and is applied. Null is allowed and takes the image away.
    if (type == kSubstanceInputImage)
        pending.value.image = static_cast<SubstanceTextureInput*>(const_cast<void*>(value));
    else if (!value)
        return kSubstanceInvalidArgument;
    else
        std::memcpy(pending.value.value.i, value, sizeof(int32_t) * size_t(SubstanceInputComponentCount(type)));
    // Infinities and NaN are refused before anything is queued, so the earlier value stays in
    // force.
    if (type != kSubstanceInputImage && !IsSubstanceIntegerInput(type))
        for (int k = 0; k < SubstanceInputComponentCount(type); ++k)
            if (!std::isfinite(pending.value.value.f[k]))
                return kSubstanceInvalidArgument;
    handle->pendingInputs.push_back(pending);
    return kSubstanceOk;
}

int substanceHandlePushOutputs(SubstanceEngineHandle* handle, unsigned int flags, const unsigned int* uids, unsigned int count, unsigned int)
{
    if (!handle || (flags & ~unsigned(kSubstanceHintFlag)) != kSubstanceOutputListByUid || (count > 0 && !uids))
        return kSubstanceInvalidArgument;
    // All uids are checked before the first is queued, so a list with one unknown uid adds
    // nothing.
    for (unsigned int k = 0; k < count; ++k)
        if (EngineFindOutput(*handle, uids[k]) < 0)
            return kSubstanceNotFound;
    if (flags & kSubstanceHintFlag)
        return kSubstanceOk;
    handle->pendingOutputs.insert(handle->pendingOutputs.end(), uids, uids + count);
    return kSubstanceOk;
}

// Copies the record, so the caller need not keep it. A second call before the next computation
// replaces the first.
int substanceHandleSwitchHard(SubstanceEngineHandle* handle, unsigned int flags, const SubstanceHardwareSwitch* record, void*, unsigned int)
{
    if (!handle || !record || flags != 0)
        return kSubstanceInvalidArgument;
    handle->pendingHardware = *record;
    handle->hardwarePending = true;
    return kSubstanceOk;
}

// Computes the pushed outputs in push order, synchronously; callbacks run from here.
int substanceHandleCompute(SubstanceEngineHandle* handle, unsigned int flags)
{
    if (!handle || flags != 0)
        return kSubstanceInvalidArgument;
    EngineApplyPending(handle);
    SubstanceVector<uint32_t> outputs;
    // Taking the queue into a local lets a callback push more outputs without disturbing this
    // loop; those wait for the next call.
    outputs.swap(handle->pendingOutputs);
    for (uint32_t uid : outputs)
    {
        int index = EngineFindOutput(*handle, uid);
        if (index < 0)
            continue;
        int status = EngineComputeOutput(handle, index);
        // The first failure ends the call. Outputs after it have already left the queue and must
        // be pushed again to be computed.
        if (status != kSubstanceOk)
            return status;
    }
    return kSubstanceOk;
}

// Drops only what is still queued; applied values, the hardware record in use and finished results
// remain.
int substanceHandleFlush(SubstanceEngineHandle* handle)
{
    if (!handle)
        return kSubstanceInvalidArgument;
    handle->pendingInputs.clear();
    handle->pendingOutputs.clear();
    handle->hardwarePending = false;
    return kSubstanceOk;
}

// Hands a computed output over: the caller owns its pixels from then on.
int substanceHandleGetOutputs(SubstanceEngineHandle* handle, unsigned int mode, unsigned int uid, unsigned int count, SubstanceTexture* out)
{
    // Each call hands over exactly one texture, chosen by uid.
    if (!handle || !out || mode != kSubstanceOutputListByUid || count != 1)
        return kSubstanceInvalidArgument;
    for (size_t r = 0; r < handle->results.size(); ++r)
        if (handle->results[r].uid == uid)
        {
            *out = handle->results[r].texture;
            // Removing the entry ends the handle's ownership, so substanceHandleRelease will not
            // free the buffer again. A second request for the same uid finds nothing until it is
            // computed anew.
            handle->results.erase(handle->results.begin() + long(r));
            return kSubstanceOk;
        }
    return kSubstanceNotFound;
}
