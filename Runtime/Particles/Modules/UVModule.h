#pragma once
// Texture sheet animation: each particle's place on a sheet of tilesX × tilesY frames, over the
// whole sheet or along one row, as a fraction of the sheet the renderer turns into tiles.
#include "Particles/MinMaxCurve.h"
#include "Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

class ParticleSystemParticles;

enum UVAnimationType
{
    kUVAnimationWholeSheet = 0,
    kUVAnimationSingleRow = 1,
};

class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "UVModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }
    // Type in 0–1, at least one tile each way, whole cycles (at least 1), the row on the sheet,
    // the frame scalar in [0, 1].
    void CheckConsistency();

    void GetNumTiles(int& x, int& y) const
    {
        x = tilesX;
        y = tilesY;
    }
    // sheetPositions[first, end) in [0, 1): each particle's place on the sheet.
    void Update(const ParticleSystemParticles& ps, float* sheetPositions, uint32_t first, uint32_t end);

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kUVAnimationWholeSheet;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
