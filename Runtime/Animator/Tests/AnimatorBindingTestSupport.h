#pragma once

// Animator clips for the binding tests: a clip written to a serialized file with its generic
// bindings and read back as a level reads it, whose muscle clip then gets its curve counts and
// constant values (streamed curves first, then dense, then constant).
#include "AnimationBinding/AnimationBinding.h"

#include <cstdint>
#include <string>
#include <vector>

class AnimationClip;

namespace animator_test
{
// zlib's CRC-32 of the text, independent of the engine's own.
uint32_t Crc(const char* text);
GenericBinding TransformCurve(uint32_t path, uint32_t attribute);
GenericBinding FieldCurve(uint32_t path, int classID, uint32_t attribute);

struct ClipSpec
{
    std::vector<GenericBinding> bindings;
    uint32_t streamedCurves = 0;
    uint32_t denseCurves = 0;
    std::vector<float> constants;   // of the curves after the streamed and dense ones
};

// Null (with a test failure) when the clip does not read back.
AnimationClip* MakeAnimatorClip(const ClipSpec& spec, const std::string& file);
// The stored object of such a clip, for a file of one's own, and what a clip read from it
// needs afterwards (null with a test failure when it has no muscle clip).
std::vector<uint8_t> AnimatorClipData(const ClipSpec& spec, const std::string& name);
AnimationClip* FinishAnimatorClip(AnimationClip* clip, const ClipSpec& spec);
} // namespace animator_test
