/*
 * Maps tags and layers to names in process-wide tables and keeps the sorting layers in each
 * manager. TransferRead resets the tables to the built-in entries and then adds the stored ones;
 * TransferWrite collects the user tags and layer names back from the same tables. The
 * sorting-layer functions work on the context manager and express a layer as its position minus
 * that of the default layer, so layers listed before the default have negative values.
 */
#include "ObjectModel/TagManager.h"

#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/RuntimeInitialize.h"
#include "Foundation/Utilities/Word.h"
#include "Transfer/Transfer.h"

#include <map>

ORBEL_IMPLEMENT_CLASS(TagManager)

namespace
{
// The maps are filled with insert, which does not overwrite, so the first registration of a key
// wins in each map independently.
struct TagTables
{
    std::map<std::string, int> tagByName;
    std::map<int, std::string> nameByTag;
    std::map<std::string, int> layerByName;
    std::string layerNames[kLayerCount];
};

TagTables* gTables = nullptr;
// Lookups return references, so a miss needs a string that outlives the call.
const std::string kEmptyName;

TagTables& Tables()
{
    // Created on first use; a call after CleanupTagTables starts again with empty tables.
    if (!gTables)
        gTables = ORBEL_NEW(TagTables, kMemResource)();
    return *gTables;
}

TagManager* ContextTagManager()
{
    return GetManagerOfClass<TagManager>(kTagManagerIndex);
}

void LogWithManager(const std::string& message)
{
    TagManager* manager = ContextTagManager();
    LogMessage(message.c_str(), 0, "", __LINE__, kLogModeLog, manager ? manager->GetInstanceID() : 0, 0);
}

// The entry at value + the default position, or null.
const SortingLayerEntry* EntryOfValue(int value)
{
    TagManager* manager = ContextTagManager();
    if (!manager)
        return nullptr;
    // With the default layer at position 2, value -1 is entry 1, while value -3 gives position -1
    // and so null.
    const long position = long(value) + manager->m_DefaultSortingLayerPosition;
    if (position < 0 || position >= long(manager->m_SortingLayers.size()))
        return nullptr;
    return &manager->m_SortingLayers[size_t(position)];
}

// Returns the value of the first match in list order: a match at index 0 with the default at 2
// gives -2. No match gives 0, which is also the default layer's value, so callers cannot tell the
// two apart.
template<class Match> int ValueOfFirst(Match match)
{
    TagManager* manager = ContextTagManager();
    if (!manager)
        return 0;
    for (size_t i = 0; i < manager->m_SortingLayers.size(); ++i)
        if (match(manager->m_SortingLayers[i]))
            return int(i) - manager->m_DefaultSortingLayerPosition;
    return 0;
}

// The layer fields' names: built-in range first, then user layers.
std::string LayerFieldName(int layer)
{
    return FormatString(layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
}

// The layer every list starts from: "Default", with user and unique ID 0.
SortingLayerEntry DefaultSortingLayer()
{
    SortingLayerEntry entry;
    entry.name = "Default";
    entry.userID = 0;
    entry.uniqueID = 0;
    return entry;
}

RegisterRuntimeInitializeAndCleanup s_TagTablesCallbacks(nullptr, &CleanupTagTables, 0);
} // namespace

template<class TransferFunction> void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    // Names vary in length, so the stream is realigned before the integers.
    transfer.Align();
    transfer.Transfer(userID, "userID");
    transfer.Transfer(uniqueID, "uniqueID");
    transfer.Align();
}

void CleanupTagTables()
{
    if (gTables)
        ORBEL_DELETE(gTables, kMemResource);
    gTables = nullptr;
}

// Gives -1 for an unregistered name; 0 is a real tag, "Untagged".
int TagManager::StringToTag(const std::string& name)
{
    auto found = Tables().tagByName.find(name);
    return found == Tables().tagByName.end() ? -1 : found->second;
}

const std::string& TagManager::TagToString(int tag)
{
    auto found = Tables().nameByTag.find(tag);
    return found == Tables().nameByTag.end() ? kEmptyName : found->second;
}

int TagManager::StringToLayer(const std::string& name)
{
    auto found = Tables().layerByName.find(name);
    return found == Tables().layerByName.end() ? -1 : found->second;
}

const std::string& TagManager::LayerToName(int layer)
{
    // The unsigned casts turn negative values into large ones, so one comparison rejects both -1
    // and 32.
    if (unsigned(layer) >= unsigned(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return kEmptyName;
    }
    return Tables().layerNames[layer];
}

// The two directions are recorded separately. Registering "Player" as 20000 logs a message and
// leaves the name mapped to 6, yet 20000 still maps to "Player". Empty names may repeat without a
// name message, because unused tag slots are stored that way.
void TagManager::RegisterTagName(int tag, const std::string& name)
{
    TagTables& tables = Tables();
    if (!tables.tagByName.insert({name, tag}).second && !name.empty())
        LogWithManager("Default GameObject Tag: " + name + " already registered");
    if (!tables.nameByTag.insert({tag, name}).second)
        LogWithManager("Default GameObject Tag for name: " + name + " already registered");
}

void TagManager::RegisterLayerName(int layer, const std::string& name)
{
    TagTables& tables = Tables();
    if (unsigned(layer) >= unsigned(kLayerCount))
        return;
    if (!tables.layerByName.insert({name, layer}).second && !name.empty())
        LogWithManager("Default GameObject BitMask: " + name + " already registered");
    // An empty string marks a free slot; a slot that already has a name keeps it.
    if (tables.layerNames[layer].empty())
        tables.layerNames[layer] = name;
    else
        LogWithManager("Default GameObject BitMask for name: " + name + " already registered");
}

void TagManager::RegisterDefaultTagsAndLayers()
{
    TagTables& tables = Tables();
    // Everything is cleared first, since the registrations below would otherwise keep the old
    // entries and log duplicates.
    tables.tagByName.clear();
    tables.nameByTag.clear();
    tables.layerByName.clear();
    for (std::string& name : tables.layerNames)
        name.clear();
    if (TagManager* manager = ContextTagManager())
    {
        // This resets the manager found in the context, not necessarily the object whose
        // TransferRead is running.
        manager->m_SortingLayers.assign(1, DefaultSortingLayer());
        manager->m_DefaultSortingLayerPosition = 0;
    }
    // Numbers are spelled out because they have gaps: there is no tag 4 and no layer 3 here.
    static const struct
    {
        int number;
        const char* name;
    } kTags[] = {{0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"}, {5, "MainCamera"}, {6, "Player"}, {7, "GameController"}},
      kLayers[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const auto& tag : kTags)
        RegisterTagName(tag.number, tag.name);
    for (const auto& layer : kLayers)
        RegisterLayerName(layer.number, layer.name);
}

void TagManager::TransferRead(BinaryReadTransfer& transfer)
{
    // Built-in names go in first, so a stored tag that repeats one cannot take over its name
    // lookup.
    RegisterDefaultTagsAndLayers();
    std::vector<std::string> tags;
    transfer.Transfer(tags, "tags", 0x800u);
    // A tag's number comes from its position in the list: the third entry becomes 20002. Empty
    // entries therefore have to stay in place.
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterTagName(kFirstUserTag + int(i), tags[i]);
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        std::string name;
        transfer.Transfer(name, "layer");
        // Names of layers below 8 are read to move the stream forward and then dropped, as the
        // built-in ones are already registered.
        if (layer >= kFirstUserLayer)
            RegisterLayerName(layer, name);
    }
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    size_t position = 0;
    // The default layer is the first entry with user ID 0. For user IDs 5, 0, 7 the position is 1,
    // and the three values are -1, 0 and 1.
    while (position < m_SortingLayers.size() && m_SortingLayers[position].userID != 0)
        ++position;
    if (position == m_SortingLayers.size())
    {
        // A list without a default layer gets one at the front, so the stored position always
        // refers to an entry.
        m_SortingLayers.insert(m_SortingLayers.begin(), DefaultSortingLayer());
        position = 0;
    }
    m_DefaultSortingLayerPosition = int(position);
}

void TagManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    std::vector<std::string> tags;
    const auto& nameByTag = Tables().nameByTag;
    // Starting at kFirstUserTag leaves out the built-in tags, and the map's ascending order gives
    // the list order that TransferRead numbers again.
    for (auto it = nameByTag.lower_bound(kFirstUserTag); it != nameByTag.end() && it->first <= kLastUserTag; ++it)
        tags.push_back(it->second);
    // Keeps an empty entry at the end: "Enemy" alone is written as "Enemy" and "". Reading that
    // back registers 20001 with an empty name, so the next write adds nothing and the list does
    // not grow.
    if (tags.empty() || !tags.back().empty())
        tags.emplace_back();
    transfer.Transfer(tags, "tags", 0x800u);
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        std::string name = LayerToName(layer);
        transfer.Transfer(name, "layer");
    }
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
}

// Describes the layout using empty placeholder values. The sequence has to match TransferRead and
// TransferWrite: tags, 32 layer names, sorting layers. Layer fields get numbered names here, while
// the binary transfers pass "layer" for each.
void TagManager::TransferTypeTree(TypeTreeBuilder& transfer)
{
    transfer.OpenNode("Base", Object::ClassNameOfID(GetClassID()), this, 0);
    std::vector<std::string> tags;
    transfer.Transfer(tags, "tags", 0x800u);
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        std::string name;
        const std::string field = LayerFieldName(layer);
        transfer.Transfer(name, field.c_str(), layer < kFirstUserLayer ? 0x10u : 0u);
    }
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    transfer.CloseNode();
}

std::string GetSortingLayerName(int value)
{
    const SortingLayerEntry* entry = EntryOfValue(value);
    return entry ? std::string(entry->name.c_str()) : std::string();
}

uint32_t GetSortingLayerUserID(int value)
{
    const SortingLayerEntry* entry = EntryOfValue(value);
    return entry ? entry->userID : 0;
}

int GetSortingLayerValueFromUniqueID(uint32_t uniqueID)
{
    // Unique ID 0 belongs to the default layer, whose value is 0 by definition, so no search is
    // needed.
    if (uniqueID == 0)
        return 0;
    return ValueOfFirst([&](const SortingLayerEntry& entry) { return entry.uniqueID == uniqueID; });
}

uint32_t GetSortingLayerUniqueIDFromUserID(uint32_t userID)
{
    TagManager* manager = ContextTagManager();
    if (manager)
        for (const SortingLayerEntry& entry : manager->m_SortingLayers)
            if (entry.userID == userID)
                return entry.uniqueID;
    // An unknown user ID or an absent manager gives 0, the unique ID of the default layer.
    return 0;
}

int GetSortingLayerValueFromName(const std::string& name)
{
    // An empty name means the default layer and is not compared with the entries.
    if (name.empty())
        return 0;
    return ValueOfFirst([&](const SortingLayerEntry& entry) { return name == entry.name.c_str(); });
}
