/*
 * Edits keyframe curves: it smooths slopes, adds and moves keys, cuts out time ranges, merges
 * float curves into vector or quaternion curves and keeps quaternion signs continuous. The edits
 * work on a copy of the curve's key list and hand it back with Assign, so a refused edit leaves
 * the curve as it was. The templates treat float, vector and quaternion keys alike, component by
 * component, through CurveComponents. Searches and insertions rely on keys sorted by time, an
 * order that InsertKeySorted keeps.
 */
#include "Animation/CurveEditing.h"

#include "Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Gives the templates one way to reach the numbers in a key: kCount is the number of components,
// and At returns one of them, by reference for writing or by value from a const key. The general
// template has no definition, so a further value type needs its own specialisation.
template<class T> struct CurveComponents;
template<> struct CurveComponents<float>
{
    static constexpr int kCount = 1;
    static float& At(float& value, int) { return value; }
    static float At(const float& value, int) { return value; }
};
template<> struct CurveComponents<Vector3f>
{
    static constexpr int kCount = 3;
    static float& At(Vector3f& value, int i) { return value[i]; }
    static float At(const Vector3f& value, int i) { return value[i]; }
};
template<> struct CurveComponents<Quaternionf>
{
    static constexpr int kCount = 4;
    static float& At(Quaternionf& value, int i) { return value[i]; }
    static float At(const Quaternionf& value, int i) { return value[i]; }
};

template<class T> using KeyList = std::vector<KeyframeTpl<T>>;

// Rise over time between two keys. Times no more than 0.00001 apart give 0, which avoids dividing
// by a zero or tiny interval.
float EditSlope(float valueA, float timeA, float valueB, float timeB)
{
    return std::fabs(timeB - timeA) > 0.00001f ? (valueB - valueA) / (timeB - timeA) : 0.0f;
}

// Key i's slopes from its previous and next neighbours (given as value and time), per component.
template<class T>
void BlendNeighbourSlopes(KeyframeTpl<T>& key, const T& previous, float previousTime, const T& next, float nextTime,
                          float weight)
{
    using C = CurveComponents<T>;
    for (int k = 0; k < C::kCount; ++k)
    {
        const float sPrev = EditSlope(C::At(previous, k), previousTime, C::At(key.value, k), key.time);
        const float sNext = EditSlope(C::At(key.value, k), key.time, C::At(next, k), nextTime);
        // Weight 0 averages the two slopes, 1 takes just the previous one and -1 just the next.
        // For slopes 2 and 4, weight 0 gives 3 and weight 0.5 gives 2 * 0.75 + 4 * 0.25 = 2.5. The
        // weight is not clamped, and a key whose in and out slopes differed loses that break.
        const float slope = sPrev * (1.0f + weight) * 0.5f + sNext * (1.0f - weight) * 0.5f;
        C::At(key.inSlope, k) = slope;
        C::At(key.outSlope, k) = slope;
    }
}

// The plain smoothing: end keys take the slope of their one interval.
template<class T> void SmoothKeyTangents(KeyList<T>& keys, int i, float weight)
{
    using C = CurveComponents<T>;
    const int n = int(keys.size());
    if (n < 2)
        return;
    KeyframeTpl<T>& key = keys[size_t(i)];
    // An end key has one neighbour, so the weight plays no part: keys (time 0, value 0) and (time
    // 2, value 6) both get slope 3.
    if (i == 0 || i == n - 1)
    {
        const KeyframeTpl<T>& a = i == 0 ? keys[0] : keys[size_t(i - 1)];
        const KeyframeTpl<T>& b = i == 0 ? keys[1] : keys[size_t(i)];
        for (int k = 0; k < C::kCount; ++k)
        {
            const float slope = (C::At(b.value, k) - C::At(a.value, k)) / (b.time - a.time);
            C::At(key.inSlope, k) = slope;
            C::At(key.outSlope, k) = slope;
        }
        return;
    }
    const KeyframeTpl<T> previous = keys[size_t(i - 1)];
    const KeyframeTpl<T> next = keys[size_t(i + 1)];
    BlendNeighbourSlopes(key, previous.value, previous.time, next.value, next.time, weight);
}

// Smoothing across the seam of a looping curve: the first key's previous neighbour is the
// second-to-last key and the last key's next neighbour is key 1, each shifted by the curve's
// length so the slopes across the seam are those of the intervals beside it.
template<class T> void SmoothKeyTangentsWrapped(KeyList<T>& keys, int i, float weight)
{
    const int n = int(keys.size());
    if (n < 2)
        return;
    // Example: times 0, 1, 4 with values 0, 3, 0 have length 4. The first key sees key 1 at time
    // -3, giving slopes -1 and 3; the last key sees it at time 5, giving -1 and 3 again. With
    // weight 0 both ends get slope 1, so the loop passes its seam without a kink.
    const float length = keys.back().time - keys.front().time;
    const int previousIndex = i == 0 ? n - 2 : i - 1;
    const int nextIndex = i == n - 1 ? 1 : i + 1;
    const float previousTime = keys[size_t(previousIndex)].time - (i == 0 ? length : 0.0f);
    const float nextTime = keys[size_t(nextIndex)].time + (i == n - 1 ? length : 0.0f);
    const T previous = keys[size_t(previousIndex)].value;
    const T next = keys[size_t(nextIndex)].value;
    BlendNeighbourSlopes(keys[size_t(i)], previous, previousTime, next, nextTime, weight);
}

// A key at time t between keys L and R of the Hermite segment they span.
template<class T> KeyframeTpl<T> InterpolateKey(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, float t)
{
    using C = CurveComponents<T>;
    KeyframeTpl<T> key;
    key.time = t;
    const float dx = right.time - left.time;
    const float u = (t - left.time) / dx;
    const float infinity = std::numeric_limits<float>::infinity();
    // Each component is worked out alone, so one can be stepped while the others follow their
    // curve.
    for (int k = 0; k < C::kCount; ++k)
    {
        const float yL = C::At(left.value, k);
        const float yR = C::At(right.value, k);
        const float mL = C::At(left.outSlope, k);
        const float mR = C::At(right.inSlope, k);
        float value, slope;
        // Outside the segment, beyond a small tolerance, the nearer key's value is held with slope
        // 0. A slope of positive infinity on either side marks a step: the left value holds and
        // the new key is stepped too.
        if (u < -0.00001f)
            value = yL, slope = 0.0f;
        else if (u > 1.00001f)
            value = yR, slope = 0.0f;
        else if (mL == infinity || mR == infinity)
            value = yL, slope = infinity;
        else
        {
            // Example: from value 0 at time 0 to value 10 at time 2, both slopes 0, t = 1 gives u
            // = 0.5, value 10 * (0.75 - 0.25) = 5 and slope 10 * (3 - 1.5) / 2 = 7.5. The slopes
            // are per unit of time, hence the factor dx in the value and the division by it in the
            // slope.
            const float u2 = u * u, u3 = u2 * u;
            value = yL * (2 * u3 - 3 * u2 + 1) + dx * mL * (u3 - 2 * u2 + u) + yR * (3 * u2 - 2 * u3) + dx * mR * (u3 - u2);
            slope = dx > 1.7453293e-7f ? (yL * (6 * u2 - 6 * u) + yR * (6 * u - 6 * u2) + dx * mL * (3 * u2 - 4 * u + 1) +
                                          dx * mR * (3 * u2 - 2 * u)) /
                                             dx
                                       : 5729578.0f;
        }
        C::At(key.value, k) = value;
        C::At(key.inSlope, k) = slope;
        C::At(key.outSlope, k) = slope;
    }
    return key;
}

// The curve's key at time t: interpolated in the segment holding t (the last segment at its end).
template<class T> KeyframeTpl<T> KeyAt(const KeyList<T>& keys, float t)
{
    // Needs at least two keys. A key exactly at t starts the segment used: with keys at 0, 1, 2, t
    // = 1 picks 1 to 2. A time before the first key or after the last falls to the first or last
    // segment, where InterpolateKey holds the end value.
    size_t right = 1;
    while (right + 1 < keys.size() && keys[right].time <= t)
        ++right;
    return InterpolateKey(keys[right - 1], keys[right], t);
}

size_t NearestKey(const auto& keys, float t)
{
    // On a tie the earlier key wins, as the comparison is strict. An empty list also gives 0, so
    // callers must have keys before using the index.
    size_t best = 0;
    for (size_t i = 1; i < keys.size(); ++i)
        if (std::fabs(keys[i].time - t) < std::fabs(keys[best].time - t))
            best = i;
    return best;
}

// The keys of [a, b] shifted to start at a; empty when the clamped range is shorter than 0.001.
template<class T> KeyList<T> ExtractRange(const KeyList<T>& keys, float a, float b)
{
    KeyList<T> out;
    if (keys.size() < 2)
        return out;
    const float first = keys.front().time, last = keys.back().time;
    // A range wholly before or after the keys collapses to a single point here and so returns
    // empty.
    const float d = std::clamp(a, first, last);
    const float c = std::clamp(b, first, last);
    if (std::fabs(d - c) < 0.001f)
        return out;
    // Example: keys at 0, 1, 2, 3 and the range 0.5 to 2.5. The ties give e = 0 and f = 2; both
    // ends are interpolated, and as each lies after its nearest key, e becomes 1 and f becomes 3.
    // The loop adds keys 1 and 2, so the result is 0.5, 1, 2, 2.5, shifted to 0, 0.5, 1.5, 2.
    size_t e = NearestKey(keys, d);
    size_t f = NearestKey(keys, c);
    // A key within 0.001 of the start is copied whole, keeping its own slopes, and e steps past it
    // so that the loop below does not add it again.
    if (std::fabs(d - keys[e].time) < 0.001f)
        out.push_back(keys[e++]);
    else
    {
        out.push_back(KeyAt(keys, d));
        if (d > keys[e].time)
            ++e;
    }
    KeyframeTpl<T> lastKey;
    if (std::fabs(c - keys[f].time) < 0.001f)
        lastKey = keys[f];
    else
    {
        lastKey = KeyAt(keys, c);
        if (c > keys[f].time)
            ++f;
    }
    for (size_t i = e; i < f; ++i)
        out.push_back(keys[i]);
    out.push_back(lastKey);
    // The requested a is subtracted, not the clamped d: for a curve whose keys begin at 2, a = 1
    // puts the first key at 1, keeping the gap before it.
    for (KeyframeTpl<T>& key : out)
        key.time -= a;
    return out;
}

// The list must be sorted by time. Only an exactly equal time is refused; index is then left
// unset, so callers must not read it after false.
template<class T> bool InsertKeySorted(KeyList<T>& keys, const KeyframeTpl<T>& key, int& index)
{
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const KeyframeTpl<T>& k, float time) { return k.time < time; });
    if (at != keys.end() && at->time == key.time)
        return false;
    index = int(at - keys.begin());
    keys.insert(at, key);
    return true;
}

// The range copy of one curve, closed with its loop key when asked; false when nothing is copied.
template<class T> bool CopyCurveRange(KeyframeCurve<T>& from, KeyframeCurve<T>& to, float a, float b, bool loop, float sampleRate)
{
    if (from.GetKeyCount() < 2)
        return false;
    KeyList<T> keys = ExtractRange(from.GetKeys(), a, b);
    if (keys.empty())
        return false;
    if (loop)
    {
        // The loop key repeats the first key one sample after the range: 0.5 to 2.5 at 30 samples
        // per second puts it at 2 + 1/30, about 2.033. The slopes set here are replaced by the
        // wrapped smoothing, which needs the loop key already in the list.
        KeyframeTpl<T> loopKey = keys.front();
        loopKey.time = (b - a) + 1.0f / sampleRate;
        loopKey.inSlope = loopKey.outSlope = keys.front().outSlope;
        int index;
        InsertKeySorted(keys, loopKey, index);
        SmoothKeyTangentsWrapped(keys, 0, 0.0f);
        SmoothKeyTangentsWrapped(keys, int(keys.size()) - 1, 0.0f);
        if constexpr (std::is_same_v<T, Quaternionf>)
        {
            // q and -q are the same rotation, but blending components between opposite signs takes
            // the long way round. The copy of the first key is therefore turned to the sign of the
            // key before it, and its slopes are computed again because its value changed.
            KeyframeTpl<Quaternionf>& lastKey = keys.back();
            if (Dot(lastKey.value, keys[keys.size() - 2].value) < 0.0f)
                lastKey.value = -lastKey.value;
            SmoothKeyTangentsWrapped(keys, int(keys.size()) - 1, 0.0f);
        }
    }
    to.Assign(keys.data(), keys.data() + keys.size());
    // The copy holds its end values outside the range, whatever modes the source curve had.
    to.SetPreInfinityInternal(kCurveWrapClamp);
    to.SetPostInfinityInternal(kCurveWrapClamp);
    return true;
}

template<class List> void CopyListRange(List& from, List& to, float a, float b, bool loop, float sampleRate)
{
    // The two lists must be different ones, since push_back can invalidate the iterators of this
    // loop. Copies are appended to what the destination already has, and a curve with nothing in
    // the range adds no record.
    for (auto& record : from)
    {
        typename List::value_type copy;
        if (!CopyCurveRange(record.curve, copy.curve, a, b, loop, sampleRate))
            continue;
        copy.path = record.path;
        copy.hash = record.hash;
        // Only the float records have these fields, so the branch has to be decided at compile
        // time.
        if constexpr (std::is_same_v<typename List::value_type, FloatCurve>)
        {
            copy.attribute = record.attribute;
            copy.classID = record.classID;
            copy.script = record.script;
        }
        to.push_back(copy);
    }
}

// The source's value and slopes at time t (its own key when one lies within 0.000002).
Keyframe SourceKeyAt(const AnimationCurve& source, float t)
{
    const int n = source.GetKeyCount();
    Keyframe key(t, 0.0f);
    if (n == 0)
        return key;
    // A key of the source is returned whole, so differing in and out slopes survive; KeyAt would
    // give both the same slope. Without keys the value is 0, and a single key's value holds at any
    // time.
    for (int i = 0; i < n; ++i)
        if (std::fabs(source.GetKey(i).time - t) < 0.000002f)
            return source.GetKey(i);
    if (n == 1)
    {
        key.value = source.GetKey(0).value;
        return key;
    }
    return KeyAt(source.GetKeys(), t);
}

template<class T> void CombineFloatCurve(const AnimationCurve& source, int component, KeyframeCurve<T>& destination)
{
    using C = CurveComponents<T>;
    // The destination has one pair of infinity modes for all components, and the source of
    // component 0 decides it.
    if (component == 0)
    {
        destination.SetPreInfinityInternal(source.GetPreInfinityInternal());
        destination.SetPostInfinityInternal(source.GetPostInfinityInternal());
    }
    KeyList<T> keys = destination.GetKeys();
    if (keys.empty())
    {
        for (const Keyframe& from : source.GetKeys())
        {
            KeyframeTpl<T> key;
            key.time = from.time;
            C::At(key.value, component) = from.value;
            C::At(key.inSlope, component) = from.inSlope;
            C::At(key.outSlope, component) = from.outSlope;
            keys.push_back(key);
        }
        destination.Assign(keys.data(), keys.data() + keys.size());
        return;
    }
    // First the destination gains a key at each source time it lacks, then the component is
    // written at every key. With destination keys at 0 and 2 and source keys at 0, 1 and 2, a key
    // is added at 1 whose other components are interpolated from the destination.
    for (const Keyframe& from : source.GetKeys())
    {
        const bool present = std::any_of(keys.begin(), keys.end(), [&](const KeyframeTpl<T>& key) {
            return std::fabs(key.time - from.time) < 0.000002f;
        });
        if (present)
            continue;
        // KeyAt needs two keys, so a lone key is repeated instead. The insertion below cannot be
        // refused, since an equal time would have counted as present.
        KeyframeTpl<T> added = keys.size() < 2 ? keys.front() : KeyAt(keys, from.time);
        added.time = from.time;
        int index;
        InsertKeySorted(keys, added, index);
    }
    for (KeyframeTpl<T>& key : keys)
    {
        // Keys that the source does not have get its interpolated value, so each component follows
        // its own curve on the shared times.
        const Keyframe from = SourceKeyAt(source, key.time);
        C::At(key.value, component) = from.value;
        C::At(key.inSlope, component) = from.inSlope;
        C::At(key.outSlope, component) = from.outSlope;
    }
    destination.Assign(keys.data(), keys.data() + keys.size());
}
} // namespace

// The index must name an existing key, as it is not checked here. A curve with fewer than two keys
// has no slope to take and stays unchanged.
void SmoothTangents(AnimationCurve& curve, int index, float weight)
{
    KeyList<float> keys = curve.GetKeys();
    if (keys.size() < 2)
        return;
    SmoothKeyTangents(keys, index, weight);
    curve.Assign(keys.data(), keys.data() + keys.size());
}

void SmoothTangentsQuaternion(AnimationCurveQuat& curve, int index, float weight)
{
    KeyList<Quaternionf> keys = curve.GetKeys();
    if (keys.size() < 2)
        return;
    SmoothKeyTangents(keys, index, weight);
    curve.Assign(keys.data(), keys.data() + keys.size());
}

int AddKeyAutoTangents(AnimationCurve& curve, float time, float value)
{
    KeyList<float> keys = curve.GetKeys();
    int index;
    if (!InsertKeySorted(keys, Keyframe(time, value), index))
        return -1;
    // The neighbours' slopes depended on the interval the new key splits, so they are recomputed
    // too. Adding value 4 at time 1 between (0, 0) and (2, 4) gives index 1 and slopes 4, 2 and 0.
    if (index > 0)
        SmoothKeyTangents(keys, index - 1, 0.0f);
    SmoothKeyTangents(keys, index, 0.0f);
    if (index + 1 < int(keys.size()))
        SmoothKeyTangents(keys, index + 1, 0.0f);
    curve.Assign(keys.data(), keys.data() + keys.size());
    return index;
}

int MoveKey(AnimationCurve& curve, int index, const Keyframe& key)
{
    KeyList<float> keys = curve.GetKeys();
    // The key is taken out first, so the tests below compare the new time with the other keys
    // only. All of this happens on the copy.
    const float oldTime = keys[size_t(index)].time;
    keys.erase(keys.begin() + index);
    Keyframe moved = key;
    const int n = int(keys.size());
    // Strictly between the outer keys, a time within 0.00001 of another key falls back to the old
    // time, while the new value and slopes still apply. With keys at 0, 1, 2, 3, moving key 1 to
    // time 2 keeps it at 1, but moving it to time 3 is refused with -1, as the end times skip this
    // test.
    if (n > 0 && moved.time > keys.front().time && moved.time < keys.back().time)
    {
        // Finds the last remaining key at or before the new time; the keys close enough to collide
        // are that one and those beside it.
        int segment = 0;
        while (segment + 1 < n && keys[size_t(segment + 1)].time <= moved.time)
            ++segment;
        auto near = [&](int i) { return i >= 0 && i < n && std::fabs(keys[size_t(i)].time - moved.time) < 0.00001f; };
        if (near(segment - 1) || near(segment) || near(segment + 1))
            moved.time = oldTime;
    }
    int newIndex;
    if (!InsertKeySorted(keys, moved, newIndex))
        return -1; // another key holds that time: the curve keeps the key where it was
    curve.Assign(keys.data(), keys.data() + keys.size());
    return newIndex;
}

void CopyClipRange(AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopKey)
{
    // The two times may come in either order. The sample rate is used only to place the loop key.
    const float low = std::min(a, b), high = std::max(a, b);
    const float rate = source.GetSampleRate();
    CopyListRange(source.GetRotationCurves(), destination.GetRotationCurves(), low, high, addLoopKey, rate);
    CopyListRange(source.GetPositionCurves(), destination.GetPositionCurves(), low, high, addLoopKey, rate);
    CopyListRange(source.GetScaleCurves(), destination.GetScaleCurves(), low, high, addLoopKey, rate);
    CopyListRange(source.GetFloatCurves(), destination.GetFloatCurves(), low, high, addLoopKey, rate);
}

void CombineFloatCurveIntoVector3Curve(const AnimationCurve& source, int component, AnimationCurveVec3& destination)
{
    CombineFloatCurve(source, component, destination);
}

void CombineFloatCurveIntoQuaternionCurve(const AnimationCurve& source, int component, AnimationCurveQuat& destination)
{
    CombineFloatCurve(source, component, destination);
}

void EnsureQuaternionContinuity(AnimationCurveQuat& curve)
{
    KeyList<Quaternionf> keys = curve.GetKeys();
    if (keys.size() < 2)
        return;
    // Starting from the last key aligns the first key with it, so the signs also agree where a
    // loop wraps round. From there each key is compared with the one before it, after any flip: q,
    // -q, q becomes q, q, q.
    Quaternionf reference = keys.back().value;
    for (KeyframeTpl<Quaternionf>& key : keys)
    {
        if (Dot(key.value, reference) < 0.0f)
            key.value = -key.value;
        reference = key.value;
    }
    // Flipped values make the old slopes wrong, so they are recomputed for all keys, in a second
    // pass because each slope needs its neighbours' final signs. Slopes set by hand are replaced
    // as well.
    for (int i = 0; i < int(keys.size()); ++i)
        SmoothKeyTangents(keys, i, 0.0f);
    curve.Assign(keys.data(), keys.data() + keys.size());
}
