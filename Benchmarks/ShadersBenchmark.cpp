// Property look-ups of 10,000 draws: per draw four values (two in the material's sheet, one
// only in the global sheet, one built in), one matrix and two textures (one falls back to the
// global sheet), through the property sheets; beside the same look-ups in plain
// std::unordered_map tables keyed by the same IDs, with the same fallback order. The ratio of
// the two times is the cost of the sheets over a bare hash map.
#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderSystem.h"

#include "HeadlessGfxDevice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <unordered_map>

namespace
{
const int kDraws = 10000;

// Sets up the shader system only once there is a device, and returns false without touching it
// when none can be made.
bool EnsureDevice()
{
    if (!EnsureHeadlessGfxDevice(16, 16))
        return false;
    Vexil::InitializeShaderSystem();
    return true;
}

// Both benchmarks build their names from these same strings, so the sheets and the hash maps are
// searched with the same IDs.
struct Names
{
    FastPropertyName color{"_Color"}, shininess{"_Shininess"}, fogTint{"_GlobalFogTint"}, time{"_Time"};
    FastPropertyName warp{"_WarpMatrix"}, mainTex{"_MainTex"}, shadowTex{"_GlobalShadowTex"};
};

struct Vector
{
    float v[4];
};

void BM_PropertySheetLookups(benchmark::State& state)
{
    if (!EnsureDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    const Names n;
    Vexil::PropertySheet material;
    material.SetVectorXYZW(n.color, 1, 0.5f, 0.25f, 1);
    material.SetFloat(n.shininess, 0.7f);
    material.SetTextureWithID(n.mainTex, 5, 64, 64, 1.0f / 64, 1.0f / 64, 1, 1);
    float warp[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    material.SetMatrix(n.warp, 16, warp);
    // The global sheet isn't owned by this function, so the two values set on it remain after the
    // benchmark ends. The material sheet is local and goes with the call.
    Vexil::PropertySheet& global = *Vexil::GetGlobalProperties();
    global.SetVectorXYZW(n.fogTint, 0.5f, 0.5f, 0.5f, 1);
    global.SetTextureWithID(n.shadowTex, 6, 256, 256, 1.0f / 256, 1.0f / 256, 1, 1);

    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int draw = 0; draw < kDraws; ++draw)
        {
            Vexil::PropertySource source;
            int count;
            // Each look-up adds one number to the sum, so that its result is used. Apart from the
            // built-in time value, a draw adds 1 + 0.7 + 0.5 + 1 + 5 + 6 = 14.2.
            sum += Vexil::PropertySheet::FindVectorProperty(&material, n.color, source)[0];
            sum += *Vexil::PropertySheet::FindValueProperty(&material, n.shininess, source);
            // The material has no fog tint, so this look-up has to go on to the global sheet, as
            // the one for the shadow texture does below.
            sum += Vexil::PropertySheet::FindVectorProperty(&material, n.fogTint, source)[1];
            sum += Vexil::PropertySheet::FindVectorProperty(&material, n.time, source)[2];
            // Element 5 of the identity matrix lies on its diagonal, so it adds 1; most other
            // elements would add 0.
            sum += Vexil::PropertySheet::FindMatrixProperty(&material, n.warp, 16, count, source)[5];
            sum += static_cast<float>(Vexil::PropertySheet::FindTexEnvProperty(&material, n.mainTex, kTexDim2D, source)->m_TextureID);
            sum += static_cast<float>(Vexil::PropertySheet::FindTexEnvProperty(&material, n.shadowTex, kTexDim2D, source)->m_TextureID);
        }
        // Keeps the compiler from dropping the look-ups, whose sum is used nowhere else.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_PropertySheetLookups)->Unit(benchmark::kMicrosecond);

// The same values and fallbacks in bare hash maps: material, then global, then the built-in
// array by index.
void BM_UnorderedMapLookups(benchmark::State& state)
{
    const Names n;
    std::unordered_map<int, float> materialFloats;
    std::unordered_map<int, Vector> materialVectors, globalVectors;
    std::unordered_map<int, std::array<float, 16>> materialMatrices, globalMatrices;
    std::unordered_map<int, int> materialTextures, globalTextures;
    // Stands in for the built-in values and stays zero, so the time look-up adds nothing to the
    // sum here. What is measured is the indexing, not the value.
    static float builtinVectors[118][4] = {};
    materialVectors[n.color.index] = {{1, 0.5f, 0.25f, 1}};
    materialFloats[n.shininess.index] = 0.7f;
    materialTextures[n.mainTex.index] = 5;
    materialMatrices[n.warp.index] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    globalVectors[n.fogTint.index] = {{0.5f, 0.5f, 0.5f, 1}};
    globalTextures[n.shadowTex.index] = 6;

    // Built-in names are recognized first and go straight to the array without hashing. Others try
    // the material and then the global map, so the fog tint costs two searches and the colour one.
    // A name found in neither gets the array's first entry, so the result is never null and
    // callers can index it at once.
    auto vector = [&](FastPropertyName name) -> const float* {
        if (name.IsBuiltin())
            return builtinVectors[name.BuiltinIndex()];
        auto it = materialVectors.find(name.index);
        if (it != materialVectors.end())
            return it->second.v;
        it = globalVectors.find(name.index);
        return it != globalVectors.end() ? it->second.v : builtinVectors[0];
    };
    // Follows the same order for textures and returns 0 when neither map has the name. The main
    // texture is found in the first map and the shadow texture in the second.
    auto texture = [&](FastPropertyName name) {
        auto it = materialTextures.find(name.index);
        if (it != materialTextures.end())
            return it->second;
        it = globalTextures.find(name.index);
        return it != globalTextures.end() ? it->second : 0;
    };
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int draw = 0; draw < kDraws; ++draw)
        {
            sum += vector(n.color)[0];
            // Floats are looked up in the material map alone, since the one float that a draw
            // needs is set there.
            auto f = materialFloats.find(n.shininess.index);
            sum += f != materialFloats.end() ? f->second : 0.0f;
            sum += vector(n.fogTint)[1];
            sum += vector(n.time)[2];
            auto m = materialMatrices.find(n.warp.index);
            // The warp matrix is in the material map, so the first branch is taken and the global
            // map stays empty.
            sum += m != materialMatrices.end() ? m->second[5] : globalMatrices[n.warp.index][5];
            sum += static_cast<float>(texture(n.mainTex));
            sum += static_cast<float>(texture(n.shadowTex));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
// Uses the same unit as the sheet benchmark, so the two times can be divided directly to get the
// ratio.
BENCHMARK(BM_UnorderedMapLookups)->Unit(benchmark::kMicrosecond);
}
