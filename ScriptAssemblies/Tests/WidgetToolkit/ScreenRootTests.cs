using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // The screen root's layout height and units per pixel on screens of several sizes, and the
    // scale it gives itself.
    [TestFixture]
    public class ScreenRootTests : ToolkitScene
    {
        [Test]
        public void TheLayoutHeightFollowsTheScreenWithinItsBounds()
        {
            var cases = new[]
            {
                new { w = 1024, h = 768, scaling = UIRootScaling.ScreenHeight, shrink = false, layout = 768, units = 1.0f },
                new { w = 640, h = 300, scaling = UIRootScaling.ScreenHeight, shrink = false, layout = 320, units = 320.0f / 300 },
                new { w = 2048, h = 1536, scaling = UIRootScaling.ScreenHeight, shrink = false, layout = 1536, units = 1.0f },
                new { w = 2732, h = 2048, scaling = UIRootScaling.ScreenHeight, shrink = false, layout = 1536, units = 0.75f },
                // 1024 / 0.75 = 1365.33.
                new { w = 768, h = 1024, scaling = UIRootScaling.ScreenHeight, shrink = true, layout = 1365, units = 1.0f },
                new { w = 2048, h = 1536, scaling = UIRootScaling.DesignHeight, shrink = false, layout = 720, units = 720.0f / 1536 },
                new { w = 480, h = 320, scaling = UIRootScaling.DesignHeightOnMobile, shrink = false, layout = 720, units = 720.0f / 320 },
            };
            UIScreenRoot root = Make("Root").AddComponent<UIScreenRoot>();
            foreach (var c in cases)
            {
                NativeScreen.SetSize(c.w, c.h);
                root.scaling = c.scaling;
                root.portraitShrink = c.shrink;
                string what = c.w + " x " + c.h + " " + c.scaling;
                Assert.AreEqual(c.layout, root.GetLayoutHeight(), what);
                Assert.AreEqual(c.units, root.GetUnitsPerPixel(), 1e-6f, what);
                root.Update();
                Assert.AreEqual(new Vector3(2.0f / c.layout, 2.0f / c.layout, 2.0f / c.layout), root.transform.localScale, what);
            }
            root.scaling = UIRootScaling.ScreenHeight;
            Assert.AreEqual(320.0f / 2, root.GetUnitsPerPixelFor(0), "computed with height 2");
            Assert.AreEqual(320.0f / 2, root.GetUnitsPerPixelFor(1));
        }

        [Test]
        public void ObjectsWithoutARootAboveThemHaveOneUnitPerPixelAndBroadcastsNeedTheirArgument()
        {
            NativeScreen.SetSize(640, 300);
            GameObject loose = Make("Loose");
            Assert.AreEqual(1.0f, UIScreenRoot.GetUnitsPerPixelOf(loose));
            UIScreenRoot root = Make("Root").AddComponent<UIScreenRoot>();
            GameObject below = Make("Below", root.gameObject);
            Assert.AreEqual(320.0f / 300, UIScreenRoot.GetUnitsPerPixelOf(below), 1e-6f);
            Assert.IsTrue(UIScreenRoot.allRoots.Contains(root));
            Assert.AreEqual(1, Log(() => UIScreenRoot.BroadcastToAll("OnLanguageChanged", null)).errors.Length);
            Assert.AreEqual(0, Log(() => UIScreenRoot.BroadcastToAll("OnScreenDimensionsChanged")).errors.Length,
                            "objects without a receiver are passed over");
            root.enabled = false;
            Assert.IsFalse(UIScreenRoot.allRoots.Contains(root));
        }

        [Test]
        public void TheRootScalesItselfAtStartAndWhenTheScreenChanges()
        {
            NativeScreen.SetSize(1024, 768);
            UIScreenRoot root = Make("Root").AddComponent<UIScreenRoot>();
            Frame();
            Assert.AreEqual(2.0f / 768, root.transform.localScale.y);
            NativeScreen.SetSize(960, 640);
            Frame();
            Assert.AreEqual(2.0f / 640, root.transform.localScale.y);
        }
    }
}
