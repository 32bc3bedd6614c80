using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    // Trails through the engine's own draw path on the headless device.
    [TestFixture]
    [Category("Device")]
    public class TrailDrawingTests : UtilitiesScene
    {
        const int kLayer = 8;
        const int kSize = 64;

        [Test]
        public void TwoStripsOfOneMaterialCoverThePixelsBetweenTheirEdges()
        {
            Assert.AreNotEqual(0, NativeScreen.DeviceLevel(), "this test runs on a device");
            RenderTexture target = Keep(new RenderTexture(kSize, kSize, 16));
            Camera cam = Make("Camera").AddComponent<Camera>();
            cam.transform.position = new Vector3(0, 0, -10);
            cam.orthographic = true;
            cam.orthographicSize = 8;
            cam.clearFlags = CameraClearFlags.SolidColor;
            cam.backgroundColor = Color.black;
            cam.cullingMask = 1 << kLayer;
            cam.targetTexture = target;
            cam.enabled = false;

            // 16 units over 64 pixels: 4 pixels a unit, unit (0, 0) at pixel (32, 32). Both strips
            // are 2 units wide along x; one from x = -6 to 6 at y = 4, one from -6 to 0 at y = -4.
            Material white = Flat("White", Color.white);
            var trails = new System.Collections.Generic.List<ProbeTrail>();
            foreach (var strip in new[] { new { y = 4.0f, right = 6.0f }, new { y = -4.0f, right = 0.0f } })
            {
                ProbeTrail trail = MakeTrail<ProbeTrail>("Strip " + strip.y, white);
                trail.gameObject.layer = kLayer;
                trail.appearance.fixedFacing = true;
                trail.appearance.facingDirection = new Vector3(0, 0, 1);
                trail.appearance.widthOverAge = new AnimationCurve(new Keyframe(0, 1), new Keyframe(1, 1));
                trail.emitEnabled = false;
                trail.ResetTrails(true);
                trail.emitEnabled = true;
                for (float x = -6; x <= strip.right; x += 3)
                    trail.Add(new Vector3(x, strip.y, 0));
                trails.Add(trail);
            }
            Frames(1);
            foreach (ProbeTrail trail in trails)
                trail.RunUpdate();
            trails[0].RunLateUpdate();
            trails[1].RunLateUpdate();
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            for (int y = 0; y < kSize; y += 2)
                for (int x = 0; x < kSize; x += 2)
                {
                    // Pixel centres in units.
                    float ux = (x + 0.5f) / 4 - 8, uy = (y + 0.5f) / 4 - 8;
                    bool upper = ux > -6 && ux < 6 && uy > 3 && uy < 5;
                    bool lower = ux > -6 && ux < 0 && uy > -5 && uy < -3;
                    Color32 p = pixels[y * kSize + x];
                    int expected = upper || lower ? 255 : 0;
                    Assert.AreEqual(expected, p.r, 8, "pixel " + x + ", " + y + " (" + ux + ", " + uy + ")");
                }
        }
    }
}
