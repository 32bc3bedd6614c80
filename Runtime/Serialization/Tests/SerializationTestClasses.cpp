/*
 * Gives the test classes their field transfer and builds and tears down the object runtime around
 * each test. One Transfer template serves both reading and writing, so the order of its calls is
 * the stored layout, and each template runs that of its base class first. After-load calls and
 * consistency checks are noted in two global logs that tests can compare with the order they
 * expect.
 */
#include "SerializationTestClasses.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "ObjectModel/ObjectSerialize.h"
#include "TestSupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>

std::vector<std::pair<int, int>> gAwakeLog;
std::vector<std::pair<int, size_t>> gCheckLog;

template<class TransferFunction> void TestGameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name", kMetaBaseField);
    transfer.Transfer(m_Component, "m_Component", kMetaStructuralLink | kMetaStrongReference | kMetaBaseField);
    TRANSFER(m_Icon);
    TRANSFER(m_IsActive);
    // m_IsActive takes one byte, so the position is aligned before the four-byte m_Layer. Reading
    // makes the same call and skips the same padding.
    transfer.Align();
    TRANSFER(m_Layer);
}

template<class TransferFunction> void TestComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // In a state copy the link is neither written nor read, so the target keeps its own
    // m_GameObject.
    if (!(transfer.GetOptions() & kTransferStateCopy))
        transfer.Transfer(m_GameObject, "m_GameObject", kMetaStructuralLink | kMetaStrongReference | kMetaBaseField);
}

template<class TransferFunction> void TestTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Position[0], "x");
    transfer.Transfer(m_Position[1], "y");
    transfer.Transfer(m_Position[2], "z");
}

template<class TransferFunction> void TestTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_ImageSource);
    // m_ImageSource has to be read before this point, because it selects the image from which
    // m_Data is then filled.
    if constexpr (TransferFunction::IsReading())
        if (m_ImageSource >= 0)
            transfer.GetReader().SetActiveResourceImage(m_ImageSource);
    // The early return keeps the bytes of m_Data out of the stream: four bytes with source 1 are
    // stored as the numbers 4 and 0.
    if constexpr (TransferFunction::IsWriting())
        if (m_ImageSource >= 0)
        {
            // Stored as (count, offset into the image); the image itself is written by the test.
            transfer.GetWriter().Write(int32_t(m_Data.size()));
            transfer.GetWriter().Write(int32_t(0));
            return;
        }
    TRANSFER(m_Data);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TestGameObject)
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TestComponent)
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TestTransform)
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TestTexture)

ORBEL_IMPLEMENT_CLASS(TestGameObject)
ORBEL_IMPLEMENT_CLASS(TestComponent)
ORBEL_IMPLEMENT_CLASS(TestTransform)
ORBEL_IMPLEMENT_CLASS(TestRigidbody)
ORBEL_IMPLEMENT_CLASS(TestBehaviour)
ORBEL_IMPLEMENT_CLASS(TestGameManager)
ORBEL_IMPLEMENT_CLASS(TestTimeManager)
ORBEL_IMPLEMENT_CLASS(TestTexture)

void SerializationTest::SetUp()
{
    gAwakeLog.clear();
    gCheckLog.clear();
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_TestGameObject();
    RegisterClass_TestComponent();
    RegisterClass_TestTransform();
    RegisterClass_TestRigidbody();
    RegisterClass_TestBehaviour();
    RegisterClass_TestGameManager();
    RegisterClass_TestTimeManager();
    RegisterClass_TestTexture();
    RunClassRegistrations();
    CreatePersistentManager();
    m_Folder = MakeTemporaryFolder("serialization");
}

void SerializationTest::TearDown()
{
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    // Deleting from a collected list leaves the walk undisturbed, and the objects go while the
    // manager and class registrations still exist.
    for (Object* object : live)
        DeleteObjectNow(object);
    CleanupPersistentManager();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    std::filesystem::remove_all(m_Folder);
}
