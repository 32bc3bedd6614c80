using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Cameras as scripts see them: the main, current and all cameras, the aspect, matrices,
    // conversions and rays, cull distances, copies, render targets and renders read back from
    // render textures on the host's device. On-screen cameras measure against a 200 x 100 window.
    [TestFixture]
    public class CameraTests
    {
        const string kSky = "Shader \"Tests/Sky\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
                            "SubShader { Pass { Cull Off ZWrite Off Color [_Color] } } }";
        readonly List<Object> m_Made = new List<Object>();

        static bool HasDevice { get { return TextureTestSupport.HasDevice; } }
        static string[] Errors(Action action) { return TextureTestSupport.Errors(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        [SetUp]
        public void SmallWindow()
        {
            NativeCameras.SetWindowSize(200, 100);
        }

        [TearDown]
        public void DestroyWhatWasMade()
        {
            Camera.SetupCurrent(null);
            RenderTexture.active = null;
            NativeCameras.RestoreCaps();
            NativeCameras.SetAntiAliasing(-1);
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made is Component ? ((Component)made).gameObject : made);
            m_Made.Clear();
            NativeCameras.SetWindowSize(-1, -1);
        }

        Camera MakeCamera(string name, Vector3 position)
        {
            var holder = new GameObject(name);
            holder.transform.position = position;
            Camera camera = holder.AddComponent<Camera>();
            m_Made.Add(camera);
            return camera;
        }

        T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        static RenderBuffer Forged(int instanceID, long surface) { return RenderBufferTestSupport.Forged(instanceID, surface); }

        // The colour of the middle pixel of the texture, read back through a 2D texture.
        internal static Color32 Middle(RenderTexture texture)
        {
            var readBack = new Texture2D(texture.width, texture.height, TextureFormat.ARGB32, false);
            RenderTexture previous = RenderTexture.active;
            RenderTexture.active = texture;
            readBack.ReadPixels(new Rect(0, 0, texture.width, texture.height), 0, 0);
            RenderTexture.active = previous;
            Color32 pixel = readBack.GetPixel(texture.width / 2, texture.height / 2);
            Object.DestroyImmediate(readBack);
            return pixel;
        }

        static void AssertColor(Color expected, Color32 actual, string what)
        {
            Assert.AreEqual(Mathf.RoundToInt(expected.r * 255), actual.r, 2, what + " " + actual);
            Assert.AreEqual(Mathf.RoundToInt(expected.g * 255), actual.g, 2, what + " " + actual);
            Assert.AreEqual(Mathf.RoundToInt(expected.b * 255), actual.b, 2, what + " " + actual);
        }

        static void FillTarget(RenderTexture target, Color color)
        {
            RenderTexture previous = RenderTexture.active;
            RenderTexture.active = target;
            NativeTextures.ClearActiveTarget(ref color);
            RenderTexture.active = previous;
        }

        [Test]
        public void MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera()
        {
            Assert.IsNull(Camera.main, "no tagged camera yet");
            Camera untagged = MakeCamera("untagged", Vector3.zero);
            Camera first = MakeCamera("first", Vector3.zero);
            Camera second = MakeCamera("second", Vector3.zero);
            Assert.IsNull(Camera.main, "cameras are not main by themselves");
            first.gameObject.tag = "MainCamera";
            second.gameObject.tag = "MainCamera";
            Assert.AreSame(first, Camera.main);
            Assert.AreSame(first, Camera.mainCamera);
            first.enabled = false;
            Assert.AreSame(second, Camera.main, "a disabled camera is passed over");
            second.gameObject.SetActive(false);
            Assert.IsNull(Camera.main, "an inactive object is not in the tagged list");
            first.enabled = true;
            Assert.AreSame(first, Camera.main);
            Assert.IsNotNull(untagged);
        }

        [Test]
        public void AllCamerasListOnScreenCamerasThenOffScreenOnesEachByDepth()
        {
            Assert.AreEqual(0, Camera.allCamerasCount);
            Camera late = MakeCamera("late", Vector3.zero);
            late.depth = 2;
            Camera early = MakeCamera("early", Vector3.zero);
            early.depth = -1;
            Camera last = MakeCamera("last", Vector3.zero);
            last.depth = 5;
            Camera offscreen = MakeCamera("offscreen", Vector3.zero);
            offscreen.depth = -5;
            offscreen.targetTexture = Keep(new RenderTexture(8, 8, 0));
            Camera disabled = MakeCamera("disabled", Vector3.zero);
            disabled.enabled = false;

            Assert.AreEqual(4, Camera.allCamerasCount, "the disabled camera is not counted");
            Assert.AreEqual(new[] { early, late, last, offscreen }, Camera.allCameras, "a target texture sorts after every on-screen camera");
            late.depth = 10;
            Assert.AreEqual(new[] { early, last, late, offscreen }, Camera.allCameras, "a new depth re-sorts");
            disabled.enabled = true;
            disabled.depth = 3;
            Assert.AreEqual(new[] { early, disabled, last, late, offscreen }, Camera.allCameras);

            var longer = new Camera[7];
            longer[5] = longer[6] = early;
            Assert.AreEqual(5, Camera.GetAllCameras(longer));
            Assert.AreEqual(new[] { early, disabled, last, late, offscreen, early, early }, longer, "elements past the count stay");

            Exception shorter = Raised(() => Camera.GetAllCameras(new Camera[4]));
            Assert.IsInstanceOf<ArgumentException>(shorter);
            Assert.AreEqual("Passed in array to fill with cameras is to small to hold the number of cameras. Use Camera.allCamerasCount to " +
                            "get the needed size.", shorter.Message);
            Exception none = Raised(() => Camera.GetAllCameras(null));
            Assert.IsInstanceOf<NullReferenceException>(none);
            Assert.AreEqual("(null)", none.Message);
        }

        [Test]
        public void TheAspectFollowsTheViewportUntilItIsSet()
        {
            Camera camera = MakeCamera("aspect", Vector3.zero);
            Assert.AreEqual(2.0f, camera.aspect, 1e-6f, "200 x 100");
            camera.rect = new Rect(0, 0, 0.5f, 1);
            Assert.AreEqual(1.0f, camera.aspect, 1e-6f, "100 x 100");
            Assert.AreEqual(100.0f, camera.pixelWidth);
            Assert.AreEqual(100.0f, camera.pixelHeight);
            camera.aspect = 2;
            camera.rect = new Rect(0, 0, 0.25f, 1);
            Assert.AreEqual(2.0f, camera.aspect, "a set aspect stays");
            camera.ResetAspect();
            Assert.AreEqual(0.5f, camera.aspect, 1e-6f, "50 x 100");
            camera.rect = new Rect(0, 0, 1, 1);
            Assert.AreEqual(2.0f, camera.aspect, 1e-6f, "following the viewport again");

            camera.pixelRect = new Rect(50, 25, 100, 50);
            Assert.AreEqual(new Rect(0.25f, 0.25f, 0.5f, 0.5f), camera.rect);
            Assert.AreEqual(new Rect(50, 25, 100, 50), camera.pixelRect);
            Assert.AreEqual(2.0f, camera.aspect, 1e-6f);
            // A viewport reaching past the target is cut to it.
            camera.rect = new Rect(0.5f, -0.5f, 1, 1);
            Assert.AreEqual(new Rect(100, 0, 100, 50), camera.pixelRect);

            NativeCameras.SetWindowSize(0, 0);
            camera.pixelRect = new Rect(10, 10, 20, 20);
            Assert.AreEqual(new Rect(0, 0, 0, 0), camera.rect, "against a target of no size");
        }

        [Test]
        public void SettingsThatAreNoNumbersAreStoredAndTheCameraRendersNothing()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            RenderTexture target = Keep(new RenderTexture(16, 16, 16));
            Camera camera = MakeCamera("broken", Vector3.zero);
            camera.targetTexture = target;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0, 1, 0, 1);
            var cases = new[]
            {
                new { what = "field of view NaN", set = (Action<Camera>)(c => c.fieldOfView = float.NaN) },
                new { what = "field of view infinite", set = (Action<Camera>)(c => c.fieldOfView = float.PositiveInfinity) },
                new { what = "near NaN", set = (Action<Camera>)(c => c.nearClipPlane = float.NaN) },
                new { what = "far infinite", set = (Action<Camera>)(c => c.farClipPlane = float.PositiveInfinity) },
                new { what = "aspect NaN", set = (Action<Camera>)(c => c.aspect = float.NaN) },
                new { what = "aspect infinite", set = (Action<Camera>)(c => c.aspect = float.NegativeInfinity) },
                new { what = "rect NaN", set = (Action<Camera>)(c => c.rect = new Rect(0, 0, float.NaN, 1)) },
                new { what = "orthographic size infinite", set = (Action<Camera>)(c => { c.orthographic = true; c.orthographicSize = float.PositiveInfinity; }) },
            };
            foreach (var c in cases)
            {
                Camera broken = Keep(new GameObject("copy").AddComponent<Camera>());
                broken.CopyFrom(camera);
                c.set(broken);
                FillTarget(target, Color.red);
                broken.Render();
                AssertColor(Color.red, Middle(target), c.what + ": nothing drawn");
            }
            camera.fieldOfView = float.NaN;
            Assert.IsNaN(camera.fieldOfView, "stored as given");
            camera.fieldOfView = 60;
            FillTarget(target, Color.red);
            camera.Render();
            AssertColor(new Color(0, 1, 0, 1), Middle(target), "the sound camera still clears");
        }

        [Test]
        public void TheObliqueMatrixPutsItsNearPlaneOnTheClipPlaneAndLeavesTheCameraAlone()
        {
            Camera camera = MakeCamera("oblique", Vector3.zero);
            camera.nearClipPlane = 0.5f;
            camera.farClipPlane = 40;
            Matrix4x4 projection = camera.projectionMatrix;
            Matrix4x4 same = camera.CalculateObliqueMatrix(new Vector4(0, 0, -1, -0.5f));
            for (int i = 0; i < 16; i++)
                Assert.AreEqual(projection[i], same[i], 1e-4f, "the plane of the near plane, element " + i);

            // Points of a tilted plane (view space, the camera looking down -z) land on the near
            // plane of clip space.
            Vector3 normal = new Vector3(0, 0.6f, -0.8f);
            Vector4 plane = new Vector4(normal.x, normal.y, normal.z, -3);
            Matrix4x4 tilted = camera.CalculateObliqueMatrix(plane);
            foreach (Vector3 along in new[] { Vector3.zero, new Vector3(2, 0, 0), new Vector3(0, 0.8f, 0.6f), new Vector3(-1, -1.6f, -1.2f) })
            {
                Vector3 onPlane = normal * 3 + along;
                Vector4 clip = tilted * new Vector4(onPlane.x, onPlane.y, onPlane.z, 1);
                Assert.AreEqual(-1.0f, clip.z / clip.w, 1e-4f, "point " + onPlane);
            }
            Assert.AreEqual(projection, camera.projectionMatrix, "the camera keeps its projection");
        }

        [Test]
        public void PointConversionsAgreeWithTheEngineAndWithTheProjection()
        {
            Camera camera = MakeCamera("points", Vector3.zero);
            camera.fieldOfView = 90;
            // At 10 units the view is 20 high and 40 wide: (10, 5, 10) is three quarters across.
            var worked = new[]
            {
                new { world = new Vector3(0, 0, 10), screen = new Vector3(100, 50, 10) },
                new { world = new Vector3(10, 5, 10), screen = new Vector3(150, 75, 10) },
                new { world = new Vector3(-20, -10, 10), screen = new Vector3(0, 0, 10) },
            };
            foreach (var w in worked)
            {
                MathAssert.AreClose(w.screen, camera.WorldToScreenPoint(w.world), 1e-3f, "screen of " + w.world);
                Vector3 viewport = new Vector3(w.screen.x / 200, w.screen.y / 100, w.screen.z);
                MathAssert.AreClose(viewport, camera.WorldToViewportPoint(w.world), 1e-5f, "viewport of " + w.world);
                MathAssert.AreClose(w.world, camera.ScreenToWorldPoint(w.screen), 1e-3f, "back from " + w.screen);
            }
            Assert.AreEqual(Vector3.zero, camera.WorldToScreenPoint(new Vector3(1, 0, 0)), "a point in the camera's plane");

            // The same answers as the engine's own, for a camera placed and turned.
            camera.transform.position = new Vector3(3, -2, 7);
            camera.transform.rotation = Quaternion.Euler(20, -35, 10);
            camera.rect = new Rect(0.1f, 0.2f, 0.7f, 0.6f);
            Vector3[] points = { new Vector3(1, 2, 30), new Vector3(-4, 0.5f, 12), new Vector3(120, 40, 0.25f), new Vector3(0.3f, 0.7f, 5) };
            var conversions = new Func<Vector3, Vector3>[]
            {
                camera.WorldToScreenPoint, camera.WorldToViewportPoint, camera.ViewportToWorldPoint,
                camera.ScreenToWorldPoint, camera.ScreenToViewportPoint, camera.ViewportToScreenPoint,
            };
            for (int c = 0; c < conversions.Length; c++)
                foreach (Vector3 point in points)
                {
                    Vector3 p = point;
                    Vector3 engine;
                    NativeCameras.EngineConversion(camera, c, ref p, out engine);
                    Assert.AreEqual(engine, conversions[c](point), "conversion " + c + " of " + point);
                }
        }

        [Test]
        public void RaysStartOnTheNearPlaneAndIgnoreThePointsDepth()
        {
            Camera camera = MakeCamera("rays", new Vector3(0, 0, -10));
            camera.nearClipPlane = 0.5f;
            Ray middle = camera.ScreenPointToRay(new Vector3(100, 50, 0));
            MathAssert.AreClose(new Vector3(0, 0, -9.5f), middle.origin, 1e-4f, "origin");
            MathAssert.AreClose(Vector3.forward, middle.direction, 1e-5f, "direction");
            foreach (Vector3 point in new[] { new Vector3(10, 90, 0), new Vector3(170, 5, 0) })
            {
                Ray flat = camera.ScreenPointToRay(point);
                Ray deep = camera.ScreenPointToRay(new Vector3(point.x, point.y, 100));
                Assert.AreEqual(flat.origin, deep.origin, "z ignored for " + point);
                Assert.AreEqual(flat.direction, deep.direction, "z ignored for " + point);
                Ray viewport = camera.ViewportPointToRay(new Vector3(point.x / 200, point.y / 100, -7));
                MathAssert.AreClose(flat.origin, viewport.origin, 1e-4f, "the same ray through the viewport");
                MathAssert.AreClose(flat.direction, viewport.direction, 1e-5f, "the same ray through the viewport");
            }
        }

        [Test]
        public void CullDistancesTakeExactly32Floats()
        {
            Camera camera = MakeCamera("cull", Vector3.zero);
            Assert.AreEqual(new float[32], camera.layerCullDistances);
            var distances = new float[32];
            for (int i = 0; i < 32; i++)
                distances[i] = i * 1.5f;
            camera.layerCullDistances = distances;
            float[] read = camera.layerCullDistances;
            Assert.AreEqual(distances, read);
            read[3] = 99;
            Assert.AreEqual(4.5f, camera.layerCullDistances[3], "the getter hands out a copy");

            foreach (int length in new[] { 0, 31, 33 })
            {
                Exception refused = Raised(() => camera.layerCullDistances = new float[length]);
                Assert.IsInstanceOf<OrbelException>(refused, length + " floats");
                Assert.AreEqual(" Array needs to contain exactly 32 floats for layerCullDistances.", refused.Message);
            }
            Exception none = Raised(() => camera.layerCullDistances = null);
            Assert.IsInstanceOf<NullReferenceException>(none);
            Assert.AreEqual("(null)", none.Message);
            Assert.AreEqual(distances, camera.layerCullDistances, "refusals change nothing");
        }

        [Test]
        public void CopyFromTakesTheOtherCamerasSettingsPlacementAndLayer()
        {
            Camera source = MakeCamera("source", new Vector3(1, 2, 3));
            source.transform.rotation = Quaternion.Euler(0, 90, 0);
            source.gameObject.layer = 4;
            source.fieldOfView = 33;
            source.depth = 7;
            source.backgroundColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            source.rect = new Rect(0.1f, 0.1f, 0.5f, 0.5f);
            source.cullingMask = 0x55;
            source.orthographic = true;
            Camera copy = MakeCamera("copy", Vector3.zero);
            copy.CopyFrom(source);
            Assert.AreEqual(new Vector3(1, 2, 3), copy.transform.position);
            MathAssert.AreClose(source.transform.rotation, copy.transform.rotation, 1e-6f, "rotation");
            Assert.AreEqual(4, copy.gameObject.layer);
            Assert.AreEqual(new object[] { 33.0f, 7.0f, source.backgroundColor, source.rect, 0x55, true },
                            new object[] { copy.fieldOfView, copy.depth, copy.backgroundColor, copy.rect, copy.cullingMask, copy.IsOrthographic });

            string[] errors = Errors(() => copy.CopyFrom(null));
            Assert.AreEqual(new[] { "Camera to copy from must not be null" }, errors);
            Assert.AreEqual(33.0f, copy.fov, "nothing changed");
        }

        [Test]
        public void TheRenderingPathAndHighRangeFollowTheDevice()
        {
            Camera camera = MakeCamera("path", Vector3.zero);
            // { stored path, shader level, light pre-pass, orthographic, expected }
            var cases = new[]
            {
                new { path = RenderingPath.Forward, level = 30, prePass = false, ortho = false, expected = RenderingPath.Forward },
                new { path = RenderingPath.Forward, level = 10, prePass = false, ortho = false, expected = RenderingPath.VertexLit },
                new { path = RenderingPath.VertexLit, level = 30, prePass = true, ortho = false, expected = RenderingPath.VertexLit },
                new { path = RenderingPath.DeferredLighting, level = 30, prePass = true, ortho = false, expected = RenderingPath.DeferredLighting },
                new { path = RenderingPath.DeferredLighting, level = 30, prePass = true, ortho = true, expected = RenderingPath.Forward },
                new { path = RenderingPath.DeferredLighting, level = 30, prePass = false, ortho = false, expected = RenderingPath.Forward },
                new { path = RenderingPath.DeferredLighting, level = 10, prePass = false, ortho = false, expected = RenderingPath.VertexLit },
            };
            foreach (var c in cases)
            {
                NativeCameras.OverrideCaps(c.level, c.prePass, true);
                camera.renderingPath = c.path;
                camera.orthographic = c.ortho;
                string what = c.path + " at level " + c.level + (c.prePass ? " with pre-pass" : "") + (c.ortho ? " orthographic" : "");
                Assert.AreEqual(c.path, camera.renderingPath, what);
                Assert.AreEqual(c.expected, camera.actualRenderingPath, what);
            }
            camera.orthographic = false;

            camera.hdr = true;
            if (!HasDevice)
            {
                Assert.IsFalse(camera.hdr, "no device, no high-range format");
                return;
            }
            // { high-range format, anti-aliasing, stored path, expected }
            var hdrCases = new[]
            {
                new { format = true, samples = 0, path = RenderingPath.Forward, expected = true },
                new { format = false, samples = 0, path = RenderingPath.Forward, expected = false },
                new { format = true, samples = 4, path = RenderingPath.Forward, expected = false },
                new { format = true, samples = 4, path = RenderingPath.DeferredLighting, expected = true },
            };
            foreach (var c in hdrCases)
            {
                NativeCameras.OverrideCaps(30, true, c.format);
                NativeCameras.SetAntiAliasing(c.samples);
                camera.renderingPath = c.path;
                Assert.AreEqual(c.expected, camera.hdr, (c.format ? "format" : "no format") + ", " + c.samples + " samples, " + c.path);
            }
            NativeCameras.SetAntiAliasing(0);
            camera.hdr = false;
            Assert.IsFalse(camera.hdr, "off when asked off");
        }

        [Test]
        public void TargetBuffersAreCheckedBeforeTheCameraTakesThem()
        {
            Camera camera = MakeCamera("buffers", Vector3.zero);
            RenderTexture wide = Keep(new RenderTexture(32, 16, 16));
            RenderTexture small = Keep(new RenderTexture(8, 8, 16));
            RenderBuffer screen = new RenderBuffer();
            Assert.AreEqual(200.0f, camera.pixelWidth, "on the screen");

            foreach (int count in new[] { 0, 5 })
            {
                RenderBuffer[] colors = new RenderBuffer[count];
                Assert.AreEqual(new[] { "Invalid color buffer count for SetTargetBuffers" }, Errors(() => camera.SetTargetBuffers(colors, screen)),
                                count + " colour buffers");
            }
            Assert.IsEmpty(Errors(() => camera.SetTargetBuffers(screen, screen)), "the screen's buffers");
            Assert.IsEmpty(Errors(() => camera.SetTargetBuffers(new[] { screen, screen }, screen)));
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");

            RenderBuffer color = wide.colorBuffer, depth = wide.depthBuffer;
            var refusals = new[]
            {
                new { what = "a made-up colour surface", color = Forged(wide.GetInstanceID(), 0x1230), depth = depth },
                new { what = "a made-up depth surface", color = color, depth = Forged(wide.GetInstanceID(), 0x4560) },
                new { what = "another texture's surface", color = Forged(wide.GetInstanceID(), 0), depth = depth },
                new { what = "a surface claimed by the screen", color = Forged(0, 0x789), depth = screen },
                new { what = "a texture that does not exist", color = Forged(-987654, 0x789), depth = depth },
            };
            foreach (var r in refusals)
            {
                string[] errors = Errors(() => camera.SetTargetBuffers(r.color, r.depth));
                Assert.AreEqual(1, errors.Length, r.what);
                StringAssert.StartsWith("Camera.SetTargetBuffers was given a ", errors[0], r.what);
                Assert.AreEqual(200.0f, camera.pixelWidth, r.what + ": the camera keeps its target");
            }
            var mixes = new[]
            {
                new { colors = new[] { color, screen }, depth = depth, error = "You're trying to mix color buffers from RenderTexture and from screen." },
                new { colors = new[] { color }, depth = screen, error = "You're trying to mix color and depth buffers from RenderTexture and from screen." },
                new { colors = new[] { color }, depth = small.depthBuffer, error = "Camera.SetTargetBuffers can only accept RenderBuffers with same size." },
            };
            foreach (var m in mixes)
            {
                Assert.AreEqual(new[] { m.error }, Errors(() => camera.SetTargetBuffers(m.colors, m.depth)));
                Assert.AreEqual(200.0f, camera.pixelWidth);
            }

            camera.SetTargetBuffers(color, depth);
            Assert.AreEqual(new Rect(0, 0, 32, 16), camera.pixelRect, "the buffers' size");
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0.25f, 0.5f, 0.75f, 1);
            FillTarget(wide, Color.black);
            camera.Render();
            AssertColor(camera.backgroundColor, Middle(wide), "rendered into the texture's buffers");
            camera.SetTargetBuffers(screen, screen);
            Assert.AreEqual(200.0f, camera.pixelWidth, "back on the screen");
        }

        [Test]
        public void RendersIntoTheTargetTextureAndRestoreTheDeviceUnlessAskedNotTo()
        {
            RenderTexture target = Keep(new RenderTexture(16, 16, 16));
            Camera camera = MakeCamera("render", Vector3.zero);
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(0.8f, 0.4f, 0.2f, 1);
            camera.targetTexture = target;
            Assert.AreSame(target, camera.targetTexture);
            if (!HasDevice)
            {
                camera.Render();
                Assert.AreSame(target, camera.targetTexture, "without a device the render draws nothing and keeps the target");
                return;
            }
            Assert.AreEqual(16.0f, camera.pixelWidth, "the texture's size");
            FillTarget(target, Color.black);
            camera.Render();
            AssertColor(camera.backgroundColor, Middle(target), "the background");
            Assert.IsNull(RenderTexture.active, "the screen is bound again");
            Assert.IsNull(Camera.current, "no camera was current before");

            FillTarget(target, Color.black);
            camera.RenderDontRestore();
            Assert.AreSame(target, RenderTexture.active, "the camera's target stays bound");
            Assert.AreSame(camera, Camera.current);
            AssertColor(camera.backgroundColor, Middle(target), "the background");

            Camera.SetupCurrent(null);
            Assert.IsNull(Camera.current);
            Assert.IsNull(RenderTexture.active, "the screen is the target");
            Camera.SetupCurrent(camera);
            Assert.AreSame(camera, Camera.current);
            Assert.AreSame(target, RenderTexture.active, "the camera's target is bound");

            Object.DestroyImmediate(target);
            Assert.IsNull(camera.targetTexture, "a destroyed texture is no target");
        }

        [Test]
        public void ClearingWithSkyboxFlagsDrawsTheSkyboxComponentsMaterial()
        {
            RenderTexture target = Keep(new RenderTexture(16, 16, 16));
            Camera camera = MakeCamera("sky", Vector3.zero);
            camera.targetTexture = target;
            camera.clearFlags = CameraClearFlags.Skybox;
            camera.backgroundColor = new Color(0.1f, 0.9f, 0.1f, 1);
            Skybox skybox = camera.gameObject.AddComponent<Skybox>();
            Material sky = Keep(new Material(kSky));
            Keep(sky.shader);
            sky.color = new Color(0.2f, 0.3f, 0.9f, 1);
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            var cases = new[]
            {
                new { what = "the skybox's material", material = sky, enabled = true, expected = sky.color },
                new { what = "a disabled skybox: the background", material = sky, enabled = false, expected = camera.backgroundColor },
                new { what = "no material: the background", material = (Material)null, enabled = true, expected = camera.backgroundColor },
            };
            foreach (var c in cases)
            {
                skybox.material = c.material;
                skybox.enabled = c.enabled;
                FillTarget(target, Color.black);
                Camera.SetupCurrent(camera);
                camera.DoClear();
                Camera.SetupCurrent(null);
                AssertColor(c.expected, Middle(target), c.what);
            }
        }

        [Test]
        public void StaticAndInstanceMembersOfGoneCamerasRaise()
        {
            Camera camera = MakeCamera("gone", Vector3.zero);
            Assert.IsTrue(Camera.IsFiltered(null));
            Assert.IsTrue(Camera.IsFiltered(camera.gameObject));
            Assert.AreEqual(960.0f, camera.GetScreenWidth());
            Assert.AreEqual(640.0f, camera.GetScreenHeight());
            Object.DestroyImmediate(camera);
            var calls = new[]
            {
                new { what = "fieldOfView", call = (Action)(() => { float f = camera.fieldOfView; }) },
                new { what = "rect", call = (Action)(() => { Rect r = camera.rect; }) },
                new { what = "Render", call = (Action)(() => camera.Render()) },
                new { what = "WorldToScreenPoint", call = (Action)(() => camera.WorldToScreenPoint(Vector3.one)) },
            };
            foreach (var c in calls)
            {
                Exception raised = Raised(c.call);
                Assert.IsInstanceOf<NullReferenceException>(raised, c.what);
                Assert.AreEqual("", raised.Message, c.what);
            }
        }
    }
}
