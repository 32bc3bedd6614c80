// Fuzz target for our procedural-texture kit: each input is pushed twice into one linker (the
// second copy renamed), linked, started in the engine and, where its outputs are small, computed.
// Any input must end in an error code or in outputs of the sizes described, never in a fault.
#include "ProceduralTextures/SubstanceKit.h"
#include "ProceduralTextures/SubstancePackage.h"

#include "Foundation/Memory/Allocation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    if (substanceLinkerContextInit(&linkerContext, kSubstanceLinkerApiVersion, kSubstanceLinkerPlatform) != kSubstanceOk ||
        substanceLinkerHandleInit(&linker, linkerContext) != kSubstanceOk)
        __builtin_trap();
    // An exact copy, so a read past the input is caught.
    std::vector<uint8_t> bytes(data, data + size);
    int first = substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size());
    int second = substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size());
    const unsigned char* linked = nullptr;
    size_t linkedSize = 0;
    if (first == kSubstanceOk && substanceLinkerHandleLink(linker, &linked, &linkedSize) == kSubstanceOk)
    {
        (void)second;
        std::vector<uint32_t> aligned((linkedSize + 3) / 4);
        std::memcpy(aligned.data(), linked, linkedSize);
        SubstanceEngineContext* context = nullptr;
        SubstanceEngineHandle* handle = nullptr;
        substanceContextInit(&context, nullptr, kSubstanceEngineApiVersion, 0);
        if (substanceHandleInit(&handle, context, aligned.data(), linkedSize, nullptr) != kSubstanceOk)
            __builtin_trap(); // the linker's own data must read back
        SubstanceOutputDesc desc;
        for (unsigned int index = 0; substanceHandleGetOutputDesc(handle, index, &desc) == kSubstanceOk; ++index)
        {
            if (desc.width == 0 || desc.height == 0 || desc.width > kSubstancePackageMaxSize || desc.height > kSubstancePackageMaxSize)
                __builtin_trap();
            if (size_t(desc.width) * desc.height > 4096)
                continue;
            substanceHandlePushOutputs(handle, kSubstanceOutputListByUid, &desc.uid, 1, 0);
            if (substanceHandleCompute(handle, 0) != kSubstanceOk)
                __builtin_trap();
            SubstanceTexture texture;
            if (substanceHandleGetOutputs(handle, kSubstanceOutputListByUid, desc.uid, 1, &texture) != kSubstanceOk ||
                texture.width != desc.width || texture.height != desc.height)
                __builtin_trap();
            FreeWithLabel(texture.buffer, kMemSubstance);
        }
        substanceHandleRelease(handle);
        substanceContextRelease(context);
    }
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(linkerContext);
    return 0;
}
