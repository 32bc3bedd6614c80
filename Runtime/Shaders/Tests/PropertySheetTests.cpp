/*
 * Sets values on PropertySheet objects and reads them back, through the sheet's own maps and
 * through the static Find functions, which try the sheet first and then the global sheet or the
 * device's built-in values. Texture entries get the most attention: assigning one also writes
 * companion vectors, and it links the entry to its texture so that later changes to the texture
 * reach every sheet using it. The global sheet, the built-in values, the default-texture callback
 * and the installed lookups are shared beyond a single test, so tests that replace a callback or
 * shut the shader system down put it back before they end.
 */
#include "TestSupport/ShaderTestSupport.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderSystem.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/PropertySheetLookups.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using Vexil::PropertySheet;
using Vexil::PropertySource;

namespace
{
// An alias adds no set-up of its own; it only groups these tests under their own suite name.
typedef ShaderDeviceTest PropertySheetTest;

// A null pointer ends this helper only, not the calling test, which goes on to its next check. The
// float comparison tolerates a few units of rounding, so expected values can be written as
// products or quotients.
void ExpectVector(const float* actual, float x, float y, float z, float w)
{
    ASSERT_NE(actual, nullptr);
    EXPECT_FLOAT_EQ(actual[0], x);
    EXPECT_FLOAT_EQ(actual[1], y);
    EXPECT_FLOAT_EQ(actual[2], z);
    EXPECT_FLOAT_EQ(actual[3], w);
}

// Looks in the sheet's own map alone, with no fallback to global or built-in values, so null means
// that the sheet itself has no such vector. The result points into the map and is read as four
// consecutive floats from x.
const float* SheetVector(const PropertySheet& sheet, const char* name)
{
    auto it = sheet.GetVectorsMap().find(FastPropertyName(name));
    return it != sheet.GetVectorsMap().end() ? &it->second.x : nullptr;
}

// Counts log entries, not occurrences: a message holding the text twice counts once, and warnings
// are passed over.
int ErrorsContaining(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.s_Entries)
        if (entry.logType == kLogTypeError && entry.message.find(text) != std::string::npos)
            ++count;
    return count;
}

// Stands in for a sheet's owner and counts notifications, so a test can tell one change from two.
class RecordingOwner : public Vexil::PropertySheetOwner
{
public:
    void SetPropertiesChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(PropertySheetTest, ClearedTextureMakesItsEntryAndBothCompanions)
{
    // On the heap because the sheet is reference counted: it starts at one reference, and the last
    // Release below destroys it.
    PropertySheet* sheet = new PropertySheet();
    sheet->SetTexture(FastPropertyName("_MainTex"), nullptr);
    EXPECT_EQ(sheet->GetTexturesMap().size(), 1u);
    EXPECT_EQ(sheet->GetVectorsMap().size(), 2u);
    // Companions exist even without a texture: scale 1, 1 with offset 0, 0, and a texel size of
    // all ones, so a program reading them gets neutral numbers.
    ExpectVector(SheetVector(*sheet, "_MainTex_ST"), 1, 1, 0, 0);
    ExpectVector(SheetVector(*sheet, "_MainTex_TexelSize"), 1, 1, 1, 1);
    EXPECT_TRUE(sheet->HasProperty(FastPropertyName("_MainTex")));
    EXPECT_EQ(sheet->GetRefCount(), 1);
    sheet->AddRef();
    sheet->Release();
    EXPECT_EQ(sheet->GetRefCount(), 1);
    sheet->Release();
}

TEST_F(PropertySheetTest, TextureSetsItsTexelSizeAndScaleOffset)
{
    PropertySheet sheet;
    // Declared after the sheet, so it is destroyed first while entries still refer to it; this
    // relies on a texture unlinking its entries when it goes away.
    TestTexture texture(11, kTexDim2D, 256, 128);
    texture.SetUVScale(0.5f, 0.25f);
    sheet.SetTextureWithPlacement(FastPropertyName("_MainTex"), &texture, 2.0f, 3.0f, 0.5f, 0.75f);
    // Texel size is laid out as 1/width, 1/height, width, height.
    ExpectVector(SheetVector(sheet, "_MainTex_TexelSize"), 1.0f / 256, 1.0f / 128, 256, 128);
    // The texture's UV scale multiplies the property's scale but leaves the offset alone: 2 * 0.5
    // = 1 and 3 * 0.25 = 0.75, with 0.5 and 0.75 kept.
    ExpectVector(SheetVector(sheet, "_MainTex_ST"), 2.0f * 0.5f, 3.0f * 0.25f, 0.5f, 0.75f);
    const TexEnv* env = sheet.GetTexEnv(FastPropertyName("_MainTex"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->m_TextureID, 11);
    EXPECT_EQ(env->m_CurrentDimension, kTexDim2D);
    EXPECT_FALSE(env->m_IdentityMatrix);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 1u);

    // A built-in texel-size name points at the device's vector instead of the sheet's.
    sheet.SetTexture(FastPropertyName("_LightTextureB0"), &texture);
    // Vector 97 is the device's slot for this texture's texel size. Only that companion is built
    // in; the _ST one has no built-in slot and stays in the sheet, as the last check shows.
    ExpectVector(GetGfxDevice().GetBuiltinValues().GetVector(97), 1.0f / 256, 1.0f / 128, 256, 128);
    EXPECT_EQ(SheetVector(sheet, "_LightTextureB0_TexelSize"), nullptr);
    EXPECT_NE(SheetVector(sheet, "_LightTextureB0_ST"), nullptr);
}

TEST_F(PropertySheetTest, DimensionMismatchIsLoggedTwiceAndStillBinds)
{
    PropertySheet sheet;
    TestTexture cube(12, kTexDimCUBE, 64, 64);
    const FastPropertyName name("_Env2D");
    sheet.SetTexture(name, nullptr);
    // The declared dimension is set by hand, since an entry made by SetTexture alone accepts a
    // texture of any dimension, as _EnvAny shows below.
    sheet.GetTexEnv(name)->m_DeclaredDimension = kTexDim2D;
    {
        LogCapture log;
        sheet.SetTexture(name, &cube);
        // The two searches cannot match each other's message: this one needs the colon straight
        // after "property", where the other has the quoted name. Each count of 1 therefore proves
        // a separate message.
        EXPECT_EQ(ErrorsContaining(log, "Error assigning cubemap texture to 2D texture property: Dimensions must match"), 1);
        EXPECT_EQ(ErrorsContaining(log, "Error assigning cubemap texture to 2D texture property '_Env2D': Dimensions must match"), 1);
    }
    // The mismatch is reported but does not refuse the assignment; the entry takes the cubemap's
    // ID and dimension.
    EXPECT_EQ(sheet.GetTexEnv(name)->m_TextureID, 12);
    EXPECT_EQ(sheet.GetTexEnv(name)->m_CurrentDimension, kTexDimCUBE);

    const FastPropertyName any("_EnvAny");
    LogCapture log;
    sheet.SetTexture(any, &cube);
    EXPECT_EQ(ErrorsContaining(log, "Dimensions must match"), 0);
}

TEST_F(PropertySheetTest, ScaleCloseToOneStaysIdentity)
{
    PropertySheet sheet;
    const FastPropertyName name("_Scaled");
    // The scale is 0.0000005 short of 1 and must be stored as exactly 1, hence the exact
    // comparisons below. Without the snapping, rounding noise would cost the entry its identity
    // flag.
    sheet.SetTextureScale(name, 0.9999995f, 1.0f);
    // Fetched once and read after each later change, so the setters have to update this entry in
    // place.
    const TexEnv* env = sheet.GetTexEnv(name);
    EXPECT_EQ(env->m_Scale[0], 1.0f);
    EXPECT_EQ(env->m_Scale[1], 1.0f);
    EXPECT_TRUE(env->m_IdentityMatrix);
    sheet.SetTextureOffset(name, 0.0000005f, 0.0f);
    EXPECT_TRUE(env->m_IdentityMatrix);

    sheet.SetTextureScale(name, 2.0f, 1.0f);
    EXPECT_FALSE(env->m_IdentityMatrix);
    EXPECT_EQ(env->m_Matrix[0], 2.0f);
    // Components 0 and 1 are the scale and 2 and 3 the offset, so 3 is the y offset. It lands in
    // element 13 of the matrix, where a column-major matrix keeps its y translation.
    sheet.SetTextureScaleOffsetComponent(name, 3, 0.25f);
    sheet.SetTextureScaleOffsetComponent(name, 7, 9.0f);   // no such component
    ExpectVector(SheetVector(sheet, "_Scaled_ST"), 2, 1, 0, 0.25f);
    EXPECT_EQ(env->m_Matrix[13], 0.25f);
}

TEST_F(PropertySheetTest, ValueLookupsReportTheirSource)
{
    PropertySheet sheet;
    PropertySheet& global = *Vexil::GetGlobalProperties();
    const FastPropertyName own("_OwnValue"), globalOnly("_GlobalValue"), absent("_AbsentValue"), uninitialized;
    sheet.SetFloat(own, 2.0f);
    // The same name in both sheets with different values, to show that the sheet's 2 hides the
    // global 5.
    global.SetFloat(own, 5.0f);
    global.SetFloat(globalOnly, 3.0f);
    GetGfxDevice().GetBuiltinValues().GetVector(63)[0] = 7.5f;   // "_Time"

    const struct
    {
        FastPropertyName name;
        float value;
        PropertySource source;
    } cases[] = {
        {own, 2.0f, Vexil::kPropertyFromSheet},
        {globalOnly, 3.0f, Vexil::kPropertyFromGlobalSheet},
        {FastPropertyName("_Time"), 7.5f, Vexil::kPropertyFromBuiltin},
        {uninitialized, 0.0f, Vexil::kPropertyUninitialized},
        {absent, 0.0f, Vexil::kPropertyNotFound},
    };
    for (const auto& c : cases)
    {
        PropertySource source;
        // Dereferenced without a null check: a lookup that finds nothing still returns a pointer
        // to a zero, and only the source tells that apart from a stored zero.
        EXPECT_EQ(*PropertySheet::FindValueProperty(&sheet, c.name, source), c.value) << c.name.GetName();
        EXPECT_EQ(source, c.source) << c.name.GetName();
    }

    // Vectors and buffers follow the same order; a buffer handle of 0 counts as not set.
    PropertySource source;
    global.SetVectorXYZW(globalOnly, 1, 2, 3, 4);
    ExpectVector(PropertySheet::FindVectorProperty(&sheet, globalOnly, source), 1, 2, 3, 4);
    EXPECT_EQ(source, Vexil::kPropertyFromGlobalSheet);
    // A null sheet is allowed and simply skips the first step. The 7.5 is the value written into
    // the built-in vector above.
    ExpectVector(PropertySheet::FindVectorProperty(nullptr, FastPropertyName("_Time"), source), 7.5f, 0, 0, 0);
    EXPECT_EQ(source, Vexil::kPropertyFromBuiltin);
    // The zero handle is stored in the sheet, yet the lookup passes over it and answers with the
    // global sheet's 9.
    sheet.SetBuffer(own, 0);
    global.SetBuffer(own, 9);
    EXPECT_EQ(*PropertySheet::FindBufferProperty(&sheet, own, source), 9);
    EXPECT_EQ(source, Vexil::kPropertyFromGlobalSheet);
    EXPECT_EQ(*PropertySheet::FindBufferProperty(&sheet, absent, source), 0);
    EXPECT_EQ(source, Vexil::kPropertyNotFound);

    // An ID of a built-in kind past its table is not found (IDs can come from scripts).
    FastPropertyName pastTable;
    // The high bits give the kind and the low bits the position in its table, so the position 500
    // has to be range-checked before it is used as an index.
    pastTable.index = 0x40000000 | 500;
    EXPECT_EQ(*PropertySheet::FindValueProperty(&sheet, pastTable, source), 0.0f);
    EXPECT_EQ(source, Vexil::kPropertyNotFound);
}

TEST_F(PropertySheetTest, MatrixRunsMustHoldTheWantedCount)
{
    PropertySheet sheet;
    PropertySheet& global = *Vexil::GetGlobalProperties();
    const FastPropertyName name("_Warp");
    std::vector<float> nine(9, 2.0f), sixteen(16, 3.0f);
    sheet.SetMatrix(name, 9, nine.data());

    int count = 0;
    PropertySource source;
    // Only nine floats are stored under the name, so a request for 16 gets the identity matrix
    // instead of a read past the end of the run. The count then describes the matrix returned, not
    // the one stored.
    const float* found = PropertySheet::FindMatrixProperty(&sheet, name, 16, count, source);
    EXPECT_EQ(source, Vexil::kPropertyNotFound);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(found[0], 1.0f);
    EXPECT_EQ(found[1], 0.0f);
    found = PropertySheet::FindMatrixProperty(&sheet, name, 9, count, source);
    EXPECT_EQ(source, Vexil::kPropertyFromSheet);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(found[8], 2.0f);

    global.SetMatrix(name, 16, sixteen.data());
    // The sheet still holds its run of nine here; an entry of the wrong length does not hide a
    // usable one in the global sheet.
    found = PropertySheet::FindMatrixProperty(&sheet, name, 16, count, source);
    EXPECT_EQ(source, Vexil::kPropertyFromGlobalSheet);
    EXPECT_EQ(found[15], 3.0f);

    // A longer run moves to the end of the storage; a shorter one is written in place.
    sheet.SetMatrix(name, 16, sixteen.data());
    // The nine old floats stay behind unused and the 16 new ones follow them: 9 + 16 = 25, with
    // the run now starting at element 9.
    EXPECT_EQ(sheet.GetFloatStorage().size(), 25u);
    sheet.SetMatrix(name, 4, nine.data());
    EXPECT_EQ(sheet.GetFloatStorage().size(), 25u);
    // Four floats of 2 overwrite elements 9 to 12; element 13 keeps the 3 from the longer run.
    EXPECT_EQ(sheet.GetFloatStorage()[9], 2.0f);
    EXPECT_EQ(sheet.GetFloatStorage()[13], 3.0f);

    GetGfxDevice().GetBuiltinValues().GetMatrix(1)[5] = 4.0f;   // "glstate_matrix_projection"
    found = PropertySheet::FindMatrixProperty(&sheet, FastPropertyName("glstate_matrix_projection"), 16, count, source);
    EXPECT_EQ(source, Vexil::kPropertyFromBuiltin);
    EXPECT_EQ(found[5], 4.0f);
    // An unset name also gets the identity matrix, so the count is 16 although 20 were asked for.
    // Callers must use the returned count rather than their own.
    found = PropertySheet::FindMatrixProperty(&sheet, FastPropertyName(), 20, count, source);
    EXPECT_EQ(source, Vexil::kPropertyUninitialized);
    EXPECT_EQ(count, 16);
}

TEST_F(PropertySheetTest, TextureLookupsFallBackThroughDefaultsAndGlobal)
{
    TestTexture white(21, kTexDim2D, 4, 4), cube(22, kTexDimCUBE, 4, 4), global2D(23, kTexDim2D, 4, 4);
    TexEnv& whiteSlot = GetGfxDevice().GetBuiltinValues().textures[0];
    // Fills the device's "white" slot, with built-in vector 85 receiving the texel size of the 4
    // by 4 texture.
    whiteSlot.SetTextureWithTexelSize(&white, nullptr, 85);
    ExpectVector(GetGfxDevice().GetBuiltinValues().GetVector(85), 0.25f, 0.25f, 4, 4);

    PropertySheet sheet;
    const FastPropertyName mainTex("_LookupTex"), bump("_LookupBump"), shared("_SharedTex");
    sheet.SetTexture(mainTex, nullptr);
    // The entry exists but holds no texture, so its default name decides: the lookup goes on to
    // the built-in slot and reports that as the source.
    sheet.GetTexEnv(mainTex)->m_DefaultName = FastPropertyName("white");
    sheet.SetTexture(bump, &cube);
    Vexil::GetGlobalProperties()->SetTexture(shared, &global2D);

    const struct
    {
        FastPropertyName name;
        int wanted;
        TextureID id;
        PropertySource source;
    } cases[] = {
        {mainTex, kTexDim2D, 21, Vexil::kPropertyFromBuiltin},          // default "white"
        {FastPropertyName("white"), kTexDimAny, 21, Vexil::kPropertyFromBuiltin},
        {bump, kTexDimCUBE, 22, Vexil::kPropertyFromSheet},
        {bump, kTexDimAny, 22, Vexil::kPropertyFromSheet},
        {shared, kTexDim2D, 23, Vexil::kPropertyFromGlobalSheet},
    };
    for (const auto& c : cases)
    {
        PropertySource source;
        const TexEnv* env = PropertySheet::FindTexEnvProperty(&sheet, c.name, c.wanted, source);
        EXPECT_EQ(env->m_TextureID, c.id) << c.name.GetName();
        EXPECT_EQ(source, c.source) << c.name.GetName();
    }
    // A cubemap asked for as 2D is not usable: the default environment for 2D answers.
    PropertySource source;
    // Compared by address: the answer is the shared default entry for 2D, not a copy, and never
    // null.
    EXPECT_EQ(PropertySheet::FindTexEnvProperty(&sheet, bump, kTexDim2D, source), &Vexil::GetDefaultTexEnv(kTexDim2D));
    EXPECT_EQ(source, Vexil::kPropertyNotFound);
    EXPECT_EQ(Vexil::GetDefaultTexEnv(kTexDim3D).m_DeclaredDimension, kTexDim3D);

    int dimension = 0, texGen = 0;
    PropertySheet::GetTexEnvDimensionAndTexGen(&sheet, shared, dimension, texGen);
    EXPECT_EQ(dimension, kTexDim2D);
    EXPECT_EQ(texGen, 0);
    // A missing texture sets both outputs to -1, which differs from the 0 that means no texture
    // generation for an existing one.
    PropertySheet::GetTexEnvDimensionAndTexGen(&sheet, FastPropertyName("_NoSuchTex"), dimension, texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
    // The slot belongs to the device and outlives this test, so the local texture is taken out of
    // it again.
    whiteSlot.SetTextureWithTexelSize(nullptr, nullptr, 85);
}

TEST_F(PropertySheetTest, LerpTreatsMissingValuesAsZero)
{
    PropertySheet a, b, result;
    const FastPropertyName shine("_Shine"), tint("_LerpTint"), both("_Both");
    a.SetFloat(shine, 4.0f);
    a.SetFloat(both, 1.0f);
    b.SetFloat(both, 3.0f);
    a.SetVectorXYZW(tint, 4, 8, -4, 0);
    b.SetFloat(FastPropertyName("_OnlyInB"), 1.0f);
    // Walks the names of the first sheet and takes a value missing from the second as zero: _Shine
    // is 4 * 0.75 = 3 and _Both is 1 * 0.75 + 3 * 0.25 = 1.5. The rule does not work the other
    // way: a name only in the second sheet gets no entry.
    result.Lerp(a, b, 0.25f);
    EXPECT_FLOAT_EQ(result.GetFloatsMap().at(shine), 3.0f);
    EXPECT_FLOAT_EQ(result.GetFloatsMap().at(both), 1.5f);
    ExpectVector(SheetVector(result, "_LerpTint"), 3, 6, -3, 0);
    EXPECT_EQ(result.GetFloatsMap().count(FastPropertyName("_OnlyInB")), 0u);
}

TEST_F(PropertySheetTest, CopyKeepsCompanionsAndLinksToTheSameTexture)
{
    TestTexture texture(31, kTexDim2D, 8, 16);
    PropertySheet source;
    const FastPropertyName name("_CopiedTex");
    source.SetTexture(name, &texture);
    source.SetTextureOffset(name, 0.5f, 0.25f);
    // Now the companion disagrees with the entry's scale and offset, so the copy shows whether it
    // takes the stored vector or works it out again.
    source.SetVectorXYZW(FastPropertyName("_CopiedTex_ST"), 9, 9, 9, 9);   // overwritten companion
    source.MarkColorProperty(FastPropertyName("_Tint"));

    PropertySheet* copy = new PropertySheet(source);
    RecordingOwner owner;
    copy->SetOwner(&owner);
    ExpectVector(SheetVector(*copy, "_CopiedTex_ST"), 9, 9, 9, 9);
    ExpectVector(SheetVector(*copy, "_CopiedTex_TexelSize"), 0.125f, 0.0625f, 8, 16);
    EXPECT_TRUE(copy->IsColorProperty(FastPropertyName("_Tint")));
    // The copy owns a separate entry for the same texture, so the texture counts two users and
    // must notify both.
    EXPECT_NE(copy->GetTexEnv(name), source.GetTexEnv(name));
    EXPECT_EQ(copy->GetTexEnv(name)->m_TextureID, 31);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);

    // A UV-scale change reaches both sheets' own companions and flags the copy's owner.
    texture.SetUVScale(2.0f, 4.0f);
    // The texture's change rebuilds the vector from the entry's scale 1, 1 and offset 0.5, 0.25,
    // which discards the nines in both sheets.
    ExpectVector(SheetVector(*copy, "_CopiedTex_ST"), 2, 4, 0.5f, 0.25f);
    ExpectVector(SheetVector(source, "_CopiedTex_ST"), 2, 4, 0.5f, 0.25f);
    texture.SetMipBias(-0.5f);
    // One notification for the UV scale and one for the mip bias.
    EXPECT_EQ(owner.changes, 2);
    EXPECT_EQ(copy->GetTexEnv(name)->m_MipBias, -0.5f);

    // Dropping the last reference destroys the copy and takes its entry off the texture's list. An
    // entry left there would be written to at the texture's next change.
    copy->Release();
    EXPECT_EQ(texture.GetTexEnvUserCount(), 1u);
    EXPECT_EQ(texture.GetTexEnvUser(0), source.GetTexEnv(name));
}

TEST_F(PropertySheetTest, TextureThatGoesAwayUnlinksItsEnvironments)
{
    PropertySheet sheet;
    const FastPropertyName first("_GoneA"), second("_GoneB");
    {
        TestTexture texture(41, kTexDim2D, 2, 2);
        sheet.SetTexture(first, &texture);
        sheet.SetTexture(second, &texture);
        sheet.SetTexture(first, nullptr);   // leaves the list; the other entry moves into its place
        ASSERT_EQ(texture.GetTexEnvUserCount(), 1u);
        // The entry stores its own index in the texture's list, so moving it from place 1 to 0
        // must update that index too, or its later removal would hit the wrong place.
        EXPECT_EQ(sheet.GetTexEnv(second)->m_TextureUserPosition, 0);
    }
    // The texture was destroyed at the end of the block; the surviving entry must hold no dangling
    // pointer, and position -1 marks it as unlinked.
    EXPECT_EQ(sheet.GetTexEnv(second)->m_Texture, nullptr);
    EXPECT_EQ(sheet.GetTexEnv(second)->m_TextureUserPosition, -1);
}

TEST_F(PropertySheetTest, PrepareBindingAppliesUVScaleAndDefaultTexture)
{
    TestTexture texture(51, kTexDim2D, 4, 4);
    texture.SetUVScale(0.5f, 0.25f);
    PropertySheet sheet;
    const FastPropertyName name("_BoundTex");
    sheet.SetTextureWithPlacement(name, &texture, 2.0f, 1.0f, 0.5f, 0.0f);
    TexEnv* env = sheet.GetTexEnv(name);
    env->SetTexGenMode(3);

    TexEnvBinding binding;
    // With an unset matrix name, the entry's own matrix is used.
    env->PrepareBinding(4, FastPropertyName(), &sheet, binding);
    EXPECT_EQ(binding.textureID, 51);
    EXPECT_EQ(binding.bindingIndex, 4);
    // The dimension takes the low four bits of the flags and the texture generation mode starts at
    // bit 4.
    EXPECT_EQ(binding.flags, kTexDim2D | (3 << 4));
    // Scale 2 and offset 0.5 in x, then the whole first row by 0.5 and the second by 0.25.
    const float expected[16] = {1, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(binding.matrix[i], expected[i]) << i;

    // A named matrix property replaces the own matrix.
    std::vector<float> warp(16, 0.0f);
    warp[0] = warp[5] = warp[10] = warp[15] = 3.0f;
    sheet.SetMatrix(FastPropertyName("_WarpMatrix"), 16, warp.data());
    env->PrepareBinding(0, FastPropertyName("_WarpMatrix"), &sheet, binding);
    // The UV scale applies to the named matrix as well: 3 * 0.5 = 1.5 and 3 * 0.25 = 0.75, while
    // the third row keeps its 3.
    EXPECT_FLOAT_EQ(binding.matrix[0], 1.5f);
    EXPECT_FLOAT_EQ(binding.matrix[5], 0.75f);
    EXPECT_FLOAT_EQ(binding.matrix[10], 3.0f);

    // With nothing assigned, the slot takes the default texture of its declared dimension.
    SetDefaultTextureIDFunc([](int dimension) { return dimension == kTexDimAny ? 77 : 0; });
    PropertySheet empty;
    empty.SetTexture(name, nullptr);
    empty.GetTexEnv(name)->PrepareBinding(1, FastPropertyName(), &empty, binding);
    EXPECT_EQ(binding.textureID, 77);
    // An undeclared dimension is still bound as 2D, and an untouched matrix sets the identity
    // flag.
    EXPECT_EQ(binding.flags, int(kTexDim2D) | int(TexEnvBinding::kIdentityMatrixFlag));
    // The default ID is also written back into the entry, not just into the binding.
    EXPECT_EQ(empty.GetTexEnv(name)->m_TextureID, 77);
    SetDefaultTextureIDFunc(nullptr);
}

TEST_F(PropertySheetTest, DeviceReadsSheetsThroughTheInstalledLookups)
{
    IPropertySheetLookups* lookups = GetPropertySheetLookups();
    ASSERT_NE(lookups, nullptr);
    PropertySheet sheet;
    const FastPropertyName shine("_SlotShine");
    sheet.SetFloat(shine, 0.5f);
    int source = -1, count = 0;
    EXPECT_EQ(*lookups->FindValue(&sheet, shine, source), 0.5f);
    EXPECT_EQ(source, Vexil::kPropertyFromSheet);
    // The name holds a float, and values are kept by type, so asking for a matrix under it finds
    // nothing and gives the 16-element fallback.
    lookups->FindMatrix(&sheet, shine, 16, count, source);
    EXPECT_EQ(source, Vexil::kPropertyNotFound);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(lookups->FindTexEnv(&sheet, shine, kTexDim2D, source), &Vexil::GetDefaultTexEnv(kTexDim2D));
    Vexil::CleanupShaderSystem();
    EXPECT_EQ(GetPropertySheetLookups(), nullptr);
    // The cleanup removed the lookups the device depends on, so they are installed again for the
    // tests that follow.
    Vexil::InitializeShaderSystem();
}

TEST_F(PropertySheetTest, ProgramCreationKnowsTheParsedShaderName)
{
    ShaderErrors messages;
    const std::string text = "Shader \"Tests/Named\" { SubShader { Pass { } } }";
    // The parsed shader is not kept; parsing itself leaves the name behind for programs created
    // later.
    Vexil::ParseShaderSource(text.data(), text.size(), kGfxRendererOpenGLES30, messages);
    EXPECT_STREQ(GetCurrentShaderName(), "Tests/Named");
    Vexil::CleanupShaderSystem();
    // After cleanup the name is an empty string rather than null, so it can still be put into a
    // message.
    EXPECT_STREQ(GetCurrentShaderName(), "");
    Vexil::InitializeShaderSystem();
}

TEST_F(PropertySheetTest, DeclaredTexturePropertiesMakeTheirSlots)
{
    ShaderErrors messages;
    const std::string text =
        "Shader \"T\" { Properties { _MainTex (\"Base\", 2D) = \"white\" { TexGen CubeReflect Matrix [_Warp] }"
        " _Cube (\"Env\", Cube) = \"\" {} } SubShader { Pass { } } }";
    auto shader = Vexil::ParseShaderSource(text.data(), text.size(), kGfxRendererOpenGLES30, messages);
    ASSERT_NE(shader, nullptr);
    // Builds the entry straight from the parsed declaration, with no sheet or texture involved;
    // the current dimension therefore starts out as the declared one.
    const TexEnv declared(shader->properties[0]);
    EXPECT_EQ(declared.m_DeclaredDimension, kTexDim2D);
    EXPECT_EQ(declared.m_CurrentDimension, kTexDim2D);
    // The high bits mark a built-in texture and the low bits are position 0, the same slot the
    // lookup test fills through textures[0]. The cast is needed because the index is signed.
    EXPECT_EQ(static_cast<unsigned>(declared.m_DefaultName.index), 0xC0000000u);   // "white"
    EXPECT_EQ(declared.m_TexGen, 4);
    EXPECT_EQ(declared.m_MatrixName, FastPropertyName("_Warp"));
    // A named matrix can hold anything when it is bound, so the entry may not claim identity even
    // though its own scale and offset are untouched.
    EXPECT_FALSE(declared.m_IdentityMatrix);
    const TexEnv cube(shader->properties[1]);
    EXPECT_EQ(cube.m_DeclaredDimension, kTexDimCUBE);
    EXPECT_EQ(cube.m_DefaultName.index, -1);
    // Without a Matrix clause the name stays unset at -1, and the entry keeps its identity flag.
    EXPECT_EQ(cube.m_MatrixName.index, -1);
    EXPECT_TRUE(cube.m_IdentityMatrix);
}
}
