#pragma once

// Animator clips for the binding tests: a clip written to a serialized file with its generic
// bindings and read back as a level reads it, whose muscle clip then gets its curve counts and
// constant values (streamed curves first, then dense, then constant).
#include "AnimationBinding/AnimationBinding.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AnimationClip;
class Transform;
class AnimatorController;
class Avatar;
namespace motivo
{
struct ControllerConstant;
namespace memory
{
class ChainedAllocator;
}
}

namespace animator_test
{
// An active game object with only a transform, under parent when given.
Transform* MakeTransform(const char* name, Transform* parent);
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

// The stored controller: its name, the declared constant size and the constant's bytes, the
// names behind its IDs, and clips at the given local IDs of its file.
std::vector<uint8_t> ControllerData(const char* name, motivo::ControllerConstant* constant, const std::map<uint32_t, std::string>& tos,
                                    const std::vector<int32_t>& clipIDs, uint32_t declaredSize = 4096);
// Writes the controller at local ID 1 and the clips at 2, 3, ... to the file and reads it back as
// a level does; each clip then announces its curves as a changed clip does. Null (with a test
// failure) when no controller reads back.
AnimatorController* LoadController(const std::vector<uint8_t>& controllerData, const std::vector<ClipSpec>& clips, const std::string& path,
                                   std::vector<AnimationClip*>* loadedClips = nullptr);
// A generic avatar named avatarName over a chain of three nodes named root (node 0), first (at
// height firstY above the root, path "first") and second (secondY above that, "first/second");
// its constant in allocator.
Avatar* MakeChainRig(const char* avatarName, const char* root, const char* first, const char* second, float firstY, float secondY,
                     motivo::memory::ChainedAllocator& allocator);
} // namespace animator_test
