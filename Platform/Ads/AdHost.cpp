/*
 * Keeps the current host behind GetAdHost, answers what is available and what covers the game, and
 * plays the ad service's part for scripted input. An 'ad' line enters at DeliverScriptedAdEvent,
 * goes by its target to the newest banner or full-screen advertisement, and becomes a delegate
 * callback on it. RunAdDeferredCalls and IsPlayerPausedByBuiltinAdHost speak to the built-in host
 * even while another one is set.
 */
#include "Ads/AdHost.h"

#include "Ads/AdBanner.h"
#include "Ads/InterstitialAd.h"
#include "Application/DeferredCallQueue.h"
#include "Application/DeviceInfo.h"
#include "Application/PlatformHandles.h"
#include "Foundation/Logging/LogAssert.h"
#include "PlatformInput/ScriptedInput.h"

#include <utility>

const char* const kAdErrorDomain = "ADErrorDomain";

namespace
{
// The service's error code for "no advertisement to show".
const int kAdErrorInventoryUnavailable = 3;

// Reports idiom 0, so IsInterstitialAvailable answers false while this host is in place, whatever
// the system version.
class BuiltinAdHost : public AdHost
{
public:
    AdViewBounds GetRootViewBounds() const override { return {480.0f, 320.0f}; }
    void PerformOnMainRunLoop(std::function<void()> call) override { m_Calls.Push(std::move(call)); }
    void SetPlayerPaused(bool paused) override { m_Paused = paused; }
    int GetUserInterfaceIdiom() const override { return 0; }
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    std::string GetSystemVersion() const override { return ::GetSystemVersion(); }

    int RunCalls() { return m_Calls.RunTurn(); }
    bool IsPaused() const { return m_Paused; }

private:
    DeferredCallQueue m_Calls;
    bool m_Paused = false;
};

BuiltinAdHost gBuiltinHost;
// Never null: it starts at the built-in host and SetAdHost turns null back into that. The host is
// not owned, so one that is set must stay alive until it is replaced.
AdHost* gHost = &gBuiltinHost;

bool SystemAtLeast(const char* version)
{
    return CompareVersionStrings(GetAdHost().GetSystemVersion(), version) >= 0;
}

void WarnNothingFor(const ScriptedInputEvent& e, const char* what)
{
    WarningStringMsg("Scripted input line %d: %s", e.line, what);
}

// A failure of the service as the platform reports it.
PlatformError* MakeAdError(const std::string& description)
{
    // The caller owns the reference the error starts with and releases it after the callback.
    return PlatformError::Create(kAdErrorDomain, kAdErrorInventoryUnavailable, description.c_str(), nullptr);
}

void DeliverBannerEvent(const ScriptedInputEvent& e)
{
    OrbelADBanner* banner = GetNewestAdBanner();
    if (banner == nullptr)
    {
        WarnNothingFor(e, "there is no advertisement banner");
        return;
    }
    switch (e.element)
    {
    case ScriptedInputEvent::kAdClick:
    case ScriptedInputEvent::kAdClickLeave:
        // A click needs a loaded advertisement that is not open yet. A second click before 'done'
        // therefore gives a warning and starts no second action.
        if (banner->isActionRunning())
            WarnNothingFor(e, "the banner's advertisement is open already");
        else if (!banner->isBannerLoaded())
            WarnNothingFor(e, "the banner has no advertisement to open");
        else
            banner->bannerViewActionShouldBegin(e.element == ScriptedInputEvent::kAdClickLeave);
        break;
    case ScriptedInputEvent::kAdDone:
        if (!banner->isActionRunning())
            WarnNothingFor(e, "the banner's advertisement is not open");
        else
            banner->bannerViewActionDidFinish();
        break;
    case ScriptedInputEvent::kAdLoad:
        banner->bannerViewDidLoadAd();
        break;
    // 'fail' lands here. The parser refuses 'ad banner unload', so that line does not.
    default:
    {
        PlatformError* error = MakeAdError(e.text);
        banner->bannerViewDidFailToReceiveAd(*error);
        error->Release();
        break;
    }
    }
}

void DeliverInterstitialEvent(const ScriptedInputEvent& e)
{
    OrbelInterstitialAd* ad = GetNewestInterstitialAd();
    // An advertisement closed without auto-reload is still live but has no ad object, so even a
    // 'load' line only warns until a reload makes one.
    if (ad == nullptr || !ad->hasAdObject())
    {
        WarnNothingFor(e, "there is no full-screen advertisement");
        return;
    }
    // The callbacks drop a serial that is not the current one, so it is read from the
    // advertisement itself just before the call.
    const unsigned adObject = ad->currentAdSerial();
    switch (e.element)
    {
    case ScriptedInputEvent::kAdDone:
        if (!ad->isShowing())
            WarnNothingFor(e, "no full-screen advertisement is showing");
        else
            ad->interstitialAdActionDidFinish(adObject);
        break;
    // Unlike 'done', this needs no showing advertisement: one that is loaded and waiting is
    // dropped as well.
    case ScriptedInputEvent::kAdUnload:
        ad->interstitialAdDidUnload(adObject);
        break;
    case ScriptedInputEvent::kAdLoad:
        ad->interstitialAdDidLoad(adObject);
        break;
    case ScriptedInputEvent::kAdFail:
    {
        PlatformError* error = MakeAdError(e.text);
        ad->interstitialAdDidFail(adObject, *error);
        error->Release();
        break;
    }
    // The parser refuses 'ad interstitial click', so this catches events built in some other way.
    default:
        WarnNothingFor(e, "a full-screen advertisement cannot be clicked from the input file");
        break;
    }
}
} // namespace

void SetAdHost(AdHost* host)
{
    gHost = host ? host : &gBuiltinHost;
}

AdHost& GetAdHost()
{
    return *gHost;
}

int RunAdDeferredCalls()
{
    return gBuiltinHost.RunCalls();
}

bool IsPlayerPausedByBuiltinAdHost()
{
    return gBuiltinHost.IsPaused();
}

bool IsGameCoveredByAdvertisement()
{
    return IsAnyAdBannerCoveringTheGame() || IsAnyInterstitialAdShowing();
}

bool IsBannerTypeAvailable(int adType)
{
    if (adType == kBannerAdTypeBanner)
        return true;
    if (adType == kBannerAdTypeMediumRectangle)
        return SystemAtLeast("6.0");
    // Unknown types, negative ones included, are unavailable on every system version.
    return false;
}

bool IsInterstitialAvailable()
{
    return SystemAtLeast("4.3") && GetAdHost().GetUserInterfaceIdiom() == 1;
}

bool DeliverScriptedAdEvent(const ScriptedInputEvent& e)
{
    if (e.kind != ScriptedInputEvent::kAd)
        return false;
    if (e.adTarget == ScriptedInputEvent::kAdBanner)
        DeliverBannerEvent(e);
    else
        DeliverInterstitialEvent(e);
    // True means the line was an 'ad' line, even if all that came of it was a warning.
    return true;
}
