/*
 * Registers the graphics settings class with hooks that forward to the render-manager slot,
 * serialises its shader list, and fetches the instance by its manager index.
 */
#include "ObjectModel/GraphicsSettings.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"

namespace
{
void InitializeGraphicsSettingsClass()
{
    // With an empty slot the hook does nothing, so the module must install its object before this
    // class is initialised.
    if (IRenderManagerModule* renderManager = GetRenderManagerModule())
        renderManager->InitializeRenderManager();
}

void CleanupGraphicsSettingsClass()
{
    if (IRenderManagerModule* renderManager = GetRenderManagerModule())
        renderManager->CleanupRenderManager();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(GraphicsSettings, &InitializeGraphicsSettingsClass, nullptr, &CleanupGraphicsSettingsClass)

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    // The base class's fields go first; moving this call would change the order in which fields
    // are transferred.
    Super::Transfer(transfer);
    TRANSFER(m_AlwaysIncludedShaders);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return GetManagerOfClass<GraphicsSettings>(kGraphicsSettingsIndex);
}
