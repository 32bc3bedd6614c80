#pragma once
// What the audio test files share.
#include <cstdint>
#include <vector>

// The stored audio settings in the order a settings file holds them.
std::vector<uint8_t> StoredAudioSettings(int speakerMode, int dspBufferSize);
