using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Graphics as scripts draw with it: blits read back pixel for pixel, immediate mesh draws with
    // the pass set last, meshes queued for one camera or for the cameras of a layer, render
    // targets from buffers and the active buffers, random-write targets, procedural and GUI
    // texture draws, vertex lights; GeometryUtility's planes and box tests.
    [TestFixture]
    public class GraphicsTests
    {
        // Pass 0 copies _MainTex, pass 1 adds _Color to what the target holds (as a combiner
        // constant: the blit quad's vertex colour would stand in for a fixed-function colour).
        const string kTwoPasses = "Shader \"Tests/BlitTwoPasses\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} " +
                                  "_Color (\"Main Color\", Color) = (1, 1, 1, 1) } SubShader { " +
                                  "Pass { ZTest Always Cull Off ZWrite Off SetTexture [_MainTex] { combine texture } } " +
                                  "Pass { ZTest Always Cull Off ZWrite Off Blend One One " +
                                  "SetTexture [_MainTex] { constantColor [_Color] combine constant } } } }";

        // _Color over every pixel, from a program: property blocks reach a pass through the
        // properties its programs read.
        const string kProgramFlat = "Shader \"Tests/ProgramFlat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
            "SubShader { Pass { Cull Off ZTest Always ZWrite Off Fog { Mode Off } Program \"vp\" { " +
            "SubProgram \"gles \" { Keywords { } Bind \"vertex\" Vertex Vector 0 [_Color] \"!!GLES\n" +
            "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n" +
            "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n" +
            "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main () { gl_FragColor = _Color; }\n#endif\" } " +
            "SubProgram \"gles3 \" { Keywords { } Bind \"vertex\" Vertex Vector 0 [_Color] \"!!GLES3\n#version 300 es\n" +
            "#ifdef VERTEX\nin vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n" +
            "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n" +
            "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nout mediump vec4 _glesFragData;\nvoid main () { _glesFragData = _Color; }\n#endif\" } } " +
            "Program \"fp\" { SubProgram \"gles \" { Keywords { } \"!!GLES\" } SubProgram \"gles3 \" { Keywords { } \"!!GLES3\" } } } } }";

        // The engine's copy shader, registered once under its name and kept for the process: the
        // engine keeps the material it makes from it.
        static Material s_BlitCopy;

        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }
        static bool HasDevice { get { return TextureTestSupport.HasDevice; } }

        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyWhatWasMade()
        {
            RenderTexture.active = null;
            NativeDrawing.ClearQueuedDraws();
            foreach (Object made in m_Made)
            {
                if (made == null)
                    continue;
                if (made is Material)
                    RendererTestSupport.Destroy((Material)made);
                else
                    Object.DestroyImmediate(made is Component ? ((Component)made).gameObject : made);
            }
            m_Made.Clear();
        }

        T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        static void RegisterBlitCopy()
        {
            if (s_BlitCopy != null)
                return;
            s_BlitCopy = new Material(NativeDrawing.BuiltinShaderSource("BlitCopy.shader"));
            NativeMaterials.RegisterShader(s_BlitCopy.shader, "Hidden/BlitCopy");
        }

        Texture2D Source(int size)
        {
            var source = Keep(new Texture2D(size, size, TextureFormat.ARGB32, false));
            source.filterMode = FilterMode.Point;
            source.SetPixels32(TextureTestSupport.Distinct(size * size));
            source.Apply();
            return source;
        }

        RenderTexture Target(int size, Color color)
        {
            var target = Keep(new RenderTexture(size, size, 16));
            Fill(target, color);
            return target;
        }

        static void Fill(RenderTexture target, Color color)
        {
            RenderTexture previous = RenderTexture.active;
            RenderTexture.active = target;
            GL.Clear(true, true, color);
            RenderTexture.active = previous;
        }

        static void AssertEach(RenderTexture target, Func<int, Color32> expected, string what)
        {
            Color32[] pixels = DrawingTestSupport.ReadBack(target);
            for (int i = 0; i < pixels.Length; i++)
            {
                Color32 e = expected(i), p = pixels[i];
                if (Math.Abs(e.r - p.r) > 2 || Math.Abs(e.g - p.g) > 2 || Math.Abs(e.b - p.b) > 2)
                    Assert.Fail(what + ": pixel " + i + " is " + p + ", expected " + e);
            }
        }

        [Test]
        public void BlitCopiesPixelForPixelAndRunsTheMaterialsPasses()
        {
            if (!HasDevice)
            {
                Assert.AreEqual(new[] { "Graphics.Blit: material is null" }, Log(() => Graphics.Blit(null, null, null)).errors);
                return;
            }
            RegisterBlitCopy();
            Texture2D source = Source(8);
            Color32[] texels = source.GetPixels32();
            RenderTexture target = Target(8, Color.black);
            Graphics.Blit(source, target);
            AssertEach(target, i => texels[i], "copy");

            Material material = Keep(DrawingTestSupport.Made(kTwoPasses, new Color(0, 0.5f, 0, 0)));
            Func<int, Color32> copied = i => texels[i];
            Func<int, Color32> added = i => new Color32(texels[i].r, (byte)Math.Min(255, texels[i].g + 128), texels[i].b, 255);
            Func<int, Color32> black = i => new Color32(0, 0, 0, 255);
            Func<int, Color32> green = i => new Color32(0, 128, 0, 255);
            var cases = new[]
            {
                new { what = "pass 0", blit = (Action)(() => Graphics.Blit(source, target, material, 0)), expected = copied, errors = new string[0] },
                new { what = "pass 1 over the target", blit = (Action)(() => Graphics.Blit(source, target, material, 1)), expected = green,
                      errors = new string[0] },
                new { what = "every pass", blit = (Action)(() => Graphics.Blit(source, target, material)), expected = added, errors = new string[0] },
                new { what = "a pass it lacks", blit = (Action)(() => Graphics.Blit(source, target, material, 3)), expected = black,
                      errors = new[] { "Invalid pass number for Graphics.Blit" } },
                new { what = "no material", blit = (Action)(() => Graphics.Blit(source, target, null, 0)), expected = black,
                      errors = new[] { "Graphics.Blit: material is null" } },
                new { what = "no material, multi-tap", blit = (Action)(() => Graphics.BlitMultiTap(source, target, null, Vector2.zero)),
                      expected = black, errors = new[] { "Graphics.BlitMultiTap: material is null" } },
                new { what = "multi-tap at no offset", blit = (Action)(() => Graphics.BlitMultiTap(source, target, material, Vector2.zero)),
                      expected = added, errors = new string[0] },
                // Without a destination the blit draws into the target bound in the frame.
                new { what = "into the bound target", blit = (Action)(() =>
                      {
                          NativeDrawing.BeginDeviceFrame();
                          RenderTexture.active = target;
                          Graphics.Blit(source, material, 0);
                          NativeDrawing.EndDeviceFrame();
                      }), expected = copied, errors = new string[0] },
            };
            foreach (var c in cases)
            {
                Fill(target, Color.black);
                RenderTexture.active = null;
                Assert.AreEqual(c.errors, Log(c.blit).errors, c.what);
                AssertEach(target, c.expected, c.what);
            }
        }

        // The square (0, 0) to (1, 1) at z 0 in two sub-meshes: 0 the left half, 1 the right half.
        static Mesh Halves()
        {
            var mesh = new Mesh();
            mesh.vertices = new[]
            {
                new Vector3(0, 0, 0), new Vector3(0, 1, 0), new Vector3(0.5f, 1, 0), new Vector3(0.5f, 0, 0),
                new Vector3(0.5f, 0, 0), new Vector3(0.5f, 1, 0), new Vector3(1, 1, 0), new Vector3(1, 0, 0),
            };
            mesh.subMeshCount = 2;
            mesh.SetTriangles(new[] { 0, 1, 2, 0, 2, 3 }, 0);
            mesh.SetTriangles(new[] { 4, 5, 6, 4, 6, 7 }, 1);
            return mesh;
        }

        [Test]
        public void DrawMeshNowNeedsAPassAndDrawsOneSubMeshOrAll()
        {
            Mesh mesh = Keep(Halves());
            Material stale = DrawingTestSupport.Flat(Color.white);
            stale.SetPass(0);
            RendererTestSupport.Destroy(stale);
            const string kNoPass = "DrawMesh requires material.SetPass before!";
            Assert.AreEqual(new[] { kNoPass }, Log(() => Graphics.DrawMeshNow(mesh, Matrix4x4.identity)).errors, "the pass's shader is gone");
            Assert.AreEqual(new[] { kNoPass }, Log(() => Graphics.DrawMesh(mesh, Vector3.zero, Quaternion.identity, 1)).errors);
            Assert.AreEqual(new[] { kNoPass }, Log(() => Graphics.DrawMeshNow(null, Matrix4x4.identity)).errors, "the pass is checked first");
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");

            Material material = Keep(DrawingTestSupport.Flat(DrawingTestSupport.Red));
            RenderTexture target = Target(16, DrawingTestSupport.Blue);
            Assert.IsTrue(material.SetPass(0));
            Exception none = Raised(() => Graphics.DrawMeshNow(null, Vector3.zero, Quaternion.identity));
            Assert.IsInstanceOf<NullReferenceException>(none);
            Assert.AreEqual("", none.Message);

            Func<int, int, bool> left = (x, y) => x < 8, right = (x, y) => x >= 8, both = (x, y) => true;
            var cases = new[]
            {
                new { what = "matrix, sub-mesh 1", draw = (Action)(() => Graphics.DrawMeshNow(mesh, Matrix4x4.identity, 1)), covered = right },
                new { what = "position and rotation, sub-mesh 1", draw = (Action)(() => Graphics.DrawMeshNow(mesh, Vector3.zero, Quaternion.identity, 1)),
                      covered = right },
                new { what = "matrix, sub-mesh 0", draw = (Action)(() => Graphics.DrawMesh(mesh, Matrix4x4.identity, 0)), covered = left },
                new { what = "matrix, all", draw = (Action)(() => Graphics.DrawMeshNow(mesh, Matrix4x4.identity)), covered = both },
                new { what = "position and rotation, all", draw = (Action)(() => Graphics.DrawMesh(mesh, Vector3.zero, Quaternion.identity)),
                      covered = both },
                // Moved left by half the target: sub-mesh 1 lands on the left half.
                new { what = "moved", draw = (Action)(() => Graphics.DrawMeshNow(mesh, new Vector3(-0.5f, 0, 0), Quaternion.identity, 1)),
                      covered = left },
            };
            foreach (var c in cases)
            {
                Fill(target, DrawingTestSupport.Blue);
                RenderTexture.active = target;
                GL.PushMatrix();
                GL.LoadOrtho();
                Assert.IsTrue(material.SetPass(0));
                Assert.AreEqual(0, Log(c.draw).errors.Length, c.what);
                Assert.AreEqual(Matrix4x4.identity, DrawingTestSupport.DeviceWorld(), c.what + ": the world matrix is given back");
                Assert.AreEqual(Matrix4x4.identity, DrawingTestSupport.DeviceView(), c.what + ": so is the view");
                GL.PopMatrix();
                DrawingTestSupport.AssertPixels(target, c.covered, DrawingTestSupport.Red, DrawingTestSupport.Blue, c.what);
            }

            // With a current camera its view places the mesh: a camera half the target to the right,
            // 5 units back and looking down +z, sees sub-mesh 1 on the left half.
            Camera eye = Keep(new GameObject("Eye").AddComponent<Camera>());
            eye.transform.position = new Vector3(0.5f, 0, -5);
            Fill(target, DrawingTestSupport.Blue);
            RenderTexture.active = target;
            GL.PushMatrix();
            GL.LoadOrtho();
            NativeTextures.RenderFrom(eye, 16, 16);
            Assert.IsTrue(material.SetPass(0));
            Graphics.DrawMeshNow(mesh, Matrix4x4.identity, 1);
            NativeTextures.RenderFrom(null, 0, 0);
            Assert.AreEqual(Matrix4x4.identity, DrawingTestSupport.DeviceView(), "the device's own view is given back");
            GL.PopMatrix();
            DrawingTestSupport.AssertPixels(target, left, DrawingTestSupport.Red, DrawingTestSupport.Blue, "through the current camera's view");
        }

        Camera TargetCamera(string name, RenderTexture target)
        {
            Camera camera = Keep(new GameObject(name).AddComponent<Camera>());
            camera.transform.position = new Vector3(0, 0, -5);
            camera.orthographic = true;
            camera.orthographicSize = 1;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.targetTexture = target;
            return camera;
        }

        // A mesh queued for one camera shows in that camera's next render alone, with the property
        // block as it was at the call; one queued for a layer shows in the cameras that render it.
        [Test]
        public void QueuedMeshesShowInTheirCamerasRendersWithTheBlockAsItWas()
        {
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            Mesh quad = Keep(RendererTestSupport.Quad("Queued"));
            Material material = Keep(DrawingTestSupport.Made(kProgramFlat, Color.white));
            RenderTexture targetA = Keep(new RenderTexture(16, 16, 16)), targetB = Keep(new RenderTexture(16, 16, 16));
            Camera a = TargetCamera("A", targetA), b = TargetCamera("B", targetB);
            Func<int, int, bool> all = (x, y) => true;

            var block = new MaterialPropertyBlock();
            block.AddColor("_Color", DrawingTestSupport.Red);
            Graphics.DrawMesh(quad, Matrix4x4.identity, material, 0, a, 0, block);
            block.Clear();
            block.AddColor("_Color", DrawingTestSupport.Green);
            b.Render();
            DrawingTestSupport.AssertPixels(targetB, all, Color.black, Color.black, "the other camera");
            a.Render();
            DrawingTestSupport.AssertPixels(targetA, all, DrawingTestSupport.Red, DrawingTestSupport.Red, "its camera, with the block of the call");
            a.Render();
            DrawingTestSupport.AssertPixels(targetA, all, Color.black, Color.black, "drawn once");

            b.cullingMask = ~(1 << 5);
            Graphics.DrawMesh(quad, Vector3.zero, Quaternion.identity, material, 5, null, 0, block);
            a.Render();
            b.Render();
            DrawingTestSupport.AssertPixels(targetA, all, DrawingTestSupport.Green, DrawingTestSupport.Green, "a camera that renders layer 5");
            DrawingTestSupport.AssertPixels(targetB, all, Color.black, Color.black, "a camera that culls layer 5");
        }

        static RenderBuffer Forged(int instanceID, long surface) { return RenderBufferTestSupport.Forged(instanceID, surface); }
        static int InstanceIDOf(RenderBuffer buffer) { return RenderBufferTestSupport.InstanceIDOf(buffer); }
        static IntPtr SurfaceOf(RenderBuffer buffer) { return RenderBufferTestSupport.SurfaceOf(buffer); }

        [Test]
        public void RenderTargetsFromBuffersDrawIntoTheirTextureAndRefuseWhatDoesNotFit()
        {
            RenderBuffer screen = new RenderBuffer();
            const string kCount = "Invalid color buffer count for SetRenderTarget";
            foreach (RenderBuffer[] colors in new[] { null, new RenderBuffer[0], new RenderBuffer[5] })
                Assert.AreEqual(new[] { kCount }, Log(() => Graphics.SetRenderTarget(colors, screen)).errors,
                                colors == null ? "null" : colors.Length + " buffers");
            Assert.AreEqual(0, InstanceIDOf(Graphics.activeColorBuffer), "the screen");
            Assert.AreEqual(IntPtr.Zero, SurfaceOf(Graphics.activeDepthBuffer));
            if (!HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");

            RenderTexture texture = Target(16, Color.black), other = Target(16, Color.black);
            RenderBuffer color = texture.colorBuffer, depth = texture.depthBuffer;
            var targets = new[]
            {
                new { what = "one buffer", set = (Action)(() => Graphics.SetRenderTarget(color, depth)), clearTo = DrawingTestSupport.Red },
                new { what = "an array of one", set = (Action)(() => Graphics.SetRenderTarget(new[] { color }, depth)), clearTo = DrawingTestSupport.Green },
                new { what = "the texture", set = (Action)(() => Graphics.SetRenderTarget(texture)), clearTo = DrawingTestSupport.Blue },
            };
            foreach (var t in targets)
            {
                RenderTexture.active = other;
                Assert.AreEqual(0, Log(t.set).errors.Length, t.what);
                Assert.AreSame(texture, RenderTexture.active, t.what);
                Assert.AreEqual(texture.GetInstanceID(), InstanceIDOf(Graphics.activeColorBuffer), t.what);
                Assert.AreEqual(SurfaceOf(color), SurfaceOf(Graphics.activeColorBuffer), t.what);
                Assert.AreEqual(SurfaceOf(depth), SurfaceOf(Graphics.activeDepthBuffer), t.what);
                GL.Clear(true, true, t.clearTo);
                DrawingTestSupport.AssertPixels(texture, (x, y) => true, t.clearTo, t.clearTo, t.what);
            }

            const string kMix = "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set ";
            var refused = new[]
            {
                new { what = "depth from the screen", color = color, depth = screen, error = kMix + "depth buffer from the screen." },
                new { what = "colour from the screen", color = screen, depth = depth, error = kMix + "color buffer from the screen." },
                new { what = "a forged surface", color = Forged(texture.GetInstanceID(), 0x1234), depth = depth,
                      error = "Graphics.SetRenderTarget was given a color buffer that is not one of its render texture's or the screen's." },
                new { what = "another texture's depth as its own", color = color, depth = Forged(texture.GetInstanceID(), SurfaceOf(other.depthBuffer).ToInt64()),
                      error = "Graphics.SetRenderTarget was given a depth buffer that is not one of its render texture's or the screen's." },
            };
            foreach (var r in refused)
            {
                RenderTexture.active = other;
                Assert.AreEqual(new[] { r.error }, Log(() => Graphics.SetRenderTarget(r.color, r.depth)).errors, r.what);
                Assert.AreSame(other, RenderTexture.active, r.what + ": the target stays");
            }

            Graphics.SetRenderTarget(screen, screen);
            Assert.IsNull(RenderTexture.active, "both from the screen");
            Assert.AreEqual(0, InstanceIDOf(Graphics.activeColorBuffer));
            Assert.AreEqual(IntPtr.Zero, SurfaceOf(Graphics.activeColorBuffer));
        }

        [Test]
        public void RandomWriteTargetsNeedABufferAndOtherwiseHaveNoEffect()
        {
            Exception missing = Raised(() => Graphics.SetRandomWriteTarget(0, (ComputeBuffer)null));
            Assert.IsInstanceOf<NullReferenceException>(missing);
            Assert.AreEqual("GetRef", missing.Message);
            var buffer = new ComputeBuffer(4, 16);
            MeshTestSupport.Logged logged = Log(() =>
            {
                Graphics.SetRandomWriteTarget(1, (RenderTexture)null);
                Graphics.SetRandomWriteTarget(1, Keep(new RenderTexture(4, 4, 0)));
                Graphics.SetRandomWriteTarget(2, buffer);
                Graphics.ClearRandomWriteTargets();
            });
            Assert.AreEqual(0, logged.errors.Length);
            Assert.AreEqual(new[] { "Can't do indirect Graphics.DrawProcedural" },
                            Log(() => Graphics.DrawProceduralIndirect(MeshTopology.Triangles, buffer, 16)).errors);
            buffer.Release();
            Exception released = Raised(() => Graphics.SetRandomWriteTarget(2, buffer));
            Assert.IsInstanceOf<NullReferenceException>(released);
            Assert.AreEqual("GetRef", released.Message);
        }

        [Test]
        public void ProceduralGuiTextureAndVertexLightCallsCheckWhatTheyAreGiven()
        {
            Assert.AreEqual(new[] { "Can't do indirect Graphics.DrawProcedural" },
                            Log(() => Graphics.DrawProceduralIndirect(MeshTopology.Triangles, null)).errors, "no compute shaders on these devices");
            Assert.AreEqual(0, Log(() => Graphics.DrawProcedural(MeshTopology.Triangles, 3)).errors.Length);

            Texture2D texture = Keep(new Texture2D(2, 2));
            Material material = Keep(DrawingTestSupport.Flat(Color.white));
            Assert.AreEqual(new[] { "DrawGUITexture: texture is null" }, Log(() => Graphics.DrawTexture(new Rect(0, 0, 10, 10), null, material)).errors);
            MeshTestSupport.Logged drawn = Log(() =>
            {
                Graphics.DrawTexture(new Rect(0, 0, 10, 10), texture);
                Graphics.DrawTexture(new Rect(0, 0, 10, 10), texture, new Rect(0, 0, 1, 1), 1, 2, 3, 4, Color.red, material);
            });
            Assert.AreEqual(0, drawn.errors.Length, "the texture is read at its own field");

            Light light = Keep(new GameObject("Vertex light").AddComponent<Light>());
            Assert.AreEqual(0, Log(() => Graphics.SetupVertexLights(new[] { null, light })).errors.Length);
            Exception none = Raised(() => Graphics.SetupVertexLights(null));
            Assert.IsInstanceOf<NullReferenceException>(none);

            Assert.AreEqual(SystemInfo.graphicsDeviceName, Graphics.deviceName);
            Assert.AreEqual(SystemInfo.graphicsDeviceVendor, Graphics.deviceVendor);
            Assert.AreEqual(SystemInfo.graphicsDeviceVersion, Graphics.deviceVersion);
            Assert.AreEqual(SystemInfo.supportsVertexPrograms, Graphics.supportsVertexProgram);
        }

        static void AssertPlane(Vector3 normal, float distance, Plane actual, string what)
        {
            Assert.AreEqual(normal.x, actual.normal.x, 1e-5f, what);
            Assert.AreEqual(normal.y, actual.normal.y, 1e-5f, what);
            Assert.AreEqual(normal.z, actual.normal.z, 1e-5f, what);
            Assert.AreEqual(distance, actual.distance, 1e-5f, what);
        }

        // The planes of the OpenGL box (-2, 2) x (-1, 1) x (1, 10) looking down -z, worked out by
        // hand from the rows of its matrix.
        [Test]
        public void FrustumPlanesAreTheSixFacesNormalisedAndBoxesOutsideOneFail()
        {
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(DrawingTestSupport.Orthographic(-2, 2, -1, 1, 1, 10));
            Assert.AreEqual(6, planes.Length);
            AssertPlane(new Vector3(1, 0, 0), 2, planes[0], "left");
            AssertPlane(new Vector3(-1, 0, 0), 2, planes[1], "right");
            AssertPlane(new Vector3(0, 1, 0), 1, planes[2], "bottom");
            AssertPlane(new Vector3(0, -1, 0), 1, planes[3], "top");
            AssertPlane(new Vector3(0, 0, -1), -1, planes[4], "near");
            AssertPlane(new Vector3(0, 0, 1), 10, planes[5], "far");

            var boxes = new[]
            {
                new { what = "inside", bounds = new Bounds(new Vector3(0, 0, -5), Vector3.one), inside = true },
                new { what = "behind the camera", bounds = new Bounds(new Vector3(0, 0, 5), Vector3.one), inside = false },
                new { what = "between the camera and the near plane", bounds = new Bounds(new Vector3(0, 0, -0.5f), new Vector3(1, 1, 0.2f)), inside = false },
                new { what = "right of it", bounds = new Bounds(new Vector3(3, 0, -5), Vector3.one), inside = false },
                new { what = "across the right face", bounds = new Bounds(new Vector3(2.4f, 0, -5), Vector3.one), inside = true },
                new { what = "past the far plane", bounds = new Bounds(new Vector3(0, 0, -11), Vector3.one), inside = false },
            };
            foreach (var box in boxes)
                Assert.AreEqual(box.inside, GeometryUtility.TestPlanesAABB(planes, box.bounds), box.what);

            // Arrays of other lengths test their first 32 planes.
            var outside = new Plane(new Vector3(0, 1, 0), -100);
            var lengths = new[]
            {
                new { planes = new Plane[0], inside = true },
                new { planes = new[] { outside }, inside = false },
                new { planes = Padded(7, 6, outside), inside = false },
                new { planes = Padded(40, 31, outside), inside = false },
                new { planes = Padded(40, 32, outside), inside = true },
            };
            var box0 = new Bounds(Vector3.zero, Vector3.one);
            foreach (var l in lengths)
                Assert.AreEqual(l.inside, GeometryUtility.TestPlanesAABB(l.planes, box0), l.planes.Length + " planes");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => GeometryUtility.TestPlanesAABB(null, box0)));
        }

        // Length planes that pass every box, with the one at index `at` replaced.
        static Plane[] Padded(int length, int at, Plane plane)
        {
            var planes = new Plane[length];
            for (int i = 0; i < length; i++)
                planes[i] = new Plane(new Vector3(0, 1, 0), 100);
            planes[at] = plane;
            return planes;
        }

        [Test]
        public void ACamerasPlanesPassWhatItSeesAndFailWhatIsBehindIt()
        {
            Camera camera = Keep(new GameObject("Planes").AddComponent<Camera>());
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(camera);
            Assert.AreEqual(6, planes.Length);
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(0, 0, 10), Vector3.one)), "in front");
            Assert.IsFalse(GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(0, 0, -10), Vector3.one)), "behind");

            // The extraction writes into the first six elements of what it is given, and refuses less.
            MethodInfo extract = typeof(GeometryUtility).GetMethod("INTERNAL_CALL_Internal_ExtractPlanes", BindingFlags.NonPublic | BindingFlags.Static);
            Matrix4x4 m = DrawingTestSupport.Orthographic(-2, 2, -1, 1, 1, 10);
            var shorter = new Plane[5];
            shorter[4] = new Plane(new Vector3(1, 0, 0), 7);
            Exception refused = Raised(() => extract.Invoke(null, new object[] { shorter, m }));
            Assert.IsInstanceOf<ArgumentException>(refused is TargetInvocationException ? refused.InnerException : refused);
            Assert.AreEqual(7, shorter[4].distance, "nothing written");
            var longer = new Plane[8];
            longer[7] = shorter[4];
            extract.Invoke(null, new object[] { longer, m });
            AssertPlane(new Vector3(0, 0, 1), 10, longer[5], "far");
            Assert.AreEqual(7, longer[7].distance, "past the six");
        }
    }
}
