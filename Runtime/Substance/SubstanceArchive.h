#pragma once

#include "Foundation/Memory/StlAllocator.h"
#include "ObjectModel/NamedObject.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The stored asset that carries one procedural-texture package: the package bytes the kit's
// linker reads, and, by prototype name, linked data kept for materials that share it. The
// pushed flag and names belong to the linking step in progress.
class SubstanceArchive : public NamedObject
{
    ORBEL_CLASS(SubstanceArchive, NamedObject, 184)
    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    const uint8_t* GetPackageData() const { return m_PackageData.data(); }
    size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(const uint8_t* data, size_t size) { m_PackageData.assign(data, data + size); }

    // Copies the linked bytes under the prototype's name; false with a warning when the name has
    // data already or the copy cannot be allocated.
    bool SaveLinkedData(const std::string& prototypeName, const uint8_t* data, size_t size);
    bool HasLinkedData(const std::string& prototypeName) const;
    const uint8_t* GetLinkedData(const std::string& prototypeName) const;
    size_t GetLinkedDataSize(const std::string& prototypeName) const;

    // Linking step state.
    bool IsPushed() const { return m_Pushed; }
    void SetPushed(bool pushed) { m_Pushed = pushed; }
    std::set<std::string>& GetPushedPrototypeNames() { return m_PushedPrototypeNames; }

private:
    std::vector<uint8_t, LabelledAllocator<uint8_t, kMemSubstance>> m_PackageData;
    bool m_Pushed = false;
    std::set<std::string> m_PushedPrototypeNames;
    struct LinkedBlock
    {
        uint8_t* data;
        size_t size;
    };
    std::map<std::string, LinkedBlock> m_LinkedData; // owned blocks, 32-byte aligned
};

ORBEL_DECLARE_CLASS_ENTRY(SubstanceArchive);
