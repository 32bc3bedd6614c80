#pragma once

// Test doubles of the material side of generation: a material whose steps record what the
// system asks of them, outputs that record their uploads, and a batch linked with our kit so
// that a test material can run real computations on the system's worker.

#include "Foundation/Memory/Allocation.h"
#include "ProceduralTextures/SubstanceKit.h"
#include "ProceduralTextures/SubstancePackage.h"
#include "Substance/SubstanceSystem.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TestOutput : SubstanceOutputTexture
{
    SubstanceMaterialState* material = nullptr;
    int uploads = 0;
    SubstanceTexture last = {};
    std::vector<unsigned char> pixels; // level 0 of the last upload

    explicit TestOutput(uint32_t uid = 0) { SetSubstanceTextureUID(uint64_t(uid) << 32 | uid); }
    void UploadSubstanceData(SubstanceTexture& record) override
    {
        ++uploads;
        last = record;
        const unsigned char* p = static_cast<const unsigned char*>(record.buffer);
        pixels.assign(p, p + size_t(record.width) * record.height * 4);
    }
    SubstanceMaterialState* GetOutputMaterial() const override { return material; }
};

struct TestMaterial : SubstanceMaterialState
{
    std::map<std::string, SubstanceValue> stored;
    std::atomic<int> computations{0};
    std::atomic<int> cacheClears{0};
    bool result = true;
    std::function<bool(SubstanceSystem&)> compute;

    explicit TestMaterial(uint32_t loadSequence = 0, int loadingBehavior = 1)
    {
        m_LoadSequence = loadSequence;
        SetLoadingBehavior(loadingBehavior);
    }
    void SetInputValue(const std::string& name, const SubstanceValue& value) override { stored[name] = value; }
    bool StartComputation(SubstanceSystem& system) override
    {
        ++computations;
        return compute ? compute(system) : result;
    }
    void FreeTextureInputImages() override { ++cacheClears; }
    float StoredScalar(const std::string& name) { return stored.count(name) ? stored[name].scalar[0] : -1.0f; }
};

// A package of our kit linked into one engine handle on a system's context.
struct KitBatch
{
    SubstanceHandle record;
    std::vector<unsigned char> linked;

    bool Link(SubstanceSystem& system, const SubstancePackage& package)
    {
        SubstanceVector<unsigned char> bytes;
        WriteSubstancePackage(package, bytes);
        SubstanceLinkerContext* context = nullptr;
        SubstanceLinkerHandle* linker = nullptr;
        bool ok = substanceLinkerContextInit(&context, kSubstanceLinkerApiVersion, kSubstanceLinkerPlatform) == kSubstanceOk &&
                  substanceLinkerHandleInit(&linker, context) == kSubstanceOk &&
                  substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size()) == kSubstanceOk;
        const unsigned char* data = nullptr;
        size_t size = 0;
        ok = ok && substanceLinkerHandleLink(linker, &data, &size) == kSubstanceOk;
        if (ok)
            linked.assign(data, data + size);
        if (linker)
            substanceLinkerHandleRelease(linker);
        if (context)
            substanceLinkerContextRelease(context);
        return ok && substanceHandleInit(&record.handle, system.GetContext(), linked.data(), linked.size(), nullptr) == kSubstanceOk;
    }
    ~KitBatch()
    {
        if (record.handle)
            substanceHandleRelease(record.handle);
    }
};

// What the material side does for one request: map the outputs, push them, compute under the
// compute budget, flush. True when something was computed.
inline bool ComputeKitOutputs(SubstanceSystem& system, SubstanceMaterialState& material, const std::vector<TestOutput*>& outputs)
{
    SubstanceEngineHandle* handle = material.GetEngineHandle();
    if (!handle)
        return false;
    system.ApplyComputeBudget();
    std::vector<unsigned int> uids;
    for (TestOutput* output : outputs)
    {
        system.GetOutputTextures()[output->GetLinkedOutputUID()] = output;
        uids.push_back(output->GetLinkedOutputUID());
    }
    substanceHandlePushOutputs(handle, kSubstanceOutputListByUid, uids.data(), unsigned(uids.size()), 0);
    const bool computed = substanceHandleCompute(handle, 0) == kSubstanceOk;
    substanceHandleFlush(handle);
    return computed;
}

// The level-0 RGBA pixels of the package's output as the kit computes it on a system of its own,
// after `setInputs` (when given) pushed input values to the linked handle.
inline std::vector<unsigned char> KitOutputPixels(const SubstancePackage& package, uint32_t outputUid,
                                                  const std::function<void(SubstanceEngineHandle*)>& setInputs = {})
{
    SubstanceSystem system(false);
    KitBatch batch;
    if (!batch.Link(system, package))
        return {};
    if (setInputs)
        setInputs(batch.record.handle);
    substanceHandlePushOutputs(batch.record.handle, kSubstanceOutputListByUid, &outputUid, 1, 0);
    substanceHandleCompute(batch.record.handle, 0);
    SubstanceTexture record = {};
    substanceHandleGetOutputs(batch.record.handle, kSubstanceOutputListByUid, outputUid, 1, &record);
    const unsigned char* p = static_cast<const unsigned char*>(record.buffer);
    std::vector<unsigned char> pixels(p, p + size_t(record.width) * record.height * 4);
    FreeWithLabel(record.buffer, kMemSubstance);
    return pixels;
}

// A graph of one node of the kind (colours c0 and c1, its scalar) into a w x h output with the
// given UID.
inline SubstancePackage SingleNodePackage(uint8_t kind, const float c0[4], const float c1[4], float scalar, uint32_t outputUid,
                                          uint16_t width, uint16_t height)
{
    SubstancePackage package;
    SubstancePackageNode node;
    node.kind = kind;
    std::memcpy(node.c0, c0, sizeof(node.c0));
    std::memcpy(node.c1, c1, sizeof(node.c1));
    node.scalar = scalar;
    package.nodes.push_back(node);
    SubstancePackageOutput output;
    output.uid = outputUid;
    output.node = 0;
    output.width = width;
    output.height = height;
    package.outputs.push_back(output);
    return package;
}

// A gradient from c0 to c1 across x.
inline SubstancePackage GradientPackage(uint32_t outputUid, uint16_t width, uint16_t height, const float c0[4], const float c1[4])
{
    return SingleNodePackage(kSubstanceNodeGradient, c0, c1, 0, outputUid, width, height);
}
