#include "Serialization/Resources/BuiltinResources.h"

#include "Serialization/Persistent/PersistentManager.h"

#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <cstring>

const char* const kBuiltinResourcesDataFileName = "orbel default resources";

namespace
{
struct Row
{
    const char* className;
    int localFileID;
    const char* fileName;
};

// The rows of the classes built so far.
const Row kRows[] = {
    {"Shader", 17, "Internal-ErrorShader.shader"},
    {"Shader", 60, "Shadow-ScreenBlur.shader"},
    {"Shader", 61, "Camera-DepthTexture.shader"},
    {"Shader", 62, "Camera-DepthNormalTexture.shader"},
    {"Shader", 63, "Internal-PrePassLighting.shader"},
    {"Shader", 64, "Internal-PrePassCollectShadows.shader"},
    {"Shader", 65, "Internal-CombineDepthNormals.shader"},
    {"Shader", 66, "Internal-BlitCopy.shader"},
    {"Shader", 67, "Shadow-ScreenBlurRotated.shader"},
    {"Shader", 68, "Internal-Clear.shader"},
    {"Shader", 102, "Internal-Flare.shader"},
    {"Shader", 105, "Internal-Halo.shader"},
    {"Shader", 9000, "Internal-GUITextureClip.shader"},
    {"Shader", 9001, "Internal-GUITextureClipText.shader"},
    {"Shader", 9002, "Internal-GUITexture.shader"},
    {"Shader", 9003, "Internal-GUITextureBlit.shader"},
    {"Shader", 10101, "Font.shader"},
    {"Shader", 10753, "Sprites-Default.shader"},
};

// Looked up even before the table is filled.
bool IsEarlyName(const char* name)
{
    return std::strcmp(name, "Internal-Halo.shader") == 0 || std::strcmp(name, "Internal-GUITexture.shader") == 0 ||
           std::strcmp(name, "Normal-Diffuse.shader") == 0;
}

bool EntryLess(const BuiltinResources::Entry& a, const BuiltinResources::Entry& b)
{
    const int order = std::strcmp(a.fileName, b.fileName);
    return order != 0 ? order < 0 : a.classID < b.classID;
}
}

Object* BuiltinResources::GetResource(int classID, const char* fileName)
{
    if (!fileName)
        return nullptr;
    if (!m_Ready && !IsEarlyName(fileName))
        return nullptr;
    const Entry key = {fileName, classID, 0, 0};
    auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), key, EntryLess);
    if (found != m_Entries.end() && std::strcmp(found->fileName, fileName) == 0 && found->classID == classID)
        if (Object* object = ResolveInstanceID(found->instanceID, classID))
            return object;
    ErrorString((std::string("The resource ") + fileName + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

void BuiltinResources::Fill()
{
    m_ResourceFile = "Library/orbel default resources";
    m_Ready = true;
    m_Entries.clear();
    PersistentManager* persistent = GetPersistentManagerPtr();
    for (const Row& row : kRows)
    {
        const int classID = Object::ClassIDOfName(row.className);
        if (classID < 0 || !persistent)
            continue;
        m_Entries.push_back({row.fileName, classID, row.localFileID, persistent->InstanceIDFromPathAndLocalID(m_ResourceFile, row.localFileID)});
    }
    std::sort(m_Entries.begin(), m_Entries.end(), EntryLess);
}

void BuiltinResources::Clear()
{
    m_Entries.clear();
    m_ResourceFile.clear();
    m_Ready = false;
}

BuiltinResources& GetBuiltinResources()
{
    static BuiltinResources s_Resources;
    return s_Resources;
}

void FillBuiltinResources()
{
    GetBuiltinResources().Fill();
}
