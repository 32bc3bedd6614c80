using System;
using System.Threading;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngineInternal;

namespace OrbelEngine.Tests
{
    // The advertisement classes over the advertisement layer, on a 1024 x 768 pad screen.
    [TestFixture]
    public class AdvertisementTests
    {
        static string s_Calls;

        [SetUp]
        public void SetUp()
        {
            NativeAds.Begin();
            s_Calls = "";
        }

        [TearDown]
        public void TearDown()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            MainThreadReleaseQueue.ReleaseQueued();
            NativeAds.End();
        }

        static void First() { s_Calls += "first "; }
        static void Second() { s_Calls += "second "; }
        static void Clicked() { s_Calls += "clicked "; }
        static void Interstitial() { s_Calls += "interstitial "; }

        [Test]
        public void LoadedHandlersRunInTheOrderAdded()
        {
            ADBannerView.BannerWasLoadedHandler first = First, second = Second;
            ADBannerView.bannerWasLoaded += first;
            ADBannerView.bannerWasLoaded += second;
            ADBannerView.bannerWasLoaded -= Clicked; // never added: nothing changes
            try
            {
                ADBannerView banner = new ADBannerView(BannerAdType.Banner, BannerLayout.Bottom);
                Assert.IsFalse(banner.loaded);
                NativeAds.DeliverFrameEvents();
                Assert.AreEqual("", s_Calls, "nothing arrives before the service answers");
                NativeAds.RunTurn();
                Assert.IsTrue(banner.loaded);
                NativeAds.DeliverFrameEvents();
                Assert.AreEqual("first second ", s_Calls);
                NativeAds.DeliverFrameEvents();
                Assert.AreEqual("first second ", s_Calls, "once");
            }
            finally
            {
                ADBannerView.bannerWasLoaded -= first;
                ADBannerView.bannerWasLoaded -= second;
            }
        }

        [Test]
        public void AClickAndALoadInOneFrameArriveClickedFirst()
        {
            ADBannerView.BannerWasClickedHandler clicked = Clicked;
            ADBannerView.BannerWasLoadedHandler loaded = First;
            ADBannerView.bannerWasClicked += clicked;
            ADBannerView.bannerWasLoaded += loaded;
            try
            {
                ADBannerView banner = new ADBannerView(BannerAdType.Banner, BannerLayout.Top);
                NativeAds.RunTurn();
                NativeAds.DeliverFrameEvents();
                s_Calls = "";
                Assert.AreEqual("", NativeAds.Line("ad banner click"));
                Assert.AreEqual("1", NativeAds.Pauses());
                Assert.AreEqual("", NativeAds.Line("ad banner load"));
                Assert.AreEqual("", NativeAds.Line("ad banner done"));
                NativeAds.DeliverFrameEvents();
                Assert.AreEqual("clicked first ", s_Calls);
                Assert.AreEqual("1 0", NativeAds.Pauses());
                GC.KeepAlive(banner);
            }
            finally
            {
                ADBannerView.bannerWasClicked -= clicked;
                ADBannerView.bannerWasLoaded -= loaded;
            }
        }

        [Test]
        public void PositionsAndSizesAreScreenPixels()
        {
            ADBannerView banner = new ADBannerView(BannerAdType.Banner, BannerLayout.Bottom);
            Assert.AreEqual(BannerLayout.Bottom, banner.layout);
            Assert.IsFalse(banner.visible);
            banner.visible = true;
            Assert.IsTrue(banner.visible);
            // A plain banner spans the view: its width is the screen's.
            Assert.AreEqual(1024f, banner.size.x, 1e-3f);
            Assert.AreEqual(768f - banner.size.y, banner.position.y, 1e-3f, "at the bottom edge");

            banner.position = new Vector2(512f, 384f);
            Assert.AreEqual("0.5 0.5", NativeAds.NewestBannerMove());
            Assert.AreEqual(384f, banner.position.y, 1e-3f);
            Assert.AreEqual(0f, banner.position.x, 1e-3f, "a plain banner stays centred across the view");
            Assert.AreEqual(BannerLayout.Bottom, banner.layout, "the script side keeps the last layout it gave");

            banner.layout = BannerLayout.Top;
            Assert.AreEqual(BannerLayout.Top, banner.layout);
            Assert.AreEqual(0f, banner.position.y, 1e-3f, "moved to the top");
            banner.visible = false;
            Assert.Greater(banner.position.y, 768f, "hidden below the view");
        }

        [Test]
        public void MediumRectanglesArePlacedInBothDirections()
        {
            Assert.IsTrue(ADBannerView.IsAvailable(BannerAdType.MediumRect));
            Assert.IsFalse(ADBannerView.IsAvailable((BannerAdType)2));
            ADBannerView banner = new ADBannerView(BannerAdType.MediumRect, BannerLayout.BottomRight);
            banner.visible = true;
            Assert.AreEqual(new Vector2(300f, 250f), banner.size);
            Assert.AreEqual(new Vector2(1024f - 300f, 768f - 250f), banner.position);
            banner.layout = BannerLayout.Center;
            Assert.AreEqual(new Vector2((1024f - 300f) / 2, (768f - 250f) / 2), banner.position);
        }

        [Test]
        public void AnInterstitialShowsOnlyWhatHasLoaded()
        {
            ADInterstitialAd.InterstitialWasLoadedHandler loaded = Interstitial;
            ADInterstitialAd.interstitialWasLoaded += loaded;
            try
            {
                Assert.IsTrue(ADInterstitialAd.isAvailable);
                ADInterstitialAd ad = new ADInterstitialAd();
                ad.Show(); // nothing has loaded: nothing could close it, so nothing is paused
                Assert.AreEqual("", NativeAds.Pauses());
                NativeAds.RunTurn();
                NativeAds.DeliverFrameEvents();
                Assert.AreEqual("interstitial ", s_Calls);
                Assert.IsTrue(ad.loaded);
                ad.Show();
                Assert.AreEqual("1", NativeAds.Pauses());
                Assert.AreEqual("", NativeAds.Line("ad interstitial done"));
                Assert.AreEqual("1 0", NativeAds.Pauses());
                Assert.IsFalse(ad.loaded, "no auto-reload: no advertisement until a reload");
                ad.Show();
                Assert.AreEqual("1 0", NativeAds.Pauses());
                ad.ReloadAd();
                NativeAds.RunTurn();
                Assert.IsTrue(ad.loaded);
            }
            finally
            {
                ADInterstitialAd.interstitialWasLoaded -= loaded;
            }
        }

        static void MakeAndDropBanners(int count)
        {
            for (int i = 0; i < count; ++i)
                new ADBannerView(BannerAdType.Banner, BannerLayout.Top).visible = true;
        }

        [Test]
        public void FinalisedBannersAreDestroyedByTheMainThread()
        {
            MakeAndDropBanners(20);
            Assert.AreEqual(20, NativeAds.LiveBannerCount());
            GC.Collect();
            GC.WaitForPendingFinalizers();
            Assert.AreEqual(20, NativeAds.LiveBannerCount(), "the finaliser thread only hands the banners over");
            MainThreadReleaseQueue.ReleaseQueued();
            // The collector may still see a stale reference to one of them on this thread's stack.
            Assert.LessOrEqual(NativeAds.LiveBannerCount(), 1);
        }
    }

    // Script handles of platform errors and notifications.
    [TestFixture]
    public class PlatformObjectTests
    {
        // Runs the action on a thread of its own, so no reference it made stays on this thread's
        // stack, where the collector would still see it.
        static void OnItsOwnThread(Action action)
        {
            Exception failure = null;
            Thread thread = new Thread(() => { try { action(); } catch (Exception e) { failure = e; } });
            thread.Start();
            thread.Join();
            if (failure != null)
                throw failure;
        }

        static void Wrap(IntPtr error, int count)
        {
            OnItsOwnThread(() => {
                for (int i = 0; i < count; ++i)
                    Assert.IsNotNull(iPhone.NSError.FromPointer(error));
            });
        }

        static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            // Finalisers release on their own thread's behalf through the main thread.
            MainThreadReleaseQueue.ReleaseQueued();
        }

        [Test]
        public void EachWrapperHoldsOneReferenceUntilItIsFinalised()
        {
            IntPtr error = NativePlatformObjects.NewError(-1009, "The Internet connection appears to be offline.", false, "");
            try
            {
                Wrap(error, 2);
                Assert.AreEqual(3, NativePlatformObjects.RetainCount(error), "the maker's and two wrappers'");
                Collect();
                Assert.AreEqual(1, NativePlatformObjects.RetainCount(error));
            }
            finally
            {
                NativePlatformObjects.Release(error);
            }
        }

        // What the wrappers of the four objects read: each row the error's code, description and
        // reason (none as "null"), the notification's name last.
        static string[] ReadThroughWrappers(IntPtr[] errors, IntPtr notification)
        {
            string[] seen = new string[errors.Length + 1];
            OnItsOwnThread(() => {
                for (int i = 0; i < errors.Length; ++i)
                {
                    iPhone.NSError e = iPhone.NSError.FromPointer(errors[i]);
                    seen[i] = e.code + "|" + (e.localizedDescription ?? "null") + "|" + (e.localizedFailureReason ?? "null");
                }
                seen[errors.Length] = iPhone.NSNotification.FromPointer(notification).name;
            });
            return seen;
        }

        [Test]
        public void TextsAreCopiedAndMissingOnesAreNone()
        {
            IntPtr[] errors = {
                NativePlatformObjects.NewError(42, "Zugriff verweigert: \u00e9t\u00e9", true, "Keine Berechtigung"),
                NativePlatformObjects.NewError(7, "", true, ""),
                NativePlatformObjects.NewError(3, "No advertisement", false, ""),
            };
            IntPtr notification = NativePlatformObjects.NewNotification("OrbelBannerDidLoad");
            string[] seen = ReadThroughWrappers(errors, notification);
            Assert.AreEqual(new[] { "42|Zugriff verweigert: \u00e9t\u00e9|Keine Berechtigung", "7||", "3|No advertisement|null",
                                    "OrbelBannerDidLoad" }, seen);
            Collect();
            foreach (IntPtr p in new[] { errors[0], errors[1], errors[2], notification })
            {
                Assert.AreEqual(1, NativePlatformObjects.RetainCount(p), "released by the finalised wrapper");
                NativePlatformObjects.Release(p);
            }
        }

        [Test]
        public void TheNullPointerMakesNoWrapper()
        {
            Assert.IsNull(iPhone.NSError.FromPointer(IntPtr.Zero));
            Assert.IsNull(iPhone.NSNotification.FromPointer(IntPtr.Zero));
        }
    }
}
