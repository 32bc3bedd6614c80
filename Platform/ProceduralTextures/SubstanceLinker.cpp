/*
 * Merges procedural-texture packages in memory and serialises the result for the engine. A handle
 * gathers every pushed package into one merged package; shuffled outputs, fixed input values and
 * output selection then edit that package in place, and linking writes it into a byte buffer the
 * handle keeps. UIDs stay unique among the merged inputs and among the merged outputs because a
 * push renames clashes before anything joins. Nodes name inputs and other nodes by index, so a
 * push also shifts those indices. A call that fails leaves the merged package as it was.
 */
#include "ProceduralTextures/SubstanceKit.h"
#include "ProceduralTextures/SubstancePackage.h"

#include "Foundation/Memory/Allocation.h"

#include <utility>

struct SubstanceLinkerContext
{
    // Null until set, and LinkerReportCollision then skips the call.
    SubstanceUidCollisionCallback uidCollision = nullptr;
};

struct SubstanceLinkerHandle
{
    // Borrowed: releasing the handle leaves the context alone, and a push reads it to report
    // renamings, so the context must outlive the pushes.
    SubstanceLinkerContext* context = nullptr;
    // Meets the rules of ValidateSubstancePackage between calls, which is why a push can append
    // shifted records without checking the result again.
    SubstancePackage merged;
    // Backs the pointer that linking hands out; the next successful link rewrites it and releasing
    // the handle frees it.
    SubstanceVector<unsigned char> linked;
};

namespace
{
// Inputs and outputs are searched together, so a UID held by either kind counts as taken, although
// an input and an output may share one.
bool LinkerUidInUse(const SubstancePackage& merged, const SubstancePackage& pushed, uint32_t uid)
{
    for (const SubstancePackage* package : {&merged, &pushed})
    {
        for (const SubstancePackageInput& input : package->inputs)
            if (input.uid == uid)
                return true;
        for (const SubstancePackageOutput& output : package->outputs)
            if (output.uid == uid)
                return true;
    }
    return false;
}

// A UID no input or output of either package carries: one above the largest, else the first
// free one from 1 (the counts are bounded, so one exists).
uint32_t LinkerNextFreeUid(const SubstancePackage& merged, const SubstancePackage& pushed)
{
    uint32_t largest = 0;
    // The pushed package is scanned too, so a UID given out earlier in the same push raises the
    // maximum: once 23 is handed out, the next call answers 24.
    for (const SubstancePackage* package : {&merged, &pushed})
    {
        for (const SubstancePackageInput& input : package->inputs)
            largest = input.uid > largest ? input.uid : largest;
        for (const SubstancePackageOutput& output : package->outputs)
            largest = output.uid > largest ? output.uid : largest;
    }
    // One above 0xFFFFFFFF would wrap to 0, which validation refuses as a UID, so the search from
    // 1 takes over.
    if (largest != 0xFFFFFFFFu)
        return largest + 1;
    uint32_t uid = 1;
    while (LinkerUidInUse(merged, pushed, uid))
        ++uid;
    return uid;
}

void LinkerReportCollision(SubstanceLinkerHandle* handle, unsigned int kind, uint32_t oldUid, uint32_t newUid)
{
    if (handle->context->uidCollision)
        handle->context->uidCollision(handle->context, kind, oldUid, newUid);
}

// The pointer leads into the outputs vector, so adding an output may invalidate it.
SubstancePackageOutput* LinkerFindOutput(SubstancePackage& package, uint32_t uid)
{
    for (SubstancePackageOutput& output : package.outputs)
        if (output.uid == uid)
            return &output;
    return nullptr;
}
} // namespace

int substanceLinkerContextInit(SubstanceLinkerContext** out, unsigned int apiVersion, unsigned int platform)
{
    if (!out)
        return kSubstanceInvalidArgument;
    // Both numbers must match exactly; on a mismatch the caller's pointer stays unwritten.
    if (apiVersion != kSubstanceLinkerApiVersion || platform != kSubstanceLinkerPlatform)
        return kSubstanceVersionMismatch;
    *out = ORBEL_NEW(SubstanceLinkerContext, kMemSubstance)();
    return kSubstanceOk;
}

int substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    if (!context)
        return kSubstanceInvalidArgument;
    ORBEL_DELETE(context, kMemSubstance);
    return kSubstanceOk;
}

int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned int slot, void* function)
{
    if (!context || slot != kSubstanceLinkerCallbackUidCollision)
        return kSubstanceInvalidArgument;
    // A null function is accepted and switches the reporting off.
    context->uidCollision = reinterpret_cast<SubstanceUidCollisionCallback>(function);
    return kSubstanceOk;
}

int substanceLinkerHandleInit(SubstanceLinkerHandle** out, SubstanceLinkerContext* context)
{
    if (!out || !context)
        return kSubstanceInvalidArgument;
    SubstanceLinkerHandle* handle = ORBEL_NEW(SubstanceLinkerHandle, kMemSubstance)();
    handle->context = context;
    *out = handle;
    return kSubstanceOk;
}

int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    if (!handle)
        return kSubstanceInvalidArgument;
    ORBEL_DELETE(handle, kMemSubstance);
    return kSubstanceOk;
}

// Pushes one package. Outputs, then inputs, whose UIDs an earlier push already uses get fresh
// UIDs, each reported to the collision callback (kind 0 output, 1 input) in package order.
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size)
{
    if (!handle || !data)
        return kSubstanceInvalidArgument;
    SubstancePackage pushed;
    // Parsing fills a local package, so refused bytes never touch the merged one.
    int status = ReadSubstancePackage(data, size, pushed);
    if (status != kSubstanceOk)
        return status;
    SubstancePackage& merged = handle->merged;
    // The limits hold for the sums, so two valid packages can be refused together: 600 nodes
    // pushed onto 600 pass the limit of 1024.
    if (merged.inputs.size() + pushed.inputs.size() > kSubstancePackageMaxInputs ||
        merged.nodes.size() + pushed.nodes.size() > kSubstancePackageMaxNodes ||
        merged.outputs.size() + pushed.outputs.size() > kSubstancePackageMaxOutputs)
        return kSubstanceInvalidData;

    struct Renaming
    {
        unsigned int kind;
        uint32_t oldUid, newUid;
    };
    // Held back until the merge is complete, so the callback never runs while the package is half
    // joined.
    SubstanceVector<Renaming> renamings;
    for (SubstancePackageOutput& output : pushed.outputs)
    {
        // Only outputs are compared here; sharing a UID with a merged input is no collision.
        if (!LinkerFindOutput(merged, output.uid))
            continue;
        uint32_t newUid = LinkerNextFreeUid(merged, pushed);
        renamings.push_back({0, output.uid, newUid});
        // Shuffles name their sources by UID, so those of the pushed package must follow the new
        // name. Left alone, they would read the earlier package's output that holds the old UID.
        for (SubstancePackageOutput& other : pushed.outputs)
            for (SubstanceShuffleDesc::Channel& channel : other.shuffle.channels)
                if (other.kind == 1 && channel.outputUid == output.uid)
                    channel.outputUid = newUid;
        output.uid = newUid;
    }
    for (SubstancePackageInput& input : pushed.inputs)
    {
        bool collides = false;
        for (const SubstancePackageInput& existing : merged.inputs)
            collides = collides || existing.uid == input.uid;
        if (!collides)
            continue;
        uint32_t newUid = LinkerNextFreeUid(merged, pushed);
        renamings.push_back({1, input.uid, newUid});
        // Nodes bind inputs by index, so no reference needs to follow this renaming.
        input.uid = newUid;
    }

    // Both bases are taken before anything is appended. With three nodes already merged, pushed
    // node 0 becomes node 3 and a source index of 1 becomes 4, while -1 means none and stays.
    int32_t nodeBase = int32_t(merged.nodes.size());
    int32_t inputBase = int32_t(merged.inputs.size());
    for (SubstancePackageNode node : pushed.nodes)
    {
        if (node.a >= 0)
            node.a += nodeBase;
        if (node.b >= 0)
            node.b += nodeBase;
        if (node.input >= 0)
            node.input += inputBase;
        merged.nodes.push_back(node);
    }
    for (SubstancePackageOutput output : pushed.outputs)
    {
        // A shuffled output finds its sources by UID, so its node index is left alone.
        if (output.kind == 0)
            output.node += nodeBase;
        merged.outputs.push_back(output);
    }
    merged.inputs.insert(merged.inputs.end(), pushed.inputs.begin(), pushed.inputs.end());
    for (const Renaming& renaming : renamings)
        LinkerReportCollision(handle, renaming.kind, renaming.oldUid, renaming.newUid);
    return kSubstanceOk;
}

int substanceLinkerHandleCreateShuffledOutput(SubstanceLinkerHandle* handle, unsigned int* outUid, unsigned int pixelFormat,
                                              unsigned int mipmapCount, unsigned int mode, const SubstanceShuffleDesc* description)
{
    // The mip count is stored in one byte, hence the limit of 255; 0 asks for the whole chain.
    if (!handle || !outUid || !description || mode != 2 || mipmapCount > 255)
        return kSubstanceInvalidArgument;
    if (pixelFormat != kSubstancePixelRGBA8)
        return kSubstanceUnsupportedFormat;
    SubstancePackage& merged = handle->merged;
    if (merged.outputs.size() >= kSubstancePackageMaxOutputs)
        return kSubstanceInvalidData;
    // The first channel's source decides the size of the new output; the validation below then
    // demands that size of the other sources.
    SubstancePackageOutput* source = LinkerFindOutput(merged, description->channels[0].outputUid);
    if (!source)
        return kSubstanceNotFound;
    SubstancePackageOutput output;
    // Nothing is being pushed, so an empty package stands in for the second one.
    output.uid = LinkerNextFreeUid(merged, SubstancePackage());
    output.kind = 1;
    output.pixelFormat = uint8_t(pixelFormat);
    output.mipmapCount = uint8_t(mipmapCount);
    output.width = source->width;
    output.height = source->height;
    output.shuffle = *description;
    merged.outputs.push_back(output);
    // Validated with the output in place, which checks every channel's source, channel number and
    // levels. A shuffle of a shuffled output fails here, as sources must be node outputs, and the
    // removal restores the package.
    int status = ValidateSubstancePackage(merged);
    if (status != kSubstanceOk)
    {
        merged.outputs.pop_back();
        return status;
    }
    *outUid = output.uid;
    return kSubstanceOk;
}

int substanceLinkerHandleFixInputValue(SubstanceLinkerHandle* handle, unsigned int inputUid, const int values[4])
{
    if (!handle || !values)
        return kSubstanceInvalidArgument;
    for (SubstancePackageInput& input : handle->merged.inputs)
    {
        if (input.uid != inputUid)
            continue;
        if (input.type == kSubstanceInputImage)
            return kSubstanceTypeMismatch;
        for (int k = 0; k < 4; ++k)
        {
            // The value is a union, so the type picks the view: the integer 4 is stored as 4 for
            // an integer input and as 4.0 for a float one.
            if (IsSubstanceIntegerInput(input.type))
                input.value.i[k] = values[k];
            else
                input.value.f[k] = float(values[k]);
        }
        input.flags |= kSubstanceInputFlagFixed;
        return kSubstanceOk;
    }
    return kSubstanceNotFound;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, unsigned int mode, unsigned int uid)
{
    if (!handle)
        return kSubstanceInvalidArgument;
    // This mode goes with UID 0 only; another UID falls through and answers an invalid argument.
    if (mode == kSubstanceSelectUnselectAll && uid == 0)
    {
        for (SubstancePackageOutput& output : handle->merged.outputs)
            output.flags |= kSubstanceOutputFlagHidden;
        return kSubstanceOk;
    }
    if (mode != kSubstanceSelectOne)
        return kSubstanceInvalidArgument;
    SubstancePackageOutput* output = LinkerFindOutput(handle->merged, uid);
    if (!output)
        return kSubstanceNotFound;
    // Other outputs keep their state, so picking out a single output takes an unselect-all first.
    output->flags &= uint8_t(~kSubstanceOutputFlagHidden);
    return kSubstanceOk;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const unsigned char** outData, size_t* outSize)
{
    if (!handle || !outData || !outSize)
        return kSubstanceInvalidArgument;
    bool anySelected = false;
    for (const SubstancePackageOutput& output : handle->merged.outputs)
        anySelected = anySelected || (output.flags & kSubstanceOutputFlagHidden) == 0;
    // Also the answer for a handle that has had no output pushed.
    if (!anySelected)
        return kSubstanceNothingSelected;
    // Hidden outputs are written as well, with their flag set, so a shuffle that reads one still
    // finds its source.
    WriteSubstancePackage(handle->merged, handle->linked);
    *outData = handle->linked.data();
    *outSize = handle->linked.size();
    return kSubstanceOk;
}
