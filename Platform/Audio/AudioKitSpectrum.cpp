/*
 * Weights 2 * count samples by the chosen window, runs a real FFT over them and writes count
 * magnitudes, scaled and capped at 1.
 */
#include "Audio/AudioKitOutputs.h"
#include "Audio/AudioKit.h"

#include <kiss_fftr.h>

#include <cmath>
#include <vector>

namespace AudioKit
{
void ComputeSpectrum(const float* samples, int count, int window, float* spectrum)
{
    // The caller must supply twice count samples; the doubling also keeps the size even, as
    // kiss_fftr requires.
    const int size = count * 2;
    std::vector<float> windowed(size);
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < size; ++i)
    {
        const double x = double(i) / double(size - 1);
        double w = 1.0;
        switch (window)
        {
        case kWindowTriangle:
            w = 1.0 - std::fabs(2.0 * x - 1.0);
            break;
        case kWindowHamming:
            w = 0.54 - 0.46 * std::cos(twoPi * x);
            break;
        case kWindowHanning:
            w = 0.5 - 0.5 * std::cos(twoPi * x);
            break;
        case kWindowBlackman:
            w = 0.42 - 0.5 * std::cos(twoPi * x) + 0.08 * std::cos(2.0 * twoPi * x);
            break;
        case kWindowBlackmanHarris:
            w = 0.35875 - 0.48829 * std::cos(twoPi * x) + 0.14128 * std::cos(2.0 * twoPi * x) - 0.01168 * std::cos(3.0 * twoPi * x);
            break;
        default:
            break;
        }
        windowed[i] = float(samples[i] * w);
    }
    kiss_fftr_cfg config = kiss_fftr_alloc(size, 0, nullptr, nullptr);
    // On this path spectrum keeps its previous contents.
    if (!config)
        return;
    std::vector<kiss_fft_cpx> bins(size / 2 + 1);
    kiss_fftr(config, windowed.data(), bins.data());
    kiss_fftr_free(config);
    // The FFT yields count + 1 bins; the last, at half the sample rate, is dropped.
    for (int i = 0; i < count; ++i)
    {
        // Unwindowed, a full-scale sine centred on a bin has magnitude size / 2 = count, so it
        // reads 1; a constant 1 gives 2 and is capped.
        const float magnitude = std::sqrt(bins[i].r * bins[i].r + bins[i].i * bins[i].i) / float(count);
        spectrum[i] = magnitude > 1.0f ? 1.0f : magnitude;
    }
}
} // namespace AudioKit
