/*
 * Adds fog to a GLSL program by editing its two source texts in place. The patch puts matching
 * declarations in both, computes a fog factor in the vertex text after gl_Position is written, and
 * redirects the fragment colour into a local that is mixed with the fog colour at the end of main.
 * A factor of 1 leaves the colour as it is, 0 gives full fog. The two helpers at the end stand
 * apart from the patch: they check the room for varyings and recognise array uniform names.
 */
#include "GfxDevice/GLES/GLSLFogPatch.h"
#include "GfxDevice/GraphicsCaps.h"

#include <cstring>

namespace
{
bool IsGLSLSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first character that is neither white space nor on a line that starts with '#'.
size_t FindDeclarationPoint(const std::string& text)
{
    // A directive line is skipped up to its line end, which the next pass takes as white space.
    // Declarations inserted at the result stay behind #version and #extension, which GLSL wants
    // first. With "#version 300 es", a line feed and then code, the result is 16; a text without
    // code gives its size.
    size_t i = 0;
    while (i < text.size())
    {
        if (IsGLSLSpace(text[i]))
            ++i;
        else if (text[i] == '#')
        {
            const size_t lineEnd = text.find('\n', i);
            i = lineEnd == std::string::npos ? text.size() : lineEnd;
        }
        else
            break;
    }
    return i;
}

// "#version N" at the start of the text (after white space), else 0.
int GetGLSLVersion(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsGLSLSpace(text[i]))
        ++i;
    if (i >= text.size() || text[i] != '#')
        return 0;
    ++i;
    while (i < text.size() && IsGLSLSpace(text[i]))
        ++i;
    // At the end of the text this compares an empty range and reports a difference, so a lone '#'
    // gives 0, as does another directive in first place.
    if (text.compare(i, 7, "version") != 0)
        return 0;
    i += 7;
    while (i < text.size() && IsGLSLSpace(text[i]))
        ++i;
    // Reading stops at the first character that is no digit: "300 es" goes 3, 30, 300. Without
    // digits the result is 0.
    int version = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        version = version < 100000 ? version * 10 + (text[i] - '0') : version;   // saturates
    return version;
}

// The first index is the form, the second the syntax column. The varyings must agree in name and
// type with those of kFragmentDeclarations, or the program does not link.
const char* const kVertexDeclarations[2][2] = {
    // plain: below 150, 150 and above
    {"uniform highp vec4 _orbel_FogParams;\nvarying lowp float _orbel_FogVar;\n",
     "uniform highp vec4 _orbel_FogParams;\nout lowp float _orbel_FogVar;\n"},
    // premultiplied
    {"uniform highp vec4 _orbel_FogParams;\nuniform lowp vec4 _orbel_FogColor;\nvarying lowp vec4 _orbel_FogColorPreMul;\nvarying lowp vec4 _orbel_FogVar;\n",
     "uniform highp vec4 _orbel_FogParams;\nuniform lowp vec4 _orbel_FogColor;\nout lowp vec4 _orbel_FogColorPreMul;\nout lowp vec4 _orbel_FogVar;\n"},
};

const char* const kFragmentDeclarations[2][2] = {
    {"uniform lowp vec4 _orbel_FogColor;\nvarying lowp float _orbel_FogVar;\n",
     "uniform lowp vec4 _orbel_FogColor;\nin lowp float _orbel_FogVar;\n"},
    {"varying lowp vec4 _orbel_FogColorPreMul;\nvarying lowp vec4 _orbel_FogVar;\n",
     "in lowp vec4 _orbel_FogColorPreMul;\nin lowp vec4 _orbel_FogVar;\n"},
};

// Per fog mode 1-3, plain and premultiplied.
const char* const kFogComputations[3][2] = {
    {"  _orbel_FogVar = clamp (_orbel_FogParams.z * gl_Position.z + _orbel_FogParams.w, 0.0, 1.0);\n",
     "  _orbel_FogVar = vec4(clamp (_orbel_FogParams.z * gl_Position.z + _orbel_FogParams.w, 0.0, 1.0)); _orbel_FogVar.a = 1.0;\n"
     "  _orbel_FogColorPreMul = _orbel_FogColor * (vec4(1.0)-_orbel_FogVar);\n"},
    {"  float _patchFog = _orbel_FogParams.y * gl_Position.z;\n  _orbel_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
     "  float _patchFog = _orbel_FogParams.y * gl_Position.z;\n  _orbel_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _orbel_FogVar.a = 1.0;\n"
     "  _orbel_FogColorPreMul = _orbel_FogColor * (vec4(1.0)-_orbel_FogVar);\n"},
    {"  float _patchFog = _orbel_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _orbel_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
     "  float _patchFog = _orbel_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _orbel_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _orbel_FogVar.a = 1.0;\n"
     "  _orbel_FogColorPreMul = _orbel_FogColor * (vec4(1.0)-_orbel_FogVar);\n"},
};

// Tried in this order, and only the first one found is redirected. No entry is part of another, so
// a match is unambiguous.
const char* const kFragmentOutputs[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAllFrom(std::string& text, size_t from, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
}

bool PatchGLSLFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool premultiplied)
{
    const int form = premultiplied ? 1 : 0;
    // One text decides the syntax of both, so the two must use the same one. "#version 300 es"
    // selects column 1 with in and out; "#version 100" or no version selects column 0 with
    // varying.
    const int version = GetGLSLVersion(premultiplied ? vertexText : fragmentText);
    const int column = version >= 150 ? 1 : 0;

    const size_t vertexDeclarations = FindDeclarationPoint(vertexText);
    const size_t fragmentDeclarations = FindDeclarationPoint(fragmentText);
    vertexText.insert(vertexDeclarations, kVertexDeclarations[form][column]);
    fragmentText.insert(fragmentDeclarations, kFragmentDeclarations[form][column]);

    // The fog value is computed right after the statement that writes gl_Position.
    const size_t position = vertexText.find("gl_Position");
    if (position == std::string::npos)
        return false;
    size_t afterStatement = vertexText.find(';', position);
    if (afterStatement == std::string::npos)
        return false;
    ++afterStatement;
    while (afterStatement < vertexText.size() && (vertexText[afterStatement] == '\n' || vertexText[afterStatement] == '\r'))
        ++afterStatement;
    // With nothing behind the statement there is not even a closing brace, so there is no body to
    // insert into.
    if (afterStatement >= vertexText.size())
        return false;
    // Examples for a depth of 10: linear with z = -0.05 and w = 1 gives 0.5; exponential with y =
    // 0.1 gives exp2(-1) = 0.5; squared with x = 0.1 also squares 1 and gives 0.5.
    if (fogMode >= 1 && fogMode <= 3)
        vertexText.insert(afterStatement, kFogComputations[fogMode - 1][form]);

    const char* output = nullptr;
    for (const char* candidate : kFragmentOutputs)
        if (fragmentText.find(candidate) != std::string::npos)
        {
            output = candidate;
            break;
        }
    if (!output)
        return false;

    // The colour goes to a local first, which the fog is mixed into at the end of main.
    const size_t main = fragmentText.find("main");
    const size_t bodyStart = main == std::string::npos ? std::string::npos : fragmentText.find('{', main);
    if (bodyStart == std::string::npos)
        return false;
    static const char kLocal[] = "\nlowp vec4 _patchFragColor;\n";
    fragmentText.insert(bodyStart + 1, kLocal);
    // Starting at the body keeps the name of an output declared ahead of main. This must run
    // before the ending is added, whose write to the real output would otherwise be redirected as
    // well.
    ReplaceAllFrom(fragmentText, bodyStart + 1, output, "_patchFragColor");

    // The last closing brace of the text is taken as the end of main, so main has to be the last
    // block.
    size_t bodyEnd = fragmentText.rfind('}');
    if (bodyEnd == std::string::npos || bodyEnd <= bodyStart)
        return false;
    // Before the line end that precedes the closing brace, or right before the brace: never
    // inside the last statement.
    if (fragmentText[bodyEnd - 1] == '\n')
        --bodyEnd;
    // Both forms keep the shader's alpha: the plain one mixes only rgb, the premultiplied one has
    // a factor alpha of 1 and thus a fog alpha of 0. Colour 0.8, fog 0.2 and factor 0.5 give 0.5
    // either way.
    const std::string ending = premultiplied
        ? std::string("\n  ") + output + " = _patchFragColor * _orbel_FogVar + _orbel_FogColorPreMul;\n"
        : std::string("\n  _patchFragColor.rgb = mix (_orbel_FogColor.rgb, _patchFragColor.rgb, _orbel_FogVar); ") + output + " = _patchFragColor;\n";
    fragmentText.insert(bodyEnd, ending);
    return true;
}

bool GLSLHasRoomForFogVaryings(const char* vertexText)
{
    // Six declarations need maxVaryings of at least 8; a null text counts as none and needs 2. The
    // step of 8 is the length of the searched word with its space.
    int varyings = 0;
    if (vertexText)
        for (const char* at = std::strstr(vertexText, "varying "); at; at = std::strstr(at + 8, "varying "))
            ++varyings;
    return gGraphicsCaps.maxVaryings >= 2 + varyings;
}

bool IsGLSLArrayUniformName(const char* name, int nameLength, int arraySize, bool& outEndsWithZeroIndex)
{
    // The null and length tests come first, so the comparison never starts before the name.
    // "lights[0]" has length 9 and is compared from index 6.
    outEndsWithZeroIndex = name && nameLength >= 4 && std::strncmp(name + nameLength - 3, "[0]", 3) == 0;
    return arraySize > 1 || outEndsWithZeroIndex;
}
