using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The ear clipper on its own, on plain point lists.
    [TestFixture]
    public class PolygonTriangulatorTests
    {
        static List<Vector2> Points(params float[] xy)
        {
            List<Vector2> points = new List<Vector2>();
            for (int i = 0; i + 1 < xy.Length; i += 2)
                points.Add(new Vector2(xy[i], xy[i + 1]));
            return points;
        }

        // The area the triangles cover, each counted positive.
        static float CoveredArea(List<Vector2> p, List<int> t)
        {
            float sum = 0.0f;
            for (int i = 0; i + 2 < t.Count; i += 3)
            {
                Vector2 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
                sum += Math.Abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
            }
            return sum;
        }

        [Test]
        public void ConvexAndConcaveOutlinesAreCoveredInEitherWinding()
        {
            // Outline, whether given counter-clockwise, and its area worked out by hand.
            object[][] cases =
            {
                new object[] { Points(0, 0, 1, 0, 1, 1, 0, 1), true, 1.0f },
                new object[] { Points(0, 1, 1, 1, 1, 0, 0, 0), false, 1.0f },
                // An L: a 2 x 2 square less its upper right unit square.
                new object[] { Points(0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2), true, 3.0f },
                // A ramp of ground: flat to x 4, up to (6, 1), down and back, 1 unit deep.
                new object[] { Points(0, 0, 4, 0, 6, 1, 6, -1, 0, -1), false, 7.0f },
            };
            foreach (object[] row in cases)
            {
                List<Vector2> points = (List<Vector2>)row[0];
                List<int> indices = new List<int>();
                bool counterClockwise = !(bool)row[1];
                Assert.IsTrue(PolygonTriangulator.Triangulate(points, indices, ref counterClockwise));
                Assert.AreEqual((bool)row[1], counterClockwise);
                Assert.AreEqual(3 * (points.Count - 2), indices.Count, "n - 2 triangles");
                Assert.AreEqual((float)row[2], CoveredArea(points, indices), 1e-5f);
                Assert.AreEqual((bool)row[1] ? (float)row[2] : -(float)row[2], PolygonTriangulator.Area(points), 1e-5f);
                // Every triangle turns clockwise, whichever way the outline runs.
                for (int i = 0; i < indices.Count; i += 3)
                {
                    Vector2 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
                    Assert.Less((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
                }
            }
        }

        [Test]
        public void PointsOnAnEdgeCountAsInside()
        {
            Vector2 a = new Vector2(0, 0), b = new Vector2(2, 0), c = new Vector2(0, 2);
            Assert.IsTrue(PolygonTriangulator.InsideTriangle(a, b, c, new Vector2(0.5f, 0.5f)));
            Assert.IsTrue(PolygonTriangulator.InsideTriangle(a, b, c, new Vector2(1, 1)), "on the long edge");
            Assert.IsTrue(PolygonTriangulator.InsideTriangle(a, b, c, a), "a corner");
            Assert.IsFalse(PolygonTriangulator.InsideTriangle(a, b, c, new Vector2(1.5f, 1.5f)));
            Assert.IsFalse(PolygonTriangulator.InsideTriangle(a, b, c, new Vector2(float.NaN, 0.5f)));
        }

        [Test]
        public void BadOutlinesStopOnTheGuardAndKeepWhatWasFound()
        {
            // Outline, expected result, the area the kept triangles cover, a point no kept
            // triangle may use (-1 for none).
            object[][] cases =
            {
                new object[] { Points(), false, 0.0f, -1 },
                new object[] { Points(0, 0, 1, 1), false, 0.0f, -1 },
                new object[] { Points(0, 0, 1, 0, 2, 0, 3, 0), false, 0.0f, -1 },
                new object[] { Points(0, 0, 0, 0, 0, 0), false, 0.0f, -1 },
                // A repeated corner: each ear touching it has the other copy on its corner (inside)
                // or no area, so only the triangle away from it, half the square, is cut.
                new object[] { Points(0, 0, 1, 0, 1, 0, 1, 1, 0, 1), false, 0.5f, -1 },
                new object[] { Points(0, 0, 1, 0, float.NaN, float.NaN, 1, 1, 0, 1), false, -1.0f, 2 },
                new object[] { Points(0, 0, 1, 0, 1, float.PositiveInfinity, 0, 1), false, -1.0f, 2 },
                // Crossing edges (a bow tie).
                new object[] { Points(0, 0, 1, 1, 1, 0, 0, 1), false, -1.0f, -1 },
            };
            foreach (object[] row in cases)
            {
                List<Vector2> points = (List<Vector2>)row[0];
                List<int> indices = new List<int>();
                bool counterClockwise = false;
                Assert.AreEqual((bool)row[1], PolygonTriangulator.Triangulate(points, indices, ref counterClockwise), points.Count + " points");
                Assert.AreEqual(0, indices.Count % 3);
                Assert.LessOrEqual(indices.Count, 3 * Math.Max(0, points.Count - 2));
                if ((float)row[2] >= 0.0f)
                    Assert.AreEqual((float)row[2], CoveredArea(points, indices), 1e-5f);
                foreach (int index in indices)
                {
                    Assert.That(index >= 0 && index < points.Count);
                    Assert.AreNotEqual((int)row[3], index, "no triangle uses the bad point");
                }
            }
        }
    }

    [TestFixture]
    public class ProceduralMeshBuilderTests : FreshGame
    {
        static readonly Vector2[] kSquareCcw = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };

        ProceduralMeshBuilder MakeBuilder(IEnumerable<Vector2> outline, Vector3 position)
        {
            GameObject made = Make("Outline");
            made.transform.position = position;
            made.AddComponent<MeshFilter>();
            made.AddComponent<MeshRenderer>();
            made.AddComponent<MeshCollider>();
            made.layer = ProceduralMeshBuilder.GroundLayer;
            ProceduralMeshBuilder builder = made.AddComponent<ProceduralMeshBuilder>();
            builder.outline = new List<Vector2>(outline);
            return builder;
        }

        static Mesh BuildDefault(ProceduralMeshBuilder builder)
        {
            Vector2 scale = new Vector2(0.25f, 0.25f);
            return builder.BuildMesh(true, true, true, 1.0f, 0.5f, true, true, scale, scale, scale);
        }

        static Vector3 FaceNormal(Vector3[] v, int[] t, int i)
        {
            return Vector3.Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).normalized;
        }

        [Test]
        public void TheUnitSquareMakesAClosedPrismFacingOutwardsInEitherWinding()
        {
            foreach (bool counterClockwise in new[] { true, false })
            {
                List<Vector2> outline = new List<Vector2>(kSquareCcw);
                if (!counterClockwise)
                    outline.Reverse();
                Mesh mesh = BuildDefault(MakeBuilder(outline, Vector3.zero));
                string what = counterClockwise ? "counter-clockwise" : "clockwise";
                Vector3[] v = mesh.vertices;
                Vector3[] normals = mesh.normals;
                Assert.AreEqual(2, mesh.subMeshCount);
                Assert.AreEqual(4 + 4 + 16, v.Length, what);
                for (int i = 0; i < v.Length; ++i)
                {
                    bool front = i < 4 || (i >= 8 && i < 16);
                    Assert.AreEqual(front ? -0.5f : 0.5f, v[i].z, what + " vertex " + i);
                    Assert.AreEqual(outline[i < 8 ? i % 4 : ((i - 8) / 2) % 4], (Vector2)v[i], what + " vertex " + i);
                }

                int[] frontCap = mesh.GetTriangles(1);
                Assert.AreEqual(6, frontCap.Length, what);
                for (int i = 0; i < 6; i += 3)
                {
                    MathAssert.AreClose(new Vector3(0, 0, -1), FaceNormal(v, frontCap, i), 1e-5f, what + " front cap faces -z");
                    for (int k = 0; k < 3; ++k)
                        Assert.Less(frontCap[i + k], 4);
                }
                int[] rest = mesh.GetTriangles(0);
                Assert.AreEqual(6 + 24, rest.Length, what + ": 2 back cap and 8 side triangles");
                for (int i = 0; i < 6; i += 3)
                {
                    MathAssert.AreClose(new Vector3(0, 0, 1), FaceNormal(v, rest, i), 1e-5f, what + " back cap faces +z");
                    for (int k = 0; k < 3; ++k)
                        Assert.That(rest[i + k] >= 4 && rest[i + k] < 8);
                }
                // Each side triangle faces away from the square's middle, and its corners carry
                // that face's own normal: every corner of a square is hard.
                for (int i = 6; i < rest.Length; i += 3)
                {
                    Vector3 face = FaceNormal(v, rest, i);
                    Vector3 middle = (v[rest[i]] + v[rest[i + 1]] + v[rest[i + 2]]) / 3.0f - new Vector3(0.5f, 0.5f, 0.0f);
                    Assert.Greater(Vector3.Dot(face, new Vector3(middle.x, middle.y, 0)), 0.4f, what + " side " + i);
                    Assert.AreEqual(0.0f, face.z, 1e-5f);
                    for (int k = 0; k < 3; ++k)
                    {
                        Assert.That(rest[i + k] >= 8);
                        MathAssert.AreClose(face, normals[rest[i + k]], 1e-5f, what + " corner normal");
                    }
                }
                for (int i = 0; i < 4; ++i)
                {
                    MathAssert.AreClose(new Vector3(0, 0, -1), normals[i], 0.0f, "front");
                    MathAssert.AreClose(new Vector3(0, 0, 1), normals[4 + i], 0.0f, "back");
                }
            }
        }

        [Test]
        public void TextureCoordinatesRunAlongTheOutlineWithTheSeamAtItsFirstPoint()
        {
            ProceduralMeshBuilder builder = MakeBuilder(new[] { new Vector2(0, 0), new Vector2(3, 0), new Vector2(3, 4) }, Vector3.zero);
            Mesh mesh = builder.BuildMesh(true, true, true, 2.0f, 0.5f, true, true, new Vector2(0.5f, 0.25f), new Vector2(0.1f, 0.2f),
                                          new Vector2(0.5f, 0.1f));
            Vector2[] uv = mesh.uv;
            Assert.AreEqual(3 + 3 + 12, uv.Length);
            // Front cap by position; the back cap turned: (-x * 0.2, y * 0.1).
            Assert.AreEqual(new Vector2(1.5f, 1.0f), uv[2]);
            Assert.AreEqual(-0.6f, uv[5].x, 1e-6f);
            Assert.AreEqual(0.4f, uv[5].y, 1e-6f);
            // The 3-4-5 triangle: 12 round, point 1 three along, point 2 seven.
            float[] firstV = { 1.2f, 0.3f, 0.7f }, secondV = { 0.0f, 0.3f, 0.7f };
            for (int ring = 0; ring < 2; ++ring)
                for (int i = 0; i < 3; ++i)
                {
                    int at = 6 + 6 * ring + 2 * i;
                    float u = ring == 0 ? 0.0f : -2.0f * 0.5f;
                    Assert.AreEqual(u, uv[at].x, 1e-6f);
                    Assert.AreEqual(u, uv[at + 1].x, 1e-6f);
                    Assert.AreEqual(firstV[i], uv[at].y, 1e-5f, "ring " + ring + " point " + i);
                    Assert.AreEqual(secondV[i], uv[at + 1].y, 1e-5f, "ring " + ring + " point " + i);
                }
        }

        [Test]
        public void AFineRoundOutlineIsSmoothAndCoarseCornersStayHard()
        {
            const int kSides = 36;
            List<Vector2> circle = new List<Vector2>();
            for (int i = 0; i < kSides; ++i)
            {
                double a = 2.0 * Math.PI * i / kSides;
                circle.Add(new Vector2((float)(2.0 * Math.Cos(a)), (float)(2.0 * Math.Sin(a))));
            }
            ProceduralMeshBuilder builder = MakeBuilder(circle, Vector3.zero);
            Mesh mesh = BuildDefault(builder);
            Vector3[] normals = mesh.normals;
            Assert.AreEqual(2 * kSides + 4 * kSides, normals.Length);
            // Each corner turns by 10 degrees: both vertices of every pair point straight out.
            for (int ring = 0; ring < 2; ++ring)
                for (int i = 0; i < kSides; ++i)
                {
                    Vector3 outwards = new Vector3(circle[i].x / 2.0f, circle[i].y / 2.0f, 0.0f);
                    int at = 2 * kSides + 2 * kSides * ring + 2 * i;
                    MathAssert.AreClose(outwards, normals[at], 1e-4f, "first of point " + i);
                    MathAssert.AreClose(outwards, normals[at + 1], 1e-4f, "second of point " + i);
                }
            // The caps: 34 triangles each, covering the regular polygon's area.
            Assert.AreEqual(3 * (kSides - 2), mesh.GetTriangles(1).Length);
            Assert.AreEqual(3 * (kSides - 2) + 6 * kSides, mesh.GetTriangles(0).Length);

            // Below a 5 degree smoothing angle the same corners are hard: the pair's vertices
            // carry the two edges' normals, 10 degrees apart.
            builder.smoothingAngle = 5.0f;
            normals = BuildDefault(builder).normals;
            Assert.AreEqual(10.0f, Vector3.Angle(normals[2 * kSides + 2], normals[2 * kSides + 3]), 1e-2f);
        }

        [Test]
        public void LeavingPartsOutLeavesTheirVerticesAndTriangles()
        {
            ProceduralMeshBuilder builder = MakeBuilder(kSquareCcw, Vector3.zero);
            Vector2 one = Vector2.one;
            // Front, back, sides: vertex count, sub-mesh 0 and 1 index counts.
            object[][] cases =
            {
                new object[] { true, false, false, 4, 0, 6 },
                new object[] { false, true, false, 4, 6, 0 },
                new object[] { false, false, true, 16, 24, 0 },
                new object[] { true, false, true, 20, 24, 6 },
            };
            foreach (object[] row in cases)
            {
                Mesh mesh = builder.BuildMesh((bool)row[0], (bool)row[1], (bool)row[2], 1.0f, 0.5f, true, true, one, one, one);
                Assert.AreEqual((int)row[3], mesh.vertices.Length);
                Assert.AreEqual((int)row[3], mesh.normals.Length);
                Assert.AreEqual((int)row[4], mesh.GetTriangles(0).Length);
                Assert.AreEqual((int)row[5], mesh.GetTriangles(1).Length);
                foreach (int index in mesh.GetTriangles(0))
                    Assert.Less(index, (int)row[3]);
            }
        }

        [Test]
        public void BadOutlinesGiveWhatTheirPointsAllow()
        {
            // No points: the empty mesh of two sub-meshes.
            Mesh empty = BuildDefault(MakeBuilder(new Vector2[0], Vector3.zero));
            Assert.AreEqual(2, empty.subMeshCount);
            Assert.AreEqual(0, empty.vertexCount);
            Assert.AreEqual(0, empty.GetTriangles(0).Length + empty.GetTriangles(1).Length);

            // Two points: no caps, the sides still built from them.
            Mesh line = BuildDefault(MakeBuilder(new[] { new Vector2(0, 0), new Vector2(2, 0) }, Vector3.zero));
            Assert.AreEqual(2 + 2 + 8, line.vertexCount);
            Assert.AreEqual(0, line.GetTriangles(1).Length);
            Assert.AreEqual(12, line.GetTriangles(0).Length);

            // Collinear, repeated and non-finite points: the caps keep what the clipping found.
            Vector2[][] outlines =
            {
                new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(2, 0) },
                new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 0), new Vector2(1, 1) },
                new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(float.NaN, 1), new Vector2(0, 1) },
            };
            foreach (Vector2[] outline in outlines)
            {
                Mesh mesh = BuildDefault(MakeBuilder(outline, Vector3.zero));
                int n = outline.Length;
                Assert.AreEqual(6 * n, mesh.vertexCount);
                Assert.LessOrEqual(mesh.GetTriangles(1).Length, 3 * (n - 2));
                Assert.AreEqual(mesh.GetTriangles(1).Length + 6 * n, mesh.GetTriangles(0).Length);
            }
        }

        [Test]
        public void EdgeBoxesLineTheOutlineOnTheGroundLayer()
        {
            // The square at (10, 2), given counter-clockwise and clockwise: each edge gets a box
            // half a unit thick on the side its local x axis points to, and a ray down the
            // middle meets the top edge's box.
            foreach (bool counterClockwise in new[] { true, false })
            {
                List<Vector2> outline = new List<Vector2>(kSquareCcw);
                if (!counterClockwise)
                    outline.Reverse();
                ProceduralMeshBuilder builder = MakeBuilder(outline, new Vector3(10.0f, 2.0f, 0.0f));
                builder.GetComponent<MeshCollider>().enabled = false;
                builder.BuildEdgeColliders();
                Assert.IsNotNull(builder.colliderRoot);
                Assert.AreSame(builder.transform, builder.colliderRoot.transform.parent);
                BoxCollider[] boxes = builder.colliderRoot.GetComponentsInChildren<BoxCollider>();
                Assert.AreEqual(4, boxes.Length, "the last box closes the outline");
                foreach (BoxCollider box in boxes)
                {
                    Assert.AreEqual(ProceduralMeshBuilder.GroundLayer, box.gameObject.layer);
                    MathAssert.AreClose(new Vector3(0.5f, 1.0f, 1.0f), box.size, 1e-6f, "size");
                    MathAssert.AreClose(new Vector3(0.25f, 0.0f, 0.5f), box.center, 1e-6f, "centre");
                }
                // The bottom edge's box: x 10..11, below the edge (counter-clockwise) or above it, z -0.5..0.5.
                Bounds bottom = boxes[counterClockwise ? 0 : 2].bounds;
                MathAssert.AreClose(new Vector3(10.5f, counterClockwise ? 1.75f : 2.25f, 0.0f), bottom.center, 1e-4f, what(counterClockwise));
                MathAssert.AreClose(new Vector3(0.5f, 0.25f, 0.5f), bottom.extents, 1e-4f, what(counterClockwise));
                NativePlayer.StepFrameOf(1.0 / 60.0);
                RaycastHit hit;
                Assert.IsTrue(Physics.Raycast(new Vector3(10.5f, 6.0f, 0.0f), Vector3.down, out hit, 10.0f, 1 << ProceduralMeshBuilder.GroundLayer));
                Assert.AreEqual(counterClockwise ? 3.5f : 3.0f, hit.point.y, 1e-4f, what(counterClockwise));
                OrbelEngine.Object.DestroyImmediate(builder.gameObject);
            }
        }

        static string what(bool counterClockwise)
        {
            return counterClockwise ? "counter-clockwise" : "clockwise";
        }

        [Test]
        public void ABuiltChainReplacesTheSceneOnes()
        {
            ProceduralMeshBuilder first = MakeBuilder(kSquareCcw, Vector3.zero);
            first.BuildEdgeColliders();
            GameObject firstRoot = first.colliderRoot;
            ProceduralMeshBuilder second = MakeBuilder(new[] { new Vector2(0, 0), new Vector2(1, 0) }, Vector3.zero);
            second.BuildEdgeColliders();
            NativePlayer.StepFrameOf(1.0 / 60.0);
            Assert.IsTrue(firstRoot == null, "the first chain went");
            Assert.AreEqual(2, second.colliderRoot.GetComponentsInChildren<BoxCollider>().Length);
            ProceduralMeshBuilder single = MakeBuilder(new[] { new Vector2(0, 0) }, Vector3.zero);
            single.BuildEdgeColliders();
            Assert.AreEqual(0, single.colliderRoot.GetComponentsInChildren<BoxCollider>().Length);
        }

        [Test]
        public void RebuildGivesTheColliderItsOwnMeshAtTextureScaleOne()
        {
            ProceduralMeshBuilder builder = MakeBuilder(kSquareCcw, new Vector3(0.0f, 0.0f, 0.0f));
            builder.colliderSettings.frontCap = false;
            builder.colliderSettings.backCap = false;
            builder.colliderSettings.depth = 4.0f;
            builder.colliderSettings.zOffset = 2.0f;
            // Added to an object, the builder built its (then empty) outline at once.
            Assert.IsFalse(builder.IsMeshMissing());
            builder.GetComponent<MeshFilter>().sharedMesh = null;
            Assert.IsTrue(builder.IsMeshMissing());
            builder.Refresh();
            Assert.IsFalse(builder.IsMeshMissing());
            Mesh shown = builder.GetComponent<MeshFilter>().sharedMesh;
            Mesh touched = builder.GetComponent<MeshCollider>().sharedMesh;
            Assert.IsTrue(shown != null && touched != null);
            Assert.AreNotSame(shown, touched);
            Assert.AreEqual(24, shown.vertexCount);
            Assert.AreEqual(new Vector2(0.25f, 0.25f), shown.uv[2]);
            // The collider's: sides only, 4 deep from z -2, v the outline's length itself.
            Assert.AreEqual(16, touched.vertexCount);
            Assert.AreEqual(0, touched.GetTriangles(1).Length);
            Assert.AreEqual(-2.0f, touched.vertices[0].z);
            Assert.AreEqual(2.0f, touched.vertices[8].z);
            Assert.AreEqual(4.0f, touched.uv[0].y, 1e-6f);
            Assert.AreEqual(2.0f, touched.uv[4].y, 1e-6f);
            Assert.AreEqual(-4.0f, touched.uv[8].x, 1e-6f);
            // A ray down onto the square meets the collider's top side at z 1.5, beyond the
            // shown mesh's depth.
            NativePlayer.StepFrameOf(1.0 / 60.0);
            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(new Vector3(0.5f, 5.0f, 1.5f), Vector3.down, out hit, 10.0f, 1 << ProceduralMeshBuilder.GroundLayer));
            Assert.AreEqual(1.0f, hit.point.y, 1e-4f);
            Assert.AreSame(builder.GetComponent<MeshCollider>(), hit.collider);
        }
    }

    // The levels: each loads by the name the build list gives it, in the list's order, with its
    // rider standing on ground built from the level's outlines.
    [TestFixture]
    public class TableLevelTests : FreshRun
    {
        [Test]
        public void LevelsLoadInPlayOrderWithTheRiderOnTheirBuiltGround()
        {
            // The levels stand in the build as in the list, one after the other from Level01.
            int first = -1;
            foreach (string level in new[] { "Level01", "Level02", "Level25", "Level50" })
            {
                LoadLevel(level);
                Frames(3);
                Assert.AreEqual(level, Application.loadedLevelName);
                int inList = System.Array.IndexOf(SceneNames.BuildList, level) - System.Array.IndexOf(SceneNames.BuildList, SceneNames.Default);
                if (first < 0)
                    first = Application.loadedLevel - inList;
                Assert.AreEqual(first + inList, Application.loadedLevel, level);
                foreach (string probe in new[] { "FrontWheelProbe", "RearWheelProbe" })
                {
                    Vector3 p = GameObject.Find(probe).transform.position;
                    RaycastHit hit;
                    Assert.IsTrue(Physics.Raycast(new Vector3(p.x, p.y, -0.5f), Vector3.down, out hit, 0.5f, 1 << 13), level + " " + probe);
                    Assert.AreEqual(LevelObjectNames.Ground, hit.collider.name);
                    Assert.IsTrue(hit.collider is MeshCollider, level + " " + probe + ": the ground built at load");
                }
                Assert.IsTrue(GameObject.Find("FinishZone").transform.position.x > 30.0f, level);
                StartAgain();
            }
        }

        [Test]
        public void Level01sGroundHasItsRampGapAndLanding()
        {
            // Rays down at the riders' plane and at the ground's front and back (z -4.5, 4.5):
            // the ramp's top rises 1.6 over x 16 to 22 (0.8 at x 19), the gap from x 28 to 30.5
            // has nothing on the ground's layer, the landing beyond it and the slow ground on
            // layer 18 stand at y 0.
            LoadLevel("Level01");
            Frames(3);
            var cases = new[] {
                new { x = 19.0f, hit = "Ground", y = 0.8f, layer = 13 },
                new { x = 24.0f, hit = "Ground", y = 0.0f, layer = 13 },
                new { x = 29.0f, hit = (string)null, y = 0.0f, layer = 13 },
                new { x = 35.0f, hit = "Landing", y = 0.0f, layer = 13 },
                new { x = 60.0f, hit = "SlowGround", y = 0.0f, layer = 18 },
            };
            foreach (var c in cases)
                foreach (float z in new[] { -4.5f, 0.0f, 4.5f })
                {
                    RaycastHit hit;
                    bool found = Physics.Raycast(new Vector3(c.x, 5.0f, z), Vector3.down, out hit, 10.0f, 1 << c.layer);
                    string what = "x " + c.x + ", z " + z;
                    Assert.AreEqual(c.hit != null, found, what);
                    if (!found)
                        continue;
                    Assert.AreEqual(c.hit, hit.collider.name, what);
                    Assert.AreEqual(c.y, hit.point.y, 1e-3f, what);
                    Assert.IsTrue(hit.collider is MeshCollider, what);
                }
            StartAgain();
        }
    }
}
