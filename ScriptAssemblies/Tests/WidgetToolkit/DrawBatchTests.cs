using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Geometry buffers and draw batches: the panel-space copy, uploads and their index cache,
    // invalid geometry, the pool, shader names and the clip vectors written before a draw.
    [TestFixture]
    public class DrawBatchTests : ToolkitScene
    {
        [Test]
        public void TheGeometryBufferTransformsOnlyWhatItHolds()
        {
            var buffer = new UIGeometryBuffer();
            buffer.panelNormal = new Vector3(7, 7, 7);
            buffer.TransformToPanel(Matrix4x4.identity);
            Assert.AreEqual(0, buffer.panelVertexList.count);
            Assert.AreEqual(new Vector3(7, 7, 7), buffer.panelNormal, "an empty buffer leaves the normal alone");
            var vertices = new BetterList<Vector3>();
            var uvs = new BetterList<Vector2>();
            var colors = new BetterList<Color32>();
            buffer.vertexList.Add(new Vector3(1, 2, 0));
            buffer.uvList.Add(Vector2.zero);
            buffer.colorList.Add(new Color32(1, 2, 3, 4));
            buffer.AppendToBatch(vertices, uvs, colors, null, null);
            Assert.AreEqual(0, vertices.count, "nothing before a transform");
            buffer.TransformToPanel(Matrix4x4.identity);
            Assert.AreEqual(new Vector3(0, 0, -1), buffer.panelNormal);
            Assert.AreEqual(new Vector4(1, 0, 0, -1), buffer.panelTangent);
            var normals = new BetterList<Vector3>();
            var tangents = new BetterList<Vector4>();
            buffer.AppendToBatch(vertices, uvs, colors, normals, tangents);
            Assert.AreEqual(1, vertices.count);
            Assert.AreEqual(1, normals.count);
            Assert.AreEqual(new Vector4(1, 0, 0, -1), tangents[0]);

            // A move keeps the normal; a quarter turn about y turns it (-z to -x) and the tangent
            // (x to -z); a matrix that is not a number is reported.
            Matrix4x4 moved = Matrix4x4.TRS(new Vector3(5, 0, 0), Quaternion.identity, Vector3.one);
            Assert.IsFalse(buffer.TransformToPanel(ref moved));
            Assert.AreEqual(new Vector3(6, 2, 0), buffer.panelVertexList[0]);
            Assert.AreEqual(new Vector3(0, 0, -1), buffer.panelNormal);
            Matrix4x4 turned = Matrix4x4.TRS(Vector3.zero, Quaternion.Euler(0, 90, 0), Vector3.one);
            Assert.IsFalse(buffer.TransformToPanel(ref turned));
            Assert.That((buffer.panelNormal - new Vector3(-1, 0, 0)).magnitude, Is.LessThan(1e-6f));
            Assert.That((buffer.panelTangent - new Vector4(0, 0, -1, -1)).magnitude, Is.LessThan(1e-6f));
            Matrix4x4 broken = moved;
            broken.m13 = float.NaN;
            Assert.IsTrue(buffer.TransformToPanel(ref broken));
        }

        UIDrawBatch Batch(int vertexCount)
        {
            UIDrawBatch batch = UIDrawBatch.Create("Batch " + vertexCount);
            Fill(batch, vertexCount);
            return batch;
        }

        static void Fill(UIDrawBatch batch, int vertexCount)
        {
            for (int i = 0; i < vertexCount; ++i)
            {
                batch.vertexList.Add(new Vector3(i, i, 0));
                batch.uvList.Add(Vector2.zero);
                batch.colorList.Add(new Color32(255, 255, 255, 255));
            }
        }

        [Test]
        public void ABatchRefilledWithFarFewerVerticesCutsItsStorageOnceAndUploadsItFromThenOn()
        {
            UIDrawBatch batch = Batch(1000);
            batch.UploadMesh();
            Assert.AreEqual(1024, batch.GetMesh().vertexCount, "the storage, 32 slots doubled five times");
            Vector3[] kept = null;
            for (int upload = 0; upload < 2; ++upload)
            {
                Fill(batch, 40);
                batch.UploadMesh();
                // 40 vertices outgrow an empty list's 32 slots once.
                Assert.AreEqual(64, batch.vertexList.items.Length, "upload " + upload);
                Assert.AreEqual(64, batch.uvList.items.Length);
                Assert.AreEqual(64, batch.colorList.items.Length);
                Assert.AreEqual(64, batch.GetMesh().vertexCount);
                Assert.AreEqual(60, batch.GetIndices().Length);
                if (kept != null)
                    Assert.AreSame(kept, batch.vertexList.items, "no new storage for the same count");
                kept = batch.vertexList.items;
            }
        }

        [Test]
        public void EightVerticesUploadTwelveIndicesAndEqualSizesShareTheirIndexArray()
        {
            UIDrawBatch batch = Batch(8);
            batch.UploadMesh();
            Assert.AreEqual(new[] { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }, batch.GetIndices());
            Assert.AreEqual(4, batch.GetTriangleCount());
            Assert.AreEqual(8, batch.GetMesh().vertexCount);
            Assert.AreEqual(0, batch.vertexList.count, "the buffers are emptied");
            UIDrawBatch other = Batch(8);
            other.UploadMesh();
            Assert.AreSame(batch.GetIndices(), other.GetIndices());
        }

        [Test]
        public void TheIndexCacheKeepsElevenArraysAndRemakesTheOldest()
        {
            int[] first = UIDrawBatch.QuadIndicesFor(4000, 6000);
            for (int quads = 1; quads < 12; ++quads)
                UIDrawBatch.QuadIndicesFor(4000 + 4 * quads, 6000 + 6 * quads);
            Assert.AreEqual(11, UIDrawBatch.IndexCacheCount());
            int[] again = UIDrawBatch.QuadIndicesFor(4000, 6000);
            Assert.AreNotSame(first, again, "the first size left the cache");
            Assert.AreEqual(first, again);
        }

        [Test]
        public void InvalidAndOversizedGeometryLogsAnErrorAndDrawsNothing()
        {
            var cases = new[] { new { n = 6, text = ToolkitTexts.InvalidGeometry }, new { n = 65000, text = ToolkitTexts.TooManyVertices } };
            foreach (var c in cases)
            {
                UIDrawBatch batch = Batch(8);
                batch.UploadMesh();
                Mesh mesh = batch.GetMesh();
                UIDrawBatch refill = batch;
                for (int i = 0; i < c.n; ++i)
                {
                    refill.vertexList.Add(Vector3.zero);
                    refill.uvList.Add(Vector2.zero);
                    refill.colorList.Add(new Color32(0, 0, 0, 0));
                }
                MeshTestSupport.Logged logged = Log(() => refill.UploadMesh());
                Assert.AreEqual(1, logged.errors.Length, c.n + " vertices");
                StringAssert.StartsWith(c.text + c.n, logged.errors[0]);
                Assert.AreEqual(0, mesh.vertexCount, c.n + " vertices clear the mesh");
                Assert.AreEqual(0, refill.vertexList.count);
            }
            UIDrawBatch unequal = Batch(4);
            unequal.uvList.Pop();
            Assert.AreEqual(1, Log(() => unequal.UploadMesh()).errors.Length, "lists of unequal length");
        }

        [Test]
        public void RetiredAndDestroyedBatchesJoinThePoolWhilePlaying()
        {
            Assert.IsTrue(Application.isPlaying);
            int pooled = UIDrawBatch.GetInactiveBatches().count;
            UIDrawBatch destroyed = UIDrawBatch.Create("Destroyed");
            UIDrawBatch.Destroy(destroyed);
            Assert.IsFalse(destroyed.gameObject.activeSelf);
            Assert.AreEqual(pooled + 1, UIDrawBatch.GetInactiveBatches().count);
            UIDrawBatch retired = UIDrawBatch.Create("Retired");
            Assert.IsTrue(UIDrawBatch.GetActiveBatches().Contains(retired));
            UIDrawBatch.RetireActive();
            Assert.AreEqual(0, UIDrawBatch.GetActiveBatches().count);
            Assert.IsTrue(UIDrawBatch.GetInactiveBatches().Contains(retired), "in the pool, not in neither list");
            UIDrawBatch reused = UIDrawBatch.Create("Reused");
            Assert.AreSame(retired, reused, "the last pooled batch comes back");
            Assert.IsTrue(reused.gameObject.activeSelf);
            Assert.AreEqual("Reused", reused.name);
        }

        [Test]
        public void ShaderNamesEndingInASpaceAndADigitFromOneChooseThePlainName()
        {
            string plain = ToolkitTexts.DefaultShader;
            Assert.AreEqual(plain, UIDrawBatch.NormalizeShaderName(plain + " 3"));
            Assert.AreEqual(plain + " 0", UIDrawBatch.NormalizeShaderName(plain + " 0"));
            Assert.AreEqual(plain, UIDrawBatch.NormalizeShaderName(ToolkitTexts.ClipVariantPrefix + plain + " 2"));
            Assert.AreEqual(plain, UIDrawBatch.NormalizeShaderName(plain + ToolkitTexts.LegacyClipSuffix));
            Assert.AreEqual(plain, UIDrawBatch.NormalizeShaderName("Toolkit/Legacy/Unlit Transparent Colored"));
        }

        // A panel under a panel, each clipping softly; the inner one can be turned and moved.
        UIPanel Nested(out UIPanel outer, float innerAngle)
        {
            outer = MakePanel("Outer");
            outer.clipMode = UIClipMode.SoftEdges;
            outer.clipArea = new Vector4(0, 0, 200, 100);
            UIPanel inner = Make("Inner", outer.gameObject).AddComponent<UIPanel>();
            inner.clipMode = UIClipMode.SoftEdges;
            inner.clipArea = new Vector4(0, 0, 40, 20);
            inner.edgeSoftness = new Vector2(4, 2);
            inner.transform.localPosition = new Vector3(30, 10, 0);
            inner.transform.localRotation = Quaternion.Euler(0, 0, innerAngle);
            MakeQuad("Quad", inner.gameObject, 0, s_White);
            Frame();
            return inner;
        }

        [Test]
        public void NestedSoftClipsWriteOneLevelEachWithTheOuterShiftedByTheInnerPlace()
        {
            UIPanel outer;
            UIPanel inner = Nested(out outer, 0.0f);
            Assert.AreEqual(1, inner.batches.count);
            UIDrawBatch batch = inner.batches[0];
            batch.OnWillRenderObject();
            Material m = batch.GetInstanceMaterial();
            Assert.AreEqual(ToolkitTexts.ClipVariantPrefix + ToolkitTexts.DefaultShader + " 2", m.shader.name);
            // Inner: centre (0, 0), half size (20, 10), softness (4, 2): sharpness (5, 5).
            Assert.AreEqual(new Vector4(0, 0, 1.0f / 20, 1.0f / 10), m.GetVector("_ClipRange0"));
            Assert.AreEqual(new Vector4(5, 5, 0, 1), m.GetVector("_ClipArgs0"));
            // Outer: centre (0, 0) less the inner panel's place (30, 10) in it, half size (100, 50).
            Assert.AreEqual(new Vector4(30.0f / 100, 10.0f / 50, 1.0f / 100, 1.0f / 50), m.GetVector("_ClipRange1"));
            Assert.AreEqual(new Vector4(25, 12.5f, 0, 1), m.GetVector("_ClipArgs1"));
        }

        [Test]
        public void AnInnerPanelTurnedThirtyDegreesGivesTheOuterLevelThatAngle()
        {
            UIPanel outer;
            UIPanel inner = Nested(out outer, 30.0f);
            UIDrawBatch batch = inner.batches[0];
            batch.OnWillRenderObject();
            Material m = batch.GetInstanceMaterial();
            Vector4 own = m.GetVector("_ClipArgs0"), enclosing = m.GetVector("_ClipArgs1");
            Assert.AreEqual(0.0f, own.z, 1e-6f);
            Assert.AreEqual(1.0f, own.w, 1e-6f);
            Assert.AreEqual(0.5f, enclosing.z, 1e-5f, "sine of +30 degrees");
            Assert.AreEqual((float)System.Math.Cos(System.Math.PI / 6), enclosing.w, 1e-5f);
        }

        [Test]
        public void ASingleSoftClipFindsItsVariantAndWithoutOneFallsBackToTheLegacyShader()
        {
            UIPanel panel = MakePanel("Panel");
            panel.clipMode = UIClipMode.SoftEdges;
            panel.clipArea = new Vector4(0, 0, 100, 100);
            MakeQuad("Quad", panel.gameObject, 0, s_White);
            Frame();
            UIDrawBatch batch = panel.batches[0];
            Assert.AreEqual(ToolkitTexts.ClipVariantPrefix + ToolkitTexts.DefaultShader + " 1", batch.GetInstanceMaterial().shader.name);
            Assert.IsTrue(batch.IsClipped());
            Assert.AreEqual(3000, batch.GetInstanceMaterial().renderQueue);

            // A shader with only the older single-clip variant.
            Shader plainOnly = Keep(new Material("Shader \"Tests/Lonely\" { SubShader { Pass { } } }")).shader;
            Shader legacy = Keep(new Material("Shader \"Tests/Lonely" + ToolkitTexts.LegacyClipSuffix + "\" { SubShader { Pass { } } }")).shader;
            OrbelEngine.Tests.NativeMaterials.RegisterShader(plainOnly, plainOnly.name);
            OrbelEngine.Tests.NativeMaterials.RegisterShader(legacy, legacy.name);
            TestQuad lonely = MakeQuad("Lonely", panel.gameObject, 1, s_White);
            lonely.shader = plainOnly;
            panel.MarkForRebuild();
            Frame();
            UIDrawBatch legacyBatch = panel.batches[1];
            Assert.AreEqual(legacy.name, legacyBatch.GetInstanceMaterial().shader.name);
            legacyBatch.OnWillRenderObject();
            Material m = legacyBatch.GetInstanceMaterial();
            Assert.AreEqual(new Vector2(0.02f, 0.02f), m.mainTextureScale, "1 / half of 100");
            Assert.AreEqual(new Vector4(12.5f, 12.5f, 0, 0), m.GetVector(ToolkitTexts.LegacyClipSharpness));

            TestQuad missing = MakeQuad("Missing", panel.gameObject, 2, s_White);
            missing.shader = Keep(new Material("Shader \"Tests/Unclipped\" { SubShader { Pass { } } }")).shader;
            panel.MarkForRebuild();
            string[] errors = Log(() => Frame()).errors;
            Assert.AreEqual(1, errors.Length);
            StringAssert.StartsWith(ToolkitTexts.ClipShaderMissing, errors[0]);
        }
    }
}
