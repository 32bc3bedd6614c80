using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    public static class DrawingTestSupport
    {
        // A flat colour from _Color over both faces, whatever the depth buffer holds.
        public const string kFlat = "Shader \"Tests/DrawingFlat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
                                    "SubShader { Pass { Cull Off ZTest Always ZWrite Off Color [_Color] } } }";
        // The same, drawn only where it is not behind what the depth buffer holds.
        public const string kDepthTested = "Shader \"Tests/DrawingDepthTested\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
                                           "SubShader { Pass { Cull Off ZTest LEqual ZWrite Off Color [_Color] } } }";

        public static readonly Color Red = new Color(1, 0, 0, 1);
        public static readonly Color Blue = new Color(0, 0, 1, 1);
        public static readonly Color Green = new Color(0, 1, 0, 1);

        public static Material Flat(Color color)
        {
            return RendererTestSupport.Flat("Flat", color);
        }

        public static Material Made(string source, Color color)
        {
            var material = new Material(source);
            material.color = color;
            return material;
        }

        // A render texture of size x size with a depth buffer, bound and cleared to the colour.
        public static RenderTexture BoundTarget(int size, Color color)
        {
            var target = new RenderTexture(size, size, 16);
            RenderTexture.active = target;
            GL.Clear(true, true, color);
            return target;
        }

        // One GL quad from (left, bottom) to (right, top) at depth z.
        public static void Quad(float left, float bottom, float right, float top, float z)
        {
            GL.Begin(7);
            GL.Vertex3(left, bottom, z);
            GL.Vertex3(left, top, z);
            GL.Vertex3(right, top, z);
            GL.Vertex3(right, bottom, z);
            GL.End();
        }

        public static Color32[] ReadBack(RenderTexture target)
        {
            RenderTexture previous = RenderTexture.active;
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            RenderTexture.active = previous;
            return pixels;
        }

        public static bool Is(Color expected, Color32 actual)
        {
            return Math.Abs(Mathf.RoundToInt(expected.r * 255) - actual.r) <= 2 && Math.Abs(Mathf.RoundToInt(expected.g * 255) - actual.g) <= 2 &&
                   Math.Abs(Mathf.RoundToInt(expected.b * 255) - actual.b) <= 2;
        }

        // Every pixel of the target is the colour `inside` where the predicate holds, else `outside`.
        public static void AssertPixels(RenderTexture target, Func<int, int, bool> covered, Color inside, Color outside, string what)
        {
            Color32[] pixels = ReadBack(target);
            int size = target.width;
            for (int y = 0; y < target.height; y++)
                for (int x = 0; x < size; x++)
                {
                    Color expected = covered(x, y) ? inside : outside;
                    Color32 p = pixels[y * size + x];
                    if (!Is(expected, p))
                        Assert.Fail(what + ": pixel " + x + "," + y + " is " + p + ", expected " + expected);
                }
        }

        // The orthographic projection of OpenGL over the box, written out element by element.
        public static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near, float far)
        {
            Matrix4x4 m = Matrix4x4.zero;
            m.m00 = 2 / (right - left);
            m.m11 = 2 / (top - bottom);
            m.m22 = -2 / (far - near);
            m.m03 = -(right + left) / (right - left);
            m.m13 = -(top + bottom) / (top - bottom);
            m.m23 = -(far + near) / (far - near);
            m.m33 = 1;
            return m;
        }

        public static void AssertMatrix(Matrix4x4 expected, Matrix4x4 actual, string what)
        {
            for (int i = 0; i < 16; i++)
                Assert.AreEqual(expected[i], actual[i], 1e-5f, what + " element " + i);
        }

        public static Matrix4x4 DeviceView()
        {
            Matrix4x4 m;
            NativeRenderers.DeviceViewMatrix(out m);
            return m;
        }

        public static Matrix4x4 DeviceWorld()
        {
            Matrix4x4 m;
            NativeRenderers.DeviceWorldMatrix(out m);
            return m;
        }

        public static Matrix4x4 DeviceProjection()
        {
            Matrix4x4 m;
            NativeDrawing.DeviceProjectionMatrix(out m);
            return m;
        }
    }

    // GL as scripts draw with it: primitives between Begin and End into the bound render texture,
    // clears, the pixel matrices and viewport, the model-view rules, the three matrix stacks, the
    // device's projection, the switches the OpenGL ES devices lack, state resets and plugin events.
    [TestFixture]
    public class GLTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }
        static bool HasDevice { get { return TextureTestSupport.HasDevice; } }

        static readonly Matrix4x4 kView = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.Euler(10, 20, 30), Vector3.one);
        static readonly Matrix4x4 kWorld = Matrix4x4.TRS(new Vector3(-4, 0, 2), Quaternion.Euler(0, 90, 0), new Vector3(2, 2, 2));
        static readonly Matrix4x4 kOther = Matrix4x4.TRS(new Vector3(0, 5, 0), Quaternion.identity, new Vector3(1, 3, 1));
        static readonly Matrix4x4 kProjection = Matrix4x4.Perspective(60, 1.5f, 0.3f, 1000);

        Material m_Material;
        RenderTexture m_Target;

        [TearDown]
        public void DestroyWhatWasMade()
        {
            RenderTexture.active = null;
            Camera.SetupCurrent(null);
            NativeTextures.RenderFrom(null, 0, 0);
            RendererTestSupport.Destroy(m_Material);
            m_Material = null;
            if (m_Target != null)
                Object.DestroyImmediate(m_Target);
            m_Target = null;
        }

        static void SetDeviceMatrices(Matrix4x4 view, Matrix4x4 world, Matrix4x4 projection)
        {
            GL.modelview = view;
            GL.MultMatrix(world);
            GL.LoadProjectionMatrix(projection);
        }

        static void AssertDeviceMatrices(Matrix4x4 view, Matrix4x4 world, Matrix4x4 projection, string what)
        {
            DrawingTestSupport.AssertMatrix(view, DrawingTestSupport.DeviceView(), what + ": view");
            DrawingTestSupport.AssertMatrix(world, DrawingTestSupport.DeviceWorld(), what + ": world");
            DrawingTestSupport.AssertMatrix(projection, DrawingTestSupport.DeviceProjection(), what + ": projection");
        }

        [Test]
        public void BeginRefusesModesOutsideItsTable()
        {
            foreach (int mode in new[] { 0, 2, 3, 6, 8, -1, 100 })
            {
                Exception e = Raised(() => GL.Begin(mode));
                Assert.IsInstanceOf<OrbelException>(e, "mode " + mode);
                Assert.AreEqual("Invalid mode for GL.Begin", e.Message, "mode " + mode);
            }
        }

        // Each mode covers the left half of the target (the line mode one row) with the pass set
        // last, in the full-screen orthographic projection.
        [Test]
        public void EachModeDrawsItsPrimitivesWithTheLastPass()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var cases = new[]
            {
                new { mode = 7, vertices = new[] { new Vector2(0, 0), new Vector2(0, 1), new Vector2(0.5f, 1), new Vector2(0.5f, 0) },
                      covered = (Func<int, int, bool>)((x, y) => x < 8) },
                new { mode = 4, vertices = new[] { new Vector2(0, 0), new Vector2(0, 1), new Vector2(0.5f, 1),
                                                   new Vector2(0, 0), new Vector2(0.5f, 1), new Vector2(0.5f, 0) },
                      covered = (Func<int, int, bool>)((x, y) => x < 8) },
                new { mode = 5, vertices = new[] { new Vector2(0, 0), new Vector2(0, 1), new Vector2(0.5f, 0), new Vector2(0.5f, 1) },
                      covered = (Func<int, int, bool>)((x, y) => x < 8) },
                // A line through the middle of row 8 across the target, and one down column 3.
                new { mode = 1, vertices = new[] { new Vector2(-0.5f, 8.5f / 16), new Vector2(1.5f, 8.5f / 16),
                                                   new Vector2(3.5f / 16, -0.5f), new Vector2(3.5f / 16, 1.5f) },
                      covered = (Func<int, int, bool>)((x, y) => y == 8 || x == 3) },
            };
            m_Material = DrawingTestSupport.Flat(DrawingTestSupport.Red);
            m_Target = DrawingTestSupport.BoundTarget(16, DrawingTestSupport.Blue);
            foreach (var c in cases)
            {
                GL.Clear(false, true, DrawingTestSupport.Blue);
                GL.PushMatrix();
                GL.LoadOrtho();
                Assert.IsTrue(m_Material.SetPass(0));
                GL.Begin(c.mode);
                foreach (Vector2 v in c.vertices)
                    GL.Vertex3(v.x, v.y, 0.1f);
                GL.End();
                GL.PopMatrix();
                DrawingTestSupport.AssertPixels(m_Target, c.covered, DrawingTestSupport.Red, DrawingTestSupport.Blue, "mode " + c.mode);
            }
        }

        // A pixel matrix over the target's pixels, and a viewport over its left half with the
        // full-screen projection, both put a quad on the left half.
        [Test]
        public void PixelMatricesAndViewportsPlaceTheQuad()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            m_Material = DrawingTestSupport.Flat(DrawingTestSupport.Red);
            m_Target = DrawingTestSupport.BoundTarget(16, DrawingTestSupport.Blue);
            GL.PushMatrix();
            GL.LoadPixelMatrix(0, 16, 0, 16);
            DrawingTestSupport.AssertMatrix(DrawingTestSupport.Orthographic(0, 16, 0, 16, -1, 100), DrawingTestSupport.DeviceProjection(), "pixel matrix");
            Assert.IsTrue(m_Material.SetPass(0));
            DrawingTestSupport.Quad(0, 0, 8, 16, 0);
            DrawingTestSupport.AssertPixels(m_Target, (x, y) => x < 8, DrawingTestSupport.Red, DrawingTestSupport.Blue, "pixel matrix");

            GL.Clear(false, true, DrawingTestSupport.Blue);
            GL.Viewport(new Rect(0, 0, 8, 16));
            GL.LoadOrtho();
            DrawingTestSupport.AssertMatrix(DrawingTestSupport.Orthographic(0, 1, 0, 1, -1, 100), DrawingTestSupport.DeviceProjection(), "ortho");
            Assert.AreEqual(Matrix4x4.identity, GL.modelview, "ortho view");
            Assert.IsTrue(m_Material.SetPass(0), "the read back left other state behind");
            DrawingTestSupport.Quad(0, 0, 1, 1, 0);
            GL.PopMatrix();
            DrawingTestSupport.AssertPixels(m_Target, (x, y) => x < 8, DrawingTestSupport.Red, DrawingTestSupport.Blue, "viewport");
        }

        [Test]
        public void TheArgumentlessPixelMatrixFollowsTheCurrentCamera()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            GL.LoadProjectionMatrix(kProjection);
            GL.LoadPixelMatrix();
            DrawingTestSupport.AssertMatrix(kProjection, DrawingTestSupport.DeviceProjection(), "no current camera: nothing happens");

            var holder = new GameObject("Pixel camera");
            Camera camera = holder.AddComponent<Camera>();
            camera.rect = new Rect(0, 0, 0.5f, 1);
            NativeTextures.RenderFrom(camera, 120, 60);
            GL.LoadPixelMatrix();
            NativeTextures.RenderFrom(null, 0, 0);
            Object.DestroyImmediate(holder);
            DrawingTestSupport.AssertMatrix(DrawingTestSupport.Orthographic(0, 60, 0, 60, -1, 100), DrawingTestSupport.DeviceProjection(),
                                            "over the camera's 60 x 60 pixels");
            Assert.AreEqual(Matrix4x4.identity, GL.modelview);
        }

        // Colour is cleared with clearColor, depth and stencil with clearDepth: a depth-tested quad
        // in front of depth 1 but behind depth 0 shows what the depth buffer holds.
        [Test]
        public void ClearTakesColourAndDepthByItsFlags()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            m_Material = DrawingTestSupport.Made(DrawingTestSupport.kDepthTested, DrawingTestSupport.Red);
            m_Target = DrawingTestSupport.BoundTarget(16, DrawingTestSupport.Blue);
            var steps = new[]
            {
                new { depth = true, color = true, clearTo = Color.black, value = 0.0f, expected = Color.black, what = "both, depth 0" },
                new { depth = false, color = true, clearTo = DrawingTestSupport.Blue, value = 1.0f, expected = DrawingTestSupport.Blue,
                      what = "colour only: depth stays 0" },
                new { depth = true, color = false, clearTo = DrawingTestSupport.Green, value = 1.0f, expected = DrawingTestSupport.Red,
                      what = "depth only: colour stays, depth 1 lets the quad through" },
            };
            foreach (var step in steps)
            {
                GL.Clear(step.depth, step.color, step.clearTo, step.value);
                GL.PushMatrix();
                GL.LoadOrtho();
                Assert.IsTrue(m_Material.SetPass(0));
                DrawingTestSupport.Quad(0, 0, 1, 1, 0.1f);
                GL.PopMatrix();
                DrawingTestSupport.AssertPixels(m_Target, (x, y) => true, step.expected, step.expected, step.what);
            }
            GL.Clear(false, true, DrawingTestSupport.Green);
            DrawingTestSupport.AssertPixels(m_Target, (x, y) => true, DrawingTestSupport.Green, DrawingTestSupport.Green, "three-argument clear");
        }

        [Test]
        public void TheModelViewIsViewTimesWorldAndMultMatrixReplacesTheWorld()
        {
            if (!HasDevice)
            {
                GL.MultMatrix(kWorld);
                Assert.AreEqual(Matrix4x4.identity, GL.modelview, "no device: the identity");
                return;
            }
            GL.LoadIdentity();
            GL.MultMatrix(kWorld);
            DrawingTestSupport.AssertMatrix(kWorld, GL.modelview, "after LoadIdentity");
            GL.MultMatrix(kOther);
            DrawingTestSupport.AssertMatrix(kOther, GL.modelview, "a second MultMatrix replaces the first");
            GL.modelview = kView;
            DrawingTestSupport.AssertMatrix(kView, GL.modelview, "setting the model-view sets the view, the world becomes identity");
            DrawingTestSupport.AssertMatrix(Matrix4x4.identity, DrawingTestSupport.DeviceWorld(), "world");
            GL.MultMatrix(kWorld);
            DrawingTestSupport.AssertMatrix(kView * kWorld, GL.modelview, "view times world");
            DrawingTestSupport.AssertMatrix(kView, DrawingTestSupport.DeviceView(), "the view is kept");
            GL.LoadIdentity();
            DrawingTestSupport.AssertMatrix(Matrix4x4.identity, GL.modelview, "LoadIdentity resets view and world");
        }

        [Test]
        public void PushAndPopSaveTheMatricesAndReportFullAndEmptyStacksOncePerStack()
        {
            if (!HasDevice)
            {
                Assert.AreEqual(0, Log(() => { GL.PushMatrix(); GL.PopMatrix(); GL.PopMatrix(); }).errors.Length, "no device: nothing");
                return;
            }
            for (int stack = 0; stack < 3; stack++)
                Assert.AreEqual(1, NativeDrawing.MatrixStackDepth(stack), "nothing saved before the test");

            SetDeviceMatrices(kView, kWorld, kProjection);
            GL.PushMatrix();
            SetDeviceMatrices(kOther, kOther, kOther);
            Assert.AreEqual(0, Log(GL.PopMatrix).errors.Length);
            AssertDeviceMatrices(kView, kWorld, kProjection, "popped");

            // An empty pop loads what was last saved at the bottom.
            SetDeviceMatrices(kOther, kOther, kOther);
            Assert.AreEqual(new[] { "Matrix stack empty", "Matrix stack empty", "Matrix stack empty" }, Log(GL.PopMatrix).errors);
            AssertDeviceMatrices(kView, kWorld, kProjection, "empty pop");

            MeshTestSupport.Logged pushes = Log(() =>
            {
                for (int i = 0; i < 15; i++)
                {
                    SetDeviceMatrices(Matrix4x4.Scale(new Vector3(i + 1, 1, 1)), kWorld, kProjection);
                    GL.PushMatrix();
                }
            });
            Assert.AreEqual(0, pushes.errors.Length, "fifteen levels fit");
            // InvalidateState keeps the matrices without a level of the stacks.
            SetDeviceMatrices(kOther, kWorld, kProjection);
            Assert.AreEqual(0, Log(GL.InvalidateState).errors.Length, "InvalidateState with every level in use");
            AssertDeviceMatrices(kOther, kWorld, kProjection, "after InvalidateState");
            Assert.AreEqual(new[] { "Matrix stack full depth reached", "Matrix stack full depth reached", "Matrix stack full depth reached" },
                            Log(GL.PushMatrix).errors, "the sixteenth push");
            for (int i = 15; i >= 1; i--)
            {
                Assert.AreEqual(0, Log(GL.PopMatrix).errors.Length);
                DrawingTestSupport.AssertMatrix(Matrix4x4.Scale(new Vector3(i, 1, 1)), DrawingTestSupport.DeviceView(), "level " + i);
            }
            for (int stack = 0; stack < 3; stack++)
                Assert.AreEqual(1, NativeDrawing.MatrixStackDepth(stack), "all popped");

        }

        [Test]
        public void TheDeviceProjectionIsTheGivenOneOnTheseDevices()
        {
            foreach (bool intoTexture in new[] { false, true })
                Assert.AreEqual(kProjection, GL.GetGPUProjectionMatrix(kProjection, intoTexture), "render into texture " + intoTexture);
        }

        [Test]
        public void SwitchesTheDevicesLackReadFalseAndPluginEventsReachNothing()
        {
            GL.wireframe = true;
            GL.sRGBWrite = true;
            Assert.IsFalse(GL.wireframe);
            Assert.IsFalse(GL.sRGBWrite);
            GL.wireframe = false;
            GL.sRGBWrite = false;
            MeshTestSupport.Logged logged = Log(() =>
            {
                GL.SetRevertBackfacing(true);
                GL.SetRevertBackfacing(false);
                GL.InvalidateState();
                GL.IssuePluginEvent(4082);
                GL.IssuePluginEvent(4083);
                GL.ClearWithSkybox(true, null);
            });
            Assert.AreEqual(0, logged.errors.Length);
        }

        [Test]
        public void TextureUnitsOutsideZeroToSevenAreRefusedByTheDevice()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            GL.Begin(4);
            MeshTestSupport.Logged valid = Log(() =>
            {
                for (int unit = 0; unit < 8; unit++)
                {
                    GL.MultiTexCoord2(unit, 0.5f, 0.5f);
                    GL.MultiTexCoord3(unit, 0.5f, 0.5f, 0.5f);
                    GL.MultiTexCoord(unit, Vector3.one);
                }
                GL.TexCoord2(1, 1);
                GL.TexCoord3(1, 1, 1);
                GL.TexCoord(Vector3.zero);
                GL.Color(new Color(2, -1, 0.5f, 1));
                GL.Vertex(Vector3.zero);
            });
            Assert.AreEqual(0, valid.errors.Length);
            foreach (int unit in new[] { 8, -1, 100 })
                Assert.AreEqual(new[] { "Invalid unit for texcoord", "Invalid unit for texcoord", "Invalid unit for texcoord" },
                                Log(() =>
                                {
                                    GL.MultiTexCoord2(unit, 0, 0);
                                    GL.MultiTexCoord3(unit, 0, 0, 0);
                                    GL.MultiTexCoord(unit, Vector3.zero);
                                }).errors, "unit " + unit);
            GL.End();
        }
    }
}
