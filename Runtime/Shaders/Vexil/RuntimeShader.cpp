/*
 * Builds a runnable shader from its source text and decides which of its subshaders is used.
 * BuildRuntimeShader parses the text, builds the subshaders, appends copies of those of the
 * fallback shader and throws out what the device can't run. The passes are reference counted,
 * because UsePass and fallbacks share them between shaders. SelectSubShaders works on the finished
 * list and has to run before the active subshader, the choice per rendering path and the queue
 * mean anything; it needs to run again when a LOD limit changes.
 */
#include "Shaders/Vexil/RuntimeShader.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/Program.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/TexEnv.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Vexil
{
namespace
{
// No limit until one is set. It applies to shaders whose own maximum LOD is -1.
int g_GlobalMaximumLOD = INT_MAX;

// The text of a tag value, or empty when the tag is absent.
std::string TagText(const TagMap& tags, const char* name)
{
    auto found = tags.find(GetShaderTagID(name));
    return found == tags.end() ? std::string() : GetShaderTagName(found->second);
}

bool IsShadowLightMode(const std::string& lightMode)
{
    return StrICmp(lightMode.c_str(), "SHADOWCASTER") == 0 || StrICmp(lightMode.c_str(), "SHADOWCOLLECTOR") == 0;
}

// The format must take one string, or two when a pass name is given: first the shader's name, then
// the pass's.
void PrintUnsupported(const char* format, const std::string& shaderName, const std::string* passName = nullptr)
{
    ConsolePrintf("WARNING: Shader ");
    if (passName)
        ConsolePrintf(format, shaderName.c_str(), passName->c_str());
    else
        ConsolePrintf(format, shaderName.c_str());
}

// The shader a name refers to, unless it is the one being built or on its way: that would
// make a cycle, which a warning ends.
Shader* ResolveBuildSource(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked, const std::string& referrer)
{
    Shader* shader = ResolveShaderReference(name, dependencies, baked);
    if (shader && shader->IsBeingParsed())
    {
        WarningStringObject(("Shader '" + referrer + "': '" + name + "' is still being built (a fallback or UsePass cycle); it is not used").c_str(),
                            shader->GetInstanceID());
        return nullptr;
    }
    return shader;
}

// A subshader of the description, or null when a UsePass found nothing; a UsePass that does
// not split sets the failure flag.
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<PPtr<Shader>>& dependencies, bool baked, ShaderErrors& messages,
                          int ownerID, const std::string& shaderName, bool& outFailed)
{
    // The subshader owns a reference to each pass added to it, so deleting it on one of the early
    // returns also gives back the passes collected so far.
    SubShader* sub = ORBEL_NEW(SubShader, kMemShader)();
    for (const std::unique_ptr<ParserBasePass>& base : parsed.passes)
    {
        if (base->type == kPassGrab)
            sub->AddPass(Pass::BuildGrab(static_cast<const ParserGrabPass&>(*base)));
        else if (base->type == kPassNormal)
            sub->AddPass(Pass::Build(static_cast<const ParserPass&>(*base), sub->GetReferencedNames(), messages, ownerID));
        else
        {
            const std::string& text = static_cast<const ParserUsePass&>(*base).name;
            // The last slash separates the two parts, since shader names may contain slashes
            // themselves: "FX/Glass/BASE" is pass "BASE" of shader "FX/Glass". A slash at position
            // 0 would leave the shader name empty and is refused.
            const size_t slash = text.rfind('/');
            if (slash == std::string::npos || slash == 0)
            {
                AddShaderMessage(messages, "UsePass: unable to separate shader/passname part in '" + text + "'", -1, false, false);
                outFailed = true;
                ORBEL_DELETE(sub, kMemShader);
                return nullptr;
            }
            const std::string passName = text.substr(slash + 1);
            int added = 0;
            if (Shader* source = ResolveBuildSource(text.substr(0, slash), dependencies, baked, shaderName))
            {
                RuntimeShader* runtime = source->GetRuntimeShader();
                if (runtime && runtime->GetSubShaderCount() > 0)
                {
                    // Only the first subshader of the other shader is searched, and that is the
                    // first one left after its own unsupported subshaders were removed.
                    SubShader& first = runtime->GetSubShader(0);
                    for (int i = 0; i < first.GetPassCount(); ++i)
                        if (first.GetPass(i).GetName() == passName)
                        {
                            // The pass is shared, not copied. AddPass takes over a reference, so
                            // one is added for this subshader while the source keeps its own. All
                            // passes with the name are taken, not just the first.
                            first.GetPass(i).AddRef();
                            sub->AddPass(&first.GetPass(i));
                            ++added;
                        }
                }
            }
            // A shader or pass that can't be found costs only this subshader. The failure flag
            // stays clear, so the build goes on with the next one.
            if (added == 0)
            {
                ORBEL_DELETE(sub, kMemShader);
                return nullptr;
            }
        }
    }
    sub->GetTags() = parsed.tags;
    sub->SetLOD(parsed.lod);
    return sub;
}

void FillDefaultProperties(PropertySheet& sheet, const ParserPropertyList& properties)
{
    for (const ParserProperty& property : properties)
    {
        const FastPropertyName name(property.name.c_str());
        switch (property.kind)
        {
        case kPropertyColor:
            // Colors and vectors are stored alike, so the mark is what tells them apart in the
            // sheet.
            sheet.MarkColorProperty(name);
            sheet.SetVector(name, property.defaultValue);
            break;
        case kPropertyVector:
            sheet.SetVector(name, property.defaultValue);
            break;
        case kPropertyTexture:
            sheet.SetTexEnv(name, TexEnv(property));
            break;
        default:
            // The remaining kinds are single numbers, kept in the first component of the default
            // value.
            sheet.SetFloat(name, property.defaultValue[0]);
            break;
        }
    }
}

RuntimeShader* BuildFromDescription(const ParserShader& parsed, std::vector<PPtr<Shader>>& dependencies, bool baked, ShaderErrors& messages,
                                    Shader* owner, bool& outFailed)
{
    RuntimeShader* shader = ORBEL_NEW(RuntimeShader, kMemShader)();
    // A shader naming itself as fallback gets a warning and is built with an empty fallback name,
    // so the fallback step below is skipped.
    if (parsed.fallbackName.empty() || parsed.fallbackName != parsed.name)
        shader->SetFallbackName(parsed.fallbackName);
    else
        AddShaderMessage(messages, "can't fallback to the same shader name '" + parsed.name + "'", 0, true, false);
    shader->SetCustomEditorName(parsed.customEditorName);
    shader->SetDependencies(parsed.dependencies);
    FillDefaultProperties(shader->GetDefaultProperties(), parsed.properties);

    const int ownerID = owner ? owner->GetInstanceID() : 0;
    for (const std::unique_ptr<ParserSubShader>& parsedSub : parsed.subShaders)
    {
        SubShader* sub = BuildSubShader(*parsedSub, dependencies, baked, messages, ownerID, parsed.name, outFailed);
        // The half-built shader is returned on purpose: the caller sees the flag and deletes it.
        if (outFailed)
            return shader;
        if (sub)
            shader->SubShaders().push_back(sub);
    }

    // The fallback's subshaders go behind the shader's own. SelectSubShaders takes the first that
    // fits, so they are used only where the own ones don't serve.
    if (!shader->GetFallbackName().empty())
    {
        Shader* fallback = ResolveBuildSource(shader->GetFallbackName(), dependencies, baked, parsed.name);
        RuntimeShader* runtime = fallback ? fallback->GetRuntimeShader() : nullptr;
        if (!fallback)
            ConsolePrintf("Shader '%s': fallback shader '%s' not found\n", parsed.name.c_str(), shader->GetFallbackName().c_str());
        else if (runtime)
            for (int i = 0; i < runtime->GetSubShaderCount(); ++i)
                shader->SubShaders().push_back(runtime->GetSubShader(i).CopyForFallback());
    }
    // The result is used only for the log line; a missing dependency does not stop the build.
    for (const auto& dependency : parsed.dependencies)
        if (!ResolveShaderReference(dependency.second, dependencies, baked))
            ConsolePrintf("Shader '%s': dependency '%s' shader '%s' not found\n", parsed.name.c_str(), dependency.first.c_str(), dependency.second.c_str());

    std::vector<SubShader*>& subShaders = shader->SubShaders();
    const PropertySheet* sheet = &shader->GetDefaultProperties();
    // Goes from back to front, so that erasing an entry does not move those still to be visited.
    // Fallback copies are tested again along with the shader's own subshaders.
    for (size_t i = subShaders.size(); i-- > 0;)
        if (!subShaders[i]->RemoveUnsupportedPasses(sheet, parsed.name))
        {
            ORBEL_DELETE(subShaders[i], kMemShader);
            subShaders.erase(subShaders.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // Runs after the removal, so that dropped subshaders and passes add neither channels nor
    // property names.
    for (SubShader* sub : subShaders)
    {
        sub->UpdatePassFlags(sheet);
        for (int i = 0; i < sub->GetPassCount(); ++i)
            sub->GetPass(i).GetState().CollectPropertyReferences(sheet, shader->ReferencedNames());
    }
    return shader;
}
}

// Reads a queue name in any letter case with an optional offset: "Transparent+10" gives the
// transparent queue's value plus 10, and "Geometry-1" one less than geometry. On failure outQueue
// is left untouched.
bool ParseRenderQueue(const std::string& text, int& outQueue)
{
    static const struct
    {
        const char* name;
        int value;
    } kQueues[] = {{"BACKGROUND", kQueueBackground}, {"GEOMETRY", kQueueGeometry}, {"ALPHATEST", kQueueAlphaTest},
                   {"TRANSPARENT", kQueueTransparent}, {"OVERLAY", kQueueOverlay}};
    const std::string upper = StringToUpperCopy(text);
    for (const auto& queue : kQueues)
    {
        const size_t length = std::strlen(queue.name);
        if (upper.compare(0, length, queue.name) != 0)
            continue;
        if (upper.size() == length)
        {
            outQueue = queue.value;
            return true;
        }
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        errno = 0;
        const long offset = std::strtol(rest, &end, 10);
        // The name is followed by something that is not a number, so this entry does not match.
        // Text after a valid number is ignored.
        if (end == rest)
            continue;
        // Half the int range leaves room to add the queue's value, so an absurdly large offset
        // ends up as a large queue and does not overflow.
        const long sum = std::clamp(offset, long(INT_MIN) / 2, long(INT_MAX) / 2) + queue.value;
        outQueue = static_cast<int>(sum);
        return true;
    }
    return false;
}

// --- subshaders

SubShader::SubShader() = default;

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Takes over the caller's reference; the destructor gives it back.
void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_ValidPassCount;
}

// Puts the pass in front and, unlike AddPass, adds a reference of its own, so the caller keeps
// theirs. All later passes move up by one, which makes shadow pass positions found earlier wrong
// until ComputeFlags runs again.
void SubShader::InsertPass(Pass* pass)
{
    pass->AddRef();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_ValidPassCount;
}

int SubShader::GetTag(int tagID) const
{
    auto found = m_Tags.find(tagID);
    return found == m_Tags.end() ? -1 : found->second;
}

SubShader* SubShader::CopyForFallback() const
{
    SubShader* copy = ORBEL_NEW(SubShader, kMemShader)();
    for (Pass* pass : m_Passes)
    {
        pass->AddRef();
        copy->m_Passes.push_back(pass);
    }
    // Counts all passes again, even if the source had already subtracted unsupported shadow
    // passes. The copy goes through RemoveUnsupportedPasses itself, which would otherwise subtract
    // them twice.
    copy->m_ValidPassCount = static_cast<int>(m_Passes.size());
    copy->m_Tags = m_Tags;
    copy->m_LOD = m_LOD;
    copy->m_RequiredChannels = m_RequiredChannels;
    copy->m_CastsShadows = m_CastsShadows;
    copy->m_ShadowCasterPass = m_ShadowCasterPass;
    copy->m_ShadowCollectorPass = m_ShadowCollectorPass;
    return copy;
}

// False tells the caller to delete the whole subshader. Without fixed function, unsupported passes
// are taken out one by one; with it, a single unsupported pass is usually enough to give up the
// subshader. A subshader that had no passes to begin with is kept.
bool SubShader::RemoveUnsupportedPasses(const PropertySheet* defaultSheet, const std::string& shaderName)
{
    if (m_Passes.empty())
        return true;
    int removed = 0;
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass& pass = *m_Passes[i];
        if (pass.IsSupported(defaultSheet, shaderName))
        {
            ++i;
            continue;
        }
        const std::string lightMode = TagText(pass.GetTags(), "LIGHTMODE");
        if (IsShadowLightMode(lightMode))
        {
            // Unsupported shadow passes stay in the list and only lower the valid count, so they
            // never cost the subshader its place.
            --m_ValidPassCount;
            ++i;
            continue;
        }
        // With fixed function, the VertexLMRGBM pass is the one exception: it is dropped silently
        // and not counted in removed, so the subshader lives on without it.
        if (gGraphicsCaps.hasFixedFunction && StrICmp(lightMode.c_str(), "VertexLMRGBM") != 0)
            return false;
        if (!gGraphicsCaps.hasFixedFunction)
        {
            PrintUnsupported("Unsupported: '%s' - Pass '%s' removed.\n", shaderName, &pass.GetName());
            ++removed;
        }
        // The message above reads the pass's name, so the reference is given back only after it.
        pass.Release();
        m_Passes.erase(m_Passes.begin() + static_cast<std::ptrdiff_t>(i));
        --m_ValidPassCount;
    }
    if (removed == 0)
        return true;
    if (m_Passes.empty())
    {
        PrintUnsupported("Unsupported: '%s' - All passes removed\n", shaderName);
        return false;
    }
    // From here on at least one pass was removed. If an ordinary pass is left, the subshader would
    // draw incompletely and is given up. If only shadow passes are left, it is kept and marked as
    // needing a default pass.
    for (Pass* pass : m_Passes)
        if (!IsShadowLightMode(TagText(pass->GetTags(), "LIGHTMODE")))
        {
            PrintUnsupported("Unsupported: '%s' - Has unsupported passes\n", shaderName);
            return false;
        }
    m_NeedsDefaultPass = true;
    return true;
}

void SubShader::UpdatePassFlags(const PropertySheet* sheet)
{
    m_RequiredChannels = 0;
    for (Pass* pass : m_Passes)
        m_RequiredChannels |= pass->ComputeFlags(sheet);
}

// Derives the rendering paths, shadow pass positions and queue from the passes and tags.
// SelectSubShaders calls it for each subshader before it compares them.
void SubShader::ComputeFlags()
{
    m_PathFlags = 0;
    m_HasForwardAddPass = false;
    m_ForwardAddSupportsShadows = false;
    bool hasAlways = false;
    const int shadowSupport = GetShaderTagID("SHADOWSUPPORT");
    for (Pass* pass : m_Passes)
    {
        switch (pass->GetLightMode())
        {
        case kLightModeAlways: hasAlways = true; break;
        case kLightModeVertex: m_PathFlags |= 1 << kPathVertexLit; break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM: m_PathFlags |= 1 << kPathVertexLitLightmaps; break;
        case kLightModeForwardBase: m_PathFlags |= 1 << kPathForward; break;
        case kLightModePrePassBase:
        case kLightModePrePassFinal: m_PathFlags |= 1 << kPathPrePass; break;
        case kLightModeForwardAdd:
        {
            m_HasForwardAddPass = true;
            // The tag is enough if present, whatever its value; otherwise the programs are
            // searched until one has shadow variants.
            bool shadows = pass->GetTag(shadowSupport) != -1;
            for (int slot = 1; slot < kProgramTypeCount && !shadows; ++slot)
                if (Program* program = pass->GetState().GetProgram(slot))
                {
                    // Called for its side effect: it refreshes the flag that HasShadowVariants()
                    // returns on the next line.
                    program->GetFlags();
                    shadows = program->HasShadowVariants();
                }
            if (shadows)
                m_ForwardAddSupportsShadows = true;
            break;
        }
        default: break;
        }
    }
    // An "always" pass opens the vertex-lit and forward paths only if no other pass names a path.
    // A subshader with an always pass and a pre-pass one therefore serves the pre-pass path alone.
    if (m_PathFlags == 0 && hasAlways)
        m_PathFlags = (1 << kPathVertexLit) | (1 << kPathForward);

    // The first pass of each kind wins, and -1 means there is none.
    m_ShadowCasterPass = m_ShadowCollectorPass = -1;
    const int valid = std::min(m_ValidPassCount, GetPassCount());
    for (int i = 0; i < valid; ++i)
    {
        const std::string lightMode = TagText(m_Passes[i]->GetTags(), "LIGHTMODE");
        if (m_ShadowCasterPass == -1 && StrICmp(lightMode.c_str(), "SHADOWCASTER") == 0)
            m_ShadowCasterPass = i;
        if (m_ShadowCollectorPass == -1 && StrICmp(lightMode.c_str(), "SHADOWCOLLECTOR") == 0)
            m_ShadowCollectorPass = i;
    }
    // Tag values are stored as IDs too, so the comparison is between numbers.
    if (GetTag(GetShaderTagID("ForceNoShadowCasting")) == GetShaderTagID("true"))
        m_CastsShadows = false;

    // -1 means the subshader names no valid queue, and RuntimeShader::GetQueue then uses the
    // shader's own.
    m_Queue = -1;
    const int queueTag = GetTag(GetShaderTagID("QUEUE"));
    if (queueTag != -1)
    {
        const std::string text = GetShaderTagName(queueTag);
        if (!ParseRenderQueue(text, m_Queue))
        {
            m_Queue = -1;
            ErrorString(("Undefined Queue: '" + text + "'").c_str());
        }
    }
}

// --- runtime shaders

RuntimeShader::RuntimeShader() : m_DefaultProperties(new PropertySheet()) {}

RuntimeShader::~RuntimeShader()
{
    m_DefaultProperties->Release();
    for (SubShader* sub : m_SubShaders)
        ORBEL_DELETE(sub, kMemShader);
}

void RuntimeShader::SelectSubShaders()
{
    for (SubShader* sub : m_SubShaders)
        sub->ComputeFlags();
    // A limit of -1 on the shader means that the global one applies.
    const int limit = m_MaximumLOD == -1 ? g_GlobalMaximumLOD : m_MaximumLOD;
    const int count = GetSubShaderCount();
    m_ActiveSubShader = -1;
    for (int& path : m_PathSubShaders)
        path = -1;
    for (int i = 0; i < count; ++i)
    {
        const SubShader& sub = *m_SubShaders[i];
        if (sub.GetLOD() > limit)
            continue;
        if (m_ActiveSubShader == -1)
            m_ActiveSubShader = i;
        // Each path gets the first subshader within the limit that serves it. With a limit of 300,
        // a forward subshader of LOD 600 followed by a vertex-lit one of LOD 200 leaves forward at
        // -1 and makes index 1 both the vertex-lit choice and the active subshader.
        for (int path = 0; path < kPathCount; ++path)
            if (m_PathSubShaders[path] == -1 && (sub.GetPathFlags() & (1 << path)))
                m_PathSubShaders[path] = i;
    }
    // A forward subshader behind a vertex-lit one, or a pre-pass one behind either, is not used.
    for (int path = kPathForward; path < kPathCount; ++path)
        for (int lower = 0; lower < path && m_PathSubShaders[path] != -1; ++lower)
            if (m_PathSubShaders[lower] != -1 && m_PathSubShaders[lower] < m_PathSubShaders[path])
                m_PathSubShaders[path] = -1;
    // When every subshader is above the limit, the first one is used anyway, though the paths stay
    // at -1. In an empty shader index 0 does not exist, hence the check against count below.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    m_Queue = kQueueGeometry;
    m_IgnoreProjector = false;
    if (m_ActiveSubShader < count)
    {
        const SubShader& active = *m_SubShaders[m_ActiveSubShader];
        const int queueTag = active.GetTag(GetShaderTagID("QUEUE"));
        if (queueTag != -1)
        {
            const std::string text = GetShaderTagName(queueTag);
            // Parsed into a local, so an unknown queue name is reported and the shader stays in
            // the geometry queue.
            int queue = kQueueGeometry;
            if (ParseRenderQueue(text, queue))
                m_Queue = queue;
            else
                ErrorString(("Undefined Queue: '" + text + "'").c_str());
        }
        m_IgnoreProjector = active.GetTag(GetShaderTagID("IGNOREPROJECTOR")) == GetShaderTagID("true");
    }
}

void RuntimeShader::SetMaximumLOD(int lod)
{
    if (lod == m_MaximumLOD)
        return;
    m_MaximumLOD = lod;
    SelectSubShaders();
}

// With activeOnly the answer comes from the active subshader or is -1; otherwise it is the first
// value found in list order, even from a subshader that is not in use.
int RuntimeShader::GetTag(int tagID, bool activeOnly) const
{
    if (activeOnly)
        return m_ActiveSubShader >= 0 && m_ActiveSubShader < GetSubShaderCount() ? m_SubShaders[m_ActiveSubShader]->GetTag(tagID) : -1;
    for (const SubShader* sub : m_SubShaders)
    {
        const int value = sub->GetTag(tagID);
        if (value != -1)
            return value;
    }
    return -1;
}

int RuntimeShader::GetQueue(int subShaderIndex) const
{
    if (subShaderIndex >= 0 && subShaderIndex < GetSubShaderCount() && m_SubShaders[subShaderIndex]->GetQueue() != -1)
        return m_SubShaders[subShaderIndex]->GetQueue();
    return m_Queue;
}

// The pointer leads into the shader's own list, so it must not be kept longer than the shader;
// null means there is no such dependency.
const std::string* RuntimeShader::GetDependencyShaderName(const std::string& dependencyName) const
{
    for (const auto& dependency : m_Dependencies)
        if (dependency.first == dependencyName)
            return &dependency.second;
    return nullptr;
}

// The new sheet starts from the defaults and belongs to the caller.
PropertySheet* RuntimeShader::CreatePropertySheet() const
{
    return new PropertySheet(*m_DefaultProperties);
}

// Passes shared through UsePass or a fallback are reached here as well, so other shaders using
// them are affected too.
void RuntimeShader::ReleaseDeviceResources()
{
    for (SubShader* sub : m_SubShaders)
        for (int i = 0; i < sub->GetPassCount(); ++i)
            sub->GetPass(i).ReleaseDeviceResources();
}

void RuntimeShader::UpdatePassStates(uint32_t key, const PropertySheet* sheet)
{
    for (SubShader* sub : m_SubShaders)
        for (int i = 0; i < sub->GetPassCount(); ++i)
        {
            Pass& pass = sub->GetPass(i);
            // Existing states for the key are kept, so the sheet matters only the first time a key
            // is seen. Grab passes are skipped.
            if (pass.GetKind() == Pass::kKindNormal && !pass.GetState().FindDeviceStates(key))
                pass.GetState().CreateDeviceStates(key, sheet);
        }
}

RuntimeShader* BuildRuntimeShader(const char* text, size_t length, std::vector<PPtr<Shader>>& dependencies, bool baked,
                                  std::unique_ptr<ParserShader>& outParsed, ShaderErrors& messages, int rendererKind, Shader* owner)
{
    // Must come before parsing: an old error record would otherwise make the check below reject a
    // good text.
    messages.RemoveNonRuntimeRecords();
    outParsed = ParseShaderSource(text, length, rendererKind, messages);
    // The description stays with the caller in outParsed even if the build stops here or later.
    if (!outParsed || messages.HasErrorRecords())
        return nullptr;
    bool failed = false;
    RuntimeShader* shader = BuildFromDescription(*outParsed, dependencies, baked, messages, owner, failed);
    // A text that turns its fallback off keeps its empty shader, which the asset reports.
    if (failed || (shader->GetSubShaderCount() == 0 && !outParsed->fallbackOff))
    {
        // A failed UsePass has already left its own message, so this one is added only when every
        // subshader was dropped.
        if (!failed)
            AddShaderMessage(messages, "No subshaders can run on this graphics card", -1, true, false);
        ORBEL_DELETE(shader, kMemShader);
        return nullptr;
    }
    return shader;
}

int GetGlobalMaximumShaderLOD()
{
    return g_GlobalMaximumLOD;
}

void SetGlobalMaximumShaderLODValue(int lod)
{
    // Only stores the value. Shaders already built keep their choice until SelectSubShaders runs
    // on them again.
    g_GlobalMaximumLOD = lod;
}
}
