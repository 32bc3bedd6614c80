// Program texts without a GL context: sections, the precision statement, the fixed-function
// key and the generated shader texts.
#include "GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Logging/LogAssert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Global because the log handler is a plain function and can carry no state of its own.
std::vector<std::string> g_Errors;
void CaptureErrors(const char* message, const char*, int logType)
{
    // Other log types are dropped, so a warning cannot upset the error counts.
    if (logType == kLogTypeError)
        g_Errors.push_back(message);
}

// Collects logged errors for the length of a scope. The destructor removes the handler even when
// an ASSERT leaves the test early. Captures must not be nested: they share g_Errors, and the inner
// one would take the handler away from the outer one.
struct ErrorCapture
{
    ErrorCapture()
    {
        g_Errors.clear();
        SetLogEntryHandler(CaptureErrors, true);
    }
    ~ErrorCapture() { SetLogEntryHandler(nullptr, false); }
};

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(GLSLText, SectionsAreCutAtTheirMatchingEndif)
{
    struct Case
    {
        const char* text;
        const char* name;
        const char* section;
        const char* remainder;
    };
    // A section starts right after its name and ends right before its own #endif; the line break
    // after that #endif goes with it. In the second row #if and #ifdef each open a level, so the
    // first two #endif lines close those and the third ends the section, leaving "a" and "b"
    // joined.
    const Case cases[] = {
        {"common\n#ifdef VERTEX\nv\n#endif\nrest", "VERTEX", "\nv\n", "common\nrest"},
        {"a#ifdef VERTEX\n#if X\n#ifdef Y\n#endif\n#endif\nv\n#endif\nb", "VERTEX", "\n#if X\n#ifdef Y\n#endif\n#endif\nv\n", "ab"},
        {"a#ifdef FRAGMENT f #endif", "FRAGMENT", " f ", "a"},
        {"no sections here", "VERTEX", "", "no sections here"},
        {"a#ifdef VERTEX\nv\n#if 1\n#endif\n", "VERTEX", "", "a#ifdef VERTEX\nv\n#if 1\n#endif\n"},   // never closed
    };
    for (const Case& c : cases)
    {
        // The old content must not survive: a section that is absent or never closed gives an
        // empty string, and the remainder is then the full text.
        std::string section = "old", remainder;
        ExtractShaderSection(section, c.name, c.text, remainder);
        EXPECT_EQ(section, c.section) << c.text;
        EXPECT_EQ(remainder, c.remainder) << c.text;
    }
}

TEST(GLSLText, DefaultPrecisionFollowsDirectivesAndWhiteSpace)
{
    // A #version line has to stay ahead of other statements, so the precision goes after the last
    // directive. Leading blank lines, indentation and a carriage return must not break the search
    // for it.
    EXPECT_EQ(AddDefaultPrecision("\n  #version 300 es\r\n#extension E : enable\nvoid main(){}", false),
              "\n  #version 300 es\r\n#extension E : enable\nprecision mediump float;\nvoid main(){}");
    // The flag selects highp instead of mediump. Without directives the statement comes first.
    EXPECT_EQ(AddDefaultPrecision("void main(){}", true), "precision highp float;\nvoid main(){}");
    EXPECT_EQ(AddDefaultPrecision("#version 100", true), "#version 100precision highp float;\n");
}

// A device state with the given units in use, everything else plain.
DeviceStateGLES PlainState(int units)
{
    DeviceStateGLES state;
    state.alphaFunc = kFuncDisabled;
    state.colorMaterial = 0;
    state.textureCount = units;
    for (int j = 0; j < units; ++j)
    {
        // In the layout described at Word below, this is operation 1 with texture as A, the
        // previous colour as B and scale 1: texture times previous colour.
        state.textures[j].colorCombiner = state.textures[j].alphaCombiner = 0x01010100;
        state.textures[j].texGen = 0;
        state.textures[j].dimension = kTexDim2D;
    }
    return state;
}

TEST(GLSLText, KeyCondensesTheDeviceState)
{
    ErrorCapture errors;
    FixedFunctionStateGLES key;

    DeviceStateGLES unlit = PlainState(0);
    // A fog mode of -1 must come out as 0 in the key.
    BuildFixedFunctionState(unlit, -1, key);
    EXPECT_EQ(key.flags, 0);
    // Each light takes four bits and an unused one is all ones, which keeps it apart from light
    // type 0. Unused combiners are filled with ones in the same way.
    EXPECT_EQ(key.lightTypes, 0xFFFFFFFFu);
    EXPECT_EQ(key.lightCount, 0);
    EXPECT_EQ(key.fogMode, 0);
    EXPECT_EQ(key.texUnitCount, 0);
    EXPECT_EQ(key.colorCombiners[0], 0xFFFFFFFFu);
    EXPECT_EQ(key.texGenModes[0], 0);

    DeviceStateGLES lit = PlainState(0);
    lit.lightingEnabled = 1;
    lit.separateSpecular = 1;
    lit.colorMaterial = 2;
    BuildFixedFunctionState(lit, 2, key);
    // With no lights at all, none breaks the "all directional" condition, so that flag is set.
    EXPECT_EQ(key.flags, kFFLighting | kFFSeparateSpecular | kFFAllLightsDirectional | kFFColorMaterialAmbientDiffuse);
    EXPECT_EQ(key.fogMode, 2);
    lit.lightCount = 2;
    lit.lightTypes[0] = 1;
    lit.lightTypes[1] = 2;
    lit.colorMaterial = 1;
    lit.vertexColorPresent = false;
    lit.topology = 5;
    BuildFixedFunctionState(lit, 0, key);
    // Light 0 puts its type 1 in the lowest four bits and light 1 its type 2 in the next four,
    // giving 21; the six unused lights stay F.
    EXPECT_EQ(key.lightTypes, 0xFFFFFF21u);
    EXPECT_EQ(key.lightCount, 2);
    // Light 1 is not directional, so that flag is gone. Colour material 1 maps to emission where 2
    // gave ambient and diffuse, and topology 5 sets the points flag.
    EXPECT_EQ(key.flags, kFFLighting | kFFSeparateSpecular | kFFColorMaterialEmission | kFFNoVertexColor | kFFPoints);
    EXPECT_TRUE(g_Errors.empty());
    lit.colorMaterial = 3;
    BuildFixedFunctionState(lit, 0, key);
    ASSERT_EQ(g_Errors.size(), 1u);
    EXPECT_EQ(g_Errors[0], "Unsupported color material mode");
    // An unknown mode is reported and then treated as no colour material, so neither flag may
    // remain from the previous key.
    EXPECT_EQ(key.flags & (kFFColorMaterialEmission | kFFColorMaterialAmbientDiffuse), 0);

    DeviceStateGLES textured = PlainState(10);   // at most 8 units count
    textured.textures[1].dimension = kTexDimCUBE;
    textured.textures[2].identityMatrix = false;
    textured.textures[3].texGen = 2;
    textured.textures[4].identityMatrix = false;
    textured.textures[4].projected = true;
    BuildFixedFunctionState(textured, 0, key);
    EXPECT_EQ(key.texUnitCount, 8);
    // One bit per unit, here for unit 1.
    EXPECT_EQ(key.cubeMapUnits, 1 << 1);
    // Two bits per unit, starting at twice the unit number: the low one asks for the texture
    // matrix, the high one for projection. Unit 2 has a matrix (bit 4), unit 3 needs one for its
    // texGen (bit 6), and unit 4 has both (bits 8 and 9).
    EXPECT_EQ(key.texUnitFlags, (1u << 4) | (1u << 6) | (3u << 8));
    EXPECT_EQ(key.texGenModes[3], 2);
    EXPECT_EQ(key.colorCombiners[7], 0x01010100u);

    struct AlphaCase { int func; int key; };
    // "Disabled" and "always" share key 0 since neither rejects a fragment, so they do not lead to
    // different shaders. The out-of-range 255 falls back to 0 as well.
    for (const AlphaCase c : {AlphaCase{kFuncDisabled, 0}, {kFuncNever, 1}, {kFuncGreater, 5}, {kFuncAlways, 0}, {255, 0}})
    {
        DeviceStateGLES state = PlainState(0);
        state.alphaFunc = static_cast<uint8_t>(c.func);
        BuildFixedFunctionState(state, 0, key);
        EXPECT_EQ(key.alphaTest, c.key) << c.func;
    }
    gGraphicsCaps.hasAlphaTestQCOM = true;   // the driver tests alpha itself
    DeviceStateGLES greater = PlainState(0);
    greater.alphaFunc = kFuncGreater;
    BuildFixedFunctionState(greater, 0, key);
    // The capability is global and is reset as soon as the key is built, before other tests can
    // see it.
    gGraphicsCaps.hasAlphaTestQCOM = false;
    EXPECT_EQ(key.alphaTest, 0);
}

// Goes through BuildFixedFunctionState instead of filling a key by hand, so the generator tests
// below use keys that a device state can really produce.
FixedFunctionStateGLES KeyOf(const DeviceStateGLES& state, int fog = 0)
{
    FixedFunctionStateGLES key;
    BuildFixedFunctionState(state, fog, key);
    return key;
}

TEST(GLSLText, UnlitVertexShaderForVersion200)
{
    std::string text;
    GenerateFixedFunctionVertexShader(text, KeyOf(PlainState(0)), 200);
    // Comparing the whole text pins down the order of the declarations too. The normal is declared
    // although the unlit body does not read it.
    EXPECT_EQ(text,
              "    uniform highp mat4 glstate_matrix_mvp;\n"
              "attribute highp vec4 _glesVertex;\n"
              "attribute mediump vec3 _glesNormal;\n"
              "attribute lowp vec4 _glesColor;\n"
              "varying lowp vec4 v_color;\n"
              "\nvoid main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_color = vertexColor;\n"
              "}\n");
}

TEST(GLSLText, OneTextureFragmentShaderForVersion200)
{
    std::string text;
    GenerateFixedFunctionFragmentShader(text, KeyOf(PlainState(1)), 200);
    // The colour starts as v_color, so it has a value even before a combiner runs. Equal colour
    // and alpha words collapse into one rgba statement.
    EXPECT_EQ(text,
              "varying lowp vec4 v_color;\n"
              "varying mediump vec2 v_texCoord0;\n"
              "uniform sampler2D u_sampler0;\n"
              "uniform lowp vec4 _glesTextureEnvColor0;\n"
              "\nvoid main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    {\n"
              "        /* Combiner 0 */\n"
              "        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"
              "        lowp vec4 prev = v_color;\n"
              "        color = (texture).rgba * (prev).rgba;\n"
              "    }\n"
              "    gl_FragColor = color;\n"
              "}\n");
}

TEST(GLSLText, Version300UsesItsOwnWords)
{
    DeviceStateGLES state = PlainState(2);
    state.textures[1].dimension = kTexDimCUBE;
    // Fog mode 1 brings in the fog varying and the final fog step checked below.
    const FixedFunctionStateGLES key = KeyOf(state, 1);
    // Set while both texts are generated and cleared again before the checks, because the
    // capabilities are shared by all tests.
    gGraphicsCaps.hasGLSL300 = true;
    std::string vertex, fragment;
    GenerateFixedFunctionVertexShader(vertex, key, 300);
    GenerateFixedFunctionFragmentShader(fragment, key, 300);
    gGraphicsCaps.hasGLSL300 = false;
    // The per-draw matrices are plain uniforms, not a uniform block whose buffer each draw re-sends.
    EXPECT_EQ(vertex.rfind("#version 300 es\n    uniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n", 0), 0u) << vertex;
    EXPECT_FALSE(Has(vertex, "_ffTransform"));
    EXPECT_TRUE(Has(vertex, "out lowp vec4 _glesFogVar;\n"));
    EXPECT_TRUE(Has(vertex, "    uniform highp mat4 glstate_matrix_texture1;\n"));   // the cube unit's matrix
    // A cube map is looked up by direction, so its coordinate keeps three components.
    EXPECT_TRUE(Has(vertex, "    v_texCoord1 = vec3(glstate_matrix_texture1 * _glesMultiTexCoord1);\n"));
    EXPECT_TRUE(Has(fragment, "in lowp vec4 _glesFogVar;\n"));
    EXPECT_TRUE(Has(fragment, "uniform samplerCube u_sampler1;\n"));
    EXPECT_TRUE(Has(fragment, "out lowp vec4 _glesFragColor;\n"));
    EXPECT_TRUE(Has(fragment, "        lowp vec4 texture = texture(u_sampler1, v_texCoord1);\n"));
    // Unit 1 takes the result of unit 0 as its previous colour; the first unit has v_color there.
    EXPECT_TRUE(Has(fragment, "        lowp vec4 prev = color;\n"));
    EXPECT_TRUE(Has(fragment, "    _glesFragColor = color * _glesFogVar + _glesFogColorPreMul;\n"));
    // GLSL ES 3.00 has neither gl_FragColor nor varying, so a leftover of either would not
    // compile.
    EXPECT_FALSE(Has(fragment, "gl_FragColor"));
    EXPECT_FALSE(Has(fragment, "varying"));
}

TEST(GLSLText, LightingDeclaresWhatTheLightsUse)
{
    DeviceStateGLES state = PlainState(0);
    state.lightingEnabled = 1;
    std::string text;
    GenerateFixedFunctionVertexShader(text, KeyOf(state), 200);
    EXPECT_TRUE(Has(text, "uniform MaterialParameters _glesFrontMaterial;\n"));
    // Lighting without lights leaves emission and ambient, so neither the light structure nor the
    // eye position is needed.
    EXPECT_FALSE(Has(text, "struct LightSourceParameters"));
    EXPECT_FALSE(Has(text, "eyePosition"));
    EXPECT_TRUE(Has(text, "    vec3 color        = _glesFrontMaterial.emission.rgb + _glesFrontMaterial.ambient.rgb * _glesLightModel.ambient.rgb;\n"));
    EXPECT_TRUE(Has(text, "    float alpha = _glesFrontMaterial.diffuse.a;\n"));

    state.lightCount = 1;
    state.lightTypes[0] = 1;
    GenerateFixedFunctionVertexShader(text, KeyOf(state), 200);
    EXPECT_TRUE(Has(text, "    color += computeDirLight(light0, eyeNormal, vertexColor);\n"));
    // A directional light depends on the normal alone, so the modelview matrix that yields the eye
    // position stays out.
    EXPECT_FALSE(Has(text, "glstate_matrix_modelview0"));

    state.lightCount = 2;
    state.lightTypes[1] = 0;
    state.colorMaterial = 2;
    GenerateFixedFunctionVertexShader(text, KeyOf(state), 200);
    // Light type 0 gets the spot function, which needs the vertex position in eye space; that
    // pulls in the matrix and the eyePosition line.
    EXPECT_TRUE(Has(text, "    uniform highp mat4 glstate_matrix_modelview0;\n"));
    EXPECT_TRUE(Has(text, "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"));
    EXPECT_TRUE(Has(text, "    color += computeSpotLight(light1, eyePosition, eyeNormal, vertexColor);\n"));
    // Colour material 2 puts the vertex colour where the material's diffuse colour would stand.
    EXPECT_TRUE(Has(text, "    vec3 color = NdotL * vertexColor.rgb * light.diffuse.rgb;\n"));
    // The attenuation uniform with index 3 is declared although two lights are on.
    EXPECT_TRUE(Has(text, "uniform vec4 orbel_LightAtten3;\n"));

    // Cube reflection needs the eye position without any light.
    DeviceStateGLES reflect = PlainState(1);
    reflect.textures[0].dimension = kTexDimCUBE;
    reflect.textures[0].texGen = 4;
    GenerateFixedFunctionVertexShader(text, KeyOf(reflect), 200);
    EXPECT_TRUE(Has(text, "    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n"));
    EXPECT_TRUE(Has(text, "    uniform highp mat4 glstate_matrix_modelview0;\n"));
}

// Combiner words: B source bits 0-1, operand 2-7; operation 8-15; A source 16-17, operand
// 18-23; scale 24-31; three-argument form bit 15 with C source 8-9, operand 11-12, operation 13-14.
uint32_t Word(int op, int sourceA, int operandA, int sourceB, int operandB, int scale = 1)
{
    // Word(1, 1, 0, 0, 0) gives 0x01010100, the word PlainState uses. As the expected lines below
    // show, sources 0 to 3 are previous colour, texture, constant colour and vertex colour, and
    // operands 0 to 3 are colour, alpha, one minus colour and one minus alpha.
    return uint32_t(sourceB) | uint32_t(operandB) << 2 | uint32_t(op) << 8 | uint32_t(sourceA) << 16 | uint32_t(operandA) << 18 | uint32_t(scale) << 24;
}

// Generates a one-unit shader and returns just the statements the two words produce, so the cases
// need not repeat the text around them.
std::string CombinerLines(uint32_t colorWord, uint32_t alphaWord)
{
    DeviceStateGLES state = PlainState(1);
    state.textures[0].colorCombiner = static_cast<int>(colorWord);
    state.textures[0].alphaCombiner = static_cast<int>(alphaWord);
    std::string text;
    GenerateFixedFunctionFragmentShader(text, KeyOf(state), 200);
    const size_t begin = text.find("        lowp vec4 prev = v_color;\n") + std::string("        lowp vec4 prev = v_color;\n").size();
    // The search for the closing brace starts at begin, so it finds the end of this unit's block.
    return text.substr(begin, text.find("    }\n", begin) - begin);
}

TEST(GLSLText, CombinerStatements)
{
    ErrorCapture errors;
    struct Case
    {
        uint32_t color;
        uint32_t alpha;
        const char* lines;
    };
    // The third argument is the weight: 0 gives B, the previous colour, and 1 gives A, the
    // texture.
    const uint32_t threeArgLerp = Word(0, 1, 0, 0, 0) | 1u << 15 | 2u << 8 | 1u << 11;   // C: constant colour, one minus alpha
    // Two different words give separate rgb and alpha statements, and each has its own scale: the
    // second row doubles the colour alone. Operation 6 writes its dot product to rgb and takes
    // alpha from source A, while 7 fills all four components, whatever the alpha word says.
    const Case cases[] = {
        {Word(0, 1, 0, 0, 0), Word(0, 1, 0, 0, 0), "        color = (texture).rgba;\n"},
        {Word(2, 1, 0, 3, 0, 2), Word(1, 1, 1, 0, 1), "        color.rgb = ((texture).rgb + (v_color).rgb) * float(2.0);\n        color.a = (texture).a * (prev).a;\n"},
        {Word(3, 0, 2, 2, 3), Word(4, 0, 0, 1, 0), "        color.rgb = ((vec4(1.0) - prev).rgb + (vec4(1.0) - _glesTextureEnvColor0).aaa - vec3(0.5));\n        color.a = ((prev).a - (texture).a);\n"},
        {Word(6, 1, 0, 0, 0), Word(7, 1, 0, 0, 0), "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n"},
        {Word(7, 1, 0, 0, 0, 4), Word(7, 1, 0, 0, 0, 4), "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))) * float(4.0);\n"},
        {threeArgLerp, threeArgLerp, "        color = mix((prev).rgba, (texture).rgba, (vec4(1.0) - _glesTextureEnvColor0).a);\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombinerLines(c.color, c.alpha), c.lines) << std::hex << c.color << " " << c.alpha;
    EXPECT_TRUE(g_Errors.empty());

    // An unknown operation still yields a valid statement, plain white, next to the logged error.
    EXPECT_EQ(CombinerLines(Word(5, 1, 0, 0, 0), Word(5, 1, 0, 0, 0)), "        color = vec4(1.0);\n");
    // The last entry is compared rather than the number of entries, so it does not matter how
    // often one shader reports the problem.
    EXPECT_EQ(g_Errors.back(), "Error: Unsupported combiner operation 5\n");
    // Operation bits 13-14 hold 2, which is not handled, so the text falls back to a lerp. The C
    // fields are zero and make the previous alpha the weight.
    const uint32_t unsupported3 = Word(0, 1, 0, 0, 0) | 1u << 15 | 2u << 13;
    EXPECT_EQ(CombinerLines(unsupported3, unsupported3), "        color = mix((prev).rgba, (texture).rgba, (prev).a);\n");
    EXPECT_EQ(g_Errors.back(), "Combiner function not supported by OpenGLES, defaulting to LERP!");
}

TEST(GLSLText, AlphaTestStatements)
{
    struct Case
    {
        int func;
        const char* tail;   // what follows the colour output
    };
    // Each condition is the reverse of the function, since it selects what to discard: "greater"
    // passes above the reference, so a value equal to it is thrown away. "Never" needs no
    // condition.
    const Case cases[] = {
        {kFuncDisabled, ""}, {kFuncAlways, ""}, {kFuncNever, "        discard;\n"},
        {kFuncGreater, "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"},
        {kFuncLess, "    if (color.a >=_glesAlphaTestReference)\n        discard;\n"},
        {kFuncNotEqual, "    if (color.a ==_glesAlphaTestReference)\n        discard;\n"},
    };
    for (const Case& c : cases)
    {
        DeviceStateGLES state = PlainState(0);
        state.alphaFunc = static_cast<uint8_t>(c.func);
        std::string text;
        GenerateFixedFunctionFragmentShader(text, KeyOf(state), 200);
        // 26 is the length of the searched line with its line break, so the comparison starts
        // right behind it.
        EXPECT_EQ(text.substr(text.find("    gl_FragColor = color;\n") + 26), std::string(c.tail) + "}\n") << c.func;
        // "Never" declares the reference as well, although its discard does not read it.
        EXPECT_EQ(Has(text, "uniform lowp float _glesAlphaTestReference;\n"), c.func != kFuncDisabled && c.func != kFuncAlways) << c.func;
    }
}

TEST(GLSLText, TexGenAndProjectedUnits)
{
    DeviceStateGLES state = PlainState(3);
    // Unit 0 has a generated coordinate, unit 1 a projected one, and unit 2 a generated one that
    // takes another path.
    state.textures[0].texGen = 2;
    state.textures[1].identityMatrix = false;
    state.textures[1].projected = true;
    state.textures[2].texGen = 3;   // eye linear: only the matrix
    std::string vertex, fragment;
    const FixedFunctionStateGLES key = KeyOf(state);
    GenerateFixedFunctionVertexShader(vertex, key, 200);
    GenerateFixedFunctionFragmentShader(fragment, key, 200);
    EXPECT_TRUE(Has(vertex, "varying highp vec4 v_texGenObjCoord0;\n"));
    EXPECT_TRUE(Has(vertex, "attribute highp vec4 _glesMultiTexCoord0;\n"));
    // All four components are passed on, because the division by w for this texGen happens per
    // fragment, as the last check shows.
    EXPECT_TRUE(Has(vertex, "    v_texGenObjCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n"));
    // An ordinary projected unit divides by w in the vertex shader and passes on two components.
    EXPECT_TRUE(Has(vertex, "    vec4 tmpTexCoord1 = (glstate_matrix_texture1 * _glesMultiTexCoord1).xyzw;\n    v_texCoord1 = tmpTexCoord1.xy / tmpTexCoord1.w;\n"));
    // No projection flag here, so there is no division by w.
    EXPECT_TRUE(Has(vertex, "    v_texCoord2 = tmpTexCoord2.xy;\n"));
    EXPECT_TRUE(Has(fragment, "\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;\n"));
}
}
