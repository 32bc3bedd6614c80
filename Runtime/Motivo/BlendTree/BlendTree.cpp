/*
 * Turns a blend tree and the current parameter values into a weighted list of clips with a blended
 * duration. Evaluation reads the blend nodes' parameters into the workspace, leaves the output as
 * it is when nothing relevant changed, and otherwise walks the nodes once from the root,
 * multiplying weights down to the leaves. That single pass depends on children having higher
 * indexes than their parents. The workspace carries state between evaluations: parameter slots,
 * last inputs and the identity of the last output. The remaining functions size, create and free
 * the records this needs, from the allocator the caller passes in.
 */
#include "Motivo/BlendTree/BlendTree.h"

#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Values/ValueArray.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace motivo
{
namespace
{
constexpr float kBlendPi = 3.14159265358979f;

// The comparison is exact, with no tolerance. The directional modes use it to treat a child at the
// origin apart, because it has no direction and its length would be a zero divisor.
bool IsOrigin(const Vector2Value& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

float Length(const Vector2Value& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The float slot of the parameter with this ID in the constant; kNoParameterSlot when absent.
uint32_t ParameterSlot(const ValueArrayConstant* constant, uint32_t id)
{
    // The ID leads to an entry of the constant's table, and that entry's m_Index is the position
    // among the float values. Only this slot is kept, so later reads need no search.
    const int32_t entry = FindValueIndexByID(constant, id);
    return entry < 0 ? kNoParameterSlot : constant->m_ValueArray[uint32_t(entry)].m_Index;
}

// A parameter's float by its slot; false when the values do not hold it.
bool ReadBlendParameter(const ValueArray* values, uint32_t slot, float& value)
{
    // When false is returned, value is untouched, so the caller's preset zero stays in place.
    if (!values || slot >= values->m_FloatCount)
        return false;
    value = values->m_FloatValues[slot];
    return true;
}

// Gives weight to the children on either side of x by linear interpolation, assuming thresholds in
// ascending order. With thresholds 0, 1, 3 and x = 1.5, child 0 gets 0 because its upper neighbour
// lies below x, child 1 gets (1.5 - 3) / (1 - 3) = 0.75 and child 2 gets (1.5 - 1) / (3 - 1) =
// 0.25.
void ComputeBlend1dWeights(const Blend1dData& data, float* weights, float x)
{
    const uint32_t n = data.m_ChildThresholdCount;
    const float* t = data.m_ChildThresholdArray.Get();
    if (n == 0 || !t)
        return;
    // Clamping to the outer thresholds gives an input beyond either end the full weight of the end
    // child, instead of extrapolating.
    if (x < t[0])
        x = t[0];
    if (x > t[n - 1])
        x = t[n - 1];
    for (uint32_t i = 0; i < n; ++i)
    {
        float weight;
        if (x < t[i])
        {
            if (i == 0)
                weight = 1.0f;
            else
            {
                const float b = t[i - 1];
                // Equal neighbouring thresholds leave no gap to interpolate over: the weight
                // goes to the child on the other side.
                weight = x < b || t[i] == b ? 0.0f : (x - b) / (t[i] - b);
            }
        }
        else if (i + 1 == n)
            weight = 1.0f;
        else
        {
            // Here x is at or above this threshold, so the weight falls towards the next one. With
            // thresholds 0, 1, 1, 2 and x = 1, child 1 has an equal upper neighbour and gets 0,
            // while child 2 gets (1 - 2) / (1 - 2) = 1.
            const float b = t[i + 1];
            weight = b < x || t[i] == b ? 0.0f : (x - b) / (t[i] - b);
        }
        weights[i] = weight;
    }
}

// Picks the child nearest in direction on each side of the input and expresses the input as a mix
// of those two positions. What the two do not cover goes to the child at the origin, or is shared
// by all children when there is none.
void ComputeSimpleDirectionalWeights(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const Vector2Value* p = data.m_ChildPositionArray.Get();
    if (!weights || n == 0 || !p)
        return;
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // An input at the origin has no direction to compare: the first child at the origin takes
    // everything, and without one all children share equally.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (IsOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    int32_t centre = -1, a = -1, b = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsOrigin(p[i]))
        {
            // A second child at the origin ends the calculation with every weight at zero, unlike
            // the zero input above, where the first such child wins.
            if (centre >= 0)
            {
                for (uint32_t k = 0; k < n; ++k)
                    weights[k] = 0.0f;
                return;
            }
            centre = int32_t(i);
            continue;
        }
        const float length = Length(p[i]);
        const float ux = p[i].x / length, uy = p[i].y / length;
        // Using the child's unit vector makes dot the input's projection on that direction, so
        // children are ranked by angle and not by their distance. The sign of side tells which
        // side of the child the input lies on; a child exactly in line with the input has side 0
        // and competes for b.
        const float dot = ux * x + uy * y;
        const float side = ux * y - uy * x;
        if (side > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                a = int32_t(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            b = int32_t(i);
        }
    }
    // Stays 1 when children were found on one side only, so the whole weight then goes to the
    // centre or the even spread.
    float c = 1.0f;
    if (a >= 0 && b >= 0)
    {
        const Vector2Value pa = p[a], pb = p[b];
        const float det = pa.x * pb.y - pa.y * pb.x;
        float wa, wb;
        if (det == 0.0f)
        {
            // Both on one line through the origin: no triangle to interpolate in; the child
            // nearer the direction takes it all.
            wa = bestA >= bestB ? 1.0f : 0.0f;
            wb = 1.0f - wa;
        }
        else
        {
            // Solves wa * pa + wb * pb = (x, y) by Cramer's rule. With pa = (1, 0), pb = (0, 1)
            // and input (0.25, 0.5), det is 1, wa = 0.25, wb = 0.5 and c = 0.25 is left over.
            wa = (pb.y * x - pb.x * y) / det;
            wb = (pa.x * y - pa.y * x) / det;
        }
        c = 1.0f - wa - wb;
        // The input lies beyond the line joining the two children: they are scaled to sum to 1 and
        // nothing is left for the centre. Input (1, 1) between (1, 0) and (0, 1) gives 1 and 1,
        // then 0.5 and 0.5.
        if (c < 0.0f)
        {
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
            // A remainder above 1 means wa + wb is negative, with the input behind the pair as
            // seen from the origin. Neither child then takes a share of its own.
            c = 0.0f;
        }
        else if (c > 1.0f)
        {
            wa = wb = 0.0f;
            c = 1.0f;
        }
        weights[a] = wa;
        weights[b] = wb;
    }
    // The even spread adds to the weights already set, so the total stays 1. In the example above,
    // without a centre child, 0.25 becomes 0.375 and 0.5 becomes 0.625.
    if (centre >= 0)
        weights[centre] = c;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += c / float(n);
}

// Weighs each child by its angle and magnitude difference from the input, limited by its listed
// neighbours, then normalises. The pair arrays are n by n tables, and the workspace's input vector
// array must hold at least n entries.
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, BlendTreeWorkspace& workspace, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const Vector2Value* p = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const Vector2Value* pairs = data.m_ChildPairVectorArray.Get();
    const float* averages = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    Vector2Value* q = workspace.m_ChildInputVectorArray.Get();
    if (n == 0 || !p || !q)
        return;
    const Vector2Value P{x, y};
    const bool atOrigin = IsOrigin(P);
    const float L = Length(P);
    for (uint32_t j = 0; j < n; ++j)
    {
        const float m = magnitudes ? magnitudes[j] : 0.0f;
        // q holds the signed angle from the child to the input in x and the difference of their
        // magnitudes in y. The angle is 0 when either has no direction, which also avoids a
        // division by zero length.
        if (atOrigin || IsOrigin(p[j]))
            q[j] = {0.0f, L - m};
        else
        {
            float cosine = (P.x * p[j].x + P.y * p[j].y) / (Length(p[j]) * L);
            // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
            cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
            float angle = std::acos(cosine);
            if (p[j].x * y - p[j].y * x < 0.0f)
                angle = -angle;
            q[j] = {angle, L - m};
        }
    }
    float sum = 0.0f;
    for (uint32_t j = 0; j < n; ++j)
    {
        // The starting limit falls with the angle even for a child without neighbours: 1 when
        // aligned, 0.5 at a right angle and 0 when opposite.
        float bound = 1.0f - std::fabs(q[j].x) / kBlendPi;
        const MotionNeighborList* list = neighbours ? &neighbours[j] : nullptr;
        const uint32_t* ks = list ? list->m_NeighborArray.Get() : nullptr;
        const uint32_t count = ks ? list->m_NeighborCount : 0;
        for (uint32_t l = 0; l < count; ++l)
        {
            const uint32_t k = ks[l];
            const uint32_t e = j + k * n;
            const Vector2Value v = pairs ? pairs[e] : Vector2Value();
            const float avg = averages ? averages[e] : 0.0f;
            // g is the pair's angle and h the input's. A pair with a child at the origin has no
            // angle of its own, so g is replaced. If j is that child, h is already 0 and the angle
            // adds nothing to the product; if k is, g equals h.
            float g = v.x, h = q[j].x;
            if (IsOrigin(p[j]))
                g = q[k].x;
            else if (IsOrigin(p[k]))
                g = q[j].x;
            else if (v.x == 0.0f || atOrigin)
                h = g;
            const float denominator = g * g + v.y * v.y;
            const float influence = denominator != 0.0f ? 1.0f - (v.y * avg * q[j].y + g * h) / denominator : 1.0f;
            // Written as a negated test so that a NaN influence also ends at zero. No later
            // neighbour could raise the limit again, so the loop stops.
            if (!(influence > 0.0f))
            {
                bound = 0.0f;
                break;
            }
            if (influence < bound)
                bound = influence;
        }
        weights[j] = bound;
        sum += bound;
    }
    if (sum > 0.0f)
        for (uint32_t j = 0; j < n; ++j)
            weights[j] *= 1.0f / sum;
    else
        for (uint32_t j = 0; j < n; ++j)
            weights[j] = 1.0f / float(n);
}

// Weighs each child by how far the input has moved from it towards each listed neighbour, taking
// the smallest result, then normalises. It uses plain positions, so a child at the origin needs no
// special case. The workspace's input vector array must hold at least n entries.
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, BlendTreeWorkspace& workspace, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const Vector2Value* p = data.m_ChildPositionArray.Get();
    const Vector2Value* pairs = data.m_ChildPairVectorArray.Get();
    const float* averages = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    Vector2Value* d = workspace.m_ChildInputVectorArray.Get();
    if (n == 0 || !p || !d)
        return;
    for (uint32_t i = 0; i < n; ++i)
        d[i] = {x - p[i].x, y - p[i].y};
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        const MotionNeighborList* list = neighbours ? &neighbours[i] : nullptr;
        const uint32_t* ls = list ? list->m_NeighborArray.Get() : nullptr;
        const uint32_t count = ls ? list->m_NeighborCount : 0;
        for (uint32_t k = 0; k < count; ++k)
        {
            const uint32_t l = ls[k];
            if (l == i)
                continue;
            const uint32_t e = i + l * n;
            const Vector2Value v = pairs ? pairs[e] : Vector2Value();
            const float avg = averages ? averages[e] : 0.0f;
            // Falls linearly as the input moves along v. With v = (2, 0), avg = 0.25 and the input
            // at offset (0.5, 0) from child i, o = 1 - 0.25 * 1 = 0.75; at offset (2, 0) it
            // reaches 0. Movement away from the neighbour gives more than 1, which leaves w as it
            // was.
            const float o = 1.0f - avg * (d[i].x * v.x + d[i].y * v.y);
            if (o < 0.0f)
            {
                w = 0.0f;
                break;
            }
            if (o < w)
                w = o;
        }
        weights[i] = w;
        sum += w;
    }
    // No child with any weight (an input outside every region): spread evenly, not 0/0.
    if (sum > 0.0f)
        for (uint32_t i = 0; i < n; ++i)
            weights[i] *= 1.0f / sum;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
}

// The number of weights a node's data gives (its per-child arrays).
uint32_t BlendDataChildCount(const BlendTreeNodeConstant& node)
{
    // The walk compares this count with the workspace size before computing, because the weight
    // functions write one entry per threshold or position, whatever the node's own m_ChildCount
    // says.
    if (node.m_BlendType == kBlend1d)
        return node.m_Blend1dData.IsNull() ? 0 : node.m_Blend1dData->m_ChildThresholdCount;
    return node.m_Blend2dData.IsNull() ? 0 : node.m_Blend2dData->m_ChildPositionCount;
}

// The index must be below the tree's node count. Callers dereference the result untested, so every
// counted entry has to hold a node.
const BlendTreeNodeConstant* NodeAt(const BlendTreeConstant& tree, uint32_t index)
{
    return tree.m_NodeArray[index].Get();
}

// The tree's blend nodes (those with children) and their parameters' slots in the constant.
void FindBlendNodeParameters(const BlendTreeConstant& tree, uint32_t nodeCount, const ValueArrayConstant* constant, BlendTreeWorkspace& workspace)
{
    BlendNodeParameters* nodes = workspace.m_BlendNodeArray.Get();
    uint32_t count = 0;
    for (uint32_t index = 0; index < nodeCount; ++index)
    {
        const BlendTreeNodeConstant& node = *NodeAt(tree, index);
        if (node.IsLeaf() || node.m_ChildCount == 0)
            continue;
        // Cannot run past the array: it has m_Size entries, and nodeCount is limited to that
        // before the call.
        BlendNodeParameters& entry = nodes[count++];
        entry.m_Node = index;
        entry.m_TwoD = node.m_BlendType != kBlend1d;
        entry.m_SlotX = ParameterSlot(constant, node.m_BlendEventID);
        entry.m_SlotY = entry.m_TwoD ? ParameterSlot(constant, node.m_BlendEventYID) : kNoParameterSlot;
    }
    workspace.m_BlendNodeCount = count;
    workspace.m_ParametersTree = &tree;
    workspace.m_ParametersConstant = constant;
}

// Each blend node's parameters into the workspace; true when every one holds the bits (and the
// found flag) it held before. The nodes read are the tree's alone, whatever the weights.
bool ReadTreeParameters(const BlendTreeConstant& tree, uint32_t nodeCount, const BlendTreeInput& input, BlendTreeWorkspace& workspace)
{
    // Slots are looked up again only when the address of the tree or of the constant differs.
    // Contents are not compared, so a change made in place does not refresh them.
    if (workspace.m_ParametersTree != &tree || workspace.m_ParametersConstant != input.m_ValueConstant)
        FindBlendNodeParameters(tree, nodeCount, input.m_ValueConstant, workspace);
    const BlendNodeParameters* nodes = workspace.m_BlendNodeArray.Get();
    Vector2Value* inputs = workspace.m_NodeInputArray.Get();
    bool* found = workspace.m_NodeFoundArray.Get();
    bool same = true;
    for (uint32_t i = 0; i < workspace.m_BlendNodeCount; ++i)
    {
        const BlendNodeParameters& node = nodes[i];
        Vector2Value v{0.0f, 0.0f};
        bool f = ReadBlendParameter(input.m_CurrentValues, node.m_SlotX, v.x);
        if (f && node.m_TwoD)
            f = ReadBlendParameter(input.m_CurrentValues, node.m_SlotY, v.y);
        // The bytes are compared, not the float values: a NaN with unchanged bits counts as the
        // same, while 0 and -0 count as different. The loop goes on after a difference because
        // every node's new input must still be stored for the walk and the next comparison.
        same = same && f == found[node.m_Node] && std::memcmp(&v, &inputs[node.m_Node], sizeof(v)) == 0;
        inputs[node.m_Node] = v;
        found[node.m_Node] = f;
    }
    return same;
}

// The alignment is raised to what the type needs when the caller asks for less. Returns null if
// the allocation fails.
template<class T> T* NewBlendRecord(memory::Allocator& allocator, size_t alignment = 4)
{
    void* memory = allocator.Allocate(sizeof(T), alignment < alignof(T) ? alignof(T) : alignment);
    return memory ? new (memory) T() : nullptr;
}

template<class T> bool AllocateBlendArray(OffsetPtr<T>& link, uint32_t count, memory::Allocator& allocator)
{
    // Cleared before allocating, so after a failure the link is null and the owner's destroy
    // function can still run over it. A count of 0 succeeds with a null link.
    link.Set(nullptr);
    if (count == 0)
        return true;
    T* elements = memory::AllocateArray<T>(allocator, count, 4);
    if (!elements)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        new (&elements[i]) T();
    link.Set(elements);
    return true;
}

template<class T> void FreeBlendArray(OffsetPtr<T>& link, memory::Allocator& allocator)
{
    if (T* elements = link.Get())
        allocator.Deallocate(elements);
    link.Set(nullptr);
}
} // namespace

// An unknown blend type or missing data leaves weights untouched, so the caller sets them
// beforehand. The weights array must have room for every child in the node's data.
void ComputeBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y)
{
    switch (node.m_BlendType)
    {
        case kBlend1d:
            if (const Blend1dData* data = node.m_Blend1dData.Get())
                ComputeBlend1dWeights(*data, weights, x);
            break;
        case kBlend2dSimpleDirectional:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                ComputeSimpleDirectionalWeights(*data, weights, x, y);
            break;
        case kBlend2dFreeformDirectional:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                ComputeFreeformDirectionalWeights(*data, workspace, weights, x, y);
            break;
        case kBlend2dFreeformCartesian:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                ComputeFreeformCartesianWeights(*data, workspace, weights, x, y);
            break;
        default: break;
    }
}

namespace
{
// The walk of EvaluateBlendTree once the output cannot be kept (out of line, so that keeping it
// costs a short call).
[[gnu::noinline]] void WalkBlendTree(const BlendTreeConstant& tree, uint32_t nodeCount, BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                                     const AnimationSet& animationSet, uint32_t indexOffset)
{
    BlendTreeLeafOutput* leaves = output.m_LeafArray.Get();
    // Only the clip ID is reset; in an unused entry the other fields keep their earlier values, so
    // kNoClipID is what marks it as unused.
    for (uint32_t i = 0; i < output.m_MaxBlendCount; ++i)
        leaves[i].m_ClipID = kNoClipID;
    output.m_Duration = 0.0f;
    workspace.m_WrittenAt = workspace.m_Evaluations;
    // An empty tree is not kept: whatever output it writes, the next evaluation writes afresh.
    workspace.m_LastTree = nullptr;
    if (tree.m_NodeCount == 0)
    {
        output.m_Duration = 1.0f;
        return;
    }
    workspace.m_LastTree = &tree;
    workspace.m_LastOutput = &output;
    workspace.m_LastSet = &animationSet;
    workspace.m_LastIndexOffset = indexOffset;
    float* nodeWeights = workspace.m_NodeWeightArray.Get();
    float* childWeights = workspace.m_ChildWeightArray.Get();
    const Vector2Value* inputs = workspace.m_NodeInputArray.Get();
    const bool* found = workspace.m_NodeFoundArray.Get();
    for (uint32_t i = 0; i < nodeCount; ++i)
        nodeWeights[i] = 0.0f;
    // The root is node 0 and carries the full weight; a node that no parent reaches stays at 0.
    if (nodeCount > 0)
        nodeWeights[0] = 1.0f;
    uint32_t rank = 0;
    uint32_t written = 0;
    for (uint32_t index = 0; index < nodeCount; ++index)
    {
        const BlendTreeNodeConstant& node = *NodeAt(tree, index);
        const float weight = nodeWeights[index];
        if (node.IsLeaf())
        {
            // The rank advances for every leaf, even one with no weight, so a leaf's clip slot
            // depends only on its place in the tree. With indexOffset 10, the third leaf uses slot
            // 12 even if the first two are silent.
            const uint32_t slot = indexOffset + rank++;
            if (weight > 0.0f && written < output.m_MaxBlendCount)
            {
                float length = 0.0f;
                if (slot < animationSet.m_ClipCount)
                    if (const ClipMuscleConstant* clip = animationSet.m_ClipArray[slot].m_Clip)
                        length = clip->m_StopTime - clip->m_StartTime;
                // A negative node duration plays the clip in reverse, while its absolute value
                // counts towards the total. Clips of 1 and 2 seconds at weights 0.25 and 0.75 give
                // 1.75. A slot without a clip adds 0, but its leaf is still written.
                const float scaled = length * node.m_Duration;
                BlendTreeLeafOutput& leaf = leaves[written++];
                leaf.m_Weight = weight;
                leaf.m_ClipID = node.m_ClipID;
                leaf.m_Reverse = scaled < 0.0f;
                leaf.m_Mirror = node.m_Mirror;
                leaf.m_CycleOffset = node.m_CycleOffset;
                output.m_Duration += std::fabs(scaled) * weight;
            }
            continue;
        }
        const uint32_t childCount = node.m_ChildCount;
        if (childCount == 0)
            continue;
        // A node whose parameters are missing gives its children nothing (not the weights of
        // the node computed before it).
        for (uint32_t c = 0; c < childCount && c < workspace.m_Size; ++c)
            childWeights[c] = 0.0f;
        // Data with more children than the workspace can hold is not computed, since its weights
        // would overrun the child arrays; the children keep the zeros set above.
        if (found[index] && BlendDataChildCount(node) <= workspace.m_Size)
            ComputeBlendNodeChildWeights(node, workspace, childWeights, inputs[index].x, inputs[index].y);
        const uint32_t* children = node.m_ChildIndices.Get();
        for (uint32_t c = 0; c < childCount && c < workspace.m_Size; ++c)
        {
            const uint32_t child = children[c];
            // Only a child after its parent is accepted, so its weight is final before the loop
            // reaches it. The weight is set, not added.
            if (child > index && child < nodeCount)
                nodeWeights[child] = childWeights[c] * weight;
        }
    }
    // With no leaf written the sum is 0, so a duration of 1 stands in for it.
    if (written == 0)
        output.m_Duration = 1.0f;
}
} // namespace

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                       const AnimationSet& animationSet, uint32_t indexOffset)
{
    // Counts every call, kept or not. After a call, m_WrittenAt equals this count if the output
    // was written and lags behind it if the output was kept.
    ++workspace.m_Evaluations;
    const uint32_t nodeCount = tree.m_NodeCount < workspace.m_Size ? tree.m_NodeCount : workspace.m_Size;
    // Has to run before the test below, even when another condition fails, because it also
    // refreshes the inputs the walk reads. The test goes by address, so the output must still hold
    // what the last walk wrote.
    const bool sameParameters = ReadTreeParameters(tree, nodeCount, input, workspace);
    // The result depends on the parameters read, not on which values held them.
    if (sameParameters && tree.m_NodeCount > 0 && workspace.m_LastTree == &tree && workspace.m_LastOutput == &output &&
        workspace.m_LastSet == &animationSet && workspace.m_LastIndexOffset == indexOffset)
        return;
    WalkBlendTree(tree, nodeCount, output, workspace, animationSet, indexOffset);
}

uint32_t GetLeafCount(const BlendTreeConstant& tree)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        if (NodeAt(tree, i)->IsLeaf())
            ++count;
    return count;
}

// ids needs room for GetLeafCount entries. They are filled in node order, the same order in which
// the walk ranks leaves to find their clip slots.
void FillLeafIDArray(const BlendTreeConstant& tree, uint32_t* ids)
{
    uint32_t at = 0;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        if (NodeAt(tree, i)->IsLeaf())
            ids[at++] = NodeAt(tree, i)->m_ClipID;
}

// Gives the largest number of leaves that can have weight at once, found by adding up counts from
// the leaves to the root.
uint32_t GetMaxBlendCount(const BlendTreeConstant& tree)
{
    if (tree.m_NodeCount == 0)
        return 0;
    // Children lie after their parents: counting from the last node up needs no recursion.
    std::vector<uint32_t> counts(tree.m_NodeCount, 0);
    for (uint32_t index = tree.m_NodeCount; index-- > 0;)
    {
        const BlendTreeNodeConstant& node = *NodeAt(tree, index);
        if (node.IsLeaf())
        {
            counts[index] = 1;
            continue;
        }
        uint32_t count = 0, previous = 0;
        const uint32_t* children = node.m_ChildIndices.Get();
        for (uint32_t c = 0; c < node.m_ChildCount; ++c)
        {
            const uint32_t child = children[c];
            const uint32_t childCount = child > index && child < tree.m_NodeCount ? counts[child] : 0;
            if (node.m_BlendType != kBlend1d)
                count += childCount;
            else
            {
                // In a 1D blend at most two adjacent children have weight, so the largest sum of
                // neighbours counts. Children with 1, 3 and 2 leaves give 1, 4 and then 5. The 2D
                // types can weigh all children and take the full sum.
                if (childCount + previous > count)
                    count = childCount + previous;
                previous = childCount;
            }
        }
        counts[index] = count;
    }
    return counts[0];
}

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment)
{
    return NewBlendRecord<BlendTreeNodeConstant>(allocator, alignment);
}

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = NewBlendRecord<BlendTreeConstant>(allocator);
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 4);
    OffsetPtr<BlendTreeNodeConstant>* nodes = NewBlendRecord<OffsetPtr<BlendTreeNodeConstant>>(allocator);
    if (!tree || !node || !nodes)
        return nullptr;
    node->m_ClipID = clipID;
    // A factor of 1 leaves the clip's own length unscaled in the evaluated duration.
    node->m_Duration = 1.0f;
    nodes->Set(node);
    tree->m_NodeArray.Set(nodes);
    tree->m_NodeCount = 1;
    return tree;
}

// Null is returned both for a count of 0 and for a failed allocation, so the caller has to tell
// them apart by the count.
MotionNeighborList* CreateMotionNeighborListArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    if (count == 0)
        return nullptr;
    MotionNeighborList* lists = memory::AllocateArray<MotionNeighborList>(allocator, count, alignment < 4 ? 4 : alignment);
    if (lists)
        for (uint32_t i = 0; i < count; ++i)
            new (&lists[i]) MotionNeighborList();
    return lists;
}

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return NewBlendRecord<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    if (input)
        allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = NewBlendRecord<BlendTreeOutput>(allocator);
    if (!output)
        return nullptr;
    // A capacity of 0 succeeds without an array. If the allocation fails, only the record itself
    // has to be given back.
    if (!AllocateBlendArray(output->m_LeafArray, capacity, allocator))
    {
        allocator.Deallocate(output);
        return nullptr;
    }
    output->m_MaxBlendCount = capacity;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (!output)
        return;
    FreeBlendArray(output->m_LeafArray, allocator);
    allocator.Deallocate(output);
}

// size limits both the nodes evaluated and the children of a single node, because the per-node and
// per-child arrays share it.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t size, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = NewBlendRecord<BlendTreeWorkspace>(allocator);
    if (!workspace)
        return nullptr;
    // The chain stops at the first failure, so later arrays are never attempted. Destroying the
    // partial workspace relies on their links being null in a new record.
    if (!AllocateBlendArray(workspace->m_NodeWeightArray, size, allocator) || !AllocateBlendArray(workspace->m_ChildWeightArray, size, allocator) ||
        !AllocateBlendArray(workspace->m_ChildInputVectorArray, size, allocator) || !AllocateBlendArray(workspace->m_NodeInputArray, size, allocator) ||
        !AllocateBlendArray(workspace->m_NodeFoundArray, size, allocator) || !AllocateBlendArray(workspace->m_BlendNodeArray, size, allocator))
    {
        DestroyBlendTreeWorkspace(workspace, allocator);
        return nullptr;
    }
    workspace->m_Size = size;
    return workspace;
}

// Accepts null and a partly built workspace. The arrays go first, because their links are stored
// in the record that is freed last.
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    FreeBlendArray(workspace->m_NodeWeightArray, allocator);
    FreeBlendArray(workspace->m_ChildWeightArray, allocator);
    FreeBlendArray(workspace->m_ChildInputVectorArray, allocator);
    FreeBlendArray(workspace->m_NodeInputArray, allocator);
    FreeBlendArray(workspace->m_NodeFoundArray, allocator);
    FreeBlendArray(workspace->m_BlendNodeArray, allocator);
    allocator.Deallocate(workspace);
}
} // namespace motivo
