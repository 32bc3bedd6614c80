#include "ObjectModel/PlayerSettings.h"

#include <algorithm>

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/CursorSettings.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"

namespace
{
void PostInitializePlayerSettings()
{
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->SetupDefaultCursor();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(PlayerSettings, nullptr, &PostInitializePlayerSettings, nullptr)

template<class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_4_3, "4:3");
    transfer.Transfer(m_5_4, "5:4");
    transfer.Transfer(m_16_10, "16:10");
    transfer.Transfer(m_16_9, "16:9");
    transfer.Transfer(m_Others, "Others");
}

template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    TRANSFER(AndroidProfiler);
    transfer.Align();
    TRANSFER(defaultScreenOrientation);
    TRANSFER(targetDevice);
    TRANSFER(targetGlesGraphics);
    TRANSFER(targetResolution);
    // Old resolution codes never survive a transfer.
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
    TRANSFER(accelerometerFrequency);
    transfer.Align();
    TRANSFER(companyName);
    TRANSFER(productName);
    TRANSFER(defaultCursor);
    TRANSFER(cursorHotspot);
    TRANSFER(defaultScreenWidth);
    TRANSFER(defaultScreenHeight);
    TRANSFER(defaultScreenWidthWeb);
    TRANSFER(defaultScreenHeightWeb);
    TRANSFER(m_RenderingPath);
    TRANSFER(m_MobileRenderingPath);
    TRANSFER(m_ActiveColorSpace);
    TRANSFER(m_MTRendering);
    TRANSFER(m_MobileMTRendering);
    TRANSFER(m_UseDX11);
    TRANSFER(m_Stereoscopic3D);
    transfer.Align();
    TRANSFER(iosShowActivityIndicatorOnLoading);
    TRANSFER(androidShowActivityIndicatorOnLoading);
    TRANSFER(displayResolutionDialog);
    TRANSFER(allowedAutorotateToPortrait);
    TRANSFER(allowedAutorotateToPortraitUpsideDown);
    TRANSFER(allowedAutorotateToLandscapeRight);
    TRANSFER(allowedAutorotateToLandscapeLeft);
    TRANSFER(useOSAutorotation);
    TRANSFER(use32BitDisplayBuffer);
    TRANSFER(use24BitDepthBuffer);
    transfer.Align();
    TRANSFER(defaultIsFullScreen);
    TRANSFER(defaultIsNativeResolution);
    TRANSFER(runInBackground);
    TRANSFER(captureSingleScreen);
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    TRANSFER(enableHWStatistics);
    TRANSFER(usePlayerLog);
    TRANSFER(stripPhysics);
    TRANSFER(forceSingleInstance);
    TRANSFER(resizableWindow);
    TRANSFER(reservedPlatformFlag);
    TRANSFER(gpuSkinning);
    TRANSFER(xboxPIXTextureCapture);
    TRANSFER(xboxEnableAvatar);
    TRANSFER(xboxEnableKinect);
    TRANSFER(xboxEnableKinectAutoTracking);
    TRANSFER(xboxEnableFitness);
    transfer.Align();
    TRANSFER(macFullscreenMode);
    TRANSFER(d3d9FullscreenMode);
    TRANSFER(xboxSpeechDB);
    TRANSFER(xboxEnableHeadOrientation);
    TRANSFER(xboxEnableGuest);
    transfer.Align();
    TRANSFER(videoMemoryForVertexBuffers);
    TRANSFER(m_SupportedAspectRatios);
    transfer.Align();
    TRANSFER(iPhoneBundleIdentifier);
    TRANSFER(metroEnableIndependentInputSource);
    TRANSFER(metroEnableLowLatencyPresentationAPI);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

void PlayerSettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    if ((awakeMode == 1 || awakeMode == 2) && IsGfxDeviceCreated())
        SetupDefaultCursor();
}

bool PlayerSettings::IsAutorotationAllowed(int orientation) const
{
    switch (orientation)
    {
        case 0: return allowedAutorotateToPortrait;
        case 1: return allowedAutorotateToPortraitUpsideDown;
        case 2: return allowedAutorotateToLandscapeRight;
        case 3: return allowedAutorotateToLandscapeLeft;
        default:
            ErrorString("orientation out of range");
            return false;
    }
}

int PlayerSettings::GetActiveColorSpace() const
{
    IGfxDeviceServices* gfx = GetGfxDeviceServices();
    return gfx != nullptr && gfx->HasSRGBFormats() ? m_ActiveColorSpace : 0;
}

void PlayerSettings::SetupDefaultCursor() const
{
    Object* texture = ResolveInstanceID(defaultCursor.GetInstanceID(), Texture2DReferenceTarget::kClassID);
    if (texture != nullptr)
        CursorSettings::Get().SetDefaultCursor(texture->GetInstanceID(), cursorHotspot.x, cursorHotspot.y);
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return GetManagerOfClass<PlayerSettings>(kPlayerSettingsIndex);
}

PlayerSettings& GetPlayerSettings()
{
    return *GetPlayerSettingsPtr();
}

int GetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetActiveColorSpace() : -1;
}
