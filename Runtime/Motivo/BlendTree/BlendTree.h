#pragma once

// Blend tree evaluation: the child weights of the four blend types, one forward pass from the
// root that turns parameter values into weighted leaf clips and a blended duration, the
// queries that size the runtime records, and those records.
#include "Motivo/OffsetPtr.h"

#include <cstddef>
#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct AnimationSet;
struct BlendTreeConstant;
struct BlendTreeNodeConstant;
struct MotionNeighborList;
struct ValueArray;
struct ValueArrayConstant;
struct Vector2Value;

struct BlendTreeInput
{
    const ValueArrayConstant* m_ValueConstant = nullptr;
    const ValueArray* m_CurrentValues = nullptr;
};

struct BlendTreeLeafOutput
{
    float m_Weight = 0.0f;
    uint32_t m_ClipID = 0; // 0xFFFFFFFF ends the list
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput
{
    OffsetPtr<BlendTreeLeafOutput> m_LeafArray;
    uint32_t m_MaxBlendCount = 0;
    float m_Duration = 0.0f;
};

// A blend node of a tree and the float slots of its parameters (x, and y for the 2D types) in
// the values, kNoParameterSlot when the value constant has no parameter of that ID.
constexpr uint32_t kNoParameterSlot = 0xFFFFFFFFu;
struct BlendNodeParameters
{
    uint32_t m_Node = 0;
    uint32_t m_SlotX = kNoParameterSlot;
    uint32_t m_SlotY = kNoParameterSlot;
    bool m_TwoD = false;
};

// Scratch of one evaluation, m entries per array (m: the largest node count to be evaluated).
struct BlendTreeWorkspace
{
    uint32_t m_Size = 0;
    OffsetPtr<float> m_NodeWeightArray;
    OffsetPtr<float> m_ChildWeightArray;
    OffsetPtr<Vector2Value> m_ChildInputVectorArray;
    // Each blend node's parameters (x, y) and whether the values held them, as last read.
    OffsetPtr<Vector2Value> m_NodeInputArray;
    OffsetPtr<bool> m_NodeFoundArray;
    // The blend nodes of m_ParametersTree in node order with their parameters' slots in
    // m_ParametersConstant (found once for the pair: both are constants while the workspace lives).
    OffsetPtr<BlendNodeParameters> m_BlendNodeArray;
    uint32_t m_BlendNodeCount = 0;
    const BlendTreeConstant* m_ParametersTree = nullptr;
    const ValueArrayConstant* m_ParametersConstant = nullptr;
    // The last evaluation's tree, output, set and first clip slot: with these and every blend
    // node's parameters the same, the output already holds the result.
    const BlendTreeConstant* m_LastTree = nullptr;
    const BlendTreeOutput* m_LastOutput = nullptr;
    const AnimationSet* m_LastSet = nullptr;
    uint32_t m_LastIndexOffset = 0;
    // Evaluations so far, and the one that last wrote the output (equal: the latest did).
    uint32_t m_Evaluations = 0;
    uint32_t m_WrittenAt = 0;
};

// One weight per child of a blend node at the parameter values (x, y); the freeform types use
// the workspace's input vectors as scratch. Degenerate set-ups give finite weights.
void ComputeBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y);

// The weighted leaves of the tree into output (at most its capacity; the rest are dropped) and
// their blended duration; indexOffset is the first clip slot of the tree's leaves. When the
// workspace's last evaluation had the same tree, output, set and offset, and every blend node's
// parameters read the same (found or not, the same bits), the output is left as that evaluation
// wrote it.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                       const AnimationSet& animationSet, uint32_t indexOffset);

uint32_t GetLeafCount(const BlendTreeConstant& tree);
// The clip IDs of the leaves in node order (GetLeafCount entries).
void FillLeafIDArray(const BlendTreeConstant& tree, uint32_t* ids);
// The most leaves that can carry weight at once; 0 without nodes.
uint32_t GetMaxBlendCount(const BlendTreeConstant& tree);

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator);
BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment);
MotionNeighborList* CreateMotionNeighborListArray(memory::Allocator& allocator, uint32_t count, size_t alignment);

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t size, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);
} // namespace motivo
