using System;
using OrbelEngineInternal;

namespace OrbelEngine
{
    // The kinds of banner the platform makes.
    public enum BannerAdType
    {
        Banner = 0,
        MediumRect = 1,
    }

    // Where a banner sits in the game view: bits 0-1 the vertical place (top, bottom, centre),
    // bits 2-3 the horizontal place (left, right, centre), which only a medium rectangle uses: a
    // plain banner is always centred across the view and at the top or the bottom. Manual: the
    // place the position setter gave.
    public enum BannerLayout
    {
        Top = 0,
        Bottom = 1,
        TopLeft = 0,
        TopRight = 4,
        TopCenter = 8,
        BottomLeft = 1,
        BottomRight = 5,
        BottomCenter = 9,
        CenterLeft = 2,
        CenterRight = 6,
        Center = 10,
        Manual = -1,
    }

    // A banner advertisement laid into the game view. It starts hidden; shown, the platform places
    // it by its layout, and hides it again when no advertisement can be had. Positions and sizes
    // are screen pixels here and fractions of the view on the platform's side.
    public sealed partial class ADBannerView
    {
        public delegate void BannerWasClickedHandler();
        public delegate void BannerWasLoadedHandler();

        private BannerLayout _layout;
        private IntPtr _bannerView;

        private static BannerWasClickedHandler onBannerWasClicked;
        private static BannerWasLoadedHandler onBannerWasLoaded;

        public ADBannerView(BannerAdType type, BannerLayout layout)
        {
            _bannerView = Native_CreateBanner(type, layout);
            _layout = layout;
        }

        // The finaliser thread must not touch the platform's views: the main thread destroys it.
        ~ADBannerView()
        {
            IntPtr banner = _bannerView;
            MainThreadReleaseQueue.Enqueue(() => Native_DestroyBanner(banner));
        }

        public static bool IsAvailable(BannerAdType type)
        {
            return Native_BannerTypeAvailable(type);
        }

        // An advertisement has arrived.
        public bool loaded
        {
            get { return Native_BannerAdLoaded(_bannerView); }
        }

        public bool visible
        {
            get { return Native_BannerAdVisible(_bannerView); }
            set { Native_ShowBanner(_bannerView, value); }
        }

        // The last layout given here or to the constructor (a position set since keeps it).
        public BannerLayout layout
        {
            get { return _layout; }
            set
            {
                _layout = value;
                Native_LayoutBanner(_bannerView, value);
            }
        }

        // The banner's top-left corner; setting it places the banner by its top edge.
        public Vector2 position
        {
            get
            {
                Vector2 fraction;
                Native_BannerPosition(_bannerView, out fraction);
                return ToScreenPixels(fraction);
            }
            set
            {
                Native_MoveBanner(_bannerView, new Vector2(value.x / Screen.width, value.y / Screen.height));
            }
        }

        public Vector2 size
        {
            get
            {
                Vector2 fraction;
                Native_BannerSize(_bannerView, out fraction);
                return ToScreenPixels(fraction);
            }
        }

        private static Vector2 ToScreenPixels(Vector2 fraction)
        {
            return new Vector2(fraction.x * Screen.width, fraction.y * Screen.height);
        }

        private static void Native_MoveBanner(IntPtr banner, Vector2 pos)
        {
            INTERNAL_CALL_Native_MoveBanner(banner, ref pos);
        }

        // The user came back from the banner's advertisement.
        public static event BannerWasClickedHandler bannerWasClicked
        {
            add { onBannerWasClicked = (BannerWasClickedHandler)Delegate.Combine(onBannerWasClicked, value); }
            remove { onBannerWasClicked = (BannerWasClickedHandler)Delegate.Remove(onBannerWasClicked, value); }
        }

        public static event BannerWasLoadedHandler bannerWasLoaded
        {
            add { onBannerWasLoaded = (BannerWasLoadedHandler)Delegate.Combine(onBannerWasLoaded, value); }
            remove { onBannerWasLoaded = (BannerWasLoadedHandler)Delegate.Remove(onBannerWasLoaded, value); }
        }

        // Called by the engine once a frame when the platform recorded the event since the last.
        private static void FireBannerWasClicked()
        {
            if (onBannerWasClicked != null)
                onBannerWasClicked();
        }

        private static void FireBannerWasLoaded()
        {
            if (onBannerWasLoaded != null)
                onBannerWasLoaded();
        }
    }

    // A full-screen advertisement. Devices without them leave it without a platform advertisement:
    // showing and reloading it do nothing and it never loads.
    public sealed partial class ADInterstitialAd
    {
        public delegate void InterstitialWasLoadedHandler();

        private IntPtr interstitialView;

        private static InterstitialWasLoadedHandler onInterstitialWasLoaded;

        // With autoReload a new advertisement loads by itself after one was shown and closed.
        public ADInterstitialAd(bool autoReload)
        {
            interstitialView = Native_CreateInterstitial(autoReload);
        }

        public ADInterstitialAd()
            : this(false)
        {
        }

        ~ADInterstitialAd()
        {
            IntPtr view = interstitialView;
            if (view != IntPtr.Zero)
                MainThreadReleaseQueue.Enqueue(() => Native_DestroyInterstitial(view));
        }

        public static bool isAvailable
        {
            get { return Native_InterstitialAvailable(); }
        }

        public void Show()
        {
            Native_ShowInterstitial(interstitialView);
        }

        public void ReloadAd()
        {
            Native_ReloadInterstitial(interstitialView);
        }

        public bool loaded
        {
            get { return Native_InterstitialAdLoaded(interstitialView); }
        }

        public static event InterstitialWasLoadedHandler interstitialWasLoaded
        {
            add { onInterstitialWasLoaded = (InterstitialWasLoadedHandler)Delegate.Combine(onInterstitialWasLoaded, value); }
            remove { onInterstitialWasLoaded = (InterstitialWasLoadedHandler)Delegate.Remove(onInterstitialWasLoaded, value); }
        }

        private static void FireInterstitialWasLoaded()
        {
            if (onInterstitialWasLoaded != null)
                onInterstitialWasLoaded();
        }
    }
}
