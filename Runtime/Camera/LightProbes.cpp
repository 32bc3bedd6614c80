/*
 * Keeps baked light probes with the cells that join them, and blends the probes' 27 coefficients
 * for a position. OnLoadedOrCreated and SetBakedData check the data and drop the cells when sizes
 * or indices do not fit, because the lookup reads the arrays without checks of its own.
 * GetInterpolatedProbe lets FindCell walk from cell to neighbouring cell, guided by the weights
 * from GetCellWeights, and sums the corner probes of the cell it ends in. The renderer remembers
 * that cell as the start of its next walk.
 */
#include "Camera/LightProbes.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

ORBEL_IMPLEMENT_CLASS(LightProbes)
ORBEL_IMPLEMENT_CLASS(LightProbeGroup)

template<class TransferFunction>
void LightProbeCoefficients::Transfer(TransferFunction& transfer)
{
    // The coefficients are transferred as 27 separate fields, so these names and their order are
    // part of the stored form.
    static const char* const kNames[27] = {"sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",  "sh[7]",  "sh[8]",
                                           "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
                                           "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
    for (int i = 0; i < 27; ++i)
        transfer.Transfer(sh[i], kNames[i]);
}

template<class TransferFunction>
void ProbeCellMatrix::Transfer(TransferFunction& transfer)
{
    // Stored row by row.
    static const char* const kNames[3][4] = {{"e00", "e01", "e02", "e03"}, {"e10", "e11", "e12", "e13"}, {"e20", "e21", "e22", "e23"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(Get(row, column), kNames[row][column]);
}

template<class TransferFunction>
void ProbeCell::Transfer(TransferFunction& transfer)
{
    static const char* const kIndices[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static const char* const kNeighbors[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
    // The four indices come first, then the four neighbours, then the matrix; changing this order
    // changes the stored layout.
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndices[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighbors[i]);
    TRANSFER(matrix);
}

namespace
{
enum { kMetaProbeVector = 1, kMetaProbeElement = 0x200000 };

// A vector whose type tree marks the node and its element with meta flags of their own.
template<class TransferFunction, class T>
void TransferFlaggedVector(TransferFunction& transfer, std::vector<T>& data, const char* name, uint32_t flags, uint32_t elementFlags)
{
    // The element's own flags matter only while the type tree is built, so only there are the
    // nodes opened by hand. Other transfers ignore elementFlags.
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.OpenNode(name, "vector", &data, flags);
        transfer.OpenArrayNode("Array", "Array", nullptr, 0);
        // The tree describes the element's shape and not its value, so a default one serves even
        // when the vector is empty.
        T element{};
        transfer.Transfer(element, "data", elementFlags);
        transfer.CloseArrayNode();
        transfer.CloseNode();
    }
    else
        transfer.Transfer(data, name, flags);
}
} // namespace

template<class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferFlaggedVector(transfer, m_BakedPositions, "bakedPositions", kMetaProbeVector, kMetaProbeElement);
    transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
    transfer.Transfer(m_Tetrahedra, "tetrahedra", kMetaProbeVector);
    TransferFlaggedVector(transfer, m_HullRays, "hullRays", kMetaProbeVector, kMetaProbeElement);
}

// The records are stored by other files' writers too (the probes' tests write assets of them).
ORBEL_INSTANTIATE_TRANSFERS(LightProbeCoefficients)
ORBEL_INSTANTIATE_TRANSFERS(ProbeCellMatrix)
ORBEL_INSTANTIATE_TRANSFERS(ProbeCell)
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

template<class TransferFunction>
void LightProbeGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(LightProbeGroup)

std::string LightProbes::FindFault() const
{
    // The lookup uses one probe number for positions, coefficients and hull rays, so the three
    // must be equally long. The first fault found is returned as text, and an empty string means
    // there is none.
    const size_t probes = m_BakedPositions.size();
    char text[160];
    if (m_BakedCoefficients.size() != probes)
    {
        std::snprintf(text, sizeof(text), "%zu coefficient sets for %zu probes", m_BakedCoefficients.size(), probes);
        return text;
    }
    if (m_HullRays.size() != probes)
    {
        std::snprintf(text, sizeof(text), "%zu hull rays for %zu probes", m_HullRays.size(), probes);
        return text;
    }
    for (size_t c = 0; c < m_Tetrahedra.size(); ++c)
    {
        const ProbeCell& cell = m_Tetrahedra[c];
        // An outer cell's fourth index is negative; every other one names a probe.
        for (int i = 0; i < 4; ++i)
        {
            const int index = cell.indices[i];
            // With 8 probes the indices 0, 3, 7, -1 pass; 0, 3, 8, -1 fail on probe 8; and 0, -1,
            // 3, 7 fail because a negative mark may stand only in the last place.
            const bool outerMark = i == 3 && index < 0;
            if (!outerMark && (index < 0 || size_t(index) >= probes))
            {
                std::snprintf(text, sizeof(text), "cell %zu names probe %d of %zu", c, index, probes);
                return text;
            }
        }
        // Neighbours outside the cells end a walk; they are allowed.
    }
    return std::string();
}

void LightProbes::ValidateOrDropCells()
{
    const std::string fault = FindFault();
    if (fault.empty())
        return;
    // A walk over such data would read outside the arrays: the probes light nothing instead.
    const std::string message = "Light probes '" + std::string(GetName()) + "' are damaged (" + fault + "): they light nothing.";
    ErrorStringObject(message.c_str(), GetInstanceID());
    // Clearing the cells is enough, since GetInterpolatedProbe returns zeros before it reads the
    // other arrays. The probes themselves are kept.
    m_Tetrahedra.clear();
}

void LightProbes::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // Modes without the lowest bit skip the check.
    if ((awakeMode & 1) != 0)
        ValidateOrDropCells();
}

bool LightProbes::SetBakedData(std::vector<Vector3f> positions, std::vector<LightProbeCoefficients> coefficients,
                               std::vector<ProbeCell> cells, std::vector<Vector3f> hullRays)
{
    m_BakedPositions = std::move(positions);
    m_BakedCoefficients = std::move(coefficients);
    m_Tetrahedra = std::move(cells);
    m_HullRays = std::move(hullRays);
    // Asked before the cells are dropped: afterwards a bad index would be gone and the data could
    // pass as whole.
    const bool whole = FindFault().empty();
    ValidateOrDropCells();
    return whole;
}

void LightProbes::SetCoefficients(const float* data, int count)
{
    const int probes = GetProbeCount();
    // count is a number of floats, so 3 probes need 81. The product is formed in 64 bits because
    // it could overflow an int. On a mismatch the old coefficients stay.
    if (data == nullptr || int64_t(count) != int64_t(probes) * 27)
    {
        char text[160];
        std::snprintf(text, sizeof(text), "Number of coefficient sets (%i) has to be equal to current light probe count (%i).", count / 27,
                      probes);
        ErrorStringObject(text, GetInstanceID());
        return;
    }
    // The sets lie one after another in data; probe 2 starts at float 54.
    for (int i = 0; i < probes; ++i)
        std::memcpy(m_BakedCoefficients[size_t(i)].sh, data + size_t(i) * 27, sizeof(float) * 27);
}

namespace
{
// The real root of t^3 + c0 t^2 + c1 t + c2 = 0 (the largest one when there are three).
double SolveCubic(double c0, double c1, double c2)
{
    // Setting t = x - a removes the squared term and leaves x^3 + 3qx + 2r = 0. A negative d means
    // three different real roots.
    const double a = c0 / 3.0;
    const double q = c1 / 3.0 - a * a;
    const double r = a * a * a - a * c1 / 2.0 + c2 / 2.0;
    const double d = q * q * q + r * r;
    if (d < 0.0)
    {
        // For the roots 1, 2 and 3 (c0 = -6, c1 = 11, c2 = -6) a is -2, q is -1/3 and r is 0, so
        // theta is a quarter turn and the result is 1 + 2 = 3. The clamp keeps rounding from
        // pushing the argument outside the range of acos, which would give NaN.
        const double theta = std::acos(std::clamp(-r / std::sqrt(-q * q * q), -1.0, 1.0));
        return 2.0 * std::sqrt(-q) * std::cos(theta / 3.0) - a;
    }
    const double s = std::sqrt(d) - r;
    const double u = s > 0.0 ? std::cbrt(s) : -std::cbrt(-s);
    // u is 0 only when q and r are: the triple root -a.
    return u != 0.0 ? u - q / u - a : -a;
}

double SolveQuadratic(double c0, double c1, double c2)
{
    // Nearly no squared term: solves c1 t + c2 = 0 instead of dividing by almost 0, and gives 0
    // when that has no usable slope either.
    if (std::fabs(c0) < 0.00001)
        return std::fabs(c1) > 0.00001 ? -c2 / c1 : 0.0;
    const double d = c1 * c1 - 4.0 * c0 * c2;
    // No real root gives 0, which leaves the hull face where it is. For 1, -3, 2 the discriminant
    // is 1 and the result is (1 + 3) / 2 = 2.
    return d < 0.0 ? 0.0 : (std::sqrt(d) - c1) / (2.0 * c0);
}
} // namespace

void LightProbes::GetCellWeights(int cellIndex, const Vector3f& p, float w[4], float& outT) const
{
    const ProbeCell& cell = m_Tetrahedra[size_t(cellIndex)];
    const ProbeCellMatrix& m = cell.matrix;
    // An inner cell: the matrix turns the offset from the fourth probe into the first three
    // weights, and the last one completes the sum to 1. At the fourth probe itself the offset is 0
    // and the weights are 0, 0, 0, 1. outT is written only for outer cells.
    if (cell.indices[3] >= 0)
    {
        const Vector3f d = p - m_BakedPositions[size_t(cell.indices[3])];
        for (int i = 0; i < 3; ++i)
            w[i] = m.Get(i, 0) * d.x + m.Get(i, 1) * d.y + m.Get(i, 2) * d.z;
        w[3] = 1.0f - w[0] - w[1] - w[2];
        return;
    }
    const Vector3f& v0 = m_BakedPositions[size_t(cell.indices[0])];
    const Vector3f& v1 = m_BakedPositions[size_t(cell.indices[1])];
    const Vector3f& v2 = m_BakedPositions[size_t(cell.indices[2])];
    const float side = Dot(p - v0, Cross(v1 - v0, v2 - v0));
    if (side > 0.0f)
    {
        // Inside the hull face: the walk crosses back into the cell behind it.
        w[0] = w[1] = w[2] = 0.0f;
        // The only negative weight is the fourth, so FindCell leaves through neighbors[3].
        w[3] = -1.0f;
        outT = -side;
        return;
    }
    double c[3];
    // The matrix, with its fourth column as a constant, turns the position into the coefficients
    // of a polynomial in t. The cubic has an implied leading 1, while the quadratic uses all three
    // as they are.
    for (int i = 0; i < 3; ++i)
        c[i] = double(m.Get(i, 0)) * p.x + double(m.Get(i, 1)) * p.y + double(m.Get(i, 2)) * p.z + double(m.Get(i, 3));
    const double t = cell.indices[3] == -1 ? SolveCubic(c[0], c[1], c[2]) : SolveQuadratic(c[0], c[1], c[2]);
    const float tf = float(t);
    // Each corner of the face moves along its own hull ray by the same t, which brings the
    // triangle level with p. The weights are then those of p within the moved triangle.
    const Vector3f a0 = v0 + m_HullRays[size_t(cell.indices[0])] * tf;
    const Vector3f a1 = v1 + m_HullRays[size_t(cell.indices[1])] * tf;
    const Vector3f a2 = v2 + m_HullRays[size_t(cell.indices[2])] * tf;
    const Vector3f n = Cross(a1 - a0, a2 - a0);
    // The planar weights in the coordinate plane that drops the normal's largest axis.
    int dropped = 2;
    // Dropping the largest axis keeps the projected triangle as big as possible, so the
    // denominator stays away from 0. A normal of (0, 5, 1) drops y and works in x and z.
    if (std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z))
        dropped = 0;
    else if (std::fabs(n.y) >= std::fabs(n.z))
        dropped = 1;
    const int u = dropped == 0 ? 1 : 0, v = dropped == 2 ? 1 : 2;
    const float x0 = a0[u], y0 = a0[v], x1 = a1[u], y1 = a1[v], x2 = a2[u], y2 = a2[v];
    const float denominator = (y1 - y2) * (x0 - x2) + (x2 - x1) * (y0 - y2);
    // A triangle without area has no such weights; its three corners then share equally.
    if (denominator != 0.0f)
    {
        w[0] = ((y1 - y2) * (p[u] - x2) + (x2 - x1) * (p[v] - y2)) / denominator;
        w[1] = ((y2 - y0) * (p[u] - x2) + (x0 - x2) * (p[v] - y2)) / denominator;
    }
    else
        w[0] = w[1] = 1.0f / 3.0f;
    w[2] = 1.0f - w[0] - w[1];
    // The fourth weight of an outer cell is 0 here, so it never turns the walk back; only the
    // three sides can.
    w[3] = 0.0f;
    outT = tf;
}

int LightProbes::FindCell(const Vector3f& p, int& inOutCell, float w[4], float& outT) const
{
    const int count = GetCellCount();
    // A start outside the cells, such as -1, begins at cell 0. A start near the goal only shortens
    // the walk.
    int current = inOutCell >= 0 && inOutCell < count ? inOutCell : 0;
    int previous = -1, beforePrevious = -1;
    // No more steps than there are cells, so the walk ends even if the neighbours form a loop.
    for (int step = 0; step < count; ++step)
    {
        GetCellWeights(current, p, w, outT);
        if (w[0] >= 0.0f && w[1] >= 0.0f && w[2] >= 0.0f && w[3] >= 0.0f)
            break;
        // Back where it was two steps ago: the walk goes to and fro between two cells.
        if (current == beforePrevious)
            break;
        int across;
        // Leaves through the side opposite the corner with the smallest weight, where p lies
        // furthest outside. Weights 0.6, 0.7, -0.4, 0.1 give side 2. On a tie the later corner
        // wins.
        if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
            across = 0;
        else if (w[1] < w[2] && w[1] < w[3])
            across = 1;
        else if (w[2] < w[3])
            across = 2;
        else
            across = 3;
        const int next = m_Tetrahedra[size_t(current)].neighbors[across];
        if (next < 0 || next >= count)
        {
            // The caller gets the number outside the cells as it is; GetInterpolatedProbe takes it
            // as nothing found and leaves the coefficients at 0.
            inOutCell = next;
            return next;
        }
        beforePrevious = previous;
        previous = current;
        current = next;
    }
    inOutCell = current;
    return current;
}

void LightProbes::GetInterpolatedProbe(const Vector3f& position, Renderer* renderer, float outSH[27], int& inOutCell, float outWeights[4],
                                       float& outT) const
{
    std::fill(outSH, outSH + 27, 0.0f);
    outT = 0.0f;
    const int count = GetCellCount();
    if (count == 0)
    {
        inOutCell = -1;
        std::fill(outWeights, outWeights + 4, 0.0f);
        return;
    }
    // A valid cell from the caller goes before the renderer's hint.
    if ((inOutCell < 0 || inOutCell >= count) && renderer != nullptr)
        inOutCell = renderer->GetLightProbeSearchHint();
    const int cell = FindCell(position, inOutCell, outWeights, outT);
    if (cell < 0 || cell >= count)
        return;
    // Stored only for a real cell, so a walk that left the cells does not spoil the last good
    // start.
    if (renderer != nullptr)
        renderer->GetLightProbeSearchHint() = cell;
    const ProbeCell& found = m_Tetrahedra[size_t(cell)];
    // In an outer cell the fourth index is a mark and not a probe, so it must not be used to read
    // coefficients.
    const int corners = found.indices[3] >= 0 ? 4 : 3;
    for (int i = 0; i < corners; ++i)
    {
        const float* sh = m_BakedCoefficients[size_t(found.indices[i])].sh;
        for (int k = 0; k < 27; ++k)
            outSH[k] += outWeights[i] * sh[k];
    }
}

// Returns null when there are no lightmap settings, so callers must check the result.
LightProbes* GetLightProbes()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}
