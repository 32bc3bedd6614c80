using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Static batching as the front end uses it: the objects under a root that share a material
    // combine into one mesh drawn as before, batches stay within 64000 vertices, and objects
    // already batched or alone are left as they are.
    [TestFixture]
    public class StaticBatchingTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyWhatWasMade()
        {
            foreach (Object made in m_Made)
            {
                Material material = made as Material;
                if (material != null)
                    RendererTestSupport.Destroy(material);
                else if (made != null)
                    Object.DestroyImmediate(made);
            }
            m_Made.Clear();
        }

        T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        GameObject Root(string name)
        {
            return Keep(new GameObject(name));
        }

        MeshRenderer Child(GameObject root, string name, Mesh mesh, params Material[] materials)
        {
            MeshRenderer renderer = RendererTestSupport.MeshObject(name, mesh, materials);
            renderer.transform.parent = root.transform;
            Keep(renderer.gameObject);
            return renderer;
        }

        // A mesh of count vertices along x with one triangle in each of its sub-meshes.
        Mesh Strip(string name, int count, int subMeshes)
        {
            var mesh = Keep(new Mesh());
            mesh.name = name;
            var vertices = new Vector3[count];
            for (int i = 0; i < count; i++)
                vertices[i] = new Vector3(i * 0.001f, i % 2, 0);
            mesh.vertices = vertices;
            mesh.subMeshCount = subMeshes;
            for (int s = 0; s < subMeshes; s++)
                mesh.SetTriangles(new[] { 3 * s, 3 * s + 1, 3 * s + 2 }, s);
            return mesh;
        }

        static Mesh SharedMeshOf(Component renderer)
        {
            return renderer.GetComponent<MeshFilter>().sharedMesh;
        }

        // Two quads of one material under a root, the second mirrored by a negative x scale, drawn
        // by an orthographic camera before and after batching: the same pixels, since the
        // mirrored child's triangles were turned around in the combined mesh.
        [Test]
        public void TwoChildrenSharingAMaterialCombineIntoOneMeshDrawnAsBefore()
        {
            var material = Keep(RendererTestSupport.Flat("Scenery", new Color(0, 1, 0, 1)));
            var quad = Keep(RendererTestSupport.Quad("Quad"));
            var root = Root("Scenery");
            root.transform.position = new Vector3(0.5f, 0, 0);
            MeshRenderer left = Child(root, "Left", quad, material), right = Child(root, "Right", quad, material);
            left.transform.localPosition = new Vector3(-3, 1, 0);
            right.transform.localPosition = new Vector3(2, -1, 0);
            right.transform.localScale = new Vector3(-1.5f, 1, 1);

            Camera camera = null;
            RenderTexture target = null;
            Color32[] before = null;
            if (TextureTestSupport.HasDevice)
            {
                camera = Keep(new GameObject("Eye")).AddComponent<Camera>();
                camera.transform.position = new Vector3(0, 0, -10);
                target = Keep(new RenderTexture(64, 32, 16));
                NativeRenderers.RenderOrthographic(camera, target, 4);
                before = RendererTestSupport.ReadBack(target);
                int lit = 0;
                foreach (Color32 pixel in before)
                    lit += pixel.g > 200 ? 1 : 0;
                Assert.Greater(lit, 150, "both quads are drawn before batching (64 and 96 pixels)");
            }

            StaticBatchingUtility.Combine(root);
            Mesh combined = SharedMeshOf(left);
            Keep(combined);
            Assert.AreNotSame(quad, combined);
            Assert.AreSame(combined, SharedMeshOf(right), "both filters share the new mesh");
            StringAssert.Contains("Scenery", combined.name);
            Assert.AreEqual(2, combined.subMeshCount);
            Assert.AreEqual(2 * quad.vertexCount, combined.vertexCount, "the count holds when the CPU copy went to the device");
            Assert.IsFalse(combined.canAccess);
            Assert.AreEqual(new[] { "Not allowed to access vertices on mesh '" + combined.name + "'" }, Log(() => Assert.AreEqual(0, combined.vertices.Length)).errors);
            var slots = new[] { NativeRenderers.SubsetIndices(left)[0], NativeRenderers.SubsetIndices(right)[0] };
            Array.Sort(slots);
            Assert.AreEqual(new[] { 0, 1 }, slots, "each renderer's slot 0 draws its own sub-mesh");
            foreach (MeshRenderer renderer in new[] { left, right })
            {
                Assert.AreSame(root.transform, renderer.staticBatchRootTransform);
                Assert.IsTrue(renderer.isPartOfStaticBatch);
                Assert.AreEqual(combined.GetInstanceID(), renderer.staticBatchIndex);
                Assert.IsTrue(renderer.enabled);
            }

            if (TextureTestSupport.HasDevice)
            {
                NativeRenderers.RenderOrthographic(camera, target, 4);
                Color32[] after = RendererTestSupport.ReadBack(target);
                for (int i = 0; i < after.Length; i++)
                    Assert.AreEqual(before[i], after[i], "pixel " + (i % 64) + "," + (i / 64));
            }

            int meshes = MeshTestSupport.MeshCount();
            StaticBatchingUtility.Combine(root);
            Assert.AreEqual(meshes, MeshTestSupport.MeshCount(), "a second Combine makes nothing");
            Assert.AreSame(combined, SharedMeshOf(left));
            Assert.AreSame(combined, SharedMeshOf(right));
        }

        [Test]
        public void ObjectsAloneInTheirBatchOrNotBatchableAreLeftAsTheyWere()
        {
            var material = Keep(RendererTestSupport.Flat("One", Color.white));
            var quad = Keep(RendererTestSupport.Quad("Alone"));
            var root = Root("Lonely");
            MeshRenderer alone = Child(root, "Alone", quad, material);
            StaticBatchingUtility.Combine(root);
            Assert.AreSame(quad, SharedMeshOf(alone), "a single object stays unbatched");
            Assert.IsFalse(alone.isPartOfStaticBatch);

            var unreadable = Keep(RendererTestSupport.Quad("Unreadable"));
            unreadable.UploadMeshData(true);
            MeshRenderer locked = Child(root, "Locked", unreadable, material);
            MeshRenderer disabled = Child(root, "Disabled", quad, material);
            disabled.enabled = false;
            Keep(new GameObject("NoFilter")).transform.parent = root.transform;
            StaticBatchingUtility.Combine(root);
            Assert.AreSame(quad, SharedMeshOf(alone), "the other candidates could not be read or were disabled");
            Assert.AreSame(unreadable, SharedMeshOf(locked));
            Assert.AreSame(quad, SharedMeshOf(disabled));

            var empty = Root("Empty");
            int meshes = MeshTestSupport.MeshCount();
            StaticBatchingUtility.Combine(empty);
            Assert.AreEqual(meshes, MeshTestSupport.MeshCount());
        }

        [Test]
        public void BatchesStayWithinSixtyFourThousandVertices()
        {
            var material = Keep(RendererTestSupport.Flat("Big", Color.white));
            var root = Root("Budget");
            var renderers = new List<MeshRenderer>();
            for (int i = 0; i < 3; i++)
                renderers.Add(Child(root, "Big" + i, Strip("Big" + i, 30000, 1), material));
            StaticBatchingUtility.Combine(root);
            int batched = 0;
            Mesh combined = null;
            foreach (MeshRenderer renderer in renderers)
                if (renderer.isPartOfStaticBatch)
                {
                    batched++;
                    combined = SharedMeshOf(renderer);
                }
            Keep(combined);
            Assert.AreEqual(2, batched, "two fit into one batch; the third would pass the budget and is alone in the next");
            Assert.AreEqual(60000, combined.vertexCount);

            // Exactly 64000 vertices fit.
            var exact = Root("Exact");
            MeshRenderer a = Child(exact, "A", Strip("A", 32000, 1), material), b = Child(exact, "B", Strip("B", 32000, 1), material);
            StaticBatchingUtility.Combine(exact);
            Assert.IsTrue(a.isPartOfStaticBatch && b.isPartOfStaticBatch);
            Keep(SharedMeshOf(a));
        }

        [Test]
        public void MaterialsBeyondTheSubMeshesAreCutAndSubMeshesBeyondTheMaterialsAreNotDrawn()
        {
            Material a = Keep(RendererTestSupport.Flat("A", Color.white)), b = Keep(RendererTestSupport.Flat("B", Color.white));
            var root = Root("Slots");
            MeshRenderer many = Child(root, "ManyMaterials", Strip("TwoSubMeshes", 6, 2), a, b, a);
            MeshRenderer few = Child(root, "FewMaterials", Strip("ThreeSubMeshes", 9, 3), a);
            var logged = Log(() => StaticBatchingUtility.Combine(root));
            Assert.AreEqual(1, logged.warnings.Length, "the renderer with more materials than sub-meshes");
            StringAssert.Contains("3", logged.warnings[0]);
            StringAssert.Contains("2", logged.warnings[0]);
            Assert.AreEqual(new[] { a, b }, many.sharedMaterials, "cut to the sub-meshes");
            Assert.AreEqual(2, NativeRenderers.SubsetIndices(many).Length);
            Assert.AreEqual(1, NativeRenderers.SubsetIndices(few).Length, "only sub-mesh 0 is drawn from the batch");
            Mesh combined = Keep(SharedMeshOf(few));
            Assert.AreSame(combined, SharedMeshOf(many));
            Assert.AreEqual(3, combined.subMeshCount, "two sub-meshes of one, one of the other");
            Assert.AreEqual(15, combined.vertexCount, "all of the second mesh's vertices are added");
        }

        [Test]
        public void TheArrayIsSortedByMaterialThenLightmapAndANullElementRaises()
        {
            Material first = Keep(RendererTestSupport.Flat("First", Color.white)), second = Keep(RendererTestSupport.Flat("Second", Color.white));
            if (first.GetInstanceID() > second.GetInstanceID())
            {
                Material swap = first;
                first = second;
                second = swap;
            }
            var quad = Keep(RendererTestSupport.Quad("Sorted"));
            var root = Root("Sorting");
            // { material, lightmap index }
            MeshRenderer p = Child(root, "P", quad, second), q = Child(root, "Q", quad, first), r = Child(root, "R", quad, second),
                         s = Child(root, "S", quad, first);
            p.lightmapIndex = 2;
            q.lightmapIndex = 5;
            r.lightmapIndex = 1;
            s.lightmapIndex = -1;
            var none = Keep(new GameObject("NoRenderer"));
            var objects = new[] { p.gameObject, q.gameObject, none, r.gameObject, s.gameObject };
            StaticBatchingUtility.Combine(objects, root);
            // Run-time objects have negative instance IDs: the object without a renderer (material 0)
            // comes last.
            Assert.AreEqual(new[] { s.gameObject, q.gameObject, r.gameObject, p.gameObject, none }, objects,
                            "by material instance ID, then lightmap index");

            var again = new[] { Child(root, "T", quad, first).gameObject, null, Child(root, "U", quad, first).gameObject };
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => StaticBatchingUtility.Combine(again, root)));
        }
    }
}
