#pragma once
// The natives of the script classes ADBannerView and ADInterstitialAd (handles are the pointers
// the create calls returned; anything else is refused), main thread only (the script classes'
// finalisers hand their destroys to the main thread), and the six plain entry points through
// which scripts read and hold platform errors and notifications, which any thread may call.
#include "Foundation/Math/Vector2.h"

void* ADBannerView_CreateBanner(int adType, int layout);
void ADBannerView_ShowBanner(void* banner, bool show);
void ADBannerView_MoveBanner(void* banner, Vector2f* fraction);
void ADBannerView_LayoutBanner(void* banner, int layout);
bool ADBannerView_BannerTypeAvailable(int adType);
void ADBannerView_BannerPosition(void* banner, Vector2f* fraction);
void ADBannerView_BannerSize(void* banner, Vector2f* fraction);
bool ADBannerView_BannerAdLoaded(void* banner);
bool ADBannerView_BannerAdVisible(void* banner);
void ADBannerView_DestroyBanner(void* banner);

// Null, after printing "ADInterstitialAd is not available.", where there are none.
void* ADInterstitialAd_CreateInterstitial(bool autoReload);
void ADInterstitialAd_ShowInterstitial(void* ad);
void ADInterstitialAd_ReloadInterstitial(void* ad);
bool ADInterstitialAd_InterstitialAdLoaded(void* ad);
bool ADInterstitialAd_InterstitialAvailable();
void ADInterstitialAd_DestroyInterstitial(void* ad);

// Scripts import these from the program by name. The objects are RetainedPlatformObjects; texts
// stay valid while the object lives, and are null when the object has none (or is no error).
extern "C"
{
void* OrbelNSObject_RetainObject(void* object);
void OrbelNSObject_ReleaseObject(void* object);
int OrbelNSError_Code(void* error);
const char* OrbelNSError_Description(void* error);
const char* OrbelNSError_Reason(void* error);
const char* OrbelNSNotification_Name(void* notification);
}
