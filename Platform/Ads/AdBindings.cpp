/*
 * Turns the flat calls of scripts into method calls on banners and full-screen advertisements. A
 * handle coming in is first looked up among the live objects by LiveBanner or LiveInterstitial,
 * and a null result makes the call do nothing or answer false or zeros. The create calls hand out
 * the object's own address as the handle and the destroy calls delete it, so the script side owns
 * the object in between. The OrbelNS entry points have no such list to ask: they take a non-null
 * pointer to be a RetainedPlatformObject and find its kind by dynamic_cast.
 */
#include "Ads/AdBindings.h"

#include "Ads/AdBanner.h"
#include "Ads/AdHost.h"
#include "Ads/InterstitialAd.h"
#include "Application/PlatformHandles.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

namespace
{
// The live object a handle of scripts names; null for null, and for anything else after an error.
template <class T> T* LiveHandle(void* handle, bool (*isLive)(const T*), const char* notLive)
{
    // The cast only relabels the address. isLive must look it up before a method is called on it,
    // because the object may have been deleted.
    T* object = static_cast<T*>(handle);
    if (object != nullptr && !isLive(object))
    {
        ErrorString(notLive);
        return nullptr;
    }
    return object;
}

OrbelADBanner* LiveBanner(void* handle)
{
    return LiveHandle<OrbelADBanner>(handle, &IsLiveAdBanner, "ADBannerView: the banner handle is not a live banner");
}

OrbelInterstitialAd* LiveInterstitial(void* handle)
{
    return LiveHandle<OrbelInterstitialAd>(handle, &IsLiveInterstitialAd,
                                           "ADInterstitialAd: the handle is not a live full-screen advertisement");
}

const PlatformError* AsError(void* object)
{
    // dynamic_cast needs a class with virtual functions to start from, hence the step through
    // RetainedPlatformObject. An object of another class, such as a notification, comes out null.
    return dynamic_cast<const PlatformError*>(static_cast<RetainedPlatformObject*>(object));
}
} // namespace

void* ADBannerView_CreateBanner(int adType, int layout)
{
    // The constructor takes the layout first, the reverse of this function's order. Both are ints,
    // so the compiler would accept a swap.
    return ORBEL_NEW(OrbelADBanner, kMemDefault)(layout, adType);
}

void ADBannerView_ShowBanner(void* banner, bool show)
{
    if (OrbelADBanner* live = LiveBanner(banner))
        live->showBanner(show);
}

void ADBannerView_MoveBanner(void* banner, Vector2f* fraction)
{
    if (OrbelADBanner* live = LiveBanner(banner))
        live->moveBanner(*fraction);
}

void ADBannerView_LayoutBanner(void* banner, int layout)
{
    if (OrbelADBanner* live = LiveBanner(banner))
        live->layoutBanner(layout);
}

bool ADBannerView_BannerTypeAvailable(int adType)
{
    return IsBannerTypeAvailable(adType);
}

void ADBannerView_BannerPosition(void* banner, Vector2f* fraction)
{
    // The result is written in every case, so the caller does not read back an unset vector when
    // the handle is refused.
    OrbelADBanner* live = LiveBanner(banner);
    *fraction = live ? live->positionFraction() : Vector2f{0, 0};
}

void ADBannerView_BannerSize(void* banner, Vector2f* fraction)
{
    OrbelADBanner* live = LiveBanner(banner);
    *fraction = live ? live->sizeFraction() : Vector2f{0, 0};
}

bool ADBannerView_BannerAdLoaded(void* banner)
{
    OrbelADBanner* live = LiveBanner(banner);
    return live && live->isBannerLoaded();
}

bool ADBannerView_BannerAdVisible(void* banner)
{
    OrbelADBanner* live = LiveBanner(banner);
    return live && live->adVisible();
}

void ADBannerView_DestroyBanner(void* banner)
{
    // Destroying ends the handle's life: a repeated destroy is refused by LiveBanner instead of
    // deleting twice.
    if (OrbelADBanner* live = LiveBanner(banner))
        ORBEL_DELETE(live, kMemDefault);
}

void* ADInterstitialAd_CreateInterstitial(bool autoReload)
{
    // The constructor makes an ad object without asking about availability, so the check has to
    // come first.
    if (!IsInterstitialAvailable())
    {
        ConsolePrintf("ADInterstitialAd is not available.\n");
        return nullptr;
    }
    return ORBEL_NEW(OrbelInterstitialAd, kMemDefault)(autoReload);
}

void ADInterstitialAd_ShowInterstitial(void* ad)
{
    if (OrbelInterstitialAd* live = LiveInterstitial(ad))
        live->show();
}

void ADInterstitialAd_ReloadInterstitial(void* ad)
{
    if (OrbelInterstitialAd* live = LiveInterstitial(ad))
        live->reloadAD();
}

bool ADInterstitialAd_InterstitialAdLoaded(void* ad)
{
    OrbelInterstitialAd* live = LiveInterstitial(ad);
    return live && live->isLoaded();
}

bool ADInterstitialAd_InterstitialAvailable()
{
    return IsInterstitialAvailable();
}

void ADInterstitialAd_DestroyInterstitial(void* ad)
{
    if (OrbelInterstitialAd* live = LiveInterstitial(ad))
        ORBEL_DELETE(live, kMemDefault);
}

void* OrbelNSObject_RetainObject(void* object)
{
    if (object != nullptr)
        static_cast<RetainedPlatformObject*>(object)->Retain();
    // Hands back the same pointer, null included, so a caller can retain and store in one
    // expression.
    return object;
}

void OrbelNSObject_ReleaseObject(void* object)
{
    if (object != nullptr)
        static_cast<RetainedPlatformObject*>(object)->Release();
}

int OrbelNSError_Code(void* error)
{
    const PlatformError* e = error ? AsError(error) : nullptr;
    // 0 also stands for a null handle and for an object that is no error.
    return e ? e->GetCode() : 0;
}

const char* OrbelNSError_Description(void* error)
{
    const PlatformError* e = error ? AsError(error) : nullptr;
    return e ? e->GetLocalizedDescription() : nullptr;
}

const char* OrbelNSError_Reason(void* error)
{
    const PlatformError* e = error ? AsError(error) : nullptr;
    return e ? e->GetLocalizedFailureReason() : nullptr;
}

const char* OrbelNSNotification_Name(void* notification)
{
    const PlatformNotificationHandle* n =
        notification ? dynamic_cast<const PlatformNotificationHandle*>(static_cast<RetainedPlatformObject*>(notification)) : nullptr;
    return n ? n->GetName() : nullptr;
}
