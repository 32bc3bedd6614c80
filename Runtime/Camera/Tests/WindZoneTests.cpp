// Wind zones: the force of directional and spherical zones, the pulse, the list of enabled
// zones and their sum, and the stored form.
#include "TestSupport/CameraTestSupport.h"

#include "Camera/WindZone.h"

#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Transfer/TypeTree/TypeTree.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Quaternion.h"

#include <cmath>

namespace
{
class WindZoneTest : public CameraTest
{
protected:
    // The pulse magnitude is zeroed because a new zone starts at 0.5, which would make every
    // expected force depend on the time and on where the box lies. A test that wants a pulse sets
    // the magnitude again afterwards.
    static WindZone& MakeZone(int mode, const Vector3f& position)
    {
        static const char* const kComponents[] = {"Transform", "WindZone", nullptr};
        GameObject& gameObject = CreateGameObject("Wind", kComponents);
        gameObject.GetComponent<Transform>()->SetPosition(position);
        WindZone& zone = *gameObject.GetComponent<WindZone>();
        zone.SetMode(mode);
        zone.SetWindPulseMagnitude(0.0f);
        return zone;
    }
};

void ExpectForce(const Vector4f& expected, const Vector4f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
    EXPECT_NEAR(expected.w, actual.w, 1e-5f) << what;
}
} // namespace

// MakeZone has already written the mode and the pulse magnitude, so only the four values it leaves
// alone can be read here as defaults.
TEST_F(WindZoneTest, ANewZoneBlowsAlongItsForwardAxisWithTheStoredDefaults)
{
    WindZone& zone = MakeZone(kWindZoneDirectional, {0, 0, 0});
    EXPECT_EQ(20.0f, zone.GetRadius());
    EXPECT_EQ(1.0f, zone.GetWindMain());
    EXPECT_EQ(1.0f, zone.GetWindTurbulence());
    EXPECT_EQ(0.01f, zone.GetWindPulseFrequency());
    TypeTree tree;
    const std::vector<std::string> fields = StoredFields(zone, tree);
    const std::vector<std::string> expected = {"int m_Mode", "float m_Radius", "float m_WindMain", "float m_WindTurbulence",
                                               "float m_WindPulseMagnitude", "float m_WindPulseFrequency"};
    // Inherited fields are stored first, so the zone's own six are compared as the tail of the
    // list, names and order included. The size check has to stop the test early, since the
    // iterator arithmetic below would otherwise step before the beginning.
    ASSERT_GE(fields.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(fields.end() - long(expected.size()), fields.end()));
}

TEST_F(WindZoneTest, DirectionalZonesScaleTheirForwardAxisByStrengthAndPulse)
{
    WindZone& zone = MakeZone(kWindZoneDirectional, {5, 6, 7});
    zone.SetWindMain(2.0f);
    zone.SetWindTurbulence(0.5f);
    // Turned 90 degrees about y: forward becomes +x.
    zone.GetComponent<Transform>()->SetRotation(FromToRotationQuaternion({0, 0, 1}, {1, 0, 0}));
    // This centre and time 123 give a phase of about 6.5, far from 0, so a magnitude that leaked
    // into the result would show. The zone's own position plays no part in directional mode.
    const AABB box{{30, 1, -4}, {1, 1, 1}};
    // Magnitude 0: the pulse is exactly 1 wherever and whenever.
    ExpectForce({2, 0, 0, 0.5f}, zone.ComputeWindForce(box, 123.0f), "no pulse");

    // At phase 0 (time 0, box centre x = z = 0) the three cosines are 1: pulse 1 + m x 0.999.
    zone.SetWindPulseMagnitude(0.5f);
    // That is 1.4995, so the force is 2.999 along x with 0.74975 in w. The box centre's y of 9
    // must not matter: the phase takes in x and z only.
    const float pulse = 1.0f + 0.5f * 3.0f * 0.333f;
    ExpectForce({2 * pulse, 0, 0, 0.5f * pulse}, zone.ComputeWindForce(AABB{{0, 9, 0}, {1, 1, 1}}, 0.0f), "pulse at phase 0");
    // Phase pi (time 100 at frequency 0.01): cos(pi) + cos(0.375 pi) + cos(0.05 pi).
    const double phase = 3.14159265358979;
    // The cosines are about -1, 0.383 and 0.988, which gives a pulse near 1.062.
    const float pulsePi = float(1.0 + 0.5 * (std::cos(phase) + std::cos(phase * 0.375) + std::cos(phase * 0.05)) * 0.333);
    ExpectForce({2 * pulsePi, 0, 0, 0.5f * pulsePi}, zone.ComputeWindForce(AABB{{0, 9, 0}, {1, 1, 1}}, 100.0f), "pulse at phase pi");
}

TEST_F(WindZoneTest, SphericalZonesFadeWithTheSquaredDistanceToTheBox)
{
    // The radius stays at its default of 20, so the attenuation is 1 - d * d / 400, with d
    // measured to the nearest point of the box and not to its centre. The first box spans x from
    // 10 to 12: d is 10 and 1 - 100 / 400 leaves 0.75. At 30 units the formula is negative and
    // must be cut to 0, and a box containing the zone has d = 0 and gets full strength.
    WindZone& zone = MakeZone(kWindZoneSpherical, {0, 0, 0});
    zone.SetWindMain(4.0f);
    zone.SetWindTurbulence(2.0f);
    const struct
    {
        AABB box;
        float attenuation;
        const char* what;
    } cases[] = {
        {{{11, 0, 0}, {1, 2, 1}}, 0.75f, "10 units away"},
        {{{21, 0, 0}, {1, 2, 1}}, 0.0f, "20 units away"},
        {{{0, 31, 0}, {1, 1, 1}}, 0.0f, "30 units away"},
        {{{1, -1, 0}, {2, 2, 2}}, 1.0f, "around the zone"},
    };
    for (const auto& c : cases)
    {
        // Towards a quarter of the box's height above its centre.
        const Vector3f target{c.box.m_Center.x, c.box.m_Center.y + 0.5f * c.box.m_Extent.y, c.box.m_Center.z};
        const float length = std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z);
        // Dividing by the length here normalises the target vector in the same step. For the first
        // case the target is (11, 1, 0), the length about 11.05 and the force about (2.99, 0.27,
        // 0) with 1.5 in w.
        const float s = 4.0f * c.attenuation / length;
        ExpectForce({target.x * s, target.y * s, target.z * s, 2.0f * c.attenuation}, zone.ComputeWindForce(c.box, 0.0f), c.what);
    }
}

TEST_F(WindZoneTest, TheListSumsTheEnabledZonesInTheOrderTheyWereEnabled)
{
    const AABB box{{0, 0, 0}, {1, 1, 1}};
    // The list is shared by the whole process, so this holds only if zones made by earlier tests
    // have left it.
    EXPECT_TRUE(GetWindZoneList().empty());
    ExpectForce({0, 0, 0, 0}, ComputeTotalWind(GetWindZoneList(), box), "no zones");
    WindZone& first = MakeZone(kWindZoneDirectional, {0, 0, 0});
    WindZone& second = MakeZone(kWindZoneDirectional, {0, 0, 0});
    second.SetWindMain(3.0f);
    second.SetWindTurbulence(0.25f);
    second.GetComponent<Transform>()->SetRotation(FromToRotationQuaternion({0, 0, 1}, {0, 1, 0}));   // forward +y
    // The first zone adds (0, 0, 1) with turbulence 1, the second (0, 3, 0) with 0.25.
    ExpectForce({0, 3, 1, 1.25f}, ComputeTotalWind(GetWindZoneList(), box), "two zones");

    first.SetEnabled(false);
    ExpectForce({0, 3, 0, 0.25f}, ComputeTotalWind(GetWindZoneList(), box), "first disabled");
    first.SetEnabled(true);
    // Enabling again appends at the back, so the first zone now follows the second.
    EXPECT_EQ(&second, GetWindZoneList().front()->GetOwner());
    EXPECT_EQ(&first, GetWindZoneList().front()->GetNext()->GetOwner());
    DestroyGameObjectHierarchy(second.GetGameObject());
    EXPECT_EQ(&first, GetWindZoneList().front()->GetOwner());
    EXPECT_EQ(GetWindZoneList().end(), GetWindZoneList().front()->GetNext());
}
