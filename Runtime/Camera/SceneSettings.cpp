#include "Camera/SceneSettings.h"

#include "Camera/IntermediateRenderer.h"
#include "Camera/RendererScene.h"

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
    CleanupRendererScene();
    MeshIntermediateRenderer::CleanupPool();
}

template<class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_PVSData);
    transfer.Align();
    TRANSFER(m_PVSObjectsArray);
    TRANSFER(m_PVSPortalsArray);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

SceneSettings* GetSceneSettingsPtr()
{
    return GetManagerOfClass<SceneSettings>(kSceneSettingsIndex);
}
