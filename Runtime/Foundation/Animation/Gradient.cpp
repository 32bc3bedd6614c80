#include "Foundation/Animation/Gradient.h"

#include <algorithm>
#include <utility>

namespace
{
// Negative and NaN give 0, above 1 gives 1.
float Clamp01(float x)
{
    return x > 0.0F ? (x < 1.0F ? x : 1.0F) : 0.0F;
}

uint8_t ToByte(float x)
{
    return uint8_t(Clamp01(x) * 255.0F + 0.5F);
}

uint16_t ToTime16(float t)
{
    return uint16_t(Clamp01(t) * 65535.0F + 0.5F);
}

// Stable exchange sort: step forward while a pair is in order, else swap it
// and step back one pair.
template <class Time, class Swap>
void GnomeSort(const Time* times, int count, Swap swap)
{
    int i = 0;
    while (i + 1 < count)
    {
        if (times[i] <= times[i + 1])
            ++i;
        else
        {
            swap(i, i + 1);
            if (i > 0)
                --i;
        }
    }
}

// Interpolation weight 0-256 of time t between key times t0 <= t <= t1.
uint32_t Weight(uint32_t t, uint32_t t0, uint32_t t1)
{
    uint32_t span = t1 - t0;
    if (span == 0)
        span = 1;
    return ((t - t0) * 65536U / span) / 256U;
}

uint8_t Blend(uint8_t a, uint8_t b, uint32_t w)
{
    // Signed difference, division by 256 rounding towards minus infinity.
    int delta = (int(b) - int(a)) * int(w);
    return uint8_t(int(a) + (delta >> 8));
}

int ClampCount(int count)
{
    return std::min<int>(count, Gradient::kMaxKeys);
}

// Finds the key pair (i - 1, i) around the 16-bit time q, clamped to the key
// range, and the weight of key i; false when there is no pair.
bool FindKeyPair(const uint16_t* times, int count, uint32_t q, int& index, uint32_t& weight)
{
    if (count < 2)
        return false;
    uint32_t t = std::clamp<uint32_t>(q, times[0], std::max<uint32_t>(times[0], times[count - 1]));
    for (int i = 1; i < count; ++i)
    {
        if (t <= times[i])
        {
            index = i;
            weight = Weight(t, times[i - 1], times[i]);
            return true;
        }
    }
    return false;
}
}

// Two colour keys of key 0's colour at times 0 and 65535.
void Gradient::FillTwoColorKeys()
{
    m_NumColorKeys = 2;
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = 65535;
}

void Gradient::FillTwoAlphaKeys()
{
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = 65535;
}

void Gradient::InitDefaultKeys()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = i < 2 ? ColorRGBA32{255, 255, 255, 255} : ColorRGBA32{0, 0, 0, 0};
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void Gradient::SetColorKeys(const ColorKey* keys, int count)
{
    int n = std::max(0, std::min(count, int(kMaxKeys)));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = ToByte(keys[i].color.r);
        m_Keys[i].g = ToByte(keys[i].color.g);
        m_Keys[i].b = ToByte(keys[i].color.b);
        m_ColorTimes[i] = ToTime16(keys[i].time);
    }
    m_NumColorKeys = uint8_t(n);
    GnomeSort(m_ColorTimes, n, [this](int a, int b) {
        std::swap(m_Keys[a].r, m_Keys[b].r);
        std::swap(m_Keys[a].g, m_Keys[b].g);
        std::swap(m_Keys[a].b, m_Keys[b].b);
        std::swap(m_ColorTimes[a], m_ColorTimes[b]);
    });
    if (n < 2)
        FillTwoColorKeys();
}

void Gradient::SetAlphaKeys(const AlphaKey* keys, int count)
{
    int n = std::max(0, std::min(count, int(kMaxKeys)));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = ToByte(keys[i].alpha);
        m_AlphaTimes[i] = ToTime16(keys[i].time);
    }
    m_NumAlphaKeys = uint8_t(n);
    GnomeSort(m_AlphaTimes, n, [this](int a, int b) {
        std::swap(m_Keys[a].a, m_Keys[b].a);
        std::swap(m_AlphaTimes[a], m_AlphaTimes[b]);
    });
    if (n < 2)
        FillTwoAlphaKeys();
}

void Gradient::SetKeys(const ColorKey* colorKeys, int colorCount, const AlphaKey* alphaKeys, int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

void Gradient::FixKeyCountsAfterRead()
{
    m_NumColorKeys = uint8_t(ClampCount(m_NumColorKeys));
    m_NumAlphaKeys = uint8_t(ClampCount(m_NumAlphaKeys));
    if (m_NumColorKeys < 2)
        FillTwoColorKeys();
    if (m_NumAlphaKeys < 2)
        FillTwoAlphaKeys();
}

ColorRGBA32 Gradient::Evaluate(float time) const
{
    ColorRGBA32 result = {255, 255, 255, 255};
    uint32_t q = ToTime16(time);

    // The colour pass sets all four bytes; the alpha pass then replaces alpha.
    int i;
    uint32_t w;
    if (FindKeyPair(m_ColorTimes, ClampCount(m_NumColorKeys), q, i, w))
    {
        const ColorRGBA32& a = m_Keys[i - 1];
        const ColorRGBA32& b = m_Keys[i];
        result = {Blend(a.r, b.r, w), Blend(a.g, b.g, w), Blend(a.b, b.b, w), Blend(a.a, b.a, w)};
    }
    if (FindKeyPair(m_AlphaTimes, ClampCount(m_NumAlphaKeys), q, i, w))
        result.a = Blend(m_Keys[i - 1].a, m_Keys[i].a, w);
    return result;
}

void Gradient::BuildOptimized(OptimizedGradient& out) const
{
    int colorCount = ClampCount(m_NumColorKeys);
    int alphaCount = ClampCount(m_NumAlphaKeys);
    uint32_t* times = out.times;
    int count = 0;
    for (int i = 0; i < colorCount; ++i)
        times[count++] = m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[count++] = m_AlphaTimes[i];

    // Each later duplicate is replaced by the last entry, which is then checked too.
    for (int i = 0; i < count; ++i)
    {
        for (int j = i + 1; j < count;)
        {
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }
    }

    GnomeSort(times, count, [times](int a, int b) { std::swap(times[a], times[b]); });

    for (int k = 0; k < count; ++k)
        out.colors[k] = Evaluate(float(times[k]) / 65535.0F);
    out.count = uint32_t(count);
    for (int k = 0; k + 1 < count; ++k)
    {
        uint32_t span = times[k + 1] - times[k];
        out.inverseSpans[k + 1] = (1U << 24) / (span == 0 ? 1U : span) + 1U;
    }
}
