using System;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The two private fields of a script RenderBuffer, read and written as engine code sees them.
    public static class RenderBufferTestSupport
    {
        static readonly FieldInfo s_InstanceID = typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", BindingFlags.NonPublic | BindingFlags.Instance);
        static readonly FieldInfo s_Surface = typeof(RenderBuffer).GetField("m_BufferPtr", BindingFlags.NonPublic | BindingFlags.Instance);

        public static int InstanceIDOf(RenderBuffer buffer) { return (int)s_InstanceID.GetValue(buffer); }
        public static IntPtr SurfaceOf(RenderBuffer buffer) { return (IntPtr)s_Surface.GetValue(buffer); }

        // A buffer naming the render texture and surface given, as no engine call would make it.
        public static RenderBuffer Forged(int instanceID, long surface)
        {
            object boxed = new RenderBuffer();
            s_InstanceID.SetValue(boxed, instanceID);
            s_Surface.SetValue(boxed, new IntPtr(surface));
            return (RenderBuffer)boxed;
        }
    }

    // Render textures, the temporary pool, the active target and reading it back into a 2D
    // texture; surfaces exist only on the host's device.
    [TestFixture]
    public class RenderTextureTests
    {
        static string[] Errors(Action action) { return TextureTestSupport.Errors(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }
        static bool HasDevice { get { return TextureTestSupport.HasDevice; } }

        [TearDown]
        public void BackToTheScreen()
        {
            RenderTexture.active = null;
            NativeTextures.SetPlayerColorSpace(-1);
            NativeTextures.SetScreenReadPermission(true);
            NativeTextures.RenderFrom(null, 0, 0);
        }

        static int InstanceIDOf(RenderBuffer buffer) { return RenderBufferTestSupport.InstanceIDOf(buffer); }
        static IntPtr SurfaceOf(RenderBuffer buffer) { return RenderBufferTestSupport.SurfaceOf(buffer); }

        [Test]
        public void ANewRenderTextureHasTheDefaultFormatAndNoSurfacesYet()
        {
            RenderTexture texture = new RenderTexture(256, 256, 16);
            // The default format is resolved to the device's, ARGB32 here (and without a device).
            Assert.AreEqual(RenderTextureFormat.ARGB32, texture.format);
            Assert.AreEqual(16, texture.depth);
            Assert.AreEqual(new[] { 256, 256, 1, 1 }, new[] { texture.width, texture.height, texture.antiAliasing, texture.volumeDepth });
            Assert.IsFalse(texture.sRGB, "gamma without player settings");
            Assert.IsFalse(texture.IsCreated());
            Assert.IsFalse(texture.isCubemap || texture.isVolume || texture.useMipMap || texture.enableRandomWrite);
            Assert.AreEqual(Vector2.zero, texture.GetTexelOffset());
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void DepthBitsReadBackAsTheBufferTheyChoose()
        {
            RenderTexture texture = new RenderTexture(16, 16, 0);
            int[,] cases = { { 8, 16 }, { 16, 16 }, { 17, 24 }, { 24, 24 }, { 32, 24 }, { 0, 0 }, { -5, 0 }, { 1, 16 } };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                texture.depth = cases[i, 0];
                Assert.AreEqual(cases[i, 1], texture.depth, "depth " + cases[i, 0]);
            }
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void PowerOfTwoNeedsBothSidesPositivePowersOfTwo()
        {
            RenderTexture texture = new RenderTexture(320, 240, 0);
            int[,] cases = { { 320, 240, 0 }, { 256, 64, 1 }, { 1, 1, 1 }, { 0, 64, 0 }, { 64, 0, 0 }, { -4, 4, 0 }, { 512, 3, 0 } };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                texture.width = cases[i, 0];
                texture.height = cases[i, 1];
                Assert.AreEqual(cases[i, 2] == 1, texture.isPowerOfTwo, cases[i, 0] + "x" + cases[i, 1]);
            }
            texture.isPowerOfTwo = true;
            Assert.IsFalse(texture.isPowerOfTwo, "setting it changes nothing");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void ReadWriteCodesFollowTheActiveColorSpace()
        {
            Assert.AreEqual(ColorSpace.Uninitialized, QualitySettings.activeColorSpace, "no player settings");
            NativeTextures.SetPlayerColorSpace(0);
            Assert.AreEqual(ColorSpace.Gamma, QualitySettings.activeColorSpace);
            NativeTextures.SetPlayerColorSpace(1);
            ColorSpace active = NativeTextures.DeviceHasSRGB() ? ColorSpace.Linear : ColorSpace.Gamma;
            Assert.AreEqual(active, QualitySettings.activeColorSpace, "linear only on a device with sRGB formats");
            // sRGB is kept only while rendering linearly.
            bool linear = active == ColorSpace.Linear;
            var cases = new[]
            {
                new { readWrite = RenderTextureReadWrite.Default, sRGB = linear },
                new { readWrite = RenderTextureReadWrite.sRGB, sRGB = linear },
                new { readWrite = RenderTextureReadWrite.Linear, sRGB = false },
            };
            foreach (var c in cases)
            {
                RenderTexture texture = new RenderTexture(8, 8, 0, RenderTextureFormat.Default, c.readWrite);
                Assert.AreEqual(c.sRGB, texture.sRGB, c.readWrite.ToString());
                Object.DestroyImmediate(texture);
            }
        }

        [Test]
        public void ParametersAreRefusedOnceTheSurfacesExist()
        {
            RenderTexture texture = new RenderTexture(64, 64, 24);
            Assert.AreEqual(new[] { "Invalid antiAliasing value (must be 1, 2, 4 or 8)" }, Errors(() => texture.antiAliasing = 3));
            Assert.AreEqual(1, texture.antiAliasing);
            Assert.AreEqual(HasDevice, texture.Create(), "surfaces need a device");
            if (!HasDevice)
            {
                texture.width = 32;
                Assert.AreEqual(32, texture.width, "without surfaces changes are taken");
                Object.DestroyImmediate(texture);
                return;
            }
            Assert.IsTrue(texture.IsCreated());
            var refusals = new[]
            {
                new { change = (Action)(() => texture.width = 32), error = "Resizing of render texture that is loaded not supported!" },
                new { change = (Action)(() => texture.height = 32), error = "Resizing of render texture that is loaded not supported!" },
                new { change = (Action)(() => texture.depth = 0), error = "Setting depth of render texture that is loaded not supported!" },
                new { change = (Action)(() => texture.format = RenderTextureFormat.RGB565),
                      error = "Changing format of render texture that is loaded not supported!" },
                new { change = (Action)(() => texture.isCubemap = true),
                      error = "Setting dimension of already created render texture is not supported!" },
                new { change = (Action)(() => texture.isVolume = true),
                      error = "Setting dimension of already created render texture is not supported!" },
                new { change = (Action)(() => texture.volumeDepth = 4),
                      error = "Setting volume depth of already created render texture is not supported!" },
                new { change = (Action)(() => texture.antiAliasing = 2),
                      error = "Setting anti-aliasing of already created render texture is not supported!" },
                new { change = (Action)(() => texture.generateMips = false),
                      error = "Can't change mipmap generation of already created RenderTexture" },
                new { change = (Action)(() => texture.enableRandomWrite = true),
                      error = "Can't change random write mode of already created render texture!" },
            };
            foreach (var r in refusals)
                Assert.AreEqual(new[] { r.error }, Errors(r.change), r.error);
            Assert.AreEqual(new[] { 64, 64, 24, 1, 1 }, new[] { texture.width, texture.height, texture.depth, texture.antiAliasing, texture.volumeDepth });
            Assert.AreEqual(RenderTextureFormat.ARGB32, texture.format);
            Assert.IsFalse(texture.isCubemap || texture.isVolume || texture.enableRandomWrite);
            Assert.IsTrue(texture.generateMips);

            texture.Release();
            Assert.IsFalse(texture.IsCreated());
            texture.width = 32;
            Assert.AreEqual(32, texture.width, "released: changes are taken again");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void BuffersAreMadeOnDemandAndZeroWithoutATexture()
        {
            RenderTexture texture = new RenderTexture(32, 32, 16);
            RenderBuffer color = texture.colorBuffer;
            Assert.AreEqual(texture.GetInstanceID(), InstanceIDOf(color));
            Assert.AreEqual(HasDevice, texture.IsCreated(), "asking for a buffer creates the texture");
            Assert.AreEqual(HasDevice, SurfaceOf(color) != IntPtr.Zero);
            Assert.AreEqual(HasDevice, SurfaceOf(texture.depthBuffer) != IntPtr.Zero);
            texture.SetGlobalShaderProperty("_GrabTexture");
            texture.SetGlobalShaderProperty(null);
            Object.DestroyImmediate(texture);
            foreach (RenderBuffer gone in new[] { texture.colorBuffer, texture.depthBuffer })
            {
                Assert.AreEqual(0, InstanceIDOf(gone));
                Assert.AreEqual(IntPtr.Zero, SurfaceOf(gone));
            }
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => { int width = texture.width; }));
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => texture.Create()));
        }

        [Test]
        public void StencilNeedsA24BitDepthBufferOnADeviceWithStencil()
        {
            int[,] cases = { { 0, 0 }, { 16, 0 }, { 24, 1 } };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                RenderTexture texture = new RenderTexture(8, 8, cases[i, 0]);
                Assert.AreEqual(cases[i, 1] == 1 && SystemInfo.supportsStencil, RenderTexture.SupportsStencil(texture), cases[i, 0] + " bits");
                Object.DestroyImmediate(texture);
            }
            if (!HasDevice)
                Assert.IsFalse(RenderTexture.SupportsStencil(null), "no back buffer without a device");
        }

        [Test]
        public void ATemporaryComesBackAfterItsReleaseAndOthersAreNew()
        {
            RenderTexture first = RenderTexture.GetTemporary(64, 32, 16);
            Assert.AreEqual(new[] { 64, 32, 16 }, new[] { first.width, first.height, first.depth });
            int free = NativeTextures.FreeTemporaryCount();
            RenderTexture.ReleaseTemporary(first);
            Assert.AreEqual(free + 1, NativeTextures.FreeTemporaryCount());
            RenderTexture again = RenderTexture.GetTemporary(64, 32, 16);
            Assert.AreSame(first, again, "the same engine object, handed out again");
            RenderTexture other = RenderTexture.GetTemporary(64, 32, 24);
            Assert.AreNotSame(first, other, "another depth");
            RenderTexture.ReleaseTemporary(again);
            RenderTexture.ReleaseTemporary(other);
            RenderTexture.ReleaseTemporary(null);

            RenderTexture own = new RenderTexture(8, 8, 0);
            Assert.AreEqual(new[] { "Attempting to release RenderTexture that were not gotten as a temp buffer" },
                            Errors(() => RenderTexture.ReleaseTemporary(own)));
            Object.DestroyImmediate(own);

            foreach (int samples in new[] { 0, 3, 16 })
            {
                RenderTexture refused = own;
                Assert.AreEqual(new[] { "Invalid antiAliasing value (must be 1, 2, 4 or 8)" },
                                Errors(() => refused = RenderTexture.GetTemporary(16, 16, 0, RenderTextureFormat.Default,
                                                                                  RenderTextureReadWrite.Default, samples)), samples + " samples");
                Assert.IsNull(refused);
            }
        }

        [Test]
        public void TemporariesOfSizeZeroOrBelowTakeTheRenderingCamerasSize()
        {
            RenderTexture none = null;
            Assert.AreEqual(1, Errors(() => none = RenderTexture.GetTemporary(0, 64)).Length, "no camera is rendering");
            Assert.IsNull(none);

            GameObject holder = new GameObject("eye");
            Camera camera = holder.AddComponent<Camera>();
            NativeTextures.RenderFrom(camera, 200, 100);
            // { width, height, expected width, expected height }: a negative n divides by n.
            int[,] cases = { { 0, 0, 200, 100 }, { -2, -4, 100, 25 }, { -3, 10, 66, 100 }, { 50, -1, 200, 100 }, { 50, 20, 50, 20 } };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                RenderTexture texture = RenderTexture.GetTemporary(cases[i, 0], cases[i, 1]);
                Assert.AreEqual(new[] { cases[i, 2], cases[i, 3] }, new[] { texture.width, texture.height }, cases[i, 0] + "x" + cases[i, 1]);
                RenderTexture.ReleaseTemporary(texture);
            }
            NativeTextures.RenderFrom(null, 0, 0);
            Object.DestroyImmediate(holder);
        }

        [Test]
        public void AnActiveTextureClearedReadsBackAsTheClearColour()
        {
            RenderTexture target = new RenderTexture(16, 16, 0);
            RenderTexture.active = target;
            if (!HasDevice)
            {
                Assert.IsNull(RenderTexture.active, "nothing is bound without a device");
                Object.DestroyImmediate(target);
                return;
            }
            Assert.AreSame(target, RenderTexture.active);
            Color clear = new Color(0.2f, 0.6f, 1f, 1f);
            NativeTextures.ClearActiveTarget(ref clear);

            var formats = new[] { TextureFormat.ARGB32, TextureFormat.RGB24 };
            Color32 expected = clear;
            foreach (TextureFormat format in formats)
            {
                Texture2D read = new Texture2D(16, 16, format, false);
                read.ReadPixels(new Rect(0, 0, 16, 16), 0, 0);
                foreach (Color32 pixel in read.GetPixels32())
                {
                    Assert.AreEqual(expected.r, pixel.r, 1, format.ToString());
                    Assert.AreEqual(expected.g, pixel.g, 1, format.ToString());
                    Assert.AreEqual(expected.b, pixel.b, 1, format.ToString());
                }
                Object.DestroyImmediate(read);
            }

            // A rectangle reaching past the destination is clipped to it; the rest keeps its pixels.
            Texture2D corner = new Texture2D(16, 16, TextureFormat.ARGB32, false);
            Color32 black = new Color32(0, 0, 0, 255);
            corner.SetPixels32(TextureTestSupport.Filled(256, black));
            corner.ReadPixels(new Rect(-4, 0, 16, 16), 10, 8);
            Color32[] pixels = corner.GetPixels32();
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++)
                {
                    bool written = x >= 10 && y >= 8;
                    Assert.AreEqual(written ? expected.g : 0, pixels[y * 16 + x].g, 1, "pixel " + x + "," + y);
                }

            Texture2D rgba = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            Assert.AreEqual(new[] { "Unsupported image format - the texture needs to be ARGB32 or RGB24" },
                            Errors(() => rgba.ReadPixels(new Rect(0, 0, 4, 4), 0, 0)));

            RenderTexture.active = null;
            Assert.IsNull(RenderTexture.active, "back to the screen");
            foreach (Object o in new Object[] { corner, rgba, target })
                Object.DestroyImmediate(o);
        }

        [Test]
        public void ReadingTheScreenRaisesWhileThePermissionIsWithdrawn()
        {
            Texture2D texture = new Texture2D(4, 4, TextureFormat.ARGB32, false);
            Color32[] before = TextureTestSupport.Distinct(16);
            texture.SetPixels32(before);
            NativeTextures.SetScreenReadPermission(false);
            Exception raised = Raised(() => texture.ReadPixels(new Rect(0, 0, 4, 4), 0, 0));
            Assert.IsInstanceOf<System.Security.SecurityException>(raised);
            Assert.AreEqual("Reading from the screen is not allowed when you have used a downloaded texture without proper " +
                            "crossdomain.xml authorization", raised.Message);
            Assert.AreEqual(before, texture.GetPixels32(), "nothing read");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void SwitchingRenderTexturesOffReleasesEverySurface()
        {
            RenderTexture texture = new RenderTexture(16, 16, 0);
            bool wasEnabled = RenderTexture.enabled;
            Assert.AreEqual(HasDevice, wasEnabled, "render textures need a device");
            texture.Create();
            RenderTexture.enabled = false;
            Assert.IsFalse(RenderTexture.enabled);
            Assert.IsFalse(texture.IsCreated());
            Assert.IsFalse(texture.Create());
            Assert.IsFalse(SystemInfo.supportsRenderTextures, "the system's answer follows the switch");
            RenderTexture.enabled = true;
            Assert.AreEqual(wasEnabled, texture.Create());
            Object.DestroyImmediate(texture);
        }
    }
}
