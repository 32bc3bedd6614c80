#pragma once

// The global manager that knows every shader of the game by its declared name: scripts'
// Shader.Find, the engine's own look-ups by name, and the references of shaders being parsed.

#include "ObjectModel/GameManager.h"
#include "ObjectModel/ShaderReference.h"

#include <map>
#include <string>
#include <vector>

class ScriptMapper : public GlobalGameManager
{
    ORBEL_CLASS(ScriptMapper, GlobalGameManager, 94)
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptMapper() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    bool HasClassTrait() const override { return true; }

    // The shaders and their names ("m_Shaders", a "NameToObjectMap").
    struct NameToObjectMap
    {
        std::map<PPtr<Shader>, std::string> m_ObjectToName;
        static const char* GetTypeString() { return "NameToObjectMap"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_ObjectToName, "m_ObjectToName"); }
    };

    // The shader registered under the name, else the one under the name's current name when
    // it is an old name; null when neither is.
    Shader* FindShader(const std::string& name) const;
    // Registers a shader (a reference already listed keeps its name).
    void AddShader(const PPtr<Shader>& shader, const std::string& name);
    const NameToObjectMap& GetShaders() const { return m_Shaders; }

private:
    Shader* FindByName(const std::string& name) const;
    void RebuildNameIndex();

    NameToObjectMap m_Shaders;
    std::multimap<std::string, PPtr<Shader>> m_NameIndex;
};

ScriptMapper* GetScriptMapper();

// The current name of an old shader name, or null when the name is not an old one.
const char* GetRenamedShaderName(const std::string& oldName);

// The shader a shader being parsed names: among its dependency list by declared name when it
// is baked, else by name through the script mapper; the answer is parsed if it was pending, and
// (not baked) added to the list once. The parser's current shader name is kept.
Shader* ResolveShaderReference(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked);

ORBEL_DECLARE_CLASS_ENTRY(ScriptMapper);
