using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    [TestFixture]
    public class EchoPoolTests : UtilitiesScene
    {
        [Test]
        public void TakeAndGiveMoveObjectsBetweenTheLists()
        {
            var pool = new EchoGameObjectPool();
            Keep(pool.usedHeadObject);
            Keep(pool.usedTailObject);
            Keep(pool.freeHeadObject);
            Keep(pool.freeTailObject);
            EchoGameObject a = Make("A").AddComponent<EchoGameObject>();
            EchoGameObject b = Make("B").AddComponent<EchoGameObject>();
            a.SetPool(pool);
            b.SetPool(pool);
            Assert.IsFalse(a.gameObject.activeSelf, "a pooled object waits inactive");

            pool.Give(a);
            Assert.AreSame(a, pool.Take(), "a Give before any Take changes nothing");
            Assert.AreSame(b, pool.Spawn());
            Assert.IsNull(pool.Take(), "the pool is empty");

            // Twice given, once moved: a second insertion would put A twice on the free list.
            pool.Give(a);
            pool.Despawn(a);
            Assert.AreSame(a, pool.Take());
            Assert.IsNull(pool.Take());
            pool.Give(b);
            pool.Give(a);
            Assert.AreSame(b, pool.Take(), "the free list keeps the order of giving");
            Assert.AreSame(a, pool.Take());
            Assert.IsNull(pool.Take());
        }
    }

    [TestFixture]
    [Category("Device")]
    public class EchoLookTests : UtilitiesScene
    {
        // A 2 x 2 quad at z 0 with UVs 0..1: its yaw and pitch limits are -90 and 90 degrees.
        GameObject Panel(string name)
        {
            GameObject holder = Make(name);
            Mesh mesh = Keep(RendererTestSupport.Quad(name));
            mesh.uv = new[] { new Vector2(0, 0), new Vector2(0, 1), new Vector2(1, 1), new Vector2(1, 0) };
            holder.AddComponent<MeshFilter>().sharedMesh = mesh;
            holder.AddComponent<MeshRenderer>().sharedMaterial = Flat(name, Color.white);
            return holder;
        }

        EchoUVLookAt Looker(Transform target)
        {
            EchoUVLookAt look = Panel("Looker").AddComponent<EchoUVLookAt>();
            Keep(look.GetComponent<MeshFilter>().mesh);
            look.lookTarget = target;
            Frames(1);
            return look;
        }

        [Test]
        public void ALookFollowsYawAndPitchInDegrees()
        {
            Transform target = Make("Target").transform;
            target.position = new Vector3(1, 1, 1);
            EchoUVLookAt look = Looker(target);
            Assert.AreEqual(-90.0f, look.minPitch, 1e-3f);
            Assert.AreEqual(90.0f, look.maxYaw, 1e-3f);
            Frames(60);
            // 45 degrees up and right of -90..90: (int)(32 x 0.75) = 24 in both (a pitch left in
            // radians gave the middle row, 16).
            Assert.AreEqual(24, look.currentColumn);
            Assert.AreEqual(24, look.currentRow);
            Assert.IsFalse(look.moving);
            // Frame 24 + 33 x 24: with margin 0.1 the frame step is -0.2 / 33, so the UV (0, 0)
            // corner shifts by 0.1 - 24 x 0.2 / 33 = -0.0454545 in u and +0.0454545 in v.
            Vector2 corner = look.GetComponent<MeshFilter>().sharedMesh.uv[0];
            Assert.AreEqual(-0.0454545f, corner.x, 1e-5f);
            Assert.AreEqual(0.0454545f, corner.y, 1e-5f);
        }

        [Test]
        public void ATargetBehindSendsTheLookBackOnce()
        {
            Transform target = Make("Target").transform;
            target.position = new Vector3(-1, -1, 1);
            EchoUVLookAt look = Looker(target);
            Frames(60);
            Assert.AreEqual(8, look.currentColumn, "(int)(32 x 0.25)");
            target.position = new Vector3(0, 0, -5);
            Frames(1);
            Assert.IsTrue(look.moving);
            Assert.AreEqual(16, look.goalColumn);
            Frames(60);
            Assert.AreEqual(16, look.currentColumn);
            Assert.AreEqual(16, look.currentRow);
            Assert.IsFalse(look.moving);
            target.position = new Vector3(2, 0, -5);
            Frames(2);
            Assert.IsFalse(look.moving, "still behind: no second return");
        }

        [TestCase(33, 16)]
        [TestCase(1, 0)]
        [TestCase(0, 0)]
        public void TheLookStartsAtTheCentreCell(int gridSize, int centre)
        {
            EchoUVLookAt look = Panel("Looker").AddComponent<EchoUVLookAt>();
            Keep(look.GetComponent<MeshFilter>().mesh);
            look.gridSize = gridSize;
            look.margin = 0.5f;
            Frames(1);
            Assert.AreEqual(centre, look.currentColumn);
            Assert.AreEqual(centre, look.goalRow);
            Assert.AreEqual(0.3f, look.margin, "the margin clamps to 0.3");
        }

        [Test]
        public void AGroupHandsOneTargetToEveryLooker()
        {
            Transform target = Make("Target").transform;
            EchoUVLookAt first = Looker(null), second = Looker(null);
            EchoLookAtGroup group = Make("Group").AddComponent<EchoLookAtGroup>();
            group.lookers = new[] { first, null, second };
            group.SetGroupTarget(target);
            Assert.AreSame(target, first.lookTarget);
            Assert.AreSame(target, second.lookTarget);
        }

        [TestCase(0, 0)]
        [TestCase(5, 5)]
        public void AScatterMergesItsCopiesIntoOneMesh(int count, int copies)
        {
            GameObject prefab = Panel("Pebble");
            EchoScatterMesh scatter = Make("Scatter").AddComponent<EchoScatterMesh>();
            scatter.prefabA = prefab;
            scatter.count = count;
            scatter.maxScale = 0.5f;
            Frames(1);
            Assert.AreEqual(1.0f, scatter.maxScale, "raised to 1");
            Assert.AreEqual(1, scatter.transform.childCount, "the combined object, even when empty");
            Transform combined = scatter.transform.GetChild(0);
            Assert.AreEqual(0, combined.childCount, "the copies are merged away");
            Mesh merged = Keep(combined.GetComponent<MeshFilter>().sharedMesh);
            Assert.AreEqual(copies * 4, merged.vertexCount);
            Assert.AreSame(prefab.GetComponent<Renderer>().sharedMaterial, combined.GetComponent<Renderer>().sharedMaterial);
        }

        [Test]
        public void AScatterWithoutAPrefabBuildsNothing()
        {
            EchoScatterMesh scatter = Make("Scatter").AddComponent<EchoScatterMesh>();
            Frames(1);
            Assert.AreEqual(0, scatter.transform.childCount);
        }
    }
}
