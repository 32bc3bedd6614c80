#pragma once
// The advertisement layer of our own that stands in for the platform's ad service: banner views
// laid over the game's root view and full-screen advertisements presented from the root view
// controller. Nothing is fetched: a banner or full-screen ad object "loads" its advertisement on
// the next turn of the main run loop, and what a user would do with an advertisement (open it,
// come back, a failure of the service, the full-screen ad closing) arrives as 'ad' lines of the
// scripted input file. What would be shown is logged. Main thread only.
#include <functional>
#include <string>

struct ScriptedInputEvent;

// The root view's bounds in points.
struct AdViewBounds
{
    float width = 0, height = 0;
};

// What the advertisements need of the app shell.
class AdHost
{
public:
    virtual AdViewBounds GetRootViewBounds() const = 0;
    // Runs the call on a later turn of the main run loop.
    virtual void PerformOnMainRunLoop(std::function<void()> call) = 0;
    // Pauses (true) or resumes (false) the player while an advertisement covers the game.
    virtual void SetPlayerPaused(bool paused) = 0;
    // After an advertisement went away: the root view controller's orientation is applied again.
    virtual void UpdateOrientationFromRootController() {}
    // The device's user-interface idiom: 0 phone, 1 pad; -1 when the device object has none.
    virtual int GetUserInterfaceIdiom() const = 0;
    // The system version the availability of the ad kinds is judged by.
    virtual std::string GetSystemVersion() const = 0;

protected:
    ~AdHost() = default;
};

// Null restores the built-in host: a 480 x 320 phone view, the machine's system version, the
// player's pause state only recorded (IsPlayerPausedByBuiltinAdHost), deferred calls kept until
// RunAdDeferredCalls.
void SetAdHost(AdHost* host);
AdHost& GetAdHost();
// Runs the built-in host's deferred calls (those queued meanwhile wait for the next call);
// answers how many ran.
int RunAdDeferredCalls();
bool IsPlayerPausedByBuiltinAdHost();

// Whether an advertisement the layer shows covers the game (an opened banner advertisement that
// paused the player, a shown full-screen advertisement).
bool IsGameCoveredByAdvertisement();

// Ad types.
enum
{
    kBannerAdTypeBanner = 0,
    kBannerAdTypeMediumRectangle = 1
};

// Whether the platform can make banners of the type: 0 always, 1 from system version 6.0 on.
bool IsBannerTypeAvailable(int adType);
// Full-screen advertisements: from system version 4.3 on, on the pad idiom only.
bool IsInterstitialAvailable();

// An 'ad' line of the scripted input file, acting on the newest banner or full-screen
// advertisement: a line for one that does not exist (or is in no state for it) is a warning.
// Answers whether the event was an 'ad' line.
//   ad banner click [leave]       the user opens the banner's advertisement (inside the application,
//                                 or leaving it)
//   ad banner done                the user comes back from it
//   ad banner load                another advertisement arrives
//   ad banner fail <description>  the service has no advertisement
//   ad interstitial done|unload   the shown advertisement is closed, or the service unloads it
//   ad interstitial load          (another) advertisement arrives
//   ad interstitial fail <description>
bool DeliverScriptedAdEvent(const ScriptedInputEvent& event);

// The error domain of the service's failures.
extern const char* const kAdErrorDomain;
