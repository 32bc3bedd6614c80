/*
 * Loads the managed assemblies of the data folder and finds classes in them. Names and images are
 * parallel lists with shared indexes, but the image list may be shorter or hold nulls. The folder
 * and names must be set first; a mask then chooses what LoadAssemblies opens, and the lookups
 * search the images that result. A masked load keeps images 0 and 1 if they are present and opens
 * those from 2 up again each time.
 */
#include "Mono/ScriptAssemblySet.h"

#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingLog.h"

#include "Foundation/Files/File.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

#include <cstdio>
#include <sys/stat.h>

namespace
{
bool RegularFileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}

ScriptingImagePtr ScriptAssemblySet::LoadOne(std::size_t index)
{
    const std::string relativePath = "Managed/" + m_Names[index];
    const std::string fullPath = m_ManagedFolder + "/" + m_Names[index];
    // Only a regular file is an assembly: a folder or a pipe of that name fails as an unreadable
    // file does, without a message of its own.
    std::string bytes;
    if (!ReadRegularFile(fullPath, bytes))
        return nullptr;
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    // The first flag has Mono copy the data, since the local buffer is gone when this method
    // returns; the second asks for a normal load, not a reflection-only one.
    MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), static_cast<uint32_t>(bytes.size()), true,
                                                           &status, false, fullPath.c_str());
    if (status != MONO_IMAGE_OK || image == nullptr)
    {
        ScriptingConsolePrintf("Failed loading assembly %s\n", relativePath.c_str());
        return nullptr;
    }
    ScriptingConsolePrintf("Loading %s into Orbel Child Domain\n", fullPath.c_str());
    MonoAssembly* assembly = mono_assembly_load_from_full(image, fullPath.c_str(), &status, false);
    if (assembly == nullptr || status != MONO_IMAGE_OK)
    {
        mono_image_close(image);
        ScriptingConsolePrintf("Failed loading assembly '%s'\n", relativePath.c_str());
        return nullptr;
    }
    mono_image_close(image); // the assembly holds its own reference
    return mono_assembly_get_image(assembly);
}

int ScriptAssemblySet::LoadAssemblies(const std::vector<bool>& mask)
{
    if (m_Names.empty())
        return 0;
    bool failed = false;
    bool loadedEngine = false;
    // A mask shorter than the names leaves the later slots as they are.
    for (std::size_t i = 0; i < mask.size() && i < m_Names.size(); ++i)
    {
        if (!mask[i])
        {
            // A cleared bit forgets the image, at indexes 0 and 1 too, so a later load with the
            // bit set opens the file again.
            if (i < m_Images.size())
                m_Images[i] = nullptr;
            continue;
        }
        if (m_Images.size() < i + 1)
            m_Images.resize(i + 1, nullptr);
        if (i < 2 && m_Images[i] != nullptr)
            continue;
        m_Images[i] = LoadOne(i);
        if (m_Images[i] == nullptr)
        {
            ScriptingLog("Loading script assembly \"Managed/" + m_Names[i] + "\" failed!");
            failed = true;
        }
        else if (i < 2)
        {
            loadedEngine = true;
        }
    }
    // Runs after the loop and only when index 0 or 1 was newly opened, so reloading the game's
    // scripts alone does not register the handler again.
    if (loadedEngine)
        CallStaticMethodByClassName("UnhandledExceptionHandler", "RegisterUECatcher", nullptr);
    return failed ? 1 : 0;
}

std::vector<bool> ScriptAssemblySet::MaskOfExistingAssemblies() const
{
    std::vector<bool> mask(m_Names.size(), false);
    // This bit is set without looking for the file, so a missing engine assembly shows up as a
    // load failure. With four names and the last file absent, the mask is true, false, true,
    // false.
    if (!mask.empty())
        mask[0] = true;
    for (std::size_t i = 2; i < m_Names.size(); ++i)
        mask[i] = RegularFileExists(m_ManagedFolder + "/" + m_Names[i]);
    return mask;
}

void ScriptAssemblySet::UnloadAll()
{
    // Only the pointers are dropped: no image is closed here, and the list keeps its length, so
    // IsEmpty does not turn true.
    for (std::size_t i = 2; i < m_Images.size(); ++i)
        m_Images[i] = nullptr;
    for (std::size_t i = 0; i < m_Images.size() && i < 2; ++i)
        m_Images[i] = nullptr;
}

int ScriptAssemblySet::GetAssemblyIndexFromName(const std::string& name) const
{
    for (std::size_t i = 0; i < m_Names.size(); ++i)
        if (m_Names[i] == name)
            return static_cast<int>(i);
    return -1;
}

int ScriptAssemblySet::GetAssemblyIndexFromImage(ScriptingImagePtr image) const
{
    for (std::size_t i = 0; i < m_Images.size(); ++i)
        if (m_Images[i] == image)
            return static_cast<int>(i);
    return -1;
}

ScriptingClassPtr ScriptAssemblySet::GetScriptClassFromAssembly(const std::string& className,
                                                                const std::string& nameSpace,
                                                                const std::string& assemblyName) const
{
    MonoImage* image = nullptr;
    const int index = GetAssemblyIndexFromName(assemblyName);
    // A name outside the list may still belong to an assembly the runtime has loaded. A listed
    // name whose image is not loaded gives null without that second search.
    if (index == -1)
    {
        std::string name = assemblyName;
        // Mono's assembly names carry no file extension: "Game.dll" is looked up as "Game".
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
            name.resize(name.size() - 4);
        MonoAssemblyName* parsed = mono_assembly_name_new(name.c_str());
        if (parsed == nullptr)
            return nullptr;
        MonoAssembly* loaded = mono_assembly_loaded(parsed);
        mono_assembly_name_free(parsed);
        // The call above releases only the members of the name; the structure itself is freed
        // here.
        mono_free(parsed);
        if (loaded == nullptr)
            return nullptr;
        image = mono_assembly_get_image(loaded);
    }
    else
    {
        image = GetImage(static_cast<std::size_t>(index));
    }
    return image ? mono_class_from_name(image, nameSpace.c_str(), className.c_str()) : nullptr;
}

ScriptingClassPtr ScriptAssemblySet::FindClassInLoadedAssemblies(const char* nameSpace, const char* className) const
{
    // Searched first, so a game class with the same namespace and name cannot hide a core type.
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, className))
        return klass;
    for (MonoImage* image : m_Images)
        if (image)
            if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
                return klass;
    return nullptr;
}

ScriptingClassPtr ScriptAssemblySet::FindEngineClass(const char* className, bool silent) const
{
    // Looks in image 0 alone, so a class of the same name in a game assembly is not taken for the
    // engine's.
    MonoClass* klass = GetImage(0) ? mono_class_from_name(GetImage(0), "OrbelEngine", className) : nullptr;
    if (klass == nullptr && !silent)
        ScriptingLog(std::string("Mono Class ") + className +
                     " couldn't be found! This might lead to random crashes later on!");
    return klass;
}

ScriptingClassPtr ScriptAssemblySet::FindClass(const char*, const char* nameSpace, const char* className)
{
    // The assembly name is not used: the first match in search order wins, whichever assembly
    // holds it.
    return FindClassInLoadedAssemblies(nameSpace, className);
}

MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName)
{
    const ScriptAssemblySet& assemblies = GetScriptingHost().assemblies;
    // The first namespace that has the class decides: if the method is absent there, the result is
    // null and later namespaces are not tried. The -1 accepts any parameter count.
    for (const char* nameSpace : {"OrbelEngine", "OrbelEditor", "OrbelEditorInternal"})
        if (MonoClass* klass = assemblies.FindClassInLoadedAssemblies(nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    return nullptr;
}
