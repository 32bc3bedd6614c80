/*
 * Keeps the game view's size, content orientation and GL surface in step. A rotation passes
 * through willRotateTo, OrientView, layoutSubviews and didRotate in that order: layout raises
 * _recreateView when the size changed, and didRotate acts on it. Changed display settings are
 * instead found by recreateGLESSurfaceIfNeeded, and both paths end in recreateGLESSurface, which
 * clears the flag.
 */
#include "GameView/OrbelView.h"

#include "Keyboard/Keyboard.h"

#include "GameView/RenderPluginDelegate.h"
#include "GameView/ScreenManagerIPhone.h"

const char* const kOrbelViewWillRotate = "kOrbelViewWillRotate";
const char* const kOrbelViewDidRotate = "kOrbelViewDidRotate";

void OrbelView::initWithFrame(float width, float height, float scaleFactor)
{
    m_Bounds.width = width;
    m_Bounds.height = height;
    m_Scale = scaleFactor;
    SetMultiTouchEnabled(true);
    SetTouchGameView(&m_TouchView);
    onUpdateSurfaceSize(width, height);
}

void OrbelView::onUpdateSurfaceSize(float width, float height)
{
    _surfaceWidth = width;
    _surfaceHeight = height;
    m_TouchView.width = width;
    m_TouchView.height = height;
    // Points become whole pixels by truncation. Before the first rotation _curOrientation is 0,
    // which is reported as orientation 1.
    SetScreenSizeAndOrientation(unsigned(width * m_Scale), unsigned(height * m_Scale), ToEngineOrientation(_curOrientation));
}

void OrbelView::layoutSubviews()
{
    // Must come before onUpdateSurfaceSize, which overwrites the recorded size being compared.
    if (_surfaceWidth != m_Bounds.width || _surfaceHeight != m_Bounds.height)
        _recreateView = true;
    onUpdateSurfaceSize(m_Bounds.width, m_Bounds.height);
}

void OrbelView::willRotateTo(int orientation)
{
    // Stored first, so the render delegate and observers already see the new orientation, while
    // the bounds still have the old size.
    _curOrientation = orientation;
    CallRenderDelegateWithArg(RenderPluginDelegate::kOnOrientationChange, orientation);
    NotificationCenter::Default().Post(kOrbelViewWillRotate, this);
}

void OrbelView::didRotate()
{
    // A half turn keeps the size, so it normally skips the rebuild and the extra loop step but
    // still posts the notification.
    if (_recreateView)
    {
        recreateGLESSurface();
        m_Host.RunPlayerLoopStep();
    }
    NotificationCenter::Default().Post(kOrbelViewDidRotate, this);
}

void OrbelView::recreateGLESSurfaceIfNeeded()
{
    int requestedW = 0, requestedH = 0, systemW = 0, systemH = 0;
    GetRequestedRenderingSize(&requestedW, &requestedH);
    GetSystemScreenSize(&systemW, &systemH);
    const int samples = m_Host.GetDesiredMSAASampleCount();
    const MainSurfaceFacts s = m_Host.GetMainSurface();
    // Sample counts matter only if multisampling is available; otherwise a desired count the
    // surface cannot reach would force a rebuild on every call.
    const bool same = s.use32bitColor == m_Host.GetUse32BitDisplayBuffer() && s.use24bitDepth == m_Host.GetUse24BitDepthBuffer() &&
                      int(s.targetW) == requestedW && int(s.targetH) == requestedH && int(s.systemW) == systemW &&
                      int(s.systemH) == systemH && (!s.multisampleAvailable || s.msaaSamples == samples) && !_recreateView;
    if (!same)
        recreateGLESSurface();
}

void OrbelView::recreateGLESSurface()
{
    if (m_Host.IsGraphicsReady())
    {
        RenderingSurfaceParams params;
        params.msaaSamples = m_Host.GetDesiredMSAASampleCount();
        GetRequestedRenderingSize(&params.renderW, &params.renderH);
        params.use32bitColor = m_Host.GetUse32BitDisplayBuffer();
        params.use24bitDepth = m_Host.GetUse24BitDepthBuffer();
        params.useVideoTextureCache = false;
        // A render plugin may change the parameters before they are used.
        CallRenderDelegateWithArg(RenderPluginDelegate::kOnBeforeMainDisplaySurfaceRecreate, reinterpret_cast<intptr_t>(&params));
        m_Host.RecreateMainSurface(params);
        // Read again after the rebuild, so the engine gets the size the surface really has, not
        // the one requested.
        const MainSurfaceFacts s = m_Host.GetMainSurface();
        SetCurrentRenderingSize(int(s.targetW), int(s.targetH));
        CallRenderDelegate(RenderPluginDelegate::kOnAfterMainDisplaySurfaceRecreate);
        if (m_Host.IsStarted())
            m_Host.RunUnpresentedStep();
    }
    _recreateView = false;
}

void OrbelView::touchesChanged(const PlatformTouch* changed, int changedCount, const void* const* all, int allCount)
{
    ProcessTouches(changed, changedCount, all, allCount);
}

void OrbelView::orientOrbel(int orientation)
{
    if (m_Host.IsStarted())
        m_Host.FinishRendering();
    KeyboardDelegate::StartReorientation();
    onForcedOrientation(orientation);
    KeyboardDelegate::FinishReorientation();
}

// Turning a 320 by 480 view from portrait to orientation 3 makes the bounds 480 by 320;
// layoutSubviews notices the difference and didRotate rebuilds the surface.
void OrbelView::onForcedOrientation(int orientation)
{
    willRotateTo(orientation);
    OrientView(m_Bounds, orientation);
    layoutSubviews();
    didRotate();
}

void OrbelView::applyRequestedOrientation()
{
    const int requested = GetRequestedOrientation();
    // The comparison makes repeated calls harmless once the content has turned.
    if (requested != kAutoRotation && requested != contentOrientation())
        orientOrbel(requested);
}

void OrbelView::followDeviceOrientation(int device)
{
    if (GetRequestedOrientation() != kAutoRotation || device < kPortrait || device > kLandscapeRight)
        return;
    // Orientation 3 tests mask bit 1 << 2, which is 4.
    if (device != contentOrientation() && IsOrientationEnabled(1 << (device - 1)))
        orientOrbel(device);
}
