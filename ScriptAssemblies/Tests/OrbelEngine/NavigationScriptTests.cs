using System;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class NavigationScriptTests : MadeObjectsFixture
    {
        [TearDown]
        public void UnloadTheMesh()
        {
            NativeNavigation.UnloadGroundMesh();
        }

        NavMeshAgent MakeAgent(Vector3 position)
        {
            GameObject gameObject = Make("Agent", position);
            NativeLog.BeginCapture();
            NavMeshAgent agent = (NavMeshAgent)gameObject.AddComponent(typeof(NavMeshAgent));
            NativeLog.EndCapture();
            return agent;
        }

        static void AssertNoHit(NavMeshHit hit)
        {
            Assert.IsFalse(hit.hit);
            Assert.IsTrue(float.IsPositiveInfinity(hit.distance));
            Assert.IsTrue(float.IsPositiveInfinity(hit.position.x));
            Assert.AreEqual(0, hit.mask);
        }

        static void AssertNear(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.AreEqual(expected.x, actual.x, tolerance, what + " x");
            Assert.AreEqual(expected.y, actual.y, tolerance, what + " y");
            Assert.AreEqual(expected.z, actual.z, tolerance, what + " z");
        }

        [Test]
        public void CallsAreRegisteredInTheirOrder()
        {
            // The agent's calls come in the order of the full list, whichever of them are there.
            string[] full = ("INTERNAL_CALL_SetDestination INTERNAL_get_destination INTERNAL_set_destination get_stoppingDistance "
                             + "set_stoppingDistance INTERNAL_get_velocity INTERNAL_set_velocity INTERNAL_get_nextPosition "
                             + "INTERNAL_set_nextPosition INTERNAL_get_steeringTarget INTERNAL_get_desiredVelocity get_remainingDistance "
                             + "get_baseOffset set_baseOffset get_isOnOffMeshLink ActivateCurrentOffMeshLink "
                             + "GetCurrentOffMeshLinkDataInternal GetNextOffMeshLinkDataInternal CompleteOffMeshLink "
                             + "get_autoTraverseOffMeshLink set_autoTraverseOffMeshLink get_autoBraking set_autoBraking get_autoRepath "
                             + "set_autoRepath get_hasPath get_pathPending get_isPathStale get_pathStatus INTERNAL_get_pathEndPosition "
                             + "INTERNAL_CALL_Warp INTERNAL_CALL_Move Stop Resume ResetPath SetPath CopyPathTo FindClosestEdge "
                             + "INTERNAL_CALL_Raycast INTERNAL_CALL_CalculatePathInternal SamplePathPosition SetLayerCost GetLayerCost "
                             + "get_walkableMask set_walkableMask get_speed set_speed get_angularSpeed set_angularSpeed get_acceleration "
                             + "set_acceleration get_updatePosition set_updatePosition get_updateRotation set_updateRotation get_radius "
                             + "set_radius get_height set_height get_obstacleAvoidanceType set_obstacleAvoidanceType "
                             + "get_avoidancePriority set_avoidancePriority").Split(' ');
            Assert.AreEqual(string.Join(" ", full), NativeTerrain.RegisteredCalls("OrbelEngine.NavMeshAgent"));
            Assert.AreEqual("get_activated set_activated get_occupied get_costOverride set_costOverride get_biDirectional "
                                + "set_biDirectional UpdatePositions get_navMeshLayer set_navMeshLayer get_autoUpdatePositions "
                                + "set_autoUpdatePositions get_startTransform set_startTransform get_endTransform set_endTransform",
                            NativeTerrain.RegisteredCalls("OrbelEngine.OffMeshLink"));
            Assert.AreEqual("GetOffMeshLinkInternal", NativeTerrain.RegisteredCalls("OrbelEngine.OffMeshLinkData"));
            Assert.AreEqual("get_height set_height get_radius set_radius INTERNAL_get_velocity INTERNAL_set_velocity get_carving "
                                + "set_carving get_carvingMoveThreshold set_carvingMoveThreshold",
                            NativeTerrain.RegisteredCalls("OrbelEngine.NavMeshObstacle"));
            Assert.AreEqual("INTERNAL_CALL_Raycast INTERNAL_CALL_CalculatePathInternal INTERNAL_CALL_FindClosestEdge "
                                + "INTERNAL_CALL_SamplePosition SetLayerCost GetLayerCost GetNavMeshLayerFromName TriangulateInternal Triangulate "
                                + "AddOffMeshLinks RestoreNavMesh",
                            NativeTerrain.RegisteredCalls("OrbelEngine.NavMesh"));
            Assert.AreEqual(".ctor DestroyNavMeshPath CalculateCornersInternal ClearCornersInternal get_status",
                            NativeTerrain.RegisteredCalls("OrbelEngine.NavMeshPath"));
        }

        [Test]
        public void TheHitRecordHasTheEnginesLayout()
        {
            Assert.AreEqual(NativeNavigation.HitSize(), Marshal.SizeOf(typeof(NavMeshHit)));
            Assert.AreEqual(NativeNavigation.HitDistanceOffset(), (int)Marshal.OffsetOf(typeof(NavMeshHit), "m_Distance"));
            Assert.AreEqual(NativeNavigation.HitFlagOffset(), (int)Marshal.OffsetOf(typeof(NavMeshHit), "m_Hit"));
        }

        [Test]
        public void TheLinkRecordHasTheEnginesLayoutAndNamesOnlyLinks()
        {
            Assert.AreEqual(NativeNavigation.LinkDataSize(), Marshal.SizeOf(typeof(OffMeshLinkData)));
            Assert.AreEqual(NativeNavigation.LinkDataStartOffset(), (int)Marshal.OffsetOf(typeof(OffMeshLinkData), "m_StartPos"));
            Assert.AreEqual(NativeNavigation.LinkDataEndOffset(), (int)Marshal.OffsetOf(typeof(OffMeshLinkData), "m_EndPos"));

            GameObject holder = Make("Link", Vector3.zero);
            OffMeshLink link = (OffMeshLink)holder.AddComponent(typeof(OffMeshLink));
            MethodInfo lookUp = typeof(OffMeshLinkData).GetMethod("GetOffMeshLinkInternal", BindingFlags.NonPublic | BindingFlags.Static);
            Assert.AreSame(link, lookUp.Invoke(null, new object[] { link.GetInstanceID() }));
            Assert.IsNull(lookUp.Invoke(null, new object[] { holder.GetInstanceID() }));
            Assert.IsNull(lookUp.Invoke(null, new object[] { holder.transform.GetInstanceID() }));
            Assert.IsNull(new OffMeshLinkData().offMeshLink);
        }

        [Test]
        public void OffMeshLinkMembersStoreTheirValues()
        {
            GameObject holder = Make("Link", Vector3.zero);
            OffMeshLink link = (OffMeshLink)holder.AddComponent(typeof(OffMeshLink));
            Assert.IsTrue(link.activated);
            Assert.IsTrue(link.biDirectional);
            Assert.AreEqual(-1f, link.costOverride);
            Assert.IsFalse(link.occupied);
            Assert.IsNull(link.startTransform);
            Transform start = Make("Start", Vector3.one).transform;
            link.startTransform = start;
            link.endTransform = holder.transform;
            Assert.AreSame(start, link.startTransform);
            Assert.AreSame(holder.transform, link.endTransform);
            link.costOverride = 2.5f;
            link.navMeshLayer = 3;
            link.biDirectional = false;
            link.autoUpdatePositions = true;
            Assert.AreEqual(2.5f, link.costOverride);
            Assert.AreEqual(3, link.navMeshLayer);
            Assert.IsFalse(link.biDirectional);
            Assert.IsTrue(link.autoUpdatePositions);
            link.startTransform = null;
            Assert.IsNull(link.startTransform);
            link.activated = false;
            Assert.IsFalse(link.activated);
            Object.DestroyImmediate(link);
            Assert.Throws<NullReferenceException>(() => link.activated = true);
        }

        [Test]
        public void ObstacleValuesAsScriptsSetThem()
        {
            NavMeshObstacle obstacle = (NavMeshObstacle)Make("Crate", Vector3.zero).AddComponent(typeof(NavMeshObstacle));
            Assert.AreEqual(0.5f, obstacle.radius);
            Assert.AreEqual(2f, obstacle.height);
            Assert.IsFalse(obstacle.carving);
            obstacle.carvingMoveThreshold = -1f;
            Assert.AreEqual(-1f, obstacle.carvingMoveThreshold);
            obstacle.radius = -3f;
            Assert.AreEqual(0.00001f, obstacle.radius);
            obstacle.velocity = new Vector3(1f, 2f, 3f);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), obstacle.velocity);
            obstacle.carving = true;
            Assert.IsTrue(obstacle.carving);
            Object.DestroyImmediate(obstacle);
            Assert.Throws<NullReferenceException>(() => obstacle.radius = 1f);
        }

        [Test]
        public void ADestroyedAgentRaisesBeforeAnythingRuns()
        {
            NavMeshAgent agent = MakeAgent(Vector3.zero);
            Object.DestroyImmediate(agent);
            NavMeshHit hit;
            Action[] calls =
            {
                () => agent.SetDestination(Vector3.one), () => { Vector3 d = agent.destination; }, () => agent.speed = 2f,
                () => { float r = agent.remainingDistance; }, () => agent.Warp(Vector3.one), () => agent.Stop(),
                () => agent.Resume(), () => agent.SetPath(new NavMeshPath()), () => { NavMeshPath p = agent.path; },
                () => agent.Raycast(Vector3.one, out hit), () => agent.SamplePathPosition(-1, 1f, out hit),
                () => agent.GetLayerCost(0), () => { bool u = agent.updatePosition; }, () => agent.avoidancePriority = 3,
            };
            for (int i = 0; i < calls.Length; ++i)
                Assert.Throws<NullReferenceException>(() => calls[i](), "call " + i);
        }

        [Test]
        public void AnAgentWithoutASlotAnswersAnInvalidPathAndLogsItsOperations()
        {
            NavMeshAgent agent = MakeAgent(Vector3.zero);
            Assert.AreEqual(-1, NativeNavigation.CrowdSlot(agent));
            NavMeshPath path = agent.path;
            Assert.AreEqual(2, path.status);
            Assert.IsFalse(agent.currentOffMeshLinkData.valid);
            Assert.IsFalse(agent.nextOffMeshLinkData.valid);
            Assert.AreEqual(0, path.corners.Length);
            Assert.AreEqual(2, agent.pathStatus);

            NativeLog.BeginCapture();
            agent.Stop(true);
            agent.Resume();
            agent.ResetPath();
            Assert.IsFalse(agent.SetPath(path));
            NavMeshHit hit;
            Assert.IsFalse(agent.FindClosestEdge(out hit));
            Assert.AreEqual(0f, agent.GetLayerCost(1));
            NativeLog.EndCapture();
            string[] names = { "Stop", "Resume", "ResetPath", "SetPath", "DistanceToEdge", "GetLayerCost" };
            Assert.AreEqual(names.Length, NativeLog.ErrorCount());
            for (int i = 0; i < names.Length; ++i)
                Assert.AreEqual("\"" + names[i] + "\" can only be called on an active agent that has been placed on a NavMesh.",
                                NativeLog.Error(i));

            NullReferenceException thrown = Assert.Throws<NullReferenceException>(() => agent.SetPath(null));
            StringAssert.Contains("(null)", thrown.Message);
            Assert.Throws<NullReferenceException>(() => agent.CopyPathTo(null));
            Assert.Throws<NullReferenceException>(() => agent.path = null);
        }

        [Test]
        public void QueriesWithoutAMeshFindNothing()
        {
            NavMeshHit hit;
            NativeLog.BeginCapture();
            Assert.IsFalse(NavMesh.Raycast(Vector3.zero, Vector3.one, out hit, -1));
            AssertNoHit(hit);
            Assert.IsFalse(NavMesh.SamplePosition(Vector3.zero, out hit, 10f, -1));
            AssertNoHit(hit);
            Assert.IsFalse(NavMesh.FindClosestEdge(Vector3.zero, out hit, -1));
            AssertNoHit(hit);
            NavMeshPath path = new NavMeshPath();
            Assert.IsFalse(NavMesh.CalculatePath(Vector3.zero, Vector3.one, -1, path));
            Assert.AreEqual(2, path.status);
            Assert.AreEqual(0, path.corners.Length);
            // The triangulation is three empty arrays; the two-output form leaves its outputs.
            NavMeshTriangulation triangulation = NavMesh.CalculateTriangulation();
            Assert.AreEqual(0, triangulation.vertices.Length);
            Assert.AreEqual(0, triangulation.indices.Length);
            Assert.AreEqual(0, triangulation.layers.Length);
            Vector3[] vertices;
            int[] indices;
            NavMesh.Triangulate(out vertices, out indices);
            Assert.IsNull(vertices);
            Assert.IsNull(indices);
            Assert.AreEqual("", NativeLog.EndCapture());
        }

        [Test]
        public void TheGroundStripTriangulatesIntoItsArea()
        {
            NativeNavigation.LoadGroundMesh();
            // Ten square tiles of one quad each, two triangles a quad, on layer 0; together the
            // strip's 100 x 10.
            NavMeshTriangulation triangulation = NavMesh.CalculateTriangulation();
            Assert.AreEqual(20, triangulation.layers.Length);
            Assert.AreEqual(60, triangulation.indices.Length);
            Assert.AreEqual(40, triangulation.vertices.Length);
            float area = 0f;
            for (int t = 0; t < 20; ++t)
            {
                Assert.AreEqual(0, triangulation.layers[t]);
                Vector3 a = triangulation.vertices[triangulation.indices[3 * t]];
                Vector3 b = triangulation.vertices[triangulation.indices[3 * t + 1]];
                Vector3 c = triangulation.vertices[triangulation.indices[3 * t + 2]];
                area += Mathf.Abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x)) * 0.5f;
                Assert.AreEqual(0f, a.y, 0.001f);
            }
            Assert.AreEqual(1000f, area, 0.01f);
            Vector3[] vertices;
            int[] indices;
            NavMesh.Triangulate(out vertices, out indices);
            Assert.AreEqual(triangulation.vertices, vertices);
            Assert.AreEqual(triangulation.indices, indices);
        }

        [Test]
        public void CornersAreRecomputedAfterANewCalculation()
        {
            NativeNavigation.LoadGroundMesh();
            NavMeshPath path = new NavMeshPath();
            Assert.IsTrue(NavMesh.CalculatePath(new Vector3(-40f, 0f, 0f), new Vector3(40f, 0f, 1f), -1, path));
            Assert.AreEqual(0, path.status);
            Vector3[] first = path.corners;
            Assert.AreSame(first, path.corners);
            AssertNear(new Vector3(-40f, 0f, 0f), first[0], 0.01f, "first start");
            AssertNear(new Vector3(40f, 0f, 1f), first[first.Length - 1], 0.01f, "first end");

            Assert.IsTrue(NavMesh.CalculatePath(new Vector3(-40f, 0f, 0f), new Vector3(-12f, 0f, -3f), -1, path));
            Vector3[] second = path.corners;
            AssertNear(new Vector3(-12f, 0f, -3f), second[second.Length - 1], 0.01f, "second end");
        }

        [Test]
        public void QueriesOverTheGroundStrip()
        {
            NativeNavigation.LoadGroundMesh();
            NavMeshHit hit;
            // A ray leaving the strip's side at z 5 is blocked there.
            Assert.IsTrue(NavMesh.Raycast(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 9f), out hit, -1));
            Assert.IsTrue(hit.hit);
            Assert.AreEqual(5f, hit.position.z, 0.02f);
            Assert.AreEqual(5f, hit.distance, 0.02f);
            // A point 1 above the ground samples to the ground below it.
            Assert.IsTrue(NavMesh.SamplePosition(new Vector3(3f, 1f, 2f), out hit, 2f, -1));
            AssertNear(new Vector3(3f, 0f, 2f), hit.position, 0.02f, "sampled");
            Assert.AreEqual(1f, hit.distance, 0.02f);
            // The closest edge of the strip's middle is its side, 2 away from z 3.
            Assert.IsTrue(NavMesh.FindClosestEdge(new Vector3(0f, 0f, 3f), out hit, -1));
            Assert.AreEqual(2f, hit.distance, 0.02f);

            // Non-finite positions and distances find nothing.
            Vector3 nan = new Vector3(float.NaN, 0f, 0f);
            Assert.IsFalse(NavMesh.Raycast(nan, Vector3.zero, out hit, -1));
            AssertNoHit(hit);
            Assert.IsFalse(NavMesh.SamplePosition(Vector3.zero, out hit, float.PositiveInfinity, -1));
            AssertNoHit(hit);
            Assert.IsFalse(NavMesh.FindClosestEdge(new Vector3(0f, float.NegativeInfinity, 0f), out hit, -1));
            AssertNoHit(hit);
            Assert.IsFalse(NavMesh.CalculatePath(Vector3.zero, nan, -1, new NavMeshPath()));
        }

        [Test]
        public void AnAgentOnTheStripWarpsStopsAndKeepsItsOwnLayerCosts()
        {
            NativeNavigation.LoadGroundMesh();
            NavMeshAgent agent = MakeAgent(new Vector3(-40f, 0f, 0f));
            Assert.GreaterOrEqual(NativeNavigation.CrowdSlot(agent), 0);

            NativeLog.BeginCapture();
            Assert.IsFalse(agent.Warp(new Vector3(0f, 0f, 100f)));
            NativeLog.EndCapture();
            Assert.AreEqual("Failed to create agent because it is not close enough to the NavMesh", NativeLog.Warning(0));
            Assert.AreEqual(-1, NativeNavigation.CrowdSlot(agent));
            Assert.IsTrue(agent.Warp(new Vector3(-30f, 0f, 1f)));
            AssertNear(new Vector3(-30f, 0f, 1f), agent.transform.position, 0.001f, "warped");

            agent.Stop(true);
            Assert.IsFalse(agent.updatePosition);
            agent.Resume();
            Assert.IsTrue(agent.updatePosition);

            agent.SetLayerCost(3, 2.5f);
            Assert.AreEqual(2.5f, agent.GetLayerCost(3));
            Assert.AreEqual(1f, NavMesh.GetLayerCost(3));
            NativeLog.BeginCapture();
            Assert.AreEqual(0f, agent.GetLayerCost(32));
            NavMesh.SetLayerCost(-1, 4f);
            NativeLog.EndCapture();
            Assert.AreEqual(2, NativeLog.ErrorCount());
            Assert.AreEqual("Index out of bounds", NativeLog.Error(0));
            Assert.AreEqual("Index out of bounds", NativeLog.Error(1));

            // A path calculated from the agent's place leaves the agent's own path alone.
            NavMeshPath path = new NavMeshPath();
            Assert.IsTrue(agent.CalculatePath(new Vector3(30f, 0f, 0f), path));
            AssertNear(new Vector3(30f, 0f, 0f), path.corners[path.corners.Length - 1], 0.01f, "calculated end");
            Assert.IsFalse(agent.hasPath);
            // Given to the agent, it is the agent's path.
            Assert.IsTrue(agent.SetPath(path));
            Assert.IsTrue(agent.hasPath);
            NavMeshPath copy = agent.path;
            Assert.AreEqual(0, copy.status);
            AssertNear(new Vector3(30f, 0f, 0f), copy.corners[copy.corners.Length - 1], 0.01f, "copied end");
            agent.ResetPath();
            Assert.IsFalse(agent.hasPath);
        }
    }
}
