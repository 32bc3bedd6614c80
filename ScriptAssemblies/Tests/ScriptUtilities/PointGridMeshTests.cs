using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    [TestFixture]
    public class PointGridMeshTests : UtilitiesScene
    {
        [TearDown]
        public void EmptyCaches()
        {
            QuadMeshCache.Cleanup();
            TriangleMeshCache.Cleanup();
        }

        static Mesh[] Get(bool quads, int width, int height)
        {
            return quads ? QuadMeshCache.GetMeshes(width, height) : TriangleMeshCache.GetMeshes(width, height);
        }

        // 76,800 pixels: 7 quad meshes of 10,833 and one of 969; 3 triangle meshes of 21,666 and
        // one of 11,802. Every mesh stays below 65,536 vertices.
        [TestCase(true, 320, 240, 8, 10833, 969, 4)]
        [TestCase(false, 320, 240, 4, 21666, 11802, 3)]
        [TestCase(true, 10833, 1, 1, 10833, 10833, 4)]
        [TestCase(true, 10834, 1, 2, 10833, 1, 4)]
        [TestCase(false, 7, 3, 1, 21, 21, 3)]
        public void GridsSplitBelowTheVertexLimit(bool quads, int width, int height, int meshes, int full, int last, int corners)
        {
            Mesh[] made = Get(quads, width, height);
            Assert.AreEqual(meshes, made.Length);
            for (int i = 0; i < made.Length; ++i)
            {
                int pixels = i == made.Length - 1 ? last : full;
                Assert.AreEqual(pixels * corners, made[i].vertexCount, "mesh " + i);
                Assert.AreEqual(pixels * (corners == 4 ? 6 : 3), made[i].triangles.Length, "mesh " + i);
                Assert.Less(made[i].vertexCount, 65536);
            }
        }

        [Test]
        public void VerticesSitAtThePixelsClipPlace()
        {
            // A 4 x 2 grid from pixel 4 (the second row's first) on: pixel 4 at u 0, v 1/2, so clip
            // (-1, 0, 1); pixel 7 at u 3/4, v 1/2, so clip (0.5, 0, 1).
            Mesh quads = Keep(QuadMeshCache.BuildMesh(4, 4, 4, 2));
            Vector3[] positions = quads.vertices;
            Vector2[] uv = quads.uv, uv2 = quads.uv2;
            for (int c = 0; c < 4; ++c)
            {
                Close(new Vector3(-1, 0, 1), positions[c], 1e-6f, "pixel 4 corner " + c);
                Close(new Vector3(0.5f, 0, 1), positions[12 + c], 1e-6f, "pixel 7 corner " + c);
                Assert.AreEqual(new Vector2(0.75f, 0.5f), uv2[12 + c]);
            }
            CollectionAssert.AreEqual(new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) },
                                      new[] { uv[4], uv[5], uv[6], uv[7] });
            CollectionAssert.AreEqual(new[] { 4, 5, 6, 5, 6, 7 }, new[] { quads.triangles[6], quads.triangles[7], quads.triangles[8],
                                                                          quads.triangles[9], quads.triangles[10], quads.triangles[11] });

            // Pixel p = width of a 5 x 4 grid: (-1, 2/4 - 1, 1).
            Mesh triangles = Keep(TriangleMeshCache.BuildMesh(1, 5, 5, 4));
            Assert.AreEqual(3, triangles.vertexCount);
            Close(new Vector3(-1, -0.5f, 1), triangles.vertices[2], 1e-6f, "pixel 5");
            CollectionAssert.AreEqual(new[] { 0, 1, 2 }, triangles.triangles);
            CollectionAssert.AreEqual(new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1) }, triangles.uv);
        }

        [TestCase(true)]
        [TestCase(false)]
        public void TheSameSizeTwiceGivesTheSameArray(bool quads)
        {
            Mesh[] first = Get(quads, 64, 48);
            Mesh firstMesh = first[0];
            Assert.AreSame(first, Get(quads, 64, 48));
            Assert.AreSame(firstMesh, first[0], "not rebuilt");
            // The same pixel count with other sides counts as the same grid.
            Assert.AreSame(first, Get(quads, 48, 64));
        }

        [TestCase(true)]
        [TestCase(false)]
        public void ADestroyedMeshRebuildsAll(bool quads)
        {
            Mesh[] first = Get(quads, 320, 240);
            Mesh survivor = first[1];
            Object.DestroyImmediate(first[0]);
            Assert.IsFalse(quads ? QuadMeshCache.HasMeshes() : TriangleMeshCache.HasMeshes());
            Mesh[] second = Get(quads, 320, 240);
            Assert.AreNotSame(first, second);
            Assert.AreEqual(first.Length, second.Length);
            foreach (Mesh mesh in second)
                Assert.IsTrue(mesh != null);
            Assert.IsTrue(survivor == null, "the rest of the broken set is destroyed, not leaked");
        }

        // A new size destroys the previous set before building the next (it leaked a whole set).
        [TestCase(true)]
        [TestCase(false)]
        public void ANewSizeDestroysTheOldSet(bool quads)
        {
            Mesh[] small = Get(quads, 200, 200);
            Assert.Greater(small.Length, 1);
            Mesh[] large = Get(quads, 300, 300);
            foreach (Mesh mesh in small)
                Assert.IsTrue(mesh == null, "an old mesh is still alive");
            foreach (Mesh mesh in large)
                Assert.IsTrue(mesh != null);
            Assert.IsTrue(quads ? QuadMeshCache.HasMeshes() : TriangleMeshCache.HasMeshes());
        }

        [TestCase(0, 5)]
        [TestCase(5, 0)]
        [TestCase(-3, 4)]
        [TestCase(-3, -4)]
        public void ASideOfZeroGivesNoMeshes(int width, int height)
        {
            Mesh[] kept = Get(true, 8, 8);
            Assert.AreEqual(0, Get(true, width, height).Length);
            Assert.IsTrue(kept[0] == null);
            Assert.AreEqual(0, Get(false, width, height).Length);
        }

        [Test]
        public void CleanupDestroysTheCache()
        {
            Mesh[] made = Get(true, 16, 16);
            QuadMeshCache.Cleanup();
            Assert.IsFalse(QuadMeshCache.HasMeshes());
            Assert.IsTrue(made[0] == null);
            QuadMeshCache.Cleanup();
            Assert.AreEqual(1, Get(true, 16, 16).Length);
        }
    }
}
