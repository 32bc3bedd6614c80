using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Cube maps, volume textures and sparse textures as scripts make, read and write them; cube
    // maps drawn by a cube skybox on the host's device when it has one.
    [TestFixture]
    public class CubemapVolumeTests
    {
        const string kCreateFailure = "Failed to create texture because of invalid parameters.";
        const string kSparseFailure = "Failed to create sparse texture because of invalid parameters.";
        const string kShortArray = "Array size must be at least width*height";
        // A skybox of one pass: each corner's position is its direction into the cube map.
        const string kCubeSky = "Shader \"Tests/CubeSky\" { Properties { _Tex (\"Cubemap\", Cube) = \"white\" {} } " +
                                "SubShader { Pass { Cull Off ZWrite Off SetTexture [_Tex] { combine texture } } } }";

        // One colour per face, in face order: +X, -X, +Y, -Y, +Z, -Z.
        static readonly Color[] kFaceColors =
        {
            new Color(1, 0, 0, 1), new Color(0, 1, 1, 1), new Color(0, 1, 0, 1),
            new Color(1, 0, 1, 1), new Color(0, 0, 1, 1), new Color(1, 1, 0, 1),
        };

        const string kFlat = "Shader \"Tests/Flat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
                             "SubShader { Pass { Cull Off Color [_Color] } } }";
        // The directions of the faces, and an up vector for looking along each.
        static readonly Vector3[] kFaceAxes = { Vector3.right, Vector3.left, Vector3.up, Vector3.down, Vector3.forward, Vector3.back };
        static readonly Vector3[] kFaceUps = { Vector3.up, Vector3.up, Vector3.back, Vector3.forward, Vector3.up, Vector3.up };

        static string[] Errors(Action action) { return TextureTestSupport.Errors(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        static int TextureCount()
        {
            return Resources.FindObjectsOfTypeAll(typeof(Texture)).Length;
        }

        static Color[] Filled(int count, Color color)
        {
            var colors = new Color[count];
            for (int i = 0; i < count; i++)
                colors[i] = color;
            return colors;
        }

        static Cubemap FacesFilled(int size, bool mipmap)
        {
            var cube = new Cubemap(size, TextureFormat.ARGB32, mipmap);
            for (int face = 0; face < 6; face++)
                cube.SetPixels(Filled(size * size, kFaceColors[face]), face);
            return cube;
        }

        static void AssertColor(Color expected, Color actual, string what)
        {
            Assert.AreEqual(expected.r, actual.r, 1.5f / 255, what + " " + actual);
            Assert.AreEqual(expected.g, actual.g, 1.5f / 255, what + " " + actual);
            Assert.AreEqual(expected.b, actual.b, 1.5f / 255, what + " " + actual);
        }

        [Test]
        public void CreationRefusesWhatTheEngineCannotMakeAndLeavesNothingBehind()
        {
            var cases = new[]
            {
                new { what = "cube 16", make = (Func<Texture>)(() => new Cubemap(16, TextureFormat.ARGB32, false)), error = (string)null },
                new { what = "cube 1 RGB24 with mip maps", make = (Func<Texture>)(() => new Cubemap(1, TextureFormat.RGB24, true)), error = (string)null },
                new { what = "cube 12", make = (Func<Texture>)(() => new Cubemap(12, TextureFormat.ARGB32, false)),
                      error = "Texture has non-power of two size" },
                new { what = "cube 0", make = (Func<Texture>)(() => new Cubemap(0, TextureFormat.ARGB32, false)),
                      error = "Texture has out of range width / height" },
                new { what = "cube 16384", make = (Func<Texture>)(() => new Cubemap(16384, TextureFormat.Alpha8, false)),
                      error = "Texture has out of range width / height" },
                new { what = "cube of format 99", make = (Func<Texture>)(() => new Cubemap(4, (TextureFormat)99, false)),
                      error = "TextureFormat is invalid!" },
                new { what = "volume 16^3 Alpha8", make = (Func<Texture>)(() => new Texture3D(16, 16, 16, TextureFormat.Alpha8, false)),
                      error = (string)null },
                new { what = "volume 16^3 RGBA32", make = (Func<Texture>)(() => new Texture3D(16, 16, 16, TextureFormat.RGBA32, false)),
                      error = (string)null },
                new { what = "volume 1x2x1024 ARGB32 with mip maps",
                      make = (Func<Texture>)(() => new Texture3D(1, 2, 1024, TextureFormat.ARGB32, true)), error = (string)null },
                new { what = "volume 12 deep", make = (Func<Texture>)(() => new Texture3D(16, 16, 12, TextureFormat.ARGB32, false)),
                      error = "Texture3D has non-power of two size" },
                new { what = "volume 0 wide", make = (Func<Texture>)(() => new Texture3D(0, 16, 16, TextureFormat.ARGB32, false)),
                      error = "Texture3D has non-power of two size" },
                new { what = "volume 2048 high", make = (Func<Texture>)(() => new Texture3D(16, 2048, 16, TextureFormat.ARGB32, false)),
                      error = "Texture3D has out of range width / height / depth" },
                new { what = "volume of a compressed format", make = (Func<Texture>)(() => new Texture3D(4, 4, 4, TextureFormat.DXT1, false)),
                      error = "Invalid texture format for Texture3D" },
                new { what = "sparse", make = (Func<Texture>)(() => new SparseTexture(256, 256, TextureFormat.ARGB32, 1)),
                      error = "Sparse textures are not supported" },
                new { what = "sparse linear, full chain", make = (Func<Texture>)(() => new SparseTexture(256, 256, TextureFormat.RGBA32, -1, true)),
                      error = "Sparse textures are not supported" },
                new { what = "sparse of format 99", make = (Func<Texture>)(() => new SparseTexture(256, 256, (TextureFormat)99, 1)),
                      error = "Invalid texture format for SparseTexture" },
            };
            foreach (var c in cases)
            {
                int before = TextureCount();
                Texture made = null;
                Exception raised = null;
                string[] errors = Errors(() => raised = Raised(() => made = c.make()));
                if (c.error == null)
                {
                    Assert.IsNull(raised, c.what);
                    Assert.IsEmpty(errors, c.what);
                    Assert.AreEqual(before + 1, TextureCount(), c.what);
                    Object.DestroyImmediate(made);
                    continue;
                }
                Assert.IsInstanceOf<OrbelException>(raised, c.what);
                Assert.AreEqual(c.what.StartsWith("sparse") ? kSparseFailure : kCreateFailure, raised.Message, c.what);
                Assert.AreEqual(new[] { c.error }, errors, c.what);
                Assert.AreEqual(before, TextureCount(), c.what + ": the half-made texture is gone");
            }
        }

        [Test]
        public void NewTexturesAnswerTheirSizesAndFormats()
        {
            var cube = new Cubemap(8, TextureFormat.RGB24, true);
            Assert.AreEqual(new[] { 8, 8 }, new[] { cube.width, cube.height });
            Assert.AreEqual(TextureFormat.RGB24, cube.format);
            var volume = new Texture3D(16, 8, 4, TextureFormat.Alpha8, false);
            Assert.AreEqual(new[] { 16, 8, 4 }, new[] { volume.width, volume.height, volume.depth });
            Assert.AreEqual(TextureFormat.Alpha8, volume.format);
            Assert.AreEqual(new Vector2(1f / 16, 1f / 8), volume.texelSize);
            Object.DestroyImmediate(cube);
            Object.DestroyImmediate(volume);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => { int depth = volume.depth; }), "a destroyed volume");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => cube.GetPixels(0)), "a destroyed cube map");
        }

        [Test]
        public void BlocksShrinkWithTheLevelShiftedModulo32AndNeverBelowOne()
        {
            var cube = new Cubemap(8, TextureFormat.ARGB32, true);
            var cubeLevels = new[] { new { mip = 0, length = 64 }, new { mip = 1, length = 16 }, new { mip = 3, length = 1 } };
            foreach (var level in cubeLevels)
                Assert.AreEqual(level.length, cube.GetPixels(2, level.mip).Length, "cube level " + level.mip);
            Color[] block = null;
            Assert.AreEqual(new[] { "Invalid mip level" }, Errors(() => block = cube.GetPixels(2, 32)));
            Assert.AreEqual(64, block.Length, "level 32 shifts by 0");
            Assert.AreEqual(new[] { "Invalid mip level" }, Errors(() => block = cube.GetPixels(2, 4)));
            Assert.AreEqual(1, block.Length, "past the last level the side stays 1");

            var volume = new Texture3D(16, 8, 1, TextureFormat.ARGB32, true);
            var volumeLevels = new[]
            {
                new { mip = 0, length = 16 * 8 }, new { mip = 1, length = 8 * 4 }, new { mip = 3, length = 2 }, new { mip = 4, length = 1 },
            };
            foreach (var level in volumeLevels)
            {
                Assert.AreEqual(level.length, volume.GetPixels(level.mip).Length, "volume level " + level.mip);
                Assert.IsEmpty(Errors(() => volume.SetPixels(Filled(level.length, Color.red), level.mip)), "volume level " + level.mip);
            }
            Assert.AreEqual(128, volume.GetPixels().Length);
            Assert.AreEqual(new[] { "Invalid mip level" }, Errors(() => block = volume.GetPixels(33)));
            Assert.AreEqual(32, block.Length, "level 33 shifts by 1");
            Assert.AreEqual(new Color(0, 0, 0, 0), block[0], "a refused level leaves the colours zero");
            Object.DestroyImmediate(cube);
            Object.DestroyImmediate(volume);
        }

        [Test]
        public void FacesAreWrittenAndReadOneByOne()
        {
            Cubemap cube = FacesFilled(4, false);
            for (int face = 0; face < 6; face++)
            {
                AssertColor(kFaceColors[face], cube.GetPixel(face, 3, 1), "face " + face);
                Color[] pixels = cube.GetPixels(face);
                Assert.AreEqual(16, pixels.Length);
                AssertColor(kFaceColors[face], pixels[15], "face " + face + " block");
            }
            cube.SetPixel(4, 1, 2, new Color(0.5f, 0.25f, 1, 1));
            AssertColor(new Color(0.5f, 0.25f, 1, 1), cube.GetPixel(4, 1, 2), "one pixel");
            AssertColor(kFaceColors[5], cube.GetPixel(5, 1, 2), "the next face keeps its colour");

            var refused = new[]
            {
                new { what = "face 6", call = (Action)(() => cube.SetPixels(Filled(16, Color.black), 6)),
                      error = "SetPixels called on an undefined image (valid values are 0 - 5" },
                new { what = "face -1", call = (Action)(() => cube.GetPixel(-1, 0, 0)),
                      error = "GetPixel called on an undefined image (valid values are 0 - 5" },
                new { what = "15 colours for 16", call = (Action)(() => cube.SetPixels(Filled(15, Color.black), 0)), error = kShortArray },
                new { what = "no colours", call = (Action)(() => cube.SetPixels(new Color[0], 1)), error = kShortArray },
                new { what = "level 1", call = (Action)(() => cube.SetPixels(Filled(4, Color.black), 2, 1)), error = "Invalid mip level" },
            };
            foreach (var r in refused)
                Assert.AreEqual(new[] { r.error }, Errors(r.call), r.what);
            for (int face = 0; face < 4; face++)
                AssertColor(kFaceColors[face], cube.GetPixel(face, 0, 0), "face " + face + " unchanged");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => cube.SetPixels(null, 0)));
            Object.DestroyImmediate(cube);
        }

        [Test]
        public void ACubeMapGivenUpForReadingRaisesOnEveryPixelMember()
        {
            Cubemap cube = FacesFilled(4, true);
            cube.name = "Sky Faces";
            cube.Apply(true, true);
            string message = "Texture 'Sky Faces' is not readable, the texture memory can not be accessed from scripts. " +
                             "You can make the texture readable in the Texture Import Settings.";
            var calls = new[]
            {
                new { what = "SetPixel", call = (Action)(() => cube.SetPixel(0, 0, 0, Color.black)) },
                new { what = "GetPixel", call = (Action)(() => cube.GetPixel(0, 0, 0)) },
                new { what = "GetPixels", call = (Action)(() => cube.GetPixels(1)) },
                new { what = "SetPixels", call = (Action)(() => cube.SetPixels(Filled(16, Color.black), 1)) },
                new { what = "Apply", call = (Action)(() => cube.Apply()) },
            };
            foreach (var c in calls)
            {
                Exception raised = Raised(c.call);
                Assert.IsInstanceOf<OrbelException>(raised, c.what);
                Assert.AreEqual(message, raised.Message, c.what);
            }
            Assert.AreEqual(TextureFormat.ARGB32, cube.format, "the other members still answer");
            Object.DestroyImmediate(cube);
        }

        [Test]
        public void SmoothingWithoutAWidthBlendsOnlyTheSeamTexels()
        {
            // Face texel (0, 1) of +X lies on its seam with +Z, texel (1, 1) one step inside.
            Cubemap byDefault = FacesFilled(8, true);
            Cubemap byOne = FacesFilled(8, true);
            Cubemap byThree = FacesFilled(8, true);
            byDefault.SmoothEdges();
            byOne.SmoothEdges(1);
            byThree.SmoothEdges(3);
            for (int face = 0; face < 6; face++)
                Assert.AreEqual(byOne.GetPixels(face), byDefault.GetPixels(face), "face " + face);
            Color seam = byDefault.GetPixel(0, 0, 1);
            AssertColor((kFaceColors[0] + kFaceColors[4]) * 0.5f, seam, "the seam is the two faces' mean");
            AssertColor(kFaceColors[0], byDefault.GetPixel(0, 1, 1), "one texel in stays");
            Assert.AreNotEqual(byDefault.GetPixel(0, 1, 1), byThree.GetPixel(0, 1, 1), "a wider region reaches inside");
            foreach (Cubemap cube in new[] { byDefault, byOne, byThree })
                Object.DestroyImmediate(cube);
        }

        [Test]
        public void VolumeLevelsAreWrittenWholeAndShortArraysWriteNothing()
        {
            var volume = new Texture3D(2, 2, 2, TextureFormat.ARGB32, true);
            var colors = new Color[8];
            for (int i = 0; i < 8; i++)
                colors[i] = new Color(i / 7f, 1 - i / 7f, (i % 2), 1);
            volume.SetPixels(colors);
            Color[] back = volume.GetPixels();
            for (int i = 0; i < 8; i++)
                AssertColor(colors[i], back[i], "texel " + i);
            var refused = new[]
            {
                new { what = "7 for 8", call = (Action)(() => volume.SetPixels(Filled(7, Color.black))), error = kShortArray },
                new { what = "none", call = (Action)(() => volume.SetPixels(new Color[0])), error = kShortArray },
                new { what = "level 2", call = (Action)(() => volume.SetPixels(Filled(1, Color.black), 2)), error = "Invalid mip level" },
            };
            foreach (var r in refused)
            {
                Assert.AreEqual(new[] { r.error }, Errors(r.call), r.what);
                AssertColor(colors[7], volume.GetPixels()[7], r.what + " wrote nothing");
            }
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => volume.SetPixels(null)));

            // Apply rebuilds the one-texel level as the mean of the eight.
            volume.Apply();
            AssertColor(new Color(0.5f, 0.5f, 0.5f, 1), volume.GetPixels(1)[0], "level 1");
            if (NativeScreen.DeviceLevel() == 3)
                Assert.AreNotEqual(0, volume.GetNativeTextureID(), "uploaded as a volume");
            Object.DestroyImmediate(volume);
        }

        // A camera that draws the cube map as its skybox alone (it culls every layer), looking along
        // each face's axis from the middle of the cube.
        static Color[] SkyAlongEachAxis(Texture cube)
        {
            var sky = new Material(kCubeSky);
            sky.SetTexture("_Tex", cube);
            var target = new RenderTexture(16, 16, 16);
            var holder = new GameObject("cube sky camera");
            Camera camera = holder.AddComponent<Camera>();
            camera.targetTexture = target;
            camera.clearFlags = CameraClearFlags.Skybox;
            camera.cullingMask = 0;
            camera.fieldOfView = 30;
            holder.AddComponent<Skybox>().material = sky;
            var seen = new Color[6];
            for (int face = 0; face < 6; face++)
            {
                holder.transform.rotation = Quaternion.LookRotation(kFaceAxes[face], kFaceUps[face]);
                camera.Render();
                seen[face] = CameraTests.Middle(target);
            }
            Object.DestroyImmediate(holder);
            Object.DestroyImmediate(target);
            Object.DestroyImmediate(sky.shader);
            Object.DestroyImmediate(sky);
            return seen;
        }

        [Test]
        public void ACubeSkyboxShowsEachFaceAlongItsAxis()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("needs a graphics device: checked in the runs on a headless device");
            Cubemap cube = FacesFilled(4, false);
            cube.Apply();
            Color[] seen = SkyAlongEachAxis(cube);
            for (int face = 0; face < 6; face++)
                AssertColor(kFaceColors[face], seen[face], "looking along face " + face);
            Object.DestroyImmediate(cube);
        }

        // A room of six walls one unit from its middle, each wall of its face's colour.
        static List<Object> ColouredRoom(Vector3 middle)
        {
            var made = new List<Object>();
            for (int face = 0; face < 6; face++)
            {
                var material = new Material(kFlat);
                material.color = kFaceColors[face];
                Mesh quad = RendererTestSupport.Quad("wall " + face);
                GameObject wall = RendererTestSupport.MeshObject("wall " + face, quad, material).gameObject;
                wall.transform.position = middle + kFaceAxes[face];
                wall.transform.rotation = Quaternion.LookRotation(kFaceAxes[face], kFaceUps[face]);
                wall.transform.localScale = new Vector3(2, 2, 1);
                made.Add(wall);
                made.Add(quad);
                made.Add(material);
                made.Add(material.shader);
            }
            return made;
        }

        [Test]
        public void RenderingToACubemapGivesEachFaceItsWall()
        {
            Vector3 middle = new Vector3(50, 0, 0);
            List<Object> room = ColouredRoom(middle);
            var holder = new GameObject("room camera");
            holder.transform.position = middle;
            Camera camera = holder.AddComponent<Camera>();
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.fieldOfView = 50;
            room.Add(holder);

            var errors = new[]
            {
                new { what = "no cube map", call = (Func<bool>)(() => camera.RenderToCubemap((Cubemap)null)), error = "Cubemap must not be null" },
                new { what = "no render texture", call = (Func<bool>)(() => camera.RenderToCubemap((RenderTexture)null, 1)),
                      error = "Cubemap must not be null" },
            };
            foreach (var e in errors)
            {
                bool rendered = true;
                Assert.AreEqual(new[] { e.error }, Errors(() => rendered = e.call()), e.what);
                Assert.IsFalse(rendered, e.what);
            }
            var cube = new Cubemap(16, TextureFormat.ARGB32, false);
            room.Add(cube);
            if (!TextureTestSupport.HasDevice)
            {
                Assert.IsFalse(camera.RenderToCubemap(cube), "nothing renders without a device");
                foreach (Object made in room)
                    Object.DestroyImmediate(made);
                return;
            }
            var flat = new RenderTexture(16, 16, 16);
            var alpha = new Cubemap(16, TextureFormat.Alpha8, false);
            room.Add(flat);
            room.Add(alpha);
            var refused = new[]
            {
                new { what = "a flat render texture", call = (Func<bool>)(() => camera.RenderToCubemap(flat)),
                      error = "Render texture must be a cubemap" },
                new { what = "an Alpha8 cube map", call = (Func<bool>)(() => camera.RenderToCubemap(alpha)),
                      error = "Unsupported cubemap format - needs to be ARGB32 or RGB24" },
            };
            foreach (var r in refused)
            {
                bool rendered = true;
                Assert.AreEqual(new[] { r.error }, Errors(() => rendered = r.call()), r.what);
                Assert.IsFalse(rendered, r.what);
            }

            // One face alone, then all six.
            for (int face = 0; face < 6; face++)
                cube.SetPixels(Filled(256, Color.grey), face);
            Assert.IsTrue(camera.RenderToCubemap(cube, 1 << 3));
            for (int face = 0; face < 6; face++)
                AssertColor(face == 3 ? kFaceColors[3] : Color.grey, cube.GetPixel(face, 8, 8), "masked render, face " + face);
            Assert.IsTrue(camera.RenderToCubemap(cube));
            for (int face = 0; face < 6; face++)
                AssertColor(kFaceColors[face], cube.GetPixel(face, 8, 8), "face " + face);
            Assert.AreEqual(50f, camera.fieldOfView, "the camera's own settings come back");
            Assert.IsNull(camera.targetTexture);

            // Into a cube render texture, seen again through a cube skybox.
            var target = new RenderTexture(16, 16, 16);
            target.isCubemap = true;
            room.Add(target);
            Assert.IsTrue(camera.RenderToCubemap(target));
            Color[] seen = SkyAlongEachAxis(target);
            for (int face = 0; face < 6; face++)
                AssertColor(kFaceColors[face], seen[face], "render texture face " + face);
            foreach (Object made in room)
                Object.DestroyImmediate(made);
        }
    }
}
