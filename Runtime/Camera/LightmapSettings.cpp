/*
 * Holds the scene's baked lightmap sets, a parallel table of their device texture IDs, and the
 * step that folds an additively loaded level's sets into the current ones. Entry i of m_TextureIDs
 * mirrors entry i of m_Lightmaps, so the loading, setting and appending methods here all end in
 * RebuildTextureIDs. Class start-up installs MergeLoadedLightmapsIntoScene as a hook and class
 * cleanup removes it. The merge finds the loaded settings in the awake queue, shifts the queued
 * objects' lightmap indices by the current set count, and only then appends the sets and destroys
 * the loaded settings object.
 */
#include "Camera/LightmapSettings.h"

#include "Camera/LightProbes.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/Renderer.h"
#include "Scene/DestroyObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <cstdio>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(LightmapSettings, &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass)

namespace
{
// The names the mode-mismatch warning uses.
const char* MergedLightmapsModeName(int mode)
{
    // Has a name for mode 3, for which GetLightmapsModeName answers null. The result is printed
    // with %s, so every mode needs a real string: mode 1 gives "Dual Lightmaps", mode 7 gives
    // "Unknown".
    static const char* const kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "Unknown";
}

TextureID TextureIDOf(const PPtr<Texture2D>& reference)
{
    const Texture2D* texture = reference.Resolve();
    return texture ? texture->GetTextureID() : 0;
}
} // namespace

const char* GetLightmapsModeName(int mode)
{
    static const char* const kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps"};
    return mode >= 0 && mode < 3 ? kNames[mode] : nullptr;
}

template<class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Lightmap);
    TRANSFER(m_IndirectLightmap);
}

// m_TextureIDs is left out because it is derived data; OnLoadedOrCreated rebuilds it from the
// references read here.
template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_LightProbes);
    TRANSFER(m_Lightmaps);
    TRANSFER(m_LightmapsMode);
    TRANSFER(m_BakedColorSpace);
    TRANSFER(m_UseDualLightmapsInForward);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

void LightmapSettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    RebuildTextureIDs();
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    return m_LightProbes.Resolve();
}

void LightmapSettings::SetLightProbes(LightProbes* probes)
{
    m_LightProbes = PPtr<LightProbes>(probes);
}

// The table is a snapshot: it must be rebuilt after each change to m_Lightmaps, or the two vectors
// stop matching in size and order. assign also discards old entries, so nothing survives from a
// longer previous list.
void LightmapSettings::RebuildTextureIDs()
{
    m_TextureIDs.assign(m_Lightmaps.size(), TextureIDs{0, 0, 0});
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_TextureIDs[i].lightmap = TextureIDOf(m_Lightmaps[i].m_Lightmap);
        m_TextureIDs[i].indirect = TextureIDOf(m_Lightmaps[i].m_IndirectLightmap);
        m_TextureIDs[i].third = TextureIDOf(m_Lightmaps[i].m_ThirdLightmap);
    }
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureIDs();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int existing = static_cast<int>(m_Lightmaps.size());
    int added = static_cast<int>(lightmaps.size());
    // With 250 sets present and 10 coming in, 260 exceeds 254, so 4 are allowed and they take
    // indices 250 to 253.
    if (existing + added > kMaxLightmaps)
    {
        // SetLightmaps does not limit the count, so existing may already be above the maximum; max
        // keeps the allowance from going negative.
        const int allowed = std::max(0, kMaxLightmaps - existing);
        char message[512];
        std::snprintf(message, sizeof(message),
                      "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i lightmaps. Objects that use "
                      "lightmaps past that limit won't get proper lightmaps.",
                      added, int(kMaxLightmaps), allowed);
        ErrorStringObject(message, GetInstanceID());
        added = allowed;
    }
    // Nothing to add, or no room left: the sets and the ID table still match, so no rebuild is
    // needed.
    if (added < 1)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + added);
    RebuildTextureIDs();
}

void LightmapSettings::InitializeClass()
{
    SetMergeLoadedLightmapsFunction(&MergeLoadedLightmapsIntoScene);
}

void LightmapSettings::CleanupClass()
{
    SetMergeLoadedLightmapsFunction(nullptr);
}

void ShiftLightmapIndices(PostLoadAwakeQueue& queue, int offset)
{
    Object* terrainScript = nullptr;
    // A negative ID means the script class is not registered under this name; behaviours are then
    // skipped below, while renderers are still shifted.
    const int monoScriptClassID = Object::ClassIDOfName("MonoScript");
    for (int q = 0; q < PostLoadAwakeQueue::kQueueCount; ++q)
        for (const PostLoadAwakeQueue::Item& item : queue.GetQueue(q))
        {
            Object* object = item.object;
            if (!object)
                continue;
            if (object->IsDerivedFrom(Renderer::kClassID))
            {
                Renderer& renderer = *static_cast<Renderer*>(object);
                // Indices of 254 and above do not name a set (the limit allows 0 to 253), so they
                // must stay as they are. With an offset of 3, index 0 becomes 3 and 254 remains
                // 254.
                if (renderer.GetLightmapIndexInt() < 254)
                    renderer.SetLightmapIndex(renderer.GetLightmapIndexInt() + offset);
                continue;
            }
            const int script = ScriptOfBehaviour(*object);
            if (script == 0 || monoScriptClassID < 0)
                continue;
            // Looked up at the first behaviour that has a script and kept for the rest of the
            // loop, so a queue without such behaviours never asks for the resource.
            if (!terrainScript)
                terrainScript = GetBuiltinResources().GetResource(monoScriptClassID, "Terrain");
            if (terrainScript && script == terrainScript->GetInstanceID())
            {
                MessageData data = MessageData::Int(offset);
                SendMessageToObject(*object, kShiftLightmapIndex, data);
            }
        }
}

void MergeLoadedLightmapsIntoScene(PostLoadAwakeQueue& queue)
{
    LightmapSettings* loaded = nullptr;
    // The break below leaves only the inner loop; the !loaded condition stops the outer one, so
    // the first settings object found is used.
    for (int q = 0; q < PostLoadAwakeQueue::kQueueCount && !loaded; ++q)
        for (const PostLoadAwakeQueue::Item& item : queue.GetQueue(q))
            if (item.object && item.object->IsDerivedFrom(LightmapSettings::kClassID))
            {
                loaded = static_cast<LightmapSettings*>(item.object);
                break;
            }
    if (!loaded)
        return;
    LightmapSettings* current = GetLightmapSettingsPtr();
    // When the loaded object is itself the current manager there is nothing to merge, and
    // appending would double its own sets.
    if (current && current != loaded && !loaded->GetLightmaps().empty())
    {
        if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
        {
            char message[256];
            std::snprintf(message, sizeof(message),
                          "The loaded level has a different lightmaps mode than the current one. Current: %s. Loaded: %s. Will use: %s.",
                          MergedLightmapsModeName(current->GetLightmapsMode()), MergedLightmapsModeName(loaded->GetLightmapsMode()),
                          MergedLightmapsModeName(current->GetLightmapsMode()));
            WarningString(message);
        }
        // Must come before the append, while the count is still that of the old sets. With 3
        // current and 2 loaded sets, loaded index 0 moves to 3, where its set lands; after the
        // append the offset would be 5.
        ShiftLightmapIndices(queue, int(current->GetLightmaps().size()));
        current->AppendLightmaps(loaded->GetLightmaps());
    }
    // Only the lightmap sets were carried over. The loaded light probes reference, colour space
    // and dual-lightmaps flag are dropped with the object.
    if (loaded != current)
        DestroyObjectWithChecks(loaded, false);
}

LightmapSettings* GetLightmapSettingsPtr()
{
    return GetManagerOfClass<LightmapSettings>(kLightmapSettingsIndex);
}
