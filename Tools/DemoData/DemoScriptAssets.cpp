/*
 * Makes one script object for each class name when it is first asked for and keeps the objects in
 * the order made. That order is also their numbering: MapInto gives the script at position i the
 * local ID kFirstSharedAssetLocalID + i, so the file that stores the scripts has to hold them in
 * this same order.
 */
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoScript.h"
#include "ObjectModel/ClassRegistry.h"
#include "SerializedWriter/SerializedFileWriter.h"

ScriptAssets::ScriptAssets(MadeObjects& made, const DemoDataOptions& options)
    : m_Made(made), m_Options(options), m_Enabled(IsClassRegistered(MonoScript::kClassID) && IsClassRegistered(MonoBehaviour::kClassID))
{
}

MonoScript* ScriptAssets::ScriptOfClass(const std::string& className, const char* assembly)
{
    // The class name alone is the key, so the assembly passed counts only on the request that
    // makes the script.
    auto found = m_Scripts.find(className);
    if (found != m_Scripts.end())
        return found->second;
    auto* script = static_cast<MonoScript*>(Object::CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Reset();
    // An engine class is named with its namespace ("OrbelEngine.Terrain").
    const size_t dot = className.rfind('.');
    const std::string shortName = dot == std::string::npos ? className : className.substr(dot + 1);
    const std::string nameSpace = dot == std::string::npos ? "" : className.substr(0, dot);
    script->SetName(shortName.c_str());
    script->SetScriptIdentity(shortName, nameSpace, assembly != nullptr ? std::string(assembly) : m_Options.scriptAssembly);
    m_Made.Add(*script);
    m_Scripts[className] = script;
    m_Order.push_back(script);
    return script;
}

int ScriptAssets::MapInto(SerializedFileWriter& writer) const
{
    // With no scripts made, the writer gets no external file entry.
    if (m_Order.empty())
        return 0;
    const int fileID = writer.AddExternalFile(kFirstSharedAssets);
    for (size_t i = 0; i < m_Order.size(); ++i)
        writer.MapExternalObject(m_Order[i]->GetInstanceID(), fileID, kFirstSharedAssetLocalID + int32_t(i));
    return fileID;
}
