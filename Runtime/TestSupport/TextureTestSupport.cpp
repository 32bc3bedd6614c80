/*
 * Brings the object runtime and texture classes up and down around a test, and puts a recording
 * device and a generous capability record in place for the fixture.
 */
#include "TestSupport/TextureTestSupport.h"

#include "Textures/Cubemap.h"
#include "Textures/RenderTexture.h"
#include "Textures/SparseTexture.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"
#include "Textures/TexturesModule.h"

#include "Foundation/Memory/Allocation.h"
#include "ObjectModel/ClassRegistry.h"

void StartTextureClasses(void (*registerMore)())
{
    InitObjectRuntime();
    RegisterTextureClasses();
    // Extra classes join before the registrations run, so they are registered and initialised
    // together with the texture classes.
    if (registerMore)
        registerMore();
    RunClassRegistrations();
    RunClassInitCallbacks();
}

void StopTextureClasses()
{
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    Texture::SetMasterTextureLimit(0, false);
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    Texture::SetAnisotropicFilteringMode(1, true);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

void TextureTest::SetUp()
{
    StartTextureClasses();
    m_SavedCaps = gGraphicsCaps;
    gGraphicsCaps.npotSupport = 2;
    gGraphicsCaps.has3DTextures = true;
    gGraphicsCaps.hasAnisoFilter = true;
    gGraphicsCaps.maxAnisoLevel = 16;
    m_Device = ORBEL_NEW(RecordingGfxDevice, kMemGfxDevice)();
    SetGfxDevice(m_Device);
}

void TextureTest::TearDown()
{
    // Objects are deleted while the recording device is still current, so device calls made on
    // their way out reach a live object; only then is it detached and freed.
    StopTextureClasses();
    SetGfxDevice(nullptr);
    ORBEL_DELETE(m_Device, kMemGfxDevice);
    gGraphicsCaps = m_SavedCaps;
}
