/*
 * Routes display and life-cycle events to one process-wide render delegate. The free call
 * functions ask the delegate whether it has the event, and Perform then turns the event and its
 * integer argument into a virtual call. An array delegate overrides the handlers to send the same
 * event on to its members through the same RespondsTo and Perform pair. The argument carries a
 * pointer or an orientation in an intptr_t, so sender and Perform must agree on its meaning for
 * the event.
 */
#include "GameView/RenderPluginDelegate.h"

#include "Foundation/Logging/LogAssert.h"

namespace
{
// Shares ownership of the installed delegate; while it is empty, events are dropped.
std::shared_ptr<RenderPluginDelegate> gRenderDelegate;
}

// Undoes the registration made in mainDisplayInited, so that no pointer to a destroyed delegate
// stays registered.
RenderPluginDelegate::~RenderPluginDelegate()
{
    // Life-cycle registrations end with the delegate.
    NotificationCenter::Default().RemoveObserver(this);
}

void RenderPluginDelegate::mainDisplayInited(OrbelRenderingSurface* surface)
{
    mainDisplaySurface = surface;
    AddAppLifecycleObserver(this);
}

void RenderPluginDelegate::Perform(Event event, intptr_t argument)
{
    // An event is one bit here: a combined mask matches no case and runs nothing.
    switch (event)
    {
        case kMainDisplayInited: mainDisplayInited(reinterpret_cast<OrbelRenderingSurface*>(argument)); break;
        case kOnBeforeMainDisplaySurfaceRecreate:
            onBeforeMainDisplaySurfaceRecreate(reinterpret_cast<RenderingSurfaceParams*>(argument));
            break;
        case kOnAfterMainDisplaySurfaceRecreate: onAfterMainDisplaySurfaceRecreate(); break;
        case kOnOrientationChange: onOrientationChange(int(argument)); break;
        case kOnFrameResolved: onFrameResolved(); break;
        case kOnDidBecomeActive: onDidBecomeActive(); break;
        case kOnWillResignActive: onWillResignActive(); break;
        case kOnDidReceiveMemoryWarning: onDidReceiveMemoryWarning(); break;
        case kOnWillTerminate: onWillTerminate(); break;
    }
}

void RenderPluginArrayDelegate::callSelectorOnArray(Event event, intptr_t argument)
{
    // A copy: a member may change the array while the event is fanned out.
    const std::vector<std::shared_ptr<PlatformObject>> members = m_Delegates;
    for (const std::shared_ptr<PlatformObject>& member : members)
    {
        // The list holds the general object type, so the cast finds the render delegates. A null
        // member also gives null and is reported the same way.
        RenderPluginDelegate* d = dynamic_cast<RenderPluginDelegate*>(member.get());
        if (!d)
        {
            ErrorString("only render delegates can be added to RenderPluginArrayDelegate");
            continue;
        }
        // The array itself claims every event, so what a member lacks has to be filtered out here.
        if (d->RespondsTo(event))
            d->Perform(event, argument);
    }
}

void RenderPluginArrayDelegate::mainDisplayInited(OrbelRenderingSurface* surface)
{
    // The array keeps the surface and registers itself before its members hear of the display.
    RenderPluginDelegate::mainDisplayInited(surface);
    callSelectorOnArray(kMainDisplayInited, reinterpret_cast<intptr_t>(surface));
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    callSelectorOnArray(kOnBeforeMainDisplaySurfaceRecreate, reinterpret_cast<intptr_t>(params));
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate() { callSelectorOnArray(kOnAfterMainDisplaySurfaceRecreate); }
void RenderPluginArrayDelegate::onOrientationChange(int orientation) { callSelectorOnArray(kOnOrientationChange, orientation); }
void RenderPluginArrayDelegate::onFrameResolved() { callSelectorOnArray(kOnFrameResolved); }
void RenderPluginArrayDelegate::onDidBecomeActive() { callSelectorOnArray(kOnDidBecomeActive); }
void RenderPluginArrayDelegate::onWillResignActive() { callSelectorOnArray(kOnWillResignActive); }
void RenderPluginArrayDelegate::onDidReceiveMemoryWarning() { callSelectorOnArray(kOnDidReceiveMemoryWarning); }
void RenderPluginArrayDelegate::onWillTerminate() { callSelectorOnArray(kOnWillTerminate); }

void SetAppRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate)
{
    gRenderDelegate = std::move(delegate);
}

RenderPluginDelegate* GetAppRenderDelegate()
{
    // The pointer is borrowed: it does not keep the delegate alive across a later
    // SetAppRenderDelegate.
    return gRenderDelegate.get();
}

void CallRenderDelegate(RenderPluginDelegate::Event event)
{
    // A handler that takes a pointer would get null from this 0, so this form suits the events
    // without an argument.
    CallRenderDelegateWithArg(event, 0);
}

void CallRenderDelegateWithArg(RenderPluginDelegate::Event event, intptr_t argument)
{
    // Held for the call: a handler may replace the application's delegate.
    std::shared_ptr<RenderPluginDelegate> delegate = gRenderDelegate;
    if (delegate && delegate->RespondsTo(event))
        delegate->Perform(event, argument);
}
