using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // An open popup menu drawn through the engine's draw path into a render target: its
    // background and highlight where the list's layout puts them, nothing outside the list.
    [TestFixture]
    [Category("Drawing")]
    public class PopupDrawingTests : ToolkitScene
    {
        const int kLayer = 8;
        const int kSize = 64;
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        static Color32 At(Color32[] pixels, float x, float y)
        {
            return pixels[(int)(y + kSize / 2) * kSize + (int)(x + kSize / 2)];
        }

        static void AssertPixel(Color32[] pixels, float x, float y, Color expected, string what)
        {
            Color32 p = At(pixels, x, y);
            Color32 e = expected;
            string seen = what + " at (" + x + ", " + y + "): " + p.r + " " + p.g + " " + p.b;
            Assert.AreEqual(e.r, p.r, 2, seen);
            Assert.AreEqual(e.g, p.g, 2, seen);
            Assert.AreEqual(e.b, p.b, 2, seen);
        }

        [Test]
        public void AnOpenListShowsItsBackgroundAndHighlightUnderTheMenu()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(kSize, kLayer, out cam, out target);
            TestQuad quad = MakeQuad("Menu", panel.gameObject, 0, MakeWhiteMaterial("Menu"));
            quad.pivot = UIPivot.TopLeft;
            quad.width = 40;
            quad.height = 10;
            quad.transform.localPosition = new Vector3(-30, 30, 0);

            UISpriteAtlas atlas = Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.SetMaterial(MakeWhiteMaterial("Atlas"));
            foreach (string n in new[] { "bg", "hl" })
            {
                var d = new UISpriteData { name = n };
                d.AssignRect(0, 0, 2, 2);
                atlas.sprites.Add(d);
            }
            UIPopupMenu menu = quad.gameObject.AddComponent<UIPopupMenu>();
            menu.atlas = atlas;
            menu.backgroundSpriteName = "bg";
            menu.highlightSpriteName = "hl";
            menu.dynamicFont = Keep(NativeFonts.MakeDynamicFont(kDejaVuSans, 8));
            menu.fontSize = 8;
            menu.padding = new Vector2(2, 2);
            menu.items.AddRange(new[] { "i", "l", "j" });
            menu.isAnimated = false;
            menu.placement = UIPopupMenu.Placement.Below;
            menu.backgroundColor = Color.blue;
            menu.highlightColor = Color.red;
            menu.textColor = Color.green;
            Frame();
            menu.gameObject.SendMessage("OnClicked");
            Assert.IsTrue(menu.IsOpen());
            Frame();
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);

            // The list hangs from the menu's bottom left (-30, 20): a background 40 wide and
            // 2 + 3 x (8 + 2) = 32 high, the highlight 36 x 8 on the first row 2 in from its
            // top left.
            AssertPixel(pixels, -20.5f, 25.5f, Color.white, "the menu");
            AssertPixel(pixels, 0.5f, 14.5f, Color.red, "highlight on the first row");
            AssertPixel(pixels, 7.5f, 10.5f, Color.red, "highlight's bottom-right corner");
            AssertPixel(pixels, 9.5f, 14.5f, Color.blue, "background right of the highlight");
            AssertPixel(pixels, 0.5f, 0.5f, Color.blue, "background between rows");
            AssertPixel(pixels, 0.5f, -11.5f, Color.blue, "background's bottom row");
            AssertPixel(pixels, 0.5f, -12.5f, Color.black, "under the list");
            AssertPixel(pixels, 10.5f, 0.5f, Color.black, "right of the list");
        }
    }
}
