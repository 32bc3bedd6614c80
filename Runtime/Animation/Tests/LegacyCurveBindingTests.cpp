/*
 * Tests the legacy curve binder against a small rig: keys are built from path, class ID, attribute
 * and script, collected in a table without duplicates, bound to addresses or objects below a root
 * transform, and then written through. The fixture installs a script host for the length of each
 * test, because script lookups go through one global pointer. Binding fills a BoundCurveTarget,
 * and the write and awake helpers need nothing but that target. The material attribute parser is
 * tested on its own, without a rig.
 */
#include "AnimationTestSupport.h"

#include "Animation/LegacyCurveBinding.h"
#include "AnimationBinding/MonoBehaviourPropertyBinding.h"

#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <cstring>

namespace
{
// The script host's part, played by the test: behaviours are RigScripts, matched by script,
// whose instance is their instance block.
struct TestScriptTargets : IScriptFieldTargets
{
    Object* FindBehaviourWithScript(GameObject& gameObject, const Object* script) override
    {
        // Components are tried in order, so with two behaviours running the same script the first
        // one wins. The comparison is by pointer, so a script matches by identity and not by name.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (RigScript* behaviour = dynamic_cast<RigScript*>(gameObject.GetComponentPtrAtIndex(i)))
                if (behaviour->script == script)
                    return behaviour;
        return nullptr;
    }
    bool GetManagedInstanceSpan(Object& behaviour, const uint8_t*& start, size_t& size) override
    {
        // The cast is unchecked and relies on the behaviour having come from
        // FindBehaviourWithScript, which hands out nothing but RigScripts.
        RigScript& script = static_cast<RigScript&>(behaviour);
        start = reinterpret_cast<const uint8_t*>(script.instanceBlock);
        // The span has to match the four-float array that a test assigns to instanceBlock. Field
        // storage beyond these 16 bytes counts as outside the instance.
        size = 4 * sizeof(float);
        return script.instanceBlock != nullptr;
    }
};

class LegacyCurveBindingTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        // The host is installed as a pointer to a fixture member, so it must not outlive the
        // fixture; TearDown resets it.
        SetScriptFieldTargets(&m_Scripts);
        m_Table.Init();
    }
    void TearDown() override
    {
        // Uninstalled before the base class tears down and before m_Scripts is destroyed, so that
        // no later test reaches a dead host.
        SetScriptFieldTargets(nullptr);
        AnimationTest::TearDown();
    }
    static CurveTargetKey Key(const char* path, int classID, const char* attribute, const Object* script = nullptr)
    {
        CurveTargetKey key;
        key.path = path;
        key.classID = classID;
        key.attribute = attribute;
        key.script = script;
        // The hash is computed from the fields, so this call has to follow all the assignments. A
        // field changed afterwards would leave the hash stale.
        key.ComputeHash();
        return key;
    }

    TestScriptTargets m_Scripts;
    CurveTargetTable m_Table;
};
} // namespace

TEST_F(LegacyCurveBindingTest, KeysHashWithSignedBytesAndShareIndicesWhenEqual)
{
    // h("a") = 97, h("") = 0: 97 ^ 4 ^ 0.
    EXPECT_EQ(Key("a", 4, "").hash, 97u ^ 4u);
    // A byte of 0xE9 counts as -23: h = (0 << 4) + (-23) with the top nibble folded.
    const uint32_t x = uint32_t(-23);
    // Isolates the top nibble. With x = 0xFFFFFFE9, g is 0xF0000000; clearing it gives 0x0FFFFFE9,
    // folding in g >> 24 = 0xF0 gives 0x0FFFFF19, and the class ID 4 makes the hash 0x0FFFFF1D. An
    // unsigned byte would have given 0xE9 ^ 4 = 0xED.
    const uint32_t g = x & 0xF0000000u;
    EXPECT_EQ(Key("\xE9", 4, "").hash, (x ^ g ^ (g >> 24)) ^ 4u);
    // Hashes below 2 become 2: h("") ^ 4 ^ h("\x04") = 0.
    EXPECT_EQ(Key("", 1, "\x04").hash, 2u);

    // Clips stand in for script assets here, since the key uses the script just to tell one from
    // another.
    AnimationClip& script = NewClip("ScriptA");
    AnimationClip& otherScript = NewClip("ScriptB");
    std::string path = "Body";
    std::string samePath = "Body"; // another clip's copy of the same text
    EXPECT_EQ(m_Table.Insert(Key(path.c_str(), 4, "m_LocalRotation")), 0);
    EXPECT_EQ(m_Table.Insert(Key("Wheel", 4, "m_LocalRotation")), 1);
    // The path lies at a different address but has equal text, so the first index comes back.
    // Comparing pointers would have added a new key.
    EXPECT_EQ(m_Table.Insert(Key(samePath.c_str(), 4, "m_LocalRotation")), 0);
    EXPECT_EQ(m_Table.Insert(Key("Body", 114, "speed", &script)), 2);
    // Path, class and attribute equal those of key 2; the script alone makes this a separate key.
    EXPECT_EQ(m_Table.Insert(Key("Body", 114, "speed", &otherScript)), 3);
    EXPECT_EQ(m_Table.Insert(Key("Body", 114, "speed", &script)), 2);
    EXPECT_EQ(m_Table.Insert(Key("Body", 229, "m_LocalRotation")), 4);
    // Seven insertions gave five distinct keys. Indices are handed out in order of first insertion
    // and a repeated key uses none up.
    EXPECT_EQ(m_Table.GetKeyCount(), 5);
    // Find reports a missing key as -1 and, unlike Insert, is not expected to add it.
    EXPECT_EQ(m_Table.Find(Key("Wheel", 4, "m_LocalScale")), -1);
}

TEST_F(LegacyCurveBindingTest, BindsEachKindOfTargetOnARig)
{
    GameObject& rider = MakeRider();
    Transform& root = RiderTransform(rider);
    Transform& bone = *root.FindByPath("Body/Body Front Bone");
    RigFields& fields = *bone.GetGameObject().GetComponent<RigFields>();
    AnimationClip& scriptAsset = NewClip("RiderScript");
    float instance[4] = {};
    float outside = 0.0f;
    // The list of component names ends with a null pointer.
    const char* scriptComponents[] = {"RigScript", nullptr};
    AddComponentsByName(rider, scriptComponents);
    RigScript& script = *rider.GetComponent<RigScript>();
    script.script = &scriptAsset;
    script.instanceBlock = instance;
    // This float lies outside the 16-byte span reported for the instance, which is why the
    // "outside" row below must stay unbound although the field exists.
    script.outsideBlock = &outside;

    struct Case
    {
        const char* path;
        int classID;
        const char* attribute;
        const Object* script;
        int kind;           // 0: unbound
        // Null means the address is not compared, not that it is expected to be null.
        const void* address;
        const Object* object;
    };
    // The behaviours' enabled-flag binding, registered as the runtime's start registers it.
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    // Remembers whether type 24 was already taken, so that the test removes just a registration it
    // made itself and leaves one made by the runtime in place.
    const bool registered = registry.GetCustomBinding(24) != nullptr;
    if (!registered)
        RegisterMonoBehaviourPropertyBinding(registry);
    const Case cases[] = {
        {"", 4, "m_LocalRotation", nullptr, kBindTransformRotation, nullptr, &root},
        {"Body/Body Front Bone", 4, "m_LocalPosition", nullptr, kBindTransformPosition, nullptr, &bone},
        {"Body/Body Front Bone", 4, "m_LocalScale", nullptr, kBindTransformScale, nullptr, &bone},
        {"Body/Body Front Bone", 4, "m_LocalPosition.y", nullptr, kBindFloat, nullptr, &bone},
        {"Body/Body Front Bone", 229, "m_Stiffness", nullptr, kBindFloat, &fields.m_Stiffness, &fields},
        {"Body/Body Front Bone", 229, "m_Switch", nullptr, kBindFloatToBool, &fields.m_Switch, &fields},
        {"Body/Body Front Bone", 229, "m_Visible", nullptr, kBindFloatToBool, &fields.m_Visible, &fields},
        {"Body/Body Front Bone", 229, "m_Enabled", nullptr, kBindFloatToBool, nullptr, &fields}, // a byte shown as a boolean
        {"Body/Body Front Bone", 229, "m_Count", nullptr, 0, nullptr, nullptr},     // an int
        {"Body/Body Front Bone", 229, "m_Missing", nullptr, 0, nullptr, nullptr},
        {"Body", 229, "m_Stiffness", nullptr, 0, nullptr, nullptr},                 // no such component there
        {"Wheel", 1, "m_IsActive", nullptr, kBindGameObjectActive, nullptr, nullptr},
        {"", 114, "speed", &scriptAsset, kBindFloat, &instance[1], &script},
        {"", 114, "outside", &scriptAsset, 0, nullptr, nullptr},                    // storage outside the instance
        {"", 114, "m_Enabled", &scriptAsset, kBindCustom, nullptr, &script},        // the behaviours' own binding
        {"", 114, "m_enabled", &scriptAsset, 0, nullptr, nullptr},                  // spelled exactly or not at all
        {"", 114, "speed", &fields, 0, nullptr, nullptr},                           // another script
        {"Body/../Wheel", 4, "m_LocalRotation", nullptr, 0, nullptr, nullptr},
        {"/Rider/Wheel", 4, "m_LocalRotation", nullptr, 0, nullptr, nullptr},
        {"B\xC3\xB6" "dy", 4, "m_LocalRotation", nullptr, 0, nullptr, nullptr},
        {"Body/Missing", 4, "m_LocalRotation", nullptr, 0, nullptr, nullptr},
        {"Body", 21, "_Color.r", nullptr, 0, nullptr, nullptr},                     // no renderer
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " " + c.attribute);
        BoundCurveTarget target;
        // A recognisable value set beforehand: BindCurve must leave the state mask alone whether
        // it succeeds or fails, because the mask is not part of what it resolves.
        target.stateMask = 7;
        const bool bound = GetLegacyCurveBinder().BindCurve(Key(c.path, c.classID, c.attribute, c.script), target, root);
        EXPECT_EQ(bound, c.kind != 0);
        EXPECT_EQ(target.GetKind(), c.kind);
        EXPECT_EQ(target.stateMask, 7u);
        if (c.address)
        {
            EXPECT_EQ(target.targetAddress, c.address);
        }
        if (c.object)
        {
            EXPECT_EQ(target.targetObject, c.object);
            EXPECT_EQ(target.targetInstanceID, c.object->GetInstanceID());
        }
    }
    // A script's enabled flag goes through the registry's binding of type 24: set by any value
    // further than 0.001 from 0.
    BoundCurveTarget enabled;
    ASSERT_TRUE(GetLegacyCurveBinder().BindCurve(Key("", 114, "m_Enabled", &scriptAsset), enabled, root));
    // For a custom target the bits of kindWord above the lowest four carry the registry type,
    // while GetKind reports just kBindCustom.
    EXPECT_EQ(enabled.kindWord >> 4, 24u);
    const struct
    {
        float value;
        // The expected states alternate, so every write after the first has to change the flag,
        // and a write that did nothing would be noticed. 0.001 itself still counts as off, since
        // the comparison is strict.
        bool enabled;
    } values[] = {{0.0005f, false}, {-0.5f, true}, {0.001f, false}, {1.0f, true}};
    for (const auto& v : values)
    {
        EXPECT_TRUE(SetBoundFloatValue(enabled, v.value));
        EXPECT_EQ(script.GetEnabled(), v.enabled) << v.value;
    }
    if (!registered)
        UnregisterMonoBehaviourPropertyBinding(registry);
    // The transform kinds point at the transform's own stored values.
    BoundCurveTarget position;
    ASSERT_TRUE(GetLegacyCurveBinder().BindCurve(Key("Body/Body Front Bone", 4, "m_LocalPosition"), position, root));
    // The position is set after binding and read back through the bound address, which proves that
    // the target points at live storage and not at a copy.
    bone.SetLocalPosition(Vector3f{1, 2, 3});
    EXPECT_EQ(static_cast<Vector3f*>(position.targetAddress)->y, 2.0f);
}

TEST_F(LegacyCurveBindingTest, BindAllMarksTransformsAndCompactsUnboundKeys)
{
    GameObject& rider = MakeRider();
    Transform& root = RiderTransform(rider);
    // Insertion order fixes the indices: keys[i] gets index i and its result lands in bound[i].
    // The second key names a path that does not exist and supplies the gap to be compacted.
    const CurveTargetKey keys[] = {Key("Body", 4, "m_LocalRotation"), Key("Nowhere", 4, "m_LocalPosition"),
                                   Key("Body/Body Front Bone", 4, "m_LocalScale"), Key("Wheel", 4, "m_LocalPosition"),
                                   Key("Body/Body Front Bone", 229, "m_Stiffness")};
    for (const CurveTargetKey& key : keys)
        m_Table.Insert(key);
    dynamic_array<BoundCurveTarget> bound;
    dynamic_array<Transform*> topmost;
    int channels = -1;
    GetLegacyCurveBinder().BindAll(m_Table, root, bound, topmost, channels);
    ASSERT_EQ(bound.size(), 5u);
    EXPECT_EQ(bound[1].GetKind(), 0);
    // Rotation contributes 2, as the second bind below confirms, and position and scale supply 1
    // and 8, for 11 in all. The float on RigFields adds no bit.
    EXPECT_EQ(channels, 1 | 2 | 8);
    // Body and Wheel are driven and have no driven ancestor; the bone lies below Body.
    ASSERT_EQ(topmost.size(), 2u);
    EXPECT_EQ(topmost[0], root.FindByPath("Body"));
    EXPECT_EQ(topmost[1], root.FindByPath("Wheel"));
    EXPECT_TRUE(GetLegacyCurveBinder().IsAnimatedTransform(root.FindByPath("Body/Body Front Bone")));
    EXPECT_FALSE(GetLegacyCurveBinder().IsAnimatedTransform(&root));

    // Removes the unbound entry from table and array together, so an index found in one stays
    // valid in the other. Old indices 0, 2, 3 and 4 become 0, 1, 2 and 3, keeping their order.
    RemoveUnboundTargets(m_Table, bound);
    ASSERT_EQ(bound.size(), 4u);
    EXPECT_EQ(m_Table.Find(keys[0]), 0);
    EXPECT_EQ(m_Table.Find(keys[1]), -1);
    EXPECT_EQ(m_Table.Find(keys[2]), 1);
    EXPECT_EQ(m_Table.Find(keys[3]), 2);
    EXPECT_EQ(m_Table.Find(keys[4]), 3);
    EXPECT_EQ(bound[3].GetKind(), kBindFloat);
    // Slot 1 held the failed key before and now holds the bone's scale target, so the targets
    // moved along with their keys.
    EXPECT_EQ(bound[1].targetObject, root.FindByPath("Body/Body Front Bone"));

    // A second bind of the same hierarchy with only the root driven clears the old marks.
    CurveTargetTable table;
    table.Init();
    table.Insert(Key("", 4, "m_LocalRotation"));
    // The output arrays and the channel mask still hold the first result here; BindAll must
    // replace them, not add to them.
    GetLegacyCurveBinder().BindAll(table, root, bound, topmost, channels);
    EXPECT_EQ(channels, 2);
    ASSERT_EQ(topmost.size(), 1u);
    EXPECT_EQ(topmost[0], &root);
    EXPECT_FALSE(GetLegacyCurveBinder().IsAnimatedTransform(root.FindByPath("Wheel")));
}

TEST_F(LegacyCurveBindingTest, WritesFloatsBooleansAndActivity)
{
    GameObject& rider = MakeRider();
    Transform& root = RiderTransform(rider);
    RigFields& fields = *root.FindByPath("Body/Body Front Bone")->GetGameObject().GetComponent<RigFields>();
    BoundCurveTarget stiffness;
    BoundCurveTarget visible;
    BoundCurveTarget active;
    ASSERT_TRUE(GetLegacyCurveBinder().BindCurve(Key("Body/Body Front Bone", 229, "m_Stiffness"), stiffness, root));
    ASSERT_TRUE(GetLegacyCurveBinder().BindCurve(Key("Body/Body Front Bone", 229, "m_Visible"), visible, root));
    ASSERT_TRUE(GetLegacyCurveBinder().BindCurve(Key("Wheel", 1, "m_IsActive"), active, root));
    EXPECT_TRUE(SetBoundFloatValue(stiffness, 0.75f));
    EXPECT_EQ(fields.m_Stiffness, 0.75f);
    struct Case
    {
        float value;
        bool on;
    };
    // The values lie close to the threshold on both sides of zero: -0.0009 is off, -0.002 and
    // 0.0011 are on. The boolean field and the game object's activity must follow the same rule.
    const Case cases[] = {{0.0005f, false}, {-0.002f, true}, {0.0011f, true}, {-0.0009f, false}, {1.0f, true}};
    GameObject& wheel = root.FindByPath("Wheel")->GetGameObject();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(SetBoundFloatValue(visible, c.value));
        EXPECT_EQ(fields.m_Visible, c.on);
        EXPECT_TRUE(SetBoundFloatValue(active, c.value));
        EXPECT_EQ(wheel.IsActive(), c.on);
    }
    // Read after all the writes, so the increase by one below comes from AwakeAfterDirectWrite
    // alone.
    const int awakenings = fields.awakenings;
    AwakeAfterDirectWrite(stiffness);
    EXPECT_EQ(fields.awakenings, awakenings + 1);
    EXPECT_EQ(fields.lastAwakeMode, 16);
    // An activity target is switched through the game object and not by a raw memory write, so no
    // component is awakened for it.
    AwakeAfterDirectWrite(active);
    EXPECT_EQ(fields.awakenings, awakenings + 1);
    BoundCurveTarget unbound;
    // A target that was never bound refuses the write by returning false instead of touching
    // memory.
    EXPECT_FALSE(SetBoundFloatValue(unbound, 1.0f));
}

TEST(LegacyCurveMaterialAttribute, FormsOfAMaterialPropertySpec)
{
    struct Case
    {
        const char* attribute;
        bool ok;
        int index;
        const char* property;
        int kind;
        // Index into a four-float value. For a texture's scale and offset, scale x and y are 0 and
        // 1, and offset x and y are 2 and 3. It is 0 for a plain float.
        int component;
    };
    const Case cases[] = {
        {"[1]._Color.r", true, 1, "_Color", kBindMaterialColorOrVector, 0},
        {"_Color.rgb", false, 0, "", 0, 0},
        {"_Color.red", false, 0, "", 0, 0},
        {"_Color.green", true, 0, "_Color", kBindMaterialColorOrVector, 1},
        {"_Color.a", true, 0, "_Color", kBindMaterialColorOrVector, 3},
        {"_Offset.w", true, 0, "_Offset", kBindMaterialColorOrVector, 3},
        {"_MainTex.offset.x", true, 0, "_MainTex", kBindMaterialScaleOffset, 2},
        {"_MainTex.offset.y", true, 0, "_MainTex", kBindMaterialScaleOffset, 3},
        {"_MainTex.scale.x", true, 0, "_MainTex", kBindMaterialScaleOffset, 0},
        {"_MainTex.scale.y", true, 0, "_MainTex", kBindMaterialScaleOffset, 1},
        {"_Shininess", true, 0, "_Shininess", kBindMaterialFloat, 0},
        {"[2]._Shininess", true, 2, "_Shininess", kBindMaterialFloat, 0},
        {"_Color.q", false, 0, "", 0, 0},
        {"[3]", false, 0, "", 0, 0},
        // An index too large for an int saturates, so the writer's bound test refuses it.
        {"[99999999999]._Color.g", true, 2147483647, "_Color", kBindMaterialColorOrVector, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        // No accepted row expects -1 for the index or the component, so an output that the parser
        // forgot to set shows up as a mismatch.
        int index = -1;
        int kind = -1;
        int component = -1;
        std::string property;
        ASSERT_EQ(ParseMaterialCurveAttribute(c.attribute, index, property, kind, component), c.ok);
        // For a refused attribute nothing but the return value counts; its output values are not
        // checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(property, c.property);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(component, c.component);
    }
}
