using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    [TestFixture]
    [Category("Device")]
    public class EffectQuadDrawerTests : EffectScene
    {
        const string kWhite = "gl_FragColor = vec4 (1.0, 1.0, 1.0, 1.0);";

        // The smallest rectangle holding every lit pixel, as "x0..x1, y0..y1".
        static string LitRectangle(RenderTexture target)
        {
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            int x0 = int.MaxValue, x1 = -1, y0 = int.MaxValue, y1 = -1;
            for (int i = 0; i < pixels.Length; ++i)
                if (pixels[i].r > 128)
                {
                    int x = i % target.width, y = i / target.width;
                    x0 = Mathf.Min(x0, x);
                    x1 = Mathf.Max(x1, x);
                    y0 = Mathf.Min(y0, y);
                    y1 = Mathf.Max(y1, y);
                }
            return x0 + ".." + x1 + ", " + y0 + ".." + y1;
        }

        Camera Eye()
        {
            Camera eye = Make("Eye").AddComponent<Camera>();
            eye.enabled = false;
            eye.fieldOfView = 60;
            eye.aspect = 1.5f;
            return eye;
        }

        // At 60 degrees, aspect 1.5 and distance 10 the quad spans x +-8.660254 and y +-5.773503 at
        // z -10: seen through a 90-degree projection of the same aspect it covers tan 30 / tan 45
        // = 0.57735 of each side, the pixels whose centres lie in 20.3..75.7 of 96 columns and 13.5..50.5 of 64 rows.
        [Test]
        public void APerspectiveQuadSpansTheCamerasViewAtItsDistance()
        {
            Camera eye = Eye();
            eye.projectionMatrix = Matrix4x4.Perspective(90, 1.5f, 0.3f, 1000);
            RenderTexture dest = Picture(96, 64, Color.black);
            Material white = Keep(new Material(FixtureShader("Tests/White", kWhite)));
            EffectQuadDrawer.DrawPerspectiveQuad(10, dest, dest, white, eye);
            Assert.AreSame(dest, RenderTexture.active);
            Assert.AreEqual("20..75, 14..49", LitRectangle(dest));

            // With the camera's own projection the quad fills the whole target.
            eye.ResetProjectionMatrix();
            RenderTexture full = Picture(96, 64, Color.black);
            EffectQuadDrawer.DrawPerspectiveQuad(10, full, full, white, eye);
            Assert.AreEqual("0..95, 0..63", LitRectangle(full));
        }

        [Test]
        public void ARegionCoversItsRectangleOfTheTarget()
        {
            RenderTexture dest = Picture(80, 40, Color.black);
            Material white = Keep(new Material(FixtureShader("Tests/White", kWhite)));
            EffectQuadDrawer.DrawQuadRegion(0.25f, 0.75f, 0.5f, 1.0f, dest, dest, white);
            Assert.AreEqual("20..59, 20..39", LitRectangle(dest));
        }

        [Test]
        public void APasslessMaterialDrawsNothingAndRestoresTheMatrices()
        {
            Material none = Keep(new Material(FixtureShader("Tests/NoPasses")));
            Assert.AreEqual(0, none.passCount);
            RenderTexture dest = Picture(32, 32, Color.black);
            Matrix4x4 moved = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, Vector3.one);
            GL.PushMatrix();
            GL.modelview = moved;
            EffectQuadDrawer.DrawPerspectiveQuad(10, dest, dest, none, Eye());
            Assert.AreEqual(moved, GL.modelview, "perspective");
            EffectQuadDrawer.DrawQuadRegion(0, 1, 0, 1, dest, dest, none);
            Assert.AreEqual(moved, GL.modelview, "region");
            GL.PopMatrix();
            Assert.AreSame(dest, RenderTexture.active, "the target is still made active");
            Assert.AreEqual("2147483647..-1, 2147483647..-1", LitRectangle(dest), "nothing drawn");
        }

        [Test]
        public void BorderStripsDrawTheOneTexelFrame()
        {
            RenderTexture dest = Picture(40, 30, Color.black);
            EffectQuadDrawer.DrawBorderStrips(dest, Keep(new Material(FixtureShader("Tests/White", kWhite))));
            Assert.AreEqual(1.0f, At(dest, 0, 15).r, kTolerance);
            Assert.AreEqual(1.0f, At(dest, 20, 29).r, kTolerance);
            Assert.AreEqual(0.0f, At(dest, 1, 15).r, kTolerance);
            Assert.AreEqual(0.0f, At(dest, 20, 15).r, kTolerance);
        }
    }
}
