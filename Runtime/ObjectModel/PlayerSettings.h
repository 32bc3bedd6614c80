#pragma once
#include <string>

#include "Foundation/Math/Vector2.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"

// Reference target named by class only; the texture class lives in a module above this one.
struct Texture2DReferenceTarget
{
    static constexpr int kClassID = 28;
    static constexpr const char* kClassName = "Texture2D";
};

struct AspectRatios
{
    static const char* GetTypeString() { return "AspectRatios"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    bool m_4_3 = true;
    bool m_5_4 = true;
    bool m_16_10 = true;
    bool m_16_9 = true;
    bool m_Others = true;
};

// The product's identity and start-up choices, read once from the start-up data.
class PlayerSettings : public GlobalGameManager
{
    ORBEL_CLASS(PlayerSettings, GlobalGameManager, 129)
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;

    // Orientation 0 portrait, 1 upside down, 2 landscape right, 3 landscape left.
    bool IsAutorotationAllowed(int orientation) const;
    // The stored colour space when the device has sRGB formats, else gamma (0).
    int GetActiveColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // Makes the stored default cursor the engine's default cursor when it resolves to a texture.
    void SetupDefaultCursor() const;

    bool AndroidProfiler = false;
    int defaultScreenOrientation = 4;
    int targetDevice = 2;
    int targetGlesGraphics = 1;
    int targetResolution = 0;
    int accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    PPtr<Texture2DReferenceTarget> defaultCursor;
    Vector2f cursorHotspot = {0.0f, 0.0f};
    int defaultScreenWidth = 1024;
    int defaultScreenHeight = 768;
    int defaultScreenWidthWeb = 960;
    int defaultScreenHeightWeb = 600;
    int m_RenderingPath = 1;
    int m_MobileRenderingPath = 1;
    int m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int iosShowActivityIndicatorOnLoading = -1;
    int androidShowActivityIndicatorOnLoading = -1;
    int displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool reservedPlatformFlag = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    int macFullscreenMode = 2;
    int d3d9FullscreenMode = 1;
    unsigned int xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int videoMemoryForVertexBuffers = 0;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

    // Not stored: read by scripts; the absolute URL also names download-cache entries.
    std::string absoluteURL;
    std::string srcValue;
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();

ORBEL_DECLARE_CLASS_ENTRY(PlayerSettings);
