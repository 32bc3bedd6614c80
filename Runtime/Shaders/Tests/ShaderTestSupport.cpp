/*
 * Gives shader tests a real graphics device on a small GL context, made once for a whole suite,
 * while the shader system is started and cleaned up around each test. The set-up goes from the
 * context to the function lookup to the device, and the tear-down goes back the other way. A scope
 * object for colour space tests swaps in its own settings and device services and puts the earlier
 * services back when it ends.
 */
#include "ShaderTestSupport.h"

#include "Shaders/ShaderSystem.h"

#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"

#include "DriverResidency.h"
#include "GLContext/GLContext.h"

namespace
{
// Global because the device factory below is passed as a plain function and has no other way to
// reach the context.
GLContext* g_Context = nullptr;
GfxDevice* ChooseShaderTestDevice() { return CreateGfxDeviceForAPILevel(GetGLContextAPILevel(g_Context)); }
}

void ShaderDeviceTest::SetUpTestSuite()
{
    GLContextSettings settings;
    settings.width = 32;
    settings.height = 32;
    g_Context = CreateGLContext(settings);
    ASSERT_NE(g_Context, nullptr);
    KeepGLDriverResident();
    // Both hooks must be in place before the device is initialized: the lookup finds the GL
    // functions and the factory picks the device that fits the context's API level.
    SetGLFunctionLookup(LookupGLContextProc);
    SetCreateGfxDeviceForContext(ChooseShaderTestDevice);
    ASSERT_TRUE(InitializeGfxDevice());
    RegisterGLESBackBuffer(GetGfxDevice(), GetGLContextBackBuffer(g_Context), 32, 32);
}

void ShaderDeviceTest::TearDownTestSuite()
{
    // The device goes first, while the context it was made on still exists.
    DestroyGfxDevice();
    DestroyGLContext(g_Context);
    g_Context = nullptr;
    SetGLFunctionLookup(nullptr);
    SetGLExtensionStringQuery(nullptr);
}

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
    // The services in force before were saved by the initializer list, ahead of this call;
    // afterwards they could no longer be asked for.
    SetGfxDeviceServices(this);
}

LinearColorSpaceScope::~LinearColorSpaceScope()
{
    SetGfxDeviceServices(m_PreviousServices);
    // The manager slot is cleared before the object is deleted, so the context does not hold a
    // pointer to a dead object.
    SetManagerInContext(kPlayerSettingsIndex, nullptr);
    DeleteObjectNow(m_Settings);
}
