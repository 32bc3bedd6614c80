#include "Particles/Modules/UVModule.h"

#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystemParticles.h"
#include "Particles/ParticleSystemState.h"

#include <algorithm>
#include <cmath>

void UVModule::CheckConsistency()
{
    animationType = std::min(std::max(animationType, int32_t(kUVAnimationWholeSheet)), int32_t(kUVAnimationSingleRow));
    tilesX = std::max(tilesX, int32_t(1));
    tilesY = std::max(tilesY, int32_t(1));
    // Whole cycles only; NaN and anything below 2 play once, and the count stays a float's whole number.
    const float whole = std::isnan(cycles) ? 1.0f : std::trunc(std::min(cycles, 16777216.0f));
    cycles = whole < 2.0f ? 1.0f : whole;
    rowIndex = std::min(std::max(rowIndex, int32_t(0)), tilesY - 1);
    frameOverTime.scalar = ClampParticleSetting(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.BuildCurves();
}

void UVModule::Update(const ParticleSystemParticles& ps, float* sheetPositions, uint32_t first, uint32_t end)
{
    const bool singleRow = animationType == kUVAnimationSingleRow;
    // One row's height in sheet units, and the start of the fixed row.
    const float h = float(tilesX) * (1.0f / (float(tilesX) * float(tilesY)));
    const float fixedRowStart = h * std::floor(float(tilesY) * (h * float(rowIndex)));
    for (uint32_t i = first; i < end; ++i)
    {
        const float x = (ps.startLifetime[i] - ps.lifetime[i]) / ps.startLifetime[i];
        const float r = ParticleRandomFloat(ps.randomSeed[i], kParticleRandomSheetFrame);
        const float v = cycles * frameOverTime.Evaluate(x, r);
        const float f = v - std::floor(v);
        if (!singleRow)
        {
            sheetPositions[i] = f;
            continue;
        }
        if (randomRow)
        {
            const float q = ParticleRandomFloat(ps.randomSeed[i], kParticleRandomSheetRow);
            // The generator's largest float is exactly 1: that row would lie below the sheet.
            const float s = h * std::min(std::floor(float(tilesY) * q), float(tilesY - 1));
            sheetPositions[i] = (1.0f - f) * s + f * (h + s);
        }
        else
            sheetPositions[i] = (h + fixedRowStart) * f + fixedRowStart * (1.0f - f);
    }
}
