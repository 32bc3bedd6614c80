/*
 * Keeps banner advertisements as laid-out views over the game and tracks those alive in a shared
 * list. A constructor lists its banner, subscribes it to rotation and touches, and schedules the
 * load callback for the main run loop; the destructor undoes the registrations. Changes of layout,
 * visibility or orientation end in one layout routine, which takes the root view's current bounds
 * and derives size, then centre. The advertisement callbacks pause and resume the player and queue
 * events.
 */
#include "Ads/AdBanner.h"

#include "Ads/AdHost.h"
#include "Application/NotificationCenter.h"
#include "Application/PlatformHandles.h"
#include "Foundation/Logging/LogAssert.h"
#include "GameView/OrbelView.h"
#include "PlatformInput/PlatformEvents.h"

#include <algorithm>
#include <vector>

namespace
{
// The pointers are not owned: constructors add them and destructors take them out.
std::vector<OrbelADBanner*> gLiveBanners; // creation order
unsigned gNextBannerSerial = 1;

// Returns null once the banner is gone. Deferred work looks banners up by serial because a later
// banner may be allocated at a destroyed one's address, whereas the counter gives it a new number.
OrbelADBanner* FindBanner(unsigned serial)
{
    for (OrbelADBanner* banner : gLiveBanners)
        if (banner->serial() == serial)
            return banner;
    return nullptr;
}

// The banner heights of the platform, points.
const float kBannerHeightPortrait = 50.0f;
const float kBannerHeightLandscape = 32.0f;
const float kBannerHeightPad = 66.0f;
const Vector2f kMediumRectangleSize = {300.0f, 250.0f};

// The view's size for the root view: a banner spans its width, a medium rectangle keeps its own.
Vector2f SizeThatFits(int adType, AdViewBounds parent)
{
    if (adType == kBannerAdTypeMediumRectangle)
        return kMediumRectangleSize;
    float height = parent.width > parent.height ? kBannerHeightLandscape : kBannerHeightPortrait;
    if (GetAdHost().GetUserInterfaceIdiom() == 1)
        height = kBannerHeightPad;
    return {parent.width, height};
}

// A root view without extent yields 0 instead of a division by zero.
float Fraction(float value, float whole)
{
    return whole > 0.0f ? value / whole : 0.0f;
}
} // namespace

OrbelADBanner::OrbelADBanner(int layout, int adType)
{
    // Where the platform cannot make the type asked for, the view is a plain banner.
    _view.adType = IsBannerTypeAvailable(adType) ? adType : kBannerAdTypeBanner;
    const AdViewBounds parent = GetAdHost().GetRootViewBounds();
    _view.size = {parent.width, parent.height};
    _view.hidden = false;
    _bannerLayout = layout;
    _showingBanner = false;
    _serial = gNextBannerSerial++;
    gLiveBanners.push_back(this);
    // Nothing is showing yet, so this first layout parks the banner below the view.
    layoutBannerImpl();
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kOrbelViewWillRotate, nullptr, [this](const PlatformNotification&) { orientationWillChange(); });
    center.AddObserver(this, kOrbelViewDidRotate, nullptr, [this](const PlatformNotification&) { orientationDidChange(); });
    RegisterViewForTouches(&_view.touchView, 1);
    // The service answers on a later turn of the run loop.
    const unsigned serial = _serial;
    // Captures the serial, not this, since the banner may be destroyed before the run loop gets to
    // the call.
    GetAdHost().PerformOnMainRunLoop([serial] {
        if (OrbelADBanner* banner = FindBanner(serial))
            banner->bannerViewDidLoadAd();
    });
}

OrbelADBanner::~OrbelADBanner()
{
    // The observers capture this and the touch registration holds the address of a member, so both
    // must go before the object does.
    NotificationCenter::Default().RemoveObserver(this);
    UnregisterViewForTouches(&_view.touchView);
    // An advertisement left open goes with its banner: the player is not left paused.
    if (_pausedForAction)
        GetAdHost().SetPlayerPaused(false);
    gLiveBanners.erase(std::remove(gLiveBanners.begin(), gLiveBanners.end(), this), gLiveBanners.end());
}

void OrbelADBanner::layoutBanner(int layout)
{
    _bannerLayout = layout;
    layoutBannerImpl();
}

void OrbelADBanner::positionForUserLayout(Vector2f center)
{
    _userLayoutCenter = center;
    layoutBannerImpl();
}

// Hiding works by position: the hidden flag is cleared either way, and the layout moves a banner
// that is not showing out of view. The message follows the layout so that it reports the new
// place.
void OrbelADBanner::showBanner(bool show)
{
    _view.hidden = false;
    _showingBanner = show;
    layoutBannerImpl();
    if (show)
        ConsolePrintf("ADBannerView: %s %.0f x %.0f at (%.0f, %.0f) of the %.0f x %.0f view\n",
                      _view.bannerLoaded ? "showing an advertisement" : "showing an empty banner", _view.size.x, _view.size.y,
                      _view.center.x - _view.size.x / 2, _view.center.y - _view.size.y / 2,
                      GetAdHost().GetRootViewBounds().width, GetAdHost().GetRootViewBounds().height);
}

// The vertical fraction places the top edge: in a view 480 high, 0.5 puts a 50-high banner's
// centre at 25 + 240 = 265. Layout -1 then makes the stored centre count.
void OrbelADBanner::moveBanner(Vector2f fraction)
{
    _lastMoveFraction = fraction;
    const AdViewBounds parent = GetAdHost().GetRootViewBounds();
    positionForUserLayout({parent.width / 2, _view.size.y / 2 + fraction.y * parent.height});
    layoutBanner(-1);
}

// Measures the top left corner. A banner parked below the view gives a vertical fraction above 1.
Vector2f OrbelADBanner::positionFraction() const
{
    const AdViewBounds parent = GetAdHost().GetRootViewBounds();
    return {Fraction(_view.center.x - _view.size.x / 2, parent.width), Fraction(_view.center.y - _view.size.y / 2, parent.height)};
}

Vector2f OrbelADBanner::sizeFraction() const
{
    const AdViewBounds parent = GetAdHost().GetRootViewBounds();
    return {Fraction(_view.size.x, parent.width), Fraction(_view.size.y, parent.height)};
}

void OrbelADBanner::orientationWillChange()
{
    _view.hidden = true;
}

// A banner that is not showing stays hidden until showBanner, but is still laid out, because its
// size depends on the orientation.
void OrbelADBanner::orientationDidChange()
{
    if (_showingBanner)
        _view.hidden = false;
    layoutBannerImpl();
}

bool OrbelADBanner::bannerViewActionShouldBegin(bool willLeaveApplication)
{
    _actionRunning = true;
    // The flag pairs one pause with one resume, even if a second action begins before the first
    // finishes. An action that leaves the application does not pause here.
    if (!willLeaveApplication && !_pausedForAction)
    {
        _pausedForAction = true;
        GetAdHost().SetPlayerPaused(true);
    }
    return true;
}

void OrbelADBanner::bannerViewActionDidFinish()
{
    _actionRunning = false;
    GetAdHost().UpdateOrientationFromRootController();
    if (_pausedForAction)
    {
        _pausedForAction = false;
        GetAdHost().SetPlayerPaused(false);
    }
    QueueBannerWasClickedEvent();
}

void OrbelADBanner::bannerViewDidLoadAd()
{
    _view.bannerLoaded = true;
    QueueBannerWasLoadedEvent();
}

// A failure also withdraws the banner. A later successful load does not bring it back; that takes
// another showBanner(true).
void OrbelADBanner::bannerViewDidFailToReceiveAd(const PlatformError& error)
{
    const char* description = error.GetLocalizedDescription();
    ConsolePrintf("ADBannerView error: %s\n", description ? description : "");
    _view.bannerLoaded = false;
    _showingBanner = false;
    layoutBannerImpl();
}

void OrbelADBanner::layoutBannerImpl()
{
    const AdViewBounds parent = GetAdHost().GetRootViewBounds();
    // The size must be set first: both centre calculations read it.
    _view.size = SizeThatFits(_view.adType, parent);
    _view.center = {layoutXImpl(parent.width), layoutYImpl(parent.height)};
    _view.touchView = {_view.size.x, _view.size.y};
}

float OrbelADBanner::layoutXImpl(float parentWidth) const
{
    if (!isMediumRectangle())
        return parentWidth / 2;
    if (_bannerLayout == -1)
        return _userLayoutCenter.x;
    // Bits 2 and 3 choose the horizontal place of a medium rectangle. Layout 9 (binary 1001) gives
    // 2 here, centred, and 1 in the vertical bits, the bottom edge.
    switch ((_bannerLayout >> 2) & 3)
    {
    case 0: return _view.size.x / 2;
    case 1: return parentWidth - _view.size.x / 2;
    case 2: return parentWidth / 2;
    default: return _userLayoutCenter.x;
    }
}

float OrbelADBanner::layoutYImpl(float parentHeight) const
{
    // With a view 480 high and a banner 50 high the centre lands at 530, so the top edge is at
    // 505, outside the view.
    if (!_showingBanner)
        return parentHeight + _view.size.y;
    // Must precede the switch: for a plain banner -1 masked with 1 is 1, which would pin it to the
    // bottom.
    if (_bannerLayout == -1)
        return _userLayoutCenter.y;
    // A plain banner uses bit 0 alone, so layout 2 means the top for it but the middle for a
    // medium rectangle.
    switch (_bannerLayout & (isMediumRectangle() ? 3 : 1))
    {
    case 0: return _view.size.y / 2;
    case 1: return parentHeight - _view.size.y / 2;
    case 2: return parentHeight / 2;
    default: return _userLayoutCenter.y;
    }
}

bool IsAnyAdBannerCoveringTheGame()
{
    for (const OrbelADBanner* banner : gLiveBanners)
        if (banner->isCoveringTheGame())
            return true;
    return false;
}

int GetLiveAdBannerCount()
{
    return int(gLiveBanners.size());
}

// Removal keeps the list's order, so when the newest banner is destroyed the one created before it
// takes its place.
OrbelADBanner* GetNewestAdBanner()
{
    return gLiveBanners.empty() ? nullptr : gLiveBanners.back();
}

// Compares addresses without dereferencing the argument, so it can be asked about a banner already
// destroyed.
bool IsLiveAdBanner(const OrbelADBanner* banner)
{
    return std::find(gLiveBanners.begin(), gLiveBanners.end(), banner) != gLiveBanners.end();
}
