/*
 * Keeps the level's baked occlusion block and tells the renderer scene when that block changes.
 * Reading the manager turns the stored bytes into a block, and once loading is done the renderer
 * scene is marked stale so that it takes up the new data. The manager owns the block and releases
 * it on replacement and destruction; the class hooks make and destroy the renderer scene itself.
 */
#include "Camera/SceneSettings.h"

#include "Camera/IntermediateRenderer.h"
#include "Camera/Occlusion/OcclusionData.h"
#include "Camera/RendererScene.h"

#include "Foundation/Logging/LogAssert.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/Renderer.h"

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(SceneSettings, &SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass)

void SceneSettings::InitializeClass()
{
    MeshIntermediateRenderer::InitializePool();
    InitializeRendererScene();
}

void SceneSettings::CleanupClass()
{
    // Teardown runs in the reverse order of InitializeClass, so the pool outlasts the renderer
    // scene.
    CleanupRendererScene();
    MeshIntermediateRenderer::CleanupPool();
}

template<class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The block is not kept as bytes: it is written from the loaded block and read into one.
    std::vector<uint8_t> pvsData;
    if constexpr (TransferFunction::IsWriting())
        if (m_OcclusionData != nullptr)
            pvsData.assign(m_OcclusionData->GetBytes(), m_OcclusionData->GetBytes() + m_OcclusionData->GetSize());
    transfer.Transfer(pvsData, "m_PVSData");
    transfer.Align();
    // Empty bytes go through here too, so reading a level without data also drops a block held
    // before.
    if constexpr (TransferFunction::IsReading())
        SetPVSData(pvsData.data(), pvsData.size());
    TRANSFER(m_PVSObjectsArray);
    TRANSFER(m_PVSPortalsArray);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

SceneSettings::~SceneSettings()
{
    ReleaseOcclusionData();
}

void SceneSettings::ReleaseOcclusionData()
{
    if (m_OcclusionData == nullptr)
        return;
    // The renderer scene lets go of a block it still culls with before the block goes.
    RendererScene* scene = GetRendererScenePtr();
    if (scene != nullptr && scene->GetOcclusionData() == m_OcclusionData)
        scene->MarkOcclusionStale();
    OcclusionData::Release(m_OcclusionData);
    m_OcclusionData = nullptr;
}

void SceneSettings::SetPVSData(const uint8_t* bytes, size_t size)
{
    // The old block goes first: bytes that are refused below leave no block, not the previous one.
    ReleaseOcclusionData();
    if (size == 0)
        return;
    OcclusionData* data = OcclusionData::Load(bytes, size);
    if (data == nullptr || data->GetStatus() != kOcclusionDataOK)
    {
        WarningStringObject("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.", GetInstanceID());
        OcclusionData::Release(data);
        return;
    }
    m_OcclusionData = data;
}

void SceneSettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // Marked here because the renderer and portal arrays are read after the block and are complete
    // only now.
    if (RendererScene* scene = GetRendererScenePtr())
        scene->MarkOcclusionStale();
}

SceneSettings* GetSceneSettingsPtr()
{
    return GetManagerOfClass<SceneSettings>(kSceneSettingsIndex);
}
