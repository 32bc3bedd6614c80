/*
 * Checks how the 2D physics settings become solver values, collision bits and world state, whether
 * they come from a reset, a setter or a stored file. Tests on the live settings call a setter and
 * read the effect back through the getters, the solver values, the Box2D world or its fixtures.
 * The file tests fill a StoredSettings2D, spoil some of its fields and hand it to Load, which
 * replaces the settings manager with one read from disk. Both routes are held to the same limits,
 * so bad numbers end up at a bound or a default.
 */
#include "Physics2DTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Physics2D/BoxCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Physics2DSettings.h"
#include "Physics2D/PhysicsMaterial2D.h"
#include "Physics2D/Rigidbody2D.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Scene/GameObjectUtility.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace
{

// The settings in the layout of a settings file, written field by field.
struct StoredSettings2D
{
    float gravity[2] = {0.0f, -9.81f};
    int32_t iterations[2] = {8, 3};
    // Velocity threshold, linear and angular correction, translation and rotation speed, the two
    // baumgarte scales, time to sleep, linear and angular sleep tolerance.
    float solver[10] = {1.0f, 0.2f, 8.0f, 100.0f, 360.0f, 0.2f, 0.75f, 0.5f, 0.01f, 2.0f};
    bool switches[2] = {true, true};
    // One word per layer, where a set bit lets that pair of layers collide. Braces around the same
    // two arguments would make a vector of two words instead of 32.
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);

    // The order of the put calls is the file layout, with values copied in the byte order of the
    // machine. A default image is 200 bytes: 8 gravity, 8 material, 8 iterations, 40 solver, 4
    // flags, 4 count and 128 matrix.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        auto put = [&bytes](const void* data, size_t size) {
            const uint8_t* p = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + size);
        };
        put(gravity, sizeof(gravity));
        const int32_t noMaterial[2] = {0, 0};
        put(noMaterial, sizeof(noMaterial));
        put(iterations, sizeof(iterations));
        put(solver, sizeof(solver));
        // The two zero bytes fill the switches up to four, which keeps the matrix count on a
        // four-byte boundary.
        const uint8_t flags[4] = {uint8_t(switches[0]), uint8_t(switches[1]), 0, 0};
        put(flags, 4);
        // The count follows the vector's real size, so a test can store a matrix of a wrong length
        // that is still well formed. With no words the image ends right after the count.
        const uint32_t count = uint32_t(matrix.size());
        put(&count, 4);
        put(matrix.data(), matrix.size() * 4);
        return bytes;
    }
};

class Physics2DSettingsFileTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        m_Folder = MakeTemporaryFolder("physics2dsettings");
    }
    void TearDown() override
    {
        // The base fixture is torn down before the folder goes, in the reverse order of SetUp.
        Physics2DTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }
    // Loads the settings as the player loads "mainData".
    void Load(const StoredSettings2D& stored)
    {
        SerializedFileWriter writer;
        writer.AddRawObject(1, Physics2DSettings::kClassID, stored.Bytes());
        // The counter gives each call its own file, because one test loads several times within
        // the same folder.
        const std::string path = m_Folder + "/mainData" + std::to_string(++m_Files);
        ASSERT_TRUE(writer.WriteToFile(path));
        // Each manager is deleted through its slot before the slot is cleared, as clearing first
        // would lose the pointer. References taken from Settings() before Load dangle afterwards,
        // so tests fetch them again. With the slot empty, the final check can only find a manager
        // that the load put there.
        for (int slot : {int(kTimeManagerIndex), int(kPhysics2DSettingsIndex)})
        {
            DeleteObjectNow(GetManagerByContextIndex(slot));
            SetManagerInContext(slot, nullptr);
        }
        EXPECT_EQ("", PlayerLoadGlobalManagers(path));
        ASSERT_NE(nullptr, GetPhysics2DSettingsPtr());
    }
    std::string m_Folder;
    int m_Files = 0;
};
} // namespace

TEST_F(Physics2DTest, ResetGivesTheSolverValuesInRadiansAndSquares)
{
    const Physics2DSolverValues& solver = GetPhysics2DSolverValues();
    // Angles are set in degrees and kept in radians: 8 degrees give 0.1396 and 360 give 6.2832,
    // whose square is 39.478. The translation limit of 100 squares to 10000, and the sleep
    // tolerance of 2 degrees becomes 0.0349.
    EXPECT_NEAR(0.13962634f, solver.maxAngularCorrection, 1e-7f);
    EXPECT_NEAR(6.2831855f, solver.maxRotation, 1e-6f);
    EXPECT_NEAR(39.47842f, solver.maxRotationSquared, 1e-4f);
    EXPECT_NEAR(10000.0f, solver.maxTranslationSquared, 1e-3f);
    EXPECT_NEAR(0.034906585f, solver.angularSleepTolerance, 1e-8f);
    EXPECT_EQ(1.0f, solver.velocityThreshold);
    EXPECT_EQ(8, Settings().GetVelocityIterations());
    EXPECT_EQ(3, Settings().GetPositionIterations());
    EXPECT_EQ(-9.81f, GetPhysics2DWorld()->GetGravity().y);
}

TEST_F(Physics2DTest, SettersClampAndRewriteTheSolverValues)
{
    Physics2DSettings& settings = Settings();
    for (int count : {0, -5})
    {
        settings.SetVelocityIterations(count);
        settings.SetPositionIterations(count);
        EXPECT_EQ(1, settings.GetVelocityIterations());
        EXPECT_EQ(1, settings.GetPositionIterations());
    }
    settings.SetTimeToSleep(0.0f);
    EXPECT_EQ(0.0001f, settings.GetTimeToSleep());
    // The derived solver value must follow in the same call, since no step runs between the setter
    // and this check.
    EXPECT_EQ(0.0001f, GetPhysics2DSolverValues().timeToSleep);
    settings.SetBaumgarteScale(2000000.0f);
    EXPECT_EQ(1000000.0f, GetPhysics2DSolverValues().baumgarte);
    // NaN compares false with every bound, so a clamp has to handle it on purpose; here it lands
    // on the lower limit.
    settings.SetMaxRotationSpeed(kNaN);
    EXPECT_EQ(0.0001f, settings.GetMaxRotationSpeed());
    // One bad component rejects the whole vector: y stays at -9.81 although the 1.0 passed for it
    // is finite.
    settings.SetGravity({kNaN, 1.0f});
    EXPECT_EQ(-9.81f, settings.GetGravity().y) << "a non-finite gravity is ignored";
}

TEST_F(Physics2DTest, VelocityThresholdReachesLiveFixturesAndNewOnes)
{
    GameObject& object = MakeObject("Box", {0.0f, 0.0f, 0.0f}, true);
    Add<BoxCollider2D>(object);
    Settings().SetVelocityThreshold(3.0f);
    // The fixture is fetched after the setter, so the check holds whether the live fixture was
    // updated or rebuilt.
    b2Fixture* fixture = object.GetComponent<BoxCollider2D>()->GetFixtures().front();
    EXPECT_EQ(3.0f, fixture->GetRestitutionThreshold());
    BoxCollider2D& second = Add<BoxCollider2D>(MakeObject("Other", {5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(3.0f, second.GetFixtures().front()->GetRestitutionThreshold());
}

TEST_F(Physics2DTest, LayerNumbersOutOfRangeAreReportedAndChangeNothing)
{
    Physics2DSettings& settings = Settings();
    const Physics2DSettings::LayerMatrix before = settings.GetLayerCollisionMatrix();
    settings.IgnoreLayerCollision(3, 40, true);
    EXPECT_TRUE(LoggedError("Failed IgnoreLayerCollision : layer numbers must be between 0 and 31"));
    EXPECT_EQ(before, settings.GetLayerCollisionMatrix());
    // An invalid layer number answers "not ignored", besides logging the error.
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(-1, 0));
    EXPECT_TRUE(LoggedError("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"));
}

TEST_F(Physics2DTest, IgnoredLayersClearBothWordsAndComeBack)
{
    Physics2DSettings& settings = Settings();
    settings.IgnoreLayerCollision(8, 9, true);
    // The matrix is symmetric, so one call edits two words: layer 8 loses bit 9 and layer 9 loses
    // bit 8. Either argument order then gives the same answer.
    EXPECT_EQ(~(1u << 9), settings.GetLayerCollisionMatrix()[8]);
    EXPECT_EQ(~(1u << 8), settings.GetLayerCollisionMatrix()[9]);
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(9, 8));
    settings.IgnoreLayerCollision(8, 9, false);
    EXPECT_EQ(0xFFFFFFFFu, settings.GetLayerCollisionMatrix()[8]);
    EXPECT_EQ(0xFFFFFFFFu, settings.GetLayerCollisionMatrix()[9]);
    settings.IgnoreLayerCollision(5, 5, true);
    EXPECT_EQ(~(1u << 5), settings.GetLayerCollisionMatrix()[5]);

    // Reset keeps the words that exist.
    settings.Reset();
    EXPECT_EQ(~(1u << 5), settings.GetLayerCollisionMatrix()[5]);
}

TEST_F(Physics2DTest, GravityWakesSleepingDynamicBodiesUnlessItIsZero)
{
    Rigidbody2D& dynamic = *MakeObject("Dynamic", {0.0f, 0.0f, 0.0f}, true).GetComponent<Rigidbody2D>();
    Rigidbody2D& weightless = *MakeObject("Weightless", {3.0f, 0.0f, 0.0f}, true).GetComponent<Rigidbody2D>();
    // Gravity doesn't act on a body of scale zero or on a kinematic one, so both must sleep
    // through the change that wakes the dynamic body.
    weightless.SetGravityScale(0.0f);
    Rigidbody2D& kinematic = *MakeObject("Kinematic", {6.0f, 0.0f, 0.0f}, true).GetComponent<Rigidbody2D>();
    kinematic.SetIsKinematic(true);
    for (Rigidbody2D* body : {&dynamic, &weightless, &kinematic})
        body->SetSleeping(true);

    Settings().SetGravity({0.0f, 0.0f});
    EXPECT_TRUE(dynamic.IsSleeping());
    // The same gravity again still wakes.
    Settings().SetGravity({0.0f, -9.81f});
    Settings().SetGravity({0.0f, -9.81f});
    EXPECT_FALSE(dynamic.IsSleeping());
    EXPECT_TRUE(weightless.IsSleeping());
    EXPECT_TRUE(kinematic.IsSleeping());
}

TEST_F(Physics2DTest, MaterialValuesAreClamped)
{
    PhysicsMaterial2D& material = *CreateObjectFromCode<PhysicsMaterial2D>(kDidCreateFromCode);
    EXPECT_EQ(0.4f, material.GetFriction());
    EXPECT_EQ(0.0f, material.GetBounciness());
    const struct
    {
        float friction, bounciness, storedFriction, storedBounciness;
    } cases[] = {{-1.0f, 1.5f, 0.0f, 1.0f}, {200000.0f, -0.2f, 100000.0f, 0.0f}, {kNaN, kNaN, 0.0f, 0.0f}};
    // Friction is held to 0 through 100000 and bounciness to 0 through 1, so 200000 is stored as
    // 100000 and 1.5 as 1. NaN becomes 0 in both.
    for (const auto& c : cases)
    {
        material.SetFriction(c.friction);
        material.SetBounciness(c.bounciness);
        EXPECT_EQ(c.storedFriction, material.GetFriction());
        EXPECT_EQ(c.storedBounciness, material.GetBounciness());
    }
}

TEST_F(Physics2DSettingsFileTest, StoredSettingsAreRepairedAndApplied)
{
    StoredSettings2D stored;
    stored.gravity[1] = -4.0f;
    stored.iterations[0] = -3;
    stored.solver[3] = 0.0f;     // max translation speed
    stored.solver[5] = kNaN;     // baumgarte scale
    stored.solver[7] = 5.0e9f;   // time to sleep
    stored.switches[0] = false;
    // The image is written raw, so the test clears the bit in both words itself to keep the pair 2
    // and 7 symmetric.
    stored.matrix[2] = ~(1u << 7);
    stored.matrix[7] = ~(1u << 2);
    Load(stored);
    Physics2DSettings& settings = Settings();
    EXPECT_EQ(-4.0f, GetPhysics2DWorld()->GetGravity().y);
    EXPECT_EQ(1, settings.GetVelocityIterations());
    EXPECT_EQ(0.0001f, settings.GetMaxTranslationSpeed());
    EXPECT_EQ(0.0001f, settings.GetBaumgarteScale());
    EXPECT_EQ(1000000.0f, settings.GetTimeToSleep());
    // The square is derived from the repaired speed, not the stored zero: 0.0001 squared is 1e-8.
    EXPECT_NEAR(1e-8f, GetPhysics2DSolverValues().maxTranslationSquared, 1e-12f);
    EXPECT_FALSE(settings.GetRaycastsHitTriggers());
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(7, 2));
    // Numbers out of range are repaired silently; only a matrix of the wrong length logs an error.
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(Physics2DSettingsFileTest, AMatrixOfOtherThan32WordsIsRepairedWithOneError)
{
    const struct
    {
        size_t words;
    } cases[] = {{0}, {20}, {40}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.words);
        // Without this the errors of earlier passes would add up and break the count of exactly
        // one below.
        LogCapture::s_Entries.clear();
        StoredSettings2D stored;
        stored.matrix.assign(c.words, 0x0000FFFFu);
        Load(stored);
        const Physics2DSettings::LayerMatrix& matrix = Settings().GetLayerCollisionMatrix();
        ASSERT_EQ(32u, matrix.size());
        // Stored words are kept up to 32 and missing ones are filled with all bits set. With 20
        // words, entries 0 to 19 hold 0x0000FFFF and 20 to 31 hold 0xFFFFFFFF; with 40, the last
        // eight are cut.
        for (size_t i = 0; i < 32; ++i)
            EXPECT_EQ(i < c.words ? 0x0000FFFFu : 0xFFFFFFFFu, matrix[i]) << i;
        EXPECT_EQ(1u, LoggedErrors().size());
        EXPECT_TRUE(LoggedError("2D layer collision matrix holds " + std::to_string(c.words) + " words"));
        // The layer operations read inside the 32 words.
        EXPECT_EQ(c.words <= 31 ? false : true, Settings().GetIgnoreLayerCollision(31, 20));
    }
}

TEST_F(Physics2DSettingsFileTest, NonFiniteStoredGravityFallsBackToTheDefault)
{
    StoredSettings2D stored;
    // Only x is spoiled, yet the gravity falls back as a whole, and the world must receive the
    // repaired vector too.
    stored.gravity[0] = kNaN;
    Load(stored);
    EXPECT_EQ(0.0f, Settings().GetGravity().x);
    EXPECT_EQ(-9.81f, Settings().GetGravity().y);
    EXPECT_TRUE(std::isfinite(GetPhysics2DWorld()->GetGravity().x));
}
