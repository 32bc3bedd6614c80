/*
 * Shows a camera's frames as a texture. Play opens the capture on first use, and Update takes a
 * finished frame from it, sizes the picture's memory if needed, flips the rows into the buffer and
 * uploads them. Pixel reads use that same buffer, so they need both an open capture and a first
 * frame. Stop drops the capture and the buffer together, while Pause keeps both. Registering the
 * class also connects the video textures to the player loop and to the module slot.
 */
#include "VideoTextures/WebCamTexture.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/ScreenManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Transfer/Transfer.h"
#include "Video/CameraCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// The module's slot and player-loop step, filled when its class registers: video textures update
// and pause whether or not the audio module is present.
class VideoTexturesModule final : public IVideoTextures
{
public:
    void PauseVideoTextures() override { BaseVideoTexture::PauseVideoTextures(); }
};
VideoTexturesModule gVideoTexturesModule;

void UpdateVideoTexturesStep() { BaseVideoTexture::UpdateVideoTextures(); }

void VideoTexturesInitialize()
{
    SetVideoTexturesInterface(&gVideoTexturesModule);
    SetPlayerLoopStep(kStepVideoTextures, &UpdateVideoTexturesStep);
}

// Undoes VideoTexturesInitialize, so that the player loop and the slot's users find null once the
// class is gone.
void VideoTexturesCleanup()
{
    SetPlayerLoopStep(kStepVideoTextures, nullptr);
    SetVideoTexturesInterface(nullptr);
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(WebCamTexture, &VideoTexturesInitialize, nullptr, &VideoTexturesCleanup)

std::vector<WebCamDeviceDescription> EnumerateWebCamDevices()
{
    std::vector<WebCamDeviceDescription> devices;
    for (const CameraDeviceInfo& camera : GetCameraDevices())
    {
        WebCamDeviceDescription device;
        device.name = camera.name;
        // The suffix is added to the name as it stands, not to the original. Three cameras called
        // Cam become "Cam", "Cam 1" and "Cam 1 2": the third tries "Cam 1", finds it taken and
        // adds " 2" to that.
        for (int suffix = 1;; ++suffix)
        {
            bool taken = false;
            for (const WebCamDeviceDescription& listed : devices)
                taken = taken || listed.name == device.name;
            if (!taken)
                break;
            // Room for a space, the ten digits of the largest int and the terminator.
            char text[16];
            std::snprintf(text, sizeof(text), " %d", suffix);
            device.name += text;
        }
        device.frontFacing = camera.frontFacing;
        devices.push_back(device);
    }
    return devices;
}

// Returns a position in the camera list, which CameraCapture::Create takes; this holds because the
// enumeration keeps one entry per camera, in order. With no name the first camera is chosen, and
// each failure is logged here.
int FindWebCamDeviceIndex(const std::string& name)
{
    const std::vector<WebCamDeviceDescription> devices = EnumerateWebCamDevices();
    if (name.empty())
    {
        if (!devices.empty())
            return 0;
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by other "
                    "applications (like Skype).");
        return -1;
    }
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].name == name)
            return int(i);
    ErrorString(("Cannot find webcam device " + name + ".").c_str());
    return -1;
}

int WebCamRotationAngle(int orientation, bool frontFacing)
{
    switch (orientation)
    {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return frontFacing ? 180 : 0;
    case 4:
        return frontFacing ? 0 : 180;
    default:
        return 0;
    }
}

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}

WebCamTexture::~WebCamTexture()
{
    // The capture is told to stop before it is destroyed.
    if (m_Capture)
        m_Capture->Stop();
    m_Capture.reset();
}

template<class TransferFunction> void WebCamTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(WebCamTexture)

std::string WebCamTexture::GetDevice() const
{
    if (!m_DeviceName.empty())
        return m_DeviceName;
    const std::vector<WebCamDeviceDescription> devices = EnumerateWebCamDevices();
    return devices.empty() ? "no camera available." : devices.front().name;
}

void WebCamTexture::CreateWebCamCapture()
{
    const int index = FindWebCamDeviceIndex(m_DeviceName);
    // The lookup has already logged the reason.
    if (index < 0)
        return;
    m_Capture = CameraCapture::Create(index, m_RequestedWidth, m_RequestedHeight, int(m_RequestedFPS));
    m_IsCreated = m_Capture != nullptr;
}

void WebCamTexture::Play()
{
    // An existing capture, paused or running, is started again with the settings it was created
    // with; changed requests need a Stop first.
    if (m_Capture)
        m_Capture->Start();
    else
    {
        CreateWebCamCapture();
        if (m_Capture)
            m_Capture->Start();
    }
    // Set even when no camera could be opened, so IsPlaying can be true without a capture.
    BaseVideoTexture::Play();
}

void WebCamTexture::Pause()
{
    if (m_Capture)
        m_Capture->Pause();
    BaseVideoTexture::Pause();
}

void WebCamTexture::Stop()
{
    if (m_Capture)
    {
        m_Capture->Stop();
        m_Capture.reset();
        m_IsCreated = false;
        // With the buffer gone, the first frame after the next Play sizes everything again.
        ReleaseVideoMemory();
    }
    BaseVideoTexture::Stop();
}

void WebCamTexture::Update()
{
    if (!m_Capture)
        return;
    // Made once and kept, so later frames reuse the same object.
    if (!m_Frame)
        m_Frame.reset(new CameraFrame());
    if (m_Capture->TakeFrame(*m_Frame))
        ShowFrame(*m_Frame);
}

void WebCamTexture::ShowFrame(const CameraFrame& frame)
{
    // The size is checked against the bytes that really arrived, since the copy below trusts width
    // and height.
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < size_t(frame.width) * size_t(frame.height) * 4)
        return;
    if (!GetImageBuffer() || frame.width != GetVideoWidth() || frame.height != GetVideoHeight())
        if (!InitVideoMemory(frame.width, frame.height))
            return;
    // The copy comes before the upload, which fills the spare row and column from the picture's
    // edge.
    CopyFrameFlipped(frame);
    UploadVideoImage();
}

void WebCamTexture::CopyFrameFlipped(const CameraFrame& frame)
{
    uint32_t* image = GetImageBuffer();
    if (!image)
        return;
    // The two strides differ: a 640-wide picture has camera rows of 2560 bytes, but buffer rows of
    // 641 pixels when there is a spare column. For a height of 480, buffer row 0 takes camera row
    // 479.
    const size_t rowBytes = size_t(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(image + size_t(y) * GetBufferWidth(), frame.pixels.data() + size_t(frame.height - 1 - y) * rowBytes, rowBytes);
}

int WebCamTexture::GetVideoRotationAngle() const
{
    ScreenManager* screen = GetScreenManagerUnchecked();
    // With no screen manager the orientation is 0, which gives no rotation; with no capture the
    // camera counts as back-facing.
    return WebCamRotationAngle(screen ? screen->GetScreenOrientation() : 0, m_Capture && m_Capture->IsFrontFacing());
}

bool WebCamTexture::CanSetVideoReadable(bool readable)
{
    // Tested first, so while playing even a change to readable is refused.
    if (IsPlaying())
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    if (readable)
        return true;
    // No texture cache on this platform: the camera's frames reach the GPU through the buffer.
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}

bool WebCamTexture::CanReadPixels() const
{
    if (!m_Capture)
    {
        ErrorString("Cannot get pixels when webcam is not running");
        return false;
    }
    if (!IsReadable())
    {
        ErrorString("Cannot get pixels when webcam is non-readable");
        return false;
    }
    return true;
}

namespace
{
// One BGRA buffer pixel as RGBA.
void ToRGBA(uint32_t pixel, uint8_t* rgba)
{
    // Read byte by byte in memory order, so the result does not depend on the processor's byte
    // order.
    const uint8_t* bgra = reinterpret_cast<const uint8_t*>(&pixel);
    rgba[0] = bgra[2];
    rgba[1] = bgra[1];
    rgba[2] = bgra[0];
    rgba[3] = bgra[3];
}
} // namespace

void WebCamTexture::GetPixel(int x, int y, uint8_t rgba[4]) const
{
    // Cleared before the checks, so a refused read leaves zeros rather than the caller's old
    // bytes.
    std::memset(rgba, 0, 4);
    if (!CanReadPixels() || !GetImageBuffer())
        return;
    // Outside the picture the nearest edge pixel answers.
    x = std::clamp(x, 0, GetVideoWidth() - 1);
    y = std::clamp(y, 0, GetVideoHeight() - 1);
    ToRGBA(GetImageBuffer()[size_t(y) * GetBufferWidth() + x], rgba);
}

bool WebCamTexture::GetPixels(int x, int y, int width, int height, uint8_t* rgba) const
{
    // An empty block succeeds before anything else is looked at, even with no capture and a null
    // destination.
    if (width <= 0 || height <= 0)
        return true;
    if (!CanReadPixels() || !GetImageBuffer())
        return false;
    // The sums are done in 64 bits, so a large x plus width cannot wrap round and pass as inside
    // the picture.
    if (x < 0 || y < 0 || x + int64_t(width) > GetVideoWidth() || y + int64_t(height) > GetVideoHeight())
    {
        ErrorString("Buffer is too small to get image data");
        return false;
    }
    // The result is packed with no gaps, while the buffer is stepped by its own width. For a full
    // 640-wide block and a 641-wide buffer, row 1 starts at buffer pixel 641 and at result byte
    // 2560.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            ToRGBA(GetImageBuffer()[size_t(y + row) * GetBufferWidth() + size_t(x + column)], rgba + (size_t(row) * width + column) * 4);
    return true;
}

bool WebCamTexture::GetPixels32(uint8_t* rgba, int count) const
{
    if (!CanReadPixels() || !GetImageBuffer())
        return false;
    // Multiplied in 64 bits so that the product cannot overflow before it is compared.
    if (int64_t(count) != int64_t(GetVideoWidth()) * GetVideoHeight())
    {
        ErrorStringMsg("Input color array length needs to match width * height, but %d != %d * %d", count, GetVideoWidth(),
                       GetVideoHeight());
        return false;
    }
    return GetPixels(0, 0, GetVideoWidth(), GetVideoHeight(), rgba);
}
