/*
 * Reads the demo's shader sources from disk, makes a shader object of each and hands them out to
 * the files that store or refer to them. Load joins the fixed table with the files the chosen
 * camera effects need, and the other members walk the resulting list in load order. An entry's
 * local ID splits that list: a nonzero one marks a built-in, stored and mapped under that ID, and
 * zero marks a shader collected with the game's assets. Load has to run first, since until then
 * the list is empty and lookups find nothing.
 */
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoDepthEffects.h"
#include "DemoData/DemoGlowEffects.h"

#include "Foundation/Files/PathUtilities.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GraphicsSettings.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include <fstream>
#include <memory>
#include <sstream>

ShaderAssets::ShaderAssets(MadeObjects& made, const DemoDataOptions& options)
    : m_Made(made), m_Options(options), m_Enabled(IsClassRegistered(Shader::kClassID))
{
}

bool ShaderAssets::Load(std::string* error)
{
    if (!m_Enabled || m_Loaded)
        return true;
    m_Loaded = true;
    std::vector<DemoShaderFile> files = GetDemoShaderFiles();
    for (const std::string& effect : m_Options.cameraEffects)
        if (const DemoCameraEffect* known = FindDemoCameraEffect(effect))
            for (const char* shaderFile : known->shaderFiles)
            {
                const std::string path = std::string("ImageEffects/") + shaderFile;
                // Effects may share a shader file, and an effect may be chosen twice. The search
                // covers the table and the paths added so far, so each effect file is loaded once.
                bool listed = false;
                for (const DemoShaderFile& file : files)
                    listed = listed || path == file.path;
                if (listed)
                    continue;
                // The file record holds only a pointer to the characters, so the string has to
                // stay alive and in place in m_EffectPaths for as long as the list is read.
                m_EffectPaths.push_back(path);
                // Local ID 0 puts an effect's shader among the game's assets, not the built-ins.
                files.push_back({m_EffectPaths.back().c_str(), 0});
            }
    for (const DemoShaderFile& file : files)
    {
        const std::string path = JoinPath(m_Options.shaderSourcesFolder, file.path);
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that did not open leaves the stream failed, and this check after the read catches
        // that too.
        if (!in)
        {
            SetError(error, "could not read the shader " + path);
            return false;
        }
        const std::string source = text.str();
        ShaderErrors messages;
        // The parse serves to check the source and to get the shader's name from it; the object
        // itself is given the source text, not the parsed form.
        const std::unique_ptr<Vexil::ParserShader> parsed = Vexil::ParseShaderSource(source.c_str(), source.size(), 4, messages);
        if (!parsed || parsed->name.empty())
        {
            SetError(error, "the shader " + path + " does not parse");
            return false;
        }
        auto* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        shader->SetScriptTextRaw(source);
        shader->SetName(parsed->name.c_str());
        m_Made.Add(*shader);
        // A search from the end that may start only at position 0 is a test for the prefix, so a
        // path with the folder further inside does not count.
        const bool toolkit = std::string(file.path).rfind("WidgetToolkit/", 0) == 0;
        m_Shaders.push_back({shader, parsed->name, file.builtinLocalID, toolkit});
    }
    Vexil::ClearParsedShaderName();
    return true;
}

// Stores the built-ins under their fixed local IDs, the same IDs MapBuiltinsInto gives to files
// that refer to them. The two have to pick the same entries, or a reference would point at an
// object that was not stored.
void ShaderAssets::AddBuiltinsTo(SerializedFileWriter& writer) const
{
    for (const Entry& entry : m_Shaders)
        if (entry.builtinLocalID != 0)
            writer.AddObject(entry.shader, entry.builtinLocalID);
}

// Appends the shaders that AddBuiltinsTo leaves out, after whatever the list already holds, so
// each loaded shader goes one of the two ways.
void ShaderAssets::CollectGameShaders(std::vector<Object*>& assets) const
{
    for (const Entry& entry : m_Shaders)
        if (entry.builtinLocalID == 0)
            assets.push_back(entry.shader);
}

// The file ID is passed on by reference, so all the mappings made for one writer work on the
// caller's single value.
void ShaderAssets::MapBuiltinsInto(SerializedFileWriter& writer, int& builtinFileID) const
{
    for (const Entry& entry : m_Shaders)
        if (entry.builtinLocalID != 0)
            MapBuiltinInto(writer, builtinFileID, *entry.shader, entry.builtinLocalID);
}

// Compares with the name declared in the shader's source, such as "Hidden/BlitCopy", not with the
// file's path. The first match in load order wins.
Shader* ShaderAssets::Find(const char* name) const
{
    for (const Entry& entry : m_Shaders)
        if (entry.name == name)
            return entry.shader;
    return nullptr;
}

void ShaderAssets::Configure(ScriptMapper& mapper) const
{
    for (const Entry& entry : m_Shaders)
        mapper.AddShader(PPtr<Shader>(entry.shader), entry.name);
}

// Appends to the settings' list without looking for duplicates, so a second call on the same
// settings would list the shaders twice.
void ShaderAssets::Configure(GraphicsSettings& settings) const
{
    for (const Entry& entry : m_Shaders)
        if (entry.name == "Hidden/BlitCopy" || entry.toolkit)
            settings.m_AlwaysIncludedShaders.push_back(PPtr<Shader>(entry.shader));
}

const std::vector<DemoCameraEffect>& GetDemoCameraEffects()
{
    // Their fields come from the first level's content file, by name.
    static const std::vector<DemoCameraEffect> effects = {
        {"TextureParamEffect", {"TextureParam.shader"}},
        {"SquaredParamEffect", {"SquaredParam.shader"}},
        {"TextureAndFloatEffect", {"TextureAndFloat.shader"}},
        {"PassThroughShaderEffect", {"PassThrough.shader"}},
        {"SwirlEffect", {"Swirl.shader"}},
        {"WhirlEffect", {"Whirl.shader"}},
        {"FrameAccumulationEffect", {"FrameAccumulation.shader"}},
        {"TapBlurEffect", {"TapBlur.shader"}},
        {"BlurOverlayEffect", {"BlurOverlayComposite.shader", "BlurOverlayBlur.shader", "BlurOverlayDownsample.shader"}},
        {"ColorCurvesEffect", {"ColorCurvesDepth.shader", "ColorCurvesSimple.shader", "ColorCurvesSelective.shader"}},
        DemoBloomCameraEffect(), DemoVignetteCameraEffect(), DemoDepthOfFieldCameraEffect(),
        {"AdaptiveLevelsEffect", {"AdaptiveLevelsMeasure.shader", "AdaptiveLevelsShrink.shader", "AdaptiveLevelsFollow.shader", "AdaptiveLevelsFinal.shader"}},
        {"FilmGrainEffect", {"FilmGrainPlain.shader", "FilmGrainColour.shader"}},
        {"DepthOcclusionEffect", {"DepthOcclusion.shader"}},
    };
    return effects;
}

// The pointer leads into the static table, so it stays valid for the rest of the run and is not
// the caller's to delete. An unknown class gives null, which Load passes over without an error.
const DemoCameraEffect* FindDemoCameraEffect(const std::string& scriptClass)
{
    for (const DemoCameraEffect& effect : GetDemoCameraEffects())
        if (scriptClass == effect.scriptClass)
            return &effect;
    return nullptr;
}

// The number decides how a shader is stored, not the folder: "Builtin/Unlit-Texture.shader" has 0
// and so goes with the game's assets. The order of the rows is the order of loading, and so of the
// collected game shaders.
const std::vector<DemoShaderFile>& GetDemoShaderFiles()
{
    static const std::vector<DemoShaderFile> files = {
        {"Builtin/Internal-ErrorShader.shader", 17},
        {"Builtin/BlitCopy.shader", 66},
        {"Builtin/Internal-Flare.shader", 102},
        {"Builtin/Internal-Halo.shader", 105},
        {"Builtin/Camera-DepthTexture.shader", 61},
        {"Builtin/Camera-DepthNormalTexture.shader", 62},
        {"Builtin/Shadow-ScreenBlur.shader", 60},
        {"Builtin/Shadow-ScreenBlurRotated.shader", 67},
        {"Builtin/Internal-PrePassLighting.shader", 63},
        {"Builtin/Internal-PrePassCollectShadows.shader", 64},
        {"Builtin/Internal-CombineDepthNormals.shader", 65},
        {"Builtin/Sprites-Default.shader", 10753},
        {"Builtin/Font.shader", 10101},
        {"Builtin/Internal-GUITexture.shader", 9002},
        {"Builtin/Internal-GUITextureClip.shader", 9000},
        {"Builtin/Internal-GUITextureClipText.shader", 9001},
        {"Builtin/Internal-GUITextureBlit.shader", 9003},
        // The terrain's splat passes, found by their shader names (not rows of the table).
        {"Builtin/TerrainSplat-FirstPass.shader", 10500},
        {"Builtin/TerrainSplat-AddPass.shader", 10501},
        {"Builtin/TerrainDetail-BillboardWaving.shader", 10502}, {"Builtin/TerrainDetail-Vertexlit.shader", 10503}, {"Builtin/TerrainDetail-Waving.shader", 10504},
        {"Builtin/TerrainTree-Billboard.shader", 10505}, {"Builtin/TerrainTree-SoftOcclusion.shader", 10506}, {"Builtin/TerrainTree-SoftOcclusionRendertex.shader", 10507},
        {"Builtin/Unlit-Texture.shader", 0},
        {"Builtin/Normal-Diffuse.shader", 0},
        {"Game/Rider.shader", 0},
        {"Game/Ground.shader", 0},
        {"Game/Billboard.shader", 0},
        {"Game/EchoPanel.shader", 0},
        {"Game/VariantSign.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-1.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-2.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-3.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-4.shader", 0},
        {"WidgetToolkit/Unlit-Transparent-Colored-SoftClip.shader", 0},
        {"Builtin/UI-Default.shader", 0},
    };
    return files;
}
