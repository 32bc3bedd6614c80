#pragma once
// A texture showing a camera: Play opens the camera (its capture), each new frame is copied,
// bottom row first, into the image buffer and uploaded; the first frame, and any frame of
// another size, sizes the picture. There is no texture cache on this platform, so the texture is
// always readable.
#include "VideoTextures/BaseVideoTexture.h"

#include <memory>
#include <string>
#include <vector>

class CameraCapture;
struct CameraFrame;

struct WebCamDeviceDescription
{
    std::string name;
    bool frontFacing = false;
};

// The cameras, names made unique (" 1", " 2", ... appended while a name is taken). Logs why
// when there is no camera class at all (never here).
std::vector<WebCamDeviceDescription> EnumerateWebCamDevices();
// The index of the first camera of that name (the empty name: the first camera), or -1 (logged).
int FindWebCamDeviceIndex(const std::string& name);
// The rotation a picture needs for the screen orientation (1 portrait, 2 upside down, 3
// landscape left, 4 landscape right).
int WebCamRotationAngle(int orientation, bool frontFacing);

class WebCamTexture : public BaseVideoTexture
{
    ORBEL_CLASS(WebCamTexture, Texture, 158)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    int GetVideoFormat() const override { return 14; }
    bool CanSetVideoReadable(bool readable) override;
    bool IsCaptureCreated() const { return m_Capture != nullptr; }

    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    // The stored name, else the first camera's, else "no camera available.".
    std::string GetDevice() const;

    // Pixel reads of the image buffer (rows bottom-up, as the engine's textures); each refuses,
    // logged, while no capture runs or the texture is not readable.
    bool CanReadPixels() const;
    // Channels 0..255 as RGBA; zeros when refused.
    void GetPixel(int x, int y, uint8_t rgba[4]) const;
    // RGBA of a block, row by row; false when refused or the block leaves the picture.
    bool GetPixels(int x, int y, int width, int height, uint8_t* rgba) const;
    // The whole picture as RGBA32 into `count` pixels; false (logged) when refused or the count
    // is not width * height.
    bool GetPixels32(uint8_t* rgba, int count) const;

    // Shows one camera frame: a frame of another size than the picture's sizes it again (the
    // buffer would be too small otherwise), then it is copied in, bottom row first, and uploaded.
    void ShowFrame(const CameraFrame& frame);

    // Test hook: the capture behind the texture (null when none).
    CameraCapture* GetCaptureForTests() const { return m_Capture.get(); }

private:
    void CreateWebCamCapture();
    void CopyFrameFlipped(const CameraFrame& frame);

    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    std::string m_DeviceName;
    bool m_IsCreated = false;
    std::unique_ptr<CameraCapture> m_Capture;
    std::unique_ptr<CameraFrame> m_Frame; // the frame last taken from the capture
};

ORBEL_DECLARE_CLASS_ENTRY(WebCamTexture);
