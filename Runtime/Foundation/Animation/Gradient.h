#pragma once

#include "Foundation/Math/Color.h"

#include <cstdint>

// Table built from a gradient for fast evaluation: the distinct key times in
// ascending order, the colour at each, and 2^24 / span + 1 for each span
// (entry i + 1 for the span from time i to time i + 1; entry 0 unused).
struct OptimizedGradient
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    uint32_t inverseSpans[16];
    uint32_t count;
};

// Maps a time in [0, 1] to a packed colour through 2-8 colour keys and 2-8 alpha
// keys held in 8-bit channels and 16-bit times (0-65535 for 0-1). Colour key i
// uses the r, g, b bytes of m_Keys[i]; alpha key i its a byte. Keys of each kind
// are kept sorted by time. Stored as "GradientNEW".
class Gradient
{
public:
    enum { kMaxKeys = 8 };

    // Key setting input: colour (its alpha is ignored) and time.
    struct ColorKey
    {
        ColorRGBAf color;
        float time;
    };
    struct AlphaKey
    {
        float alpha;
        float time;
    };

    // Two opaque white keys of each kind at times 0 and 65535.
    Gradient() { InitDefaultKeys(); }
    void InitDefaultKeys();

    // At most 8 keys are used; fewer than 2 leave two keys of the first one's value
    // at times 0 and 65535. Keys are sorted by time (equal times keep their order).
    void SetColorKeys(const ColorKey* keys, int count);
    void SetAlphaKeys(const AlphaKey* keys, int count);
    void SetKeys(const ColorKey* colorKeys, int colorCount, const AlphaKey* alphaKeys, int alphaCount);

    // Repairs key counts read from a stored record: above 8 becomes 8, below 2
    // becomes two keys at times 0 and 65535 with key 0's value.
    void FixKeyCountsAfterRead();

    // Time clamped to [0, 1] (NaN gives 0), evaluated in 8-bit fixed point.
    ColorRGBA32 Evaluate(float time) const;
    void BuildOptimized(OptimizedGradient& out) const;

    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }

    // Stored form: eight keys, eight colour times, eight alpha times, the two
    // counts, then alignment. Counts read are repaired as FixKeyCountsAfterRead says.
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kKeys[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
        static const char* const kColorTimes[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
        static const char* const kAlphaTimes[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_Keys[i], kKeys[i], 1);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_ColorTimes[i], kColorTimes[i], 1);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_AlphaTimes[i], kAlphaTimes[i], 1);
        transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", 1);
        transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", 1);
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            FixKeyCountsAfterRead();
    }

private:
    void FillTwoColorKeys();
    void FillTwoAlphaKeys();

public:
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

static_assert(sizeof(Gradient) == 66, "the gradient record is 66 packed bytes");
static_assert(sizeof(Gradient::ColorKey) == 20 && sizeof(Gradient::AlphaKey) == 8, "key layouts are shared with scripts");
