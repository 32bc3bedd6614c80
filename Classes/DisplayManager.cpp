/*
 * Keeps the list of screens and gets each frame of an external screen from the engine's main GL
 * context onto that screen. Scripts pass a handle, the address of a connection's screen record;
 * the lookup turns it back into a connection, and the view and surface are made at that point if
 * they are still missing. The main context draws into a layer object shared with the display's own
 * context, and presenting switches to that second context to show it. Code that switches contexts
 * has to end with the main one current, because the device's objects live there. Teardown runs
 * external displays first, main last.
 */
#include "DisplayManager.h"

#include "Camera/Camera.h"
#include "GLContext/GLContext.h"
#include "GameView/OrbelView.h"
#include "GameView/ScreenManagerIPhone.h"
#include "GfxDevice/DisplayInterface.h"
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/MovieFramesGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderSurface.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "ObjectModel/PlayerSettings.h"
#include "PlatformInput/PlatformEvents.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Null until the controller sets it. While it is null, createView leaves the main display without
// a view, and a later call tries again.
MainViewFactory gMainViewFactory = nullptr;

// Null both when the list is empty and when the main display has no context yet, so callers test
// one pointer for both cases.
GLContext* MainContext()
{
    DisplayConnection* main = DisplayManager::Shared().mainDisplay();
    return main ? main->surface.context : nullptr;
}

// The main display's context current again, its surface the engine's render target.
void ReturnToMainDisplay()
{
    DisplayConnection* main = DisplayManager::Shared().mainDisplay();
    if (!main || !main->surface.context)
        return;
    // The context has to be current before the framebuffer is bound, since a bind acts on
    // whichever context is current.
    MakeGLContextCurrent(main->surface.context);
    RenderIntoEngineFramebuffer(main->surface);
}

// The largest side a display's buffers may have on this device.
int MaxDisplaySide()
{
    // A layer may be a renderbuffer or a texture, so the smaller limit holds for both: with 4096
    // for render textures and 8192 for textures, 4096 is accepted and 4097 refused.
    return std::min(gGraphicsCaps.maxRenderTextureSize, gGraphicsCaps.maxTextureSize);
}

// The layer drawn over a display's back buffer at ES 2.0. The quad's helper samples the texture's
// first row at its top; a rendered layer's first row is its bottom, so the shader turns it over.
const char kLayerVertexShader[] =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_uv;\n"
    "varying vec2 v_uv;\n"
    "void main() { v_uv = vec2(a_uv.x, 1.0 - a_uv.y); gl_Position = vec4(a_position, 0.0, 1.0); }\n";
const char kLayerFragmentShader[] =
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_frame;\n"
    "void main() { gl_FragColor = texture2D(u_frame, v_uv); }\n";

// Takes a pointer to a member so that one helper reads different flags. With no settings object
// the answer is true, which gives the 32-bit colour and 24-bit depth choices.
bool PlayerSettingsFlag(bool PlayerSettings::*flag)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return !settings || settings->*flag;
}
} // namespace

void SetMainDisplayViewFactory(MainViewFactory factory)
{
    gMainViewFactory = factory;
}

// ---- one display

void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    // A view is made once; repeated calls change nothing, not even the window's visibility.
    if (view)
        return;
    if (screen.isMain)
        view = gMainViewFactory ? gMainViewFactory() : nullptr;
    else
    {
        // The view points into this same connection, so a connection must not be copied or moved
        // once it has one. The manager's list holds pointers for that reason among others.
        externalView.width = screen.width;
        externalView.height = screen.height;
        externalView.contentScale = screen.scale;
        view = &externalView;
    }
    (void)useForRendering;
    window.rootView = view;
    if (showRightAway && view)
        window.subviews.push_back(view);
    window.keyAndVisible = showRightAway;
}

bool DisplayConnection::createContext(GLContext* share, int apiLevel, bool inWindow, int width, int height)
{
    // An existing context is kept and is not made current here, whereas a newly made one is
    // current on return. Callers therefore switch to the context they need afterwards.
    if (surface.context)
        return true;
    GLContextSettings settings;
    settings.apiLevel = apiLevel;
    settings.window = inWindow;
    settings.width = width;
    settings.height = height;
    settings.share = share;
    settings.displayIndex = screen.displayIndex;
    surface.context = CreateGLContext(settings);
    if (!surface.context)
        return false;
    // The level is read back from the context rather than taken from the request, as it later
    // selects between the renderbuffer and the texture path.
    surface.apiLevel = GetGLContextAPILevel(surface.context);
    return MakeGLContextCurrent(surface.context);
}

// Safe to call again for a change of size or format: the context and GL names are reused, and the
// layer's storage is remade only when its own size or colour format differs. It needs a main
// context, a device and a view, and otherwise returns without a message.
void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    GLContext* main = MainContext();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!main || !device || !view)
        return;
    // Points become pixels here: a view of 1024x768 points at scale 2 gives a layer of 2048x1536.
    const unsigned screenW = unsigned(std::lround(float(view->width)) * view->contentScale);
    const unsigned screenH = unsigned(std::lround(float(view->height)) * view->contentScale);
    const int limit = MaxDisplaySide();
    if (screenW == 0 || screenH == 0 || int(screenW) > limit || int(screenH) > limit)
    {
        ErrorStringMsg("Display of %ux%u pixels is beyond this device's limit of %d", screenW, screenH, limit);
        return;
    }
    // The display's own context shares the main one's objects: its layer is shown from there.
    // Headless it shows nothing itself, so its own back buffer is the smallest there is.
    const bool inWindow = DisplayManager::Shared().IsWindow();
    if (!createContext(main, GetGLContextAPILevel(main), inWindow, inWindow ? int(screenW) : 1, inWindow ? int(screenH) : 1))
    {
        ErrorStringMsg("Display: no GL context sharing the main one could be made");
        MakeGLContextCurrent(main);
        return;
    }
    // Framebuffer objects are not shared between contexts, unlike textures and renderbuffers. The
    // ones generated below must belong to the main context, which is where the engine renders.
    MakeGLContextCurrent(main);

    OrbelRenderingSurface& s = surface;
    // Both comparisons need the previous values, so they come before the assignments that
    // overwrite them.
    const bool sizeChange = screenW != s.systemW || screenH != s.systemH;
    const bool colorChange = params.use32bitColor != s.use32bitColor;
    s.use32bitColor = params.use32bitColor;
    s.use24bitDepth = params.use24bitDepth;
    s.systemW = screenW;
    s.systemH = screenH;
    // The target is what the engine renders at, the system size what the screen shows. On a
    // 1920x1080 layer, a request for 1280x720 changes the target alone and leaves the layer's
    // storage as it was; -1 makes the two equal.
    s.targetW = params.renderW > 0 ? unsigned(params.renderW) : screenW;
    s.targetH = params.renderH > 0 ? unsigned(params.renderH) : screenH;
    s.msaaSamples = GetGLESExtensionFlags().multisample ? params.msaaSamples : 0;
    s.systemFBHasDepth = false;
    if (!s.systemFB || sizeChange || colorChange)
    {
        // The layer, of the screen's size, which the main context's framebuffer draws into and
        // the display's context shows: a colour renderbuffer it blits from at ES 3.0, a texture
        // it draws at ES 2.0 (both shared between the two contexts).
        if (!s.systemFB)
            glGenFramebuffers(1, &s.systemFB);
        glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
        if (s.apiLevel >= 3)
        {
            if (!s.systemColorRB)
                glGenRenderbuffers(1, &s.systemColorRB);
            glBindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB);
            glRenderbufferStorage(GL_RENDERBUFFER, s.use32bitColor ? GL_RGBA8 : GL_RGB565, GLsizei(screenW), GLsizei(screenH));
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.systemColorRB);
        }
        else
        {
            if (!layerTexture)
                glGenTextures(1, &layerTexture);
            glBindTexture(GL_TEXTURE_2D, layerTexture);
            if (s.use32bitColor)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(screenW), GLsizei(screenH), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(screenW), GLsizei(screenH), 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
            // Shown pixel for pixel; clamped and without mipmaps, as ES 2.0 wants of any size.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture, 0);
        }
        CheckGLError(__FILE__, __LINE__);
    }
    // Runs on each call, even when the layer was kept, because the target size or sample count may
    // have changed. It comes after the layer so that the surface already has its system
    // framebuffer.
    CreateRenderingSurface(s);
    RegisterRenderingSurface(s, *device, false);
    ReturnToMainDisplay();
}

// Records the wish and touches no GL state, so it may be called in the middle of a frame. Of two
// requests before one present, the later wins.
void DisplayConnection::requestRenderingResolution(float width, float height)
{
    requestedRenderingW = width;
    requestedRenderingH = height;
    needRecreateSurface = true;
}

// The main display presents its surface directly; an external one takes two contexts, the main to
// finish the layer and its own to show it. A pending size request is handled last, so the frame
// just rendered is still shown at the old size.
void DisplayConnection::present()
{
    if (!surface.context)
        return;
    DisplayConnection* main = DisplayManager::Shared().mainDisplay();
    if (main && main != this && !surface.systemFB)
        return;   // refused: nothing to show
    if (main && main != this)
    {
        // The layer is finished in the main context, where its objects were made.
        ScopedContextSwitch onMain(main->surface.context);
        PreparePresentRenderingSurface(surface, &main->surface);
        // Submits the layer's drawing commands before another context reads the shared object;
        // without it the display could show an unfinished layer.
        glFlush();
        // The display's own context shows the layer in its window; headless there is none.
        ScopedContextSwitch onDisplay(surface.context);
        if (!IsGLContextHeadless(surface.context))
            showLayer();
        PresentGLContext(surface.context);
    }
    else
        PresentRenderingSurface(surface);
    if (needRecreateSurface)
    {
        // Everything except the size is copied from the current surface, so a change of resolution
        // keeps its sample count and colour and depth formats.
        RenderingSurfaceParams params;
        params.msaaSamples = surface.msaaSamples;
        params.renderW = int(requestedRenderingW);
        params.renderH = int(requestedRenderingH);
        params.use32bitColor = surface.use32bitColor;
        params.use24bitDepth = surface.use24bitDepth;
        recreateSurface(params);
        // Cleared whether or not the surface could be remade, so a refused size is not tried again
        // at each present.
        needRecreateSurface = false;
        // Afterwards the fields hold the size in effect, not the one asked for.
        requestedRenderingW = float(surface.targetW);
        requestedRenderingH = float(surface.targetH);
    }
}

bool DisplayConnection::showLayer()
{
    DisplayConnection* main = DisplayManager::Shared().mainDisplay();
    if (!surface.context || !surface.systemFB || main == this)
        return false;
    ScopedContextSwitch onDisplay(surface.context);
    const unsigned backBuffer = GetGLContextBackBuffer(surface.context);
    const int width = GetGLContextWidth(surface.context), height = GetGLContextHeight(surface.context);
    if (surface.apiLevel >= 3)
    {
        if (!presentFB)
            glGenFramebuffers(1, &presentFB);
        // The layer's own framebuffer belongs to the main context and cannot be bound here. This
        // context uses a framebuffer of its own and attaches the shared renderbuffer, anew each
        // time, so that storage respecified by the main context is picked up.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, presentFB);
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.systemColorRB);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backBuffer);
        // Source and destination are whole surfaces, so differing sizes are scaled: a 1920x1080
        // layer on a 960x540 back buffer keeps one pixel of each 2x2 block. Equal sizes copy one
        // to one.
        glBlitFramebuffer(0, 0, GLint(surface.systemW), GLint(surface.systemH), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, backBuffer);
        CheckGLError(__FILE__, __LINE__);
        return true;
    }
    // The program is made once, in the display's context, and freed with it.
    if (!layerProgram)
        layerProgram = MakeMovieProgramGLES(kLayerVertexShader, kLayerFragmentShader);
    // A program that could not be made stays zero, so the next call tries to build it again.
    if (!layerProgram || !layerTexture)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer);
    const float black[4] = {0, 0, 0, 1};
    ClearMovieScreenGLES(width, height, black);
    DrawMovieFrameGLES(layerProgram, layerTexture, false, 0, 0, nullptr, 1.0f, 1.0f);
    CheckGLError(__FILE__, __LINE__);
    return true;
}

// Objects are deleted in the context that made them, so an external display needs two passes,
// first with the main context current and then with its own. Calling it on a display without a
// context does nothing.
void DisplayConnection::releaseSurface()
{
    if (!surface.context)
        return;
    GLContext* main = MainContext();
    if (main && main != surface.context)
    {
        // What the main context made, then the display's context with what it made (current,
        // so that it deletes its own buffers).
        MakeGLContextCurrent(main);
        // The device's records go before the GL objects behind them, and are skipped when the
        // device has already gone.
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            ReleaseRenderingSurfaceBuffers(surface, *device);
        DestroyRenderingSurface(surface);
        if (surface.systemFB)
            glDeleteFramebuffers(1, &surface.systemFB);
        if (surface.systemColorRB)
            glDeleteRenderbuffers(1, &surface.systemColorRB);
        if (layerTexture)
            glDeleteTextures(1, &layerTexture);
        MakeGLContextCurrent(surface.context);
        if (presentFB)
            glDeleteFramebuffers(1, &presentFB);
        if (layerProgram)
            glDeleteProgram(layerProgram);
        DestroyGLContext(surface.context);
        ReturnToMainDisplay();
    }
    else
    {
        // Reached for the main display itself, or when there is no main context to return to.
        // Device records are not dropped on this path; ReleaseDeviceSurfaces does that while the
        // device still exists.
        MakeGLContextCurrent(surface.context);
        DestroyRenderingSurface(surface);
        DestroyGLContext(surface.context);
    }
    // Needs the surface's values, so it precedes the reset below.
    ReleaseLastFrame(surface);
    surface = OrbelRenderingSurface();
    // Names of deleted objects must not survive: the creation code tests for zero to decide
    // whether to generate new ones.
    presentFB = layerTexture = layerProgram = 0;
}

// ---- the manager

DisplayManager& DisplayManager::Shared()
{
    // Built on the first call. The list holds raw pointers, so destroying the manager frees no
    // connection; Release has to be called for that.
    static DisplayManager manager;
    return manager;
}

namespace
{
// These adapt the const handles used here to the signatures of the interface table.
bool DisplaySystemExtent(void* screen, int* width, int* height) { return GetDisplaySystemSize(screen, width, height); }
bool DisplayRenderingBuffers(void* screen, void** color, void** depth) { return GetDisplayRenderingBuffers(screen, color, depth); }
bool DisplayRenderingResolution(void* screen, int width, int height) { return SetDisplayRenderingResolution(screen, width, height); }
const DisplayInterface kDisplayInterface = {&DisplaySystemExtent, &DisplayRenderingBuffers, &DisplayRenderingResolution};
} // namespace

void DisplayManager::Initialize(bool inWindow)
{
    // Makes a second call start from an empty list instead of adding the same screens twice.
    Release();
    m_Window = inWindow;
    for (const PlatformScreen& screen : QueryScreens(inWindow))
    {
        // Each connection is allocated separately, so the address of its screen record, which is
        // the scripts' handle, stays the same when the list grows. The first screen queried
        // becomes the main display by its position alone.
        DisplayConnection* connection = ORBEL_NEW(DisplayConnection, kMemManager)();
        connection->screen = screen;
        m_Displays.push_back(connection);
    }
    SetDisplayInterface(&kDisplayInterface);
    SetScreenConnectionObserver(this);
}

DisplayConnection* DisplayManager::display(const void* screen)
{
    // The handle is compared and never dereferenced, so a null or unknown one simply gives null.
    for (DisplayConnection* connection : m_Displays)
        if (&connection->screen == screen)
            return connection;
    return nullptr;
}

void DisplayManager::presentAllButMain()
{
    // Starts after the main display; with an empty list the loop does not run.
    for (std::size_t i = 1; i < m_Displays.size(); ++i)
        m_Displays[i]->present();
}

void DisplayManager::updateDisplayListInOrbel()
{
    // Queued before the checks below, so the event is sent even when scripts cannot be handed the
    // list.
    QueueDisplaysUpdatedEvent();
    const CommonScriptingClasses& common = GetScriptingHost().common;
    ScriptingClassPtr intPtr = common.Class(kCommonIntPtr);
    ScriptingMethodPtr recreate = common.Method(kCommonDisplayRecreateDisplayList);
    if (intPtr == nullptr || recreate == nullptr || !IsScriptingThreadAttached())
        return;
    ScriptingArrayPtr handles = ScriptingArrayNew(intPtr, displayCount());
    for (int i = 0; i < displayCount(); ++i)
    {
        const void* screen = &m_Displays[std::size_t(i)]->screen;
        // Copies the pointer itself, not the record it points to, into the managed array. Elements
        // follow the list's order, so element 0 is the main display.
        std::memcpy(ScriptingArrayElementAddress(handles, i, sizeof(void*)), &screen, sizeof(void*));
    }
    ScriptingInvocation invocation(recreate);
    invocation.Arguments().AddArray(handles);
    invocation.Invoke();
}

void DisplayManager::ScreenDidConnect(const PlatformScreen& screen)
{
    if (screen.width < 1 || screen.height < 1)
    {
        ErrorStringMsg("A screen of %dx%d points cannot be shown on", screen.width, screen.height);
        return;
    }
    DisplayConnection* connection = ORBEL_NEW(DisplayConnection, kMemManager)();
    connection->screen = screen;
    // Forced off whatever the platform reports, because createView would otherwise ask the
    // controller's factory for the main view. The view and surface are left until the display is
    // first used.
    connection->screen.isMain = false;
    m_Displays.push_back(connection);
    updateDisplayListInOrbel();
}

void DisplayManager::ScreenDidDisconnect(int displayIndex)
{
    // The screen of that window-system display, or the newest external one.
    auto found = m_Displays.end();
    // Begins at the second entry so the main display cannot be removed, and at the first when the
    // list is empty so as not to step past its end. Without a break the last match wins: with
    // main, A (1) and B (2), index -1 finds B and index 1 finds A.
    for (auto it = m_Displays.begin() + (m_Displays.empty() ? 0 : 1); it != m_Displays.end(); ++it)
        if (displayIndex < 0 || (*it)->screen.displayIndex == displayIndex)
            found = it;
    if (found == m_Displays.end())
    {
        WarningStringMsg("No external screen to disconnect");
        return;
    }
    DisplayConnection* connection = *found;
    // Cameras are moved off first, while the buffers they refer to still exist. The connection
    // then leaves the list before scripts receive the new handles, so they are not given one that
    // has been freed.
    if (connection->surface.systemFB)
        ReleaseDisplayFromCameras(connection->surface.orbelColorBuffer, connection->surface.orbelDepthBuffer);
    connection->releaseSurface();
    m_Displays.erase(found);
    ORBEL_DELETE(connection, kMemManager);
    updateDisplayListInOrbel();
}

void DisplayManager::ReleaseDeviceSurfaces(GfxDevice& device)
{
    // The device lives in the main display's context.
    DisplayConnection* main = mainDisplay();
    // The buffers of external displays were also made in this context, so one switch serves the
    // whole loop.
    if (!main || !MakeGLContextCurrent(main->surface.context))
        return;
    for (DisplayConnection* display : m_Displays)
        ReleaseRenderingSurfaceBuffers(display->surface, device);
}

void DisplayManager::Release()
{
    // Both are unhooked before anything is freed, so neither a screen notification nor an
    // interface call reaches a half-released list.
    SetScreenConnectionObserver(nullptr);
    SetDisplayInterface(nullptr);
    // External displays first: they go back to the main context when they are done.
    for (std::size_t i = m_Displays.size(); i-- > 0;)
    {
        // Releasing an external display looks up the main one through the list, so entries stay in
        // place until the loop ends and index 0 goes last.
        m_Displays[i]->releaseSurface();
        ORBEL_DELETE(m_Displays[i], kMemManager);
    }
    m_Displays.clear();
}

bool DisplayManager::IsWindow() const { return m_Window; }

// ---- what the Display script class reaches

void EnsureDisplayReady(DisplayConnection& display)
{
    if (!display.view)
        display.createView(true, true);
    // The layer's framebuffer marks a finished surface, so later calls skip this work, while a
    // display whose surface was refused is tried again on its next use. The main display's surface
    // is not built here.
    if (!display.screen.isMain && !display.surface.systemFB)
    {
        RenderingSurfaceParams params;
        params.msaaSamples = 0;
        params.renderW = -1;
        params.renderH = -1;
        params.use32bitColor = PlayerSettingsFlag(&PlayerSettings::use32BitDisplayBuffer);
        params.use24bitDepth = PlayerSettingsFlag(&PlayerSettings::use24BitDepthBuffer);
        display.recreateSurface(params);
    }
    ReturnToMainDisplay();
}

bool GetDisplaySystemSize(const void* screen, int* width, int* height)
{
    DisplayConnection* display = DisplayManager::Shared().display(screen);
    if (!display)
        return false;
    EnsureDisplayReady(*display);
    *width = int(display->surface.systemW);
    *height = int(display->surface.systemH);
    return true;
}

bool GetDisplayRenderingBuffers(const void* screen, void** color, void** depth)
{
    DisplayConnection* display = DisplayManager::Shared().display(screen);
    if (!display)
        return false;
    EnsureDisplayReady(*display);
    // The caller gets the surface's own pointers, not copies. ReleaseDisplayFromCameras compares
    // the same pointers when the display goes away.
    if (color)
        *color = display->surface.orbelColorBuffer;
    if (depth)
        *depth = display->surface.orbelDepthBuffer;
    return true;
}

bool SetDisplayRenderingResolution(const void* screen, int width, int height)
{
    DisplayManager& displays = DisplayManager::Shared();
    DisplayConnection* display = displays.display(screen);
    if (!display)
        return false;
    EnsureDisplayReady(*display);
    const int limit = MaxDisplaySide();
    // Checked after the display is made ready, so a refused size still leaves it with a view and
    // surface at its previous resolution.
    if (width < 1 || height < 1 || width > limit || height > limit)
    {
        ErrorStringMsg("Display rendering resolution %dx%d is outside 1 to %d", width, height, limit);
        return false;
    }
    if (display == displays.mainDisplay())
        RequestResolutionFromDisplay(unsigned(width), unsigned(height));
    else
        display->requestRenderingResolution(float(width), float(height));
    return true;
}

void ReleaseDisplayFromCameras(const void* colorSurface, const void* depthSurface)
{
    // The wait is a GL call, so it is skipped when the main display has no context.
    if (MainContext())
        glFinish();
    std::vector<int> cameras;
    Object::FindAllDerivedObjects(Camera::kClassID, &cameras, false);
    for (int instanceID : cameras)
    {
        // The search returns IDs, not pointers, so each is looked up again and one that no longer
        // resolves is passed over.
        Camera* camera = static_cast<Camera*>(FindObjectByInstanceID(instanceID));
        if (!camera)
            continue;
        // The null test keeps a null argument from matching a camera that has no such buffer. One
        // match, colour or depth, is enough to reset the camera.
        const bool color = colorSurface && camera->GetTargetColorBuffer(0) == colorSurface;
        const bool depth = depthSurface && camera->GetTargetDepthBuffer() == depthSurface;
        if (color || depth)
            camera->SetTargetTexture(PPtr<RenderTexture>());
    }
}
