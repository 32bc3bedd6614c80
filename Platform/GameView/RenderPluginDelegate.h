#pragma once

#include "Application/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OrbelRenderingSurface;
struct RenderingSurfaceParams;

// Native rendering plugins hear of the main display's GL surface through the application's
// render delegate: when it exists, before and after each rebuild (they may change the rebuild's
// parameters), when the content orientation changes and when a frame has been resolved. Every
// event but the first is optional: a delegate says which it has in RenderEvents.
class RenderPluginDelegate : public LifeCycleListener
{
public:
    enum Event : unsigned
    {
        kMainDisplayInited = 1u << 0,
        kOnBeforeMainDisplaySurfaceRecreate = 1u << 1,
        kOnAfterMainDisplaySurfaceRecreate = 1u << 2,
        kOnOrientationChange = 1u << 3,
        kOnFrameResolved = 1u << 4,
        // Sent only by plugins or a controller of their own; the app shell never sends them.
        kOnDidBecomeActive = 1u << 5,
        kOnWillResignActive = 1u << 6,
        kOnDidReceiveMemoryWarning = 1u << 7,
        kOnWillTerminate = 1u << 8
    };
    // The optional events this delegate has; mainDisplayInited is always there.
    virtual unsigned RenderEvents() const { return 0; }
    bool RespondsTo(Event event) const { return event == kMainDisplayInited || (RenderEvents() & event) != 0; }

    // Remembers the surface, then registers for the life-cycle notifications it has handlers for.
    virtual void mainDisplayInited(OrbelRenderingSurface* surface);
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onOrientationChange(int /*orientation 1..4*/) {}
    virtual void onFrameResolved() {}
    virtual void onDidBecomeActive() {}
    virtual void onWillResignActive() {}
    virtual void onDidReceiveMemoryWarning() {}
    virtual void onWillTerminate() {}

    // Runs the event's handler with its argument (a pointer, or the orientation as an integer).
    void Perform(Event event, intptr_t argument = 0);

    OrbelRenderingSurface* mainDisplaySurface = nullptr;

    ~RenderPluginDelegate() override;
};

// Fans every event out to a list of delegates, in order, skipping those without the event.
// Every member must be a render delegate: one that is not is reported when an event reaches it.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    unsigned RenderEvents() const override { return ~0u; }

    void mainDisplayInited(OrbelRenderingSurface* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onOrientationChange(int orientation) override;
    void onFrameResolved() override;
    void onDidBecomeActive() override;
    void onWillResignActive() override;
    void onDidReceiveMemoryWarning() override;
    void onWillTerminate() override;

    void callSelectorOnArray(Event event, intptr_t argument = 0);

    const std::vector<std::shared_ptr<PlatformObject>>& delegateArray() const { return m_Delegates; }
    void setDelegateArray(std::vector<std::shared_ptr<PlatformObject>> delegates) { m_Delegates = std::move(delegates); }

private:
    std::vector<std::shared_ptr<PlatformObject>> m_Delegates;
};

// The application controller's render delegate (null: none). The controller's renderDelegate
// property keeps it here so that the game view and the surface code reach it.
void SetAppRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate);
RenderPluginDelegate* GetAppRenderDelegate();

// Sends an event to the application's render delegate when it has one that answers the event.
void CallRenderDelegate(RenderPluginDelegate::Event event);
void CallRenderDelegateWithArg(RenderPluginDelegate::Event event, intptr_t argument);
