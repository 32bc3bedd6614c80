/*
 * Turns fixed-function render state into GLSL and runs the linked result. The device state is
 * condensed into a key, the two generators write a vertex and a fragment text from that key and a
 * GLSL version, and the program object links two shaders and uploads uniforms when applied. Both
 * generators take their texture-coordinate varyings from one shared helper, so the stages agree in
 * name and type; other varyings are written out in each and must be changed together. The
 * constructor looks samplers up by the names the fragment generator writes, so these must match
 * too.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLESState.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Logging/LogAssert.h"

#include <cstring>

namespace
{
const char* const kMVP = "glstate_matrix_mvp";
const char* const kMV = "glstate_matrix_modelview0";

std::string Num(int value) { return std::to_string(value); }
std::string TexMatrix(int unit) { return "glstate_matrix_texture" + Num(unit); }

bool UsesMatrix(const FixedFunctionStateGLES& key, int unit) { return (key.texUnitFlags >> (2 * unit)) & 1; }
bool IsProjected(const FixedFunctionStateGLES& key, int unit) { return (key.texUnitFlags >> (2 * unit + 1)) & 1; }
bool IsCube(const FixedFunctionStateGLES& key, int unit) { return (key.cubeMapUnits >> unit) & 1; }

int LightType(const FixedFunctionStateGLES& key, int light) { return (key.lightTypes >> (4 * light)) & 0xF; }

// Decides whether the vertex shader computes an eye-space position and so declares the model-view
// matrix. Directional lights need only a direction, while spot and point lights and reflection
// tex-gen need the position itself.
bool NeedsEyePosition(const FixedFunctionStateGLES& key)
{
    if ((key.flags & kFFLighting) && key.lightCount > 0 && !(key.flags & kFFAllLightsDirectional))
        return true;
    for (int j = 0; j < key.texUnitCount; ++j)
        if (key.texGenModes[j] == 4)
            return true;
    return false;
}

// A cube unit always reads its texture matrix, so its matrix is declared even when the unit
// itself has an identity matrix and no tex-gen.
bool DeclaresMatrix(const FixedFunctionStateGLES& key, int unit) { return UsesMatrix(key, unit) || IsCube(key, unit); }

// The texture-coordinate declaration of a unit in both stages.
std::string TexCoordDeclaration(const FixedFunctionStateGLES& key, int unit)
{
    // The cube test comes first, so a cube unit gets a three-component direction whatever its
    // tex-gen mode. AppendTexCoordComputation tests in the same order and must keep doing so, or
    // it would assign to a varying that was not declared.
    if (IsCube(key, unit))
        return "highp vec3 v_texCoord" + Num(unit);
    // Mode 2 hands all four components to the fragment shader, because the division by w is done
    // there per pixel.
    if (key.texGenModes[unit] == 2)
        return "highp vec4 v_texGenObjCoord" + Num(unit);
    return "mediump vec2 v_texCoord" + Num(unit);
}

void AppendLightingDeclarations(std::string& text, const FixedFunctionStateGLES& key)
{
    const bool colorMaterialAD = (key.flags & kFFColorMaterialAmbientDiffuse) != 0;
    // With this flag the vertex colour replaces the material's diffuse colour, which is why
    // vertexColor is passed down through the light functions.
    const char* diffuse = colorMaterialAD ? "vertexColor" : "_glesFrontMaterial.diffuse";
    text += "struct LightModelParameters {\n";
    text += "    vec4 ambient;\n";
    text += "};\n";
    text += "struct MaterialParameters {\n";
    text += "    vec4 emission;\n";
    text += "    vec4 ambient;\n";
    text += "    vec4 diffuse;\n";
    text += "    vec4 specular;\n";
    text += "    float shininess;\n";
    text += "};\n";
    text += "uniform LightModelParameters _glesLightModel;\n";
    text += "uniform MaterialParameters _glesFrontMaterial;\n";
    if (key.lightCount == 0)
        return;
    text += "struct LightSourceParameters {\n";
    text += "    vec4 diffuse;\n";
    text += "    vec4 position;\n";
    text += "    vec3 spotDirection;\n";
    text += "    vec4 atten;\n";
    text += "};\n";
    text += std::string("uniform vec4 ") + "glstate_lightmodel_ambient" + ";\n";
    // Four slots of each kind are declared however many lights the key has, and this is why main()
    // stops at four lights.
    for (const char* name : {"orbel_LightColor", "orbel_LightPosition", "orbel_SpotDirection", "orbel_LightAtten"})
        for (int j = 0; j < 4; ++j)
            text += std::string("uniform vec4 ") + name + Num(j) + ";\n";
    text += "uniform mat3 _glesNormalMatrix;\n";

    // Subtracts two homogeneous points without dividing by w. With both w at 1 the result is to
    // minus from; with to.w at 0 it is to.xyz scaled by from.w, so a light at infinity gives a
    // pure direction.
    text += "\nvec3 direction(vec4 from, vec4 to)\n";
    text += "{\n";
    text += "    return (to.xyz * from.w - from.xyz * to.w);\n";
    text += "}\n";

    text += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n";
    text += "{\n";
    text += "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    text += std::string("    vec3 color = NdotL * ") + diffuse + ".rgb * light.diffuse.rgb;\n";
    if (key.flags & kFFSeparateSpecular)
    {
        // A surface facing away from the light gets no highlight. The half vector takes the viewer
        // to be along +z in eye space, so specular alone does not call for eyePosition.
        text += "    if (NdotL > 0.0)\n";
        text += "    {\n";
        text += "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n";
        text += "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n";
        text += "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * light.diffuse.rgb;\n";
        text += "    }\n";
    }
    text += "    return color;\n";
    text += "}\n";

    text += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n";
    text += "{\n";
    // A directional light keeps its direction in the position slot. It is not normalised here, so
    // the uploaded vector must already have unit length and point towards the light.
    text += "    vec3 dirToLight = light.position.xyz;\n";
    text += "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    text += "}\n";

    // Shared opening of the point and spot functions, which leaves att and a unit dirToLight for
    // the lines that follow. The squared distance has to be taken before the vector is normalised.
    // At distance 2 with atten.z at 0.25, att is 1 / (1 + 0.25 * 4) = 0.5.
    const char* const kPointLines =
        "    vec3 dirToLight = direction(eyePosition, light.position);\n"
        "    float distSqr = dot(dirToLight, dirToLight);\n"
        "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
        "    dirToLight *= inversesqrt(distSqr);\n";
    text += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    text += "{\n";
    text += kPointLines;
    text += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    text += "}\n";

    text += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    text += "{\n";
    text += kPointLines;
    // The cone fades linearly in the cosine, from nothing at atten.x to full strength at atten.x +
    // 1 / atten.y. With 0.5 and 4, a rho of 0.625 gives 0.5, and from 0.75 on the clamp holds it
    // at 1.
    text += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n";
    text += "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n";
    text += "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n";
    text += "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    text += "}\n";
}

void AppendTexCoordComputation(std::string& text, const FixedFunctionStateGLES& key, int j)
{
    const std::string unit = Num(j);
    if (IsCube(key, j))
    {
        // The transformed coordinate is the lookup direction. In mode 4 it serves as the normal
        // instead, and the reflected vector then overwrites it.
        text += "    v_texCoord" + unit + " = " + "vec3(" + TexMatrix(j) + " * _glesMultiTexCoord" + unit + ");\n";
        if (key.texGenModes[j] == 4)
        {
            text += "{\n";
            text += "    vec3 n = v_texCoord" + unit + ".xyz;\n";
            text += "    v_texCoord" + unit + " = reflect(eyePosition.xyz * eyePosition.w, n);\n";
            text += "}\n";
        }
    }
    else if (key.texGenModes[j] == 2)
        text += "    v_texGenObjCoord" + unit + " = " + "(" + TexMatrix(j) + " * _glesMultiTexCoord" + unit + ").xyzw;\n";
    else if (UsesMatrix(key, j))
    {
        // A projected unit is divided by w per vertex here, so (2, 4, 0, 2) becomes (1, 2). The
        // temporary carries the unit number because these declarations share the scope of main().
        text += "    vec4 tmpTexCoord" + unit + " = (" + TexMatrix(j) + " * _glesMultiTexCoord" + unit + ").xyzw;\n";
        text += "    v_texCoord" + unit + " = tmpTexCoord" + unit + (IsProjected(key, j) ? ".xy / tmpTexCoord" + unit + ".w;\n" : ".xy;\n");
    }
    else
        text += "    v_texCoord" + unit + " = _glesMultiTexCoord" + unit + ".xy;\n";
}

// Reads gl_Position.z, so it must be emitted after gl_Position is set. _glesFogVar is the share of
// the surface colour that survives, and _glesFogColorPreMul is the fog colour already weighted
// with the rest, which leaves the fragment shader one multiply and one add.
void AppendFogComputation(std::string& text, int fogMode)
{
    // Setting alpha to 1 makes the alpha of the premultiplied fog colour 0, so fog leaves the
    // fragment's alpha unchanged. A factor of 0.25 gives 0.25 * colour + 0.75 * fog colour in rgb.
    const char* const kFogVar = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    switch (fogMode)
    {
        case 3:
            text += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n";
            text += "    _patchFog = _patchFog * _patchFog;\n";
            text += kFogVar;
            break;
        case 2:
            text += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
            text += kFogVar;
            break;
        // Linear fog, with the slope in z and the offset in w. A slope of -0.1 and an offset of
        // 1.5 leave half of the colour at depth 10.
        case 1:
            text += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
            break;
        default:
            return;
    }
    text += "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
}

// --- combiners

enum { kTargetColor = 0, kTargetRGB = 1, kTargetAlpha = 2 };

const char* TargetType(int target) { return target == kTargetColor ? "vec4" : (target == kTargetRGB ? "vec3" : "float"); }

// Builds one argument as GLSL text. The brackets close before the swizzle is added, so operand 3
// on the texture for an rgb target gives (vec4(1.0) - texture).aaa.
std::string CombinerArgument(int unit, int target, int operand, int source)
{
    std::string text = "(";
    if (operand == 2 || operand == 3)
        text += "vec4(1.0) - ";
    switch (source)
    {
        case 0: text += "prev"; break;
        case 1: text += "texture"; break;
        case 2: text += "_glesTextureEnvColor" + Num(unit); break;
        case 3: text += "v_color"; break;
        default:
            ErrorStringMsg("Error: Unsupported combiner source %d\n", source);
            text += "vec4(1.0)";
            break;
    }
    text += ")";
    if (operand > 3)
        return text;
    // The swizzle must be as wide as the target type, or the shader does not compile. For the
    // alpha target operands 0 and 1 both read .a and come out the same.
    const bool alphaOperand = operand == 1 || operand == 3;
    if (target == kTargetAlpha)
        text += ".a";
    else if (target == kTargetRGB)
        text += alphaOperand ? ".aaa" : ".rgb";
    else
        text += alphaOperand ? ".aaaa" : ".rgba";
    return text;
}

void EmitCombiner(std::string& text, int unit, uint32_t word, int target)
{
    const int sourceA = (word >> kCombinerSourceA) & 3;
    const int operandA = (word >> kCombinerOperandA) & 0x3F;
    const int sourceB = (word >> kCombinerSourceB) & 3;
    const int operandB = (word >> kCombinerOperandB) & 0x3F;
    const int scale = (word >> kCombinerScale) & 0xFF;
    // The flag is the top bit of the operation byte, so two-argument operations stay below 128.
    // When it is set, the lower bits of that byte are read as source C, operand C and the
    // three-argument operation.
    const bool threeArgs = (word >> kCombinerThreeArgs) & 1;
    const char* type = TargetType(target);

    const std::string a = CombinerArgument(unit, target, operandA, sourceA);
    const std::string b = CombinerArgument(unit, target, operandB, sourceB);
    std::string expression;
    const char* destination = target == kTargetColor ? "" : (target == kTargetRGB ? ".rgb" : ".a");
    if (threeArgs)
    {
        const int sourceC = (word >> kCombinerSourceC) & 3;
        // Value 0 becomes operand 1 (alpha) and value 1 becomes operand 3 (one minus alpha). C is
        // fetched as a float, which mix() and the products accept next to any target type.
        const int operandC = ((word >> kCombinerOperandC) & 3) * 2 + 1;
        const std::string c = CombinerArgument(unit, kTargetAlpha, operandC, sourceC);
        int operation = (word >> kCombinerOperation3) & 3;
        if (operation == 2)
        {
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            operation = 0;
        }
        // B comes first because mix() returns its first argument at weight 0. With A at 0.8, B at
        // 0.4 and C at 0.25 the result is 0.4 * 0.75 + 0.8 * 0.25 = 0.5.
        if (operation == 0)
            expression = "mix(" + b + ", " + a + ", " + c + ")";
        else if (operation == 1)
            expression = "(" + a + " * " + c + " + " + b + ")";
        else
            expression = "(" + a + " * " + c + " - " + b + ")";
    }
    else
    {
        const int operation = (word >> kCombinerOperation) & 0xFF;
        switch (operation)
        {
            case 0: expression = a; break;
            case 1: expression = a + " * " + b; break;
            case 2: expression = "(" + a + " + " + b + ")"; break;
            case 3: expression = "(" + a + " + " + b + " - " + type + "(0.5)" + ")"; break;
            case 4: expression = "(" + a + " - " + b + ")"; break;
            case 6:
            case 7:
            {
                // Dot products write the whole colour and have no alpha statement.
                if (target == kTargetAlpha)
                    return;
                // The result is a vec4, so the .rgb suffix has to go. If a separate alpha word
                // holds another kind of operation, its statement runs next and replaces the alpha
                // written here.
                destination = "";
                // The arguments are built again as vec3, because for a shared word a and b are
                // vec4 and their alpha would enter the dot product.
                const std::string aRGB = CombinerArgument(unit, kTargetRGB, operandA, sourceA);
                const std::string bRGB = CombinerArgument(unit, kTargetRGB, operandB, sourceB);
                // The inputs store zero as 0.5, so both are shifted, and the factor 4 makes up for
                // the two halved ranges: 0.5 * 0.5 * 4 = 1. Operation 6 keeps the alpha of
                // argument A, while 7 puts the dot product in alpha too.
                if (operation == 6)
                    expression = std::string("vec4") + "(vec3(4.0 * dot(" + aRGB + " - vec3(0.5), " + bRGB + " - vec3(0.5))), " +
                                 CombinerArgument(unit, kTargetAlpha, operandA, sourceA) + ")";
                else
                    expression = std::string("vec4") + "(4.0 * dot(" + aRGB + " - vec3(0.5), " + bRGB + " - vec3(0.5)))";
                break;
            }
            default:
                ErrorStringMsg("Error: Unsupported combiner operation %d\n", operation);
                expression = std::string(type) + "(1.0)";
                break;
        }
    }
    text += std::string("        color") + destination + " = " + expression;
    // The sums above carry their own brackets so that this factor applies to the whole expression.
    if (scale != 1)
        text += " * float(" + Num(scale) + ".0)";
    text += ";\n";
}
}

void BuildFixedFunctionState(const DeviceStateGLES& state, int fogMode, FixedFunctionStateGLES& key)
{
    // Filling with ones first gives unused units, unused light slots and the padding one fixed
    // value, so they cannot make the keys of two equal states differ.
    std::memset(&key, 0xFF, sizeof(key));
    std::memset(key.texGenModes, 0, sizeof(key.texGenModes));
    key.texUnitFlags = 0;
    key.cubeMapUnits = 0;
    key.flags = 0;

    const bool lighting = state.lightingEnabled != 0;
    if (lighting)
        key.flags |= kFFLighting;
    // The clamp keeps a negative or too large count away from the light array and the four-bit
    // slots. With lighting off the key stores 0, so a leftover count has no effect.
    const int lightCount = std::min(std::max(state.lightCount, 0), int(kMaxFixedFunctionLightsGLES));
    key.lightCount = static_cast<uint8_t>(lighting ? lightCount : 0);
    if (lighting)
    {
        bool allDirectional = true;
        for (int j = 0; j < lightCount; ++j)
        {
            const uint32_t type = static_cast<uint32_t>(state.lightTypes[j]) & 0xF;
            // The slot is cleared first because it starts as all ones. With type 1 for light 0 and
            // type 2 for light 1 the word goes from 0xFFFFFFFF to 0xFFFFFFF1 to 0xFFFFFF21.
            key.lightTypes = (key.lightTypes & ~(0xFu << (4 * j))) | (type << (4 * j));
            allDirectional = allDirectional && type == 1;
        }
        if (allDirectional)
            key.flags |= kFFAllLightsDirectional;
        if (state.separateSpecular)
            key.flags |= kFFSeparateSpecular;
        // An unknown mode is logged and sets no flag, so the material uniforms stay in use.
        if (state.colorMaterial == 1)
            key.flags |= kFFColorMaterialEmission;
        else if (state.colorMaterial == 2)
            key.flags |= kFFColorMaterialAmbientDiffuse;
        else if (state.colorMaterial != 0)
            ErrorString("Unsupported color material mode");
    }
    if (!state.vertexColorPresent)
        key.flags |= kFFNoVertexColor;

    key.texUnitCount = static_cast<uint8_t>(std::min(std::max(state.textureCount, 0), int(kMaxFixedFunctionTextureUnitsGLES)));
    for (int j = 0; j < key.texUnitCount; ++j)
    {
        const TextureUnitStateGLES& unit = state.textures[j];
        key.colorCombiners[j] = static_cast<uint32_t>(unit.colorCombiner);
        key.alphaCombiners[j] = static_cast<uint32_t>(unit.alphaCombiner);
        key.texGenModes[j] = unit.texGen;
        if (unit.dimension == kTexDimCUBE)
            key.cubeMapUnits |= 1 << j;
        // Generated coordinates also go through the texture matrix, so a tex-gen mode above 0
        // switches the matrix on even when it is the identity.
        if (!unit.identityMatrix || unit.texGen > 0)
            key.texUnitFlags |= 1u << (2 * j);
        if (unit.projected)
            key.texUnitFlags |= 1u << (2 * j + 1);
    }

    key.fogMode = static_cast<int8_t>(fogMode < 0 ? 0 : fogMode);
    const int alpha = state.alphaFunc;
    // With the QCOM alpha test the shader needs no discard, so the function is left out of the key
    // and states that differ only in it get the same key.
    key.alphaTest = (gGraphicsCaps.hasAlphaTestQCOM || alpha == kFuncDisabled || alpha == kFuncAlways || alpha == 255) ? 0 : static_cast<uint8_t>(alpha);
    if (state.topology == 5)
        key.flags |= kFFPoints;
}

void GenerateFixedFunctionVertexShader(std::string& text, const FixedFunctionStateGLES& key, int glslVersion)
{
    const bool es3 = glslVersion >= 300;
    const std::string in = es3 ? "in " : "attribute ";
    const std::string out = es3 ? "out " : "varying ";
    // The matrices are plain uniforms at every version: they change with every draw, and a
    // uniform block would have its buffer re-specified per draw, which costs far more in the
    // driver than setting the uniform.
    const std::string prefix = "uniform ";
    const bool lighting = (key.flags & kFFLighting) != 0;
    const bool eyePosition = NeedsEyePosition(key);
    const bool colorMaterialAD = (key.flags & kFFColorMaterialAmbientDiffuse) != 0;
    const char* ambient = colorMaterialAD ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* diffuse = colorMaterialAD ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const char* emission = (key.flags & kFFColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";

    text.clear();
    // The version directive must come before any other code, so it is added straight after the
    // buffer is cleared. Without it the compiler reads the text as GLSL ES 1.00, which the
    // attribute and varying keywords need.
    if (es3)
        text += "#version " + Num(glslVersion) + " es\n";
    text += "    " + prefix + "highp mat4 " + kMVP + ";\n";
    if (eyePosition)
        text += "    " + prefix + "highp mat4 " + kMV + ";\n";
    text += in + "highp vec4 _glesVertex;\n";
    text += in + "mediump vec3 _glesNormal;\n";
    if (key.flags & kFFNoVertexColor)
        text += "uniform lowp vec4 _glesFFColor;\n";
    else
        text += in + "lowp vec4 _glesColor;\n";
    text += out + "lowp vec4 v_color;\n";
    if (key.fogMode > 0)
    {
        text += "uniform highp vec4 _glesFogParams;\n";
        text += "uniform lowp vec4 _glesFogColor;\n";
        text += out + "lowp vec4 _glesFogColorPreMul;\n";
        text += out + "lowp vec4 _glesFogVar;\n";
    }
    bool anyMatrix = false;
    for (int j = 0; j < key.texUnitCount; ++j)
    {
        text += in + (UsesMatrix(key, j) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + Num(j) + ";\n";
        text += out + TexCoordDeclaration(key, j) + ";\n";
        anyMatrix = anyMatrix || DeclaresMatrix(key, j);
    }
    if (anyMatrix)
        for (int j = 0; j < key.texUnitCount; ++j)
            if (DeclaresMatrix(key, j))
                text += "    " + prefix + "highp mat4 " + TexMatrix(j) + ";\n";
    if (lighting)
        AppendLightingDeclarations(text, key);

    text += "\nvoid main()\n";
    text += "{\n";
    text += std::string("    gl_Position = ") + kMVP + " * _glesVertex;\n";
    // The size of a drawn point is undefined unless the vertex shader writes it.
    if (key.flags & kFFPoints)
        text += "    gl_PointSize = 1.0;\n";
    text += (key.flags & kFFNoVertexColor) ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (eyePosition)
        text += std::string("    highp vec4 eyePosition  = ") + kMV + " * _glesVertex;\n";
    for (int j = 0; j < key.texUnitCount; ++j)
        AppendTexCoordComputation(text, key, j);
    AppendFogComputation(text, key.fogMode);
    if (!lighting)
        text += "    v_color = vertexColor;\n";
    else
    {
        text += std::string("    vec3 color        = ") + emission + ".rgb + " + ambient + ".rgb * _glesLightModel.ambient.rgb;\n";
        if (key.lightCount > 0)
        {
            text += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            const int lights = std::min<int>(key.lightCount, 4);
            for (int j = 0; j < lights; ++j)
            {
                const std::string light = "light" + Num(j);
                text += "    LightSourceParameters " + light + ";\n";
                text += "    " + light + ".diffuse = " + "orbel_LightColor" + Num(j) + ";\n";
                text += "    " + light + ".position = " + "orbel_LightPosition" + Num(j) + ";\n";
                text += "    " + light + ".spotDirection = " + "orbel_SpotDirection" + Num(j) + ".xyz;\n";
                text += "    " + light + ".atten = " + "orbel_LightAtten" + Num(j) + ";\n";
                // The cases are the light types of the key. Any other type is treated as a point
                // light; eyePosition exists for it because such a type also keeps the
                // all-directional flag off.
                switch (LightType(key, j))
                {
                    case 0: text += "    color += computeSpotLight(" + light + ", eyePosition, eyeNormal, vertexColor);\n"; break;
                    case 1: text += "    color += computeDirLight(" + light + ", eyeNormal, vertexColor);\n"; break;
                    default: text += "    color += computePointLight(" + light + ", eyePosition, eyeNormal, vertexColor);\n"; break;
                }
            }
        }
        text += std::string("    float alpha = ") + diffuse + ".a;\n";
        text += "    v_color = vec4(color, alpha);\n";
    }
    text += "}\n";
}

void GenerateFixedFunctionFragmentShader(std::string& text, const FixedFunctionStateGLES& key, int glslVersion)
{
    const bool es3 = glslVersion >= 300;
    const std::string var = es3 ? "in " : "varying ";
    const bool alphaTest = key.alphaTest != kFuncDisabled && key.alphaTest != kFuncAlways;

    text.clear();
    if (es3)
        text += "#version " + Num(glslVersion) + " es\n";
    text += var + "lowp vec4 v_color;\n";
    if (alphaTest)
        text += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
    {
        text += var + "lowp vec4 _glesFogColorPreMul;\n";
        text += var + "lowp vec4 _glesFogVar;\n";
    }
    for (int j = 0; j < key.texUnitCount; ++j)
    {
        text += var + TexCoordDeclaration(key, j) + ";\n";
        text += std::string(IsCube(key, j) ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") + Num(j) + ";\n";
        text += "uniform lowp vec4 _glesTextureEnvColor" + Num(j) + ";\n";
    }
    if (es3)
        text += "out lowp vec4 _glesFragColor;\n";

    text += "\nvoid main()\n";
    text += "{\n";
    text += "    lowp vec4 color = v_color;\n";
    // Finishes the per-pixel division of mode 2 under the plain v_texCoord name, so the sampling
    // line below needs no special case. Cube units are left out because they already have a
    // varying of that name.
    for (int j = 0; j < key.texUnitCount; ++j)
        if (!IsCube(key, j) && key.texGenModes[j] == 2)
            text += "\thighp vec2 v_texCoord" + Num(j) + " = v_texGenObjCoord" + Num(j) + ".xy / v_texGenObjCoord" + Num(j) + ".w;\n";
    for (int j = 0; j < key.texUnitCount; ++j)
    {
        const char* sample = es3 ? "texture" : (IsCube(key, j) ? "textureCube" : "texture2D");
        // Each unit gets its own block because texture and prev are declared anew. In ES 3.0 the
        // local texture also hides the function of that name once it is initialised, and closing
        // the block makes the function visible again for the next unit.
        text += "    {\n        /* Combiner " + Num(j) + " */\n";
        text += std::string("        lowp vec4 texture = ") + sample + "(u_sampler" + Num(j) + ", v_texCoord" + Num(j) + ");\n";
        // A copy is taken so that an alpha statement after the rgb one still reads the previous
        // unit's result and not the half-updated color.
        text += std::string("        lowp vec4 prev = ") + (j == 0 ? "v_color" : "color") + ";\n";
        if (key.colorCombiners[j] != key.alphaCombiners[j])
        {
            EmitCombiner(text, j, key.colorCombiners[j], kTargetRGB);
            EmitCombiner(text, j, key.alphaCombiners[j], kTargetAlpha);
        }
        else
            EmitCombiner(text, j, key.colorCombiners[j], kTargetColor);
        text += "    }\n";
    }
    text += std::string("    ") + (es3 ? "_glesFragColor" : "gl_FragColor") +
            (key.fogMode > 0 ? " = color * _glesFogVar + _glesFogColorPreMul;\n" : " = color;\n");
    if (alphaTest)
    {
        // The table holds the negated comparison, because the shader discards the fragments that
        // fail. Index 2 discards when alpha is greater than or equal to the reference, so only a
        // smaller alpha is kept.
        static const char* const kFailing[kFuncCount] = {"", "", ">=", "!=", ">", "<=", "==", "<", ""};
        if (key.alphaTest == kFuncNever)
            text += "        discard;\n";
        else if (key.alphaTest < kFuncCount)
        {
            text += std::string("    if (color.a ") + kFailing[key.alphaTest] + "_glesAlphaTestReference)\n";
            text += "        discard;\n";
        }
    }
    text += "}\n";
}

// Links the two shaders and readies the program for uniform uploads. After a failed link m_Program
// stays 0, the parameters are not filled and Apply returns at once.
FixedFunctionProgramGLES::FixedFunctionProgramGLES(unsigned vertexShader, unsigned fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    GLuint program = 0;
    GLES_CHK(program = glCreateProgram());
    // Attribute locations take effect at the next link, so they are bound before it.
    BindFixedAttributeLocations(program);
    if (!LinkProgramGLES(program, vertexShader, fragmentShader))
    {
        GLES_CHK(glDeleteProgram(program));
        return;
    }
    m_Program = program;
    // glUniform1i writes to the current program, so this one must be current before the sampler
    // loop.
    UseProgramCurrent(program);
    FillParametersFromProgram(program, m_Params, nullptr, false);
    for (int i = 0; i < 8; ++i)
    {
        // Ties each sampler to the texture unit of the same number, so u_sampler3 reads unit 3.
        // The value stays with the program, so once is enough. A sampler that is not active in the
        // program returns -1 and is skipped.
        const std::string sampler = "u_sampler" + Num(i);
        GLint location = -1;
        GLES_CHK(location = glGetUniformLocation(program, sampler.c_str()));
        if (location != -1)
            GLES_CHK(glUniform1i(location, i));
    }
    m_Params.Prepare();
    ReportUniformBlocks(m_Params);
    SizeUniformCache(m_UniformCache, m_Params, -1, -1);
}

FixedFunctionProgramGLES::~FixedFunctionProgramGLES()
{
    DeleteProgramCurrent(m_Program);
    m_UniformCache.Free();
}

void FixedFunctionProgramGLES::Apply(const BuiltinShaderValues& values, UniformBuffersGLES30* uniformBuffers)
{
    if (!m_Program)
        return;
    UseProgramCurrent(m_Program);
    if (gGraphicsCaps.hasGLSL300 && uniformBuffers)
        uniformBuffers->ResetBindings();
    UploadUniformValues(m_UniformCache, m_Params, values, nullptr, nullptr);
}
