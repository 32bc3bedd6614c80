#pragma once

// A humanoid rig made in code for the human pose, skeleton and IK tests: a figure standing in
// a T-pose facing +z with its left side at +x, every body bone mapped (but those listed), set
// up from its default global pose. Proportions scale the whole figure, its legs and its arms,
// so that two figures can differ while the same muscles drive both. Node IDs are 1000 + index.
#include <cstdint>
#include <memory>
#include <vector>

namespace motivo
{
namespace memory
{
class ChainedAllocator;
}
struct AvatarConstant;
struct Human;
struct Skeleton;
struct SkeletonPose;
} // namespace motivo

namespace motivo_test
{
struct HumanFigureProportions
{
    float height = 1.0f;
    float legs = 1.0f;
    float arms = 1.0f;
};

struct HumanFigure
{
    explicit HumanFigure(const HumanFigureProportions& proportions = {}, const std::vector<int32_t>& unmapped = {});
    ~HumanFigure();

    std::unique_ptr<motivo::memory::ChainedAllocator> allocator;
    motivo::Skeleton* skeleton = nullptr;
    motivo::SkeletonPose* global = nullptr; // the default global pose
    motivo::Human* human = nullptr;
    // Working poses of the human skeleton.
    motivo::SkeletonPose* poses[3] = {nullptr, nullptr, nullptr};

    int32_t Node(int32_t bone) const;
    // An avatar over the figure: its own root node 0 with the human skeleton's nodes under it
    // (avatar node i + 1 is human node i, same IDs), the default local pose as its poses.
    motivo::AvatarConstant* MakeAvatar();
};
} // namespace motivo_test
