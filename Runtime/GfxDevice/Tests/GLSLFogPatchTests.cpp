/*
 * Runs PatchGLSLFog on small GLSL texts and compares the result, either whole or by searching for
 * pieces. The function rewrites both strings in place, so the tests start from copies of kVertex
 * and kFragment or from texts of their own. The number passed picks the fog mode, and the last
 * argument picks the form: plain mixes in the fog colour, premultiplied scales the colour and adds
 * a fog term made in the vertex shader. The last two tests cover the varying limit in
 * gGraphicsCaps and the recognition of array uniform names.
 */
#include "GfxDevice/GLES/GLSLFogPatch.h"
#include "GfxDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

const char kVertex[] = "attribute vec4 _glesVertex;\nvoid main()\n{\n  gl_Position = _glesVertex;\n}\n";
const char kFragment[] = "void main()\n{\n  gl_FragColor = vec4(1.0);\n}\n";

TEST(GLSLFogPatch, LinearPlainFormWholeTexts)
{
    std::string vertex = kVertex, fragment = kFragment;
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 1, false));
    // Without directive lines the declarations go to the very top. The fog statement must follow
    // the write to gl_Position because it reads gl_Position.z.
    EXPECT_EQ(vertex,
              "uniform highp vec4 _orbel_FogParams;\nvarying lowp float _orbel_FogVar;\n"
              "attribute vec4 _glesVertex;\nvoid main()\n{\n  gl_Position = _glesVertex;\n"
              "  _orbel_FogVar = clamp (_orbel_FogParams.z * gl_Position.z + _orbel_FogParams.w, 0.0, 1.0);\n}\n");
    // The colour goes to a local first, as the fog step has to read it back before the single
    // write to the real output. A fog value of 1 keeps the shaded colour, 0 gives pure fog colour.
    EXPECT_EQ(fragment,
              "uniform lowp vec4 _orbel_FogColor;\nvarying lowp float _orbel_FogVar;\n"
              "void main()\n{\nlowp vec4 _patchFragColor;\n\n  _patchFragColor = vec4(1.0);"
              "\n  _patchFragColor.rgb = mix (_orbel_FogColor.rgb, _patchFragColor.rgb, _orbel_FogVar); gl_FragColor = _patchFragColor;\n"
              "\n}\n");
}

TEST(GLSLFogPatch, DeclarationsFollowTheVersionOfTheFormsText)
{
    // The version decides between out/in and varying. Blanks around the '#' and before the number
    // must not hide it, as the fourth row shows.
    const struct
    {
        const char* vertexPrefix;
        const char* fragmentPrefix;
        bool premultiplied;
        const char* vertexDeclaration;
        const char* fragmentDeclaration;
    } cases[] = {
        {"#version 300 es\n", "#version 300 es\n", false, "out lowp float _orbel_FogVar;", "in lowp float _orbel_FogVar;"},
        {"#version 100\n", "#version 100\n", false, "varying lowp float _orbel_FogVar;", "varying lowp float _orbel_FogVar;"},
        {"", "", false, "varying lowp float _orbel_FogVar;", "varying lowp float _orbel_FogVar;"},
        // The plain form reads the fragment text's version, the premultiplied the vertex text's.
        {"", "  #  version  300 es\n", false, "out lowp float _orbel_FogVar;", "in lowp float _orbel_FogVar;"},
        {"#version 300 es\n", "", true, "out lowp vec4 _orbel_FogColorPreMul;", "in lowp vec4 _orbel_FogColorPreMul;"},
        {"", "#version 300 es\n", true, "varying lowp vec4 _orbel_FogVar;", "varying lowp vec4 _orbel_FogColorPreMul;"},
    };
    for (const auto& c : cases)
    {
        // The extension line gives each vertex text a directive that the new declarations must not
        // overtake.
        std::string vertex = std::string(c.vertexPrefix) + "#extension GL_EXT_foo : enable\n" + kVertex;
        std::string fragment = std::string(c.fragmentPrefix) + kFragment;
        ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 2, c.premultiplied)) << c.vertexPrefix << "|" << c.fragmentPrefix;
        EXPECT_NE(vertex.find(c.vertexDeclaration), std::string::npos) << vertex;
        EXPECT_NE(fragment.find(c.fragmentDeclaration), std::string::npos) << fragment;
        // Declarations go after the directive lines, before the first declaration.
        EXPECT_LT(vertex.find("#extension"), vertex.find("uniform highp vec4 _orbel_FogParams;"));
        // If the uniform were missing, its npos would still pass the check above, but it fails
        // here.
        EXPECT_LT(vertex.find("uniform highp vec4 _orbel_FogParams;"), vertex.find("attribute"));
    }
}

TEST(GLSLFogPatch, EveryOutputUseGoesThroughTheLocal)
{
    std::string vertex = kVertex;
    std::string fragment = "void main()\n{\n  gl_FragColor = vec4(1.0);\n  gl_FragColor.a = 0.5;\n}\n";
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 3, false));
    // The one use left is the final assignment. The name of the local does not contain
    // "gl_FragColor", so it adds nothing to the count.
    EXPECT_EQ(Count(fragment, "gl_FragColor"), 1u);
    EXPECT_EQ(Count(fragment, "_patchFragColor.a = 0.5;"), 1u);
    EXPECT_NE(fragment.find("gl_FragColor = _patchFragColor;\n\n}\n"), std::string::npos);
    // Mode 3 squares the fog term.
    EXPECT_NE(vertex.find("_patchFog = _patchFog * _patchFog;"), std::string::npos);

    // gl_FragData[0] wins over a mention of gl_FragColor.
    vertex = kVertex;
    // The comment names the other output, so picking the output by the first name found would go
    // wrong.
    fragment = "// not gl_FragColor\nvoid main()\n{\n  gl_FragData[0] = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 1, true));
    // The premultiplied form splits the mix over both shaders. With a fog value of 0.25 the
    // fragment keeps a quarter of its colour and adds the three quarters of fog colour worked out
    // per vertex.
    EXPECT_NE(fragment.find("  gl_FragData[0] = _patchFragColor * _orbel_FogVar + _orbel_FogColorPreMul;\n"), std::string::npos);
    EXPECT_NE(fragment.find("// not gl_FragColor"), std::string::npos);
    EXPECT_NE(vertex.find("_orbel_FogColorPreMul = _orbel_FogColor * (vec4(1.0)-_orbel_FogVar);"), std::string::npos);
}

TEST(GLSLFogPatch, ClosingBraceRightAfterTheLastStatementKeepsIt)
{
    std::string vertex = kVertex;
    // With no line break before the brace, the inserted text must bring its own and still leave
    // the last statement whole.
    std::string fragment = "void main(){gl_FragColor = vec4(1.0);}";
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 1, false));
    const std::string ending = "gl_FragColor = _patchFragColor;\n}";
    // Sizes are unsigned, so a shorter text would wrap the subtraction below; the assertion stops
    // the test first.
    ASSERT_GE(fragment.size(), ending.size());
    EXPECT_EQ(fragment.substr(fragment.size() - ending.size()), ending);
    EXPECT_NE(fragment.find("_patchFragColor = vec4(1.0);\n  _patchFragColor.rgb"), std::string::npos);
}

TEST(GLSLFogPatch, TextsThatCannotBePatchedFail)
{
    // Apart from the first row, each broken text is paired with a good one, so the failure can
    // come from one side only.
    const struct
    {
        const char* vertex;
        const char* fragment;
    } cases[] = {
        {"", ""},
        {"void main() { }", kFragment},                                    // no gl_Position
        {"void main() { gl_Position = vec4(0.0) }", kFragment},            // no ';' after it
        {"void main() { gl_Position = vec4(0.0);", kFragment},             // nothing after the statement
        {"void main() { gl_Position = vec4(0.0);\r\n\n", kFragment},      // only line ends after it
        {kVertex, "void main() { }"},                                      // no fragment output
        {kVertex, "void f() { gl_FragColor = vec4(1.0); }"},               // no main
        {kVertex, "gl_FragColor; void main()"},                            // main without a body
        {kVertex, "} void main() { gl_FragColor = vec4(1.0);"},            // no closing brace of main
        {kVertex, "void main() { gl_FragColor = vec4(1.0);"},
    };
    for (const auto& c : cases)
    {
        std::string vertex = c.vertex, fragment = c.fragment;
        EXPECT_FALSE(PatchGLSLFog(vertex, fragment, 1, false)) << c.vertex << " | " << c.fragment;
        // Both texts are loaded again because the call takes them by reference and may have
        // changed them, even when it fails.
        vertex = c.vertex;
        fragment = c.fragment;
        EXPECT_FALSE(PatchGLSLFog(vertex, fragment, 3, true)) << c.vertex << " | " << c.fragment;
    }
}

TEST(GLSLFogPatch, RoomForVaryingsCountsDeclarations)
{
    const int saved = gGraphicsCaps.maxVaryings;
    gGraphicsCaps.maxVaryings = 8;
    std::string six, seven;
    for (int i = 0; i < 6; ++i)
        six += "varying vec4 v" + std::to_string(i) + ";\n";
    seven = six + "varying vec2 v6;\n";
    // Six declarations pass and seven fail at a limit of 8, so two varyings are kept free for fog.
    // The seventh is a vec2 and still counts as a whole one.
    EXPECT_TRUE(GLSLHasRoomForFogVaryings(six.c_str()));
    EXPECT_FALSE(GLSLHasRoomForFogVaryings(seven.c_str()));
    EXPECT_TRUE(GLSLHasRoomForFogVaryings("varyingvec4 a;"));   // only "varying " counts
    EXPECT_TRUE(GLSLHasRoomForFogVaryings(nullptr));
    // The limit is global, so it is put back for later tests. The checks above are EXPECTs, which
    // do not leave the function early and skip this line.
    gGraphicsCaps.maxVaryings = saved;
}

TEST(GLSLFogPatch, ArrayUniformNames)
{
    // A trailing "[0]" makes an array at size 1 too, provided a name stands before it. Without
    // that suffix the size must be above 1, and "[1]" is no substitute.
    const struct
    {
        const char* name;
        int size;
        bool array;
        bool zeroIndex;
    } cases[] = {
        {"_Lights[0]", 1, true, true}, {"_Lights[0]", 4, true, true}, {"_Lights", 4, true, false},
        {"_Color", 1, false, false},    {"[0]", 1, false, false},       {"a[0]", 1, true, true},
        {"_Lights[1]", 1, false, false},
    };
    for (const auto& c : cases)
    {
        // Starting from the opposite of the expected value proves that the function writes the
        // flag, also when it returns false.
        bool zeroIndex = !c.zeroIndex;
        EXPECT_EQ(IsGLSLArrayUniformName(c.name, static_cast<int>(std::char_traits<char>::length(c.name)), c.size, zeroIndex), c.array) << c.name;
        EXPECT_EQ(zeroIndex, c.zeroIndex) << c.name;
    }
}
}
