#pragma once
// A light-probe set for tests: four probes at the corners of a tetrahedron, an inner cell over
// them and an outer cell beyond each face, their probes extruded along the rays from the centre.
// Probe i's coefficient k is 100 i + k.

#include "Camera/LightProbes.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace LightProbeTestSupport
{
typedef std::array<double, 3> D3;

inline D3 Sub(const Vector3f& a, const Vector3f& b) { return {double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z}; }
inline double Det(const D3& a, const D3& b, const D3& c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

struct Tetrahedron
{
    Vector3f probes[4] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {1, 1, 2.5f}};
    Vector3f rays[4];
    std::vector<ProbeCell> cells;

    Tetrahedron()
    {
        const Vector3f centre = (probes[0] + probes[1] + probes[2] + probes[3]) * 0.25f;
        for (int i = 0; i < 4; ++i)
            rays[i] = Normalize(probes[i] - centre);
        cells.resize(5);
        ProbeCell& inner = cells[0];
        for (int i = 0; i < 4; ++i)
        {
            inner.indices[i] = i;
            // Across the face opposite corner i lies the outer cell of that face.
            inner.neighbors[i] = 1 + i;
        }
        // The inverse of the columns (probe i - probe 3), by cofactors.
        const D3 c0 = Sub(probes[0], probes[3]), c1 = Sub(probes[1], probes[3]), c2 = Sub(probes[2], probes[3]);
        const double det = Det(c0, c1, c2);
        const D3 cols[3] = {c0, c1, c2};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                // Row `row` of the inverse is (cols[row+1] x cols[row+2]) / det.
                const D3& a = cols[(row + 1) % 3];
                const D3& b = cols[(row + 2) % 3];
                const D3 cross = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
                inner.matrix.Get(row, column) = float(cross[size_t(column)] / det);
            }
        for (int k = 0; k < 4; ++k)
            cells[size_t(1 + k)] = OuterCell(k);
    }

    // The outer cell beyond the face opposite probe k, its corners turned so that the face's
    // normal points into the hull, and the monic cubic in the extrusion t whose root puts p in the
    // plane of the extruded corners: det(A1 - A0, A2 - A0, p - A0) = 0 with Ai = Vi + t Ri,
    // expanded by sampling t and p.
    ProbeCell OuterCell(int k) const
    {
        ProbeCell cell{};
        int corners[3], n = 0;
        for (int i = 0; i < 4; ++i)
            if (i != k)
                corners[n++] = i;
        if (Dot(Cross(probes[corners[1]] - probes[corners[0]], probes[corners[2]] - probes[corners[0]]), probes[k] - probes[corners[0]]) < 0)
            std::swap(corners[1], corners[2]);
        for (int i = 0; i < 3; ++i)
        {
            cell.indices[i] = corners[i];
            // Across the edge opposite corner i: the outer cell of the face without that corner.
            cell.neighbors[i] = 1 + corners[i];
        }
        cell.indices[3] = -1;
        cell.neighbors[3] = 0;
        auto f = [&](const Vector3f& p, double t) {
            Vector3f a[3];
            for (int i = 0; i < 3; ++i)
                a[i] = probes[corners[i]] + rays[corners[i]] * float(t);
            return Det(Sub(a[1], a[0]), Sub(a[2], a[0]), Sub(p, a[0]));
        };
        // Cubic coefficients alpha0..alpha3 at a point.
        auto alphas = [&](const Vector3f& p) {
            const double f0 = f(p, 0), f1 = f(p, 1), fm = f(p, -1), f2 = f(p, 2);
            std::array<double, 4> a;
            a[0] = f0;
            a[2] = (f1 + fm) / 2 - f0;
            const double s = (f1 - fm) / 2, u = f2 - 4 * a[2] - f0;
            a[3] = (u - 2 * s) / 6;
            a[1] = s - a[3];
            return a;
        };
        const std::array<double, 4> at0 = alphas({0, 0, 0});
        const std::array<double, 4> atAxis[3] = {alphas({1, 0, 0}), alphas({0, 1, 0}), alphas({0, 0, 1})};
        const double lead = at0[3];
        // Row j gives c_j: c0 = alpha2, c1 = alpha1, c2 = alpha0, each over the leading one.
        for (int j = 0; j < 3; ++j)
        {
            const int power = 2 - j;
            for (int axis = 0; axis < 3; ++axis)
                cell.matrix.Get(j, axis) = float((atAxis[axis][size_t(power)] - at0[size_t(power)]) / lead);
            cell.matrix.Get(j, 3) = float(at0[size_t(power)] / lead);
        }
        return cell;
    }

    std::vector<LightProbeCoefficients> Coefficients() const
    {
        std::vector<LightProbeCoefficients> out(4);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 27; ++k)
                out[size_t(i)].sh[k] = float(100 * i + k);
        return out;
    }
    void Fill(LightProbes& target) const
    {
        EXPECT_TRUE(target.SetBakedData({probes, probes + 4}, Coefficients(), cells, {rays, rays + 4}));
    }
};
} // namespace LightProbeTestSupport

using LightProbeTestSupport::Tetrahedron;
