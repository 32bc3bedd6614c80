/*
 * Pins down the tables of built-in shader parameters and the value block behind them. The Find
 * functions turn a name into an index through an out parameter and the GetBuiltin name functions
 * turn the index back, so the two directions check each other. Binding and FastPropertyName build
 * on the same names, and the last test ties the device's index constants to them.
 */
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/FastPropertyName.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
TEST(BuiltinShaderParams, LookupsAndAliases)
{
    struct Case
    {
        // Each row carries its own lookup function, so one loop can cover the vector, matrix,
        // texture and per-object tables.
        bool (*find)(const char*, int&);
        const char* name;
        int index;
    };
    // Several names may share an index: orbel_World2Shadow and orbel_World2Shadow0 both give 5,
    // and orbel_World2Shadow3 gives 5 + 3 = 8.
    const Case found[] = {
        {FindBuiltinVector, "glstate_light2_position", 10},
        {FindBuiltinVector, "glstate_light3_spotDirection", 19},
        {FindBuiltinVector, "glstate_light0_attenuation", 24},
        {FindBuiltinVector, "_glesFogParams", 117},
        {FindBuiltinVector, "_ProjectionParams", 36},
        {FindBuiltinMatrix, "orbel_World2Shadow", 5},
        {FindBuiltinMatrix, "orbel_World2Shadow0", 5},
        {FindBuiltinMatrix, "orbel_World2Shadow3", 8},
        {FindBuiltinTexture, "orbel_RandomRotation16", 13},
        {FindBuiltinObjectMatrix, "_Object2World", 2},
    };
    int index = -1;
    for (const Case& c : found)
    {
        EXPECT_TRUE(c.find(c.name, index)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }

    // A marker no lookup returns: a failed search must leave the out parameter untouched, so -7
    // has to survive all the calls below. They try names from another table, names in the wrong
    // case and a name without its number.
    index = -7;
    EXPECT_FALSE(FindBuiltinMatrix("_Object2World", index));
    EXPECT_FALSE(FindBuiltinVector("_Object2World", index));
    EXPECT_FALSE(FindBuiltinVector("orbel_lightcolor0", index));   // case matters
    EXPECT_FALSE(FindBuiltinVector("orbel_LightColor", index));
    EXPECT_FALSE(FindBuiltinTexture("White", index));
    EXPECT_EQ(index, -7);

    EXPECT_STREQ(GetBuiltinVectorName(101), "_glesFFColor");
    // Each table has its own numbering, so 14 is _LightMatrix0 here and _glesNormalMatrix among
    // the per-object matrices.
    EXPECT_STREQ(GetBuiltinMatrixName(14), "_LightMatrix0");
    EXPECT_STREQ(GetBuiltinObjectMatrixName(14), "_glesNormalMatrix");
    EXPECT_STREQ(GetBuiltinTextureName(4), "grey");
}

TEST(BuiltinShaderParams, ValueBlockLayoutAndStart)
{
    BuiltinShaderValues values;
    const char* base = reinterpret_cast<const char*>(&values);
    // 118 vectors of 4 floats, 118 x 16 = 1888 bytes, come first; 15 matrices of 64 bytes and then
    // 14 TexEnv entries follow. A table that grows or moves changes these offsets.
    EXPECT_EQ(reinterpret_cast<const char*>(values.matrices) - base, 1888);
    EXPECT_EQ(reinterpret_cast<const char*>(values.textures) - base, 1888 + 15 * 64);
    // The cast keeps the sum signed like the pointer difference it is compared with.
    EXPECT_EQ(reinterpret_cast<const char*>(values.objectVector) - base, 1888 + 15 * 64 + 14 * ptrdiff_t(sizeof(TexEnv)));
    // Entries 8 and 15 start with 1 in x, while their outer neighbours 7 and 16 start at 0, which
    // fixes both ends of the range.
    EXPECT_EQ(values.vectors[8][0], 1.0f);
    EXPECT_EQ(values.vectors[15][0], 1.0f);
    EXPECT_EQ(values.vectors[15][3], 0.0f);
    EXPECT_EQ(values.vectors[7][0], 0.0f);
    EXPECT_EQ(values.vectors[16][0], 0.0f);
    EXPECT_TRUE(values.textures[0].m_IdentityMatrix);
    EXPECT_EQ(values.textures[0].m_Matrix[15], 1.0f);
    EXPECT_EQ(values.textures[0].m_DeclaredDimension, kTexDimAny);
}

TEST(BuiltinShaderParams, BindingOnlyForPerObjectNames)
{
    BuiltinShaderBindings bindings;
    EXPECT_TRUE(BindBuiltinObjectMatrix(bindings, "glstate_matrix_mvp", 7, 4, 4, -1));
    EXPECT_EQ(bindings.matrices[0].location, 7);
    EXPECT_EQ(bindings.matrices[0].rows, 4);
    // Known as a built-in or not, a name outside the per-object table is refused and slot 1 keeps
    // its unbound location of -1.
    EXPECT_FALSE(BindBuiltinObjectMatrix(bindings, "orbel_MatrixV", 9, 4, 4, -1));
    EXPECT_EQ(bindings.matrices[1].location, -1);
    EXPECT_TRUE(BindBuiltinObjectVector(bindings, "orbel_Scale", 3, 4, 2));
    EXPECT_EQ(bindings.vector.location, 3);
    EXPECT_EQ(bindings.vector.block, 2);
    // The wrong case makes this an unknown name, and a refused binding must not overwrite the
    // location 3 set before.
    EXPECT_FALSE(BindBuiltinObjectVector(bindings, "orbel_scale", 5, 4, -1));
    EXPECT_EQ(bindings.vector.location, 3);
}

TEST(FastPropertyName, BuiltinsCarryTypeBitsAndPlainNamesAreStable)
{
    // The top two bits give the kind, 01 for vectors, 10 for matrices and 11 for textures, and the
    // low bits give the index in that kind's table.
    EXPECT_EQ(FastPropertyName("orbel_LightColor3").index, 0x40000000 | 3);
    // Matrix and texture IDs set the sign bit of the int, so they are compared as unsigned.
    EXPECT_EQ(static_cast<unsigned>(FastPropertyName("glstate_matrix_projection").index), 0x80000000u | 1);
    EXPECT_EQ(static_cast<unsigned>(FastPropertyName("bump").index), 0xC0000000u | 7);
    FastPropertyName a("_MainTex"), b("_MainTex"), c("_Color");
    EXPECT_EQ(a.index, b.index);
    EXPECT_NE(a.index, c.index);
    // Ordinary names stay below the first built-in kind, so the two ranges cannot meet.
    EXPECT_LT(a.index, 0x40000000);
    EXPECT_STREQ(a.GetName(), "_MainTex");
    EXPECT_STREQ(FastPropertyName("bump").GetName(), "bump");
    EXPECT_STREQ(FastPropertyName().GetName(), "<noninit>");
}
}

namespace
{
// The indices the device writes by number must name the entries the programs read by name.
TEST(BuiltinShaderParams, DeviceIndicesNameTheirEntries)
{
    struct Case { int index; const char* name; };
    // Adding 7 to the first texture colour checks the far end of the row of eight, which the
    // device reaches by offset; the texture matrices below are checked the same way.
    const Case vectors[] = {
        {kShaderVecLightModelAmbient, "glstate_lightmodel_ambient"}, {kShaderVecFFColor, "_glesFFColor"},
        {kShaderVecFFTextureEnvColor0 + 7, "_glesTextureEnvColor7"}, {kShaderVecFFMatEmission, "_glesFrontMaterial.emission"},
        {kShaderVecFFMatShininess, "_glesFrontMaterial.shininess"}, {kShaderVecFFAlphaTestRef, "_glesAlphaTestReference"},
        {kShaderVecFFFogColor, "_glesFogColor"}, {kShaderVecFFFogParams, "_glesFogParams"}};
    for (const Case& c : vectors)
        EXPECT_STREQ(GetBuiltinVectorName(c.index), c.name);
    const Case matrices[] = {
        {kShaderObjMatMVP, "glstate_matrix_mvp"}, {kShaderObjMatMV, "glstate_matrix_modelview0"},
        {kShaderObjMatWorld2Object, "_World2Object"}, {kShaderObjMatInvTransposeMV, "glstate_matrix_invtrans_modelview0"},
        {kShaderObjMatTexture0 + 7, "glstate_matrix_texture7"}, {kShaderObjMatNormalMatrix, "_glesNormalMatrix"},
        {kShaderObjMatPrevObject2World, "orbel_MatrixPrevM"}};
    for (const Case& c : matrices)
        EXPECT_STREQ(GetBuiltinObjectMatrixName(c.index), c.name);
}
}
