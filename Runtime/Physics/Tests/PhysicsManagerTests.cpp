/*
 * Exercises the physics manager's settings against a running kit: loading them from a written
 * file, reading them back, repairing or refusing bad values, and starting the runtime with and
 * without a working kit. StoredSettings builds the raw bytes, and PhysicsSettingsTest writes them
 * to a temporary file and loads the global managers from it, after which a test compares the
 * manager, the kit and the main scene. The PhysicsTest cases go through the setters instead. The
 * PhysicsStartup cases use no fixture, so they start and stop the runtime themselves, and the
 * global hooks they set must be put back before they end.
 */
#include "TestSupport/PhysicsTestSupport.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/PhysicsStep.h"
#include "Physics/Rigidbody.h"

#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/TypeTree/TypeTree.h"
#include "Transfer/TypeTreeBuilder.h"
#include "TestSupport/TempFolder.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
// The stored settings in the layout of a settings file, written field by field.
struct StoredSettings
{
    float gravity[3] = {0.0f, -9.81f, 0.0f};
    float bounceThreshold = 2.0f;
    float sleepVelocity = 0.15f;
    float sleepAngularVelocity = 0.14f;
    float maxAngularVelocity = 7.0f;
    float minPenetration = 0.01f;
    int32_t solverIterations = 6;
    bool raycastsHitTriggers = true;
    // Bit j of row i says whether layers i and j collide, so 32 rows of ones let every pair
    // collide. A pair is stored twice, once in each layer's row.
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);

    // Appends the fields in the order in which the manager transfers them, since the bytes carry
    // no names. Any change to the manager's field order or widths has to be repeated here and in
    // the byte offsets the tests use.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        auto put = [&bytes](const void* data, size_t size) {
            const uint8_t* p = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + size);
        };
        put(gravity, sizeof(gravity));
        // Eight zero bytes for m_DefaultMaterial, which sits between gravity and the bounce
        // threshold and takes offsets 12 to 19.
        const int32_t noMaterial[2] = {0, 0};
        put(noMaterial, sizeof(noMaterial));
        // The order of this list is the file order: the bounce threshold lands at offset 20, the
        // two sleep velocities at 24 and 28, and the last value at 36.
        for (float value : {bounceThreshold, sleepVelocity, sleepAngularVelocity, maxAngularVelocity, minPenetration})
            put(&value, 4);
        put(&solverIterations, 4);
        // The bool takes one byte and three of padding, so that the row count after it starts on a
        // four-byte boundary, at offset 48.
        const uint8_t flag[4] = {uint8_t(raycastsHitTriggers ? 1 : 0), 0, 0, 0};
        put(flag, 4);
        // The rows follow their own count, which lets a test store any number of them. With 32
        // rows the object is 48 + 4 + 128 = 180 bytes, with none it is 52.
        const uint32_t count = uint32_t(matrix.size());
        put(&count, 4);
        put(matrix.data(), matrix.size() * 4);
        return bytes;
    }
};

// Copies the four bytes out rather than casting the pointer, because a byte buffer promises
// neither the type nor the alignment of a float. The caller must make sure that offset + 4 lies
// within the buffer.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

class PhysicsSettingsTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_Folder = MakeTemporaryFolder("physicssettings");
    }
    void TearDown() override
    {
        // The base is torn down while the folder still exists, in the reverse order of SetUp, so
        // files that are still open at this point are not removed from under it.
        PhysicsTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }

    // Writes the settings as a start-up file's physics manager and loads the global managers
    // from it, as the player does from "mainData".
    void LoadSettingsFile(const StoredSettings& settings)
    {
        SerializedFileWriter writer;
        writer.AddRawObject(1, PhysicsManager::kClassID, settings.Bytes());
        // A new file each time: the persistent manager keeps the files it opened.
        const std::string path = m_Folder + "/mainData" + std::to_string(++m_Files);
        ASSERT_TRUE(writer.WriteToFile(path));
        // The managers made before give way to the file's.
        for (int slot : {int(kTimeManagerIndex), int(kPhysicsManagerIndex)})
        {
            DeleteObjectNow(GetManagerByContextIndex(slot));
            // The slot would otherwise go on pointing at the deleted manager. References to the
            // earlier managers are dead from here on, so a test has to call Manager() again after
            // each load.
            SetManagerInContext(slot, nullptr);
        }
        EXPECT_EQ("", PlayerLoadGlobalManagers(path));
        ASSERT_NE(nullptr, GetPhysicsManagerPtr());
    }

    std::string m_Folder;
    // Counted up before use, so the loads of one test go to mainData1, mainData2 and so on.
    int m_Files = 0;
};
} // namespace

TEST_F(PhysicsSettingsTest, SettingsFileLoadsIntoTheKitAndWritesBackWhatWasRead)
{
    StoredSettings stored;
    stored.gravity[1] = -20.0f;
    stored.bounceThreshold = 3.5f;
    stored.sleepVelocity = 0.2f;
    stored.sleepAngularVelocity = 0.3f;
    stored.maxAngularVelocity = 9.0f;
    stored.minPenetration = 0.02f;
    stored.solverIterations = 12;
    stored.raycastsHitTriggers = false;
    // Layers 4 and 7 are parted in both rows, as the manager itself does when a pair is ignored.
    // The pair 4 and 6 stays untouched and serves as the counter-check below.
    stored.matrix[4] &= ~(1u << 7);
    stored.matrix[7] &= ~(1u << 4);
    LoadSettingsFile(stored);

    PhysicsManager& manager = Manager();
    KitSDK& sdk = *GetPhysicsSDK();
    EXPECT_EQ(-20.0f, manager.GetGravity().y);
    EXPECT_EQ(-20.0f, GetMainScene()->GetGravity().y);
    // The kit holds the threshold negated and the sleep velocities squared, so 3.5 is found as
    // -3.5 and 0.2 as 0.2 * 0.2.
    EXPECT_EQ(-3.5f, sdk.GetParameter(kKitBounceThreshold));
    EXPECT_EQ(0.2f * 0.2f, sdk.GetParameter(kKitDefaultSleepLinearVelocitySq));
    EXPECT_EQ(0.3f * 0.3f, sdk.GetParameter(kKitDefaultSleepAngularVelocitySq));
    EXPECT_EQ(9.0f, sdk.GetParameter(kKitMaxAngularVelocity));
    EXPECT_EQ(0.02f, sdk.GetParameter(kKitSkinWidth));
    EXPECT_EQ(12, manager.GetSolverIterationCount());
    EXPECT_FALSE(manager.GetRaycastsHitTriggers());
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(4, 7));
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(4, 6));

    SerializedFileWriter writer;
    const std::vector<uint8_t> written = writer.WriteObjectData(manager);
    const std::vector<uint8_t> expected = stored.Bytes();
    // Must stop the test on a mismatch, because the reads and copies at fixed offsets below rely
    // on the full length.
    ASSERT_EQ(expected.size(), written.size());
    // The sleep velocities come back through the square and the root.
    EXPECT_NEAR(0.2f, FloatAt(written, 24), 1e-6f);
    EXPECT_NEAR(0.3f, FloatAt(written, 28), 1e-6f);
    std::vector<uint8_t> exact = written;
    // Offset 24 comes after 12 bytes of gravity, 8 of material and 4 of bounce threshold, and 8
    // bytes cover both sleep velocities. With these two taken from the expected bytes, everything
    // else can be compared bit for bit.
    std::memcpy(exact.data() + 24, expected.data() + 24, 8);
    EXPECT_EQ(expected, exact);
}

TEST_F(PhysicsSettingsTest, OldBounceThresholdNameIsAcceptedAndTheNewOneIsWritten)
{
    const std::vector<std::string>* oldNames = GetFieldNameConversions("PhysicsManager", "m_BounceThreshold");
    ASSERT_NE(nullptr, oldNames);
    // The spelling without the "h" is the name to be accepted from older data, so it has to stay
    // exactly like this.
    EXPECT_EQ(std::vector<std::string>{"m_BounceTreshold"}, *oldNames);

    StoredSettings stored;
    stored.bounceThreshold = 1.25f;
    LoadSettingsFile(stored);
    EXPECT_EQ(1.25f, Manager().GetBounceThreshold());

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    Manager().TransferTypeTree(builder);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_Name);
    // Compares the order as well as the names: it is the same order in which StoredSettings::Bytes
    // lays out its values.
    EXPECT_EQ((std::vector<std::string>{"m_Gravity", "m_DefaultMaterial", "m_BounceThreshold", "m_SleepVelocity",
                                        "m_SleepAngularVelocity", "m_MaxAngularVelocity", "m_MinPenetrationForPenalty",
                                        "m_SolverIterationCount", "m_RaycastsHitTriggers", "m_LayerCollisionMatrix"}),
              fields);
}

TEST_F(PhysicsSettingsTest, LayerMatrixOfAnotherSizeIsRepairedToThirtyTwoRows)
{
    // One size too short, one too long and one empty. Of 40 rows the last 8 are dropped, while 5
    // rows are filled up with 27 more.
    for (size_t rows : {size_t(5), size_t(40), size_t(0)})
    {
        SCOPED_TRACE(rows);
        ClearLog();
        StoredSettings stored;
        // Zero rows can be told apart from the rows of ones that the repair adds.
        stored.matrix.assign(rows, 0u);
        LoadSettingsFile(stored);
        EXPECT_TRUE(LoggedError("The layer collision matrix holds " + std::to_string(rows) + " rows instead of 32"));
        const PhysicsManager::LayerMatrix& matrix = Manager().GetLayerCollisionMatrix();
        ASSERT_EQ(32u, matrix.size());
        // Stored rows keep their bits; rows the file lacks collide with every layer.
        const size_t kept = std::min<size_t>(rows, 32);
        for (size_t i = 0; i < 32; ++i)
            EXPECT_EQ(i < kept ? 0u : 0xFFFFFFFFu, matrix[i]) << i;
        // With 5 or 40 stored rows, row 1 comes from the file as zero and the pair is ignored.
        // With none, row 1 is a filled one and the layers collide.
        EXPECT_EQ(rows == 0, !Manager().GetIgnoreLayerCollision(1, 2));
    }
}

TEST_F(PhysicsSettingsTest, NonFiniteSettingsInAFileAreRefusedAndTheDefaultsKept)
{
    struct Case
    {
        const char* field;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(StoredSettings&);
    };
    const Case cases[] = {
        {"m_Gravity", [](StoredSettings& s) { s.gravity[1] = kNaN; }},
        {"m_BounceThreshold", [](StoredSettings& s) { s.bounceThreshold = kInfinity; }},
        {"m_SleepVelocity", [](StoredSettings& s) { s.sleepVelocity = kNaN; }},
        {"m_SleepAngularVelocity", [](StoredSettings& s) { s.sleepAngularVelocity = -kInfinity; }},
        {"m_MaxAngularVelocity", [](StoredSettings& s) { s.maxAngularVelocity = kNaN; }},
        {"m_MinPenetrationForPenalty", [](StoredSettings& s) { s.minPenetration = kInfinity; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        ClearLog();
        // Read before the load, which deletes this manager. Writing the same values to the file
        // means that the five fields left unspoiled cannot change the result, whichever one is
        // refused.
        const float bounce = Manager().GetBounceThreshold(), sleep = Manager().GetSleepVelocity();
        const float sleepAngular = Manager().GetSleepAngularVelocity(), maxAngular = Manager().GetMaxAngularVelocity();
        const float penetration = Manager().GetMinPenetrationForPenalty();
        StoredSettings stored;
        stored.gravity[1] = -9.81f;
        stored.bounceThreshold = bounce;
        stored.sleepVelocity = sleep;
        stored.sleepAngularVelocity = sleepAngular;
        stored.maxAngularVelocity = maxAngular;
        stored.minPenetration = penetration;
        // Has to come after the assignments above, or they would overwrite the spoiled value.
        c.spoil(stored);
        LoadSettingsFile(stored);
        EXPECT_TRUE(LoggedError(std::string("The physics setting ") + c.field + " must be"));
        PhysicsManager& manager = Manager();
        EXPECT_EQ(-9.81f, manager.GetGravity().y);
        // Compared with a float tolerance, since the sleep velocities pass through a square and a
        // root on their way back.
        EXPECT_FLOAT_EQ(bounce, manager.GetBounceThreshold());
        EXPECT_FLOAT_EQ(sleep, manager.GetSleepVelocity());
        EXPECT_FLOAT_EQ(sleepAngular, manager.GetSleepAngularVelocity());
        EXPECT_FLOAT_EQ(maxAngular, manager.GetMaxAngularVelocity());
        EXPECT_FLOAT_EQ(penetration, manager.GetMinPenetrationForPenalty());
    }
}

TEST_F(PhysicsTest, KitHeldSettingsReadBackThroughTheKit)
{
    PhysicsManager& manager = Manager();
    manager.SetSleepVelocity(0.5f);
    // 0.5 and its square 0.25 are exact in binary, so the way there and back can be checked for
    // equality.
    EXPECT_EQ(0.25f, GetPhysicsSDK()->GetParameter(kKitDefaultSleepLinearVelocitySq));
    EXPECT_EQ(0.5f, manager.GetSleepVelocity());
    manager.SetBounceThreshold(1.5f);
    EXPECT_EQ(-1.5f, GetPhysicsSDK()->GetParameter(kKitBounceThreshold));
    EXPECT_EQ(1.5f, manager.GetBounceThreshold());

    const struct
    {
        // The count is held between 1 and 100: 0 and -7 become 1, 1000 becomes 100, and both
        // limits pass unchanged.
        int set, expected;
    } solverCases[] = {{0, 1}, {-7, 1}, {1, 1}, {100, 100}, {1000, 100}};
    for (const auto& c : solverCases)
    {
        manager.SetSolverIterationCount(c.set);
        EXPECT_EQ(c.expected, manager.GetSolverIterationCount()) << c.set;
    }
}

TEST_F(PhysicsTest, IgnoringALayerPairClearsBothMatrixBitsAndAnswersForEitherOrder)
{
    PhysicsManager& manager = Manager();
    manager.IgnoreLayerCollision(3, 5, true);
    // A reference to the live matrix, so the check after the pair is released sees the new bits.
    // The copy named before is what the refused call is compared with.
    const PhysicsManager::LayerMatrix& matrix = manager.GetLayerCollisionMatrix();
    EXPECT_EQ(~(1u << 5), matrix[3]);
    EXPECT_EQ(~(1u << 3), matrix[5]);
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(5, 3));
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(3, 5));
    // The scene's flag has the opposite sense: true means that the groups collide.
    EXPECT_FALSE(GetMainScene()->GetGroupCollisionFlag(5, 3));

    const PhysicsManager::LayerMatrix before = matrix;
    manager.IgnoreLayerCollision(32, 0, true);
    EXPECT_EQ(std::vector<std::string>{"layer numbers must be between 0 and 31"}, LoggedErrors());
    EXPECT_TRUE(before == manager.GetLayerCollisionMatrix());
    // A query with a bad layer number answers false and logs an error too, which brings the count
    // to two.
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(0, -1));
    EXPECT_EQ(2u, LoggedErrors().size());

    manager.IgnoreLayerCollision(5, 3, false);
    EXPECT_EQ(0xFFFFFFFFu, matrix[3]);
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(3, 5));
}

TEST_F(PhysicsTest, GravityChangeWakesSleepingBodiesButTheSameValueDoesNot)
{
    Rigidbody& body = MakeBody("Sleeper", {0.0f, 0.0f, 0.0f});
    body.Sleep();
    ASSERT_TRUE(body.IsSleeping());
    // Equal to the gravity already in force, so the sleeping body must not be disturbed.
    Manager().SetGravity({0.0f, -9.81f, 0.0f});
    EXPECT_TRUE(body.IsSleeping());

    Manager().SetGravity({0.0f, -5.0f, 0.0f});
    EXPECT_FALSE(body.IsSleeping());
    Step();
    // The woken body falls under the new gravity: one step of 0.02 s.
    EXPECT_NEAR(-5.0f * 0.02f, body.GetVelocity().y, 1e-6f);

    ClearLog();
    Manager().SetGravity({0.0f, kNaN, 0.0f});
    EXPECT_EQ(-5.0f, Manager().GetGravity().y);
    EXPECT_TRUE(LoggedError("m_Gravity must be finite"));
}

TEST_F(PhysicsTest, ARebuiltSceneComesBackWithTheSettingsAndAnOccupiedOneIsKept)
{
    Manager().IgnoreLayerCollision(3, 4, true);
    GameObject& holder = MakeObject("Holder", {0.0f, 0.0f, 0.0f}, true);
    KitScene* occupied = GetMainScene();
    // The holder's body still has its actor in the scene, so the call must leave the scene, and
    // with it the actor pointer, alone.
    RebuildPhysicsScenesWhenEmpty();
    EXPECT_EQ(occupied, GetMainScene());
    EXPECT_NE(nullptr, holder.GetComponent<Rigidbody>()->GetActor());

    DestroyGameObjectHierarchy(holder);
    ASSERT_EQ(0, GetMainScene()->GetActorCount());
    RebuildPhysicsScenesWhenEmpty();
    // The new scene gets its collision flags and gravity from the manager's settings, so the pair
    // ignored before the rebuild is still ignored.
    EXPECT_FALSE(GetMainScene()->GetGroupCollisionFlag(3, 4));
    EXPECT_TRUE(GetMainScene()->GetGroupCollisionFlag(3, 3));
    EXPECT_EQ(-9.81f, GetMainScene()->GetGravity().y);
}

TEST_F(PhysicsTest, ADeepBodyIsOrderedInTheLastBucketWithItsMessage)
{
    GameObject* parent = &MakeObject("Depth 0", {0.0f, 0.0f, 0.0f}, false);
    for (int depth = 1; depth <= 70; ++depth)
    {
        GameObject& child = MakeObject(("Depth " + std::to_string(depth)).c_str(), {0.0f, 0.0f, 0.0f}, false);
        Parent(child, *parent);
        // Each object hangs below the one before, so after the loop parent points at the deepest,
        // with 70 ancestors.
        parent = &child;
    }
    ASSERT_TRUE(LoggedErrors().empty());
    Rigidbody& body = MakeBody("Shallow", {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(LoggedErrors().empty());
    AddComponentByClassID(*parent, Rigidbody::kClassID, nullptr);
    Rigidbody& deep = *parent->GetComponent<Rigidbody>();
    EXPECT_TRUE(LoggedError("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"));
    // A depth of 70 is beyond the last bucket, 63, and is put there, while the body without a
    // parent goes into bucket 0.
    EXPECT_EQ(&deep, Manager().GetDepthBucket(63).front()->GetOwner());
    EXPECT_EQ(&body, Manager().GetDepthBucket(0).front()->GetOwner());
}

namespace
{
// Kept outside the test because the hook is a plain function pointer and cannot carry state of its
// own. The test clears it before installing the hook.
std::vector<int> s_LoggedModes;
std::string RecordMode(int mode)
{
    s_LoggedModes.push_back(mode);
    return "";
}
int OneProcessor() { return 1; }
int TwoProcessors() { return 2; }
int EightProcessors() { return 8; }
int SixteenProcessors() { return 16; }
} // namespace

TEST(PhysicsStartup, AKitThatWillNotStartIsReportedAndThePlayerRunsWithoutPhysics)
{
    LogCapture log;
    s_LoggedModes.clear();
    SetLogPreprocessHook(&RecordMode);
    SetPhysicsKitStartFailsForTests(true);
    StartPhysicsRuntime();
    // The failure switch and the hook are global, so they are reset straight after the start and
    // cannot reach into later tests.
    SetPhysicsKitStartFailsForTests(false);
    SetLogPreprocessHook(nullptr);
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("Couldn't load physics", LogCapture::s_Entries[0].message);
    EXPECT_EQ(std::vector<int>{0x8011}, s_LoggedModes);
    EXPECT_EQ(nullptr, GetPhysicsSDK());
    EXPECT_EQ(nullptr, GetMainScene());
    // Both interfaces exist even though the kit does not, so callers can go on using them until
    // the runtime is stopped.
    EXPECT_NE(nullptr, GetPhysicsInterface());
    EXPECT_NE(nullptr, GetRaycastInterface());

    // Bodies get no actor, the passes find nothing to do, and the settings answer.
    Rigidbody* body = nullptr;
    {
        static const char* const kComponents[] = {"Transform", "Rigidbody", nullptr};
        body = CreateGameObject("Body", kComponents).GetComponent<Rigidbody>();
    }
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(nullptr, body->GetActor());
    body->AddForce({1.0f, 0.0f, 0.0f}, 1);
    PhysicsFixedStep();
    PhysicsInterpolateFrame();
    ResetInterpolatedPoses();
    PhysicsPausedFrameStep();
    EXPECT_EQ(1.0f, GetPhysicsManager().GetMinPenetrationForPenalty());
    // Still only the message from the start: creating the body, pushing it and running the passes
    // log nothing further.
    EXPECT_EQ(1u, LogCapture::s_Entries.size());

    StopPhysicsRuntime();
    EXPECT_EQ(nullptr, GetPhysicsInterface());
    EXPECT_EQ(nullptr, GetRaycastInterface());
}

// One processor gives 1 slot, two give 8, and both eight and sixteen give 32. The slots start out
// empty.
TEST(PhysicsStartup, ClothSceneSlotsFollowTheProcessorCount)
{
    const struct
    {
        ProcessorCountSource source;
        int slots;
    } cases[] = {{&OneProcessor, 1}, {&TwoProcessors, 8}, {&EightProcessors, 32}, {&SixteenProcessors, 32}};
    for (const auto& c : cases)
    {
        // The source is set before the start, because the slots are counted for the runtime that
        // is started next.
        SetPhysicsProcessorCountSource(c.source);
        StartPhysicsRuntime();
        EXPECT_EQ(c.slots, GetClothSceneSlotCount());
        for (int i = 0; i < GetClothSceneSlotCount(); ++i)
            EXPECT_EQ(nullptr, GetClothSceneSlot(i));
        StopPhysicsRuntime();
    }
    SetPhysicsProcessorCountSource(nullptr);
}
