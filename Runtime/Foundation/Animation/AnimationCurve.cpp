/*
 * Evaluates cubic Hermite curves of floats, vectors and quaternions over time-sorted keys. The
 * cached evaluators first test whether the time lies in the last segment used; on a miss they look
 * for the key pair near the cached index, turn it into four polynomial coefficients and answer
 * from those. Evaluate applies the wrap modes through m_Cache, while EvaluateClamped holds the end
 * values through m_ClampCache, so calls to the two can be mixed. Whatever changes keys or wrap
 * modes must invalidate both caches, because a hit is answered before the keys are looked at.
 */
#include "Foundation/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Component access shared by the three value types.
template <class T>
constexpr int kComponents = int(sizeof(T) / sizeof(float));
// These overloads let the templates index a value as a float array. They rely on the vector and
// quaternion holding nothing but consecutive floats from x on, which is also what makes the sizeof
// division in kComponents a component count.
inline float* Components(float& v) { return &v; }
inline float* Components(Vector3f& v) { return &v.x; }
inline float* Components(Quaternionf& v) { return &v.x; }
inline const float* Components(const float& v) { return &v; }
inline const float* Components(const Vector3f& v) { return &v.x; }
inline const float* Components(const Quaternionf& v) { return &v.x; }

// Quaternion segments step as a whole; the others per component.
template <class T>
constexpr bool kStepsAsWhole = std::is_same_v<T, Quaternionf>;

// Which components of the segment (left, right) are stepped.
template <class T>
void SteppedComponents(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, bool stepped[4])
{
    // A segment is governed by the slope leaving its left key and the slope entering its right
    // key, and either one can step it. Only +infinity counts as the mark.
    const float* m1 = Components(left.outSlope);
    const float* m2 = Components(right.inSlope);
    bool any = false;
    for (int c = 0; c < kComponents<T>; ++c)
    {
        stepped[c] = m1[c] == kInfinity || m2[c] == kInfinity;
        any = any || stepped[c];
    }
    if (kStepsAsWhole<T>)
        for (int c = 0; c < kComponents<T>; ++c)
            stepped[c] = any;
}

// Unlisted script numbers collapse to clamp, so they do not survive a round trip: setting 1 stores
// kCurveWrapClamp, which ToScriptWrapMode reports as 8.
int ToInternalWrapMode(int scriptMode)
{
    switch (scriptMode)
    {
    case 2: return kCurveWrapRepeat;
    case 4: return kCurveWrapPingPong;
    default: return kCurveWrapClamp;
    }
}

int ToScriptWrapMode(int internalMode)
{
    switch (internalMode)
    {
    case kCurveWrapRepeat: return 2;
    case kCurveWrapPingPong: return 4;
    default: return 8;
    }
}
}

// Corrects a value the caller has already interpolated: only stepped components are overwritten.
// For a vector stepped in y alone, x and z keep what was passed in.
template <class T>
void HandleSteppedValue(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& value)
{
    bool stepped[4];
    SteppedComponents(left, right, stepped);
    float* v = Components(value);
    const float* l = Components(left.value);
    for (int c = 0; c < kComponents<T>; ++c)
        if (stepped[c])
            v[c] = l[c];
}

template <class T>
void HandleSteppedTangent(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, T& slope)
{
    // Per component for every value type.
    const float* m1 = Components(left.outSlope);
    const float* m2 = Components(right.inSlope);
    float* s = Components(slope);
    for (int c = 0; c < kComponents<T>; ++c)
        if (m1[c] == kInfinity || m2[c] == kInfinity)
            s[c] = kInfinity;
}

// Keeps the strict time order that the binary searches and segment lengths depend on. Adding time
// 1 to keys at 0 and 2 inserts before the key at 2 and returns 1.
template <class T>
int KeyframeCurve<T>::AddKey(const Key& key)
{
    InvalidateCache();
    auto it = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != m_Curve.end() && it->time == key.time)
        return -1;
    it = m_Curve.insert(it, key);
    return int(it - m_Curve.begin());
}

// Out-of-range arguments are clamped rather than rejected. Since last is clamped to no less than
// first, a reversed pair such as (3, 1) on five keys becomes (3, 3) and erases nothing.
template <class T>
void KeyframeCurve<T>::RemoveKeys(int first, int last) requires std::is_same_v<T, float>
{
    int n = GetKeyCount();
    first = std::clamp(first, 0, n);
    last = std::clamp(last, first, n);
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

// Dividing the slopes keeps the curve's shape: with factor 2, a rise of 1 over 1 second becomes 1
// over 2 seconds, so slope 1 becomes 0.5. An infinite slope stays infinite under a positive finite
// factor, so stepped segments stay stepped. The factor must be positive for the keys to remain in
// ascending order.
template <class T>
void KeyframeCurve<T>::ScaleTime(float factor) requires std::is_same_v<T, float>
{
    // Float curves only: clang 14 compiles a constrained member with the explicit instantiation
    // of the other curves below, so the body is discarded for them.
    if constexpr (std::is_same_v<T, float>)
    {
        for (Key& k : m_Curve)
        {
            k.time *= factor;
            k.inSlope /= factor;
            k.outSlope /= factor;
        }
        InvalidateCache();
    }
}

template <class T>
std::pair<float, float> KeyframeCurve<T>::GetRange() const
{
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve.front().time, m_Curve.back().time};
}

template <class T>
void KeyframeCurve<T>::SetPreInfinity(int scriptWrapMode)
{
    m_PreInfinity = ToInternalWrapMode(scriptWrapMode);
    InvalidateCache();
}

template <class T>
void KeyframeCurve<T>::SetPostInfinity(int scriptWrapMode)
{
    m_PostInfinity = ToInternalWrapMode(scriptWrapMode);
    InvalidateCache();
}

template <class T>
int KeyframeCurve<T>::GetPreInfinity() const
{
    return ToScriptWrapMode(m_PreInfinity);
}

template <class T>
int KeyframeCurve<T>::GetPostInfinity() const
{
    return ToScriptWrapMode(m_PostInfinity);
}

// Picks the keys around t, treating each segment as including its left key and excluding its right
// one. For keys at 0, 1 and 2, t = 1 gives (1, 2), while t = 2 gives (2, 2), because no key
// follows. The curve must have at least one key. The cache supplies only a starting index here;
// its time range and coefficients are not consulted.
template <class T>
void KeyframeCurve<T>::FindIndexForSampling(const Cache& cache, float t, int& left, int& right) const
{
    const int n = GetKeyCount();
    const int h = cache.index;
    // Up to three keys from the cached segment before a binary search. A hint
    // outside the keys (keys replaced without invalidating) is ignored.
    if (h >= 0 && h < n)
    {
        if (t > m_Curve[h].time)
        {
            for (int k = 0; k < 3; ++k)
            {
                int c = h + k + 1;
                if (c < n && t < m_Curve[c].time)
                {
                    left = h + k;
                    right = std::min(c, n - 1);
                    return;
                }
            }
        }
        else
        {
            for (int j = 0; j < 3; ++j)
            {
                // Walking back, the first key at or before t is the left one, since the keys after
                // it have already been found to lie beyond t.
                int i = h - j;
                if (i >= 0 && t >= m_Curve[i].time)
                {
                    left = i;
                    right = std::min(i + 1, n - 1);
                    return;
                }
            }
        }
    }
    // Reached when the hint is unusable, the key is more than a few steps away, or t lies outside
    // the keys. u is the first key later than t, so the left key is the one before it.
    int u = int(std::upper_bound(m_Curve.begin(), m_Curve.end(), t, [](float v, const Key& k) { return v < k.time; }) -
                m_Curve.begin());
    // A wrapped time rounded just below the first key still samples segment 0.
    left = std::max(u - 1, 0);
    right = std::min(std::max(u, left), n - 1);
}

// Rewrites the Hermite segment as a cubic in x, the time since the left key, so evaluation needs
// no division. Example: dt = 2, values 0 and 4, both slopes 0 give c3 = -8/8 = -1 and c2 = 12/4 =
// 3; at x = 2 the cubic yields 12 - 8 = 4, the right value. timeOffset moves only the cached
// range, not the coefficients.
template <class T>
void KeyframeCurve<T>::CalculateCacheCoefficients(Cache& cache, int left, int right, float timeOffset) const
{
    const Key& l = m_Curve[left];
    const Key& r = m_Curve[right];
    // The floor prevents a division by zero when left and right are the same key, as at the last
    // key's time. The cached range is then empty, so that entry is never reused for a later time.
    float dt = std::max(0.0001F, r.time - l.time);
    float dt2 = dt * dt;
    float dt3 = dt2 * dt;
    bool stepped[4];
    SteppedComponents(l, r, stepped);
    const float* p0 = Components(l.value);
    const float* p1 = Components(r.value);
    const float* m1 = Components(l.outSlope);
    const float* m2 = Components(r.inSlope);
    float* c3 = Components(cache.coeff[0]);
    float* c2 = Components(cache.coeff[1]);
    float* c1 = Components(cache.coeff[2]);
    float* c0 = Components(cache.coeff[3]);
    for (int c = 0; c < kComponents<T>; ++c)
    {
        // An infinite slope must not reach the formulas below, where it would produce infinities
        // or NaN. With the higher coefficients zero, the component holds the left value until the
        // segment ends.
        if (stepped[c])
        {
            c3[c] = c2[c] = c1[c] = 0.0F;
            c0[c] = p0[c];
            continue;
        }
        float dy = p1[c] - p0[c];
        c3[c] = (m1[c] * dt + m2[c] * dt - 2.0F * dy) / dt3;
        c2[c] = (3.0F * dy - 2.0F * m1[c] * dt - m2[c] * dt) / dt2;
        c1[c] = m1[c];
        c0[c] = p0[c];
    }
    // Stored as a key index whatever the time offset, so it stays usable as the next search hint
    // even after a repeated segment was cached.
    cache.index = left;
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;
    cache.constant = false;
}

// Horner evaluation relative to the cached beginning, which already includes any repetition
// offset. Components are interpolated independently, so a quaternion result is not normalised
// here.
template <class T>
T KeyframeCurve<T>::EvaluateCache(const Cache& cache, float t)
{
    if (cache.constant)
        return cache.coeff[3];
    float x = t - cache.time;
    T result;
    float* out = Components(result);
    const float* c3 = Components(cache.coeff[0]);
    const float* c2 = Components(cache.coeff[1]);
    const float* c1 = Components(cache.coeff[2]);
    const float* c0 = Components(cache.coeff[3]);
    for (int c = 0; c < kComponents<T>; ++c)
        out[c] = c0[c] + x * (c1[c] + x * (c2[c] + x * c3[c]));
    return result;
}

// Leaves cache.index alone, so the next search still starts from the last real segment.
template <class T>
void KeyframeCurve<T>::SetConstantCache(Cache& cache, float begin, float end, const T& value)
{
    cache.time = begin;
    cache.timeEnd = end;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = T();
    cache.coeff[3] = value;
    cache.constant = true;
}

// Maps t into the key range; the curve must not be empty. Times already inside, both end keys
// included, are returned unchanged.
template <class T>
float KeyframeCurve<T>::WrapTime(float t) const
{
    float first = m_Curve.front().time;
    float last = m_Curve.back().time;
    float range = last - first;
    int mode;
    if (t < first)
        mode = m_PreInfinity;
    else if (t > last)
        mode = m_PostInfinity;
    else
        return t;
    if (mode == kCurveWrapClamp)
        return t < first ? first : last;
    // Folds t over a period of twice the range, then mirrors the second half. With keys from 0 to
    // 2, t = 3 gives 2 - |3 - 2| = 1, and t = -0.5 is first moved to 3.5, giving 2 - 1.5 = 0.5.
    if (mode == kCurveWrapPingPong)
        return first + range - std::fabs(((t - first) - 2.0F * range * std::floor((t - first) / (2.0F * range))) - range);
    // Floor rather than truncation makes times before the first key wrap forwards: with keys from
    // 0 to 2, t = -0.5 gives -0.5 + 2 = 1.5.
    return first + (t - first) - range * std::floor((t - first) / range);
}

template <class T>
float KeyframeCurve<T>::EvaluateWithoutCache(float t) const requires std::is_same_v<T, float>
{
    // Float curves only: clang 14 compiles a constrained member with the explicit instantiation
    // of the other curves below, so the body is discarded for them.
    if constexpr (!std::is_same_v<T, float>)
        return 0.0F;
    else
    {
        float wrapped = WrapTime(t);
        int li, ri;
        // m_Cache is only read for its index; this const path stores nothing, so repeated calls
        // keep the same hint.
        FindIndexForSampling(m_Cache, wrapped, li, ri);
        const Key& l = m_Curve[li];
        const Key& r = m_Curve[ri];
        if (l.outSlope == kInfinity || r.inSlope == kInfinity)
            return l.value;
        float dx = r.time - l.time;
        float s = 0.0F, a = 0.0F, b = 0.0F;
        // Both indices are the same key when the wrapped time is the last key's time. s then stays
        // 0, which gives the left value weight 1 and the other terms weight 0.
        if (dx != 0.0F)
        {
            s = (wrapped - l.time) / dx;
            a = l.outSlope * dx;
            b = r.inSlope * dx;
        }
        // Hermite weights over s from 0 to 1, with slopes a and b scaled to the segment length. At
        // s = 0.5 the values weigh 0.5 each and the slopes 0.125 and -0.125.
        float s2 = s * s;
        float s3 = s2 * s;
        return (2.0F * s3 - 3.0F * s2 + 1.0F) * l.value + (s3 - 2.0F * s2 + s) * a + (3.0F * s2 - 2.0F * s3) * r.value +
               (s3 - s2) * b;
    }
}

template <class T>
float KeyframeCurve<T>::Evaluate(float t) requires std::is_same_v<T, float>
{
    // Float curves only: clang 14 compiles a constrained member with the explicit instantiation
    // of the other curves below, so the body is discarded for them.
    if constexpr (!std::is_same_v<T, float>)
        return 0.0F;
    else
    {
        // Can precede the empty check because an invalidated cache runs from +infinity to
        // -infinity and matches no time.
        if (m_Cache.time <= t && t < m_Cache.timeEnd)
            return EvaluateCache(m_Cache, t);
        const int n = GetKeyCount();
        if (n == 0)
            return 0.0F;
        if (n == 1)
            return m_Curve[0].value;
        float first = m_Curve.front().time;
        float last = m_Curve.back().time;
        // The last key's own time counts as outside, so under repeat it yields the first key's
        // value: with keys from 0 to 2, t = 2 wraps to 0. The single-key return above keeps the
        // range here from being zero.
        if (t >= last || t < first)
        {
            bool after = t >= last;
            int mode = after ? m_PostInfinity : m_PreInfinity;
            // After the keys the constant holds without end. Before them it is cached from 1000
            // below t up to the first key, so only a still earlier time needs it rebuilt.
            if (mode == kCurveWrapClamp)
            {
                if (after)
                    SetConstantCache(m_Cache, last, kInfinity, m_Curve.back().value);
                else
                    SetConstantCache(m_Cache, t - 1000.0F, first, m_Curve.front().value);
                return m_Cache.coeff[3];
            }
            if (mode == kCurveWrapRepeat)
            {
                // The segment of the wrapped time, shifted into the current repetition.
                float range = last - first;
                float wrapped = first + (t - first) - range * std::floor((t - first) / range);
                int li, ri;
                FindIndexForSampling(m_Cache, wrapped, li, ri);
                // The offset puts the segment where t really is. With keys at 0 and 2 and t = 5,
                // the wrapped time is 1 and the offset 4, so the cache answers for 4 <= t < 6
                // without wrapping again.
                CalculateCacheCoefficients(m_Cache, li, ri, t - wrapped);
                return EvaluateCache(m_Cache, t);
            }
            // Ping-pong is evaluated afresh on each call: its mirrored passes run backwards in
            // time, which a forward cubic merely shifted in time cannot represent.
            return EvaluateWithoutCache(t);
        }
        int li, ri;
        FindIndexForSampling(m_Cache, t, li, ri);
        CalculateCacheCoefficients(m_Cache, li, ri, 0.0F);
        return EvaluateCache(m_Cache, t);
    }
}

// Ignores the wrap modes, and needs its own cache because m_Cache may hold a repeated segment
// covering the same times with different values.
template <class T>
T KeyframeCurve<T>::EvaluateClamped(float t)
{
    if (m_ClampCache.time <= t && t < m_ClampCache.timeEnd)
        return EvaluateCache(m_ClampCache, t);
    if (m_Curve.empty())
        return T();
    // Strictly later only: a time equal to the last key goes on to the segment path, which pairs
    // that key with itself and returns its value.
    if (t > m_Curve.back().time)
    {
        SetConstantCache(m_ClampCache, m_Curve.back().time, kInfinity, m_Curve.back().value);
        return m_Curve.back().value;
    }
    if (t < m_Curve.front().time)
    {
        SetConstantCache(m_ClampCache, t - 1000.0F, m_Curve.front().time, m_Curve.front().value);
        return m_Curve.front().value;
    }
    int li, ri;
    FindIndexForSampling(m_ClampCache, t, li, ri);
    CalculateCacheCoefficients(m_ClampCache, li, ri, 0.0F);
    return EvaluateCache(m_ClampCache, t);
}

template <class T>
int KeyframeCurve<T>::FindSegment(float t) const
{
    const int n = GetKeyCount();
    if (n == 0 || t <= m_Curve.front().time || t >= m_Curve.back().time)
        return -1;
    int u = int(std::upper_bound(m_Curve.begin(), m_Curve.end(), t, [](float v, const Key& k) { return v < k.time; }) -
                m_Curve.begin());
    // For keys at 0, 1 and 2, t = 1 finds u = 2 and returns 1, the segment starting at that key.
    return std::clamp(u - 1, 0, n - 2);
}

template <class T>
int KeyframeCurve<T>::FindSegmentFromHint(int hint, float t) const
{
    const int n = GetKeyCount();
    if (n < 2)
        return -1;
    if (hint >= 0 && hint < n)
    {
        // The hint is used only with three keys available on the side being searched, so the loops
        // can index without bounds checks. Otherwise, or if three steps do not suffice, the binary
        // search decides.
        if (t > m_Curve[hint].time && hint + 3 < n)
        {
            for (int i = 0; i < 3; ++i)
                if (t < m_Curve[hint + i + 1].time)
                    return hint + i;
        }
        else if (t <= m_Curve[hint].time && hint - 3 >= 0)
        {
            for (int i = 0; i < 3; ++i)
                if (t > m_Curve[hint - i - 1].time)
                    return hint - i - 1;
        }
    }
    int u = int(std::upper_bound(m_Curve.begin(), m_Curve.end(), t, [](float v, const Key& k) { return v < k.time; }) -
                m_Curve.begin());
    // Times outside the keys land in the first or last segment instead of giving -1; the upper
    // limit n - 2 guarantees that a right key exists.
    return std::clamp(u - 1, 0, n - 2);
}

// The member definitions are in this source file and the header declares these instantiations
// extern, so another value type needs a line in both places as well as Components overloads.
template class KeyframeCurve<float>;
template class KeyframeCurve<Vector3f>;
template class KeyframeCurve<Quaternionf>;

// The two free templates are likewise defined only here; callers elsewhere link against these
// instantiations.
template void HandleSteppedValue(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
template void HandleSteppedValue(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
template void HandleSteppedValue(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, Quaternionf&);
template void HandleSteppedTangent(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
template void HandleSteppedTangent(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
template void HandleSteppedTangent(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, Quaternionf&);
