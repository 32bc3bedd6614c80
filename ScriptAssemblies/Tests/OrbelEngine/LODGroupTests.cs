using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // LOD groups as scripts set them: the checks on their levels (count, falling heights), bounds
    // from their renderers, forcing a level and switching the group off in the LOD manager.
    [TestFixture]
    public class LODGroupTests
    {
        const string kTooMany = "SetLODs: Attempting to set more then the maximum number of LODS (8) clamping";
        const string kNotFalling = "SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a higher detail LOD level.";
        const string kForceOutside = "SetLODs: Attempting to force a LOD outside the number available LODs";

        static MeshTestSupport.Logged Log(Action action) { return MeshTestSupport.Log(action); }
        static Exception Raised(Action action) { return TextureTestSupport.Raised(action); }

        readonly List<Object> m_Made = new List<Object>();

        [TearDown]
        public void DestroyWhatWasMade()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
        }

        LODGroup MakeGroup(string name)
        {
            var holder = new GameObject(name);
            m_Made.Add(holder);
            return holder.AddComponent<LODGroup>();
        }

        static LOD[] Levels(params float[] heights)
        {
            var levels = new LOD[heights.Length];
            for (int i = 0; i < heights.Length; i++)
                levels[i] = new LOD(heights[i], new Renderer[0]);
            return levels;
        }

        [Test]
        public void LevelsMustFallStrictlyAfterClampingAndAtMostEightAreKept()
        {
            LODGroup group = MakeGroup("Tree");
            Assert.AreEqual(3, group.lodCount, "a new group has three levels");
            var cases = new[]
            {
                new { what = "0.6, 0.3, 0.1", levels = Levels(0.6f, 0.3f, 0.1f), count = 3, warnings = new string[0], errors = new string[0] },
                new { what = "0.5, 0.5", levels = Levels(0.5f, 0.5f), count = 3, warnings = new string[0], errors = new[] { kNotFalling } },
                new { what = "1.5, 1.2: both 1", levels = Levels(1.5f, 1.2f), count = 3, warnings = new string[0], errors = new[] { kNotFalling } },
                new { what = "0.2, -1, -3: both 0", levels = Levels(0.2f, -1, -3), count = 3, warnings = new string[0], errors = new[] { kNotFalling } },
                new { what = "NaN counts as 0", levels = Levels(0.5f, float.NaN, 0.1f), count = 3, warnings = new string[0], errors = new[] { kNotFalling } },
                new { what = "2, 0.5: 1 and 0.5", levels = Levels(2, 0.5f), count = 2, warnings = new string[0], errors = new string[0] },
                new { what = "ten falling levels", levels = Levels(0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f), count = 8, warnings = new[] { kTooMany }, errors = new string[0] },
                new { what = "nine, the ninth not falling", levels = Levels(0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.9f), count = 8, warnings = new[] { kTooMany }, errors = new string[0] },
                new { what = "none", levels = new LOD[0], count = 0, warnings = new string[0], errors = new string[0] },
                new { what = "null", levels = (LOD[])null, count = 0, warnings = new string[0], errors = new string[0] },
            };
            foreach (var c in cases)
            {
                group.SetLODS(Levels(0.7f, 0.4f, 0.05f));
                MeshTestSupport.Logged logged = Log(() => group.SetLODS(c.levels));
                Assert.AreEqual(c.count, group.lodCount, c.what);
                Assert.AreEqual(c.warnings, logged.warnings, c.what);
                Assert.AreEqual(c.errors, logged.errors, c.what);
            }
        }

        [Test]
        public void TheLevelsAreCheckedBeforeTheGroupIsLookedAt()
        {
            LODGroup group = MakeGroup("Gone");
            Object.DestroyImmediate(group);
            Exception raised = null;
            MeshTestSupport.Logged logged = Log(() => raised = Raised(() => group.SetLODS(Levels(0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f))));
            Assert.IsInstanceOf<NullReferenceException>(raised, "a destroyed group raises after the checks");
            Assert.AreEqual(new[] { kTooMany }, logged.warnings);
            logged = Log(() => raised = Raised(() => group.SetLODS(Levels(0.5f, 0.5f))));
            Assert.IsNull(raised, "levels refused before the group is reached");
            Assert.AreEqual(new[] { kNotFalling }, logged.errors);
            Assert.IsInstanceOf<NullReferenceException>(Raised(() => group.ForceLOD(0)));
        }

        [Test]
        public void BoundsComeFromTheLevelsRenderers()
        {
            LODGroup group = MakeGroup("Statue");
            group.transform.position = new Vector3(10, 0, 0);
            var mesh = new Mesh();
            m_Made.Add(mesh);
            // x from -1 to 1, y from -2 to 2, z 0.
            mesh.vertices = new[] { new Vector3(-1, -2, 0), new Vector3(1, -2, 0), new Vector3(1, 2, 0) };
            mesh.triangles = new[] { 0, 1, 2 };
            MeshRenderer body = RendererTestSupport.MeshObject("Body", mesh);
            m_Made.Add(body.gameObject);
            body.transform.parent = group.transform;
            body.transform.localPosition = new Vector3(3, 1, 0);
            MeshRenderer far = RendererTestSupport.MeshObject("Far", mesh);
            m_Made.Add(far.gameObject);
            far.transform.parent = group.transform;
            far.transform.localPosition = new Vector3(-3, 0, 0);

            var cases = new[]
            {
                new { what = "one renderer", levels = new[] { new LOD(0.5f, new Renderer[] { body }) }, center = new Vector3(3, 1, 0), size = 4.0f },
                // x from -4 to 4 across both renderers.
                new { what = "two levels", levels = new[] { new LOD(0.5f, new Renderer[] { body }), new LOD(0.1f, new Renderer[] { null, far }) }, center = new Vector3(0, 0.5f, 0), size = 8.0f },
                new { what = "a level without renderers", levels = new[] { new LOD(0.5f, null) }, center = Vector3.zero, size = 1.0f },
                new { what = "a destroyed renderer", levels = new[] { new LOD(0.5f, new Renderer[] { DestroyedRenderer() }) }, center = Vector3.zero, size = 1.0f },
            };
            foreach (var c in cases)
            {
                group.SetLODS(c.levels);
                Assert.AreEqual(c.levels.Length, group.lodCount, c.what);
                MathAssert.AreClose(c.center, group.localReferencePoint, 1e-5f, c.what);
                Assert.AreEqual(c.size, group.size, 1e-5f, c.what);
            }
            group.localReferencePoint = new Vector3(1, 2, 3);
            group.size = 6;
            Assert.AreEqual(new Vector3(1, 2, 3), group.localReferencePoint);
            Assert.AreEqual(6.0f, group.size);
            group.SetLODS(new[] { new LOD(0.5f, new Renderer[] { body }) });
            group.localReferencePoint = Vector3.zero;
            group.RecalculateBounds();
            MathAssert.AreClose(new Vector3(3, 1, 0), group.localReferencePoint, 1e-5f, "recalculated");
        }

        Renderer DestroyedRenderer()
        {
            MeshRenderer renderer = RendererTestSupport.MeshObject("Destroyed", null);
            Object.DestroyImmediate(renderer.gameObject);
            return renderer;
        }

        [Test]
        public void ForcingALevelAndSwitchingTheGroupOff()
        {
            LODGroup group = MakeGroup("Rock");
            group.SetLODS(Levels(0.6f, 0.3f, 0.1f));
            Assert.Greater(NativeSettings.LODGroupHandle(group), 0, "registered with a record of its own");
            var cases = new[]
            {
                new { index = 1, mask = 2, warned = false },
                new { index = 0, mask = 1, warned = false },
                new { index = -1, mask = 0, warned = false },
                new { index = 2, mask = 4, warned = false },
                new { index = 3, mask = 4, warned = true },
                new { index = 40, mask = 4, warned = true },
                new { index = -7, mask = 0, warned = false },
            };
            foreach (var c in cases)
            {
                string[] warnings = Log(() => group.ForceLOD(c.index)).warnings;
                Assert.AreEqual(c.warned ? new[] { kForceOutside } : new string[0], warnings, "ForceLOD(" + c.index + ")");
                Assert.AreEqual(c.mask, NativeSettings.ForcedLODMask(group), "ForceLOD(" + c.index + ")");
            }

            Assert.IsTrue(group.enabled);
            int handle = NativeSettings.LODGroupHandle(group);
            group.enabled = true;
            Assert.AreEqual(handle, NativeSettings.LODGroupHandle(group), "setting the same value does nothing");
            group.enabled = false;
            Assert.IsFalse(group.enabled);
            Assert.AreEqual(0, NativeSettings.LODGroupHandle(group), "a disabled group keeps no levels in the manager");
            Assert.AreEqual(new string[0], Log(() => group.ForceLOD(1)).warnings, "forcing it changes nothing visible");
            group.enabled = true;
            Assert.Greater(NativeSettings.LODGroupHandle(group), 0);
            Assert.AreEqual(0, NativeSettings.ForcedLODMask(group), "a new record is not forced");
        }
    }
}
