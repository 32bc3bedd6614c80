/*
 * Turns a shader asset's text into a runtime shader and manages the fallback for text that cannot
 * run. Parse builds the runtime shader, then PostParse picks the subshader and the shadow passes;
 * the pair runs after a load, on new text, on demand through EnsureParsed and in ReloadAll. Failed
 * shaders all share g_ErrorRuntimeShader, so code that frees an asset's old runtime shader first
 * compares it with that pointer. The shadow pass members are borrowed pointers into runtime
 * shaders and have to be cleared whenever those go away.
 */
#include "Shaders/Shader.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/Pass.h"
#include "Shaders/Vexil/RuntimeShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Serialization/Resources/BuiltinResources.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/Word.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <cstring>

static_assert(Shader::kClassID == PPtrTargetClass<Shader>::kClassID, "shader references name class 48");

namespace
{
// The asset behind the fallback. Its destructor clears this pointer, so it does not outlive the
// object.
Shader* g_ErrorShader = nullptr;
// Shared by each shader that fell back to it and owned by none of them: an asset's destructor
// leaves it alone, and DeleteErrorRuntimeShader frees it. Null until GetErrorShader has loaded the
// asset.
Vexil::RuntimeShader* g_ErrorRuntimeShader = nullptr;
// Holds instance IDs instead of pointers, so a shader destroyed while it waits in the queue is
// simply not found later. Made on the first request and freed once applied.
dynamic_array<int>* g_PendingReplacements = nullptr;
ShaderMaterialHooks g_MaterialHooks;
bool g_ReportedMissingRuntimeShader = false;

void DropMaterialPassStates()
{
    if (g_MaterialHooks.dropCachedPassStates)
        g_MaterialHooks.dropCachedPassStates();
}

// Takes a snapshot of the shader objects, so callers can parse or free runtime shaders without
// walking the object table meanwhile.
std::vector<Shader*> CollectLiveShaders()
{
    std::vector<Object*> objects;
    Object::CollectDerivedObjects(Shader::kClassID, objects, false);
    std::vector<Shader*> shaders;
    shaders.reserve(objects.size());
    for (Object* object : objects)
        shaders.push_back(static_cast<Shader*>(object));
    return shaders;
}

void FreePendingReplacements()
{
    ORBEL_DELETE(g_PendingReplacements, kMemShader);
    g_PendingReplacements = nullptr;
}

void ReloadAllShadersHook()
{
    Shader::ReloadAll();
}

void InitializeShaderClass()
{
    // The hooks are read, changed in one member and written back, so that entries set by other
    // modules survive.
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    hooks.reloadAllShaders = &ReloadAllShadersHook;
    SetGraphicsResourceReloadHooks(hooks);
    SetPlayerLoopStep(kStepErrorShaderReplacements, &Shader::ApplyErrorShaderReplacements);
    AddGlobalCallback(kGlobalCallbackGraphicsReady, &Shader::InitializeAtGraphicsStart);
}

void CleanupShaderClass()
{
    RemoveGlobalCallback(kGlobalCallbackGraphicsReady, &Shader::InitializeAtGraphicsStart);
    SetPlayerLoopStep(kStepErrorShaderReplacements, nullptr);
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    // Cleared only while it is still this function; a hook someone else has installed since stays
    // in place.
    if (hooks.reloadAllShaders == &ReloadAllShadersHook)
    {
        hooks.reloadAllShaders = nullptr;
        SetGraphicsResourceReloadHooks(hooks);
    }
    Shader::DeleteErrorRuntimeShader();
    FreePendingReplacements();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(Shader, &InitializeShaderClass, nullptr, &CleanupShaderClass)

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Dependencies);
    TRANSFER(m_ShaderIsBaked);
    // The flag before this is a single bool, so the stream is padded for whatever follows.
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Shader)

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    // The shader system has to run before anything is parsed. Until an error runtime shader exists
    // each new shader makes this call, which returns at once when the system is already up.
    if (!g_ErrorRuntimeShader)
        Vexil::InitializeShaderSystem();
    // Starts on the shared fallback, which is null while the error shader itself is being created.
    m_RuntimeShader = g_ErrorRuntimeShader;
    // PostParse selects subshaders on the runtime shader, here the shared one, so an object made
    // on the loading thread leaves that step to its later awake.
    if (mode != kCreateObjectFromLoadingThread)
        PostParse();
}

Shader::~Shader()
{
    // Only a runtime shader of its own is freed; the shared one is still used by other shaders.
    if (m_RuntimeShader != g_ErrorRuntimeShader)
        ORBEL_DELETE(m_RuntimeShader, kMemShader);
    m_RuntimeShader = nullptr;
    if (g_ErrorShader == this)
        g_ErrorShader = nullptr;
}

bool Shader::ReleaseRuntimeResources()
{
    if (m_RuntimeShader && m_RuntimeShader != g_ErrorRuntimeShader)
        m_RuntimeShader->ReleaseDeviceResources();
    return true;
}

// Swaps the constructor's fallback for null and marks the text as not yet parsed. The parse itself
// happens in OnLoadedOrCreated, or earlier in EnsureParsed when another shader's text needs this
// one. If no error shader exists yet, both pointers are null and the shader is marked pending all
// the same.
void Shader::OnLoadedOnLoadingThread()
{
    if (m_RuntimeShader == g_ErrorRuntimeShader)
    {
        m_RuntimeShader = nullptr;
        m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
        m_ParsePending = true;
    }
}

void Shader::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    Parse(m_Script.c_str(), m_Script.size());
    PostParse();
}

void Shader::SetScriptText(const std::string& text, bool keepRaw)
{
    TextAsset::SetScriptText(text, keepRaw);
    // These point into the runtime shader that Parse is about to free.
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    Parse(m_Script.c_str(), m_Script.size());
    PostParse();
}

bool Shader::SetScript(const std::string& text)
{
    SetScriptText(text, false);
    return IsSupported();
}

// Overwrites the pointer without freeing anything, so the caller must already have deleted or
// given up the shader's own runtime shader.
void Shader::SetToErrorShader()
{
    m_RuntimeShader = g_ErrorRuntimeShader;
}

// Replaces the runtime shader with one built from the text, or with the shared fallback when the
// build gives null or has no subshaders. It leaves the shadow passes null, so PostParse has to
// follow. Null text is parsed as empty text.
void Shader::Parse(const char* text, size_t length)
{
    // Cleared before the build, so a reference met on the way does not start a second parse of
    // this shader through EnsureParsed.
    m_ParsePending = false;
    if (m_RuntimeShader != g_ErrorRuntimeShader)
        ORBEL_DELETE(m_RuntimeShader, kMemShader);
    m_RuntimeShader = nullptr;

    GfxDevice* device = GetGfxDeviceUnchecked();
    // Without a device the build gets renderer 0.
    const int renderer = device ? device->GetRenderer() : 0;
    std::unique_ptr<Vexil::ParserShader> parsed;
    ShaderErrors messages;
    m_BeingParsed = true;
    Vexil::RuntimeShader* built = Vexil::BuildRuntimeShader(text ? text : "", text ? length : 0, m_Dependencies, m_ShaderIsBaked, parsed, messages,
                                                            renderer, this);
    m_BeingParsed = false;
    parsed.reset();
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    // The name comes from the parser's process-wide state, so it is copied before another parse
    // can replace it.
    m_ShaderName = Vexil::GetParsedShaderName();
    m_RuntimeShader = built;

    // While the error shader builds for the first time there is no g_ErrorRuntimeShader, so it
    // skips this block and cannot borrow a pass from itself.
    if (m_RuntimeShader && g_ErrorRuntimeShader && m_RuntimeShader->GetSubShaderCount() > 0)
    {
        // GetActiveSubShader depends on this choice, so it is made here although PostParse repeats
        // it.
        m_RuntimeShader->SelectSubShaders();
        Vexil::SubShader& active = m_RuntimeShader->GetActiveSubShader();
        if (active.NeedsDefaultPass() && g_ErrorRuntimeShader->GetSubShaderCount() > 0 &&
            g_ErrorRuntimeShader->GetActiveSubShader().GetPassCount() > 0)
        {
            ConsolePrintf("WARNING: Shader ");
            ConsolePrintf("Unsupported: '%s' - Inserting default pass.\n", m_ShaderName.c_str());
            active.InsertPass(&g_ErrorRuntimeShader->GetActiveSubShader().GetPass(0));
        }
    }
    if (m_RuntimeShader && m_RuntimeShader->GetSubShaderCount() == 0)
    {
        ConsolePrintf("ERROR: Shader ");
        ConsolePrintf("%s - Has No SubShaders - Setting to default shader.\n", m_ShaderName.c_str());
        std::string message = "No valid subshaders in '" + m_ShaderName + "'.shader";
        // The logged message is capped at 255 characters, which a long shader name could exceed.
        if (message.size() > 255)
            message.resize(255);
        ErrorStringObject(message.c_str(), GetInstanceID());
        // The empty build is freed first because SetToErrorShader would drop the only pointer to
        // it.
        ORBEL_DELETE(m_RuntimeShader, kMemShader);
        SetToErrorShader();
    }
    else if (!m_RuntimeShader)
    {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        SetToErrorShader();
    }
}

void Shader::PostParse()
{
    if (!m_RuntimeShader)
    {
        m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
        return;
    }
    m_RuntimeShader->SelectSubShaders();
    // The search covers all subshaders, not just the active one, so a later change of LOD does not
    // make these two results stale.
    m_ShadowCasterPass = FindPassWithLightMode("SHADOWCASTER");
    m_ShadowCollectorPass = FindPassWithLightMode("SHADOWCOLLECTOR");
}

// Does nothing for null or for a shader with no parse pending. Otherwise it completes both steps
// at once, so the caller can use the passes right away.
void Shader::EnsureParsed(Shader* shader)
{
    if (!shader || !shader->m_ParsePending)
        return;
    // This may run in the middle of another shader's parse, and Parse overwrites the parser's
    // current name. A copy is kept and put back, or the outer shader would take on this one's
    // name.
    const std::string saved = Vexil::GetParsedShaderName();
    shader->Parse(shader->m_Script.c_str(), shader->m_Script.size());
    shader->PostParse();
    Vexil::RestoreParsedShaderName(saved);
}

Vexil::Pass* Shader::FindPassWithLightMode(const char* lightModeName) const
{
    if (!m_RuntimeShader)
        return nullptr;
    const int tag = GetShaderTagID("LIGHTMODE");
    for (int s = 0; s < m_RuntimeShader->GetSubShaderCount(); ++s)
    {
        Vexil::SubShader& sub = m_RuntimeShader->GetSubShader(s);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            const int value = sub.GetPass(p).GetTag(tag);
            // A value of -1 means the pass does not carry the tag, so it must not be looked up as
            // a name.
            if (value != -1 && StrICmp(GetShaderTagName(value).c_str(), lightModeName) == 0)
                return &sub.GetPass(p);
        }
    }
    return nullptr;
}

// Compares pointers only: a shader counts as unsupported while it uses the shared fallback, and so
// does the error shader itself.
bool Shader::IsSupported() const
{
    return m_RuntimeShader != g_ErrorRuntimeShader;
}

Vexil::PropertySheet* Shader::CreatePropertySheet() const
{
    // With no runtime shader the caller still gets an empty sheet instead of null.
    return m_RuntimeShader ? m_RuntimeShader->CreatePropertySheet() : new Vexil::PropertySheet();
}

const VertexChannelBinding* Shader::ApplyPass(int subShaderIndex, int passIndex, uint32_t stateKey, const Vexil::PropertySheet* sheet)
{
    if (!m_RuntimeShader)
    {
        // Without the built-in error shader a shader that cannot run has nothing to draw with.
        if (!g_ReportedMissingRuntimeShader)
        {
            // Reported once for the whole process, not once per shader or draw;
            // DeleteErrorRuntimeShader arms it again.
            g_ReportedMissingRuntimeShader = true;
            ErrorStringObject(("Shader '" + m_ShaderName + "' has no runtime shader (the error shader is missing): nothing is drawn with it").c_str(),
                              GetInstanceID());
        }
        return nullptr;
    }
    if (subShaderIndex < 0 || subShaderIndex >= m_RuntimeShader->GetSubShaderCount())
        return nullptr;
    Vexil::SubShader& sub = m_RuntimeShader->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= sub.GetPassCount())
        return nullptr;
    return Vexil::ApplyShaderPass(sub.GetPass(passIndex), stateKey, sheet);
}

Vexil::Pass* Shader::GetShadowCasterPass(int subShaderIndex) const
{
    if (!m_RuntimeShader || subShaderIndex < 0 || subShaderIndex >= m_RuntimeShader->GetSubShaderCount())
        return nullptr;
    const Vexil::SubShader& sub = m_RuntimeShader->GetSubShader(subShaderIndex);
    if (!sub.CastsShadows())
        return nullptr;
    // The subshader's own caster pass wins. An index below 0 means it has none, and the first
    // caster found in any subshader stands in, which may be null.
    return sub.GetShadowCasterPassIndex() >= 0 ? &sub.GetPass(sub.GetShadowCasterPassIndex()) : m_ShadowCasterPass;
}

Vexil::Pass* Shader::GetShadowCollectorPass(int subShaderIndex) const
{
    if (!m_RuntimeShader || subShaderIndex < 0 || subShaderIndex >= m_RuntimeShader->GetSubShaderCount())
        return nullptr;
    const Vexil::SubShader& sub = m_RuntimeShader->GetSubShader(subShaderIndex);
    // Same fallback as for casters, but without asking CastsShadows.
    return sub.GetShadowCollectorPassIndex() >= 0 ? &sub.GetPass(sub.GetShadowCollectorPassIndex()) : m_ShadowCollectorPass;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_RuntimeShader ? m_RuntimeShader->GetActiveSubShaderIndex() : 0;
}

int Shader::GetSubShaderWithTagValue(int tagID, int valueID) const
{
    if (!m_RuntimeShader)
        return -1;
    for (int i = 0; i < m_RuntimeShader->GetSubShaderCount(); ++i)
        if (m_RuntimeShader->GetSubShader(i).GetTag(tagID) == valueID)
            return i;
    return -1;
}

Shader* Shader::GetDependency(const std::string& name)
{
    const std::string* shaderName = m_RuntimeShader ? m_RuntimeShader->GetDependencyShaderName(name) : nullptr;
    if (!shaderName || shaderName->empty())
        return nullptr;
    // Passes the shader's own dependency list, which may grow when the shader is not baked; that
    // is why this method is not const.
    return ResolveShaderReference(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

int Shader::GetRenderQueue() const
{
    return m_RuntimeShader ? m_RuntimeShader->GetRenderQueue() : Vexil::kQueueGeometry;
}

int Shader::GetMaximumLOD() const
{
    return m_RuntimeShader ? m_RuntimeShader->GetMaximumLOD() : -1;
}

void Shader::SetMaximumLOD(int lod)
{
    if (m_RuntimeShader)
        m_RuntimeShader->SetMaximumLOD(lod);
}

// --- process-wide

Shader* Shader::GetErrorShader()
{
    if (g_ErrorShader)
        return g_ErrorShader;
    Shader* shader = GetBuiltinResources().GetResource<Shader>("Internal-ErrorShader.shader");
    if (!shader)
        return nullptr;
    g_ErrorShader = shader;
    // Recorded only after the load, so from here on shaders that fail to build share this runtime
    // shader.
    g_ErrorRuntimeShader = shader->m_RuntimeShader;
    return shader;
}

Vexil::RuntimeShader* Shader::GetErrorRuntimeShader()
{
    return g_ErrorRuntimeShader;
}

int Shader::GetGlobalMaximumLOD()
{
    return Vexil::GetGlobalMaximumShaderLOD();
}

void Shader::SetGlobalMaximumLOD(int lod)
{
    if (lod == Vexil::GetGlobalMaximumShaderLOD())
        return;
    Vexil::SetGlobalMaximumShaderLODValue(lod);
    // The limit affects which subshader is active, so each live shader chooses again; nothing is
    // parsed.
    for (Shader* shader : CollectLiveShaders())
        if (shader->m_RuntimeShader)
            shader->m_RuntimeShader->SelectSubShaders();
}

void Shader::QueueErrorShaderReplacement(int shaderInstanceID)
{
    if (!g_PendingReplacements)
        g_PendingReplacements = ORBEL_NEW(dynamic_array<int>, kMemShader)(kMemShader);
    g_PendingReplacements->push_back(shaderInstanceID);
}

size_t Shader::GetPendingErrorShaderReplacementCount()
{
    return g_PendingReplacements ? g_PendingReplacements->size() : 0;
}

// Runs as a player loop step, so runtime shaders are not deleted at the moment the request is
// made. An ID queued twice is harmless: the second time the shader already uses the fallback and
// is skipped.
void Shader::ApplyErrorShaderReplacements()
{
    if (!g_PendingReplacements || g_PendingReplacements->empty())
        return;
    for (int id : *g_PendingReplacements)
    {
        Shader* shader = static_cast<Shader*>(ResolveInstanceID(id, Shader::kClassID));
        if (!shader || shader->m_RuntimeShader == g_ErrorRuntimeShader)
            continue;
        ORBEL_DELETE(shader->m_RuntimeShader, kMemShader);
        shader->SetToErrorShader();
        shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
    }
    FreePendingReplacements();
    // Materials may have cached state for passes that have just been deleted.
    DropMaterialPassStates();
}

// Works in two rounds. All old runtime shaders go first and are marked pending, so a shader that
// refers to another during the second round gets it parsed on demand instead of meeting a stale
// one.
void Shader::ReloadAll()
{
    std::vector<Shader*> shaders = CollectLiveShaders();
    for (Shader* shader : shaders)
    {
        // The shared runtime shader is kept, both for the error shader and for those that fell
        // back to it.
        if (shader->m_RuntimeShader == g_ErrorRuntimeShader)
            continue;
        ORBEL_DELETE(shader->m_RuntimeShader, kMemShader);
        shader->m_RuntimeShader = nullptr;
        shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
        shader->m_ParsePending = true;
    }
    DropMaterialPassStates();
    for (Shader* shader : shaders)
    {
        // Shaders on the fallback are parsed again and may now run; the error shader keeps what it
        // has.
        if (shader == g_ErrorShader)
            continue;
        shader->Parse(shader->m_Script.c_str(), shader->m_Script.size());
        shader->PostParse();
    }
    // Comes last, when the new runtime shaders are in place.
    if (g_MaterialHooks.recomputeStateHashes)
        g_MaterialHooks.recomputeStateHashes();
}

void Shader::DeleteErrorRuntimeShader()
{
    if (g_ErrorRuntimeShader)
    {
        // No shader keeps pointing at it.
        for (Shader* shader : CollectLiveShaders())
            if (shader->m_RuntimeShader == g_ErrorRuntimeShader)
            {
                shader->m_RuntimeShader = nullptr;
                shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
            }
        // Freed after the loop has detached its users, whose destructors then see null on both
        // sides and delete nothing.
        ORBEL_DELETE(g_ErrorRuntimeShader, kMemShader);
        g_ErrorRuntimeShader = nullptr;
    }
    g_ErrorShader = nullptr;
    g_ReportedMissingRuntimeShader = false;
    Vexil::CleanupShaderSystem();
}

void Shader::InitializeAtGraphicsStart()
{
    // The system must be up before the error shader's text is parsed.
    Vexil::InitializeShaderSystem();
    GetErrorShader();
}

void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks)
{
    g_MaterialHooks = hooks;
}
