#pragma once
#include <vector>

#include "ObjectModel/GameManager.h"
#include "ObjectModel/ShaderReference.h"

// Lists the shaders the game always needs. Its class hooks create and destroy the global
// render manager through the render-manager module slot.
class GraphicsSettings : public GlobalGameManager
{
    ORBEL_CLASS(GraphicsSettings, GlobalGameManager, 30)
    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    std::vector<PPtr<Shader>> m_AlwaysIncludedShaders;
};

GraphicsSettings* GetGraphicsSettingsPtr();

ORBEL_DECLARE_CLASS_ENTRY(GraphicsSettings);
