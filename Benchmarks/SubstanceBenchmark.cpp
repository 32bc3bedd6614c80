// 16 outputs of 64 x 64 (a noise graph with its mip chain) per round. Through the system: each
// of 16 materials sharing one linked kit handle is queued for a rebuild, the worker computes it
// and the main thread's updates upload it into its procedural texture; the round ends when every
// texture holds its generation. Raw: the same 16 outputs computed by calling the kit on the
// caller's thread, taken, uploaded with glTexImage2D level by level and freed. Each round ends
// with glFinish.
#include "HeadlessGfxDevice.h"
#include "TestSupport/SubstanceTestMaterial.h"

#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceModule.h"
#include "Textures/TexturesModule.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

ORBEL_DECLARE_CLASS_ENTRY(Material);

namespace
{
const int kOutputs = 16;
const uint16_t kSide = 64;
const uint32_t kOutputUid = 5;

SubstancePackage NoisePackage()
{
    const float low[4] = {0.1f, 0.2f, 0.3f, 1}, high[4] = {0.9f, 0.7f, 0.2f, 1};
    return SingleNodePackage(kSubstanceNodeNoise, low, high, 8, kOutputUid, kSide, kSide);
}

struct SystemBench
{
    std::unique_ptr<SubstanceSystem> system;
    KitBatch batch;
    std::vector<std::unique_ptr<TestMaterial>> materials;
    std::vector<ProceduralTexture*> textures;
};

SystemBench* Bench()
{
    static SystemBench* s_Bench = []() -> SystemBench* {
        if (!EnsureHeadlessGfxDevice(64, 64))
            return nullptr;
        InitObjectRuntime();
        RegisterTextureClasses();
        RegisterClass_Material();
        RegisterSubstanceClasses();
        RunClassRegistrations();
        RunClassInitCallbacks();
        static SystemBench bench;
        bench.system.reset(new SubstanceSystem(true));
        if (!bench.batch.Link(*bench.system, NoisePackage()))
            return nullptr;
        for (int i = 0; i < kOutputs; ++i)
        {
            ProceduralTexture* texture = CreateObjectFromCode<ProceduralTexture>();
            texture->SetFormatSetting(1);
            texture->SetSubstanceTextureUID(uint64_t(kOutputUid) << 32 | kOutputUid);
            bench.textures.push_back(texture);
            auto* material = new TestMaterial();
            material->SetSubstanceHandle(&bench.batch.record);
            material->compute = [texture, material](SubstanceSystem& s) {
                unsigned int uid = kOutputUid;
                s.GetOutputTextures()[uid] = texture;
                substanceHandlePushOutputs(material->GetEngineHandle(), kSubstanceOutputListByUid, &uid, 1, 0);
                return substanceHandleCompute(material->GetEngineHandle(), 0) == kSubstanceOk;
            };
            bench.materials.emplace_back(material);
        }
        return &bench;
    }();
    return s_Bench;
}

void BM_GenerateThroughSystem(benchmark::State& state)
{
    SystemBench* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("no headless device");
        return;
    }
    SubstanceSystem& system = *bench->system;
    for (auto _ : state)
    {
        for (ProceduralTexture* texture : bench->textures)
            texture->Invalidate();
        for (auto& material : bench->materials)
            system.QueueSubstance(material.get());
        // The frames' updates: wake the worker and upload what it finished.
        while (!system.IsIdle())
        {
            system.Update(false);
            std::this_thread::yield();
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kOutputs);
}
BENCHMARK(BM_GenerateThroughSystem)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateWithTheKitDirectly(benchmark::State& state)
{
    SystemBench* bench = Bench();
    if (!bench)
    {
        state.SkipWithError("no headless device");
        return;
    }
    // A kit context of its own: no callbacks, so outputs come from the kit's own allocations.
    SubstanceEngineContext* context = nullptr;
    SubstanceEngineHandle* handle = nullptr;
    if (substanceContextInit(&context, nullptr, kSubstanceEngineApiVersion, 0) != kSubstanceOk ||
        substanceHandleInit(&handle, context, bench->batch.linked.data(), bench->batch.linked.size(), nullptr) != kSubstanceOk)
    {
        state.SkipWithError("no kit handle");
        return;
    }
    GLuint textures[kOutputs];
    glGenTextures(kOutputs, textures);
    for (auto _ : state)
    {
        for (int i = 0; i < kOutputs; ++i)
        {
            unsigned int uid = kOutputUid;
            substanceHandlePushOutputs(handle, kSubstanceOutputListByUid, &uid, 1, 0);
            substanceHandleCompute(handle, 0);
            SubstanceTexture output = {};
            substanceHandleGetOutputs(handle, kSubstanceOutputListByUid, uid, 1, &output);
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            const uint8_t* level = static_cast<const uint8_t*>(output.buffer);
            for (int mip = 0, w = output.width, h = output.height; mip < output.mipmapCount; ++mip)
            {
                glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
                level += size_t(w) * size_t(h) * 4;
                w = w > 1 ? w / 2 : 1;
                h = h > 1 ? h / 2 : 1;
            }
            FreeWithLabel(output.buffer, kMemSubstance);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kOutputs);
    glDeleteTextures(kOutputs, textures);
    substanceHandleRelease(handle);
    substanceContextRelease(context);
}
BENCHMARK(BM_GenerateWithTheKitDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
