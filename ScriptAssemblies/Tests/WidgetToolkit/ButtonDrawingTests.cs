using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // A pressed button drawn through the engine's draw path into a render target shows its tint.
    [TestFixture]
    [Category("Drawing")]
    public class ButtonDrawingTests : ToolkitScene
    {
        const int kLayer = 8;
        const int kSize = 32;

        [TearDown]
        public void ForgetPointer()
        {
            UICamera.activePointer = null;
            UICamera.inputScheme = UIInputScheme.Mouse;
        }

        [Test]
        public void APressedButtonShowsItsPressedColour()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(kSize, kLayer, out cam, out target);
            TestQuad quad = MakeQuad("Button", panel.gameObject, 0, MakeWhiteMaterial("Button"));
            quad.width = 16;
            quad.height = 16;
            quad.gameObject.AddComponent<BoxCollider>();
            UIClickButton button = quad.gameObject.AddComponent<UIClickButton>();
            Frame();

            UICamera.activePointer = new UICamera.MouseOrTouch();
            UICamera.activePointer.pressTarget = quad.gameObject;
            UICamera.activePointer.currentTarget = quad.gameObject;
            quad.gameObject.SendMessage("OnPressChanged", true);
            Assert.AreEqual(UIButtonTint.State.Pressed, button.GetState());
            // The 0.2 s fade is over after a dozen 0.02 s frames.
            NativePlayer.Step(12);
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);

            // Pressed colour (183, 163, 123) over white at the centre; black outside the quad.
            Color32 centre = pixels[(kSize / 2) * kSize + kSize / 2];
            Assert.AreEqual(183, centre.r, 3);
            Assert.AreEqual(163, centre.g, 3);
            Assert.AreEqual(123, centre.b, 3);
            Color32 corner = pixels[1 * kSize + 1];
            Assert.AreEqual(0, corner.r + corner.g + corner.b);
        }
    }
}
