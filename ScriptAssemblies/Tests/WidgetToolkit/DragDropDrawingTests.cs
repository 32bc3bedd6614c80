using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // A dragged item drawn on the headless device: a screen root of 64 units over a 64-pixel
    // target, one unit a pixel, a grid of three 16 x 16 items in a panel and a drag layer's panel
    // drawn after it.
    [TestFixture]
    [Category("Drawing")]
    public class DragDropDrawingTests : ToolkitScene
    {
        const int kLayer = 8;

        [TearDown]
        public void ForgetPointer()
        {
            UIDragDropLayer.root = null;
            UICamera.activePointer = null;
            UICamera.activePointerId = -1;
        }

        static void Check(Camera cam, RenderTexture target, float x, int r, int g, int b, string what)
        {
            Frame();
            cam.Render();
            ToolkitDrawingTests.AssertPixel(RendererTestSupport.ReadBack(target), x, 0.5f, r, g, b, what);
        }

        [Test]
        public void ADraggedItemLiesAboveItsOldLayout()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(64, kLayer, out cam, out target);
            UIPanel layerPanel = Make("DragLayer", panel.transform.parent.gameObject).AddComponent<UIPanel>();
            layerPanel.SetDrawDepth(panel.GetDrawDepth() + 10);
            layerPanel.gameObject.AddComponent<UIDragDropLayer>();

            UIGridLayout grid = Make("Grid", panel.gameObject).AddComponent<UIGridLayout>();
            grid.cellWidth = 20;
            grid.pivot = UIPivot.Center;
            Material material = MakeWhiteMaterial("Items");
            Color[] colors = { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1) };
            var items = new UIDraggableItem[3];
            for (int i = 0; i < 3; ++i)
            {
                TestQuad quad = MakeQuad("Item" + i, grid.gameObject, i, material);
                quad.width = 16;
                quad.height = 16;
                quad.color = colors[i];
                items[i] = quad.gameObject.AddComponent<UIDraggableItem>();
            }
            // Cells at -20, 0 and 20.
            Check(cam, target, -19.5f, 255, 0, 0, "the first item in its cell");
            Check(cam, target, 0.5f, 0, 255, 0, "the second item in its cell");

            UICamera.activePointerId = 0;
            UICamera.activePointer = new UICamera.MouseOrTouch();
            UICamera.activePointer.accumulatedDelta = new Vector2(10, 0);
            items[0].OnDragBegan();
            // Moved over the third item, which the grid has moved to 10 when the other two closed
            // the gap (cells at -10 and 10).
            items[0].transform.localPosition = new Vector3(10, 0, 0);
            Check(cam, target, 10.5f, 255, 0, 0, "the dragged item drawn over the third");
            Check(cam, target, -9.5f, 0, 255, 0, "the second item in the first cell");
            Check(cam, target, -19.5f, 0, 0, 0, "nothing where the dragged item was");
        }
    }
}
