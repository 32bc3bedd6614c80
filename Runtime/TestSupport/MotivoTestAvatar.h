#pragma once

// An avatar constant made with the skeleton creators, for the tests of its stored form and of
// the avatar asset: a four-node rig Root, Hips, Hips/Spine, Hips/Spine/Head with two limit
// frames, a three-node human skeleton over Hips, Spine and Head with a left hand, a handle and
// two colliders, the index maps between the two, and a three-node root-motion chain.
#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct AvatarConstant;
} // namespace motivo

namespace motivo_test
{
motivo::AvatarConstant* BuildTestAvatarConstant(motivo::memory::Allocator& allocator);
}
