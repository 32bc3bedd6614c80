#pragma once

// Baked light probes: sample positions with nine spherical-harmonics coefficients per colour
// channel, and a tetrahedral division of the space between them, extended to infinity outside
// their hull. A moving object is lit by blending the probes of the cell that holds its sample
// position; the walk to that cell starts from the renderer's last one.

#include "Camera/LightmapSettings.h"
#include "Foundation/Math/Vector3.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/Behaviour.h"
#include "Transfer/SerializeTraits.h"

#include <string>
#include <vector>

class Renderer;

// One probe's coefficients: coefficient k of channel c at k x 3 + c.
struct LightProbeCoefficients
{
    float sh[27];

    // Stored under the name of the lightmap record, with fields of its own.
    DECLARE_SERIALIZE(LightmapData)
};

// Three rows of four, kept column by column (e00, e10, e20, e01, ...).
struct ProbeCellMatrix
{
    float m_Data[12];

    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float& Get(int row, int column) { return m_Data[column * 3 + row]; }

    DECLARE_SERIALIZE(Matrix3x4f)
};

// A cell of the division: an inner tetrahedron of four probes, or an outer cell of three hull
// probes whose fourth index is negative (-1: its extrusion is solved as a cubic, any other
// negative value as a quadratic). Neighbour i lies across the face opposite corner i.
struct ProbeCell
{
    int indices[4];
    int neighbors[4];
    // Inner: rows 0-2 of the 3x3 part map (p - corner 3) to the first three weights. Outer: the
    // three rows applied to (p, 1) give the coefficients of the polynomial in the extrusion.
    ProbeCellMatrix matrix;

    DECLARE_SERIALIZE(Tetrahedron)
};

class LightProbes : public NamedObject
{
    ORBEL_CLASS(LightProbes, NamedObject, 197)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    LightProbes(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void OnLoadedOrCreated(int awakeMode) override;

    int GetProbeCount() const { return int(m_BakedPositions.size()); }
    int GetCellCount() const { return int(m_Tetrahedra.size()); }
    const std::vector<Vector3f>& GetPositions() const { return m_BakedPositions; }
    const std::vector<LightProbeCoefficients>& GetCoefficients() const { return m_BakedCoefficients; }
    const std::vector<ProbeCell>& GetCells() const { return m_Tetrahedra; }

    // Replaces the baked data; data that does not hold together is refused as on load (an error,
    // and no cells). Answers whether it was kept whole.
    bool SetBakedData(std::vector<Vector3f> positions, std::vector<LightProbeCoefficients> coefficients, std::vector<ProbeCell> cells,
                      std::vector<Vector3f> hullRays);
    // Replaces every probe's coefficients: `count` must be the probe count x 27, else an error and
    // the old ones stay.
    void SetCoefficients(const float* data, int count);

    // The 27 coefficients at the position, blended from the cell that holds it (zero without
    // cells or when the walk leaves the division). `inOutCell` is the cell to start from (-1 for
    // none: the renderer's last one, else cell 0) and receives the cell reached; the renderer, when
    // given, keeps that cell for its next query. outWeights gets the four weights, outT the
    // extrusion parameter of an outer cell.
    void GetInterpolatedProbe(const Vector3f& position, Renderer* renderer, float outSH[27], int& inOutCell, float outWeights[4],
                              float& outT) const;

    // Why the data does not hold together; empty when it does.
    std::string FindFault() const;

private:
    // The weights of the cell at p (w3 is 0 for an outer cell), and the extrusion of an outer one.
    void GetCellWeights(int cell, const Vector3f& p, float outWeights[4], float& outT) const;
    int FindCell(const Vector3f& p, int& inOutCell, float outWeights[4], float& outT) const;
    void ValidateOrDropCells();

    std::vector<Vector3f> m_BakedPositions;
    std::vector<LightProbeCoefficients> m_BakedCoefficients;
    std::vector<ProbeCell> m_Tetrahedra;
    std::vector<Vector3f> m_HullRays;
};

// The component that marks where probes were placed; nothing of it runs in the player.
class LightProbeGroup : public Behaviour
{
    ORBEL_CLASS(LightProbeGroup, Behaviour, 220)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    LightProbeGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// The level's light probes, through its lightmap settings; null when it has none.
LightProbes* GetLightProbes();

ORBEL_DECLARE_CLASS_ENTRY(LightProbes);
ORBEL_DECLARE_CLASS_ENTRY(LightProbeGroup);
