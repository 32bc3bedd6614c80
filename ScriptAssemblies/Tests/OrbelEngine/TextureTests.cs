using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // What the texture tests share: errors logged by an action and the exception it raised.
    public static class TextureTestSupport
    {
        public static string[] Errors(Action action)
        {
            return MeshTestSupport.Log(action).errors;
        }

        public static Exception Raised(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e;
            }
            return null;
        }

        public static bool HasDevice
        {
            get { return NativeScreen.DeviceLevel() != 0; }
        }

        public static Color32[] Filled(int count, Color32 color)
        {
            var colors = new Color32[count];
            for (int i = 0; i < count; i++)
                colors[i] = color;
            return colors;
        }

        // Distinct colours, alpha included, so a misplaced pixel or channel shows.
        public static Color32[] Distinct(int count)
        {
            var colors = new Color32[count];
            for (int i = 0; i < count; i++)
                colors[i] = new Color32((byte)(i * 37 + 5), (byte)(255 - i * 11), (byte)(i * 101), (byte)(200 - i * 3));
            return colors;
        }
    }

    // 2D textures as scripts make, read and write them, on the host's device when it has one.
    [TestFixture]
    public class TextureTests
    {
        const string kCreateFailure = "Failed to create texture because of invalid parameters.";

        static string[] Errors(Action action) { return TextureTestSupport.Errors(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        static int TextureCount()
        {
            return Resources.FindObjectsOfTypeAll(typeof(Texture2D)).Length;
        }

        [Test]
        public void ANewTextureIsReadableArgb32WithMipMapsAndItsTexelSize()
        {
            Texture2D texture = new Texture2D(4, 2);
            Assert.AreEqual(TextureFormat.ARGB32, texture.format);
            Assert.AreEqual(3, texture.mipmapCount, "levels 4x2, 2x1, 1x1");
            Assert.AreEqual(new[] { 4, 2 }, new[] { texture.width, texture.height });
            Assert.AreEqual(new Vector2(0.25f, 0.5f), texture.texelSize);
            Assert.AreEqual(FilterMode.Bilinear, texture.filterMode);
            Assert.AreEqual(TextureWrapMode.Repeat, texture.wrapMode);
            Assert.AreEqual(8, texture.GetPixels32().Length, "readable");
            Assert.AreEqual(1, new Texture2D(4, 2, TextureFormat.RGB24, false).mipmapCount);
            Assert.IsInstanceOf<Exception>(Raised(() => texture.width = 8), "a plain texture's size is not set this way");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void CreationRefusesSizesOutsideOneTo10000AndUnknownFormatsLeavingNothing()
        {
            var cases = new[]
            {
                new { width = 10000, height = 1, format = TextureFormat.Alpha8, error = (string)null },
                new { width = 1, height = 10000, format = TextureFormat.Alpha8, error = (string)null },
                new { width = 10001, height = 1, format = TextureFormat.Alpha8, error = "Texture has out of range width / height" },
                new { width = 1, height = 10001, format = TextureFormat.Alpha8, error = "Texture has out of range width / height" },
                new { width = 0, height = 4, format = TextureFormat.ARGB32, error = "Texture has out of range width / height" },
                new { width = 4, height = -1, format = TextureFormat.ARGB32, error = "Texture has out of range width / height" },
                new { width = 4, height = 4, format = (TextureFormat)0, error = "TextureFormat is invalid!" },
                new { width = 4, height = 4, format = (TextureFormat)99, error = "TextureFormat is invalid!" },
            };
            foreach (var c in cases)
            {
                string what = c.width + "x" + c.height + " format " + (int)c.format;
                int before = TextureCount();
                Texture2D made = null;
                Exception raised = null;
                string[] errors = Errors(() => raised = Raised(() => made = new Texture2D(c.width, c.height, c.format, false)));
                if (c.error == null)
                {
                    Assert.IsNull(raised, what);
                    Assert.AreEqual(c.width, made.width, what);
                    Object.DestroyImmediate(made);
                    continue;
                }
                Assert.IsInstanceOf<OrbelException>(raised, what);
                Assert.AreEqual(kCreateFailure, raised.Message, what);
                Assert.AreEqual(new[] { c.error }, errors, what);
                Assert.AreEqual(before, TextureCount(), what + ": the half-made texture is gone");
            }
        }

        [Test]
        public void WholeLevelsAndBlocksFollowTheMipChain()
        {
            Texture2D texture = new Texture2D(4, 2);
            var levels = new[] { new { mip = 0, length = 8 }, new { mip = 1, length = 2 }, new { mip = 2, length = 1 } };
            foreach (var level in levels)
            {
                Assert.AreEqual(level.length, texture.GetPixels(level.mip).Length, "GetPixels(" + level.mip + ")");
                Assert.AreEqual(level.length, texture.GetPixels32(level.mip).Length, "GetPixels32(" + level.mip + ")");
            }
            string message = "must be between 0 and 3";
            foreach (int mip in new[] { 3, -1, 32 })
            {
                Color32[] got = null;
                Assert.AreEqual(new[] { "GetPixels32 failed: invalid miplevel, " + message }, Errors(() => got = texture.GetPixels32(mip)));
                Assert.IsNull(got, "level " + mip);
            }
            // The managed overload shifts by the level modulo 32: level 32 asks for the full 4x2
            // block, which the engine refuses for the level.
            Color[] block = null;
            Assert.AreEqual(new[] { "Invalid mip level" }, Errors(() => block = texture.GetPixels(32)));
            Assert.AreEqual(8, block.Length);

            Color32[] before = texture.GetPixels32();
            Assert.AreEqual(new[] { "SetPixels32 failed: invalid miplevel, " + message },
                            Errors(() => texture.SetPixels32(TextureTestSupport.Filled(1, new Color32(9, 9, 9, 9)), 3)));
            Assert.AreEqual(before, texture.GetPixels32());
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void PixelsWrittenReadBackAndApplyRebuildsTheLevels()
        {
            Texture2D texture = new Texture2D(2, 2);
            Color32[] colors = {
                new Color32(0, 0, 0, 255), new Color32(100, 40, 8, 255), new Color32(200, 80, 16, 255), new Color32(100, 200, 240, 255)
            };
            texture.SetPixels32(colors);
            Assert.AreEqual(colors, texture.GetPixels32());
            texture.SetPixel(1, 0, new Color(1f, 0f, 0f, 0.5f));
            Assert.AreEqual(new Color32(255, 0, 0, 128), texture.GetPixels32()[1], "stored to the nearest byte");
            Assert.AreEqual(128f / 255f, texture.GetPixel(1, 0).a, 1e-6f);
            texture.SetPixels(0, 1, 2, 1, new[] { Color.white, Color.white });
            Assert.AreEqual(new Color32(255, 255, 255, 255), texture.GetPixels32()[3]);

            texture.SetPixels32(colors);
            texture.Apply();
            // Level 1 is the mean of the four texels: (100, 80, 66, 255).
            Color32 mean = texture.GetPixels32(1)[0];
            int[] expected = { 100, 80, 66, 255 };
            int[] got = { mean.r, mean.g, mean.b, mean.a };
            for (int i = 0; i < 4; i++)
                Assert.AreEqual(expected[i], got[i], 1, "channel " + i);
            if (TextureTestSupport.HasDevice)
                Assert.AreNotEqual(0, texture.GetNativeTextureID(), "uploaded");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void ArraysShorterThanTheirBlockOrLevelWriteNothing()
        {
            Texture2D texture = new Texture2D(4, 2, TextureFormat.ARGB32, false);
            Color32[] start = TextureTestSupport.Distinct(8);
            texture.SetPixels32(start);
            Color32 red = new Color32(255, 0, 0, 255);
            var refused = new[]
            {
                new { what = "SetPixels32 of 7", write = (Action)(() => texture.SetPixels32(TextureTestSupport.Filled(7, red))),
                      error = "Array size must be at least width*height" },
                new { what = "SetPixels32 of none", write = (Action)(() => texture.SetPixels32(new Color32[0])),
                      error = "Array size must be at least width*height" },
                new { what = "SetPixels block of 3 for 2x2", write = (Action)(() => texture.SetPixels(0, 0, 2, 2, new Color[3])),
                      error = "Array size must be at least width*height" },
                new { what = "SetPixels level of 7", write = (Action)(() => texture.SetPixels(new Color[7])),
                      error = "Array size must be at least width*height" },
            };
            foreach (var c in refused)
            {
                Assert.AreEqual(new[] { c.error }, Errors(c.write), c.what);
                Assert.AreEqual(start, texture.GetPixels32(), c.what + " changed pixels");
            }
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => texture.SetPixels32(null)));
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => texture.SetPixels(0, 0, 1, 1, null)));

            // A longer array writes the level from its start.
            Color32[] longer = TextureTestSupport.Filled(9, red);
            longer[8] = new Color32(0, 255, 0, 255);
            texture.SetPixels32(longer);
            Assert.AreEqual(TextureTestSupport.Filled(8, red), texture.GetPixels32());
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void BlocksOutsideTheLevelAreRefusedByTheEngine()
        {
            Texture2D texture = new Texture2D(4, 2, TextureFormat.ARGB32, false);
            var cases = new[]
            {
                new { x = 3, y = 0, w = 2, h = 2, length = 4 },
                new { x = -1, y = 0, w = 1, h = 1, length = 1 },
                new { x = 0, y = 0, w = -1, h = 2, length = 0 },
                new { x = 0, y = 0, w = 100000, h = 100000, length = 0 },
            };
            foreach (var c in cases)
            {
                string what = "block " + c.x + "," + c.y + " " + c.w + "x" + c.h;
                Color[] got = null;
                Assert.AreEqual(1, Errors(() => got = texture.GetPixels(c.x, c.y, c.w, c.h)).Length, what);
                Assert.AreEqual(c.length, got.Length, what);
                Assert.AreEqual(1, Errors(() => texture.SetPixels(c.x, c.y, c.w, c.h, new Color[16])).Length, what);
            }
            Assert.AreEqual(0, texture.GetPixels(0, 0, 0, 2).Length, "an empty block reads nothing and is no error");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void RawDataMustCoverTheWholeImage()
        {
            Texture2D texture = new Texture2D(2, 2, TextureFormat.RGB24, false);
            byte[] raw = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99 };
            texture.LoadRawTextureData(raw);
            Assert.AreEqual(new Color32(1, 2, 3, 255), texture.GetPixels32()[0]);
            Assert.AreEqual(new Color32(10, 11, 12, 255), texture.GetPixels32()[3], "the byte past the image is ignored");

            byte[] shortRaw = new byte[11];
            Exception raised = Raised(() => texture.LoadRawTextureData(shortRaw));
            Assert.IsInstanceOf<OrbelException>(raised);
            Assert.AreEqual("LoadRawTextureData: not enough data provided (will result in overread).", raised.Message);
            Assert.AreEqual(new Color32(1, 2, 3, 255), texture.GetPixels32()[0], "nothing copied");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => texture.LoadRawTextureData(null)));
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void PixelMembersOfAnUnreadableTextureRaiseNamingIt()
        {
            Texture2D texture = new Texture2D(4, 4);
            texture.name = "Lookup";
            texture.Apply(false, true);
            var members = new Dictionary<string, Action>
            {
                { "SetPixel", () => texture.SetPixel(0, 0, Color.red) },
                { "GetPixel", () => texture.GetPixel(0, 0) },
                { "GetPixelBilinear", () => texture.GetPixelBilinear(0.5f, 0.5f) },
                { "SetPixels", () => texture.SetPixels(new Color[16]) },
                { "SetPixels32", () => texture.SetPixels32(new Color32[16]) },
                { "GetPixels", () => texture.GetPixels() },
                { "GetPixels32", () => texture.GetPixels32() },
                { "LoadRawTextureData", () => texture.LoadRawTextureData(new byte[1024]) },
                { "Apply", () => texture.Apply() },
                { "Resize", () => texture.Resize(2, 2) },
                { "ReadPixels", () => texture.ReadPixels(new Rect(0, 0, 4, 4), 0, 0) },
                { "EncodeToPNG", () => texture.EncodeToPNG() },
                { "EncodeToJPG", () => texture.EncodeToJPG() },
            };
            foreach (var member in members)
            {
                Exception raised = Raised(member.Value);
                Assert.IsInstanceOf<OrbelException>(raised, member.Key);
                Assert.AreEqual("Texture 'Lookup' is not readable, the texture memory can not be accessed from scripts. You can make the " +
                                "texture readable in the Texture Import Settings.", raised.Message, member.Key);
            }
            Assert.AreEqual(4, texture.width, "nothing changed");
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void ResizingGivesNewPixelsOfTheShapeAndRefusesBadSizes()
        {
            Texture2D texture = new Texture2D(4, 4, TextureFormat.RGB24, false);
            Assert.IsTrue(texture.Resize(8, 2));
            Assert.AreEqual(new[] { 8, 2, 1 }, new[] { texture.width, texture.height, texture.mipmapCount });
            Assert.AreEqual(TextureFormat.RGB24, texture.format);
            Assert.IsTrue(texture.Resize(4, 4, TextureFormat.ARGB32, true));
            Assert.AreEqual(3, texture.mipmapCount);
            foreach (int[] size in new[] { new[] { 0, 4 }, new[] { 4, -2 }, new[] { 10001, 1 } })
            {
                bool resized = true;
                Assert.AreEqual(new[] { "Texture has out of range width / height" }, Errors(() => resized = texture.Resize(size[0], size[1])));
                Assert.IsFalse(resized);
                Assert.AreEqual(4, texture.width);
            }
            bool compressed = true;
            Assert.AreEqual(new[] { "Can't resize to a compressed texture format" },
                            Errors(() => compressed = texture.Resize(4, 4, TextureFormat.DXT1, false)));
            Assert.IsFalse(compressed);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void PngKeepsEveryPixelAndJpegComesBackClose()
        {
            Texture2D source = new Texture2D(5, 3, TextureFormat.ARGB32, false);
            Color32[] pixels = TextureTestSupport.Distinct(15);
            source.SetPixels32(pixels);
            byte[] png = source.EncodeToPNG();
            Texture2D loaded = new Texture2D(2, 2);
            Assert.IsTrue(loaded.LoadImage(png));
            Assert.AreEqual(new[] { 5, 3 }, new[] { loaded.width, loaded.height });
            Assert.AreEqual(TextureFormat.ARGB32, loaded.format);
            Assert.AreEqual(pixels, loaded.GetPixels32());

            // A smooth image, which a JPEG at quality 50 keeps within a few levels.
            Texture2D gradient = new Texture2D(16, 16, TextureFormat.RGB24, false);
            var smooth = new Color32[256];
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++)
                    smooth[y * 16 + x] = new Color32((byte)(x * 16), (byte)(y * 16), (byte)(128 + (x - y) * 2), 255);
            gradient.SetPixels32(smooth);
            Texture2D jpeg = new Texture2D(2, 2);
            Assert.IsTrue(jpeg.LoadImage(gradient.EncodeToJPG()));
            Assert.AreEqual(TextureFormat.RGB24, jpeg.format);
            Color32[] back = jpeg.GetPixels32();
            Assert.AreEqual(256, back.Length);
            int worst = 0;
            for (int i = 0; i < 256; i++)
                worst = Math.Max(worst, Math.Max(Math.Abs(back[i].r - smooth[i].r), Math.Max(Math.Abs(back[i].g - smooth[i].g),
                                                                                              Math.Abs(back[i].b - smooth[i].b))));
            Assert.LessOrEqual(worst, 16, "largest channel difference");

            Texture2D compressed = new Texture2D(4, 4, TextureFormat.DXT1, false);
            byte[] none = { 1 };
            var formats = new[] { "PNG", "JPG" };
            foreach (string format in formats)
            {
                Assert.AreEqual(new[] { "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8" },
                                Errors(() => none = format == "PNG" ? compressed.EncodeToPNG() : compressed.EncodeToJPG()), format);
                Assert.IsNull(none, format + " of a compressed texture");
            }
            // A compressed texture loads the image uncompressed: these devices have no compressor.
            Assert.IsTrue(compressed.LoadImage(png));
            Assert.AreEqual(TextureFormat.ARGB32, compressed.format);
            foreach (Texture2D t in new[] { source, loaded, gradient, jpeg, compressed })
                Object.DestroyImmediate(t);
        }

        static uint Crc32(byte[] data, int start, int length)
        {
            uint crc = 0xFFFFFFFFu;
            for (int i = start; i < start + length; i++)
            {
                crc ^= data[i];
                for (int k = 0; k < 8; k++)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
            return ~crc;
        }

        static void WriteBigEndian(byte[] data, int offset, uint value)
        {
            for (int i = 0; i < 4; i++)
                data[offset + i] = (byte)(value >> (24 - 8 * i));
        }

        // The PNG with the header's width and height replaced (its checksum made right again).
        static byte[] WithDeclaredSize(byte[] png, uint width, uint height)
        {
            byte[] copy = (byte[])png.Clone();
            // Signature (8), IHDR length (4) and type (4), then width and height; the checksum
            // covers the type and the 13 data bytes.
            WriteBigEndian(copy, 16, width);
            WriteBigEndian(copy, 20, height);
            WriteBigEndian(copy, 29, Crc32(copy, 12, 17));
            return copy;
        }

        [Test]
        public void BytesNoDecoderTakesShowThePlaceholder()
        {
            Texture2D source = new Texture2D(8, 8, TextureFormat.ARGB32, false);
            source.SetPixels32(TextureTestSupport.Distinct(64));
            byte[] png = source.EncodeToPNG();
            byte[] jpg = source.EncodeToJPG();
            byte[] corrupted = (byte[])png.Clone();
            corrupted[1] = (byte)'X';
            var inputs = new Dictionary<string, byte[]>
            {
                { "empty", new byte[0] },
                { "text", System.Text.Encoding.ASCII.GetBytes("this is not an image at all") },
                { "PNG cut in half", Slice(png, png.Length / 2) },
                { "JPEG cut after its header", Slice(jpg, 200) },
                { "PNG signature broken", corrupted },
                { "PNG declaring 20000 x 20000", WithDeclaredSize(png, 20000, 20000) },
                { "PNG declaring 0 x 8", WithDeclaredSize(png, 0, 8) },
            };
            // Bottom row first; a red question mark on white.
            string[] rows = { "WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW" };
            var expected = new Color32[64];
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++)
                    expected[y * 8 + x] = rows[y][x] == 'R' ? new Color32(255, 0, 0, 255) : new Color32(255, 255, 255, 255);
            foreach (var input in inputs)
            {
                Texture2D texture = new Texture2D(4, 4);
                bool loaded = false;
                Errors(() => loaded = texture.LoadImage(input.Value));
                Assert.IsTrue(loaded, input.Key);
                Assert.AreEqual(new[] { 8, 8, 1 }, new[] { texture.width, texture.height, texture.mipmapCount }, input.Key);
                Assert.AreEqual(TextureFormat.RGB24, texture.format, input.Key);
                Assert.AreEqual(expected, texture.GetPixels32(), input.Key);
                Object.DestroyImmediate(texture);
            }
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => source.LoadImage(null)));
            Object.DestroyImmediate(source);
        }

        static byte[] Slice(byte[] data, int length)
        {
            byte[] part = new byte[length];
            Array.Copy(data, part, length);
            return part;
        }

        static Texture2D Solid(int width, int height, Color32 color)
        {
            Texture2D texture = new Texture2D(width, height, TextureFormat.ARGB32, false);
            texture.SetPixels32(TextureTestSupport.Filled(width * height, color));
            return texture;
        }

        [Test]
        public void PackingPlacesEachTextureOnceAndLeavesNullAndUnreadableOnesEmpty()
        {
            Color32 red = new Color32(255, 0, 0, 255), green = new Color32(0, 255, 0, 255);
            Texture2D a = Solid(4, 4, red), b = Solid(8, 2, green), hidden = Solid(2, 2, green);
            hidden.Apply(false, true);
            Texture2D atlas = new Texture2D(1, 1);
            Rect[] rects = null;
            string[] errors = Errors(() => rects = atlas.PackTextures(new[] { a, b, null, a, hidden }, 0));
            Assert.AreEqual(new[] { "Texture atlas needs textures to have Readable flag set!" }, errors);
            Assert.AreEqual(5, rects.Length);
            Assert.AreEqual(rects[0], rects[3], "a texture listed twice has one place");
            Assert.AreEqual(new Rect(0, 0, 0, 0), rects[2]);
            Assert.AreEqual(new Rect(0, 0, 0, 0), rects[4]);
            var placed = new[] { new { rect = rects[0], width = 4, height = 4, color = red }, new { rect = rects[1], width = 8, height = 2, color = green } };
            foreach (var p in placed)
            {
                Assert.AreEqual(p.width, p.rect.width * atlas.width, 0.001f);
                Assert.AreEqual(p.height, p.rect.height * atlas.height, 0.001f);
                int x = (int)(p.rect.x * atlas.width), y = (int)(p.rect.y * atlas.height);
                Assert.AreEqual(p.color, atlas.GetPixels32()[y * atlas.width + x]);
            }
            Assert.AreEqual(new Rect(0, 0, 0, 0), atlas.PackTextures(new Texture2D[] { null }, 0)[0]);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => atlas.PackTextures(null, 0)));
            Rect[] refused = new Rect[0];
            Assert.AreEqual(1, Errors(() => refused = atlas.PackTextures(new[] { a }, -4)).Length, "negative padding");
            Assert.IsNull(refused);

            // Two arguments cap the atlas at 2048 pixels, or at the device's largest texture.
            Texture2D wide = new Texture2D(3000, 1, TextureFormat.Alpha8, false);
            atlas.PackTextures(new[] { wide }, 0);
            Assert.LessOrEqual(atlas.width, Math.Min(2048, SystemInfo.maxTextureSize));
            Assert.IsNotNull(atlas.PackTextures(new[] { a, b }, 0, 8, true));
            Assert.LessOrEqual(atlas.width, 8);
            // With padding the 8-wide texture, which is too flat to shrink, fits nowhere.
            Texture2D flat = new Texture2D(1, 1);
            Assert.IsNull(flat.PackTextures(new[] { b }, 2, 8));
            Object.DestroyImmediate(flat);
            Assert.IsInstanceOf<OrbelException>(Raised(() => atlas.GetPixels32()), "made no longer readable");
            foreach (Texture2D t in new[] { a, b, hidden, atlas, wide })
                Object.DestroyImmediate(t);
        }

        [Test]
        public void SamplerSettingsAndEngineWideLimitsReadBack()
        {
            Texture2D texture = new Texture2D(4, 4);
            texture.filterMode = FilterMode.Trilinear;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.anisoLevel = 5;
            texture.mipMapBias = -0.5f;
            Assert.AreEqual(FilterMode.Trilinear, texture.filterMode);
            Assert.AreEqual(TextureWrapMode.Clamp, texture.wrapMode);
            Assert.AreEqual(5, texture.anisoLevel);
            Assert.AreEqual(-0.5f, texture.mipMapBias);

            int limit = Texture.masterTextureLimit;
            AnisotropicFiltering mode = Texture.anisotropicFiltering;
            Texture.masterTextureLimit = 1;
            Texture.anisotropicFiltering = AnisotropicFiltering.ForceEnable;
            Texture.SetGlobalAnisotropicFilteringLimits(-1, -1);
            Assert.AreEqual(1, Texture.masterTextureLimit);
            Assert.AreEqual(AnisotropicFiltering.ForceEnable, Texture.anisotropicFiltering);
            Texture.masterTextureLimit = limit;
            Texture.anisotropicFiltering = mode;

            Object.DestroyImmediate(texture);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => texture.GetPixel(0, 0)), "destroyed");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => { float bias = texture.mipMapBias; }), "destroyed, float getter");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => { int width = texture.width; }), "destroyed, width");
        }
    }
}
