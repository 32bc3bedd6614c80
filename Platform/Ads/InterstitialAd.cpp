/*
 * Takes a full-screen advertisement from creation through loading and showing to its end. Deferred
 * loads carry serial numbers instead of pointers: the owner is looked up by its serial when the
 * call runs, and the callback compares the ad object's serial with the current one. A load for a
 * destroyed owner or a replaced ad object thus falls away. show pauses the player and adWentAway
 * resumes it, with m_Showing keeping the two in pairs.
 */
#include "Ads/InterstitialAd.h"

#include "Ads/AdHost.h"
#include "Application/PlatformHandles.h"
#include "Foundation/Logging/LogAssert.h"
#include "PlatformInput/PlatformEvents.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<OrbelInterstitialAd*> gLiveInterstitials; // creation order
unsigned gNextInterstitialSerial = 1;
// Counts across all owners and starts at 1, because 0 in m_AdSerial means there is no ad object.
unsigned gNextAdObjectSerial = 1;

OrbelInterstitialAd* FindInterstitial(unsigned serial)
{
    for (OrbelInterstitialAd* ad : gLiveInterstitials)
        if (ad->serial() == serial)
            return ad;
    return nullptr;
}
} // namespace

OrbelInterstitialAd::OrbelInterstitialAd(bool autoReload) : m_AutoReload(autoReload)
{
    // Must be set before makeAdObject, which copies it into the deferred call; with 0 the lookup
    // would find no owner.
    m_Serial = gNextInterstitialSerial++;
    gLiveInterstitials.push_back(this);
    makeAdObject();
}

OrbelInterstitialAd::~OrbelInterstitialAd()
{
    // A shown advertisement goes with its owner: the player is not left paused.
    adWentAway();
    unloadAD();
    // From here on a load still queued for this serial finds no owner, and handle checks refuse
    // the address.
    gLiveInterstitials.erase(std::remove(gLiveInterstitials.begin(), gLiveInterstitials.end(), this), gLiveInterstitials.end());
}

bool OrbelInterstitialAd::show()
{
    // A repeated show succeeds without a second pause, so one resume is enough later.
    if (m_Showing)
        return true;
    if (!hasAdObject() || !m_Loaded)
    {
        WarningString(hasAdObject() ? "ADInterstitialAd: the advertisement has not loaded yet; nothing is shown"
                                    : "ADInterstitialAd: there is no advertisement to show; reload it first");
        return false;
    }
    GetAdHost().SetPlayerPaused(true);
    m_Showing = true;
    ConsolePrintf("ADInterstitialAd: showing a full-screen advertisement over the %.0f x %.0f view\n",
                  GetAdHost().GetRootViewBounds().width, GetAdHost().GetRootViewBounds().height);
    return true;
}

void OrbelInterstitialAd::unloadAD()
{
    // m_Showing is left alone. The callbacks and the destructor call adWentAway first, while there
    // is still something to close.
    m_AdSerial = 0;
    m_Loaded = false;
}

void OrbelInterstitialAd::reloadAD()
{
    unloadAD();
    makeAdObject();
}

void OrbelInterstitialAd::makeAdObject()
{
    m_AdSerial = gNextAdObjectSerial++;
    m_Loaded = false;
    const unsigned owner = m_Serial, adObject = m_AdSerial;
    // If object 1 is reloaded before its load ran, object 2 is current: the call for 1 is dropped
    // and the call for 2 marks it loaded.
    GetAdHost().PerformOnMainRunLoop([owner, adObject] {
        if (OrbelInterstitialAd* ad = FindInterstitial(owner))
            ad->interstitialAdDidLoad(adObject);
    });
}

void OrbelInterstitialAd::adWentAway()
{
    if (!m_Showing)
        return;
    // Cleared before the host is called, so the game no longer counts as covered by this
    // advertisement when the player resumes.
    m_Showing = false;
    GetAdHost().UpdateOrientationFromRootController();
    GetAdHost().SetPlayerPaused(false);
}

void OrbelInterstitialAd::interstitialAdDidLoad(unsigned adSerial)
{
    if (adSerial == 0 || adSerial != m_AdSerial)
        return;
    m_Loaded = true;
    QueueInterstitialWasLoadedEvent();
}

void OrbelInterstitialAd::interstitialAdDidFail(unsigned adSerial, const PlatformError& error)
{
    if (adSerial == 0 || adSerial != m_AdSerial)
        return;
    // The description can be null, which must not reach %s.
    const char* description = error.GetLocalizedDescription();
    ConsolePrintf("ADInterstitialAd error: %s\n", description ? description : "");
    // A failing ad object on screen is gone too.
    adWentAway();
    // m_AutoReload is not asked: a failure gets a new ad object either way.
    reloadAD();
}

void OrbelInterstitialAd::interstitialAdDidUnload(unsigned adSerial)
{
    interstitialAdActionDidFinish(adSerial);
}

void OrbelInterstitialAd::interstitialAdActionDidFinish(unsigned adSerial)
{
    if (adSerial == 0 || adSerial != m_AdSerial)
        return;
    adWentAway();
    if (m_AutoReload)
        reloadAD();
    else
        unloadAD();
}

bool IsAnyInterstitialAdShowing()
{
    for (const OrbelInterstitialAd* ad : gLiveInterstitials)
        if (ad->isShowing())
            return true;
    return false;
}

OrbelInterstitialAd* GetNewestInterstitialAd()
{
    return gLiveInterstitials.empty() ? nullptr : gLiveInterstitials.back();
}

bool IsLiveInterstitialAd(const OrbelInterstitialAd* ad)
{
    // Compares addresses and reads nothing through the pointer, so a stale or foreign one can be
    // asked about.
    return std::find(gLiveInterstitials.begin(), gLiveInterstitials.end(), ad) != gLiveInterstitials.end();
}
