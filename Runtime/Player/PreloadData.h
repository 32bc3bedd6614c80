#pragma once
// The list of assets a level needs, stored as the first object of the level's shared-assets
// file; the level load reads it first and preloads every listed asset before the level's own
// objects.
#include "ObjectModel/NamedObject.h"
#include "ObjectModel/PPtr.h"

#include <vector>

class PreloadData : public NamedObject
{
    ORBEL_CLASS(PreloadData, NamedObject, 150)
    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // In file order; in memory each entry is an instance ID.
    std::vector<PPtr<Object>> m_Assets;
};

ORBEL_DECLARE_CLASS_ENTRY(PreloadData);
