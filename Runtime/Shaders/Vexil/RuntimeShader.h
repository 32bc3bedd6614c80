#pragma once

// What a shader asset holds after its text was parsed: subshaders of passes the device can
// run, the fallback's subshaders after its own, the default property sheet, and the choice of
// the active subshader and of the subshader that serves each lighting path.

#include "Shaders/Vexil/ParsedShader.h"

#include "GfxDevice/FastPropertyName.h"
#include "ObjectModel/ShaderReference.h"

#include "Foundation/Utilities/dynamic_array.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderErrors;

namespace Vexil
{
class Pass;
class PropertySheet;

enum ShaderQueue
{
    kQueueBackground = 1000, kQueueGeometry = 2000, kQueueAlphaTest = 2450, kQueueTransparent = 3000, kQueueOverlay = 4000
};
// "Background", "Geometry", ... with an optional signed offset ("Geometry+1", "transparent-10"),
// ignoring case; false for a text that is not a queue.
bool ParseRenderQueue(const std::string& text, int& outQueue);

// Lighting paths of the path flags and path subshaders.
enum { kPathVertexLit = 0, kPathVertexLitLightmaps, kPathForward, kPathPrePass, kPathCount };

class SubShader
{
public:
    SubShader();
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Appends a pass (the subshader takes the caller's reference) and counts it as valid.
    void AddPass(Pass* pass);
    // Puts the pass in front, with a reference of its own, and counts it as valid.
    void InsertPass(Pass* pass);
    // A copy for a shader that falls back to this one's: the same passes (shared), tags, LOD,
    // required channels, shadow facts; the flags are recomputed at the next selection.
    SubShader* CopyForFallback() const;

    // Removes what the device cannot run; false when the subshader cannot run at all.
    bool RemoveUnsupportedPasses(const PropertySheet* defaultSheet, const std::string& shaderName);
    // The required channels from every pass.
    void UpdatePassFlags(const PropertySheet* sheet);
    // Path flags, forward-add flags, shadow pass indices, shadow casting and queue.
    void ComputeFlags();

    int GetPassCount() const { return static_cast<int>(m_Passes.size()); }
    Pass& GetPass(int index) const { return *m_Passes[index]; }
    int GetValidPassCount() const { return m_ValidPassCount; }
    TagMap& GetTags() { return m_Tags; }
    const TagMap& GetTags() const { return m_Tags; }
    // The tag's value ID, -1 when absent.
    int GetTag(int tagID) const;
    dynamic_array<FastPropertyName>& GetReferencedNames() { return m_ReferencedNames; }
    uint32_t GetRequiredChannels() const { return m_RequiredChannels; }
    int GetLOD() const { return m_LOD; }
    void SetLOD(int lod) { m_LOD = lod; }
    int GetPathFlags() const { return m_PathFlags; }
    bool HasForwardAddPass() const { return m_HasForwardAddPass; }
    bool ForwardAddSupportsShadows() const { return m_ForwardAddSupportsShadows; }
    bool NeedsDefaultPass() const { return m_NeedsDefaultPass; }
    bool CastsShadows() const { return m_CastsShadows; }
    int GetShadowCasterPassIndex() const { return m_ShadowCasterPass; }
    int GetShadowCollectorPassIndex() const { return m_ShadowCollectorPass; }
    // The queue of the "Queue" tag, -1 without one.
    int GetQueue() const { return m_Queue; }

private:
    std::vector<Pass*> m_Passes;
    int m_ValidPassCount = 0;
    TagMap m_Tags;
    dynamic_array<FastPropertyName> m_ReferencedNames{kMemShader};
    uint32_t m_RequiredChannels = 0;
    int m_LOD = 0;
    int m_PathFlags = 0;
    bool m_HasForwardAddPass = false;
    bool m_ForwardAddSupportsShadows = false;
    bool m_NeedsDefaultPass = false;
    bool m_CastsShadows = true;
    int m_ShadowCasterPass = -1;
    int m_ShadowCollectorPass = -1;
    int m_Queue = -1;
};

class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    // Recomputes the subshaders' flags and chooses the active and the path subshaders, the
    // queue and the ignore-projector flag under the LOD limit.
    void SelectSubShaders();
    // -1 follows the global limit; a new value reselects.
    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const { return m_MaximumLOD; }

    // The tag's value in the active subshader, or (activeOnly false) in the first that has it.
    int GetTag(int tagID, bool activeOnly) const;
    int GetQueue(int subShaderIndex) const;
    // The shader name paired with a dependency name, null when none is.
    const std::string* GetDependencyShaderName(const std::string& dependencyName) const;
    // A new sheet copied from the default sheet (reference count 1).
    PropertySheet* CreatePropertySheet() const;
    void ReleaseDeviceResources();
    // Makes every pass's device states for the key from the sheet's values.
    void UpdatePassStates(uint32_t key, const PropertySheet* sheet);

    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    SubShader& GetActiveSubShader() const { return *m_SubShaders[m_ActiveSubShader]; }
    int GetPathSubShaderIndex(int path) const { return m_PathSubShaders[path]; }
    int GetRenderQueue() const { return m_Queue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    const dynamic_array<FastPropertyName>& GetReferencedNames() const { return m_ReferencedNames; }
    PropertySheet& GetDefaultProperties() const { return *m_DefaultProperties; }
    const std::string& GetCustomEditorName() const { return m_CustomEditorName; }
    const std::string& GetFallbackName() const { return m_FallbackName; }
    const std::vector<std::pair<std::string, std::string>>& GetDependencies() const { return m_Dependencies; }

    // --- building
    std::vector<SubShader*>& SubShaders() { return m_SubShaders; }
    dynamic_array<FastPropertyName>& ReferencedNames() { return m_ReferencedNames; }
    void SetFallbackName(const std::string& name) { m_FallbackName = name; }
    void SetCustomEditorName(const std::string& name) { m_CustomEditorName = name; }
    void SetDependencies(const std::vector<std::pair<std::string, std::string>>& dependencies) { m_Dependencies = dependencies; }

private:
    std::vector<SubShader*> m_SubShaders;
    int m_PathSubShaders[kPathCount] = {-1, -1, -1, -1};
    int m_ActiveSubShader = -1;
    int m_Queue = kQueueGeometry;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    dynamic_array<FastPropertyName> m_ReferencedNames{kMemShader};
    PropertySheet* m_DefaultProperties;
    std::string m_CustomEditorName;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
};

// Parses the text for the renderer kind and builds its runtime shader: null when the text does
// not parse or has errors (the description, when there is one, goes to outParsed either way),
// or when no subshader can run (with the warning "No subshaders can run on this graphics
// card"); a text that turns its fallback off gets its shader without subshaders instead. Shaders the text names are resolved from the
// dependency list (baked) or by name; a shader that is not baked lists them there.
RuntimeShader* BuildRuntimeShader(const char* text, size_t length, std::vector<PPtr<Shader>>& dependencies, bool baked,
                                  std::unique_ptr<ParserShader>& outParsed, ShaderErrors& messages, int rendererKind, Shader* owner);

// The LOD limit of shaders that set none (the largest int until changed).
int GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLODValue(int lod);
}
