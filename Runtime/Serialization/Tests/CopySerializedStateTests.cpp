/*
 * Tests copying the stored state of one object into another, and collecting the objects it
 * strongly depends on. The copies cover a matching pair, two different types and a pair whose
 * layouts disagree; the failing ones must leave the destination as it was. gAwakeLog shows which
 * objects were woken, so each test that checks it clears it just before the copy.
 */
#include "SerializationTestClasses.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "TestSupport/LogCapture.h"

namespace
{
// Its stored layout depends on an unstored switch, so two instances can disagree.
class VariableLayout : public EditorExtension
{
    ORBEL_CLASS(VariableLayout, EditorExtension, 201)
    VariableLayout(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    TEST_AWAKE_LOGGING
    bool m_HasExtra = false;
    int32_t m_A = 0;
    int32_t m_Extra = 0;
};
} // namespace

template<class TransferFunction> void VariableLayout::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_A);
    // The reader follows the destination's own switch: if it is set there but not in the source, 4
    // bytes more are asked for than were written; the other way round, 4 are left over.
    if (m_HasExtra)
        TRANSFER(m_Extra);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(VariableLayout)
ORBEL_IMPLEMENT_CLASS(VariableLayout)

namespace
{
class CopySerializedStateTest : public SerializationTest
{
protected:
    void SetUp() override
    {
        SerializationTest::SetUp();
        RegisterClass_VariableLayout();
        RunClassRegistrations();
    }
};

TEST_F(CopySerializedStateTest, CopiesStateAndWakesTheDestinationOnce)
{
    LogCapture log;
    TestTexture* source = Make<TestTexture>();
    source->m_Width = 128;
    source->m_Data = {1, 2, 3};
    TestTexture* destination = Make<TestTexture>();
    gAwakeLog.clear();
    EXPECT_TRUE(CopySerializedState(*source, *destination));
    EXPECT_EQ(destination->m_Width, 128);
    EXPECT_EQ(destination->m_Data, source->m_Data);
    // Comparing the whole log also proves that the source was not woken.
    EXPECT_EQ(gAwakeLog, (std::vector<std::pair<int, int>>{{destination->GetInstanceID(), int(kDidCopyOrCreate)}}));

    TestGameObject* other = Make<TestGameObject>();
    other->m_Name = "Kept";
    EXPECT_FALSE(CopySerializedState(*source, *other));
    EXPECT_TRUE(log.Contains("Source and Destination Types do not match"));
    EXPECT_EQ(other->m_Name, "Kept");
}

TEST_F(CopySerializedStateTest, ReadsThatDoNotMatchTheWrittenBytesLeaveTheDestinationUnchanged)
{
    struct Case
    {
        bool sourceExtra, destinationExtra;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) // overrun, then short read
    {
        LogCapture log;
        VariableLayout* source = Make<VariableLayout>();
        source->m_HasExtra = c.sourceExtra;
        source->m_A = 5;
        source->m_Extra = 6;
        VariableLayout* destination = Make<VariableLayout>();
        destination->m_HasExtra = c.destinationExtra;
        // These differ from the source's 5 and 6, so a partly applied copy would show.
        destination->m_A = 70;
        destination->m_Extra = 80;
        gAwakeLog.clear();
        EXPECT_FALSE(CopySerializedState(*source, *destination));
        EXPECT_TRUE(log.Contains("Error while reading serialized data."));
        EXPECT_EQ(destination->m_A, 70);
        EXPECT_EQ(destination->m_Extra, 80);
        // A failed copy must not wake the destination either.
        EXPECT_TRUE(gAwakeLog.empty());
    }
}

TEST_F(CopySerializedStateTest, StrongDependenciesAreCollectedOnce)
{
    TestGameObject* go = Make<TestGameObject>();
    TestTransform* transform = Make<TestTransform>();
    TestTexture* icon = Make<TestTexture>();
    go->m_Component.push_back(PPtr<TestComponent>(transform));
    go->m_Icon = PPtr<EditorExtension>(icon);
    // An ID without an object must not end up in the set.
    go->m_Component.push_back(PPtr<TestComponent>(123457)); // resolves to nothing
    // Closes a loop, so the collection has to stop at objects it has already met.
    transform->m_GameObject = go;
    std::set<int> ids;
    CollectStrongDependencies(*go, ids);
    // The icon field is not a strong reference; the transform leads back to the game object.
    EXPECT_EQ(ids, (std::set<int>{go->GetInstanceID(), transform->GetInstanceID()}));
}
} // namespace
