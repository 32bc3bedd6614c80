#pragma once
// A banner advertisement over the game: one banner view placed in the root view by a layout code,
// or by a position the script gives, and moved just below the root view's bottom edge while it is
// not to be shown. Touches on the banner reach the engine as touches of the game view.
#include "Foundation/Math/Vector2.h"
#include "PlatformInput/TouchInput.h"

class PlatformError;

// The platform's banner view as the layer models it.
struct AdBannerView
{
    int adType = 0;          // what was made: a medium rectangle only where available
    bool hidden = true;      // hidden during a rotation
    Vector2f center = {0, 0};
    Vector2f size = {0, 0};  // its bounds, points
    bool bannerLoaded = false;
    TouchView touchView = {0, 0};
};

class OrbelADBanner
{
public:
    // Layout codes: -1 manual (the position the script gave); else bits 0-1 vertical (0 top,
    // 1 bottom, 2 centre, 3 the manual y) and bits 2-3 horizontal (0 left, 1 right, 2 centre,
    // 3 the manual x). A plain banner uses bit 0 only and is centred horizontally.
    OrbelADBanner(int layout, int adType);
    ~OrbelADBanner();
    OrbelADBanner(const OrbelADBanner&) = delete;
    OrbelADBanner& operator=(const OrbelADBanner&) = delete;

    void layoutBanner(int layout);
    void positionForUserLayout(Vector2f center);
    void showBanner(bool show);
    bool adVisible() const { return _showingBanner; }
    // The manual placement of the script API: fraction.y is the top edge as a fraction of the
    // root view's height; fraction.x is kept (for the record) but places nothing.
    void moveBanner(Vector2f fraction);
    // The top-left corner and the size as fractions of the root view (0 along an empty side).
    Vector2f positionFraction() const;
    Vector2f sizeFraction() const;
    bool isBannerLoaded() const { return _view.bannerLoaded; }

    void orientationWillChange();
    void orientationDidChange();

    // The view's delegate callbacks. A user action staying inside the application pauses the
    // player until it finishes; finishing resumes it and queues the banner-clicked event.
    bool bannerViewActionShouldBegin(bool willLeaveApplication);
    void bannerViewActionDidFinish();
    void bannerViewDidLoadAd();
    void bannerViewDidFailToReceiveAd(const PlatformError& error);

    const AdBannerView& view() const { return _view; }
    int bannerLayout() const { return _bannerLayout; }
    Vector2f userLayoutCenter() const { return _userLayoutCenter; }
    Vector2f lastMoveFraction() const { return _lastMoveFraction; }
    bool isActionRunning() const { return _actionRunning; }
    bool isCoveringTheGame() const { return _pausedForAction; }
    // Creation order of live banners, for the scripted lines (the newest one).
    unsigned serial() const { return _serial; }

private:
    void layoutBannerImpl();
    float layoutXImpl(float parentWidth) const;
    float layoutYImpl(float parentHeight) const;
    bool isMediumRectangle() const { return _view.adType == 1; }

    AdBannerView _view;
    Vector2f _userLayoutCenter = {0, 0};
    Vector2f _lastMoveFraction = {0, 0};
    int _bannerLayout = 0;
    bool _showingBanner = false;
    bool _actionRunning = false;
    bool _pausedForAction = false;
    unsigned _serial = 0;
};

// Whether a live banner's advertisement is open and paused the player.
bool IsAnyAdBannerCoveringTheGame();
int GetLiveAdBannerCount();
// The newest live banner, or null.
OrbelADBanner* GetNewestAdBanner();
// Whether the pointer is a live banner (scripts hand back what they were given).
bool IsLiveAdBanner(const OrbelADBanner* banner);
