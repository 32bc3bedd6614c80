#pragma once

// Clips made in code for the runtime's tests and benchmark: a writer of key streams and a clip
// whose arrays are heap buffers of exactly their stored size, so that the sanitizer build sees
// any read past them.
#include "Motivo/Clip/ClipMuscle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace motivo_test
{
struct StreamKey
{
    uint32_t curve;
    float c[4]; // cubic coefficient first
};

struct StreamFrame
{
    float time;
    std::vector<StreamKey> keys;
};

// The words of a key stream: per frame its time, its key count and five words per key.
std::vector<uint32_t> WriteKeyStream(const std::vector<StreamFrame>& frames);

// What the stream gives curve `curve` at `time` by the definition: the cubic of the last frame
// at or before the time that keys the curve, 0 before its first key.
float StreamValue(const std::vector<StreamFrame>& frames, uint32_t curve, float time);

struct DenseSpec
{
    int32_t frameCount = 0;
    uint32_t curveCount = 0;
    float sampleRate = 30.0f;
    float beginTime = 0.0f;
    std::vector<float> samples;
};

class TestClip
{
public:
    TestClip(const std::vector<uint32_t>& stream, uint32_t streamedCurves, const DenseSpec& dense, const std::vector<float>& constants);
    TestClip(const TestClip&) = delete;
    TestClip& operator=(const TestClip&) = delete;

    motivo::Clip& Get() { return m_Clip; }

private:
    std::unique_ptr<uint32_t[]> m_Stream;
    std::unique_ptr<float[]> m_Samples;
    std::unique_ptr<float[]> m_Constants;
    motivo::Clip m_Clip;
};
} // namespace motivo_test
