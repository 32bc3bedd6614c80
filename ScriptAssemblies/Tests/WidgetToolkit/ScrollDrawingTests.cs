using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // A scrolled list drawn through the engine's draw path into a render target, one unit a pixel.
    [TestFixture]
    [Category("Drawing")]
    public class ScrollDrawingTests : ToolkitScene
    {
        const int kLayer = 8;
        const int kSize = 64;

        static void AssertPixel(Color32[] pixels, float x, float y, int r, int g, int b, string what)
        {
            int i = (int)(x + kSize / 2), j = (int)(y + kSize / 2);
            Color32 p = pixels[j * kSize + i];
            string seen = " at (" + x + ", " + y + "): " + p.r + " " + p.g + " " + p.b;
            Assert.AreEqual(r, p.r, 8, what + seen);
            Assert.AreEqual(g, p.g, 8, what + seen);
            Assert.AreEqual(b, p.b, 8, what + seen);
        }

        [Test]
        public void AScrolledListShowsItsContentMovedAndClippedToTheWindow()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(kSize, kLayer, out cam, out target);
            panel.clipMode = UIClipMode.SoftEdges;
            panel.clipArea = new Vector4(0, 0, 32, 32);
            panel.edgeSoftness = new Vector2(2, 2);
            UIScrollArea area = panel.gameObject.AddComponent<UIScrollArea>();
            area.movement = UIScrollArea.Axes.Vertical;

            // Four 32 x 16 rows from y = 16 down: red, green, blue, white.
            Material material = MakeWhiteMaterial("Rows");
            Color[] colors = { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1), Color.white };
            for (int i = 0; i < colors.Length; ++i)
            {
                TestQuad row = MakeQuad("Row " + i, panel.gameObject, i, material);
                row.width = 32;
                row.height = 16;
                row.color = colors[i];
                row.transform.localPosition = new Vector3(0, 8 - 16 * i, 0);
            }
            Frame();
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            AssertPixel(pixels, 0.5f, 8.5f, 255, 0, 0, "the first row");
            AssertPixel(pixels, 0.5f, -8.5f, 0, 255, 0, "the second row");
            AssertPixel(pixels, 0.5f, -20.5f, 0, 0, 0, "the third row below the window");

            // Scrolled up by two rows: the content moves, the window stays.
            area.MoveBy(new Vector3(0, 32, 0));
            Frame();
            cam.Render();
            pixels = RendererTestSupport.ReadBack(target);
            AssertPixel(pixels, 0.5f, 8.5f, 0, 0, 255, "the third row");
            AssertPixel(pixels, 0.5f, -8.5f, 255, 255, 255, "the fourth row");
            AssertPixel(pixels, 0.5f, 20.5f, 0, 0, 0, "the second row above the window");
            AssertPixel(pixels, 0.5f, -24.5f, 0, 0, 0, "below the window");
            AssertPixel(pixels, 20.5f, 8.5f, 0, 0, 0, "beside the window");
        }
    }
}
