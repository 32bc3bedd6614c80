/*
 * Resolves curves against live components and a simulated script behaviour, then writes and reads
 * through the bound values and releases the cached tables. The fixture builds a root with one
 * child that carries the rig components, and the tests hash field names, bind them through a
 * registry and compare type codes, kinds and addresses. What can be bound follows from the rig
 * classes' Transfer functions, so the names there and the hashed names in the tests have to agree.
 * One test runs the field search on a table made by hand, with no scene.
 */
#include "AnimationBinding/AnimationBinding.h"
#include "AnimationBinding/MonoBehaviourPropertyBinding.h"

#include "TestSupport/SceneRuntime.h"

#include "Foundation/Math/Color.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/ScriptFieldTargets.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Transfer/TransferFlags.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>

// Fields of each kind a table takes or leaves out.
class BoundRigFields : public Behaviour
{
    // 231 is below the registry's 236 class slots, so this class can have a table; the bindings in
    // the tests name it by this number.
    ORBEL_CLASS(BoundRigFields, Behaviour, 231)
    BoundRigFields(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void OnLoadedOrCreated(int mode) override
    {
        Super::OnLoadedOrCreated(mode);
        // Kept so that a test can see which mode an awake after an animated write passes on.
        lastAwakeMode = mode;
    }

    float m_Speed = 0.0f;
    ColorRGBAf m_Tint{0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t m_Switch = 0;
    // Same type as m_Switch; only the flag given in Transfer tells the two apart.
    uint8_t m_PlainByte = 0;
    bool m_Visible = false;
    float m_Locked = 0.0f;
    int32_t m_Count = 0;
    int lastAwakeMode = -1;
};

// A component of a class the tables cannot hold.
class BoundRigOutOfRange : public Behaviour
{
    // 236 is the first ID past the table slots (0 to 235), so even the plain float m_Speed must
    // stay unbound.
    ORBEL_CLASS(BoundRigOutOfRange, Behaviour, 236)
    BoundRigOutOfRange(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    float m_Speed = 0.0f;
};

// Plays a script behaviour: its managed instance is a block of its own; "enabledCopy" lies
// outside that block, as a behaviour's native enabled flag does.
class BoundRigScript : public Behaviour
{
    // Curves on scripts name class 114, not 232: this component is found through its script
    // pointer, not by its own class ID.
    ORBEL_CLASS(BoundRigScript, Behaviour, 232)
    BoundRigScript(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    float* instance = nullptr;
    const void* managedClass = nullptr;
    const Object* script = nullptr;
    // A member of the component itself, so its address falls outside the managed block although it
    // is transferred like the script's fields.
    float enabledCopy = 0.0f;
};

// Stands in for a script asset (the class scripts are of).
class BoundRigScriptAsset : public EditorExtension
{
    ORBEL_CLASS(BoundRigScriptAsset, EditorExtension, 115)
    BoundRigScriptAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};

ORBEL_DECLARE_CLASS_ENTRY(Transform);
ORBEL_DECLARE_CLASS_ENTRY(Behaviour);
ORBEL_DECLARE_CLASS_ENTRY(BoundRigFields);
ORBEL_DECLARE_CLASS_ENTRY(BoundRigOutOfRange);
ORBEL_DECLARE_CLASS_ENTRY(BoundRigScript);
ORBEL_DECLARE_CLASS_ENTRY(BoundRigScriptAsset);
ORBEL_IMPLEMENT_CLASS(BoundRigFields)
ORBEL_IMPLEMENT_CLASS(BoundRigOutOfRange)
ORBEL_IMPLEMENT_CLASS(BoundRigScript)
ORBEL_IMPLEMENT_CLASS(BoundRigScriptAsset)

template<class TransferFunction> void BoundRigFields::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Speed);
    TRANSFER(m_Tint);
    // The flag marks the byte as a boolean, so it binds as kind 6; m_PlainByte, transferred
    // without it, does not bind.
    transfer.Transfer(m_Switch, "m_Switch", kMetaBooleanSwitch);
    TRANSFER(m_PlainByte);
    TRANSFER(m_Visible);
    // Three single-byte values come before this point, so the float that follows needs aligning.
    transfer.Align();
    // Only the flag passed here sets this float apart from m_Speed; the table of cases expects it
    // to stay unbound.
    transfer.Transfer(m_Locked, "m_Locked", 0x800000u);
    TRANSFER(m_Count);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BoundRigFields)

template<class TransferFunction> void BoundRigOutOfRange::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Speed);
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BoundRigOutOfRange)

template<class TransferFunction> void BoundRigScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(enabledCopy, "enabledCopy");
    // Stands in for both fields while there is no managed instance, so the two names are still
    // transferred.
    float none = 0.0f;
    // Both arms are float lvalues, so the expression refers to instance[0] itself and not to a
    // copy. A copy would have an address outside the managed block, and the field could not be
    // bound.
    transfer.Transfer(instance ? instance[0] : none, "speed");
    transfer.Transfer(instance ? instance[1] : none, "lean");
}
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BoundRigScript)

namespace
{
// Calls zlib directly instead of ComputeAnimationHash. The length comes from strlen, so the
// terminating zero is not hashed.
uint32_t Crc(const char* text) { return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text)))); }

// The script host's part: behaviours are BoundRigScripts matched by their script.
struct FakeScriptTargets : IScriptFieldTargets
{
    // Takes the first BoundRigScript, in component order, whose script pointer is the one asked
    // for; components of other classes fail the cast and are passed over.
    Object* FindBehaviourWithScript(GameObject& gameObject, const Object* script) override
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (BoundRigScript* behaviour = dynamic_cast<BoundRigScript*>(gameObject.GetComponentPtrAtIndex(i)))
                if (behaviour->script == script)
                    return behaviour;
        return nullptr;
    }
    // The span is 8 bytes, two floats: "speed" at offset 0 and "lean" at offset 4. Without an
    // instance the outputs are still written, so the result has to be checked before start is
    // used.
    bool GetManagedInstanceSpan(Object& behaviour, const uint8_t*& start, size_t& size) override
    {
        BoundRigScript& script = static_cast<BoundRigScript&>(behaviour);
        start = reinterpret_cast<const uint8_t*>(script.instance);
        size = 2 * sizeof(float);
        return script.instance != nullptr;
    }
    // The pointer serves as an identity only: behaviours that answer the same address share one
    // script table.
    const void* GetScriptClass(Object& behaviour) override { return static_cast<BoundRigScript&>(behaviour).managedClass; }
};

// A custom binding that remembers what it was handed.
class RecordingBinding : public IAnimationBinding
{
public:
    // Echoes the index stored by BindValue. The reference getter adds 1000, so index 4 reads as 4
    // here and as 1004 there, which shows which getter was called.
    float GetFloat(const BoundGenericValue& bound) const override { return float(bound.targetIndex); }
    void SetFloat(const BoundGenericValue&, float value) const override { lastFloat = value; }
    void SetObjectReference(const BoundGenericValue&, int instanceID) const override { lastReference = instanceID; }
    int GetObjectReference(const BoundGenericValue& bound) const override { return int(bound.targetIndex) + 1000; }
    bool MakeGenericBinding(const char*, bool, GenericBinding&) const override { return false; }
    int BindValue(Object&, const GenericBinding& binding, BoundGenericValue& bound) const override
    {
        // The one attribute this binding refuses, before it has written anything to the bound
        // value.
        if (binding.attribute == 0xDEADu)
            return -1;
        bound.targetIndex = binding.attribute;
        // A positive code other than the boolean and float ones; the registry is expected to hand
        // it back unchanged.
        return 213;
    }
    // Mutable because the interface's setters are const.
    mutable float lastFloat = 0.0f;
    mutable int lastReference = 0;
};

class GenericBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The classes are registered first, since the objects below are created from their names.
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_BoundRigFields, &RegisterClass_BoundRigOutOfRange,
                           &RegisterClass_BoundRigScript, &RegisterClass_BoundRigScriptAsset});
        // Installs a pointer to a fixture member, so TearDown has to take it out again before the
        // fixture is destroyed.
        SetScriptFieldTargets(&m_Scripts);
        const char* plain[] = {"Transform", nullptr};
        const char* rigged[] = {"Transform", "BoundRigFields", "BoundRigOutOfRange", "BoundRigScript", nullptr};
        m_Root = CreateGameObject("Rider", plain).GetComponent<Transform>();
        m_Child = CreateGameObject("Body", rigged).GetComponent<Transform>();
        // Makes the child a real descendant, so that tests can tell the root's active flag from
        // one further down.
        m_Child->SetParent(m_Root);
        m_Child->GetGameObject().Activate();
        m_Fields = m_Child->GetGameObject().GetComponent<BoundRigFields>();
        m_Script = m_Child->GetGameObject().GetComponent<BoundRigScript>();
        m_ScriptAsset = CreateObjectFromCode<BoundRigScriptAsset>(kDidCreateFromCode);
        // These three links make the component bindable as a script: the asset finds it, the
        // instance holds its fields and the class address keys its table.
        m_Script->script = m_ScriptAsset;
        m_Script->instance = m_Instance;
        m_Script->managedClass = &m_ManagedClass;
    }
    void TearDown() override
    {
        // The registry is a member and is destroyed only after TearDown, so its tables are
        // released here while the scene runtime is still up.
        m_Registry.ReleaseAllPropertyTables();
        SetScriptFieldTargets(nullptr);
        StopSceneRuntime();
    }
    // The path is only recorded: the transform goes to the registry as a separate argument, so the
    // two must be chosen to match. The tests pair path 0 with the root and path 7 with the child.
    static GenericBinding Binding(uint32_t path, int classID, const char* attribute, int customType = 0, int script = 0)
    {
        GenericBinding binding;
        binding.path = path;
        binding.attribute = Crc(attribute);
        binding.classID = uint16_t(classID);
        binding.customType = uint8_t(customType);
        binding.script = script;
        return binding;
    }

    AnimationBindingRegistry m_Registry;
    FakeScriptTargets m_Scripts;
    Transform* m_Root = nullptr;
    Transform* m_Child = nullptr;
    BoundRigFields* m_Fields = nullptr;
    BoundRigScript* m_Script = nullptr;
    Object* m_ScriptAsset = nullptr;
    float m_Instance[2] = {};
    // Only the address is used, as the script class; the value doesn't matter.
    int m_ManagedClass = 0;
};
} // namespace

TEST_F(GenericBindingTest, FloatCurvesResolveToFieldsByTheirDottedPathHash)
{
    const int script = m_ScriptAsset->GetInstanceID();
    struct Case
    {
        const char* what;
        GenericBinding binding;
        bool onChild;
        int type;
        int kind;
        const void* target;
    };
    // Refused rows expect -1, kind 0 and a null target. A colour binds by channel: "m_Tint.g"
    // finds a float, while "m_Tint" alone finds nothing. "enabledCopy" fails because it lies
    // outside the 8-byte instance. The "no script object" row passes the ID of an existing
    // component that is not a script asset. Custom type 25 is just past the slots 0 to 24, whereas
    // 12 is a valid slot that is empty.
    const Case cases[] = {
        {"float field", Binding(7, 231, "m_Speed"), true, 100002, 5, &m_Fields->m_Speed},
        {"colour channel", Binding(7, 231, "m_Tint.g"), true, 100002, 5, &m_Fields->m_Tint.g},
        {"colour alpha", Binding(7, 231, "m_Tint.a"), true, 100002, 5, &m_Fields->m_Tint.a},
        {"colour as a whole", Binding(7, 231, "m_Tint"), true, -1, 0, nullptr},
        {"byte with the boolean flag", Binding(7, 231, "m_Switch"), true, 100001, 6, &m_Fields->m_Switch},
        {"byte without it", Binding(7, 231, "m_PlainByte"), true, -1, 0, nullptr},
        {"bool", Binding(7, 231, "m_Visible"), true, 100001, 6, &m_Fields->m_Visible},
        {"not animatable", Binding(7, 231, "m_Locked"), true, -1, 0, nullptr},
        {"int", Binding(7, 231, "m_Count"), true, -1, 0, nullptr},
        {"missing field", Binding(7, 231, "m_Missing"), true, -1, 0, nullptr},
        {"no such component here", Binding(0, 231, "m_Speed"), false, -1, 0, nullptr},
        {"class 236 and above", Binding(7, 236, "m_Speed"), true, -1, 0, nullptr},
        {"script float field", Binding(7, 114, "lean", 0, script), true, 100002, 5, &m_Instance[1]},
        {"script's native field", Binding(7, 114, "enabledCopy", 0, script), true, -1, 0, nullptr},
        {"script's enabled flag", Binding(7, 114, "m_Enabled", 0, script), true, -1, 0, nullptr},
        {"no script object", Binding(7, 114, "lean", 0, m_Fields->GetInstanceID()), true, -1, 0, nullptr},
        {"no script at all", Binding(7, 114, "lean", 0, 0), true, -1, 0, nullptr},
        {"custom type 25", Binding(7, 231, "m_Speed", 25), true, -1, 0, nullptr},
        {"custom type nobody registered", Binding(7, 231, "m_Speed", 12), true, -1, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh value for each row, so a target left by an earlier success cannot hide a
        // failure.
        BoundGenericValue bound;
        EXPECT_EQ(m_Registry.BindFloatCurve(c.binding, c.onChild ? *m_Child : *m_Root, bound), c.type);
        EXPECT_EQ(bound.kind, c.kind);
        EXPECT_EQ(bound.target, c.target);
    }
    // Tables are made once per class and once per script class.
    ASSERT_NE(m_Registry.GetClassTable(231), nullptr);
    // An ID past the slots must answer null instead of reading beyond the array.
    EXPECT_EQ(m_Registry.GetClassTable(236), nullptr);
    // "lean", "enabledCopy" and "m_Enabled" all go to the same managed class, so they share one
    // table.
    EXPECT_EQ(m_Registry.GetScriptTableCount(), 1u);
}

TEST_F(GenericBindingTest, WritersStoreFieldsAndToggleAtTheThreshold)
{
    BoundGenericValue speed, visible, active;
    ASSERT_EQ(m_Registry.BindFloatCurve(Binding(7, 231, "m_Speed"), *m_Child, speed), 100002);
    ASSERT_EQ(m_Registry.BindFloatCurve(Binding(7, 231, "m_Visible"), *m_Child, visible), 100001);
    // Class 1 names the game object itself, so targetObject is the game object and not one of its
    // components.
    ASSERT_EQ(m_Registry.BindFloatCurve(Binding(7, 1, "m_IsActive"), *m_Child, active), 100001);
    EXPECT_EQ(active.kind, 7);
    EXPECT_EQ(active.targetObject, &m_Child->GetGameObject());

    SetGenericFloatValue(speed, 2.5f);
    EXPECT_EQ(m_Fields->m_Speed, 2.5f);
    EXPECT_EQ(GetGenericFloatValue(speed), 2.5f);
    // Kind 5 writes straight into the field, so the owner has to be told afterwards; kind 7 is not
    // a direct field write.
    EXPECT_TRUE(NeedsAwakeAfterWrite(speed));
    EXPECT_FALSE(NeedsAwakeAfterWrite(active));
    AwakeBoundObject(*m_Fields);
    EXPECT_EQ(m_Fields->lastAwakeMode, 16);

    struct Case
    {
        float value;
        bool on;
    };
    // The comparison is strict on both sides of zero: 0.001 and -0.001 are off, 0.0011 and -0.0011
    // are on.
    const Case cases[] = {{1.0f, true}, {0.0011f, true}, {0.001f, false}, {-0.0011f, true}, {-0.001f, false}, {0.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        SetGenericFloatValue(visible, c.value);
        EXPECT_EQ(m_Fields->m_Visible, c.on);
        // Reading gives the state and not the number written: after -0.0011 the answer is 1.
        EXPECT_EQ(GetGenericFloatValue(visible), c.on ? 1.0f : 0.0f);
        SetGenericFloatValue(active, c.value);
        EXPECT_EQ(m_Child->GetGameObject().IsActive(), c.on);
        EXPECT_EQ(GetGenericFloatValue(active), c.on ? 1.0f : 0.0f);
    }
}

TEST_F(GenericBindingTest, TheRootCannotSwitchItselfOffAndAnimatorCurvesFillNothing)
{
    BoundGenericValue bound;
    bound.kind = 99;
    // The same attribute binds on the child in the writers test; here, with path 0 on the root, it
    // is refused.
    EXPECT_EQ(m_Registry.BindFloatCurve(Binding(0, 1, "m_IsActive"), *m_Root, bound), -1);
    EXPECT_EQ(m_Registry.BindFloatCurve(Binding(7, 1, "m_Name"), *m_Child, bound), -1);
    // The marker is set again because the refused binds above may have changed it. No bound kind
    // uses 99, so finding it afterwards shows that the animator curve answered float without
    // touching the value.
    bound.kind = 99;
    EXPECT_EQ(m_Registry.BindFloatCurve(Binding(7, 95, "Speed"), *m_Child, bound), 100002);
    EXPECT_EQ(bound.kind, 99);
    EXPECT_EQ(bound.target, nullptr);
}

TEST_F(GenericBindingTest, CustomBindingsCarryObjectReferences)
{
    RecordingBinding recorder;
    RegisterAnimationBinding(m_Registry, 231, 23, &recorder);
    GenericBinding custom = Binding(7, 231, "m_Sprite", 23);
    // Replaces the hash with a small number that RecordingBinding copies into targetIndex, so the
    // checks below can expect 4.
    custom.attribute = 4;
    custom.isPPtrCurve = 1;
    BoundGenericValue bound;
    EXPECT_EQ(m_Registry.BindObjectReferenceCurve(custom, *m_Child, bound), 213);
    // The recorder sets only targetIndex; kind, binding and targetObject are filled in by the
    // registry, with the custom type number 23 as the kind.
    EXPECT_EQ(bound.kind, 23);
    EXPECT_EQ(bound.binding, &recorder);
    EXPECT_EQ(bound.targetObject, m_Fields);
    EXPECT_EQ(bound.targetIndex, 4u);
    SetGenericObjectReference(bound, 77);
    EXPECT_EQ(recorder.lastReference, 77);
    EXPECT_EQ(GetGenericObjectReference(bound), 1004);
    // The same bound value takes floats too: a custom kind sends both sorts of write to its
    // binding.
    SetGenericFloatValue(bound, 0.25f);
    EXPECT_EQ(recorder.lastFloat, 0.25f);

    // Without a custom type an object reference cannot bind; a refusing binding leaves the
    // bound value as it was.
    GenericBinding plain = custom;
    // The recorder is still registered under 23, but type 0 names no custom binding, so it is not
    // reached.
    plain.customType = 0;
    BoundGenericValue untouched;
    EXPECT_EQ(m_Registry.BindObjectReferenceCurve(plain, *m_Child, untouched), -1);
    custom.attribute = 0xDEADu;
    EXPECT_EQ(m_Registry.BindObjectReferenceCurve(custom, *m_Child, untouched), -1);
    // Both refusals used the same value, so this checks that neither left a kind or a binding
    // behind.
    EXPECT_EQ(untouched.kind, 0);
    EXPECT_EQ(untouched.binding, nullptr);
    // A custom binding on a script needs a script object.
    GenericBinding onScript = Binding(7, 114, "x", 23, m_Fields->GetInstanceID());
    // The recorder accepts this attribute, so the -1 comes from the ID naming a component instead
    // of a script asset.
    EXPECT_EQ(m_Registry.BindObjectReferenceCurve(onScript, *m_Child, untouched), -1);
}

TEST_F(GenericBindingTest, ScriptTablesGoWithTheAnimationCallbackList)
{
    // The global callback works on the installed registry, so this test needs that one and not the
    // fixture's own.
    CreateAnimationBindingRegistry();
    AnimationBindingRegistry& installed = GetAnimationBindingRegistry();
    BoundGenericValue bound;
    ASSERT_EQ(installed.BindFloatCurve(Binding(7, 114, "speed", 0, m_ScriptAsset->GetInstanceID()), *m_Child, bound), 100002);
    SetGenericFloatValue(bound, 3.0f);
    // "speed" is the first float of the managed block, so the write lands in m_Instance[0].
    EXPECT_EQ(m_Instance[0], 3.0f);
    ASSERT_EQ(installed.BindFloatCurve(Binding(7, 231, "m_Speed"), *m_Child, bound), 100002);
    EXPECT_EQ(installed.GetScriptTableCount(), 1u);
    // Only the script table goes, because its class is about to be unloaded; the table of native
    // class 231 stays cached.
    InvokeGlobalCallbacks(kGlobalCallbackAnimation);
    EXPECT_EQ(installed.GetScriptTableCount(), 0u);
    EXPECT_NE(installed.GetClassTable(231), nullptr);
    DestroyAnimationBindingRegistry();
    EXPECT_EQ(installed.GetClassTable(231), nullptr);
}

// Two fields whose dotted paths share a checksum: exactly one of them is reachable.
TEST(AnimatedPropertyTableTest, EqualHashesReachOneField)
{
    float fields[2] = {};
    // Sorted by attribute as the search requires, with hash 9 twice, at offsets 0 and 4.
    AnimatedProperty entries[] = {{5u, 0, 5}, {9u, 0, 5}, {9u, 4, 5}, {0xFFFFFFF0u, 4, 6}};
    AnimatedPropertyTable table{nullptr, 231, 4, entries};
    GenericBinding binding;
    binding.attribute = 9u;
    BoundGenericValue bound;
    EXPECT_EQ(FindAnimatedProperty(table, binding, reinterpret_cast<uint8_t*>(fields), nullptr, bound), 100002);
    // Either field is accepted, since a halving search may stop at either of two equal entries.
    EXPECT_TRUE(bound.target == &fields[0] || bound.target == &fields[1]);
    binding.attribute = 0xFFFFFFF0u;   // unsigned order: the largest hash is last
    // Read as a signed number this hash would be -16 and belong before 5, so a signed comparison
    // would search the wrong half. The entry's kind 6 gives the boolean code.
    EXPECT_EQ(FindAnimatedProperty(table, binding, reinterpret_cast<uint8_t*>(fields), nullptr, bound), 100001);
    binding.attribute = 7u;
    // 7 falls between the entries 5 and 9. The bound value still holds kind 6 from the search
    // above, so kind 0 afterwards shows that a miss resets it.
    EXPECT_EQ(FindAnimatedProperty(table, binding, reinterpret_cast<uint8_t*>(fields), nullptr, bound), -1);
    EXPECT_EQ(bound.kind, 0);
}

// A clip's curve on a script behaviour's enabled flag goes through the behaviour's own switch.
TEST_F(GenericBindingTest, TheBehaviourBindingTogglesEnabledBeyondTheThreshold)
{
    RegisterMonoBehaviourPropertyBinding(m_Registry);
    IAnimationBinding* binding = m_Registry.GetCustomBinding(24);
    ASSERT_NE(binding, nullptr);
    ASSERT_EQ(m_Registry.GetRegistrations().size(), 1u);
    EXPECT_EQ(m_Registry.GetRegistrations()[0].classID, 114);

    GenericBinding made;
    // The name must match in full and in case, and the curve must not carry object references; the
    // three calls below each break one of these conditions.
    EXPECT_TRUE(binding->MakeGenericBinding("m_Enabled", false, made));
    EXPECT_FALSE(binding->MakeGenericBinding("m_enabled", false, made));
    EXPECT_FALSE(binding->MakeGenericBinding("m_Enabled", true, made));
    EXPECT_FALSE(binding->MakeGenericBinding("m_EnabledX", false, made));
    BoundGenericValue bound;
    // Set by hand because this binding's BindValue does not fill it. A BoundRigFields will do, as
    // the binding asks only for an object derived from Behaviour.
    bound.targetObject = m_Fields;
    EXPECT_EQ(binding->BindValue(*m_Fields, made, bound), 100001);

    // Off and on values are mixed, so most writes have to change the state left by the one before;
    // -0.5 shows that the magnitude counts and not the sign.
    struct
    {
        float value;
        bool enabled;
    } const cases[] = {{0.0005f, false}, {-0.5f, true}, {0.001f, false}, {-0.001f, false}, {0.0011f, true}, {0.0f, false}, {1.0f, true}};
    for (const auto& c : cases)
    {
        binding->SetFloat(bound, c.value);
        EXPECT_EQ(m_Fields->GetEnabled(), c.enabled) << c.value;
        EXPECT_EQ(binding->GetFloat(bound), c.enabled ? 1.0f : 0.0f) << c.value;
    }
    // This binding carries no object references, so the answer is 0 even with a valid target.
    EXPECT_EQ(binding->GetObjectReference(bound), 0);

    // The instance is held in a static pointer that outlives the fixture, so the test has to free
    // it; the slot and the registration list must both be empty afterwards.
    UnregisterMonoBehaviourPropertyBinding(m_Registry);
    EXPECT_EQ(m_Registry.GetCustomBinding(24), nullptr);
    EXPECT_TRUE(m_Registry.GetRegistrations().empty());
}
