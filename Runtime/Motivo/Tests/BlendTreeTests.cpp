/*
 * Builds small blend trees in memory and checks the child weights, weighted leaves, durations and
 * counts that the blend tree functions give for them. The weight tests hand x and y straight to
 * the weight computation, while the evaluation tests pass them as controller values that nodes
 * look up by ID. Nodes are added to a builder first, then linked to their children by index, and
 * only then gathered into a tree. A second fixture supplies the values, the clips and the output
 * for a run. Builders and fixtures hold the allocators, so they have to stay alive as long as the
 * trees and outputs taken from them.
 */
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Values/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

using namespace motivo;

namespace
{
// The two IDs have to differ from each other and from 999, which one test uses as a parameter that
// no value carries.
constexpr uint32_t kParamX = 11;
constexpr uint32_t kParamY = 12;

// Trees made in code, nodes appended in index order (children after their parents).
struct TreeBuilder
{
    // Constructs a value-initialised T in the builder's allocator. Nothing here deletes it, and
    // the pointer is meant for use only while the builder lives.
    template<class T> T* New()
    {
        return new (allocator.Allocate(sizeof(T), 4)) T();
    }
    // Copies the values into allocator memory and writes count and link together so that they
    // cannot disagree.
    template<class T> void Array(uint32_t& count, OffsetPtr<T>& link, const std::vector<T>& values)
    {
        // The extra byte keeps the request above zero for an empty vector.
        T* elements = static_cast<T*>(allocator.Allocate(values.size() * sizeof(T) + 1, 4));
        for (size_t i = 0; i < values.size(); ++i)
            new (&elements[i]) T(values[i]);
        // An empty list is stored as a null link with count 0, even though a byte was allocated
        // for it.
        link.Set(values.empty() ? nullptr : elements);
        count = uint32_t(values.size());
    }
    // Returns the node's index in the future tree, which is the form in which Children expects its
    // children.
    uint32_t Add(BlendTreeNodeConstant* node)
    {
        nodes.push_back(node);
        return uint32_t(nodes.size() - 1);
    }
    // The duration scales the clip's length, and its sign gives the direction: -1 on a clip of 2
    // seconds is expected to give a reversed leaf and a tree duration of 2.
    uint32_t Leaf(uint32_t clipID, float duration = 1.0f)
    {
        BlendTreeNodeConstant* node = New<BlendTreeNodeConstant>();
        node->m_ClipID = clipID;
        node->m_Duration = duration;
        return Add(node);
    }
    // Threshold i belongs to child i of the list given to Children later. The return value is the
    // node, not its index, so a caller that nests this node has to know its place in the order of
    // creation.
    BlendTreeNodeConstant* Blend1d(uint32_t parameter, const std::vector<float>& thresholds)
    {
        BlendTreeNodeConstant* node = New<BlendTreeNodeConstant>();
        node->m_BlendEventID = parameter;
        Blend1dData* data = New<Blend1dData>();
        Array(data->m_ChildThresholdCount, data->m_ChildThresholdArray, thresholds);
        node->m_Blend1dData.Set(data);
        Add(node);
        return node;
    }
    // Gradient-band pair data: pair (i, k) holds p_k - p_i and 1 / |p_k - p_i|^2; every child's
    // neighbours are all the others.
    BlendTreeNodeConstant* Blend2d(uint32_t type, const std::vector<Vector2Value>& positions, bool neighbours = true)
    {
        BlendTreeNodeConstant* node = New<BlendTreeNodeConstant>();
        node->m_BlendType = type;
        node->m_BlendEventID = kParamX;
        node->m_BlendEventYID = kParamY;
        Blend2dDataConstant* data = New<Blend2dDataConstant>();
        const size_t n = positions.size();
        std::vector<float> magnitudes, inverses(n * n, 0.0f);
        std::vector<Vector2Value> pairs(n * n);
        for (const Vector2Value& p : positions)
            magnitudes.push_back(std::sqrt(p.x * p.x + p.y * p.y));
        for (size_t i = 0; i < n; ++i)
            for (size_t k = 0; k < n; ++k)
            {
                // The vector runs from child i to child k and is stored at i + k * n. With
                // children (0,0) and (1,0), slot 1 (i = 1, k = 0) holds (-1,0) and slot 2 (i = 0,
                // k = 1) holds (1,0).
                const Vector2Value v{positions[k].x - positions[i].x, positions[k].y - positions[i].y};
                pairs[i + k * n] = v;
                const float length2 = v.x * v.x + v.y * v.y;
                // The length is zero when i equals k and when two children share a position;
                // storing 0 there keeps infinity out of the table.
                inverses[i + k * n] = length2 > 0.0f ? 1.0f / length2 : 0.0f;
            }
        Array(data->m_ChildPositionCount, data->m_ChildPositionArray, positions);
        Array(data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray, magnitudes);
        Array(data->m_ChildPairVectorCount, data->m_ChildPairVectorArray, pairs);
        Array(data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray, inverses);
        std::vector<MotionNeighborList> lists(n);
        data->m_ChildNeighborListCount = uint32_t(n);
        MotionNeighborList* stored = CreateMotionNeighborListArray(allocator, uint32_t(n), 4);
        // With neighbours false the loop never runs, so each list stays as it was created.
        for (size_t i = 0; i < n && neighbours; ++i)
        {
            std::vector<uint32_t> others;
            for (size_t k = 0; k < n; ++k)
                if (k != i)
                    others.push_back(uint32_t(k));
            Array(stored[i].m_NeighborCount, stored[i].m_NeighborArray, others);
        }
        data->m_ChildNeighborListArray.Set(stored);
        node->m_Blend2dData.Set(data);
        Add(node);
        return node;
    }
    // The indices are those returned by Add or Leaf, in the order of the node's thresholds or
    // positions.
    void Children(BlendTreeNodeConstant* node, const std::vector<uint32_t>& children)
    {
        Array(node->m_ChildCount, node->m_ChildIndices, children);
    }
    // Takes the nodes added so far: nodes added after this call are not in the returned tree. Each
    // call makes a new link array, but the nodes themselves are shared between the trees.
    BlendTreeConstant* Tree()
    {
        BlendTreeConstant* tree = New<BlendTreeConstant>();
        // Each link gets 8 bytes, and the extra 8 keep the request above zero when there are no
        // nodes.
        OffsetPtr<BlendTreeNodeConstant>* links = static_cast<OffsetPtr<BlendTreeNodeConstant>*>(allocator.Allocate(8 * nodes.size() + 8, 4));
        // The comma operator orders the two halves: the link is constructed before Set is called
        // on it.
        for (size_t i = 0; i < nodes.size(); ++i)
            new (&links[i]) OffsetPtr<BlendTreeNodeConstant>(), links[i].Set(nodes[i]);
        tree->m_NodeArray.Set(nodes.empty() ? nullptr : links);
        tree->m_NodeCount = uint32_t(nodes.size());
        return tree;
    }

    // Declared before the node list, so it is destroyed after it.
    memory::ChainedAllocator allocator{4096};
    // A node's position here is its index in the tree; the pointers do not own the nodes.
    std::vector<BlendTreeNodeConstant*> nodes;
};

std::vector<float> Weights(const BlendTreeNodeConstant& node, float x, float y, size_t n)
{
    memory::ChainedAllocator allocator(4096);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(uint32_t(n), allocator);
    // The -1 fill exposes children whose weight is never written, since no test expects a negative
    // weight.
    std::vector<float> weights(n, -1.0f);
    ComputeBlendNodeChildWeights(node, *workspace, weights.data(), x, y);
    return weights;
}

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // Stops this helper before the loop can index past the shorter vector. The calling test goes
    // on, because an ASSERT returns only from the function it stands in.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "child " << i;
}

// The parameters x and y as controller values, and clips of the given lengths.
struct Evaluation
{
    // Puts x in float slot 0 and y in slot 1, and clip i in slot i of the set. Leaves take the
    // clip slots in leaf order, not by clip ID: in the tests below, leaves 10, 11 and 12 get the
    // lengths of slots 0, 1 and 2.
    explicit Evaluation(const std::vector<float>& clipLengths)
    {
        const uint32_t kinds[] = {kFloatType, kFloatType};
        constant = BuildValueArrayConstant(kinds, 2, allocator);
        constant->m_ValueArray[0].m_ID = kParamX;
        constant->m_ValueArray[1].m_ID = kParamY;
        values = BuildValueArray(*constant, allocator);
        input.m_ValueConstant = constant;
        input.m_CurrentValues = values;
        for (float length : clipLengths)
        {
            ClipMuscleConstant* clip = CreateClipMuscleConstant(allocator);
            clip->m_StopTime = length;
            clips.push_back(clip);
        }
        set.m_ClipCount = uint32_t(clips.size());
        set.m_ClipArray = CreateAnimationSetClips(allocator, set.m_ClipCount, 4);
        for (size_t i = 0; i < clips.size(); ++i)
            set.m_ClipArray[i].m_Clip = clips[i];
    }
    // Allocates a new output and workspace on each call, so nothing carries over between runs
    // except the values. The workspace is sized by the tree's node count, whereas capacity limits
    // the leaves in the output.
    BlendTreeOutput& Run(const BlendTreeConstant& tree, uint32_t capacity, float x, float y = 0.0f)
    {
        values->m_FloatValues[0] = x;
        values->m_FloatValues[1] = y;
        output = CreateBlendTreeOutput(capacity, allocator);
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree.m_NodeCount, allocator);
        EvaluateBlendTree(tree, input, *output, *workspace, set, 0);
        return *output;
    }

    // Declared first, so that it exists before the members whose memory comes from it and outlives
    // them.
    memory::ChainedAllocator allocator{4096};
    ValueArrayConstant* constant;
    ValueArray* values;
    BlendTreeInput input;
    std::vector<ClipMuscleConstant*> clips;
    AnimationSet set;
    BlendTreeOutput* output = nullptr;
};

struct ExpectedLeaf
{
    uint32_t id;
    float weight;
};

// A 1D blend over x at 0, 1 and 2 of the leaves with clip IDs 10, 11 and 12.
const BlendTreeConstant* OverXToThreeLeaves(TreeBuilder& builder)
{
    BlendTreeNodeConstant* overX = builder.Blend1d(kParamX, {0.0f, 1.0f, 2.0f});
    // A braced list is evaluated from left to right, so the leaves get indices 1, 2 and 3 after
    // their parent at 0.
    builder.Children(overX, {builder.Leaf(10), builder.Leaf(11), builder.Leaf(12)});
    return builder.Tree();
}

// The output holds these leaves, then no more, and this duration.
void ExpectLeaves(const BlendTreeOutput& output, const std::vector<ExpectedLeaf>& leaves, float duration)
{
    // Runs over the output's capacity rather than the expected list, so stray leaves after the
    // expected ones are caught. The list must fit that capacity, as expected entries beyond it are
    // not compared.
    for (uint32_t i = 0; i < output.m_MaxBlendCount; ++i)
    {
        const BlendTreeLeafOutput& leaf = output.m_LeafArray[i];
        if (i >= leaves.size())
        {
            EXPECT_EQ(leaf.m_ClipID, kNoClipID) << "leaf " << i;
            continue;
        }
        EXPECT_EQ(leaf.m_ClipID, leaves[i].id) << "leaf " << i;
        EXPECT_FLOAT_EQ(leaf.m_Weight, leaves[i].weight) << "leaf " << i;
    }
    EXPECT_FLOAT_EQ(output.m_Duration, duration);
}
} // namespace

TEST(BlendTreeWeights, OneDimensional)
{
    TreeBuilder builder;
    const BlendTreeNodeConstant* node = builder.Blend1d(kParamX, {0.0f, 1.0f, 2.0f});
    struct Case
    {
        float x;
        std::vector<float> weights;
    };
    // Between two thresholds the weight is shared linearly: at 0.25 the first child gets (1 -
    // 0.25) / (1 - 0) = 0.75. Outside the range, at -3 and 9, the end child gets everything.
    const Case cases[] = {{1.5f, {0, 0.5f, 0.5f}}, {-3.0f, {1, 0, 0}}, {1.0f, {0, 1, 0}}, {0.25f, {0.75f, 0.25f, 0}}, {9.0f, {0, 0, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        ExpectWeights(Weights(*node, c.x, 0.0f, 3), c.weights);
    }
    // Equal neighbouring thresholds: finite weights that still sum to 1.
    const BlendTreeNodeConstant* equal = builder.Blend1d(kParamX, {0.0f, 1.0f, 1.0f, 2.0f});
    // The thresholds 1 and 1 enclose an interval of length zero, where interpolation would divide
    // by zero. The points are the duplicate itself and one on either side; how the two equal
    // children share the weight is left open.
    for (float x : {1.0f, 0.5f, 1.5f})
    {
        const std::vector<float> weights = Weights(*equal, x, 0.0f, 4);
        float sum = 0.0f;
        for (float w : weights)
        {
            EXPECT_TRUE(std::isfinite(w));
            EXPECT_GE(w, 0.0f);
            sum += w;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f) << x;
    }
}

TEST(BlendTreeWeights, SimpleDirectional)
{
    TreeBuilder builder;
    const BlendTreeNodeConstant* cross = builder.Blend2d(kBlend2dSimpleDirectional, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    struct Case
    {
        float x, y;
        std::vector<float> weights;
    };
    // Child 0 is the centre. (0.5, 0.5) lies midway between children 1 and 2, so the centre gets
    // nothing; (2, 0) is past child 1, whose weight stops at 1; (0.25, 0) is a quarter of the way
    // out, which leaves 0.75 for the centre.
    const Case cases[] = {
        {0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
        {2.0f, 0.0f, {0, 1, 0, 0, 0}},
        {0.25f, 0.0f, {0.75f, 0.25f, 0, 0, 0}},
        {0.0f, 0.0f, {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ExpectWeights(Weights(*cross, c.x, c.y, 5), c.weights);
    }
    const BlendTreeNodeConstant* twoCentres = builder.Blend2d(kBlend2dSimpleDirectional, {{0, 0}, {1, 0}, {0, 0}});
    // With two children at the origin the expected weights are all zero, so callers cannot count
    // on a sum of 1 here.
    ExpectWeights(Weights(*twoCentres, 0.5f, 0.5f, 3), {0, 0, 0});
    const BlendTreeNodeConstant* ring = builder.Blend2d(kBlend2dSimpleDirectional, {{1, 0}, {0, 1}, {-1, 0}});
    // At the origin without a centre child no direction is preferred, so the weight is split
    // evenly.
    ExpectWeights(Weights(*ring, 0.0f, 0.0f, 3), {1.0f / 3, 1.0f / 3, 1.0f / 3});
    // Two children on one line through the origin: no NaN, the one nearer the direction wins.
    const BlendTreeNodeConstant* line = builder.Blend2d(kBlend2dSimpleDirectional, {{1, 0}, {-1, 0}});
    // The children's directions are parallel, so their determinant is 1 * 0 - 0 * (-1) = 0 and
    // cannot serve as a divisor. The dot products with (0.5, 0.5) are 0.5 and -0.5, which picks
    // child 0.
    ExpectWeights(Weights(*line, 0.5f, 0.5f, 2), {1, 0});
    ExpectWeights(Weights(*line, -0.5f, -0.5f, 2), {0, 1});
}

TEST(BlendTreeWeights, Freeform)
{
    TreeBuilder builder;
    const BlendTreeNodeConstant* cartesian = builder.Blend2d(kBlend2dFreeformCartesian, {{0, 0}, {1, 0}, {0, 1}});
    ExpectWeights(Weights(*cartesian, 0.0f, 0.0f, 3), {1, 0, 0});
    // Each child keeps its smallest bound, 1 minus its projection towards another child. Child 0
    // gets 1 - 0.5 = 0.5, child 1 also 0.5, and child 2 gets 0 because the point projects fully
    // onto its line to child 0.
    ExpectWeights(Weights(*cartesian, 0.5f, 0.0f, 3), {0.5f, 0.5f, 0});
    // Pair data that leaves every child weightless: even weights, not 0/0.
    BlendTreeNodeConstant* hostile = builder.Blend2d(kBlend2dFreeformCartesian, {{0, 0}, {1, 0}});
    Blend2dDataConstant& data = *hostile->m_Blend2dData;
    // Both children now point along +x with a scale of 10. At (2, 0) child 0 has the bound 1 - 2 *
    // 10 = -19 and child 1 has 1 - 1 * 10 = -9; both clamp to 0, so the sum to normalise by is 0.
    data.m_ChildPairVectorArray[1] = {1, 0};
    data.m_ChildPairVectorArray[2] = {1, 0};
    data.m_ChildPairAvgMagInvArray[1] = 10.0f;
    data.m_ChildPairAvgMagInvArray[2] = 10.0f;
    ExpectWeights(Weights(*hostile, 2.0f, 0.0f, 2), {0.5f, 0.5f});

    // Directional without neighbours: each child's bound 1 - |angle| / pi, normalised.
    const BlendTreeNodeConstant* directional = builder.Blend2d(kBlend2dFreeformDirectional, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, false);
    // The angles are 0, 90, 180 and 90 degrees, so the bounds are 1, 0.5, 0 and 0.5; dividing by
    // their sum of 2 gives the expected weights.
    ExpectWeights(Weights(*directional, 1.0f, 0.0f, 4), {0.5f, 0.25f, 0.0f, 0.25f});
    ExpectWeights(Weights(*directional, 0.0f, 0.0f, 4), {0.25f, 0.25f, 0.25f, 0.25f});
    // With neighbours the weights stay finite and sum to 1.
    const BlendTreeNodeConstant* banded = builder.Blend2d(kBlend2dFreeformDirectional, {{0, 0}, {1, 0}, {0, 2}, {-1, 0}});
    // The points are one between children, one exactly on the child at the origin, where no angle
    // is defined, and one far outside the ring.
    for (Vector2Value p : {Vector2Value{0.3f, 0.4f}, Vector2Value{0, 0}, Vector2Value{-5, 0}})
    {
        float sum = 0.0f;
        for (float w : Weights(*banded, p.x, p.y, 4))
        {
            EXPECT_TRUE(std::isfinite(w));
            sum += w;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
}

TEST(BlendTree, EvaluationGivesWeightedLeavesAndDuration)
{
    {
        TreeBuilder builder;
        // A lone leaf is the root, so it gets the full weight of 1.
        builder.Leaf(0, -1.0f);
        Evaluation run({2.0f});
        const BlendTreeOutput& output = run.Run(*builder.Tree(), 2, 0.0f);
        EXPECT_EQ(output.m_LeafArray[0].m_Weight, 1.0f);
        EXPECT_EQ(output.m_LeafArray[0].m_ClipID, 0u);
        EXPECT_TRUE(output.m_LeafArray[0].m_Reverse);
        EXPECT_EQ(output.m_LeafArray[1].m_ClipID, kNoClipID);
        EXPECT_FLOAT_EQ(output.m_Duration, 2.0f);
    }
    {
        TreeBuilder empty;
        Evaluation run({});
        // With no nodes there is nothing to weigh, and the duration falls back to 1 rather than 0.
        EXPECT_EQ(run.Run(*empty.Tree(), 2, 0.0f).m_Duration, 1.0f);
        EXPECT_EQ(run.output->m_LeafArray[0].m_ClipID, kNoClipID);
    }
    // 1D root over a leaf and a 1D node whose parameter is missing: the inner node's children
    // get nothing, even though the root computed weights just before.
    TreeBuilder builder;
    BlendTreeNodeConstant* root = builder.Blend1d(kParamX, {0.0f, 1.0f});
    const uint32_t leaf = builder.Leaf(100, 1.0f);
    BlendTreeNodeConstant* inner = builder.Blend1d(999, {0.0f, 1.0f});
    // The literal 2 is the inner node's index: root is 0, leaf is 1, and the inner node was added
    // third. Adding a node before it would break this link.
    builder.Children(root, {leaf, 2});
    builder.Children(inner, {builder.Leaf(101, 1.0f), builder.Leaf(102, 1.0f)});
    const BlendTreeConstant* tree = builder.Tree();
    Evaluation run({1.0f, 3.0f, 5.0f});
    // At x = 0.25 the leaf gets 0.75 and the inner node 0.25. The inner share is lost, not handed
    // to the leaf, so the duration is 0.75 * 1 second.
    const BlendTreeOutput& output = run.Run(*tree, 4, 0.25f);
    EXPECT_EQ(output.m_LeafArray[0].m_ClipID, 100u);
    EXPECT_FLOAT_EQ(output.m_LeafArray[0].m_Weight, 0.75f);
    EXPECT_EQ(output.m_LeafArray[1].m_ClipID, kNoClipID);
    EXPECT_FLOAT_EQ(output.m_Duration, 0.75f);
    // All leaves weightless: duration 1.
    Evaluation far({1.0f, 3.0f, 5.0f});
    // At x = 1 the whole weight goes to the inner node, which passes none of it on.
    EXPECT_EQ(far.Run(*tree, 4, 1.0f).m_Duration, 1.0f);
    EXPECT_EQ(far.output->m_LeafArray[0].m_ClipID, kNoClipID);

    EXPECT_EQ(GetLeafCount(*tree), 3u);
    // FillLeafIDArray is given no length, so the array has to hold as many entries as GetLeafCount
    // reports: three leaves out of five nodes.
    uint32_t ids[3] = {};
    FillLeafIDArray(*tree, ids);
    EXPECT_EQ(ids[0], 100u);
    EXPECT_EQ(ids[2], 102u);
}

TEST(BlendTree, LeavesBeyondTheOutputCapacityAreDropped)
{
    TreeBuilder builder;
    BlendTreeNodeConstant* root = builder.Blend2d(kBlend2dSimpleDirectional, {{1, 0}, {0, 1}, {-1, 0}});
    builder.Children(root, {builder.Leaf(0), builder.Leaf(1), builder.Leaf(2)});
    Evaluation run({1.0f, 1.0f, 1.0f});
    // At the origin with no centre child every child weighs 1/3: three leaves, room for two.
    const BlendTreeOutput& output = run.Run(*builder.Tree(), 2, 0.0f, 0.0f);
    // The leaves that come first in the tree are the ones kept.
    EXPECT_EQ(output.m_LeafArray[0].m_ClipID, 0u);
    EXPECT_EQ(output.m_LeafArray[1].m_ClipID, 1u);
    // Only the kept leaves count, and their weights are not scaled back up: 1/3 + 1/3 of one
    // second each.
    EXPECT_NEAR(output.m_Duration, 2.0f / 3.0f, 1e-6f);
}

TEST(BlendTree, MaxBlendCountsAndTheOneClipTree)
{
    struct Case
    {
        const char* what;
        uint32_t expected;
    };
    // Nodes are appended in call order: the parent first, then its leaves one by one (the
    // order in which a call's arguments are evaluated is the compiler's).
    TreeBuilder oneD;
    BlendTreeNodeConstant* oneDRoot = oneD.Blend1d(kParamX, {0, 1, 2});
    const uint32_t oneDLeaves[] = {oneD.Leaf(0), oneD.Leaf(1), oneD.Leaf(2)};
    oneD.Children(oneDRoot, {oneDLeaves[0], oneDLeaves[1], oneDLeaves[2]});
    TreeBuilder twoD;
    BlendTreeNodeConstant* twoDRoot = twoD.Blend2d(kBlend2dFreeformCartesian, {{0, 0}, {1, 0}, {0, 1}});
    const uint32_t twoDLeaves[] = {twoD.Leaf(0), twoD.Leaf(1), twoD.Leaf(2)};
    twoD.Children(twoDRoot, {twoDLeaves[0], twoDLeaves[1], twoDLeaves[2]});
    TreeBuilder nested;
    BlendTreeNodeConstant* root = nested.Blend1d(kParamX, {0, 1});
    const uint32_t leaf = nested.Leaf(0);
    BlendTreeNodeConstant* inner = nested.Blend2d(kBlend2dFreeformCartesian, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // The inner node is the third one added, hence index 2.
    nested.Children(root, {leaf, 2});
    const uint32_t innerLeaves[] = {nested.Leaf(1), nested.Leaf(2), nested.Leaf(3), nested.Leaf(4)};
    nested.Children(inner, {innerLeaves[0], innerLeaves[1], innerLeaves[2], innerLeaves[3]});
    TreeBuilder empty;
    // At most two neighbouring children of a 1D node have weight at once, whereas all children of
    // a freeform 2D node may. In the nested tree the root's pair therefore adds 1 for the leaf and
    // 4 for the inner node.
    EXPECT_EQ(GetMaxBlendCount(*oneD.Tree()), 2u);
    EXPECT_EQ(GetMaxBlendCount(*twoD.Tree()), 3u);
    EXPECT_EQ(GetMaxBlendCount(*nested.Tree()), 5u);
    EXPECT_EQ(GetMaxBlendCount(*empty.Tree()), 0u);

    memory::ChainedAllocator allocator(4096);
    const BlendTreeConstant* single = CreateSingleClipBlendTree(77, allocator);
    // An ASSERT, because the next line reads the first node.
    ASSERT_EQ(single->m_NodeCount, 1u);
    const BlendTreeNodeConstant& node = *single->m_NodeArray[0];
    EXPECT_EQ(node.m_ClipID, 77u);
    EXPECT_EQ(node.m_Duration, 1.0f);
    EXPECT_EQ(node.m_ChildCount, 0u);
    EXPECT_EQ(node.m_BlendEventID, kNoBlendEventID);
    EXPECT_EQ(GetMaxBlendCount(*single), 1u);
}

// One workspace and output evaluated again and again, as a state machine does step after step:
// each evaluation gives its own tree's leaves at its own parameters, whatever came before.
TEST(BlendTree, RepeatedEvaluationsFollowTheParametersTheValuesAndTheTree)
{
    TreeBuilder first;
    const BlendTreeConstant* treeX = OverXToThreeLeaves(first);
    TreeBuilder second;
    BlendTreeNodeConstant* overY = second.Blend1d(kParamY, {0.0f, 1.0f});
    second.Children(overY, {second.Leaf(20), second.Leaf(21)});
    const BlendTreeConstant* treeY = second.Tree();
    TreeBuilder none;
    const BlendTreeConstant* empty = none.Tree();

    // Clip slots 0, 1 and 2 last 1, 2 and 4 seconds.
    Evaluation run({1.0f, 2.0f, 4.0f});
    // Shares the constant with the run's own values, so x is in slot 0 of both arrays and only the
    // pointer in the input tells them apart.
    ValueArray* otherValues = BuildValueArray(*run.constant, run.allocator);
    otherValues->m_FloatValues[0] = 0.25f;
    BlendTreeOutput* output = CreateBlendTreeOutput(3, run.allocator);
    // Four nodes are the most in these trees: one root and three leaves.
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(4, run.allocator);
    struct Step
    {
        const char* what;
        const BlendTreeConstant* tree;
        float x, y;
        bool otherValues;
        std::vector<ExpectedLeaf> leaves;
        float duration;
    };
    // The order matters, because the workspace and output carry over: most steps change one thing,
    // such as x, the tree or the values array, so a result kept from the step before would show.
    // Leaves of zero weight take no output slot, so at x = 1.5 leaf 11 comes first. Leaves 20 and
    // 21 use clip slots 0 and 1, giving 0.75 * 1 + 0.25 * 2 = 1.25.
    const Step steps[] = {
        {"x between the first two", treeX, 0.5f, 0.0f, false, {{10, 0.5f}, {11, 0.5f}}, 0.5f * 1.0f + 0.5f * 2.0f},
        {"the same again", treeX, 0.5f, 0.0f, false, {{10, 0.5f}, {11, 0.5f}}, 1.5f},
        {"x moved on", treeX, 1.5f, 0.0f, false, {{11, 0.5f}, {12, 0.5f}}, 0.5f * 2.0f + 0.5f * 4.0f},
        {"another tree, x held", treeY, 1.5f, 0.25f, false, {{20, 0.75f}, {21, 0.25f}}, 0.75f * 1.0f + 0.25f * 2.0f},
        {"an empty tree", empty, 1.5f, 0.25f, false, {}, 1.0f},
        {"the first tree back", treeX, 1.5f, 0.25f, false, {{11, 0.5f}, {12, 0.5f}}, 3.0f},
        {"other values, x 0.25 there", treeX, 1.5f, 0.25f, true, {{10, 0.75f}, {11, 0.25f}}, 0.75f * 1.0f + 0.25f * 2.0f},
        {"the first values back", treeX, 1.5f, 0.25f, false, {{11, 0.5f}, {12, 0.5f}}, 3.0f},
        {"an empty tree again", empty, 1.5f, 0.25f, false, {}, 1.0f},
        {"the first tree right after it", treeX, 1.5f, 0.25f, false, {{11, 0.5f}, {12, 0.5f}}, 3.0f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Written even when the other array is in use: the run's x is then 1.5 and the other's
        // 0.25, so reading the wrong array gives different leaves.
        run.values->m_FloatValues[0] = step.x;
        run.values->m_FloatValues[1] = step.y;
        run.input.m_CurrentValues = step.otherValues ? otherValues : run.values;
        EvaluateBlendTree(*step.tree, run.input, *output, *workspace, run.set, 0);
        ExpectLeaves(*output, step.leaves, step.duration);
    }
}

// One workspace through trees and value constants that hold the parameters at other slots (or
// not at all): each evaluation reads the parameters where its own constant puts them.
TEST(BlendTree, ParametersAreReadWhereEachValueConstantHoldsThem)
{
    TreeBuilder first;
    const BlendTreeConstant* treeX = OverXToThreeLeaves(first);
    TreeBuilder second;
    BlendTreeNodeConstant* cross = second.Blend2d(kBlend2dSimpleDirectional, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    second.Children(cross, {second.Leaf(20), second.Leaf(21), second.Leaf(22), second.Leaf(23), second.Leaf(24)});
    const BlendTreeConstant* treeXY = second.Tree();

    // Clip slots 0 ... 4 last 1, 2, 4, 8 and 16 seconds.
    Evaluation run({1.0f, 2.0f, 4.0f, 8.0f, 16.0f});
    // The run's constant holds x then y; swapped holds y then x; onlyY holds y alone.
    const uint32_t kinds[] = {kFloatType, kFloatType};
    ValueArrayConstant* swapped = BuildValueArrayConstant(kinds, 2, run.allocator);
    swapped->m_ValueArray[0].m_ID = kParamY;
    swapped->m_ValueArray[1].m_ID = kParamX;
    // The count of 1 makes only the first kind count, so this constant has a single float.
    ValueArrayConstant* onlyY = BuildValueArrayConstant(kinds, 1, run.allocator);
    onlyY->m_ValueArray[0].m_ID = kParamY;
    ValueArray* swappedValues = BuildValueArray(*swapped, run.allocator);
    ValueArray* onlyYValues = BuildValueArray(*onlyY, run.allocator);
    BlendTreeOutput* output = CreateBlendTreeOutput(5, run.allocator);
    // Sized for the larger tree: a root and five leaves.
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(6, run.allocator);
    struct Step
    {
        const char* what;
        const BlendTreeConstant* tree;
        const ValueArrayConstant* constant;
        ValueArray* values;
        float first, second; // the values' floats 0 and 1
        std::vector<ExpectedLeaf> leaves;
        float duration;
    };
    // In the swapped step with floats 0.25 and 0, slot 0 is y, so the point is (0, 0.25). The
    // centre gets 0.75 and leaf 22 gets 0.25; its clip slot 2 lasts 4 seconds, so the duration is
    // 0.75 + 1 = 1.75. A 2D node that finds only one of its parameters yields no leaves, and the
    // duration is then 1.
    const Step steps[] = {
        {"x 0.5", treeX, run.constant, run.values, 0.5f, 0.25f, {{10, 0.5f}, {11, 0.5f}}, 0.5f * 1.0f + 0.5f * 2.0f},
        {"x 1.5 in the second slot", treeX, swapped, swappedValues, 0.25f, 1.5f, {{11, 0.5f}, {12, 0.5f}}, 0.5f * 2.0f + 0.5f * 4.0f},
        {"no x", treeX, onlyY, onlyYValues, 0.25f, 0.0f, {}, 1.0f},
        {"(0.25, 0)", treeXY, run.constant, run.values, 0.25f, 0.0f, {{20, 0.75f}, {21, 0.25f}}, 0.75f * 1.0f + 0.25f * 2.0f},
        {"(0, 0.25), swapped", treeXY, swapped, swappedValues, 0.25f, 0.0f, {{20, 0.75f}, {22, 0.25f}}, 0.75f * 1.0f + 0.25f * 4.0f},
        {"y without x", treeXY, onlyY, onlyYValues, 0.25f, 0.0f, {}, 1.0f},
        {"x 1.5 in the first slot", treeX, run.constant, run.values, 1.5f, 0.0f, {{11, 0.5f}, {12, 0.5f}}, 3.0f},
        {"(0, 0.25) right after the 1D tree", treeXY, run.constant, run.values, 0.0f, 0.25f, {{20, 0.75f}, {22, 0.25f}}, 1.75f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.values->m_FloatValues[0] = step.first;
        // The values that hold y alone have one float, so slot 1 must not be written for them.
        if (step.values->m_FloatCount > 1)
            step.values->m_FloatValues[1] = step.second;
        // The constant and the values have to change together, because the constant says which
        // slot of the values belongs to which ID.
        run.input.m_ValueConstant = step.constant;
        run.input.m_CurrentValues = step.values;
        EvaluateBlendTree(*step.tree, run.input, *output, *workspace, run.set, 0);
        ExpectLeaves(*output, step.leaves, step.duration);
    }
}
