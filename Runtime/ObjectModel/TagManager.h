#pragma once

#include "ObjectModel/GameManager.h"

#include "Foundation/Utilities/LabelledString.h"
#include "Transfer/SerializeTraits.h"

#include <cstdint>
#include <string>
#include <vector>

// A sorting layer: 2D renderers draw by its position relative to the default layer.
struct SortingLayerEntry
{
    EngineString name;
    uint32_t userID = 1;
    uint32_t uniqueID = 1;

    DECLARE_SERIALIZE(SortingLayerEntry)
};

// The project's names of tags, layers and sorting layers. Reading one fills the process-wide
// name tables; the sorting layers stay in the object.
class TagManager : public GlobalGameManager
{
    ORBEL_CLASS(TagManager, GlobalGameManager, 78)
    TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~TagManager() override = default;

    bool HasClassTrait() const override { return true; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemap(ReferenceRemapTransfer&) override {}
    void TransferTypeTree(TypeTreeBuilder& transfer) override;
    virtual void SetTagManagerOption(int) {}

    // Tags and layers (process-wide tables).
    static int StringToTag(const std::string& name);
    static const std::string& TagToString(int tag);
    static int StringToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);
    static void RegisterTagName(int tag, const std::string& name);
    static void RegisterLayerName(int layer, const std::string& name);
    static void RegisterDefaultTagsAndLayers();

    std::vector<SortingLayerEntry> m_SortingLayers;
    int m_DefaultSortingLayerPosition = 0;
};

enum { kFirstUserTag = 20000, kLastUserTag = 30000, kFirstUserLayer = 8, kLayerCount = 32 };

// Sorting-layer lookups on the manager in context slot 2; values are positions relative to
// the default layer, and a value outside the list gives the default answer.
std::string GetSortingLayerName(int value);
uint32_t GetSortingLayerUserID(int value);
int GetSortingLayerValueFromUniqueID(uint32_t uniqueID);
uint32_t GetSortingLayerUniqueIDFromUserID(uint32_t userID);
int GetSortingLayerValueFromName(const std::string& name);

// Frees the name tables (runtime clean-up).
void CleanupTagTables();

ORBEL_DECLARE_CLASS_ENTRY(TagManager);
