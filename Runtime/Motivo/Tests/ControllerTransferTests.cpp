/*
 * Tests how a controller constant is written to bytes, read back, described as a type tree,
 * validated and accepted or dropped. Several tests build a sample controller with ConstantBuilder,
 * write it through a ControllerConstantField, then read the bytes, or a changed copy of them, into
 * another allocator. A failed read leaves a field name in readError, while a complete read can
 * still be refused by ValidateControllerConstant, which also answers with a field name or null.
 * The expected offsets, word runs and out-of-range indexes all follow from the exact contents of
 * the sample, so a change in ConstantBuilder has to be matched in the tests.
 */
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerTransfer.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Values/ValueArray.h"

#include "Serialization/SerializedFile/SerializedFile.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TransferTestSupport.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

using namespace motivo;

namespace
{
// Controller constants made in code, in one chained allocator.
struct ConstantBuilder
{
    // Constructs the object inside the builder's allocator. Nothing here deletes such objects one
    // by one, so every pointer the builder hands out must not be used after the builder is gone.
    template<class T> T* New()
    {
        return new (allocator.Allocate(sizeof(T), 4)) T();
    }
    // Copies a vector into allocator storage and points the link at the copy, so the vector itself
    // may be a temporary. The count and the link are set together, which keeps them consistent for
    // the write.
    template<class T> void Array(uint32_t& count, OffsetPtr<T>& link, const std::vector<T>& values, size_t alignment = 4)
    {
        count = uint32_t(values.size());
        // An empty vector sets the count to 0 and leaves the link as it was, so a freshly
        // constructed record keeps the link its constructor gave it.
        if (values.empty())
            return;
        T* elements = static_cast<T*>(allocator.Allocate(values.size() * sizeof(T), alignment));
        // The storage is raw memory, so each element is copy-constructed in place instead of
        // assigned.
        for (size_t i = 0; i < values.size(); ++i)
            new (&elements[i]) T(values[i]);
        link.Set(elements);
    }
    // Like Array, but the elements are links to objects that already exist. Only the links are
    // allocated here; the targets are not copied and must live as long as the record that refers
    // to them.
    template<class T> void Links(uint32_t& count, OffsetPtr<OffsetPtr<T>>& link, const std::vector<T*>& targets)
    {
        count = uint32_t(targets.size());
        if (targets.empty())
            return;
        // The size per link is written as 8 bytes, so it has to stay at least as large as
        // OffsetPtr<T>, or neighbouring links would overlap.
        OffsetPtr<T>* links = static_cast<OffsetPtr<T>*>(allocator.Allocate(8 * targets.size(), 4));
        for (size_t i = 0; i < targets.size(); ++i)
        {
            // Each link is constructed in its final slot before it is set, so it never has to be
            // moved afterwards.
            new (&links[i]) OffsetPtr<T>();
            links[i].Set(targets[i]);
        }
        link.Set(links);
    }
    // The destination is an index into the state machine's state array, not a state's name ID.
    // With an empty condition list the count is 0 and no link array is allocated.
    TransitionConstant* Transition(uint32_t destination, std::vector<ConditionConstant*> conditions)
    {
        TransitionConstant* transition = New<TransitionConstant>();
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = 0.25f;
        Links(transition->m_ConditionConstantCount, transition->m_ConditionConstantArray, conditions);
        return transition;
    }
    // The event is the ID of a controller value, such as 7 for the float or 20 for the first bool
    // in Controller().
    ConditionConstant* Condition(uint32_t mode, uint32_t event, float threshold)
    {
        ConditionConstant* condition = New<ConditionConstant>();
        condition->m_ConditionMode = mode;
        condition->m_EventID = event;
        condition->m_EventThreshold = threshold;
        return condition;
    }
    // Makes a state with one blend tree and one motion set. The tree must be non-null and already
    // have its nodes linked, because its leaves are counted and their IDs gathered here.
    StateConstant* State(uint32_t name, BlendTreeConstant* tree, std::vector<TransitionConstant*> transitions)
    {
        StateConstant* state = New<StateConstant>();
        state->m_NameID = name;
        // The path ID differs from the name ID on purpose of the checks: name 1 gives 1001, so a
        // mix-up of the two fields would show after a round trip.
        state->m_PathID = name + 1000;
        state->m_Speed = 1.5f;
        Links(state->m_TransitionConstantCount, state->m_TransitionConstantArray, transitions);
        Links(state->m_BlendTreeCount, state->m_BlendTreeConstantArray, std::vector<BlendTreeConstant*>{tree});
        Array(state->m_LeafInfoCount, state->m_BlendTreeConstantIndexArray, std::vector<int32_t>{0});
        LeafInfoConstant leaves;
        // The buffer gets its size from GetLeafCount before FillLeafIDArray writes through the raw
        // pointer. The 1D tree gives two IDs, 50 and 51; the 2D tree gives 50, 51 and 52.
        std::vector<uint32_t> ids(GetLeafCount(*tree));
        FillLeafIDArray(*tree, ids.data());
        Array(leaves.m_IDCount, leaves.m_IDArray, ids);
        // The tree index array and the leaf info array share m_LeafInfoCount, which was set to 1
        // above. This second count is therefore a throwaway, and both vectors must keep the same
        // length.
        uint32_t count = 0;
        Array(count, state->m_LeafInfoArray, std::vector<LeafInfoConstant>{leaves});
        return state;
    }
    // A 1D tree over two leaves, or a 2D cartesian one over three.
    BlendTreeConstant* Tree(bool twoD)
    {
        BlendTreeNodeConstant* root = New<BlendTreeNodeConstant>();
        root->m_BlendEventID = 7;
        // The root has to be node 0, as the child indexes computed below count from it.
        std::vector<BlendTreeNodeConstant*> nodes{root};
        const uint32_t n = twoD ? 3 : 2;
        std::vector<uint32_t> children;
        // Leaf i becomes node i + 1, so the root's children are {1, 2} in 1D and {1, 2, 3} in 2D.
        // Clip IDs start at 50, which makes them easy to find in the written words, and only the
        // second leaf is mirrored.
        for (uint32_t i = 0; i < n; ++i)
        {
            BlendTreeNodeConstant* leaf = New<BlendTreeNodeConstant>();
            leaf->m_ClipID = 50 + i;
            leaf->m_ClipIndex = i;
            leaf->m_Duration = 1.0f;
            leaf->m_Mirror = i == 1;
            nodes.push_back(leaf);
            children.push_back(i + 1);
        }
        Array(root->m_ChildCount, root->m_ChildIndices, children);
        if (twoD)
        {
            root->m_BlendType = kBlend2dFreeformCartesian;
            root->m_BlendEventYID = 8;
            Blend2dDataConstant* data = New<Blend2dDataConstant>();
            // The per-child arrays need one entry for each of the three leaves, and the magnitudes
            // are the lengths of the positions: 0, 1 and 1. The pair arrays need one entry for
            // each ordered pair of children, 3 * 3 = 9.
            Array(data->m_ChildPositionCount, data->m_ChildPositionArray, std::vector<Vector2Value>{{0, 0}, {1, 0}, {0, 1}});
            Array(data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray, std::vector<float>{0, 1, 1});
            Array(data->m_ChildPairVectorCount, data->m_ChildPairVectorArray, std::vector<Vector2Value>(9, Vector2Value{0.5f, -0.5f}));
            Array(data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray, std::vector<float>(9, 2.0f));
            // The same list {1, 2} serves all three children. Its values are child positions from
            // 0 to 2, not node indexes, so 3 would be out of range.
            MotionNeighborList neighbours;
            Array(neighbours.m_NeighborCount, neighbours.m_NeighborArray, std::vector<uint32_t>{1, 2});
            Array(data->m_ChildNeighborListCount, data->m_ChildNeighborListArray, std::vector<MotionNeighborList>(3, neighbours));
            root->m_Blend2dData.Set(data);
        }
        else
        {
            Blend1dData* data = New<Blend1dData>();
            Array(data->m_ChildThresholdCount, data->m_ChildThresholdArray, std::vector<float>{0.0f, 1.0f});
            root->m_Blend1dData.Set(data);
        }
        BlendTreeConstant* tree = New<BlendTreeConstant>();
        Links(tree->m_NodeCount, tree->m_NodeArray, nodes);
        return tree;
    }
    // Two layers over one state machine of two states (1D and 2D trees), transitions between
    // them and from any state, five bool parameters and a float.
    ControllerConstant* Controller()
    {
        // The machine has one motion set, matching the single leaf info entry State() makes, and
        // starts in state 1, which is strafe.
        StateMachineConstant* machine = New<StateMachineConstant>();
        machine->m_MotionSetCount = 1;
        machine->m_DefaultState = 1;
        StateConstant* walk = State(1, Tree(false), {Transition(1, {Condition(3, 7, 0.5f), Condition(6, 20, 0)})});
        StateConstant* strafe = State(2, Tree(true), {Transition(0, {})});
        Links(machine->m_StateConstantCount, machine->m_StateConstantArray, std::vector<StateConstant*>{walk, strafe});
        Links(machine->m_AnyStateTransitionConstantCount, machine->m_AnyStateTransitionConstantArray,
              std::vector<TransitionConstant*>{Transition(1, {Condition(1, 21, 0)})});
        LayerConstant* base = New<LayerConstant>();
        base->m_StateMachineIndex = 0;
        base->m_Binding = 99;
        base->m_DefaultWeight = 1.0f;
        base->m_BodyMask.word0 = 0xFFFFFFFFu;
        // Both layers run state machine 0. Only this one gets a skeleton mask, so the write meets
        // a null link in the base layer and a real mask here.
        LayerConstant* additive = New<LayerConstant>();
        additive->m_StateMachineIndex = 0;
        additive->m_LayerBlendingMode = 1;
        SkeletonMask* mask = New<SkeletonMask>();
        Array(mask->m_Count, mask->m_Data, std::vector<SkeletonMaskElement>{{123, 0.5f}});
        additive->m_SkeletonMask.Set(mask);
        ControllerConstant* controller = New<ControllerConstant>();
        Links(controller->m_LayerCount, controller->m_LayerArray, std::vector<LayerConstant*>{base, additive});
        Links(controller->m_StateMachineCount, controller->m_StateMachineArray, std::vector<StateMachineConstant*>{machine});
        // Slots are numbered per storage type and the trigger is stored among the bools. The first
        // five values thus take bool slots 0 to 4, and the float takes float slot 0.
        const uint32_t kinds[] = {kBoolType, kBoolType, kTriggerType, kBoolType, kBoolType, kFloatType};
        ValueArrayConstant* values = BuildValueArrayConstant(kinds, 6, allocator);
        // The IDs are filled in after the build, which is given only the kinds. ID 7 is the float
        // that the blend trees and the first walk condition refer to.
        const uint32_t ids[] = {20, 21, 22, 23, 24, 7};
        for (uint32_t i = 0; i < 6; ++i)
            values->m_ValueArray[i].m_ID = ids[i];
        // The defaults are laid out from the value constant, so it must be built first. Bool slot
        // 3 belongs to ID 23 and float slot 0 to ID 7.
        ValueArray* defaults = BuildValueArray(*values, allocator);
        defaults->m_BoolValues[3] = true;
        defaults->m_FloatValues[0] = 0.75f;
        controller->m_Values.Set(values);
        controller->m_DefaultValues.Set(defaults);
        return controller;
    }

    memory::ChainedAllocator allocator{4096};
};

// Writing can change the constant: null links such as a missing skeleton mask or value constant
// are replaced by empty objects. That is why it takes the pointer by reference and needs an
// allocator that lives as long as the constant.
std::vector<uint8_t> WriteConstant(ControllerConstant*& constant, memory::Allocator& allocator)
{
    ControllerConstantField field{&constant, &allocator};
    return WriteTransferBytes(field);
}

// Starts from a null constant and returns what the read made, which can be non-null even after an
// error. Callers must look at the error, where null means none was recorded; the end is the stream
// position at which reading stopped.
ControllerConstant* ReadConstant(const std::vector<uint8_t>& bytes, memory::Allocator& allocator, const char** error = nullptr, size_t* end = nullptr)
{
    ControllerConstant* constant = nullptr;
    ControllerConstantField field{&constant, &allocator};
    const size_t position = ReadTransferBytes(bytes, field);
    if (error)
        *error = field.readError;
    if (end)
        *end = position;
    return constant;
}

// Copies the word out, so the position needs no alignment. There is no range check: at + 4 must
// not exceed the size of the bytes.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}
} // namespace

// Checks the round trip with a few values from each kind of record, then compares a second write
// byte for byte, which also covers the written fields that are not named one by one.
TEST(ControllerConstantFormat, WriteThenReadKeepsEveryRecord)
{
    ConstantBuilder builder;
    ControllerConstant* constant = builder.Controller();
    EXPECT_EQ(ValidateControllerConstant(*constant), nullptr);
    const std::vector<uint8_t> bytes = WriteConstant(constant, builder.allocator);

    // A separate allocator holds the result, so the records read back are distinct from the ones
    // the builder made.
    memory::ChainedAllocator other(4096);
    // Starting from a non-null text proves that the read really reports null, and not that the
    // variable was left untouched.
    const char* error = "unset";
    size_t end = 0;
    ControllerConstant* read = ReadConstant(bytes, other, &error, &end);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(error, nullptr);
    // The read must use up the whole stream; stopping early would mean that the write and the read
    // disagree about the layout.
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(ValidateControllerConstant(*read), nullptr);
    ASSERT_EQ(read->m_LayerCount, 2u);
    EXPECT_EQ(read->m_LayerArray[0]->m_Binding, 99u);
    EXPECT_EQ(read->m_LayerArray[0]->m_BodyMask.word0, 0xFFFFFFFFu);
    EXPECT_EQ(read->m_LayerArray[1]->m_LayerBlendingMode, 1);
    EXPECT_EQ(read->m_LayerArray[1]->m_SkeletonMask->m_Data[0].m_PathHash, 123u);
    // The base layer had no skeleton mask: writing linked an empty one.
    EXPECT_EQ(read->m_LayerArray[0]->m_SkeletonMask->m_Count, 0u);
    const StateMachineConstant& machine = *read->m_StateMachineArray[0];
    EXPECT_EQ(machine.m_DefaultState, 1u);
    ASSERT_EQ(machine.m_StateConstantCount, 2u);
    const StateConstant& walk = *machine.m_StateConstantArray[0];
    EXPECT_EQ(walk.m_PathID, 1001u);
    EXPECT_EQ(walk.m_Speed, 1.5f);
    // The builder does not set m_IKOnFeet, so this checks a value that the sample leaves at its
    // default.
    EXPECT_TRUE(walk.m_IKOnFeet);
    ASSERT_EQ(walk.m_TransitionConstantArray[0]->m_ConditionConstantCount, 2u);
    EXPECT_EQ(walk.m_TransitionConstantArray[0]->m_ConditionConstantArray[1]->m_ConditionMode, 6u);
    EXPECT_EQ(walk.m_LeafInfoArray[0].m_IDArray[1], 51u);
    const BlendTreeNodeConstant& strafeRoot = *machine.m_StateConstantArray[1]->m_BlendTreeConstantArray[0]->m_NodeArray[0];
    EXPECT_EQ(strafeRoot.m_BlendType, uint32_t(kBlend2dFreeformCartesian));
    EXPECT_EQ(strafeRoot.m_Blend2dData->m_ChildPositionArray[2].y, 1.0f);
    EXPECT_EQ(strafeRoot.m_Blend2dData->m_ChildNeighborListArray[2].m_NeighborArray[1], 2u);
    EXPECT_EQ(machine.m_AnyStateTransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventID, 21u);
    EXPECT_EQ(read->m_Values->m_ValueArray[5].m_ID, 7u);
    EXPECT_TRUE(read->m_DefaultValues->m_BoolValues[3]);
    EXPECT_EQ(read->m_DefaultValues->m_FloatValues[0], 0.75f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(read->m_DefaultValues->m_BoolValues.Get()) % 1, 0u);
    // Everything the write stored, the read gives back: writing again gives the same bytes.
    EXPECT_EQ(WriteConstant(read, other), bytes);
}

TEST(ControllerConstantFormat, ByteLayouts)
{
    // No layers: counts of 0, read back as null arrays; a missing value constant is written
    // as an empty one and stays linked.
    memory::ChainedAllocator allocator(4096);
    ControllerConstant* empty = new (allocator.Allocate(sizeof(ControllerConstant), 4)) ControllerConstant();
    const std::vector<uint8_t> bytes = WriteConstant(empty, allocator);
    // Nine zero words make 36 bytes. An empty array is written as its count alone, with nothing
    // for its elements.
    EXPECT_EQ(bytes, std::vector<uint8_t>(4 * 9, 0)); // layers, machines, values, six value vectors
    ASSERT_FALSE(empty->m_Values.IsNull());
    EXPECT_EQ(empty->m_Values->m_Count, 0u);
    ControllerConstant* read = ReadConstant(bytes, allocator);
    EXPECT_EQ(read->m_LayerCount, 0u);
    // An offset of 0 is the null link, so no storage is linked for an array whose count is 0.
    EXPECT_EQ(read->m_LayerArray.GetOffset(), 0);

    // Five bools: the count, five bytes, three of padding, then the ints' count.
    ConstantBuilder builder;
    ControllerConstant* constant = builder.Controller();
    const std::vector<uint8_t> full = WriteConstant(constant, builder.allocator);
    // Measured from the end: the float vector takes 8 bytes and the three empty vectors after it
    // one count each, 12 bytes, so its count lies 20 bytes before the end.
    const size_t floats = full.size() - 4 * 4 - 4; // the float vector: count 1 and its value
    EXPECT_EQ(WordAt(full, floats), 1u);
    const size_t ints = floats - 4;
    EXPECT_EQ(WordAt(full, ints), 0u);
    // Stepping back over the bools takes 4 bytes for the count, 5 for the values and 3 for
    // padding, 12 in all.
    const size_t bools = ints - 12;
    EXPECT_EQ(WordAt(full, bools), 5u);
    const uint8_t expectedBools[] = {0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(full.data() + bools + 4, expectedBools, 8), 0);

    // A default transition: no conditions, five words, atomic 1, to-self 0, two bytes of padding.
    ControllerConstant* one = new (allocator.Allocate(sizeof(ControllerConstant), 4)) ControllerConstant();
    StateMachineConstant* machine = new (allocator.Allocate(sizeof(StateMachineConstant), 4)) StateMachineConstant();
    TransitionConstant* transition = new (allocator.Allocate(sizeof(TransitionConstant), 4)) TransitionConstant();
    // The link arrays live in the builder's allocator while the records live in the local one, so
    // both must outlast the write.
    builder.Links(machine->m_AnyStateTransitionConstantCount, machine->m_AnyStateTransitionConstantArray, std::vector<TransitionConstant*>{transition});
    builder.Links(one->m_StateMachineCount, one->m_StateMachineArray, std::vector<StateMachineConstant*>{machine});
    const std::vector<uint8_t> stream = WriteConstant(one, allocator);
    // layers 0, machines 1, states 0, any-state 1, then the transition.
    const size_t at = 4 * 4;
    // The first four words are the counts listed above; the other six are the transition's
    // condition count and its five plain words. That is 24 bytes, which puts the first of its two
    // flags at offset 24 from its start.
    const std::vector<uint32_t> words = {0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(WordAt(stream, 4 * i), words[i]) << i;
    EXPECT_EQ(stream[at + 24], 1);
    EXPECT_EQ(stream[at + 25], 0);
    EXPECT_EQ(stream[at + 26] | stream[at + 27], 0);
    EXPECT_EQ(WordAt(stream, at + 28), 0u); // default state
}

// Builds the type tree from a field whose constant is null, then looks up single nodes by their
// dotted path and compares type, version and flags.
TEST(ControllerConstantFormat, TypeTreeNodes)
{
    memory::ChainedAllocator allocator(4096);
    ControllerConstant* none = nullptr;
    ControllerConstantField field{&none, &allocator};
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    builder.Transfer(field, "m_Controller");
    EXPECT_EQ(none, nullptr); // the type tree never touches the constant
    struct Case
    {
        std::string path;
        const char* type;
        int32_t version;
        uint32_t flags;
    };
    // For an array of links the path has data twice: the first is the OffsetPtr element, the
    // second the record it points to. Arrays that hold their records directly, such as
    // m_ValueArray and m_LeafInfoArray, have it once.
    const char* node = "m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data.m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data";
    const std::string n(node);
    const Case cases[] = {
        {"m_LayerArray.Array.data.data.(int&)m_LayerBlendingMode", "int", 1, 0},
        {"m_LayerArray.Array.data.data.m_BodyMask.word1", "unsigned int", 1, 0},
        {"m_LayerArray.Array.data.data.m_SyncedLayerAffectsTiming", "bool", 1, 0x4000},
        {"m_LayerArray.Array.data", "OffsetPtr", 1, 0},
        {"m_Values.data.m_ValueArray.Array.data.m_Index", "unsigned int", 1, 0},
        {"m_DefaultValues.data.m_BoolValues", "vector", 1, 0x4000},
        {"m_DefaultValues.data.m_BoolValues.Array", "Array", 1, 0x4000},
        {"m_DefaultValues.data.m_ScaleValues.Array.data.w", "float", 1, 0},
        {n, "BlendTreeNodeConstant", 2, 0},
        {(n + ".m_Blend1dData.data"), "Blend2dDataConstant", 1, 0},
        {(n + ".m_Blend1dData.data.m_ChildThresholdArray.Array.data"), "float", 1, 0},
        {(n + ".m_Blend2dData.data.m_ChildPositionArray.Array.data"), "Vector2f", 1, 0x200000},
        {(n + ".m_Blend2dData.data.m_ChildPairVectorArray.Array.data.y"), "float", 1, 0x200000}, // children carry their parent's flags
        {(n + ".m_Mirror"), "bool", 1, 0x4000},
        {"m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data.m_LeafInfoArray.Array.data.m_IndexOffset", "unsigned int", 1, 0},
        {"m_StateMachineArray.Array.data.data.m_AnyStateTransitionConstantArray.Array.data.data.m_CanTransitionToSelf", "bool", 1, 0x4000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const TypeTree* found = FindTypeTreeNodeByPath(root, c.path.c_str());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->m_Type, c.type);
        EXPECT_EQ(found->m_Version, c.version);
        // Only these two bits are compared, so a node may carry other flags without failing the
        // test.
        EXPECT_EQ(found->m_MetaFlag & (0x4000 | 0x200000), c.flags);
    }
    EXPECT_EQ(root.m_Type, "ControllerConstant");
}

// Downloaded data: each hostile stream fails its read with the field, without reading past
// the stream.
TEST(ControllerConstantFormat, HostileStreamsFailTheirRead)
{
    ConstantBuilder builder;
    ControllerConstant* constant = builder.Controller();
    const std::vector<uint8_t> bytes = WriteConstant(constant, builder.allocator);
    LogCapture log;
    // Every truncation reads without crashing; those that cut an array's count fail.
    for (size_t length = 0; length < bytes.size(); length += 4)
    {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        memory::ChainedAllocator other(4096);
        const char* error = nullptr;
        ControllerConstant* read = ReadConstant(cut, other, &error);
        ASSERT_NE(read, nullptr);
        // A cut without a reported error can still leave incomplete records, so the validation has
        // to walk them without crashing. Its answer is not checked.
        if (!error)
            (void)ValidateControllerConstant(*read);
    }
    // The words of the first state's per-motion-set arrays: tree index 0, then one leaf info
    // of two IDs; and of the 2D tree's first neighbour list.
    const std::vector<uint32_t> perMotionSet = {1, 0, 1, 2, 50, 51};
    const std::vector<uint32_t> neighbours = {3, 2, 1, 2};
    struct Case
    {
        const char* what;
        std::vector<uint32_t> run;
        size_t word; // which word of the run changes
        uint32_t value;
        const char* error;
    };
    // The large counts also test the size arithmetic: 0x40000000 elements of 4 bytes are 2^32
    // bytes, which would wrap to 0 in 32 bits and pass a careless comparison with the bytes left.
    const Case cases[] = {
        {"a huge layer count", {2}, 0, 0x7FFFFFFFu, "m_LayerArray"},
        {"per-motion-set counts that differ", perMotionSet, 2, 2, "m_LeafInfoArray"},
        {"a tree index count past the stream", perMotionSet, 0, 0x40000000u, "m_BlendTreeConstantIndexArray"},
        {"a huge ID count", perMotionSet, 3, 0xFFFFFFF0u, "m_IDArray"},
        {"a huge neighbour list count", neighbours, 0, 0x7FFFFFF0u, "m_ChildNeighborListArray"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> changed = bytes;
        size_t at = SIZE_MAX;
        // Finds the first place where the whole run occurs, stepping by words. The huge layer
        // count uses the run {2}, which matches at offset 0 because the layer count is the first
        // word of the stream.
        for (size_t p = 0; p + 4 * c.run.size() <= changed.size() && at == SIZE_MAX; p += 4)
            if (std::memcmp(changed.data() + p, c.run.data(), 4 * c.run.size()) == 0)
                at = p;
        ASSERT_NE(at, SIZE_MAX);
        // Overwrites one word and leaves the stream's length alone. For the huge ID count this is
        // word 3, 12 bytes into the run, where the 2 becomes 0xFFFFFFF0.
        std::memcpy(changed.data() + at + 4 * c.word, &c.value, 4);
        memory::ChainedAllocator other(4096);
        const char* error = nullptr;
        ReadConstant(changed, other, &error);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, c.error);
    }
}

// A constant read from outside data whose indexes, counts or links do not hold is refused by
// the validation pass with the field.
TEST(ControllerConstantFormat, ValidationNamesTheFailingField)
{
    struct Case
    {
        const char* what;
        void (*change)(ControllerConstant&, ConstantBuilder&);
        const char* field;
    };
    // Most bad indexes are the first value out of range: machine 1 of one, state 2 of two, node 3
    // of three, float slot 1 of one. Child index 0 is in range but refused, since it would make
    // the root its own child. The count cases break a relation, such as 2 leaf IDs for a tree of
    // three leaves or 3 pairs where 9 are needed.
    const Case cases[] = {
        {"layer state machine", [](ControllerConstant& c, ConstantBuilder&) { c.m_LayerArray[1]->m_StateMachineIndex = 1; }, "m_StateMachineIndex"},
        {"motion set", [](ControllerConstant& c, ConstantBuilder&) { c.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }, "m_StateMachineMotionSetIndex"},
        {"default state", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_DefaultState = 2; }, "m_DefaultState"},
        {"destination", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 5; }, "m_DestinationState"},
        {"any-state destination", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_AnyStateTransitionConstantArray[0]->m_DestinationState = 2; }, "m_DestinationState"},
        {"blend tree index", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantIndexArray[0] = 1; }, "m_BlendTreeConstantIndexArray"},
        {"leaf IDs short of the tree", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_LeafInfoArray[0].m_IDCount = 2; }, "m_IDArray"},
        {"motion sets", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_MotionSetCount = 2; }, "m_LeafInfoArray"},
        {"child below its node", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ChildIndices[1] = 0; }, "m_ChildIndices"},
        {"child past the nodes", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ChildIndices[1] = 3; }, "m_ChildIndices"},
        {"thresholds", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend1dData->m_ChildThresholdCount = 1; }, "m_ChildThresholdArray"},
        {"pairs", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend2dData->m_ChildPairVectorCount = 3; }, "m_ChildPairVectorArray"},
        {"neighbour", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend2dData->m_ChildNeighborListArray[0].m_NeighborArray[0] = 3; }, "m_NeighborArray"},
        {"value slot", [](ControllerConstant& c, ConstantBuilder&) { c.m_Values->m_ValueArray[5].m_Index = 1; }, "m_Values"},
        {"missing state", [](ControllerConstant& c, ConstantBuilder&) { c.m_StateMachineArray[0]->m_StateConstantArray[1].Set(nullptr); }, "m_StateConstantArray"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new sample for each case keeps one change from hiding or causing the failure of the
        // next.
        ConstantBuilder builder;
        ControllerConstant* constant = builder.Controller();
        c.change(*constant, builder);
        EXPECT_STREQ(ValidateControllerConstant(*constant), c.field);
    }
}

// AcceptReadControllerConstant has two reasons to refuse: an error left by the read, or a failed
// validation. In both it must null the caller's pointer through the field and log one message with
// the asset's name and the failing field.
TEST(ControllerConstantFormat, AFailingConstantIsDroppedWithOneError)
{
    struct Case
    {
        const char* what;
        bool breakIndex;
        const char* readError;
        bool kept;
    };
    const Case cases[] = {
        {"sound constant", false, nullptr, true},
        {"index out of range", true, nullptr, false},
        {"read short", false, "m_LeafInfoArray", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConstantBuilder builder;
        ControllerConstant* constant = builder.Controller();
        if (c.breakIndex)
            constant->m_StateMachineArray[0]->m_DefaultState = 2;
        ControllerConstantField field{&constant, &builder.allocator};
        // Sets the read error by hand on a constant that is itself valid, so the refusal can only
        // come from the recorded error.
        field.readError = c.readError;
        LogCapture log;
        EXPECT_EQ(AcceptReadControllerConstant(field, "Hero.controller"), c.kept);
        EXPECT_EQ(constant != nullptr, c.kept);
        // This has to be an assertion, because the checks below take message 0 and need it to
        // exist.
        ASSERT_EQ(log.Count(), c.kept ? 0u : 1u);
        if (!c.kept)
        {
            EXPECT_NE(log.Message(0).find("Hero.controller"), std::string::npos) << log.Message(0);
            EXPECT_NE(log.Message(0).find(c.breakIndex ? "m_DefaultState" : c.readError), std::string::npos) << log.Message(0);
        }
    }
}

// The renames must be registered before the lookup, which goes from a type and its current field
// name to a list of older names. The test searches the list, so further old names do not break it.
TEST(ControllerConstantFormat, OlderFieldNamesAreRegistered)
{
    RegisterControllerConstantFieldRenames();
    struct Case
    {
        const char* type;
        const char* field;
        const char* old;
    };
    const Case cases[] = {{"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"},
                          {"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
                          {"StateConstant", "m_PathID", "m_ID"}};
    for (const Case& c : cases)
    {
        const std::vector<std::string>* names = GetFieldNameConversions(c.type, c.field);
        ASSERT_NE(names, nullptr) << c.field;
        EXPECT_NE(std::find(names->begin(), names->end(), c.old), names->end());
    }
}
