using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // The toolkit's first frame through the engine's own draw path on the headless device: a
    // screen root of 64 units over a 64-pixel target, so one unit is one pixel.
    [TestFixture]
    [Category("Drawing")]
    public class ToolkitDrawingTests : ToolkitScene
    {
        const int kLayer = 8;
        const int kSize = 64;

        public static Color32 At(Color32[] pixels, float x, float y)
        {
            // Unit (0, 0) is the target's centre; pixel (i, j) covers units i - 32 .. i - 31.
            int i = (int)(x + kSize / 2), j = (int)(y + kSize / 2);
            return pixels[j * kSize + i];
        }

        public static void AssertPixel(Color32[] pixels, float x, float y, int r, int g, int b, string what)
        {
            Color32 p = At(pixels, x, y);
            string seen = " at (" + x + ", " + y + "): " + p.r + " " + p.g + " " + p.b;
            Assert.AreEqual(r, p.r, 8, what + seen);
            Assert.AreEqual(g, p.g, 8, what + seen);
            Assert.AreEqual(b, p.b, 8, what + seen);
        }

        [Test]
        public void TwoWidgetsUnderASoftClippingPanelCoverTheirRectanglesAndFadeOverTheBorder()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(kSize, kLayer, out cam, out target);
            panel.clipMode = UIClipMode.SoftEdges;
            panel.clipArea = new Vector4(0, 0, 40, 40);
            panel.edgeSoftness = new Vector2(4, 4);

            Material material = MakeWhiteMaterial("Widgets");
            TestQuad left = MakeQuad("Left", panel.gameObject, 0, material);
            TestQuad right = MakeQuad("Right", panel.gameObject, 1, material);
            foreach (TestQuad quad in new[] { left, right })
            {
                quad.width = 28;
                quad.height = 20;
            }
            left.color = new Color(1, 0, 0, 1);
            right.color = new Color(0, 1, 0, 1);
            left.transform.localPosition = new Vector3(-16, 0, 0);
            right.transform.localPosition = new Vector3(16, 0, 0);

            Frame();
            Assert.AreEqual(1, panel.batches.count, "one draw call for both");
            Assert.AreSame(cam, panel.renderCamera);
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);

            // The clip rectangle runs from -20 to 20 with a 4-unit soft border; a pixel in the
            // border keeps (20 - |x|) / 4 of its colour.
            AssertPixel(pixels, -12.5f, 0.5f, 255, 0, 0, "inside the left widget");
            AssertPixel(pixels, 12.5f, -5.5f, 0, 255, 0, "inside the right widget");
            AssertPixel(pixels, -18.5f, 0.5f, 96, 0, 0, "the left widget in the border");
            AssertPixel(pixels, 17.5f, 0.5f, 0, 159, 0, "the right widget in the border");
            AssertPixel(pixels, -25.5f, 0.5f, 0, 0, 0, "the left widget beyond the clip");
            AssertPixel(pixels, 27.5f, 0.5f, 0, 0, 0, "the right widget beyond the clip");
            AssertPixel(pixels, 0.5f, 0.5f, 0, 0, 0, "between the widgets");
            AssertPixel(pixels, -12.5f, 12.5f, 0, 0, 0, "above the widgets");
            AssertPixel(pixels, 12.5f, -9.5f, 0, 255, 0, "the right widget's last row");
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
