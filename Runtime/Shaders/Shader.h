#pragma once

// The asset of one shader's Vexil text. Loading it (or giving it new text) builds its runtime
// shader; a text that cannot run falls back to the runtime shader of the built-in error shader,
// so every material can always draw. Also the process-wide error shader, the global LOD
// limit, the reload of every shader after the device lost its programs, and the queue of
// shaders switched to the error shader at the next safe point of the frame.

#include "ObjectModel/ShaderReference.h"
#include "ObjectModel/TextAsset.h"

#include <cstdint>
#include <string>
#include <vector>

class VertexChannelBinding;
namespace Vexil
{
class Pass;
class PropertySheet;
class RuntimeShader;
}

class Shader : public TextAsset
{
    ORBEL_CLASS(Shader, TextAsset, 48)
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    bool ReleaseRuntimeResources() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void OnLoadedOnLoadingThread() override;
    // The name the text declares.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    void SetScriptText(const std::string& text, bool keepRaw) override;
    std::string GetScriptClassName() const override { return m_ShaderName; }

    // New text: parsed and built at once; true when it runs (not the error shader's).
    bool SetScript(const std::string& text);
    // Builds the runtime shader from the text (the error shader's when it cannot run).
    void Parse(const char* text, size_t length);
    // Chooses the active subshader and finds the shadow passes.
    void PostParse();
    // Parses the stored text when a parse is pending, keeping the parser's current shader name.
    static void EnsureParsed(Shader* shader);

    Vexil::RuntimeShader* GetRuntimeShader() const { return m_RuntimeShader; }
    const std::string& GetShaderName() const { return m_ShaderName; }
    std::vector<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool IsParsePending() const { return m_ParsePending; }
    // True while its own text is being built (a reference back to it would be a cycle).
    bool IsBeingParsed() const { return m_BeingParsed; }

    bool IsSupported() const;
    Vexil::PropertySheet* CreatePropertySheet() const;
    // Applies a pass of a subshader; null for indices the runtime shader does not have, and
    // without a runtime shader (nothing is drawn).
    const VertexChannelBinding* ApplyPass(int subShaderIndex, int passIndex, uint32_t stateKey, const Vexil::PropertySheet* sheet);
    Vexil::Pass* GetShadowCasterPass(int subShaderIndex) const;
    Vexil::Pass* GetShadowCollectorPass(int subShaderIndex) const;
    int GetActiveSubShaderIndex() const;
    int GetSubShaderWithTagValue(int tagID, int valueID) const;
    // The shader a named dependency of the text names, resolved like the text's references.
    Shader* GetDependency(const std::string& name);
    int GetRenderQueue() const;
    int GetMaximumLOD() const;
    void SetMaximumLOD(int lod);

    // The first pass over all subshaders whose "LIGHTMODE" tag is the light-mode name
    // (ignoring case); null when none is.
    Vexil::Pass* FindPassWithLightMode(const char* lightModeName) const;

    // --- process-wide
    static Shader* GetErrorShader();
    static Vexil::RuntimeShader* GetErrorRuntimeShader();
    static int GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);
    static void QueueErrorShaderReplacement(int shaderInstanceID);
    static void ApplyErrorShaderReplacements();
    static size_t GetPendingErrorShaderReplacementCount();
    static void ReloadAll();
    static void DeleteErrorRuntimeShader();
    // Loads the error shader once graphics are up (the shader system starts on the way).
    static void InitializeAtGraphicsStart();

private:
    void SetToErrorShader();

    Vexil::RuntimeShader* m_RuntimeShader = nullptr;
    Vexil::Pass* m_ShadowCasterPass = nullptr;
    Vexil::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_ParsePending = false;
    bool m_BeingParsed = false;
};

// What materials do when shaders change (the materials module fills them): drop their cached
// per-pass state, and compute their state hashes again.
struct ShaderMaterialHooks
{
    void (*dropCachedPassStates)() = nullptr;
    void (*recomputeStateHashes)() = nullptr;
};
void SetShaderMaterialHooks(const ShaderMaterialHooks& hooks);

ORBEL_DECLARE_CLASS_ENTRY(Shader);
