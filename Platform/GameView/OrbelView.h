#pragma once

#include "GameView/Orientation.h"
#include "PlatformInput/TouchInput.h"

// Posted with the game view as sender: before a rotation (after the view took the new content
// orientation) and after it (after the surface followed the new size).
extern const char* const kOrbelViewWillRotate;
extern const char* const kOrbelViewDidRotate;

// The parameters of a rebuild of the main display's GL surface.
struct RenderingSurfaceParams
{
    int msaaSamples = 0;
    int renderW = 0; // pixels
    int renderH = 0;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    bool useVideoTextureCache = false;
};

// What the game view needs to know about the main display's surface.
struct MainSurfaceFacts
{
    bool use32bitColor = true;
    bool use24bitDepth = true;
    unsigned targetW = 0, targetH = 0;
    unsigned systemW = 0, systemH = 0;
    int msaaSamples = 0;
    bool multisampleAvailable = false;
};

// The app shell's side of the game view: its flags, settings and the surface itself.
class OrbelViewHost
{
public:
    virtual bool IsGraphicsReady() const = 0;
    virtual bool IsStarted() const = 0;
    virtual int GetDesiredMSAASampleCount() const = 0;
    virtual bool GetUse32BitDisplayBuffer() const = 0;
    virtual bool GetUse24BitDepthBuffer() const = 0;
    virtual MainSurfaceFacts GetMainSurface() const = 0;
    // Rebuilds the main surface's buffers and makes it the engine's render target.
    virtual void RecreateMainSurface(const RenderingSurfaceParams& params) = 0;
    // One loop step whose frame is drawn but not shown, then waits for the GPU.
    virtual void RunUnpresentedStep() = 0;
    // One ordinary loop step.
    virtual void RunPlayerLoopStep() = 0;
    // Waits until all submitted GL work has finished (before the layer changes).
    virtual void FinishRendering() = 0;

protected:
    ~OrbelViewHost() = default;
};

// The full-screen game view: tracks its size and the content orientation, tells the screen
// manager, rebuilds the GL surface when the size or the requested rendering size changed, and
// forwards touches to the touch slots.
class OrbelView
{
public:
    explicit OrbelView(OrbelViewHost& host) : m_Host(host) {}

    // Bounds in points and the scale from points to pixels; enables multiple touch.
    void initWithFrame(float width, float height, float scaleFactor);
    void onUpdateSurfaceSize(float width, float height);
    void layoutSubviews();
    void willRotateTo(int orientation);
    void didRotate();
    int contentOrientation() const { return _curOrientation; }
    void recreateGLESSurfaceIfNeeded();
    void recreateGLESSurface();

    // The platform's touch handlers: changed touches and every touch of the event.
    void touchesChanged(const PlatformTouch* changed, int changedCount, const void* const* all, int allCount);

    // The controller's orientation steps: a forced orientation applied to the view hierarchy
    // (this view is the root view), and the frame driver's check of the requested orientation.
    void orientOrbel(int orientation);
    void onForcedOrientation(int orientation);
    void applyRequestedOrientation();
    // While auto-rotating: turns the content to the device's orientation (1..4) when enabled.
    void followDeviceOrientation(int deviceOrientation);

    OrientableView& bounds() { return m_Bounds; }
    const TouchView& touchView() const { return m_TouchView; }
    float contentScaleFactor() const { return m_Scale; }
    bool needsRecreate() const { return _recreateView; }
    int PixelWidth() const { return int(m_Bounds.width * m_Scale); }
    int PixelHeight() const { return int(m_Bounds.height * m_Scale); }

private:
    OrbelViewHost& m_Host;
    OrientableView m_Bounds;
    TouchView m_TouchView = {0, 0};
    float m_Scale = 1.0f;
    float _surfaceWidth = 0, _surfaceHeight = 0;
    int _curOrientation = 0;
    bool _recreateView = false;
};
