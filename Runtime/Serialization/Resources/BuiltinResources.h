#pragma once

// The engine's own assets in the built-in resources file ("Library/orbel default resources"),
// found by file name and class: default shaders first, the other kinds as their classes exist.

#include <string>
#include <vector>

class Object;

class BuiltinResources
{
public:
    struct Entry
    {
        const char* fileName;
        int classID;
        int localFileID;
        int instanceID;
    };

    // The object of the class (or a derived one) under the file name, loaded on demand; null,
    // with "The resource <name> could not be loaded from the resource file!", when there is
    // none. Before the table is filled only three names are looked up (the others answer null
    // without a message).
    Object* GetResource(int classID, const char* fileName);
    template<class T>
    T* GetResource(const char* fileName)
    {
        return static_cast<T*>(GetResource(T::kClassID, fileName));
    }

    // Enters every row whose class is registered, with the instance ID of its object in the
    // resource file, sorted by file name and class.
    void Fill();
    bool IsReady() const { return m_Ready; }
    // Back to the empty table (tests, and the engine's start after a clean-up).
    void Clear();
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    const std::string& GetResourceFile() const { return m_ResourceFile; }

private:
    std::vector<Entry> m_Entries;
    std::string m_ResourceFile;
    bool m_Ready = false;
};

BuiltinResources& GetBuiltinResources();
void FillBuiltinResources();

// The file the data builder writes the built-in resources into, beside "mainData".
extern const char* const kBuiltinResourcesDataFileName;
