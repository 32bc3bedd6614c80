using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // What the mesh and material tests share: log capture with warnings, small meshes.
    public static class MeshTestSupport
    {
        public struct Logged
        {
            public string[] errors;
            public string[] warnings;
            // The console text kept (exceptions land here).
            public string console;
        }

        public static Logged Log(Action action)
        {
            NativeLog.BeginCapture();
            string console;
            try
            {
                action();
            }
            finally
            {
                console = NativeLog.EndCapture();
            }
            var errors = new List<string>();
            for (int i = 0; i < NativeLog.ErrorCount(); i++)
                errors.Add(NativeLog.Error(i));
            var warnings = new List<string>();
            for (int i = 0; i < NativeLog.WarningCount(); i++)
                warnings.Add(NativeLog.Warning(i));
            return new Logged { errors = errors.ToArray(), warnings = warnings.ToArray(), console = console };
        }

        public static Vector3[] Positions(int count)
        {
            var positions = new Vector3[count];
            for (int i = 0; i < count; i++)
                positions[i] = new Vector3(i, 2 * i, -i);
            return positions;
        }

        // A mesh of count vertices, triangles over the first three when there are three or more.
        public static Mesh MeshOf(string name, int count)
        {
            var mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = Positions(count);
            if (count >= 3)
                mesh.triangles = new[] { 0, 1, 2 };
            return mesh;
        }

        public static int MeshCount()
        {
            return Resources.FindObjectsOfTypeAll(typeof(Mesh)).Length;
        }
    }

    // Meshes as scripts build and read them: channels, triangles and sub-meshes, strips,
    // unreadable meshes, skin, filters and combining.
    [TestFixture]
    public class MeshTests
    {
        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }
        static Mesh MeshOf(string name, int count) { return MeshTestSupport.MeshOf(name, count); }

        const string kOutOfBounds = "Mesh.{0} is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";

        [Test]
        public void ANewMeshIsEmptyReadableAndAbsentChannelsReadAsEmptyArrays()
        {
            var mesh = new Mesh();
            Assert.AreEqual(0, mesh.vertexCount);
            Assert.AreEqual(1, mesh.subMeshCount);
            Assert.IsTrue(mesh.isReadable && mesh.canAccess);
            Assert.AreEqual(0, mesh.vertices.Length);
            Assert.AreEqual(0, mesh.triangles.Length);

            mesh.vertices = MeshTestSupport.Positions(4);
            Assert.AreEqual(4, mesh.vertexCount);
            Assert.AreEqual(0, mesh.normals.Length, "no normal channel: not four zero normals");
            Assert.AreEqual(0, mesh.tangents.Length);
            Assert.AreEqual(0, mesh.uv.Length);
            Assert.AreEqual(0, mesh.uv2.Length);
            Assert.AreEqual(0, mesh.colors.Length);
            Assert.AreEqual(0, mesh.colors32.Length);
            Assert.AreEqual(0, mesh.boneWeights.Length);
            Object.DestroyImmediate(mesh);
        }

        // Each channel: a full array reads back, one short is refused with the channel's word and
        // keeps the old values, null removes the channel.
        [Test]
        public void ChannelsRoundTripRefuseWrongLengthsAndNullRemovesThem()
        {
            var mesh = MeshOf("Channels", 3);
            var cases = new[]
            {
                new { word = "normals", set = (Action<int>)(n => mesh.normals = Fill(n, i => new Vector3(0, 0, i + 1))),
                      get = (Func<object[]>)(() => Box(mesh.normals)), clear = (Action)(() => mesh.normals = null) },
                new { word = "tangents", set = (Action<int>)(n => mesh.tangents = Fill(n, i => new Vector4(i, 1, 0, -1))),
                      get = (Func<object[]>)(() => Box(mesh.tangents)), clear = (Action)(() => mesh.tangents = null) },
                new { word = "uv", set = (Action<int>)(n => mesh.uv = Fill(n, i => new Vector2(i * 0.25f, 1))),
                      get = (Func<object[]>)(() => Box(mesh.uv)), clear = (Action)(() => mesh.uv = null) },
                new { word = "uv2", set = (Action<int>)(n => mesh.uv2 = Fill(n, i => new Vector2(1, i * 0.5f))),
                      get = (Func<object[]>)(() => Box(mesh.uv2)), clear = (Action)(() => mesh.uv2 = new Vector2[0]) },
                new { word = "colors", set = (Action<int>)(n => mesh.colors32 = Fill(n, i => new Color32((byte)(10 * i), 20, 30, 255))),
                      get = (Func<object[]>)(() => Box(mesh.colors32)), clear = (Action)(() => mesh.colors32 = null) },
            };
            foreach (var c in cases)
            {
                c.set(3);
                object[] stored = c.get();
                Assert.AreEqual(3, stored.Length, c.word);
                var logged = Log(() => c.set(2));
                Assert.AreEqual(new[] { string.Format(kOutOfBounds, c.word) }, logged.errors, c.word);
                Assert.AreEqual(stored, c.get(), c.word + " keeps its values");
                c.clear();
                Assert.AreEqual(0, c.get().Length, c.word + " removed");
            }
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void ChannelValuesAndColourConversionsReadBackAsStored()
        {
            var mesh = MeshOf("Values", 3);
            var normals = new[] { new Vector3(0, 0, 1), new Vector3(0, 1, 0), new Vector3(1, 0, 0) };
            mesh.normals = normals;
            var uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0.5f, 1) };
            mesh.uv = uv;
            Assert.AreEqual(normals, mesh.normals);
            Assert.AreEqual(uv, mesh.uv);
            Assert.AreEqual(MeshTestSupport.Positions(3), mesh.vertices);
            Assert.AreEqual(0, mesh.uv2Alias.Length);
            mesh.uv2Alias = uv;
            Assert.AreEqual(uv, mesh.uv2);

            // Float colours are stored as bytes: each clamped, scaled by 255 and rounded.
            mesh.colors = new[] { new Color(0.5f, 1.5f, -1, 1), new Color(0, 0.2f, 1, 0.1f), new Color(1, 1, 1, 1) };
            Color32[] bytes = mesh.colors32;
            Assert.AreEqual(new[] { 128, 255, 0, 255 }, new int[] { bytes[0].r, bytes[0].g, bytes[0].b, bytes[0].a });
            Assert.AreEqual(new[] { 0, 51, 255, 26 }, new int[] { bytes[1].r, bytes[1].g, bytes[1].b, bytes[1].a });
            Assert.AreEqual(128 / 255f, mesh.colors[0].r, 1e-6f);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void VertexArraysUpTo65535AreAcceptedAndTooFewForTheTrianglesAreRefused()
        {
            var mesh = new Mesh();
            Assert.AreEqual(0, Log(() => mesh.vertices = new Vector3[65535]).errors.Length);
            Assert.AreEqual(65535, mesh.vertexCount);
            var logged = Log(() => mesh.vertices = new Vector3[65536]);
            Assert.AreEqual(new[] { "Mesh.vertices is too large. A mesh may not have more than 65000 vertices." }, logged.errors);
            Assert.AreEqual(65535, mesh.vertexCount);

            mesh.vertices = MeshTestSupport.Positions(4);
            mesh.triangles = new[] { 0, 1, 3 };
            logged = Log(() => mesh.vertices = MeshTestSupport.Positions(3));
            Assert.AreEqual(new[] { "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array." },
                            logged.errors);
            Assert.AreEqual(4, mesh.vertexCount);
            mesh.triangles = new int[0];
            mesh.vertices = MeshTestSupport.Positions(3);
            Assert.AreEqual(3, mesh.vertexCount, "accepted once the triangles are gone");

            // NaN positions are stored as they are.
            mesh.vertices = new[] { new Vector3(float.NaN, 0, 0), Vector3.zero, Vector3.one };
            Assert.IsTrue(float.IsNaN(mesh.vertices[0].x));
            mesh.vertices = null;
            Assert.AreEqual(0, mesh.vertexCount, "null: no vertices");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void ClearKeepsTheLayoutOnlyWhenAskedAndLeavesOneEmptySubMesh()
        {
            foreach (bool keep in new[] { true, false })
            {
                var mesh = MeshOf("Clear", 3);
                mesh.normals = new Vector3[3];
                mesh.subMeshCount = 3;
                if (keep)
                    mesh.Clear();
                else
                    mesh.Clear(false);
                Assert.AreEqual(0, mesh.vertexCount);
                Assert.AreEqual(1, mesh.subMeshCount);
                Assert.AreEqual(0, mesh.triangles.Length);
                mesh.vertices = MeshTestSupport.Positions(2);
                Assert.AreEqual(keep ? 2 : 0, mesh.normals.Length, keep ? "layout kept" : "layout dropped");
                Object.DestroyImmediate(mesh);
            }
        }

        // Index arrays with their refusals; a refused triangles array keeps every sub-mesh.
        [Test]
        public void IndexArraysAreCheckedBeforeAnythingChanges()
        {
            var mesh = MeshOf("Indices", 4);
            mesh.subMeshCount = 2;
            mesh.SetTriangles(new[] { 0, 1, 2 }, 0);
            mesh.SetTriangles(new[] { 1, 2, 3 }, 1);
            var cases = new[]
            {
                new { what = "7 indices", set = (Action)(() => mesh.triangles = new[] { 0, 1, 2, 0, 1, 2, 0 }),
                      error = "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3." },
                new { what = "index at the vertex count", set = (Action)(() => mesh.triangles = new[] { 0, 1, 4 }),
                      error = "Failed setting triangles. Some indices are referencing out of bounds vertices." },
                new { what = "negative index", set = (Action)(() => mesh.SetTriangles(new[] { 0, 1, -1 }, 1)),
                      error = "Failed setting triangles. Some indices are referencing out of bounds vertices." },
                new { what = "sub-mesh past the count", set = (Action)(() => mesh.SetTriangles(new[] { 0, 1, 2 }, 2)),
                      error = "Failed setting triangles. Submesh index is out of bounds." },
                new { what = "negative sub-mesh", set = (Action)(() => mesh.SetIndices(new[] { 0, 1 }, MeshTopology.Lines, -1)),
                      error = "Failed setting triangles. Submesh index is out of bounds." },
                new { what = "unknown topology", set = (Action)(() => mesh.SetIndices(new[] { 0, 1 }, (MeshTopology)9, 0)),
                      error = "Failed setting indices. Topology 9 is not a mesh topology." },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(new[] { c.error }, Log(c.set).errors, c.what);
                Assert.AreEqual(2, mesh.subMeshCount, c.what);
                Assert.AreEqual(new[] { 0, 1, 2 }, mesh.GetTriangles(0), c.what);
                Assert.AreEqual(new[] { 1, 2, 3 }, mesh.GetTriangles(1), c.what);
            }

            mesh.triangles = new[] { 3, 2, 1 };
            Assert.AreEqual(1, mesh.subMeshCount, "an accepted array is the only sub-mesh");
            Assert.AreEqual(new[] { 3, 2, 1 }, mesh.triangles);
            mesh.SetTriangles(null, 0);
            Assert.AreEqual(0, mesh.triangles.Length, "null: no triangles");

            Assert.AreEqual(new[] { "subMeshCount can't be set to negative value" }, Log(() => mesh.subMeshCount = -1).errors);
            Assert.AreEqual(1, mesh.subMeshCount);
            mesh.subMeshCount = 0;
            Assert.AreEqual(0, mesh.subMeshCount);
            mesh.triangles = new[] { 0, 1, 2 };
            Assert.AreEqual(1, mesh.subMeshCount, "triangles on a mesh without sub-meshes make one");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void TopologiesReadBackAsTrianglesOrStoredIndices()
        {
            var mesh = MeshOf("Topologies", 8);
            mesh.subMeshCount = 3;
            int[] quads = { 0, 1, 2, 3, 4, 5, 6, 7 };
            Assert.AreEqual(0, Log(() => mesh.SetIndices(quads, MeshTopology.Quads, 0)).errors.Length);
            Assert.AreEqual(0, Log(() => mesh.SetIndices(new[] { 0, 1, 2, 3, 4, 5, 6 }, MeshTopology.Lines, 1)).errors.Length,
                            "only triangle lists need a multiple of 3");
            mesh.SetIndices(quads, MeshTopology.Points, 2);

            Assert.AreEqual(new[] { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 }, mesh.GetTriangles(0), "two triangles a quad");
            Assert.AreEqual(MeshTopology.Quads, mesh.GetTopology(0));
            Assert.AreEqual(MeshTopology.Points, mesh.GetTopology(2));
            int[] triangles = null;
            Assert.AreEqual(new[] { "Failed getting triangles. Submesh topology is lines or points." }, Log(() => triangles = mesh.GetTriangles(2)).errors);
            Assert.AreEqual(0, triangles.Length);
            Assert.AreEqual(quads, mesh.GetIndices(2));
            var logged = Log(() => triangles = mesh.triangles);
            Assert.AreEqual(new[] { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 }, triangles, "lines and points add nothing to the joined list");
            Assert.AreEqual(2, logged.errors.Length, "each of them logs");

            MeshTopology topology = MeshTopology.Lines;
            Assert.AreEqual(new[] { "Failed getting topology. Submesh index is out of bounds." }, Log(() => topology = mesh.GetTopology(-1)).errors);
            Assert.AreEqual(MeshTopology.Triangles, topology);
            Assert.AreEqual(new[] { "Failed getting triangles. Submesh index is out of bounds." }, Log(() => triangles = mesh.GetTriangles(3)).errors);
            Assert.AreEqual(new[] { "Failed getting indices. Submesh index is out of bounds." }, Log(() => triangles = mesh.GetIndices(-2)).errors);
            Assert.AreEqual(0, triangles.Length);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void StripsAreStoredAsTriangleListsAndTrianglesGiveOneStrip()
        {
            var mesh = MeshOf("Strips", 6);
            // Windows (0,1,2), (1,2,3) swapped to (2,1,3), (2,3,3) degenerate, (3,3,4) degenerate,
            // (3,4,5).
            mesh.SetTriangleStrip(new[] { 0, 1, 2, 3, 3, 4, 5 }, 0);
            Assert.AreEqual(MeshTopology.Triangles, mesh.GetTopology(0));
            Assert.AreEqual(new[] { 0, 1, 2, 2, 1, 3, 3, 4, 5 }, mesh.GetIndices(0));

            mesh.triangles = new[] { 0, 1, 2, 2, 1, 3 };
            int[] strip = mesh.GetTriangleStrip(0);
            Assert.IsNotEmpty(strip);
            mesh.SetTriangleStrip(strip, 0);
            Assert.AreEqual(SortedTriangles(new[] { 0, 1, 2, 2, 1, 3 }), SortedTriangles(mesh.triangles), "the strip holds the same triangles");

            mesh.triangles = new int[0];
            Assert.AreEqual(0, mesh.GetTriangleStrip(0).Length, "an empty sub-mesh has no strip");
            Object.DestroyImmediate(mesh);
        }

        // After the data was given up every guarded member logs its access message and changes or
        // answers nothing; bounds, counts and the rest still work.
        [Test]
        public void AMeshNoLongerReadableRefusesItsGuardedMembers()
        {
            var mesh = MeshOf("Rock", 3);
            mesh.UploadMeshData(true);
            Assert.IsFalse(mesh.isReadable || mesh.canAccess);
            var cases = new[]
            {
                new { act = (Action)(() => Assert.AreEqual(0, mesh.vertices.Length)), message = "Not allowed to access vertices on mesh 'Rock'" },
                new { act = (Action)(() => mesh.vertices = new Vector3[3]), message = "Not allowed to access vertices on mesh 'Rock'" },
                new { act = (Action)(() => Assert.AreEqual(0, mesh.normals.Length)), message = "Not allowed to access normals on mesh 'Rock'" },
                new { act = (Action)(() => mesh.tangents = new Vector4[3]), message = "Not allowed to access tangents on mesh 'Rock'" },
                new { act = (Action)(() => Assert.AreEqual(0, mesh.uv.Length)), message = "Not allowed to access uv on mesh 'Rock'" },
                new { act = (Action)(() => mesh.uv2 = new Vector2[3]), message = "Not allowed to access uv2 on mesh 'Rock'" },
                new { act = (Action)(() => Assert.AreEqual(0, mesh.colors.Length)), message = "Not allowed to access colors on mesh 'Rock'" },
                new { act = (Action)(() => mesh.colors32 = new Color32[3]), message = "Not allowed to access colors on mesh 'Rock'" },
                new { act = (Action)(() => mesh.RecalculateBounds()), message = "Not allowed to call RecalculateBounds() on mesh 'Rock'" },
                new { act = (Action)(() => mesh.RecalculateNormals()), message = "Not allowed to call RecalculateNormals() on mesh 'Rock'" },
                new { act = (Action)(() => Assert.AreEqual(0, mesh.triangles.Length)), message = "Not allowed to access triangles on mesh 'Rock'" },
                new { act = (Action)(() => mesh.triangles = new int[0]), message = "Not allowed to access triangles on mesh 'Rock'" },
                new { act = (Action)(() => Assert.AreEqual(0, mesh.GetTriangles(0).Length)), message = "Not allowed to call GetTriangles() on mesh 'Rock'" },
                new { act = (Action)(() => mesh.SetTriangles(new int[0], 0)), message = "Not allowed to call SetTriangles() on mesh 'Rock'" },
                new { act = (Action)(() => Assert.AreEqual(0, mesh.GetIndices(0).Length)), message = "Not allowed to call GetIndices() on mesh 'Rock'" },
                new { act = (Action)(() => mesh.SetIndices(new int[0], MeshTopology.Points, 0)), message = "Not allowed to call SetIndices() on mesh 'Rock'" },
            };
            foreach (var c in cases)
                Assert.AreEqual(new[] { c.message }, Log(c.act).errors);
            int count = -1;
            Assert.AreEqual(0, Log(() => count = mesh.vertexCount + mesh.subMeshCount).errors.Length, "not guarded");
            Assert.AreEqual(3 + 1, count, "the count holds when a device took the data and the CPU copy went");
            Assert.AreEqual(0, Log(() => { mesh.MarkDynamic(); mesh.UploadMeshData(false); }).errors.Length, "silently nothing");
            var bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 2, 2));
            mesh.bounds = bounds;
            Assert.AreEqual(bounds, mesh.bounds);
            Object.DestroyImmediate(mesh);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => mesh.Clear()), "a destroyed mesh");
        }

        [Test]
        public void BoundsFollowThePositionsAndNormalsTheTriangles()
        {
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(-1, 0, 2), new Vector3(3, 4, 2), new Vector3(-1, 4, 2) };
            Assert.AreEqual(new Bounds(new Vector3(1, 2, 2), new Vector3(4, 4, 0)), mesh.bounds, "recomputed when the count changed");
            mesh.triangles = new[] { 0, 1, 2 };
            mesh.RecalculateNormals();
            Vector3[] normals = mesh.normals;
            Assert.AreEqual(3, normals.Length);
            foreach (Vector3 normal in normals)
                Assert.AreEqual(1.0f, Mathf.Abs(normal.z), 1e-5f, "perpendicular to the triangle's plane z = 2");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void BoneWeightsNeedOneRecordAVertexAndBindPosesAnyCount()
        {
            var mesh = MeshOf("Skin", 2);
            var weights = new[]
            {
                new BoneWeight { weight0 = 0.75f, weight1 = 0.25f, boneIndex0 = 1, boneIndex1 = 3 },
                new BoneWeight { weight0 = 1, boneIndex0 = 2, boneIndex3 = 7 },
            };
            mesh.boneWeights = weights;
            Assert.AreEqual(weights, mesh.boneWeights);
            var logged = Log(() => mesh.boneWeights = new BoneWeight[3]);
            Assert.AreEqual(new[] { "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array." },
                            logged.errors);
            Assert.AreEqual(weights, mesh.boneWeights, "kept");
            mesh.boneWeights = null;
            Assert.AreEqual(0, mesh.boneWeights.Length);

            var poses = new[] { Matrix4x4.identity, Matrix4x4.Scale(new Vector3(2, 3, 4)), Matrix4x4.identity };
            mesh.bindposes = poses;
            Assert.AreEqual(poses, mesh.bindposes);
            mesh.Clear();
            Assert.AreEqual(3, mesh.bindposes.Length, "Clear keeps the bind poses");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void BlendShapesAreFoundByNameAndIndexOutsideTheChannelsRaises()
        {
            var mesh = MeshOf("Shapes", 3);
            Assert.AreEqual(0, mesh.blendShapeCount);
            NativeMeshes.AddBlendShapeChannel(mesh, "Smile");
            NativeMeshes.AddBlendShapeChannel(mesh, "Frown");
            Assert.AreEqual(2, mesh.blendShapeCount);
            Assert.AreEqual("Frown", mesh.GetBlendShapeName(1));
            var lookups = new[] { new { name = "Smile", index = 0 }, new { name = "Frown", index = 1 }, new { name = "smile", index = -1 },
                                  new { name = "", index = -1 }, new { name = (string)null, index = -1 } };
            foreach (var l in lookups)
                Assert.AreEqual(l.index, mesh.GetBlendShapeIndex(l.name), "'" + l.name + "'");
            foreach (int index in new[] { -1, 2, int.MinValue })
            {
                Exception raised = Raised(() => mesh.GetBlendShapeName(index));
                Assert.IsInstanceOf<ArgumentException>(raised, index.ToString());
                Assert.AreEqual("Blend shape data index out of range.", raised.Message);
            }
            mesh.Clear();
            Assert.AreEqual(0, mesh.blendShapeCount, "Clear drops the blend shapes");
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void BoneWeightsCompareExactlyByEqualsAndWithinToleranceByOperator()
        {
            var a = new BoneWeight { weight0 = 0.5f, weight1 = 0.5f, boneIndex0 = 1, boneIndex1 = 2 };
            var b = a;
            b.weight1 = 0.5f + 1e-6f;
            Assert.IsTrue(a == b);
            Assert.IsFalse(a != b);
            Assert.IsFalse(a.Equals(b));
            Assert.IsTrue(a.Equals((object)a));
            Assert.IsFalse(a.Equals(new Vector4(0.5f, 0.5f, 0, 0)));
            b.boneIndex1 = 3;
            b.weight1 = 0.5f;
            Assert.IsTrue(a != b, "another bone");

            // bones 1, 2, 3, 4: 1 ^ (2 << 2) ^ (3 >> 2) ^ (4 >> 1) = 11; weight0 1.0 is 0x3F800000,
            // shifted left by 5 in 32 bits 0xF0000000.
            var hashed = new BoneWeight { boneIndex0 = 1, boneIndex1 = 2, boneIndex2 = 3, boneIndex3 = 4 };
            Assert.AreEqual(11, hashed.GetHashCode());
            hashed.weight0 = 1.0f;
            Assert.AreEqual(11 ^ unchecked((int)0xF0000000), hashed.GetHashCode());
        }

        [Test]
        public void AFilterMakesOneInstanceOfItsMeshOnTheFirstRead()
        {
            var rock = MeshOf("Rock", 3);
            var holder = new GameObject("Holder");
            var filter = (MeshFilter)holder.AddComponent(typeof(MeshFilter));
            Assert.IsNull(filter.sharedMesh);
            filter.sharedMesh = rock;
            Assert.AreSame(rock, filter.sharedMesh);

            int before = MeshTestSupport.MeshCount();
            Mesh own = filter.mesh;
            Assert.AreNotSame(rock, own);
            Assert.AreEqual("Rock Instance", own.name);
            Assert.AreEqual(rock.vertices, own.vertices);
            Assert.AreSame(own, filter.mesh, "the second read gives the same copy");
            Assert.AreSame(own, filter.sharedMesh);
            Assert.AreEqual(before + 1, MeshTestSupport.MeshCount(), "exactly one copy");

            // An empty shared mesh is taken over, renamed after the filter's object.
            var empty = new Mesh();
            filter.sharedMesh = empty;
            Assert.AreSame(empty, filter.mesh);
            Assert.AreEqual("Holder", empty.name);

            filter.mesh = null;
            Assert.IsNull(filter.sharedMesh);
            filter.mesh = rock;
            Assert.AreSame(rock, filter.sharedMesh);
            Object.DestroyImmediate(holder);
            foreach (var mesh in new[] { rock, own, empty })
                Object.DestroyImmediate(mesh);
        }

        static CombineInstance Instance(Mesh mesh, Matrix4x4 matrix)
        {
            return new CombineInstance { mesh = mesh, subMeshIndex = 0, transform = matrix };
        }

        [Test]
        public void CombiningJoinsVerticesAndTrianglesWithTheirOffsetsAndMatrices()
        {
            var a = MeshOf("A", 3);
            var b = MeshOf("B", 4);
            b.triangles = new[] { 0, 1, 2, 0, 2, 3 };
            var target = new Mesh();
            Matrix4x4 shift = Matrix4x4.TRS(new Vector3(10, 0, 0), Quaternion.identity, Vector3.one);
            target.CombineMeshes(new[] { Instance(a, Matrix4x4.identity), Instance(b, shift) });
            Assert.AreEqual(7, target.vertexCount);
            Assert.AreEqual(1, target.subMeshCount, "merged by default");
            Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 5, 3, 5, 6 }, target.triangles);
            Assert.AreEqual(new Vector3(10, 0, 0), target.vertices[3], "matrices applied by default");

            target.CombineMeshes(new[] { Instance(a, Matrix4x4.identity), Instance(b, shift) }, false);
            Assert.AreEqual(2, target.subMeshCount);
            Assert.AreEqual(new[] { 3, 4, 5, 3, 5, 6 }, target.GetTriangles(1));
            target.CombineMeshes(new[] { Instance(b, shift) }, true, false);
            Assert.AreEqual(Vector3.zero, target.vertices[0], "matrices left out");

            // A mirroring matrix turns the winding of its input around.
            target.CombineMeshes(new[] { Instance(a, Matrix4x4.Scale(new Vector3(-1, 1, 1))) });
            Assert.AreEqual(new[] { 2, 1, 0 }, target.triangles);
            Assert.AreEqual(new Vector3(-1, 2, -1), target.vertices[1]);
            foreach (var mesh in new[] { a, b, target })
                Object.DestroyImmediate(mesh);
        }

        [Test]
        public void CombiningSkipsNullInputsAndRefusesItsTargetAndUnreadableMeshes()
        {
            var a = MeshOf("A", 3);
            var target = MeshOf("Target", 4);
            var logged = Log(() => target.CombineMeshes(new[] { Instance(a, Matrix4x4.identity), Instance(null, Matrix4x4.identity) }, false));
            Assert.AreEqual(new[] { "Combine mesh instance 1 is null." }, logged.warnings);
            Assert.AreEqual(3, target.vertexCount, "the others are combined");
            Assert.AreEqual(2, target.subMeshCount, "the null input's sub-mesh stays empty");
            Assert.AreEqual(0, target.GetTriangles(1).Length);

            logged = Log(() => target.CombineMeshes(new[] { Instance(a, Matrix4x4.identity), Instance(target, Matrix4x4.identity) }));
            Assert.AreEqual(new[] { "Cannot combine into a mesh that is also in the CombineInstances input: Target" }, logged.errors);
            Assert.AreEqual(3, target.vertexCount, "unchanged");
            Assert.AreEqual(2, target.subMeshCount);

            var sealedMesh = MeshOf("Sealed", 3);
            sealedMesh.UploadMeshData(true);
            logged = Log(() => target.CombineMeshes(new[] { Instance(sealedMesh, Matrix4x4.identity) }));
            Assert.AreEqual(new[] { "Cannot combine mesh that does not allow access: Sealed" }, logged.errors);
            logged = Log(() => sealedMesh.CombineMeshes(new[] { Instance(a, Matrix4x4.identity) }));
            Assert.AreEqual(new[] { "Cannot combine into mesh that does not allow access: Sealed" }, logged.errors);
            Assert.AreEqual(3, target.vertexCount);

            logged = Log(() => target.CombineMeshes(new[] { new CombineInstance { mesh = a, subMeshIndex = 5 } }));
            Assert.AreEqual(new[] { "Submesh index 5 is invalid for mesh A." }, logged.warnings);
            target.CombineMeshes(null);
            Assert.AreEqual(0, target.vertexCount, "no inputs");

            // The instance keeps the mesh by its ID: a destroyed mesh reads back as none.
            var keep = Instance(a, Matrix4x4.identity);
            Assert.AreSame(a, keep.mesh);
            Object.DestroyImmediate(a);
            Assert.IsNull(keep.mesh);
            keep.mesh = a;
            Assert.IsNull(keep.mesh, "a gone wrapper is stored as none");
            Assert.IsNull(new CombineInstance().mesh);
            foreach (var mesh in new[] { target, sealedMesh })
                Object.DestroyImmediate(mesh);
        }

        static T[] Fill<T>(int count, Func<int, T> value)
        {
            var values = new T[count];
            for (int i = 0; i < count; i++)
                values[i] = value(i);
            return values;
        }

        static object[] Box<T>(T[] values)
        {
            var boxed = new object[values.Length];
            for (int i = 0; i < values.Length; i++)
                boxed[i] = values[i];
            return boxed;
        }

        // Triangles as sorted index triples in sorted order, to compare sets of triangles.
        static string SortedTriangles(int[] indices)
        {
            var triangles = new List<string>();
            for (int i = 0; i + 2 < indices.Length; i += 3)
            {
                var t = new[] { indices[i], indices[i + 1], indices[i + 2] };
                Array.Sort(t);
                triangles.Add(string.Join(",", t));
            }
            triangles.Sort();
            return string.Join(" ", triangles.ToArray());
        }
    }
}
