/*
 * Checks the muscle curve name table, then the sizing of an animation set and of the memories made
 * from it. The set test builds a small controller by hand, record by record in a chained
 * allocator, and creates the set and its memories from a second allocator. Clips go into the set's
 * slots after its creation but before the memories are made, because the memories are sized from
 * the clips found there. Memories are destroyed before their set, and the same controller is then
 * given a wider blend tree and measured again.
 */
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Values/ValueArray.h"

#include "TestSupport/MotivoTestClips.h"
#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

using namespace motivo;
using motivo_test::NameChecksum;

namespace
{
// The record is constructed in the allocator's memory with its fields at their defaults, so a test
// sets just those it needs. Nothing here runs its destructor.
template<class T> T* NewRecord(memory::Allocator& allocator)
{
    return new (allocator.Allocate(sizeof(T), 4)) T();
}

template<class T> OffsetPtr<T>* Links(memory::Allocator& allocator, std::initializer_list<T*> targets)
{
    // 8 is taken as the size of one link, so the block is large enough only while OffsetPtr is no
    // bigger. Links are constructed at their final place and set there, not filled in elsewhere
    // and copied.
    OffsetPtr<T>* links = static_cast<OffsetPtr<T>*>(allocator.Allocate(8 * targets.size(), 4));
    size_t i = 0;
    for (T* target : targets)
    {
        new (&links[i]) OffsetPtr<T>();
        links[i++].Set(target);
    }
    return links;
}
} // namespace

TEST(ClipMuscleCurveNames, EveryNameIsFoundByItsHash)
{
    BuildClipMuscleCurveNames();
    struct Case
    {
        int index;
        const char* name;
    };
    const Case cases[] = {{0, "MotionT.x"},         {8, "RootT.y"},
                          {14, "LeftFootT.x"},      {41, "RightHandQ.w"},
                          {42, "Spine Front-Back"}, {93, "Right Hand In-Out"},
                          {94, "LeftHand.Thumb.1 Stretched"}, {95, "LeftHand.Thumb.Spread"},
                          {133, "RightHand.Little.3 Stretched"}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(GetClipMuscleCurveName(c.index), c.name);
        EXPECT_EQ(FindClipMuscleCurveByHash(NameChecksum(c.name)), c.index) << c.name;
    }
    const ClipMuscleCurveHashEntry* table = GetClipMuscleCurveHashTable();
    for (int i = 0; i < kClipMuscleCurveCount; ++i)
    {
        // The round trip covers all the names, where the cases above are samples. Strictly rising
        // hashes show two things at once: the table is sorted, and no two names share a hash,
        // which would leave one of them impossible to find.
        EXPECT_EQ(FindClipMuscleCurveByHash(NameChecksum(GetClipMuscleCurveName(i))), i);
        if (i > 0)
            EXPECT_LT(table[i - 1].m_Hash, table[i].m_Hash);
    }
    // A near miss: a hash that is not in the table has to give -1, not the entry next to it.
    EXPECT_EQ(FindClipMuscleCurveByHash(NameChecksum("RootT.w")), -1);
    BuildClipMuscleCurveNames(); // again: the same table
    EXPECT_EQ(FindClipMuscleCurveByHash(NameChecksum("RootT.y")), 8);
}

TEST(AnimationSet, BlendCapacityAndClipMemories)
{
    memory::ChainedAllocator allocator(4096);
    // One layer over a state machine whose one state plays one clip, and a layer without a
    // state machine.
    StateConstant* single = NewRecord<StateConstant>(allocator);
    single->m_BlendTreeCount = 1;
    single->m_BlendTreeConstantArray.Set(Links<BlendTreeConstant>(allocator, {CreateSingleClipBlendTree(1, allocator)}));
    StateMachineConstant* machine = NewRecord<StateMachineConstant>(allocator);
    machine->m_StateConstantCount = 1;
    machine->m_StateConstantArray.Set(Links<StateConstant>(allocator, {single}));
    LayerConstant* layer = NewRecord<LayerConstant>(allocator);
    layer->m_StateMachineIndex = 0;
    // Its state machine index stays at the default, which is what makes this the layer without a
    // state machine.
    LayerConstant* empty = NewRecord<LayerConstant>(allocator);
    ControllerConstant* controller = NewRecord<ControllerConstant>(allocator);
    controller->m_LayerCount = 2;
    controller->m_LayerArray.Set(Links<LayerConstant>(allocator, {layer, empty}));
    controller->m_StateMachineCount = 1;
    controller->m_StateMachineArray.Set(Links<StateMachineConstant>(allocator, {machine}));

    memory::MotivoAllocator heap(kMemAnimation);
    AnimationSet* set = CreateAnimationSet(*controller, 3, heap);
    ASSERT_NE(set, nullptr);
    // One leaf doubled, 1 x 2 = 2: a state machine's output has a current and a next state, and
    // both can have leaves. The layer without a state machine adds nothing.
    EXPECT_EQ(set->m_MaxBlendCount, 2u);
    EXPECT_EQ(set->m_LayerCount, 2u);
    EXPECT_EQ(set->m_ControllerValueCount, 0u);
    EXPECT_EQ(set->m_ControllerValueMap, nullptr);
    EXPECT_EQ(set->m_GravityWeightIndex, -1);
    EXPECT_EQ(set->m_IntValueStride, -1);
    EXPECT_EQ(set->m_ClipArray[2].m_ClipIndex, -1);
    EXPECT_EQ(set->m_LayerMasks[1], nullptr);

    // Clip 0 has 3 curves, clip 1 none at all, clip 2 five: the shared output holds five.
    motivo_test::DenseSpec dense;
    // Two dense curves with the samples 1 and 2, then one constant of 3. Dense values come ahead
    // of constants in the output, so index 1 reads 2 when this clip is evaluated further down.
    dense.frameCount = 1;
    dense.curveCount = 2;
    dense.samples = {1, 2};
    motivo_test::TestClip three({}, 0, dense, {3.0f});
    motivo_test::TestClip five({}, 0, motivo_test::DenseSpec(), {1, 2, 3, 4, 5});
    ClipMuscleConstant* first = CreateClipMuscleConstant(allocator);
    first->m_Clip.Set(&three.Get());
    ClipMuscleConstant* last = CreateClipMuscleConstant(allocator);
    last->m_Clip.Set(&five.Get());
    set->m_ClipArray[0].m_Clip = first;
    set->m_ClipArray[2].m_Clip = last;
    // Less than the clip's five curves, so the two ways of sizing can be told apart: 5 constants
    // without constant sampling, 2 with it.
    set->m_ClipArray[2].m_TotalUsedOptimizedCurveCount = 2;
    set->m_ClipArray[0].m_FloatIndexArray = static_cast<int16_t*>(heap.Allocate(8, 4));

    AnimationSetMemory* memory = CreateAnimationSetMemory(*set, false, heap);
    ASSERT_NE(memory, nullptr);
    EXPECT_NE(memory->m_ClipMemories[0], nullptr);
    // A slot without a clip gets no memory, so code that walks m_ClipMemories has to expect null
    // entries.
    EXPECT_EQ(memory->m_ClipMemories[1], nullptr);
    EXPECT_EQ(memory->m_ClipMemories[2]->m_ConstantCount, 5u);
    ClipSampleInput input;
    EvaluateClip(five.Get(), input, *memory->m_ClipMemories[2], *memory->m_ClipOutput);
    EXPECT_EQ(memory->m_ClipOutput->m_Values[4], 5.0f);
    DestroyAnimationSetMemory(memory, heap);
    // With constant sampling the binder's count sizes the memories.
    AnimationSetMemory* optimised = CreateAnimationSetMemory(*set, true, heap);
    EXPECT_EQ(optimised->m_ClipMemories[2]->m_ConstantCount, 2u);
    DestroyAnimationSetMemory(optimised, heap);
    // A clip whose used count falls short of its dense curves still has them all sampled: the
    // shared output holds them even when no clip counts that many as used.
    set->m_ClipArray[2].m_TotalUsedOptimizedCurveCount = 0;
    AnimationSetMemory* shortMemory = CreateAnimationSetMemory(*set, true, heap);
    ASSERT_NE(shortMemory, nullptr);
    // With clip 2's count now 0, room for this clip's two dense values has to come from its dense
    // curve count.
    EvaluateClip(three.Get(), input, *shortMemory->m_ClipMemories[0], *shortMemory->m_ClipOutput);
    EXPECT_EQ(shortMemory->m_ClipOutput->m_Values[1], 2.0f);
    DestroyAnimationSetMemory(shortMemory, heap);
    DestroyAnimationSet(set, heap);

    // A state whose blend tree weights five leaves at once doubles to ten.
    BlendTreeNodeConstant* root = CreateBlendTreeNodeConstant(allocator, 4);
    root->m_BlendType = kBlend2dFreeformCartesian;
    uint32_t* children = static_cast<uint32_t*>(allocator.Allocate(5 * 4, 4));
    std::vector<BlendTreeNodeConstant*> nodes = {root};
    for (uint32_t i = 0; i < 5; ++i)
    {
        // The root is node 0, so leaf i sits at index i + 1. The order of the node links below has
        // to agree with these indices.
        children[i] = i + 1;
        BlendTreeNodeConstant* leaf = CreateBlendTreeNodeConstant(allocator, 4);
        leaf->m_ClipID = i;
        nodes.push_back(leaf);
    }
    root->m_ChildCount = 5;
    root->m_ChildIndices.Set(children);
    BlendTreeConstant* tree = NewRecord<BlendTreeConstant>(allocator);
    tree->m_NodeCount = 6;
    tree->m_NodeArray.Set(Links<BlendTreeNodeConstant>(allocator, {nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[5]}));
    single->m_BlendTreeCount = 1;
    // The controller reaches this state through its layer and state machine, so replacing the tree
    // here changes what the next set measures. The earlier set is already destroyed.
    single->m_BlendTreeConstantArray.Set(Links<BlendTreeConstant>(allocator, {tree}));
    AnimationSet* wide = CreateAnimationSet(*controller, 0, heap);
    EXPECT_EQ(wide->m_MaxBlendCount, 10u);
    EXPECT_EQ(wide->m_ClipArray, nullptr);
    // A set without clips still gets a shared clip output; it just has no values.
    AnimationSetMemory* none = CreateAnimationSetMemory(*wide, false, heap);
    EXPECT_EQ(none->m_ClipMemories, nullptr);
    EXPECT_TRUE(none->m_ClipOutput->m_Values.IsNull());
    DestroyAnimationSetMemory(none, heap);
    DestroyAnimationSet(wide, heap);
}
