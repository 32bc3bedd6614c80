#pragma once
// Time-varying, per-particle-random settings of the particle modules: a float (`MinMaxCurve`) or
// a colour (`MinMaxGradient`) that is a constant, a curve, or a random blend of two of either.
// Curves of up to three keys spanning [0, 1] also keep a fast two-segment cubic form; modules that
// integrate a curve over a particle's life use a piecewise polynomial of up to eight segments.
#include "Foundation/Animation/AnimationCurve.h"
#include "Foundation/Animation/Gradient.h"
#include "Foundation/Math/Color.h"

#include <cstdint>
#include <utility>

enum MinMaxCurveState : int16_t
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

// One cubic: value at local time u is d + u (c + u (b + u a)).
struct PolynomialSegment
{
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    float Evaluate(float u) const { return d + u * (c + u * (b + u * a)); }
};

// The cubic of the curve between keys i and i + 1, in the time measured from key i.
PolynomialSegment CurveSegmentPolynomial(const AnimationCurve& curve, int i);

// Fast form of one keyframe curve: two cubics split at `split`, scale already inside.
struct OptimizedPolynomialCurve
{
    PolynomialSegment segments[2];
    float split = 1.0f;
    float integralAtSplit = 0.0f; // filled by DoubleIntegrate only

    static bool IsCompatible(const AnimationCurve& curve);
    bool BuildFromCurve(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const { return t <= split ? segments[0].Evaluate(t) : segments[1].Evaluate(t - split); }
    void Integrate();
    void DoubleIntegrate();
    // After Integrate.
    float EvaluateIntegral(float t) const;
    // After DoubleIntegrate.
    float EvaluateDoubleIntegral(float t) const;
    // After Integrate / DoubleIntegrate: (minimum, maximum), always containing 0.
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;
};

// Up to eight cubics with caches of the integral (and double integral) at each segment start.
struct PolynomialCurve
{
    enum { kMaxSegments = 8 };
    PolynomialSegment segments[kMaxSegments];
    float integrationCache[kMaxSegments] = {};
    float doubleIntegrationCache[kMaxSegments] = {};
    float timeValue[kMaxSegments] = {}; // end time of each segment
    int32_t segmentCount = 0;

    static bool IsCompatible(const AnimationCurve& curve);
    void BuildFromCurve(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;

private:
    int FindSegment(float t) const;
    float SegmentStart(int i) const { return i == 0 ? 0.0f : timeValue[i - 1]; }
    void FillIntegrationCache();
};

// Real roots of a x^3 + b x^2 + c x + d (a quadratic or linear equation when the leading
// coefficients vanish); answers their number (0 to 3).
int SolveCubic(float a, float b, float c, float d, float roots[3]);
// Replaces the keys by (0, value) and (1, value) with zero slopes; builds the fast form (scale 1).
void SetCurveConstant(AnimationCurve& curve, OptimizedPolynomialCurve& fast, float value);
// Grows (minimum, maximum) by the values the curve takes between its first and last key.
void GetCurveValueRange(const AnimationCurve& curve, std::pair<float, float>& range);
// (scale, offset) mapping [low, high] onto [0, 1].
std::pair<float, float> RangeToScaleOffset(float low, float high);

struct MinMaxCurve
{
    OptimizedPolynomialCurve polyCurves[2]; // max, then min
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxScalar;
    bool isOptimized = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    MinMaxCurve();

    float Evaluate(float t, float r);
    // Rebuilds the fast forms; runs after every change of the scalar, the state or the keys.
    void BuildCurves();
    std::pair<float, float> GetRange() const;
    bool IsPolynomialCompatible() const;
    void BuildPolynomialCurves(PolynomialCurve& max, PolynomialCurve& min) const;
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;
    // The scalar, made finite: a stored NaN or infinity becomes `fallback`.
    void RepairScalar(float fallback);
    // Keys with a NaN or infinite time, value or slope get 0 there.
    void RepairKeys();

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
        {
            // Stored NaNs and infinities become numbers before anything evaluates them.
            RepairScalar(0.0f);
            RepairKeys();
            BuildCurves();
        }
    }

private:
    const AnimationCurve& MinSource() const
    {
        return minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars ? minCurve : maxCurve;
    }
};

enum MinMaxGradientState : int16_t
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientTwoColors = 2,
    kMinMaxGradientTwoGradients = 3,
};

// The blend of low towards high by w / 256 per 8-bit channel (w: a random byte).
ColorRGBA32 BlendMinMaxColors(ColorRGBA32 low, ColorRGBA32 high, uint32_t w);

struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor{255, 255, 255, 255};
    ColorRGBA32 maxColor{255, 255, 255, 255};
    int16_t minMaxState = kMinMaxGradientColor;

    // w: a random byte, 255 being 255/256 of the way from the lower to the upper value.
    ColorRGBA32 Evaluate(float t, uint32_t w) const;
    void BuildOptimized(OptimizedGradient& max, OptimizedGradient& min) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};
