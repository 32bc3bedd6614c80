/*
 * Encodes key frames into the word stream of a streamed clip, evaluates the same frames directly
 * as a reference, and assembles a clip from streamed, dense and constant data. The evaluation
 * works on the frames rather than on the encoded words, so it gives an independent value to
 * compare with. The clip points into buffers that its TestClip owns.
 */
#include "TestSupport/MotivoTestClips.h"

#include <cstring>

namespace motivo_test
{
namespace
{
uint32_t FloatWord(float value)
{
    // Keeps the bit pattern: 1.0f becomes 0x3F800000, not 1.
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

template<class T> std::unique_ptr<T[]> ExactCopy(const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    // Allocated by element count, as a vector's own buffer may have spare capacity that would hide
    // a read past the end.
    std::unique_ptr<T[]> copy(new T[values.size()]);
    std::memcpy(copy.get(), values.data(), values.size() * sizeof(T));
    return copy;
}
} // namespace

std::vector<uint32_t> WriteKeyStream(const std::vector<StreamFrame>& frames)
{
    std::vector<uint32_t> words;
    for (const StreamFrame& frame : frames)
    {
        words.push_back(FloatWord(frame.time));
        // A frame with two keys takes 2 + 2 * 5 = 12 words; one without keys still takes 2.
        words.push_back(uint32_t(frame.keys.size()));
        for (const StreamKey& key : frame.keys)
        {
            words.push_back(key.curve);
            for (float c : key.c)
                words.push_back(FloatWord(c));
        }
    }
    return words;
}

float StreamValue(const std::vector<StreamFrame>& frames, uint32_t curve, float time)
{
    float value = 0.0f;
    for (const StreamFrame& frame : frames)
    {
        // Stops at the first later frame, so the frames must be in ascending time.
        if (!(frame.time <= time))
            break;
        for (const StreamKey& key : frame.keys)
            if (key.curve == curve)
            {
                // The cubic runs on the time since its own frame, in double precision until the
                // final rounding. With c = {0, 0, 2, 1} at time 1, asking for 1.5 gives u = 0.5
                // and the value 2.
                const double u = double(time) - double(frame.time);
                value = float(((double(key.c[0]) * u + key.c[1]) * u + key.c[2]) * u + key.c[3]);
            }
    }
    return value;
}

TestClip::TestClip(const std::vector<uint32_t>& stream, uint32_t streamedCurves, const DenseSpec& dense, const std::vector<float>& constants)
    : m_Stream(ExactCopy(stream)), m_Samples(ExactCopy(dense.samples)), m_Constants(ExactCopy(constants))
{
    // Sizes are in elements, not bytes. An empty input gives size 0 with a null pointer.
    m_Clip.m_StreamedClip.dataSize = uint32_t(stream.size());
    m_Clip.m_StreamedClip.data.Set(m_Stream.get());
    m_Clip.m_StreamedClip.curveCount = streamedCurves;
    m_Clip.m_DenseClip.m_FrameCount = dense.frameCount;
    m_Clip.m_DenseClip.m_CurveCount = dense.curveCount;
    m_Clip.m_DenseClip.m_SampleRate = dense.sampleRate;
    m_Clip.m_DenseClip.m_BeginTime = dense.beginTime;
    m_Clip.m_DenseClip.m_SampleArraySize = uint32_t(dense.samples.size());
    m_Clip.m_DenseClip.m_SampleArray.Set(m_Samples.get());
    m_Clip.m_ConstantClip.dataSize = uint32_t(constants.size());
    m_Clip.m_ConstantClip.data.Set(m_Constants.get());
}
} // namespace motivo_test
