/*
 * Finds the engine's stock assets by file name and class ID through a sorted table. Fill turns the
 * fixed rows into entries, trading class names for class IDs and local file IDs for instance IDs,
 * and sorts them. GetResource binary-searches that table with the same ordering and resolves an
 * instance ID only when its asset is asked for. Lookups succeed only after Fill, and Clear brings
 * back the unfilled state.
 */
#include "Serialization/Resources/BuiltinResources.h"

#include "Serialization/Persistent/PersistentManager.h"

#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <cstring>

// Fill spells this name again inside its own path, so a rename touches both literals.
const char* const kBuiltinResourcesDataFileName = "orbel default resources";

namespace
{
// An asset as listed in the source, with its class by name, because Fill asks the object system
// for the class ID at run time.
struct Row
{
    const char* className;
    int localFileID;
    // Entries keep this pointer rather than a copy of the text, which holds because the rows use
    // string literals.
    const char* fileName;
};

// Every row of the table; only those whose class is registered are entered.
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
    {"Texture2D", 10001, "Soft.psd"},
    {"Texture2D", 10103, "Arial.ttf"},
    {"Texture2D", 10401, "EscToExit_back.png"},
    {"Texture2D", 10402, "EscToExit_text.png"},
    {"Texture2D", 10411, "WarningSign.psd"},
    {"Texture2D", 10430, "UserAuthorizationDialog/icon.png"},
    {"Texture2D", 11001, "GameSkin/box.png"},
    {"Texture2D", 11002, "GameSkin/button active.png"},
    {"Texture2D", 11003, "GameSkin/button hover.png"},
    {"Texture2D", 11004, "GameSkin/button on hover.png"},
    {"Texture2D", 11005, "GameSkin/button on.png"},
    {"Texture2D", 11006, "GameSkin/button.png"},
    {"Texture2D", 11007, "GameSkin/horizontal scrollbar thumb.png"},
    {"Texture2D", 11008, "GameSkin/horizontal scrollbar.png"},
    {"Texture2D", 11009, "GameSkin/horizontalslider.png"},
    {"Texture2D", 11010, "GameSkin/slider thumb active.png"},
    {"Texture2D", 11011, "GameSkin/slider thumb.png"},
    {"Texture2D", 11012, "GameSkin/slidert humb hover.png"},
    {"Texture2D", 11013, "GameSkin/toggle active.png"},
    {"Texture2D", 11014, "GameSkin/toggle hover.png"},
    {"Texture2D", 11015, "GameSkin/toggle on hover.png"},
    {"Texture2D", 11016, "GameSkin/toggle on.png"},
    {"Texture2D", 11017, "GameSkin/toggle on active.png"},
    {"Texture2D", 11018, "GameSkin/toggle.png"},
    {"Texture2D", 11019, "GameSkin/vertical scrollbar thumb.png"},
    {"Texture2D", 11020, "GameSkin/vertical scrollbar.png"},
    {"Texture2D", 11021, "GameSkin/verticalslider.png"},
    {"Texture2D", 11022, "GameSkin/window on.png"},
    {"Texture2D", 11023, "GameSkin/window.png"},
    {"Texture2D", 11024, "GameSkin/textfield.png"},
    {"Texture2D", 11025, "GameSkin/textfield on.png"},
    {"Texture2D", 11026, "GameSkin/textfield hover.png"},
    {"Material", 10100, "Arial.ttf"},
    {"Material", 10754, "Sprites-Default.mat"},
    {"Material", 10104, "Font.mat"},
    {"Font", 10102, "Arial.ttf"},
    {"Mesh", 10202, "Cube.fbx"},
    {"Mesh", 10206, "New-Cylinder.fbx"},
    {"Mesh", 10207, "New-Sphere.fbx"},
    {"Mesh", 10208, "New-Capsule.fbx"},
    {"Mesh", 10209, "New-Plane.fbx"},
    {"Mesh", 10210, "Quad.fbx"},
    {"Mesh", 10211, "icosphere.fbx"},
    {"Mesh", 10212, "icosahedron.fbx"},
    {"Mesh", 10213, "pyramid.fbx"},
    {"Mesh", 10200, "Sphere.fbx"},
    {"Mesh", 10203, "Cylinder.fbx"},
    {"Mesh", 10204, "Plane.fbx"},
    {"Mesh", 10205, "Capsule.fbx"},
    {"MonoBehaviour", 11000, "GameSkin/GameSkin.guiskin"},
    {"MonoScript", 11998, "DeveloperConsole"},
    {"MonoScript", 11999, "UserAuthorizationDialog"},
    {"MonoScript", 12000, "Terrain"},
    {"MonoScript", 12001, "GUISkin"},
};

// Looked up even before the table is filled.
bool IsEarlyName(const char* name)
{
    // Until Fill runs the entries are empty, so these names find no row either; they differ from
    // the rest in that GetResource logs the error instead of returning null silently.
    return std::strcmp(name, "Internal-Halo.shader") == 0 || std::strcmp(name, "Internal-GUITexture.shader") == 0 ||
           std::strcmp(name, "Normal-Diffuse.shader") == 0;
}

bool EntryLess(const BuiltinResources::Entry& a, const BuiltinResources::Entry& b)
{
    // File names are not unique: Arial.ttf stands for a Texture2D, a Material and a Font, so the
    // class ID breaks the tie. The comparison is case-sensitive.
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
    // The search stops at the first entry not less than the key, which may be the end, another
    // name or the same name under another class; hence the three checks. The class ID must match
    // exactly, so a base class's ID finds no row.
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
    // Makes a second Fill rebuild the table instead of doubling it.
    m_Entries.clear();
    PersistentManager* persistent = GetPersistentManagerPtr();
    for (const Row& row : kRows)
    {
        const int classID = Object::ClassIDOfName(row.className);
        // An unregistered class costs only its own rows. Without a persistent manager the table
        // stays empty, yet it already counts as ready, so lookups then log the error.
        if (classID < 0 || !persistent)
            continue;
        m_Entries.push_back({row.fileName, classID, row.localFileID, persistent->InstanceIDFromPathAndLocalID(m_ResourceFile, row.localFileID)});
    }
    // The rows are grouped by class, not sorted by name; lower_bound in GetResource needs exactly
    // this order.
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
    // Built on the first call, and empty until FillBuiltinResources.
    static BuiltinResources s_Resources;
    return s_Resources;
}

void FillBuiltinResources()
{
    GetBuiltinResources().Fill();
}
