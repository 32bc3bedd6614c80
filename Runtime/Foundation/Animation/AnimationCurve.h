#pragma once

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// One key of a curve of value type T. A slope component of +infinity marks a
// stepped segment.
template <class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() : time(0.0F), value(), inSlope(), outSlope() {}
    KeyframeTpl(float t, const T& v) : time(t), value(v), inSlope(), outSlope() {}

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

using Keyframe = KeyframeTpl<float>;

// Cubic coefficients of one segment; answers for begin <= t < end. A constant cache (a clamped
// range beyond the keys) answers its value c0 without the polynomial: its range may begin at
// -infinity, where the offset from the beginning is infinite and 0 times it is no number.
template <class T>
struct AnimationCurveCache
{
    int index;
    float time;     // begin
    float timeEnd;  // end
    T coeff[4];     // c3, c2, c1, c0
    bool constant;

    void Invalidate()
    {
        index = 0;
        constant = false;
        time = std::numeric_limits<float>::infinity();
        timeEnd = -std::numeric_limits<float>::infinity();
        for (T& c : coeff)
            c = T();
    }
};

// Internal wrap modes of a curve beyond its keys.
enum CurveWrapMode
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
};

// Hermite curve through keys sorted by strictly increasing time, for float,
// Vector3f and Quaternionf. Evaluation caches the coefficients of the last
// segment: a curve must not be evaluated from two threads at once.
template <class T>
class KeyframeCurve
{
public:
    using Key = KeyframeTpl<T>;
    using Cache = AnimationCurveCache<T>;

    KeyframeCurve() { InvalidateCache(); }

    void InvalidateCache()
    {
        m_Cache.Invalidate();
        m_ClampCache.Invalidate();
    }

    // Index of the inserted key, or -1 when a key with exactly that time exists.
    int AddKey(const Key& key);
    // Erases keys [first, last) (float curves).
    void RemoveKeys(int first, int last) requires std::is_same_v<T, float>;
    // Times times factor, slopes divided by it (float curves).
    void ScaleTime(float factor) requires std::is_same_v<T, float>;
    // (first time, last time); (+infinity, -infinity) when empty.
    std::pair<float, float> GetRange() const;

    // Wrap modes as scripts number them: set 2 loop, 4 ping-pong, else clamp;
    // read back 2, 4 or 8 (clamp forever).
    void SetPreInfinity(int scriptWrapMode);
    void SetPostInfinity(int scriptWrapMode);
    int GetPreInfinity() const;
    int GetPostInfinity() const;
    // The stored codes (CurveWrapMode).
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }
    void SetPreInfinityInternal(int mode) { m_PreInfinity = mode; InvalidateCache(); }
    void SetPostInfinityInternal(int mode) { m_PostInfinity = mode; InvalidateCache(); }

    // With wrap modes and the wrapping cache (float curves).
    float Evaluate(float t) requires std::is_same_v<T, float>;
    // Constant beyond the key range, with the clamped cache; zero when empty.
    T EvaluateClamped(float t);

    // Segment strictly containing t, or -1 (empty, t <= first, t >= last).
    int FindSegment(float t) const;
    // The same starting from a neighbouring segment, without the range test.
    int FindSegmentFromHint(int hint, float t) const;

    int GetKeyCount() const { return int(m_Curve.size()); }
    const Key& GetKey(int index) const { return m_Curve[index]; }
    // Replaces all keys (kept as given; callers keep them sorted).
    void Assign(const Key* begin, const Key* end)
    {
        m_Curve.assign(begin, end);
        InvalidateCache();
    }
    const std::vector<Key>& GetKeys() const { return m_Curve; }

    // Stored form, version 2; reading leaves both caches invalid.
    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve", 1);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1);
        if constexpr (TransferFunction::IsReading())
            InvalidateCache();
    }

private:
    void FindIndexForSampling(const Cache& cache, float t, int& left, int& right) const;
    void CalculateCacheCoefficients(Cache& cache, int left, int right, float timeOffset) const;
    float WrapTime(float t) const;
    float EvaluateWithoutCache(float t) const requires std::is_same_v<T, float>;
    static T EvaluateCache(const Cache& cache, float t);
    static void SetConstantCache(Cache& cache, float begin, float end, const T& value);

    Cache m_Cache;       // wrapping evaluation
    Cache m_ClampCache;  // clamped evaluation
    std::vector<Key> m_Curve;
    int m_PreInfinity = kCurveWrapClamp;
    int m_PostInfinity = kCurveWrapClamp;
};

using AnimationCurve = KeyframeCurve<float>;
using AnimationCurveVec3 = KeyframeCurve<Vector3f>;
using AnimationCurveQuat = KeyframeCurve<Quaternionf>;

// A rotation curve of an animation, bound to the path of the transform it moves. The hash is
// the curve's binding hash once the legacy binding has computed it (0 before); it is not stored.
// The animation clip defines its stored form.
struct QuaternionCurve
{
    AnimationCurveQuat curve;
    std::string path;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// For inserting a key between two others: a value or slope inside a stepped
// segment takes the left value, or +infinity, in each stepped component (for
// quaternions any stepped component makes the whole value stepped).
template <class T>
void HandleSteppedValue(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& value);
template <class T>
void HandleSteppedTangent(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& slope);

extern template class KeyframeCurve<float>;
extern template class KeyframeCurve<Vector3f>;
extern template class KeyframeCurve<Quaternionf>;
