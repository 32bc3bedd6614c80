/*
 * Exercises the three custom animation bindings of renderers: type 20 for blend shape weights, 21
 * for material slots and 22 for material properties. An attribute string first becomes a
 * GenericBinding, which depends on the text alone; BindValue then matches it to a live renderer
 * and fills a BoundGenericValue, through which values are read and written. The tests follow those
 * stages, from registration over parsing to reads and writes on a renderer. The fixture registers
 * the shader and material classes first, because the tests create materials and bind their
 * properties.
 */
#include "TestSupport/RendererTestSupport.h"
#include "TestSupport/SkinnedArmFixture.h"

#include "TestSupport/LogCapture.h"

#include "AnimationBinding/AnimationBinding.h"
#include "Renderers/RendererAnimationBindings.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "Shaders/Shader.h"

#include "ObjectModel/ClassRegistry.h"

#include <string>

namespace
{
class RendererAnimationBindingTest : public RendererTest
{
public:
    void SetUp() override
    {
        RendererTest::SetUp();
        RegisterClass_Shader();
        RegisterClass_Material();
        RunClassRegistrations();
    }
    static IAnimationBinding& Binding(int type)
    {
        IAnimationBinding* binding = GetAnimationBindingRegistry().GetCustomBinding(type);
        EXPECT_NE(binding, nullptr) << type;
        return *binding;
    }
    // Runs both stages in one call. `type` becomes -2 if the text is refused, so a test can tell
    // that from the -1 BindValue gives when the target has nothing of that name. On success it is
    // the kind of value bound, such as kBindFloatValue or Material::kClassID.
    static BoundGenericValue Bind(IAnimationBinding& binding, Object& target, const char* attribute, bool pptr, int& type)
    {
        GenericBinding generic;
        BoundGenericValue bound;
        bound.binding = &binding;
        bound.targetObject = &target;
        type = binding.MakeGenericBinding(attribute, pptr, generic) ? binding.BindValue(target, generic, bound) : -2;
        return bound;
    }
};

// Standard CRC-32 of the texts, for the hashes the attributes hold.
const uint32_t kColorCRC = 0x2daf8b71u;   // "_Color"
const uint32_t kSmileCRC = 0x028a030fu;   // "smile"
} // namespace

TEST_F(RendererAnimationBindingTest, ClassStartUpRegistersTheThreeBindings)
{
    const dynamic_array<AnimationBindingRegistry::Registration>& list = GetAnimationBindingRegistry().GetRegistrations();
    // Looks for the pair anywhere in the list, so the test does not depend on registration order
    // or on other bindings being present.
    auto registered = [&](int classID, int type) {
        for (const AnimationBindingRegistry::Registration& r : list)
            if (r.classID == classID && r.customType == type)
                return true;
        return false;
    };
    EXPECT_TRUE(registered(137, 20));
    EXPECT_TRUE(registered(25, 21));
    EXPECT_TRUE(registered(25, 22));
}

// The pptr flag has to fit the type: 21 accepts object references only, 20 and 22 accept floats
// only. Prefixes are case-sensitive, and an index or component suffix that is malformed refuses
// the whole attribute.
TEST_F(RendererAnimationBindingTest, GeneratedAttributes)
{
    struct Case
    {
        int type;
        const char* attribute;
        bool pptr;
        bool accepted;
        // For type 22 the low 28 bits are the name hash, bits 28-29 the component and bits 30-31
        // the kind: 0 for a vector letter, 1 for a colour letter, 2 for a plain float. "_Color"
        // masks to 0x0daf8b71, so ".a" gives 0x7daf8b71, ".z" gives 0x2daf8b71 and no suffix gives
        // 0x8daf8b71.
        uint32_t value;
    };
    const Case cases[] = {
        {21, "m_Materials.Array.data[2]", true, true, 2},
        {21, "m_Materials.Array.data[2]", false, false, 0},
        {21, "m_Materials.Array.data[-1]", true, false, 0},
        {21, "m_Materials.Array.data[3", true, false, 0},
        {21, "m_Materials.Array.data[]", true, false, 0},
        {21, "materials[1]", true, false, 0},
        {22, "material._Color.a", false, true, (kColorCRC & 0x0FFFFFFFu) | (3u << 28) | (1u << 30)},
        {22, "material._Color.z", false, true, (kColorCRC & 0x0FFFFFFFu) | (2u << 28) | (0u << 30)},
        {22, "material._Color", false, true, (kColorCRC & 0x0FFFFFFFu) | (2u << 30)},
        {22, "material._Color.ab", false, false, 0},
        {22, "material._Color.q", false, false, 0},
        {22, "material._Color.", false, false, 0},
        {22, "material._Color", true, false, 0},
        {22, "Material._Color", false, false, 0},
        {20, "blendShape.smile", false, true, kSmileCRC},
        {20, "blendShape.smile", true, false, 0},
        {20, "BlendShape.smile", false, false, 0},
    };
    for (const Case& c : cases)
    {
        GenericBinding binding;
        EXPECT_EQ(Binding(c.type).MakeGenericBinding(c.attribute, c.pptr, binding), c.accepted) << c.attribute;
        // Refused rows carry 0 only as a filler, so the attribute is compared for accepted ones
        // alone.
        if (c.accepted)
            EXPECT_EQ(binding.attribute, c.value) << c.attribute;
    }
}

TEST_F(RendererAnimationBindingTest, MaterialSlotsAreSwappedByReference)
{
    TestRenderer& renderer = MakeRenderer();
    renderer.SetMaterialCount(2);
    Material* material = CreateObjectFromCode<Material>();
    int type = 0;
    // Index 2 is one past the two slots, yet binding succeeds: the slot count matters only on
    // access, where the write is dropped and the read gives 0.
    BoundGenericValue slot2 = Bind(Binding(21), renderer, "m_Materials.Array.data[2]", true, type);
    EXPECT_EQ(type, Material::kClassID);
    EXPECT_EQ(slot2.targetIndex, 2u);
    Binding(21).SetObjectReference(slot2, material->GetInstanceID());
    EXPECT_EQ(Binding(21).GetObjectReference(slot2), 0);
    BoundGenericValue slot1 = Bind(Binding(21), renderer, "m_Materials.Array.data[1]", true, type);
    Binding(21).SetObjectReference(slot1, material->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(1).GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(Binding(21).GetObjectReference(slot1), material->GetInstanceID());
    // A slot holds a reference, so reading it as a float gives 0, and this binding offers no
    // attribute for a property path.
    EXPECT_EQ(Binding(21).GetFloat(slot1), 0.0f);
    EXPECT_EQ(Binding(21).PropertyPathToAttribute(renderer, "m_Materials.Array.data[1]"), "");
}

TEST_F(RendererAnimationBindingTest, MaterialPropertiesGoThroughTheRenderersBlock)
{
    TestRenderer& renderer = MakeRenderer();
    // Both names exist before the first Bind, because binding has to find a name by its hash.
    const FastPropertyName color("_Color");
    const FastPropertyName glossiness("_Glossiness");
    int type = 0;
    const BoundGenericValue alpha = Bind(Binding(22), renderer, "material._Color.a", false, type);
    EXPECT_EQ(type, kBindFloatValue);
    // Binding has replaced the name hash in the low 28 bits with the index of the property name.
    // The top four bits carry over: kind 1 and component 3 make 0b0111.
    EXPECT_EQ(alpha.targetIndex & 0x0FFFFFFFu, uint32_t(color.index));
    EXPECT_EQ(alpha.targetIndex >> 28, (1u << 2) | 3u);

    // A colour component on a renderer without a block makes one holding a colour whose other
    // components are 0.
    ASSERT_EQ(renderer.GetCustomProperties(), nullptr);
    const uint32_t hashBefore = renderer.GetCustomPropertiesHash();
    Binding(22).SetFloat(alpha, 0.5f);
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    const float* stored = renderer.GetCustomProperties()->GetVector(color);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored[0], 0.0f);
    EXPECT_EQ(stored[1], 0.0f);
    EXPECT_EQ(stored[2], 0.0f);
    EXPECT_FLOAT_EQ(stored[3], 0.5f);
    // The binding refreshes the hash itself after writing, so no separate call to
    // UpdatePropertyBlockHash is needed here.
    EXPECT_NE(renderer.GetCustomPropertiesHash(), hashBefore);
    EXPECT_FLOAT_EQ(Binding(22).GetFloat(alpha), 0.5f);

    // A float curve on the colour's name finds a vector stored: the block refuses and keeps it.
    const BoundGenericValue asFloat = Bind(Binding(22), renderer, "material._Color", false, type);
    {
        LogCapture log;
        Binding(22).SetFloat(asFloat, 2.0f);
        ASSERT_EQ(log.s_Entries.size(), 1u);
        EXPECT_EQ(log.s_Entries[0].message, "The material property is different from already stored property.");
    }
    EXPECT_FLOAT_EQ(renderer.GetCustomProperties()->GetVector(color)[3], 0.5f);

    // Without the property in the block, the first material slot that has it answers.
    renderer.SetMaterialCount(2);
    Material* first = CreateObjectFromCode<Material>();
    Material* second = CreateObjectFromCode<Material>();
    // Only the second material gets the property, so the lookup has to pass over slot 0 and take
    // the 0.75 from slot 1.
    second->SetFloat(glossiness, 0.75f);
    renderer.SetMaterial(PPtr<Material>(first), 0);
    renderer.SetMaterial(PPtr<Material>(second), 1);
    const BoundGenericValue gloss = Bind(Binding(22), renderer, "material._Glossiness", false, type);
    EXPECT_FLOAT_EQ(Binding(22).GetFloat(gloss), 0.75f);
    // A name no shader property has binds to all ones and reads 0.
    const BoundGenericValue unknown = Bind(Binding(22), renderer, "material._NeverSeenAnywhere.x", false, type);
    EXPECT_EQ(unknown.targetIndex & 0x0FFFFFFFu, 0x0FFFFFFFu);
    EXPECT_EQ(Binding(22).GetFloat(unknown), 0.0f);
}

TEST_F(RendererAnimationBindingTest, BlendShapeWeightsByChannelName)
{
    // The arm comes with one channel already, so "frown" is channel 1 and "smile" channel 2.
    SkinnedArm arm = SkinnedArm::Make(*this, true);
    arm.AddBlendShapeChannel("frown");
    arm.AddBlendShapeChannel("smile");
    BlendShapeData& shapes = arm.mesh->GetBlendShapeData();
    // Channels are matched by nameHash, not by their text, so the hashes must be filled in before
    // anything is bound.
    for (MeshBlendShapeChannel& channel : shapes.channels)
        channel.nameHash = ComputeAnimationHash(channel.name.c_str());
    arm.renderer->RefreshMesh();
    IAnimationBinding& binding = Binding(20);
    int type = 0;
    BoundGenericValue smile = Bind(binding, *arm.renderer, "blendShape.smile", false, type);
    EXPECT_EQ(type, kBindFloatValue);
    EXPECT_EQ(smile.targetIndex, 2u);
    binding.SetFloat(smile, 40);
    EXPECT_EQ(arm.renderer->GetBlendShapeWeight(2), 40.0f);
    EXPECT_EQ(binding.GetFloat(smile), 40.0f);
    // The text is well formed and passes the first stage, but no channel has this hash, hence -1
    // and not -2.
    Bind(binding, *arm.renderer, "blendShape.grin", false, type);
    EXPECT_EQ(type, -1);

    // The two path conversions undo each other for a channel that exists; an index outside the
    // channels or a path to another field gives an empty string.
    EXPECT_EQ(binding.PropertyPathToAttribute(*arm.renderer, "m_BlendShapeWeights.Array.data[2]"), "blendShape.smile");
    EXPECT_EQ(binding.AttributeToPropertyPath(smile), "m_BlendShapeWeights.Array.data[2]");
    EXPECT_EQ(binding.PropertyPathToAttribute(*arm.renderer, "m_BlendShapeWeights.Array.data[3]"), "");
    EXPECT_EQ(binding.PropertyPathToAttribute(*arm.renderer, "m_BlendShapeWeights.Array.data[-1]"), "");
    EXPECT_EQ(binding.PropertyPathToAttribute(*arm.renderer, "m_Materials.Array.data[0]"), "");
    // Only channels 0 and 1 remain. The renderer is not refreshed, so the empty result shows that
    // the name comes from the mesh's present channels.
    shapes.channels.pop_back();
    EXPECT_EQ(binding.PropertyPathToAttribute(*arm.renderer, "m_BlendShapeWeights.Array.data[2]"), "");
    // Not a skinned mesh renderer: nothing.
    TestRenderer& other = MakeRenderer();
    EXPECT_EQ(binding.PropertyPathToAttribute(other, "m_BlendShapeWeights.Array.data[0]"), "");
    Bind(binding, other, "blendShape.smile", false, type);
    EXPECT_EQ(type, -1);
}
