#pragma once

#include "Application/Screen.h"
#include "RenderingSurface.h"

#include <cstddef>
#include <vector>

class GLContext;
class GfxDevice;
struct RenderingSurfaceParams;

// One screen the game can draw on: its window and view, and the view's GL surface. The main
// display's surface is built by the graphics start and the game view; an external display's
// is made on first use, in a context sharing the main one, and the engine renders into it from
// the main context (its framebuffers live there, its colour buffer is the layer it shows).
struct DisplayConnection
{
    PlatformScreen screen;
    PlatformWindow window;
    PlatformView* view = nullptr;
    PlatformView externalView;   // the view of an external screen
    OrbelRenderingSurface surface;
    // A rendering size asked for by scripts (external displays), applied after the next present.
    float requestedRenderingW = -1, requestedRenderingH = -1;
    bool needRecreateSurface = false;
    // In a window: the framebuffer of the display's own context that reads the layer when it is
    // shown (ES 3.0, a blit).
    unsigned presentFB = 0;
    // At ES 2.0, which has no blits, the layer is a texture the display's own context draws with
    // this program.
    unsigned layerTexture = 0;
    unsigned layerProgram = 0;

    // Creates the view (the main display's through the controller) and optionally shows it.
    void createView(bool useForRendering, bool showRightAway);
    // The display's GL context (a share context for external displays); false when none could be made.
    bool createContext(GLContext* share, int apiLevel, bool window, int width, int height);
    // An external display's surface at the rendering size of the parameters (-1: the layer's).
    void recreateSurface(const RenderingSurfaceParams& params);
    void requestRenderingResolution(float width, float height);
    void present();
    // Shows the finished layer in the display's own back buffer, over its whole size: blitted at
    // ES 3.0, drawn as a textured quad at ES 2.0. The present does this in a window; headless it
    // shows nothing (tests resize the context and call it). False when there is no layer or the
    // drawing could not be made.
    bool showLayer();
    // Frees the surface's GL objects, its device records and its context.
    void releaseSurface();
};

// Every screen: the main one first, always; external ones as they connect.
class DisplayManager : public ScreenConnectionObserver
{
public:
    static DisplayManager& Shared();
    // The screens there are now; listens for screens connecting and disconnecting.
    void Initialize(bool window);
    DisplayConnection* mainDisplay() { return m_Displays.empty() ? nullptr : m_Displays[0]; }
    // The connection of a platform screen handle (the address of its screen record), or null.
    DisplayConnection* display(const void* screen);
    bool displayAvailable(const void* screen) { return display(screen) != nullptr; }
    int displayCount() const { return int(m_Displays.size()); }
    DisplayConnection* displayAt(int index) { return index >= 0 && index < displayCount() ? m_Displays[std::size_t(index)] : nullptr; }
    void presentAllButMain();
    // Hands scripts the handles of every screen, the main one first, and queues the
    // displays-updated event for the next frame.
    void updateDisplayListInOrbel();

    void ScreenDidConnect(const PlatformScreen& screen) override;
    void ScreenDidDisconnect(int displayIndex) override;

    // The device's records of every display's buffers, before the device goes.
    void ReleaseDeviceSurfaces(GfxDevice& device);
    void Release();
    // Whether the player runs in a window (external displays get windows of their own).
    bool IsWindow() const;

private:
    std::vector<DisplayConnection*> m_Displays;
    bool m_Window = false;
};

// The main display's view comes from the application controller.
typedef PlatformView* (*MainViewFactory)();
void SetMainDisplayViewFactory(MainViewFactory factory);

// Gives an external display its view and surface when it has none yet, then makes the main
// display's context current and its surface the render target again.
void EnsureDisplayReady(DisplayConnection& display);
// The layer's pixel size; false for an unknown screen.
bool GetDisplaySystemSize(const void* screen, int* width, int* height);
// The device surfaces the display's engine framebuffer is (either pointer may be null).
bool GetDisplayRenderingBuffers(const void* screen, void** color, void** depth);
// The main display requests the size from the screen manager, others after their next present.
// A size below 1 or beyond the device's render texture size is refused with an error.
bool SetDisplayRenderingResolution(const void* screen, int width, int height);
// Waits for the GPU, then every camera rendering into the colour or depth surface renders to
// the main display again.
void ReleaseDisplayFromCameras(const void* colorSurface, const void* depthSurface);
