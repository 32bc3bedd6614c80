/*
 * Turns keyframe curves into cubic polynomials, so that particle settings can be evaluated,
 * integrated and bounded. BuildFromCurve fits the cubics and multiplies in the scale; Integrate or
 * DoubleIntegrate then rewrites the coefficients in place, after which only the matching integral
 * evaluators and ranges apply. MinMaxCurve keeps a max and a min fast form, blends them by r, and
 * evaluates the keyframe curves instead when those do not fit. MinMaxGradient blends colours in a
 * similar way, in 8-bit integers.
 */
#include "Particles/MinMaxCurve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
constexpr float kCurveInfinity = std::numeric_limits<float>::infinity();

void GrowRange(std::pair<float, float>& range, float value)
{
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
}

void CombineRanges(std::pair<float, float>& into, const std::pair<float, float>& other)
{
    into.first = std::min(into.first, other.first);
    into.second = std::max(into.second, other.second);
}

// A segment's coefficients after integration ((a/4, b/3, c/2, d)) or double integration
// ((a/20, b/12, c/6, d/2)).
PolynomialSegment IntegratedSegment(const PolynomialSegment& s)
{
    // One factor of u is left out: the integral is u * Evaluate(u). A constant 2 keeps d = 2 and
    // gives 2u.
    return {s.a / 4.0f, s.b / 3.0f, s.c / 2.0f, s.d};
}
PolynomialSegment DoubleIntegratedSegment(const PolynomialSegment& s)
{
    // Two factors of u are left out here: the double integral is u * u * Evaluate(u). A constant 2
    // becomes d = 1 and gives u * u.
    return {s.a / 20.0f, s.b / 12.0f, s.c / 6.0f, s.d / 2.0f};
}

// The integral of a plain segment from its start to u.
float SegmentIntegral(const PolynomialSegment& s, float u)
{
    return u * (s.d + u * (s.c / 2.0f + u * (s.b / 3.0f + u * s.a / 4.0f)));
}

// Slopes may be infinite (stepped keys), which no polynomial can follow.
bool HasFiniteSlopes(const AnimationCurve& curve)
{
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        if (!std::isfinite(curve.GetKey(i).inSlope) || !std::isfinite(curve.GetKey(i).outSlope))
            return false;
    return true;
}

// Grows range by the integral at the stationary points of one integrated segment lying in
// [start, end), then by the integral at end.
template<class IntegralAt>
void GrowByIntegratedSegment(std::pair<float, float>& range, const PolynomialSegment& integrated, float start, float end,
                             IntegralAt integralAt)
{
    float roots[3];
    // Multiplying by 4, 3 and 2 restores the cubic from before integration, which is the
    // derivative of the integral. Its roots are where the integral can turn, in time local to the
    // segment, hence start + root below.
    const int count = SolveCubic(integrated.a * 4.0f, integrated.b * 3.0f, integrated.c * 2.0f, integrated.d, roots);
    for (int i = 0; i < count; ++i)
        if (start <= start + roots[i] && start + roots[i] < end)
            GrowRange(range, integralAt(start + roots[i]));
    GrowRange(range, integralAt(end));
}

template<class DoubleIntegralAt> std::pair<float, float> SampledRange(DoubleIntegralAt at)
{
    // Takes 20 samples from 0.05 to about 1 instead of solving for turning points, so the bounds
    // are those of the samples. Starting from (0, 0) covers t = 0, where the double integral is 0.
    std::pair<float, float> range(0.0f, 0.0f);
    float t = 0.05f;
    for (int i = 0; i < 20; ++i, t += 0.05f)
        GrowRange(range, at(t));
    return range;
}
} // namespace

// Hermite cubic through both keys, with the out slope of the first and the in slope of the second.
// Keys (0, 0) and (1, 1) with zero slopes give a = -2, b = 3, c = d = 0, so u = 0.5 evaluates to
// 0.75 - 0.25 = 0.5.
PolynomialSegment CurveSegmentPolynomial(const AnimationCurve& curve, int i)
{
    const Keyframe& k0 = curve.GetKey(i);
    const Keyframe& k1 = curve.GetKey(i + 1);
    // Keeps the divisors below from being 0 when two keys share a time.
    const float dt = std::max(k1.time - k0.time, 0.0001f);
    const float dv = k1.value - k0.value;
    const float s0 = k0.outSlope;
    const float s1 = k1.inSlope;
    PolynomialSegment s;
    s.a = (dt * s0 + dt * s1 - 2.0f * dv) / (dt * dt * dt);
    s.b = (3.0f * dv - 2.0f * dt * s0 - dt * s1) / (dt * dt);
    s.c = s0;
    s.d = k0.value;
    return s;
}

// --- OptimizedPolynomialCurve

bool OptimizedPolynomialCurve::IsCompatible(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys <= 1)
        return true;
    if (keys > 3 || !HasFiniteSlopes(curve))
        return false;
    // Evaluate starts segment 0 at time 0 and has no constant part before the first key or after
    // the last, so the keys must reach both ends of [0, 1].
    return std::fabs(curve.GetKey(0).time) < 0.0001f && std::fabs(curve.GetKey(keys - 1).time - 1.0f) < 0.0001f;
}

bool OptimizedPolynomialCurve::BuildFromCurve(const AnimationCurve& curve, float scale)
{
    // A refused curve leaves the former segments as they are; the caller must go by the result.
    if (!IsCompatible(curve))
        return false;
    segments[0] = segments[1] = PolynomialSegment();
    split = 1.0f;
    integralAtSplit = 0.0f;
    const int keys = curve.GetKeyCount();
    if (keys == 1)
    {
        segments[0].d = segments[1].d = curve.GetKey(0).value;
    }
    else if (keys == 2)
    {
        segments[0] = CurveSegmentPolynomial(curve, 0);
        segments[1] = segments[0];
    }
    else if (keys == 3)
    {
        segments[0] = CurveSegmentPolynomial(curve, 0);
        segments[1] = CurveSegmentPolynomial(curve, 1);
        split = curve.GetKey(1).time;
    }
    for (PolynomialSegment& s : segments)
    {
        s.a *= scale;
        s.b *= scale;
        s.c *= scale;
        s.d *= scale;
    }
    return true;
}

void OptimizedPolynomialCurve::Integrate()
{
    for (PolynomialSegment& s : segments)
        s = IntegratedSegment(s);
}

void OptimizedPolynomialCurve::DoubleIntegrate()
{
    // Must come first: the loop below overwrites the coefficients that SegmentIntegral needs.
    integralAtSplit = SegmentIntegral(segments[0], split);
    for (PolynomialSegment& s : segments)
        s = DoubleIntegratedSegment(s);
}

float OptimizedPolynomialCurve::EvaluateIntegral(float t) const
{
    const float s0 = std::min(t, split);
    const float s1 = std::max(t - split, 0.0f);
    // Up to the split s1 is 0 and the second term vanishes; past it the first term stays at the
    // whole integral of segment 0. Constants 2 and 4 split at 0.5 give 0.5 * 2 + 0.25 * 4 = 2 at t
    // = 0.75.
    return s0 * segments[0].Evaluate(s0) + s1 * segments[1].Evaluate(s1);
}

float OptimizedPolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    const float s0 = std::min(t, split);
    const float s1 = std::max(t - split, 0.0f);
    // The last term carries on the single integral reached at the split, which keeps adding to the
    // double integral for the remaining time s1.
    return s0 * s0 * segments[0].Evaluate(s0) + s1 * s1 * segments[1].Evaluate(s1) + s1 * integralAtSplit;
}

std::pair<float, float> OptimizedPolynomialCurve::GetIntegralRange() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    auto at = [this](float t) { return EvaluateIntegral(t); };
    GrowByIntegratedSegment(range, segments[0], 0.0f, split, at);
    GrowByIntegratedSegment(range, segments[1], split, 1.0f, at);
    return range;
}

std::pair<float, float> OptimizedPolynomialCurve::GetDoubleIntegralRange() const
{
    return SampledRange([this](float t) { return EvaluateDoubleIntegral(t); });
}

// --- PolynomialCurve

bool PolynomialCurve::IsCompatible(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (!HasFiniteSlopes(curve))
        return false;
    // Counts keys - 1 cubics plus a constant before the first key, then corrects for the ends.
    // Nine keys from 0 to 1 need 9 - 1 = 8 and fit; eight keys from 0.1 to 0.9 need 9 and do not.
    // BuildFromCurve makes the same exact comparisons, so both agree on the count.
    int needed = keys;
    if (curve.GetKey(keys - 1).time != 1.0f)
        ++needed;
    if (curve.GetKey(0).time == 0.0f)
        --needed;
    return needed <= kMaxSegments;
}

void PolynomialCurve::BuildFromCurve(const AnimationCurve& curve, float scale)
{
    for (int i = 0; i < kMaxSegments; ++i)
    {
        segments[i] = PolynomialSegment();
        integrationCache[i] = doubleIntegrationCache[i] = timeValue[i] = 0.0f;
    }
    segmentCount = 1;
    // An end slightly past 1 lets a t that rounding has pushed just above 1 still find the last
    // segment.
    timeValue[0] = 1.01f;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    if (keys == 1)
    {
        segments[0].d = scale * curve.GetKey(0).value;
        return;
    }
    // Past the eight slots (a curve that is not compatible) the remaining keys are left out.
    int n = 0;
    auto add = [&](const PolynomialSegment& s, float end) {
        if (n < kMaxSegments)
        {
            segments[n] = s;
            timeValue[n] = end;
            ++n;
        }
    };
    if (curve.GetKey(0).time != 0.0f)
    {
        PolynomialSegment s;
        s.d = curve.GetKey(0).value;
        add(s, curve.GetKey(0).time);
    }
    for (int i = 0; i + 1 < keys; ++i)
        add(CurveSegmentPolynomial(curve, i), curve.GetKey(i + 1).time);
    if (curve.GetKey(keys - 1).time != 1.0f)
    {
        PolynomialSegment s;
        s.d = curve.GetKey(keys - 1).value;
        add(s, 1.0f);
    }
    segmentCount = n;
    timeValue[n - 1] = 1.01f;
    for (int i = 0; i < n; ++i)
    {
        segments[i].a *= scale;
        segments[i].b *= scale;
        segments[i].c *= scale;
        segments[i].d *= scale;
    }
}

void PolynomialCurve::FillIntegrationCache()
{
    integrationCache[0] = 0.0f;
    // Entry i sums the full integrals of the segments before it. The end of the last segment is
    // never used, so its 1.01 does not count as length.
    for (int i = 1; i < segmentCount; ++i)
        integrationCache[i] = integrationCache[i - 1] + SegmentIntegral(segments[i - 1], timeValue[i - 1] - SegmentStart(i - 1));
}

void PolynomialCurve::Integrate()
{
    FillIntegrationCache();
    for (int i = 0; i < segmentCount; ++i)
        segments[i] = IntegratedSegment(segments[i]);
}

void PolynomialCurve::DoubleIntegrate()
{
    // The single integrals at the segment starts can only be taken from the unchanged
    // coefficients, so this precedes the conversion.
    FillIntegrationCache();
    for (int i = 0; i < segmentCount; ++i)
        segments[i] = DoubleIntegratedSegment(segments[i]);
    doubleIntegrationCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float length = timeValue[i - 1] - SegmentStart(i - 1);
        // Crossing a segment adds its length times the integral reached at its start, plus its own
        // double integral, read from the converted coefficients. A constant 2 cut at 0.5 gives 0 +
        // 0 + 0.25 * 1 = 0.25.
        doubleIntegrationCache[i] = doubleIntegrationCache[i - 1] + length * integrationCache[i - 1] +
                                    length * length * segments[i - 1].Evaluate(length);
    }
}

int PolynomialCurve::FindSegment(float t) const
{
    // Relies on the ends being in rising order. A t exactly on a boundary belongs to the earlier
    // segment; -1 means t lies past the last end.
    for (int i = 0; i < segmentCount; ++i)
        if (timeValue[i] >= t)
            return i;
    return -1;
}

float PolynomialCurve::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float u = t - SegmentStart(i);
    return integrationCache[i] + u * segments[i].Evaluate(u);
}

float PolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float u = t - SegmentStart(i);
    return doubleIntegrationCache[i] + u * integrationCache[i] + u * u * segments[i].Evaluate(u);
}

std::pair<float, float> PolynomialCurve::GetIntegralRange() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    for (int i = 0; i < segmentCount; ++i)
    {
        GrowByIntegratedSegment(range, segments[i], SegmentStart(i), timeValue[i], [this](float t) { return EvaluateIntegral(t); });
    }
    return range;
}

std::pair<float, float> PolynomialCurve::GetDoubleIntegralRange() const
{
    return SampledRange([this](float t) { return EvaluateDoubleIntegral(t); });
}

// --- Auxiliary functions

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) >= 0.0001f)
    {
        // One real root by Cardano's method in double precision.
        const double A = a, B = b, C = c, D = d;
        // With x = y - f the equation becomes y^3 + 3g y + 2e = 0; a positive delta means one real
        // root, a negative one three.
        const double f = B / (3.0 * A);
        const double g = C / (3.0 * A) - f * f;
        const double h = g * g * g;
        const double e = D / (2.0 * A) + f * f * f - C * f / (2.0 * A);
        const double delta = h + e * e;
        double x0;
        if (delta >= 0.0)
        {
            const double s = std::sqrt(delta) - e;
            const double l = s <= 0.0 ? -std::cbrt(-s) : std::cbrt(s);
            x0 = l == 0.0 ? -f : l - f - g / l; // l = 0 only for a triple root (g = 0)
        }
        else
        {
            // m is sqrt(-g) and m - g / m is twice that, so this gives the largest root. x^3 - x
            // has g = -1/3 and e = 0, hence x0 = 1.1547 * cos(30 degrees) = 1.
            const double m = std::cbrt(std::sqrt(-h));
            x0 = (m - g / m) * std::cos(std::acos(-e / std::sqrt(-h)) / 3.0) - f;
        }
        // The other two roots from the quadratic left after dividing out (x - x0).
        const float x = float(x0);
        // For x^3 - x and x = 1, p = 1 and q = 0, so x^2 + x is left and gives 0 and -1. A double
        // root of this quadratic is listed twice.
        const float p = a * x + b;
        const float q = b * x + c + a * x * x;
        int count = 0;
        roots[count++] = x;
        const float disc = p * p - 4.0f * a * q;
        if (disc >= 0.0f)
        {
            const float root = std::sqrt(disc);
            roots[count++] = (root - p) / (2.0f * a);
            roots[count++] = (-p - root) / (2.0f * a);
        }
        return count;
    }
    if (std::fabs(b) < 0.00001f)
    {
        if (std::fabs(c) > 0.00001f)
        {
            roots[0] = -d / c;
            return 1;
        }
        return 0;
    }
    const float disc = c * c - 4.0f * b * d;
    if (disc < 0.0f)
        return 0;
    const float root = std::sqrt(disc);
    roots[0] = (root - c) / (2.0f * b);
    roots[1] = (-c - root) / (2.0f * b);
    return 2;
}

void SetCurveConstant(AnimationCurve& curve, OptimizedPolynomialCurve& fast, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    fast.BuildFromCurve(curve, 1.0f);
}

void GetCurveValueRange(const AnimationCurve& curve, std::pair<float, float>& range)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    GrowRange(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < keys; ++i)
    {
        const float t0 = curve.GetKey(i).time;
        const float t1 = curve.GetKey(i + 1).time;
        // A curve can leave the span of its key values: keys (0, 0) and (1, 0) with slopes 4 and
        // -4 give 4u - 4u^2, which turns at u = 0.5 with the value 1. Hence the stationary points
        // are tested too.
        const PolynomialSegment s = CurveSegmentPolynomial(curve, i);
        // Stationary points: 3a u^2 + 2b u + c = 0.
        const float qa = 3.0f * s.a, qb = 2.0f * s.b, qc = s.c;
        float u[2];
        int count = 0;
        if (std::fabs(qa) < 0.00001f)
        {
            if (std::fabs(qb) > 0.00001f)
                u[count++] = -qc / qb;
        }
        else
        {
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f)
            {
                const float root = std::sqrt(disc);
                u[count++] = (-qb + root) / (2.0f * qa);
                u[count++] = (-qb - root) / (2.0f * qa);
            }
        }
        for (int k = 0; k < count; ++k)
            if (u[k] >= 0.0f && t0 + u[k] < t1)
                GrowRange(range, s.Evaluate(u[k]));
        GrowRange(range, s.Evaluate(t1 - t0));
    }
}

std::pair<float, float> RangeToScaleOffset(float low, float high)
{
    // low and high must differ. For -1 and 3 the scale and the offset are both 0.25, so -1 maps to
    // 0 and 3 to 1.
    const float scale = 1.0f / (high - low);
    return {scale, -low * scale};
}

// --- MinMaxCurve

MinMaxCurve::MinMaxCurve()
{
    // The fast forms are built here, but isOptimized stays false, so Evaluate does not read them
    // until BuildCurves has run.
    SetCurveConstant(maxCurve, polyCurves[0], 1.0f);
    SetCurveConstant(minCurve, polyCurves[1], 0.0f);
    maxCurve.SetPreInfinityInternal(kCurveWrapClamp);
    maxCurve.SetPostInfinityInternal(kCurveWrapClamp);
    minCurve.SetPreInfinityInternal(kCurveWrapClamp);
    minCurve.SetPostInfinityInternal(kCurveWrapClamp);
}

float MinMaxCurve::Evaluate(float t, float r)
{
    if (minMaxState == kMinMaxTwoScalars)
    {
        // The two constants are the first keys of the curves, each times scalar. With keys 0.5 and
        // 1.5, scalar 2 and r = 0.25 the result is 0.75 * 1 + 0.25 * 3 = 1.5.
        const float low = minCurve.GetKeyCount() ? minCurve.GetKey(0).value : 0.0f;
        const float high = maxCurve.GetKeyCount() ? maxCurve.GetKey(0).value : 0.0f;
        return (1.0f - r) * scalar * low + r * scalar * high;
    }
    if (minMaxState == kMinMaxScalar)
        return scalar;
    // The scale is already inside these forms, so scalar is not applied again. With a single curve
    // both forms come from maxCurve and r makes no difference.
    if (isOptimized)
        return (1.0f - r) * polyCurves[1].Evaluate(t) + r * polyCurves[0].Evaluate(t);
    const float high = maxCurve.Evaluate(t) * scalar;
    if (minMaxState == kMinMaxTwoCurves)
        return r * high + (1.0f - r) * (minCurve.Evaluate(t) * scalar);
    return high;
}

void MinMaxCurve::BuildCurves()
{
    // Both curves must fit: if one does not, Evaluate uses the keyframe curves for both.
    isOptimized = polyCurves[0].BuildFromCurve(maxCurve, scalar);
    if (isOptimized)
        isOptimized = polyCurves[1].BuildFromCurve(MinSource(), scalar);
}

std::pair<float, float> MinMaxCurve::GetRange() const
{
    // A constant is its own range, whatever keys the unused curves keep.
    if (minMaxState == kMinMaxScalar)
        return {scalar, scalar};
    std::pair<float, float> range(kCurveInfinity, -kCurveInfinity);
    GetCurveValueRange(maxCurve, range);
    if (minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars)
        GetCurveValueRange(minCurve, range);
    return {range.first * scalar, range.second * scalar};
}

bool MinMaxCurve::IsPolynomialCompatible() const
{
    if (!PolynomialCurve::IsCompatible(maxCurve))
        return false;
    if (minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars)
        return PolynomialCurve::IsCompatible(minCurve);
    return true;
}

void MinMaxCurve::BuildPolynomialCurves(PolynomialCurve& max, PolynomialCurve& min) const
{
    max.BuildFromCurve(maxCurve, scalar);
    min.BuildFromCurve(MinSource(), scalar);
}

namespace
{
// Both fast forms (or both polynomial forms) integrated once or twice; their ranges combined.
template<class Form> std::pair<float, float> CombinedIntegralRange(Form max, Form min, bool twice)
{
    // max and min are copies, so integrating them leaves the caller's curves usable for Evaluate.
    if (twice)
    {
        max.DoubleIntegrate();
        min.DoubleIntegrate();
    }
    else
    {
        max.Integrate();
        min.Integrate();
    }
    std::pair<float, float> range = twice ? max.GetDoubleIntegralRange() : max.GetIntegralRange();
    CombineRanges(range, twice ? min.GetDoubleIntegralRange() : min.GetIntegralRange());
    return range;
}
} // namespace

std::pair<float, float> MinMaxCurve::GetIntegralRange() const
{
    if (isOptimized)
        return CombinedIntegralRange(polyCurves[0], polyCurves[1], false);
    PolynomialCurve max, min;
    BuildPolynomialCurves(max, min);
    return CombinedIntegralRange(max, min, false);
}

std::pair<float, float> MinMaxCurve::GetDoubleIntegralRange() const
{
    if (isOptimized)
        return CombinedIntegralRange(polyCurves[0], polyCurves[1], true);
    PolynomialCurve max, min;
    BuildPolynomialCurves(max, min);
    return CombinedIntegralRange(max, min, true);
}

void MinMaxCurve::RepairScalar(float fallback)
{
    // Only NaN takes the fallback; an infinity becomes the largest finite float of the same sign.
    if (std::isnan(scalar))
        scalar = fallback;
    else if (std::isinf(scalar))
        scalar = scalar > 0.0f ? FLT_MAX : -FLT_MAX;
}

namespace
{
void RepairCurveKeys(AnimationCurve& curve)
{
    bool changed = false;
    std::vector<Keyframe> keys = curve.GetKeys();
    for (Keyframe& key : keys)
    {
        // Infinite slopes are stepped keys and stay; anything else must be a number.
        float* fields[4] = {&key.time, &key.value, &key.inSlope, &key.outSlope};
        for (int i = 0; i < 4; ++i)
            if (std::isnan(*fields[i]) || (i < 2 && std::isinf(*fields[i])))
            {
                *fields[i] = 0.0f;
                changed = true;
            }
    }
    if (changed)
        curve.Assign(keys.data(), keys.data() + keys.size());
}
} // namespace

void MinMaxCurve::RepairKeys()
{
    RepairCurveKeys(maxCurve);
    RepairCurveKeys(minCurve);
}

// --- MinMaxGradient

ColorRGBA32 BlendMinMaxColors(ColorRGBA32 low, ColorRGBA32 high, uint32_t w)
{
    const int weight = int(w & 0xFF);
    // Signed arithmetic lets a channel fall as well as rise: 200 towards 100 at weight 128 is 200
    // - 50 = 150. The weight stops at 255, so 0 towards 255 ends at 254.
    auto channel = [weight](uint8_t l, uint8_t h) { return uint8_t(int(l) + ((int(h) - int(l)) * weight) / 256); };
    return {channel(low.r, high.r), channel(low.g, high.g), channel(low.b, high.b), channel(low.a, high.a)};
}

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint32_t w) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientGradient: return maxGradient.Evaluate(t);
    case kMinMaxGradientTwoColors: return BlendMinMaxColors(minColor, maxColor, w);
    case kMinMaxGradientTwoGradients: return BlendMinMaxColors(minGradient.Evaluate(t), maxGradient.Evaluate(t), w);
    default: return maxColor;
    }
}

void MinMaxGradient::BuildOptimized(OptimizedGradient& max, OptimizedGradient& min) const
{
    maxGradient.BuildOptimized(max);
    // Outside the two-gradient state both outputs are built from maxGradient, so blending them
    // gives that gradient at any weight.
    if (minMaxState == kMinMaxGradientTwoGradients)
        minGradient.BuildOptimized(min);
    else
        maxGradient.BuildOptimized(min);
}
