using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // Keeps the collision messages its game object receives.
    public class CollisionLog : MonoBehaviour
    {
        public List<Collision> entered = new List<Collision>();
        // The receiver's own velocity when each message came.
        public List<Vector3> ownVelocity = new List<Vector3>();

        void OnCollisionEnter(Collision collision)
        {
            entered.Add(collision);
            Rigidbody body = GetComponent<Rigidbody>();
            ownVelocity.Add(body != null ? body.velocity : Vector3.zero);
        }
    }

    [TestFixture]
    public class PhysicsTests
    {
        const int IgnoreRaycastLayer = 2;
        static readonly Vector3 Down = new Vector3(0f, -1f, 0f);
        readonly List<GameObject> m_Made = new List<GameObject>();

        GameObject Make(string name, Vector3 position, int layer = 0)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            gameObject.layer = layer;
            m_Made.Add(gameObject);
            return gameObject;
        }

        BoxCollider Box(string name, Vector3 position, int layer = 0)
        {
            return Make(name, position, layer).AddComponent<BoxCollider>();
        }

        Rigidbody Body(string name, Vector3 position)
        {
            Rigidbody body = Make(name, position).AddComponent<Rigidbody>();
            body.useGravity = false;
            return body;
        }

        static string Names(RaycastHit[] hits)
        {
            List<string> names = new List<string>();
            foreach (RaycastHit hit in hits)
                names.Add(hit.collider.name);
            names.Sort(StringComparer.Ordinal);
            return string.Join(" ", names.ToArray());
        }

        [TearDown]
        public void DestroyTheScene()
        {
            foreach (GameObject gameObject in m_Made)
                Object.DestroyImmediate(gameObject);
            m_Made.Clear();
            NativePhysics.SetRaycastsHitTriggers(true);
        }

        [Test]
        public void DefaultMasksLeaveTheIgnoreRaycastLayerToOverlapSphereOnly()
        {
            BoxCollider ignored = Box("Ignored", Vector3.zero, IgnoreRaycastLayer);
            Vector3 above = new Vector3(0f, 10f, 0f);
            RaycastHit hit;
            Assert.IsFalse(Physics.Raycast(above, Down));
            Assert.IsFalse(Physics.Raycast(new Ray(above, Down), out hit));
            Assert.IsNull(hit.collider);
            Assert.IsFalse(Physics.Linecast(above, Vector3.zero));
            Assert.IsEmpty(Physics.RaycastAll(above, Down));
            Assert.IsFalse(Physics.SphereCast(above, 0.5f, Down, out hit));
            Assert.IsFalse(Physics.CheckSphere(Vector3.zero, 1f));
            Assert.IsFalse(Physics.CheckCapsule(Vector3.zero, Vector3.one, 1f));
            CollectionAssert.AreEqual(new Collider[] { ignored }, Physics.OverlapSphere(Vector3.zero, 1f));

            Assert.IsTrue(Physics.Raycast(above, Down, out hit, float.PositiveInfinity, Physics.AllLayers));
            Assert.AreSame(ignored, hit.collider);
            Assert.AreEqual(9.5f, hit.distance, 1e-4f);
            Assert.IsTrue(Physics.CheckSphere(Vector3.zero, 1f, 1 << IgnoreRaycastLayer));
            Assert.IsEmpty(Physics.OverlapSphere(Vector3.zero, 1f, ~(1 << IgnoreRaycastLayer)));
        }

        [Test]
        public void LinesAndRaysMeasureFromTheirStart()
        {
            Box("Target", Vector3.zero);
            Vector3 above = new Vector3(0f, 3f, 0f);
            RaycastHit hit;
            Assert.IsFalse(Physics.Linecast(above, above), "a line of no length");
            Assert.IsFalse(Physics.Linecast(Vector3.zero, Vector3.zero), "not even inside a collider");
            Assert.IsFalse(Physics.Linecast(above, new Vector3(0f, 0.6f, 0f)), "ends short of the box");
            Assert.IsTrue(Physics.Linecast(above, new Vector3(0f, 0.4f, 0f), out hit));
            Assert.AreEqual(2.5f, hit.distance, 1e-4f);
            MathAssert.AreClose(new Vector3(0f, 0.5f, 0f), hit.point, 1e-4f, "point");
            MathAssert.AreClose(new Vector3(0f, 1f, 0f), hit.normal, 1e-4f, "normal");
            Assert.AreSame(hit.collider.transform, hit.transform);
            Assert.IsNull(hit.rigidbody);
            Assert.IsFalse(Physics.Raycast(above, new Vector3(0f, -1e-6f, 0f)), "a direction too short to follow");
            Assert.IsFalse(Physics.Raycast(above, Down, 2f));
            Assert.IsTrue(Physics.Raycast(above, Down * 10f, 2.6f), "the direction's length does not scale the distance");
        }

        [Test]
        public void BarycentricCoordinateKeepsTheTwoLastWeights()
        {
            Vector3[] written = { new Vector3(0.2f, 0.3f, 0.5f), new Vector3(1f, 0f, 0f), new Vector3(0.7f, 0.7f, 9f) };
            Vector3[] read = { new Vector3(0.5f, 0.2f, 0.3f), new Vector3(0f, 1f, 0f), new Vector3(-0.4f, 0.7f, 0.7f) };
            for (int i = 0; i < written.Length; i++)
            {
                RaycastHit hit = new RaycastHit();
                hit.barycentricCoordinate = written[i];
                MathAssert.AreClose(read[i], hit.barycentricCoordinate, 1e-6f, "case " + i);
            }
            RaycastHit none = new RaycastHit();
            Assert.AreEqual(Vector2.zero, none.textureCoord, "no collider");
            Assert.IsNull(none.transform);
        }

        [Test]
        public void RaycastAllCrossesEveryBoxAndTriggersOnlyWhenTheyAreHit()
        {
            NativePhysics.SetRaycastsHitTriggers(false);
            Box("Trigger", new Vector3(0f, 7f, 0f)).isTrigger = true;
            for (int i = 0; i < 3; i++)
                Box("Box" + i, new Vector3(0f, 1f + 2f * i, 0f));
            Vector3 above = new Vector3(0f, 10f, 0f);
            RaycastHit[] hits = Physics.RaycastAll(above, Down);
            Assert.AreEqual("Box0 Box1 Box2", Names(hits));
            foreach (RaycastHit hit in hits)
                Assert.AreEqual(10f - hit.point.y, hit.distance, 1e-4f);
            RaycastHit first;
            Assert.IsTrue(Physics.Raycast(above, Down, out first));
            Assert.AreEqual("Box2", first.collider.name);

            NativePhysics.SetRaycastsHitTriggers(true);
            Box("Seen", new Vector3(0f, 9f, 0f)).isTrigger = true;
            Assert.AreEqual("Box0 Box1 Box2 Seen", Names(Physics.RaycastAll(above, Down)));
            Assert.AreEqual("Box0", Names(Physics.RaycastAll(new Vector3(0f, 2f, 0f), Down)), "a second call starts afresh");
        }

        [Test]
        public void MeshCollidersTakeTheirMeshAndRaysOnThemReadItsTextureCoordinates()
        {
            Mesh square = NativePhysics.SquareMesh();
            MeshCollider collider = Make("Ground", Vector3.zero).AddComponent<MeshCollider>();
            Assert.IsNull(collider.sharedMesh);
            Assert.IsFalse(collider.convex);
            Assert.IsFalse(collider.smoothSphereCollisions);
            RaycastHit hit;
            Assert.IsFalse(Physics.Raycast(new Vector3(1.5f, 5f, 1f), Down, out hit), "no mesh, no shape");
            collider.sharedMeshAlias = square;
            Assert.AreSame(square, collider.sharedMesh);

            // The second triangle, (1/4, 1/4) of the way to its second and third corners: the
            // coordinates mixed by hand from those the square's vertices carry.
            Assert.IsTrue(Physics.Raycast(new Vector3(1.5f, 5f, 1f), Down, out hit));
            Assert.AreSame(collider, hit.collider);
            Assert.AreEqual(1, hit.triangleIndex);
            MathAssert.AreClose(new Vector3(0.5f, 0.25f, 0.25f), hit.barycentricCoordinate, 1e-5f, "weights");
            Assert.AreEqual(0.475f, hit.textureCoord.x, 1e-5f);
            Assert.AreEqual(0.5f, hit.textureCoord.y, 1e-5f);
            Assert.AreEqual(hit.textureCoord, hit.textureCoord2, "no second set: the first");
            Assert.IsTrue(Physics.Raycast(new Vector3(0.5f, 5f, 0.25f), Down, out hit));
            Assert.AreEqual(0, hit.triangleIndex);
            Assert.AreEqual(0.275f, hit.textureCoord.x, 1e-5f);
            Assert.AreEqual(0.3625f, hit.textureCoord.y, 1e-5f);
            BoxCollider box = Box("Box", new Vector3(10f, 0f, 0f));
            Assert.IsTrue(box.Raycast(new Ray(new Vector3(10f, 5f, 0f), Down), out hit, 10f));
            Assert.AreEqual(Vector2.zero, hit.textureCoord, "a box has no texture coordinates");

            collider.convex = true;
            collider.smoothSphereCollisions = true;
            Assert.IsTrue(collider.convex);
            Assert.IsTrue(collider.smoothSphereCollisions);
            Assert.IsTrue(Physics.Raycast(new Vector3(1.5f, 5f, 1f), Down, out hit), "the hull of the square");
            collider.sharedMesh = null;
            Assert.IsNull(collider.sharedMeshAlias);
            Assert.IsFalse(Physics.Raycast(new Vector3(1.5f, 5f, 1f), Down, out hit));
            Object.DestroyImmediate(square);
        }

        [Test]
        public void ARaycastColliderHangsItsSegmentFromItsCentre()
        {
            RaycastCollider probe = Make("Probe", new Vector3(0f, 5f, 0f)).AddComponent<RaycastCollider>();
            Assert.AreEqual(1f, probe.length);
            Assert.AreEqual(Vector3.zero, probe.center);
            probe.length = 2f;
            probe.center = new Vector3(0f, 1f, 0f);
            Assert.AreEqual(2f, probe.length);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), probe.center);
            // From the centre at y 6 down to y 4.
            MathAssert.AreClose(new Vector3(0f, 5f, 0f), probe.bounds.center, 1e-4f, "middle");
            Assert.AreEqual(1f, probe.bounds.extents.y, 1e-4f);
            probe.transform.localScale = new Vector3(1f, 3f, 1f);
            Assert.AreEqual(3f, probe.bounds.extents.y, 1e-4f, "the scale stretches the segment");

            Object.DestroyImmediate(probe);
            MeshCollider mesh = Make("Mesh", Vector3.zero).AddComponent<MeshCollider>();
            Object.DestroyImmediate(mesh);
            TestDelegate[] calls =
            {
                () => { float l = probe.length; },
                () => probe.length = 1f,
                () => { Vector3 c = probe.center; },
                () => { bool c = mesh.convex; },
                () => mesh.smoothSphereCollisions = true,
                () => { Mesh m = mesh.sharedMesh; },
            };
            for (int i = 0; i < calls.Length; i++)
            {
                NullReferenceException e = Assert.Throws<NullReferenceException>(calls[i], "call " + i);
                Assert.AreEqual("", e.Message, "call " + i);
            }
        }

        [Test]
        public void CastsSweepSpheresAndCapsules()
        {
            Box("Wall", new Vector3(10f, 0f, 0f)).size = new Vector3(1f, 10f, 10f);
            RaycastHit hit;
            Assert.IsTrue(Physics.SphereCast(Vector3.zero, 1f, Vector3.right, out hit));
            Assert.AreEqual(8.5f, hit.distance, 0.02f);
            Assert.IsTrue(Physics.CapsuleCast(new Vector3(0f, 3f, 0f), new Vector3(0f, 7f, 0f), 0.5f, Vector3.right, out hit, 9.1f));
            Assert.AreEqual("Wall", hit.collider.name);
            Assert.IsFalse(Physics.CapsuleCast(new Vector3(0f, 6f, 0f), new Vector3(0f, 8f, 0f), 0.5f, Vector3.right));
            Assert.AreEqual(1, Physics.SphereCastAll(new Ray(Vector3.zero, Vector3.right), 1f).Length);
            Assert.IsEmpty(Physics.CapsuleCastAll(Vector3.zero, Vector3.up, 1f, Vector3.zero));
        }

        [Test]
        public void NullAndDestroyedObjectsRaiseAnEmptyNullReference()
        {
            Rigidbody body = Body("Doomed", Vector3.zero);
            BoxCollider box = body.gameObject.AddComponent<BoxCollider>();
            ConstantForce push = body.gameObject.AddComponent<ConstantForce>();
            BoxCollider other = Box("Other", Vector3.one);
            Object.DestroyImmediate(body.gameObject);
            TestDelegate[] calls =
            {
                () => { Vector3 v = body.velocity; },
                () => { float m = body.mass; },
                () => body.isKinematic = true,
                () => body.AddForce(1f, 2f, 3f),
                () => body.AddExplosionForce(1f, Vector3.zero, 2f),
                () => { RaycastHit h; body.SweepTest(Vector3.up, out h); },
                () => body.SweepTestAll(Vector3.up),
                () => { Vector3 f = push.force; },
                () => { Bounds b = box.bounds; },
                () => { Vector3 s = box.halfSize; },
                () => { RaycastHit h; box.Raycast(new Ray(Vector3.up, Down), out h, 5f); },
                () => Physics.IgnoreCollision(box, other),
                () => Physics.IgnoreCollision(other, null),
            };
            for (int i = 0; i < calls.Length; i++)
            {
                NullReferenceException e = Assert.Throws<NullReferenceException>(calls[i], "call " + i);
                Assert.AreEqual("", e.Message, "call " + i);
            }

            // Too short a direction answers before the body is looked up.
            RaycastHit hit;
            Assert.IsFalse(body.SweepTest(Vector3.zero, out hit));
            Assert.IsNull(hit.collider);
            Assert.IsEmpty(body.SweepTestAll(new Vector3(0f, 1e-6f, 0f)));
        }

        [Test]
        public void ForcesChangeTheVelocityByTheirMode()
        {
            float dt = NativePhysics.FixedDeltaTime();
            // Mass 2: a force and an impulse are divided by it, the other two modes are not.
            Action<Rigidbody>[] pushes =
            {
                b => b.AddForce(4f, 0f, 0f),
                b => b.AddForce(new Vector3(4f, 0f, 0f), ForceMode.Impulse),
                b => b.AddForce(4f, 0f, 0f, ForceMode.VelocityChange),
                b => b.AddRelativeForce(new Vector3(4f, 0f, 0f), ForceMode.Acceleration),
                b => b.AddForceAtPosition(new Vector3(4f, 0f, 0f), b.worldCenterOfMass),
            };
            Vector3[] expected =
            {
                new Vector3(2f * dt, 0f, 0f), new Vector3(2f, 0f, 0f), new Vector3(4f, 0f, 0f), new Vector3(4f * dt, 0f, 0f),
                new Vector3(2f * dt, 0f, 0f),
            };
            for (int i = 0; i < pushes.Length; i++)
            {
                Rigidbody body = Body("Pushed" + i, new Vector3(0f, 0f, 10f * i));
                body.gameObject.AddComponent<SphereCollider>();
                body.mass = 2f;
                pushes[i](body);
                NativePhysics.Step(1);
                MathAssert.AreClose(expected[i], body.velocity, 1e-4f, "push " + i);
                MathAssert.AreClose(Vector3.zero, body.angularVelocity, 1e-4f, "push " + i);
            }
        }

        [Test]
        public void ConstantForceLogsEachFixedStepWithoutABody()
        {
            Rigidbody body = Body("Pushed", Vector3.zero);
            body.mass = 2f;
            ConstantForce push = body.gameObject.AddComponent<ConstantForce>();
            push.force = new Vector3(0f, 4f, 0f);
            push.relativeTorque = Vector3.zero;
            Assert.AreEqual(new Vector3(0f, 4f, 0f), push.force);
            Assert.IsNotNull(Make("Helped", Vector3.one).AddComponent<ConstantForce>().GetComponent<Rigidbody>(),
                             "a script adding the force adds a body");
            ConstantForce orphan = (ConstantForce)NativePhysics.AddAlone(Make("Lonely", Vector3.one), "ConstantForce");
            NativeLog.BeginCapture();
            try
            {
                NativePhysics.Step(3);
            }
            finally
            {
                NativeLog.EndCapture();
            }
            Assert.AreEqual(2f * 3 * NativePhysics.FixedDeltaTime(), body.velocity.y, 1e-4f, "pushed");
            Assert.AreEqual(3, NativeLog.ErrorCount());
            for (int i = 0; i < 3; i++)
                Assert.AreEqual("ConstantForce requires a Rigidbody component, but non is present.", NativeLog.Error(i));
            Assert.AreEqual(2f * 3 * NativePhysics.FixedDeltaTime(), body.velocity.y, 1e-4f);

            Object.DestroyImmediate(orphan);
            NativeLog.BeginCapture();
            NativePhysics.Step(1);
            NativeLog.EndCapture();
            Assert.AreEqual(0, NativeLog.ErrorCount());
        }

        [Test]
        public void CollidersAnswerForThemselves()
        {
            BoxCollider front = Box("Front", new Vector3(0f, 5f, 0f));
            BoxCollider back = Box("Back", Vector3.zero);
            back.size = new Vector3(2f, 4f, 6f);
            MathAssert.AreClose(new Vector3(1f, 2f, 3f), back.halfSize, 0f, "halfSize");
            back.halfSize = Vector3.one;
            MathAssert.AreClose(new Vector3(2f, 2f, 2f), back.size, 0f, "size");
            MathAssert.AreClose(new Vector3(1f, 1f, 1f), back.bounds.extents, 1e-5f, "bounds");
            MathAssert.AreClose(new Vector3(1f, 1f, 0f), back.ClosestPointOnBounds(new Vector3(3f, 1f, 0f)), 1e-5f, "closest");

            RaycastHit hit;
            Assert.IsTrue(back.Raycast(new Ray(new Vector3(0f, 10f, 0f), Down), out hit, 20f));
            Assert.AreSame(back, hit.collider, "the front box is in the way but not asked");
            Assert.AreEqual(9f, hit.distance, 1e-4f);
            Assert.IsFalse(back.Raycast(new Ray(new Vector3(0f, 10f, 0f), Down), out hit, 8f));
            Assert.IsTrue(front.enabled);

            SphereCollider sphere = Make("Ball", Vector3.zero).AddComponent<SphereCollider>();
            sphere.center = new Vector3(0f, 1f, 0f);
            sphere.radius = 2f;
            Assert.AreEqual(new Vector3(0f, 1f, 0f), sphere.center);
            CapsuleCollider capsule = Make("Pill", Vector3.zero).AddComponent<CapsuleCollider>();
            capsule.direction = 2;
            capsule.height = 3f;
            Assert.AreEqual(2, capsule.direction);
            Assert.AreEqual(3f, capsule.height);
        }

        [Test]
        public void AColliderMaterialIsItsOwnCopyOnceRead()
        {
            PhysicMaterial shared = new PhysicMaterial("Rubber");
            shared.bounciness = 0.8f;
            shared.frictionCombine = PhysicMaterialCombine.Maximum;
            BoxCollider box = Box("Crate", Vector3.zero);
            box.sharedMaterial = shared;
            Assert.AreSame(shared, box.sharedMaterial);
            PhysicMaterial own = box.material;
            Assert.AreNotSame(shared, own);
            Assert.AreSame(own, box.material, "a second read gives the same copy");
            Assert.AreSame(own, box.sharedMaterial, "the collider now uses its copy");
            Assert.AreEqual("Rubber (Instance)", own.name);
            Assert.AreEqual(0.8f, own.bouncyness);
            Assert.AreEqual(PhysicMaterialCombine.Maximum, own.frictionCombine);
            Assert.AreEqual("Default (Instance)", Box("Plain", Vector3.one).material.name);
            Object.DestroyImmediate(shared);
        }

        [Test]
        public void SettingsReadBackThroughEverySpelling()
        {
            Vector3 gravity = Physics.gravity;
            try
            {
                Physics.gravity = new Vector3(0f, -3f, 1f);
                Assert.AreEqual(new Vector3(0f, -3f, 1f), Physics.gravity);
                Physics.bounceTreshold = 4f;
                Assert.AreEqual(4f, Physics.bounceThreshold);
                Physics.bounceThreshold = 2f;
                Assert.AreEqual(2f, Physics.bounceTreshold);
                Physics.penetrationPenaltyForce = 7f;
                Assert.AreEqual(0f, Physics.penetrationPenaltyForce);
                Physics.IgnoreLayerCollision(8, 9);
                Assert.IsTrue(Physics.GetIgnoreLayerCollision(9, 8));
                Physics.IgnoreLayerCollision(8, 9, false);
                Assert.IsFalse(Physics.GetIgnoreLayerCollision(8, 9));
            }
            finally
            {
                Physics.gravity = gravity;
                Physics.bounceThreshold = 2f;
            }
        }

        [Test]
        public void EachSideOfACollisionSeesTheOther()
        {
            Rigidbody faller = Make("Faller", new Vector3(0f, 1.2f, 0f)).AddComponent<Rigidbody>();
            SphereCollider ball = faller.gameObject.AddComponent<SphereCollider>();
            faller.velocity = new Vector3(0f, -2f, 0f);
            BoxCollider ground = Box("Ground", new Vector3(0f, -0.5f, 0f));
            ground.size = new Vector3(10f, 1f, 10f);
            CollisionLog fallerLog = faller.gameObject.AddComponent<CollisionLog>();
            CollisionLog groundLog = ground.gameObject.AddComponent<CollisionLog>();
            for (int i = 0; i < 50 && fallerLog.entered.Count == 0; i++)
                NativePhysics.Step(1);

            Assert.AreEqual(1, fallerLog.entered.Count);
            Assert.AreEqual(1, groundLog.entered.Count);
            Collision toFaller = fallerLog.entered[0], toGround = groundLog.entered[0];
            Assert.AreSame(ground, toFaller.collider);
            Assert.IsNull(toFaller.rigidbody);
            Assert.AreSame(ground.gameObject, toFaller.gameObject);
            Assert.AreSame(ball, toGround.collider);
            Assert.AreSame(faller, toGround.rigidbody);
            Assert.AreSame(faller, toGround.other);
            // The other's velocity less the receiver's, the ground counting as still.
            MathAssert.AreClose(fallerLog.ownVelocity[0], toGround.relativeVelocity, 1e-5f, "seen by the ground");
            MathAssert.AreClose(fallerLog.ownVelocity[0] * -1f, toFaller.relativeVelocity, 1e-5f, "seen by the faller");
            Assert.AreNotEqual(Vector3.zero, toGround.relativeVelocity);
            Assert.AreEqual(toGround.relativeVelocity, toGround.impactForceSum);
            Assert.AreEqual(Vector3.zero, toGround.frictionForceSum);

            Assert.IsNotEmpty(toFaller.contacts);
            Assert.AreEqual(toFaller.contacts.Length, toGround.contacts.Length);
            for (int i = 0; i < toFaller.contacts.Length; i++)
            {
                ContactPoint mine = toFaller.contacts[i], theirs = toGround.contacts[i];
                Assert.AreSame(ball, mine.thisCollider);
                Assert.AreSame(ground, mine.otherCollider);
                Assert.AreSame(ground, theirs.thisCollider);
                Assert.AreSame(ball, theirs.otherCollider);
                MathAssert.AreClose(mine.point, theirs.point, 1e-5f, "point");
                MathAssert.AreClose(theirs.normal * -1f, mine.normal, 1e-5f, "normal");
            }
            int count = 0;
            foreach (ContactPoint point in toFaller)
                count += point.thisCollider == ball ? 1 : 0;
            Assert.AreEqual(toFaller.contacts.Length, count);
        }
    }
}
