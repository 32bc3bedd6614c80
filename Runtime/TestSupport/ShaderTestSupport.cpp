#include "TestSupport/ShaderTestSupport.h"

#include "Shaders/ShaderSystem.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"

void ShaderDeviceTest::SetUp()
{
    Vexil::InitializeShaderSystem();
}

void ShaderDeviceTest::TearDown()
{
    Vexil::CleanupShaderSystem();
}

LinearColorSpaceScope::LinearColorSpaceScope() : m_Settings(CreateObjectFromCode<PlayerSettings>()), m_PreviousServices(GetGfxDeviceServices())
{
    m_Settings->m_ActiveColorSpace = 1;
    SetManagerInContext(kPlayerSettingsIndex, m_Settings);
    SetGfxDeviceServices(this);
}

LinearColorSpaceScope::~LinearColorSpaceScope()
{
    SetGfxDeviceServices(m_PreviousServices);
    SetManagerInContext(kPlayerSettingsIndex, nullptr);
    DeleteObjectNow(m_Settings);
}
