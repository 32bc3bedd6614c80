using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    public static class RendererTestSupport
    {
        // A flat colour from _Color over every pixel the triangles cover, back faces culled.
        public const string kFlat = "Shader \"Tests/RendererFlat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
                                    "SubShader { Pass { Tags { \"LightMode\" = \"Always\" } Cull Back ZTest Always ZWrite Off Color [_Color] } } }";

        public static Material Flat(string name, Color color)
        {
            var material = new Material(kFlat);
            material.name = name;
            material.color = color;
            return material;
        }

        public static void Destroy(Material material)
        {
            if (material == null)
                return;
            Object.DestroyImmediate(material.shader);
            Object.DestroyImmediate(material);
        }

        // The square (-1, -1) to (1, 1) at z = 0, facing -z (towards a camera looking down +z).
        public static Mesh Quad(string name)
        {
            var quad = new Mesh();
            quad.name = name;
            quad.vertices = new[] { new Vector3(-1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0), new Vector3(1, -1, 0) };
            quad.triangles = new[] { 0, 1, 2, 0, 2, 3 };
            return quad;
        }

        public static MeshRenderer MeshObject(string name, Mesh mesh, params Material[] materials)
        {
            var holder = new GameObject(name);
            holder.AddComponent<MeshFilter>().sharedMesh = mesh;
            var renderer = holder.AddComponent<MeshRenderer>();
            renderer.sharedMaterials = materials;
            return renderer;
        }

        public static void DestroyObject(Component component)
        {
            if (component != null)
                Object.DestroyImmediate(component.gameObject);
        }

        public static Color32[] ReadBack(RenderTexture target)
        {
            var readBack = new Texture2D(target.width, target.height, TextureFormat.ARGB32, false);
            RenderTexture.active = target;
            readBack.ReadPixels(new Rect(0, 0, target.width, target.height), 0, 0);
            RenderTexture.active = null;
            Color32[] pixels = readBack.GetPixels32();
            Object.DestroyImmediate(readBack);
            return pixels;
        }

        // What the camera draws into a target of that size, read back.
        public static Color32[] FrameOf(Camera camera, int width, int height)
        {
            RenderTexture target = new RenderTexture(width, height, 16);
            camera.targetTexture = target;
            camera.Render();
            camera.targetTexture = null;
            Color32[] pixels = ReadBack(target);
            Object.DestroyImmediate(target);
            return pixels;
        }

        // How many pixels of two read-backs of one size differ in colour (alpha aside).
        public static int Differing(Color32[] a, Color32[] b)
        {
            int count = 0;
            for (int i = 0; i < a.Length; ++i)
                if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b)
                    ++count;
            return count;
        }
    }

    // Renderers as scripts drive them: shared and instanced materials, slots and the sub-mesh each
    // draws, sorting, lightmaps, property blocks, drawing on demand and bounds; line and trail
    // renderers.
    [TestFixture]
    public class RendererTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        static MeshRenderer Bare(string name)
        {
            var holder = new GameObject(name);
            holder.AddComponent<MeshFilter>();
            return holder.AddComponent<MeshRenderer>();
        }

        static Material Named(string name)
        {
            return RendererTestSupport.Flat(name, Color.white);
        }

        [Test]
        public void TheFirstReadOfMaterialMakesTheRenderersOwnCopyOnce()
        {
            var shared = Named("Paint");
            var renderer = Bare("Instanced");
            renderer.sharedMaterials = new[] { shared, null };
            Material own = renderer.material;
            Assert.AreNotSame(shared, own);
            Assert.AreEqual("Paint (Instance)", own.name);
            Assert.AreSame(own, renderer.material, "later reads give the same copy");
            Assert.AreSame(own, renderer.sharedMaterial, "the copy took slot 0");
            Assert.AreEqual("Paint", shared.name, "the shared material is left as it was");

            // Every slot, the empty one included (a copy of the default material there).
            Material[] all = renderer.materials;
            Assert.AreEqual(2, all.Length);
            Assert.AreSame(own, all[0]);
            Assert.IsNotNull(all[1]);
            StringAssert.EndsWith(" (Instance)", all[1].name);
            Assert.AreSame(all[1], renderer.sharedMaterials[1]);
            Assert.AreSame(all[1], renderer.materials[1]);

            var empty = Bare("NoSlots");
            empty.sharedMaterials = new Material[0];
            Assert.IsNull(empty.sharedMaterial, "no slot, no material");
            Material fallback = empty.material;
            Assert.IsNotNull(fallback);
            StringAssert.EndsWith(" (Instance)", fallback.name);
            Assert.AreEqual(1, empty.sharedMaterials.Length, "the renderer gained slot 0");
            Assert.AreSame(fallback, empty.sharedMaterial);

            RendererTestSupport.DestroyObject(renderer);
            RendererTestSupport.DestroyObject(empty);
            RendererTestSupport.Destroy(shared);
        }

        [Test]
        public void SlotsTakeWhatTheyAreGivenWithoutCopies()
        {
            Material a = Named("A"), b = Named("B"), c = Named("C"), gone = Named("Gone");
            Object.DestroyImmediate(gone);
            var renderer = Bare("Slots");
            var cases = new[]
            {
                new { what = "material on three slots", set = (Action)(() => { renderer.sharedMaterials = new[] { a, b, c }; renderer.material = c; }),
                      expected = new[] { c, b, c } },
                new { what = "sharedMaterial on three slots", set = (Action)(() => { renderer.sharedMaterials = new[] { a, b, c }; renderer.sharedMaterial = b; }),
                      expected = new[] { b, b, c } },
                new { what = "null and destroyed elements", set = (Action)(() => renderer.materials = new[] { a, null, gone }),
                      expected = new Material[] { a, null, null } },
                new { what = "an empty array", set = (Action)(() => renderer.sharedMaterials = new Material[0]), expected = new Material[0] },
                new { what = "material without slots", set = (Action)(() => renderer.material = a), expected = new[] { a } },
            };
            foreach (var t in cases)
            {
                t.set();
                Assert.AreEqual(t.expected, renderer.sharedMaterials, t.what);
                Assert.AreEqual(t.expected.Length > 0 ? t.expected[0] : null, renderer.sharedMaterial, t.what);
            }

            renderer.sharedMaterials = new[] { a, b };
            foreach (Action setNull in new Action[] { () => renderer.sharedMaterials = null, () => renderer.materials = null })
            {
                Exception raised = Raised(setNull);
                Assert.IsInstanceOf<NullReferenceException>(raised);
                Assert.AreEqual("material array is null", raised.Message);
                Assert.AreEqual(new[] { a, b }, renderer.sharedMaterials, "unchanged");
            }
            RendererTestSupport.DestroyObject(renderer);
            foreach (var m in new[] { a, b, c })
                RendererTestSupport.Destroy(m);
        }

        [Test]
        public void SubsetIndicesGrowTheSlotsAndRefuseWhatCannotBeHeld()
        {
            Material a = Named("A"), b = Named("B");
            var renderer = Bare("Subsets");
            renderer.sharedMaterials = new[] { a, b };
            renderer.SetSubsetIndex(5, 2);
            Assert.AreEqual(new[] { a, b, null, null, null, null }, renderer.sharedMaterials);
            Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 2 }, NativeRenderers.SubsetIndices(renderer));

            foreach (int index in new[] { -1, int.MinValue, int.MaxValue, 1 << 16 })
            {
                var logged = Log(() => renderer.SetSubsetIndex(index, 0));
                Assert.AreEqual(index >= 0 ? 1 : 0, logged.errors.Length, index + ": negative indices are ignored silently");
                Assert.AreEqual(6, renderer.sharedMaterials.Length, index.ToString());
                Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 2 }, NativeRenderers.SubsetIndices(renderer), index.ToString());
            }
            renderer.SetSubsetIndex(0, 7);
            Assert.AreEqual(new[] { 7, 1, 2, 3, 4, 2 }, NativeRenderers.SubsetIndices(renderer));
            renderer.sharedMaterials = new[] { a, b, a, b, a, b, a };
            Assert.AreEqual(new[] { 7, 1, 2, 3, 4, 2, 6 }, NativeRenderers.SubsetIndices(renderer), "new slots draw their own index");
            RendererTestSupport.DestroyObject(renderer);
            RendererTestSupport.Destroy(a);
            RendererTestSupport.Destroy(b);
        }

        [Test]
        public void SortingKeepsSixteenBitOrdersAndFallsBackToTheDefaultLayer()
        {
            NativeRenderers.SetSortingLayers(new[] { "Back", "Default", "Front" }, new[] { 7, 0, 3 }, new[] { 70, 0, 30 }, 1);
            var renderer = Bare("Sorted");
            Assert.AreEqual("", renderer.sortingLayerName, "the default layer reads as the empty string");
            Assert.AreEqual(0, renderer.sortingLayerID);

            var orders = new[] { new[] { 70000, 4464 }, new[] { -1, -1 }, new[] { 32768, -32768 }, new[] { 65536, 0 }, new[] { 12, 12 } };
            foreach (int[] o in orders)
            {
                renderer.sortingOrder = o[0];
                Assert.AreEqual(o[1], renderer.sortingOrder, o[0].ToString());
                Assert.AreEqual(o[1] << 16, NativeRenderers.SortingKey(renderer), o[0] + ": the order in the high half");
            }

            // { how the layer is set, name read back, ID read back, layer value in the key's low half }
            var layers = new[]
            {
                new { set = (Action)(() => renderer.sortingLayerName = "Front"), name = "Front", id = 3, low = 1 },
                new { set = (Action)(() => renderer.sortingLayerName = "Back"), name = "Back", id = 7, low = 0xFFFF },
                new { set = (Action)(() => renderer.sortingLayerName = "Nowhere"), name = "", id = 0, low = 0 },
                new { set = (Action)(() => renderer.sortingLayerID = 3), name = "Front", id = 3, low = 1 },
                new { set = (Action)(() => renderer.sortingLayerID = 99), name = "", id = 0, low = 0 },
                new { set = (Action)(() => renderer.sortingLayerID = 7), name = "Back", id = 7, low = 0xFFFF },
                new { set = (Action)(() => renderer.sortingLayerName = null), name = "", id = 0, low = 0 },
            };
            foreach (var l in layers)
            {
                l.set();
                string what = "layer '" + l.name + "'";
                Assert.AreEqual(l.name, renderer.sortingLayerName, what);
                Assert.AreEqual(l.id, renderer.sortingLayerID, what);
                Assert.AreEqual((12 << 16) | l.low, NativeRenderers.SortingKey(renderer), what);
            }
            RendererTestSupport.DestroyObject(renderer);
            NativeRenderers.SetSortingLayers(new string[0], new int[0], new int[0], 0);
        }

        [Test]
        public void LightmapIndicesOutsideTheByteLogAndReadAsNone()
        {
            var renderer = Bare("Lightmapped");
            // { set, read back, errors }
            int[,] cases = { { 0, 0, 0 }, { 254, 254, 0 }, { 255, -1, 0 }, { -1, -1, 0 }, { 3, 3, 0 }, { 300, -1, 1 }, { -2, -1, 1 }, { int.MinValue, -1, 1 } };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                renderer.lightmapIndex = 3;
                string[] errors = Log(() => renderer.lightmapIndex = cases[i, 0]).errors;
                Assert.AreEqual(cases[i, 1], renderer.lightmapIndex, cases[i, 0].ToString());
                Assert.AreEqual(cases[i, 2], errors.Length, cases[i, 0].ToString());
                if (errors.Length > 0)
                    Assert.AreEqual("Lightmap index must be less than 256", errors[0]);
            }
            var tiling = new Vector4(0.5f, 0.25f, 0.125f, 0.75f);
            renderer.lightmapTilingOffset = tiling;
            Assert.AreEqual(tiling, renderer.lightmapTilingOffset);
            RendererTestSupport.DestroyObject(renderer);
        }

        [Test]
        public void PropertyBlocksAreCopiedBothWays()
        {
            int tint = Shader.PropertyToID("_TestsTint");
            var renderer = Bare("Blocked");
            var block = new MaterialPropertyBlock();
            block.AddFloat(tint, 1.0f);
            renderer.SetPropertyBlock(block);
            block.Clear();
            block.AddFloat(tint, 2.0f);

            var read = new MaterialPropertyBlock();
            renderer.GetPropertyBlock(read);
            Assert.AreEqual(1.0f, read.GetFloat(tint), "the renderer kept its own copy");
            read.AddFloat(Shader.PropertyToID("_TestsOther"), 5.0f);
            var again = new MaterialPropertyBlock();
            renderer.GetPropertyBlock(again);
            Assert.AreEqual(0.0f, again.GetFloat(Shader.PropertyToID("_TestsOther")), "and hands out copies");

            renderer.SetPropertyBlock(block);
            renderer.GetPropertyBlock(read);
            Assert.AreEqual(2.0f, read.GetFloat(tint), "the next SetPropertyBlock takes the new values");

            renderer.SetPropertyBlock(null);
            read.AddFloat(tint, 9.0f);
            renderer.GetPropertyBlock(read);
            Assert.AreEqual(0.0f, read.GetFloat(tint), "null removed the block: dest is emptied");

            Exception raised = Raised(() => renderer.GetPropertyBlock(null));
            Assert.IsInstanceOf<NullReferenceException>(raised);
            Assert.AreEqual("dest property block is null", raised.Message);
            RendererTestSupport.DestroyObject(renderer);
            raised = Raised(() => renderer.GetPropertyBlock(null));
            Assert.AreEqual("dest property block is null", raised.Message, "the argument is looked at before the renderer");
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => renderer.GetPropertyBlock(block)));
        }

        [Test]
        public void PlainSettingsAndTheRendererOfAnObject()
        {
            var renderer = Bare("Plain");
            var anchor = new GameObject("Anchor").transform;
            Assert.AreSame(renderer, renderer.gameObject.renderer);
            Assert.AreSame(renderer, renderer.transform.renderer);
            Assert.IsNull(anchor.renderer);
            Assert.IsNull(anchor.gameObject.renderer);

            renderer.castShadows = false;
            renderer.receiveShadows = false;
            renderer.useLightProbes = true;
            renderer.lightProbeAnchor = anchor;
            renderer.staticBatchRootTransform = anchor;
            renderer.enabled = false;
            Assert.IsFalse(renderer.castShadows || renderer.receiveShadows || renderer.enabled);
            Assert.IsTrue(renderer.useLightProbes);
            Assert.AreSame(anchor, renderer.lightProbeAnchor);
            Assert.AreSame(anchor, renderer.staticBatchRootTransform);
            Assert.IsFalse(renderer.isPartOfStaticBatch || renderer.isVisible);
            Assert.AreEqual(0, renderer.staticBatchIndex);

            renderer.transform.position = new Vector3(1, 2, 3);
            Assert.AreEqual(renderer.transform.localToWorldMatrix, renderer.localToWorldMatrix);
            Assert.AreEqual(renderer.transform.worldToLocalMatrix, renderer.worldToLocalMatrix);
            Object.DestroyImmediate(anchor.gameObject);
            Assert.IsNull(renderer.lightProbeAnchor);
            RendererTestSupport.DestroyObject(renderer);
        }

        [Test]
        public void BoundsComeFromTheDrawnRendererOrTheMeshAndElseAreEmpty()
        {
            var mesh = RendererTestSupport.Quad("Box");
            var renderer = Bare("Bounded");
            renderer.GetComponent<MeshFilter>().sharedMesh = mesh;
            renderer.transform.position = new Vector3(2, 0, 0);
            renderer.transform.localScale = new Vector3(3, 1, 1);
            var expected = new Bounds(new Vector3(2, 0, 0), new Vector3(6, 2, 0));
            Assert.AreEqual(expected, renderer.bounds, "the renderer's world bounds");
            renderer.gameObject.SetActive(false);
            Assert.AreEqual(expected, renderer.bounds, "the mesh's bounds carried into the world");

            var line = new GameObject("Line").AddComponent<LineRenderer>();
            line.transform.position = new Vector3(5, 5, 5);
            line.SetVertexCount(1);
            Assert.AreEqual(new Bounds(Vector3.zero, Vector3.zero), line.bounds, "nothing drawn and no geometry");
            RendererTestSupport.DestroyObject(line);
            RendererTestSupport.DestroyObject(renderer);
            Object.DestroyImmediate(mesh);
        }

        // Render draws with the pass the last SetPass set, placed by the renderer's own transform:
        // a quad at half size moved right by half the target covers exactly the right half.
        [Test]
        public void RenderDrawsWithTheLastPassInTheRenderersTransform()
        {
            var quad = RendererTestSupport.Quad("Quad");
            var material = RendererTestSupport.Flat("Red", new Color(1, 0, 0, 1));
            var renderer = RendererTestSupport.MeshObject("Drawn", quad, material);
            renderer.transform.position = new Vector3(0.5f, 0, 0);
            renderer.transform.localScale = new Vector3(0.5f, 1, 1);

            if (TextureTestSupport.HasDevice)
                Assert.IsTrue(material.SetPass(0));
            var stale = RendererTestSupport.Flat("Stale", Color.white);
            if (TextureTestSupport.HasDevice)
                Assert.IsTrue(stale.SetPass(0));
            RendererTestSupport.Destroy(stale);
            Assert.AreEqual(new[] { "Render requires material.SetPass before!" }, Log(() => renderer.Render(0)).errors,
                            "the last pass's shader is gone (or no pass could be set)");
            if (!TextureTestSupport.HasDevice)
            {
                RendererTestSupport.DestroyObject(renderer);
                Object.DestroyImmediate(quad);
                RendererTestSupport.Destroy(material);
                Assert.Ignore("the drawing half needs a device");
            }

            var target = new RenderTexture(16, 16, 16);
            RenderTexture.active = target;
            Color black = Color.black;
            NativeTextures.ClearActiveTarget(ref black);
            NativeRenderers.PrepareDraw(16, 16);
            Matrix4x4 view = Matrix4x4.TRS(new Vector3(0, 0, 0.25f), Quaternion.identity, Vector3.one);
            NativeRenderers.SetDeviceViewMatrix(ref view);
            Assert.IsTrue(material.SetPass(0));
            Assert.AreEqual(0, Log(() => renderer.Render(0)).errors.Length);
            Matrix4x4 viewAfter, worldAfter;
            NativeRenderers.DeviceViewMatrix(out viewAfter);
            NativeRenderers.DeviceWorldMatrix(out worldAfter);
            RenderTexture.active = null;
            Color32[] pixels = RendererTestSupport.ReadBack(target);
            Assert.AreEqual(view, viewAfter, "the view matrix is given back");
            Assert.AreEqual(Matrix4x4.identity, worldAfter, "and so is the world matrix");
            for (int y = 0; y < 16; y += 5)
                for (int x = 0; x < 16; x++)
                {
                    Color32 p = pixels[y * 16 + x];
                    Assert.AreEqual(x >= 8 ? 255 : 0, p.r, x + "," + y + " " + p);
                    Assert.AreEqual(0, p.g + p.b, x + "," + y + " " + p);
                }
            Object.DestroyImmediate(target);
            RendererTestSupport.DestroyObject(renderer);
            Object.DestroyImmediate(quad);
            RendererTestSupport.Destroy(material);
        }

        [Test]
        public void LinesKeepTheirPointsColoursAndSpaceAndRefuseBadCounts()
        {
            var line = new GameObject("Line").AddComponent<LineRenderer>();
            var negative = Log(() => line.SetVertexCount(-3)).errors;
            Assert.AreEqual(new[] { "LineRenderer.SetVertexCount: Vertex count can't be set to negative value!" }, negative);
            Assert.AreEqual(0, NativeRenderers.LinePositionCount(line));
            line.SetVertexCount(1);
            Assert.IsFalse(NativeRenderers.IsRenderable(line), "one point is no line");
            line.SetVertexCount(2);
            Assert.IsTrue(NativeRenderers.IsRenderable(line));
            Assert.AreEqual(1, Log(() => line.SetVertexCount(int.MaxValue)).errors.Length, "more points than memory holds");
            Assert.AreEqual(2, NativeRenderers.LinePositionCount(line), "the line is left as it was");

            line.SetPosition(1, new Vector3(1, 2, 3));
            foreach (int index in new[] { 2, -1, int.MaxValue })
                Assert.AreEqual(new[] { "LineRenderer.SetPosition index out of bounds!" }, Log(() => line.SetPosition(index, Vector3.one)).errors);
            Vector3 first, second;
            NativeRenderers.LinePosition(line, 0, out first);
            NativeRenderers.LinePosition(line, 1, out second);
            Assert.AreEqual(Vector3.zero, first, "new points start at the origin");
            Assert.AreEqual(new Vector3(1, 2, 3), second);

            // Each channel clamped, times 255, rounded.
            line.SetColors(new Color(1.5f, -0.2f, 0.5f, float.NaN), new Color(0.2f, 1.0f, 0.0f, 0.999f));
            Color32 start, end;
            NativeRenderers.LineColors(line, out start, out end);
            Assert.AreEqual(new byte[] { 255, 0, 128, 0 }, new[] { start.r, start.g, start.b, start.a });
            Assert.AreEqual(new byte[] { 51, 255, 0, 255 }, new[] { end.r, end.g, end.b, end.a });

            line.useWorldSpace = false;
            Assert.IsFalse(line.useWorldSpace);
            line.SetWidth(0.5f, 2.0f);

            var trail = new GameObject("Trail").AddComponent<TrailRenderer>();
            trail.time = 2.5f;
            trail.startWidth = 1.0f;
            trail.endWidth = -1.0f;
            trail.autodestruct = true;
            Assert.AreEqual(new[] { 2.5f, 1.0f, -1.0f }, new[] { trail.time, trail.startWidth, trail.endWidth }, "stored without checks");
            Assert.IsTrue(trail.autodestruct);
            RendererTestSupport.DestroyObject(trail);
            RendererTestSupport.DestroyObject(line);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => line.SetVertexCount(2)), "a destroyed line");
        }
    }
}
