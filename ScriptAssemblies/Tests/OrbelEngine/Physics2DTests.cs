using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Keeps the 2D collisions its game object hears.
    public class Collision2DLog : MonoBehaviour
    {
        public System.Collections.Generic.List<Collision2D> entered = new System.Collections.Generic.List<Collision2D>();

        void OnCollisionEnter2D(Collision2D collision)
        {
            entered.Add(collision);
        }
    }

    [TestFixture]
    public class Physics2DTests : MadeObjectsFixture
    {
        BoxCollider2D MakeBox(string name, Vector3 centre, Vector2 size)
        {
            BoxCollider2D box = Make(name, centre).AddComponent<BoxCollider2D>();
            box.size = size;
            return box;
        }

        [Test]
        public void OverlapPointFindsTheLowestColliderThroughTheLayerMaskAndDepthRange()
        {
            BoxCollider2D high = MakeBox("High", new Vector3(1f, 2f, 2f), new Vector2(2f, 2f));
            BoxCollider2D low = MakeBox("Low", new Vector3(1f, 2f, -1f), new Vector2(2f, 2f));
            BoxCollider2D ignored = MakeBox("Ignored", new Vector3(1f, 2f, -5f), new Vector2(2f, 2f));
            ignored.gameObject.layer = 2;
            Vector2 inside = new Vector2(1.5f, 2.5f);

            Assert.AreSame(low, Physics2D.OverlapPoint(inside));
            Assert.AreSame(ignored, Physics2D.OverlapPoint(inside, Physics2D.AllLayers));
            Assert.AreSame(high, Physics2D.OverlapPoint(inside, Physics2D.AllLayers, 0f));
            Assert.AreSame(high, Physics2D.OverlapPoint(inside, Physics2D.AllLayers, 10f, 0f));
            Assert.IsNull(Physics2D.OverlapPoint(inside, Physics2D.AllLayers, 3f));
            Assert.IsNull(Physics2D.OverlapPoint(new Vector2(5f, 5f)));
            Assert.IsNull(Physics2D.OverlapPoint(new Vector2(float.NaN, 2f)));

            // A smaller box no longer holds the point; a disabled one is gone from the world.
            low.size = new Vector2(0.5f, 0.5f);
            Assert.AreEqual(new Vector2(0.5f, 0.5f), low.size);
            Assert.AreSame(high, Physics2D.OverlapPoint(inside));
            high.enabled = false;
            Assert.IsNull(Physics2D.OverlapPoint(inside));
        }

        [Test]
        public void BodiesAndCollidersShowTheirValuesToScripts()
        {
            GameObject disc = Make("Disc", new Vector3(0f, 3f, 0f));
            Rigidbody2D body = disc.AddComponent<Rigidbody2D>();
            CircleCollider2D circle = disc.AddComponent<CircleCollider2D>();
            Assert.AreSame(body, circle.attachedRigidbody);
            Assert.AreEqual(1, circle.shapeCount);
            circle.radius = 0.25f;
            Assert.AreEqual(0.25f, circle.radius);
            Assert.IsTrue(circle.OverlapPoint(new Vector2(0.2f, 3f)));
            Assert.IsFalse(circle.OverlapPoint(new Vector2(0.3f, 3f)));

            body.velocity = new Vector2(2f, -3f);
            Assert.AreEqual(new Vector2(2f, -3f), body.velocity);
            body.gravityScale = 0.5f;
            Assert.AreEqual(0.5f, body.gravityScale);
            body.isKinematic = true;
            Assert.IsTrue(body.isKinematic);
            circle.isTrigger = true;
            Assert.IsTrue(circle.isTrigger);

            BoxCollider2D ground = MakeBox("Ground", Vector3.zero, new Vector2(4f, 1f));
            Assert.IsNull(ground.attachedRigidbody);
        }

        // A ray along +x from (-5, 0.5) over three unit boxes, at x 0 (layer 2), 2 (a body) and 4.
        void MakeRow(out BoxCollider2D ignored, out BoxCollider2D body, out BoxCollider2D last)
        {
            ignored = MakeBox("Ignored", new Vector3(0f, 0.5f, 0f), new Vector2(1f, 1f));
            ignored.gameObject.layer = 2;
            body = MakeBox("Body", new Vector3(2f, 0.5f, 1f), new Vector2(1f, 1f));
            Rigidbody2D rigidbody = body.gameObject.AddComponent<Rigidbody2D>();
            rigidbody.isKinematic = true;
            last = MakeBox("Last", new Vector3(4f, 0.5f, 2f), new Vector2(1f, 1f));
        }

        [Test]
        public void CastsHandBackHitRecordsWithTheirColliders()
        {
            BoxCollider2D ignored, body, last;
            MakeRow(out ignored, out body, out last);
            Vector2 origin = new Vector2(-5f, 0.5f);

            // Every layer but 2, every depth and no end to the ray.
            RaycastHit2D hit = Physics2D.Raycast(origin, Vector2.right);
            Assert.IsTrue(hit);
            Assert.AreSame(body, hit.collider);
            Assert.AreSame(body.attachedRigidbody, hit.rigidbody);
            Assert.AreSame(body.transform, hit.transform);
            Assert.AreEqual(1.5f, hit.point.x, 1e-4f);
            Assert.AreEqual(hit.point, hit.centroid);
            Assert.AreEqual(-1f, hit.normal.x, 1e-5f);
            Assert.AreEqual(6.5f, hit.distance, 1e-4f);
            Assert.AreEqual(6.5f, hit.fraction, 1e-4f);
            Assert.AreSame(ignored, Physics2D.Raycast(origin, Vector2.right, 10f, Physics2D.AllLayers).collider);
            Assert.AreSame(last, Physics2D.Linecast(origin, new Vector2(5f, 0.5f), Physics2D.AllLayers, 2f).collider);
            Assert.AreEqual(0.5f, Physics2D.Raycast(origin, Vector2.right, 13f).fraction, 1e-4f);

            // A hit on a collider without a body: the rigidbody is null, the transform the collider's.
            RaycastHit2D onLast = Physics2D.Raycast(origin, Vector2.right, float.PositiveInfinity, Physics2D.AllLayers, 1.5f);
            Assert.IsNull(onLast.rigidbody);
            Assert.AreSame(last.transform, onLast.transform);

            // A miss is all zero.
            RaycastHit2D miss = Physics2D.Raycast(origin, -Vector2.right);
            Assert.IsFalse(miss);
            Assert.IsNull(miss.collider);
            Assert.IsNull(miss.rigidbody);
            Assert.IsNull(miss.transform);
            Assert.AreEqual(0f, miss.fraction);
            Assert.AreEqual(Vector2.zero, miss.point);

            RaycastHit2D[] all = Physics2D.RaycastAll(origin, Vector2.right, 20f, Physics2D.AllLayers);
            Assert.AreEqual(3, all.Length);
            Assert.AreSame(ignored, all[0].collider);
            Assert.AreSame(last, all[2].collider);
            Assert.IsNotNull(Physics2D.RaycastAll(origin, -Vector2.right));
            Assert.AreEqual(0, Physics2D.RaycastAll(origin, -Vector2.right).Length);
            Assert.AreEqual(0, Physics2D.LinecastAll(origin, origin).Length);

            // The caller's array: filled up to its length, the rest untouched.
            RaycastHit2D[] two = new RaycastHit2D[2];
            Assert.AreEqual(2, Physics2D.RaycastNonAlloc(origin, Vector2.right, two, 20f, Physics2D.AllLayers));
            Assert.AreSame(body, two[1].collider);
            RaycastHit2D[] four = new RaycastHit2D[4];
            four[3].distance = 42f;
            Assert.AreEqual(3, Physics2D.LinecastNonAlloc(origin, new Vector2(5f, 0.5f), four, Physics2D.AllLayers));
            Assert.AreEqual(42f, four[3].distance);
            Assert.IsNull(four[3].collider);
            Assert.AreEqual(0, Physics2D.RaycastNonAlloc(origin, Vector2.right, new RaycastHit2D[0]));
            Assert.Throws<System.NullReferenceException>(() => Physics2D.RaycastNonAlloc(origin, Vector2.right, null));

            // Shapes: a circle stops half its radius short, a box half its size; both report where
            // they stood and the normal towards them.
            RaycastHit2D circle = Physics2D.CircleCast(origin, 0.25f, Vector2.right);
            Assert.AreSame(body, circle.collider);
            Assert.AreEqual(1.25f, circle.centroid.x, 0.02f);
            Assert.AreEqual(1.5f, circle.point.x, 0.02f);
            Assert.AreEqual(-1f, circle.normal.x, 1e-4f);
            RaycastHit2D box = Physics2D.BoxCast(origin, new Vector2(0.5f, 0.5f), 0f, Vector2.right, 20f, Physics2D.AllLayers);
            Assert.AreSame(ignored, box.collider);
            Assert.AreEqual(-0.75f, box.centroid.x, 0.03f);
            Assert.AreEqual(3, Physics2D.CircleCastAll(origin, 0.25f, Vector2.right, 20f, Physics2D.AllLayers).Length);
            Assert.AreEqual(2, Physics2D.BoxCastAll(origin, new Vector2(0.5f, 0.5f), 45f, Vector2.right).Length);
            Assert.AreEqual(1, Physics2D.CircleCastNonAlloc(origin, 0.25f, Vector2.right, new RaycastHit2D[1]));
            Assert.AreEqual(0, Physics2D.BoxCastAll(origin, new Vector2(0.0001f, 1f), 0f, Vector2.right).Length);
            Assert.IsFalse(Physics2D.CircleCast(origin, 0.25f, new Vector2(float.NaN, 0f)));

            // A stored hit whose collider is destroyed since counts as none.
            Object.DestroyImmediate(body);
            Assert.IsFalse(hit);
            Assert.IsNull(hit.rigidbody);
            Assert.IsNull(hit.transform);
        }

        [Test]
        public void HitRecordsOrderByFractionWithTheEmptyOnesLast()
        {
            BoxCollider2D ignored, body, last;
            MakeRow(out ignored, out body, out last);
            RaycastHit2D[] hits = Physics2D.RaycastAll(new Vector2(-5f, 0.5f), Vector2.right, 20f, Physics2D.AllLayers);
            RaycastHit2D none = new RaycastHit2D();
            Assert.AreEqual(-1, hits[0].CompareTo(hits[1]));
            Assert.AreEqual(1, hits[2].CompareTo(hits[1]));
            Assert.AreEqual(0, hits[1].CompareTo(hits[1]));
            Assert.AreEqual(-1, hits[2].CompareTo(none));
            Assert.AreEqual(1, none.CompareTo(hits[0]));
            Assert.AreEqual(1, none.CompareTo(none));
        }

        // A camera ray from z -10 through boxes at z 0 and z 5: the nearer first, where the ray
        // crosses its plane, its distance the way along the ray and its fraction that over the
        // distance (the way itself for an unlimited ray).
        [Test]
        public void ARayThroughTheDepthsMeetsTheNearestColliderFirst()
        {
            BoxCollider2D front = MakeBox("Front", new Vector3(0f, 0f, 0f), new Vector2(2f, 2f));
            BoxCollider2D back = MakeBox("Back", new Vector3(0f, 0f, 5f), new Vector2(2f, 2f));
            BoxCollider2D ignored = MakeBox("Ignored", new Vector3(0f, 0f, -5f), new Vector2(2f, 2f));
            ignored.gameObject.layer = 2;
            Ray ray = new Ray(new Vector3(0.5f, 0.25f, -10f), new Vector3(0f, 0f, 1f));

            RaycastHit2D hit = Physics2D.GetRayIntersection(ray);
            Assert.AreSame(front, hit.collider);
            Assert.AreEqual(new Vector2(0.5f, 0.25f), hit.point);
            Assert.AreEqual(10f, hit.distance, 1e-4f);
            Assert.AreEqual(10f, hit.fraction, 1e-4f);
            RaycastHit2D limited = Physics2D.GetRayIntersection(ray, 40f);
            Assert.AreEqual(10f, limited.distance, 1e-4f);
            Assert.AreEqual(0.25f, limited.fraction, 1e-4f);

            RaycastHit2D[] all = Physics2D.GetRayIntersectionAll(ray, 40f, Physics2D.AllLayers);
            Assert.AreEqual(3, all.Length);
            Assert.AreSame(ignored, all[0].collider);
            Assert.AreSame(back, all[2].collider);
            Assert.AreEqual(15f, all[2].distance, 1e-4f);
            Assert.AreEqual(1, Physics2D.GetRayIntersectionNonAlloc(ray, new RaycastHit2D[1]));
            Assert.AreEqual(0, Physics2D.GetRayIntersectionAll(new Ray(ray.origin, Vector3.right)).Length);
        }

        [Test]
        public void OverlapsFillArraysAndNonAllocFormsStopAtTheirLength()
        {
            for (int i = 0; i < 5; ++i)
                MakeBox("Box" + i, new Vector3(i * 0.5f, 0f, i), new Vector2(1f, 1f));
            Collider2D[] two = new Collider2D[2];
            Assert.AreEqual(2, Physics2D.OverlapCircleNonAlloc(new Vector2(1f, 0f), 3f, two));
            Assert.AreEqual("Box0", two[0].name);
            Assert.AreEqual("Box1", two[1].name);
            Assert.AreEqual(5, Physics2D.OverlapCircleAll(new Vector2(1f, 0f), 3f).Length);
            Assert.AreEqual(0, Physics2D.OverlapCircleAll(new Vector2(20f, 0f), 3f).Length);
            Assert.AreEqual("Box2", Physics2D.OverlapCircle(new Vector2(1f, 0f), 0.1f, Physics2D.AllLayers, 2f).name);
            Assert.AreEqual(2, Physics2D.OverlapPointAll(new Vector2(0.25f, 0f)).Length);
            Assert.AreEqual(1, Physics2D.OverlapPointNonAlloc(new Vector2(0.25f, 0f), new Collider2D[1]));
            Assert.AreEqual("Box4", Physics2D.OverlapArea(new Vector2(2.4f, 0.1f), new Vector2(2.6f, -0.1f)).name);
            Assert.AreEqual(3, Physics2D.OverlapAreaAll(new Vector2(0.9f, 0.1f), new Vector2(1.1f, -0.1f)).Length);
            Assert.AreEqual(2, Physics2D.OverlapAreaNonAlloc(new Vector2(0.9f, 0.1f), new Vector2(1.1f, -0.1f), new Collider2D[2], -1, 1f));
            Assert.AreEqual(0, Physics2D.OverlapAreaNonAlloc(new Vector2(0.9f, 0.1f), new Vector2(1.1f, -0.1f), new Collider2D[0]));
            // An array of a collider subclass takes only colliders of that class.
            MakeBox("Circle", new Vector3(-10f, 0f, 0f), Vector2.one).gameObject.AddComponent<CircleCollider2D>();
            Assert.Throws<System.ArrayTypeMismatchException>(() => Physics2D.OverlapPointNonAlloc(new Vector2(-10f, 0f), new CircleCollider2D[2]));
            Assert.Throws<System.NullReferenceException>(() => Physics2D.OverlapPointNonAlloc(Vector2.zero, null));
        }

        [Test]
        public void SettingsAndIgnoredPairsGoThroughTheSettingsRules()
        {
            int velocityIterations = Physics2D.velocityIterations;
            Vector2 gravity = Physics2D.gravity;
            float threshold = Physics2D.velocityThreshold;
            try
            {
                Physics2D.velocityIterations = 0;
                Assert.AreEqual(1, Physics2D.velocityIterations);
                Physics2D.gravity = new Vector2(1f, -2f);
                Assert.AreEqual(new Vector2(1f, -2f), Physics2D.gravity);
                Physics2D.velocityThreshold = -5f;
                Assert.AreEqual(0.0001f, Physics2D.velocityThreshold);
            }
            finally
            {
                Physics2D.velocityIterations = velocityIterations;
                Physics2D.gravity = gravity;
                Physics2D.velocityThreshold = threshold;
            }

            BoxCollider2D a = MakeBox("A", Vector3.zero, Vector2.one);
            BoxCollider2D b = MakeBox("B", new Vector3(3f, 0f, 0f), Vector2.one);
            Physics2D.IgnoreCollision(a, null);
            Physics2D.IgnoreCollision(a, a);
            Assert.IsFalse(Physics2D.GetIgnoreCollision(a, a));
            Physics2D.IgnoreCollision(a, b);
            Assert.IsTrue(Physics2D.GetIgnoreCollision(b, a));
            Physics2D.IgnoreCollision(a, b, false);
            Assert.IsFalse(Physics2D.GetIgnoreCollision(a, b));
            Physics2D.IgnoreLayerCollision(9, 10);
            Assert.IsTrue(Physics2D.GetIgnoreLayerCollision(10, 9));
            Physics2D.IgnoreLayerCollision(9, 10, false);
            Assert.IsFalse(Physics2D.GetIgnoreLayerCollision(9, 10));
        }

        [Test]
        public void KinematicHoldReleasesItsBodiesAndPassesOverDestroyedOnes()
        {
            GameObject first = Make("First", Vector3.zero);
            Rigidbody2D firstBody = first.AddComponent<Rigidbody2D>();
            GameObject second = Make("Second", new Vector3(3f, 0f, 0f));
            Rigidbody2D secondBody = second.AddComponent<Rigidbody2D>();
            GameObject still = Make("Still", new Vector3(6f, 0f, 0f));
            Rigidbody2D stillBody = still.AddComponent<Rigidbody2D>();
            stillBody.isKinematic = true;

            GameObject[] objects = new GameObject[] { first, second, still };
            Physics2D.SetKinematicHold(true, objects);
            Physics2D.SetKinematicHold(true, objects);
            Assert.IsTrue(firstBody.isKinematic);
            Assert.IsTrue(secondBody.isKinematic);
            Physics2D.SetKinematicHold(false, null);
            Assert.IsFalse(firstBody.isKinematic);
            Assert.IsFalse(secondBody.isKinematic);
            // A body that was kinematic already is neither held nor released.
            Assert.IsTrue(stillBody.isKinematic);

            // A held body destroyed meanwhile does not keep the others held.
            Physics2D.SetKinematicHold(true, objects);
            Object.DestroyImmediate(firstBody);
            Physics2D.SetKinematicHold(false, null);
            Assert.IsFalse(secondBody.isKinematic);
            Physics2D.SetKinematicHold(true, new GameObject[] { second });
            Assert.IsTrue(secondBody.isKinematic);
            Physics2D.SetKinematicHold(false, null);
            Assert.IsFalse(secondBody.isKinematic);
            Assert.Throws<System.NullReferenceException>(() => Physics2D.SetKinematicHold(true, null));
        }

        [Test]
        public void BodiesTakeForcesAndConvertPointsForScripts()
        {
            GameObject gameObject = Make("Body", new Vector3(1f, 1f, 0f));
            Rigidbody2D body = gameObject.AddComponent<Rigidbody2D>();
            BoxCollider2D box = gameObject.AddComponent<BoxCollider2D>();
            Assert.AreSame(body, gameObject.rigidbody2D);
            Assert.AreSame(body, box.rigidbody2D);
            Assert.AreSame(box, gameObject.collider2D);
            Assert.AreSame(box, body.collider2D);
            Assert.IsNull(Make("Empty", Vector3.zero).rigidbody2D);

            body.gravityScale = 0f;
            body.mass = 2f;
            body.AddForce(new Vector2(4f, 0f), ForceMode2D.Impulse);
            Assert.AreEqual(new Vector2(2f, 0f), body.velocity);
            body.velocity = Vector2.zero;
            body.AddForce(new Vector2(4f, 0f));
            Assert.AreEqual(Vector2.zero, body.velocity);
            NativePhysics.Step2D(1);
            Assert.AreEqual(4f / 2f * NativePhysics.FixedDeltaTime(), body.velocity.x, 1e-5f);
            Assert.IsTrue(body.IsAwake());
            body.Sleep();
            Assert.IsTrue(body.IsSleeping());
            body.WakeUp();
            Assert.IsFalse(body.IsSleeping());

            body.velocity = Vector2.zero;
            body.angularVelocity = 0f;
            body.position = new Vector2(1f, 1f);
            body.rotation = 90f;
            Assert.AreEqual(90f, body.rotation, 1e-3f);
            Assert.AreEqual(1f, body.GetPoint(new Vector2(1f, 2f)).x, 1e-5f);
            Assert.AreEqual(2f, body.GetRelativePoint(new Vector2(1f, 0f)).y, 1e-5f);
            Assert.AreEqual(1f, body.GetRelativeVector(new Vector2(1f, 0f)).y, 1e-5f);
            Assert.AreEqual(1f, body.GetVector(new Vector2(0f, 1f)).x, 1e-5f);
            body.AddTorque(0.5f, ForceMode2D.Impulse);
            Assert.Less(body.GetPointVelocity(new Vector2(1f, 2f)).x, 0f);
            Assert.Less(body.GetRelativePointVelocity(new Vector2(1f, 0f)).x, 0f);
            body.fixedAngle = true;
            Assert.IsTrue(body.fixedAngle);
            body.sleepMode = RigidbodySleepMode2D.NeverSleep;
            Assert.AreEqual(RigidbodySleepMode2D.NeverSleep, body.sleepMode);
            body.interpolation = RigidbodyInterpolation2D.Extrapolate;
            Assert.AreEqual(RigidbodyInterpolation2D.Extrapolate, body.interpolation);
            body.collisionDetectionMode = CollisionDetectionMode2D.Continuous;
            Assert.AreEqual(CollisionDetectionMode2D.Continuous, body.collisionDetectionMode);
            body.simulated = false;
            Assert.IsFalse(body.simulated);
            Assert.IsNull(Physics2D.OverlapPoint(new Vector2(1f, 1f)));
            body.simulated = true;
            Assert.AreSame(box, Physics2D.OverlapPoint(new Vector2(1f, 1f)));

            box.center = new Vector2(0.5f, 0f);
            Assert.AreEqual(new Vector2(0.5f, 0f), box.center);
            Assert.AreEqual(ColliderErrorState2D.None, box.errorState);
            Assert.AreEqual(1f, box.bounds.center.x, 0.6f);

            Object.DestroyImmediate(body);
            Assert.Throws<System.NullReferenceException>(() => body.Sleep());
            Assert.Throws<System.NullReferenceException>(() => { float mass = body.mass; });
            CircleCollider2D none = null;
            Assert.Throws<System.NullReferenceException>(() => { float radius = none.radius; });
        }

        [Test]
        public void MaterialsMadeByScriptsCarryTheirNamesAndClampedValues()
        {
            PhysicsMaterial2D bouncy = new PhysicsMaterial2D("Bouncy");
            PhysicsMaterial2D plain = new PhysicsMaterial2D();
            try
            {
                Assert.AreEqual("Bouncy", bouncy.name);
                Assert.AreEqual("", plain.name);
                Assert.AreEqual(0.4f, plain.friction);
                bouncy.bounciness = 2f;
                Assert.AreEqual(1f, bouncy.bounciness);
                bouncy.friction = -1f;
                Assert.AreEqual(0f, bouncy.friction);

                BoxCollider2D box = MakeBox("Box", Vector3.zero, Vector2.one);
                Assert.IsNull(box.sharedMaterial);
                box.sharedMaterial = bouncy;
                Assert.AreSame(bouncy, box.sharedMaterial);
                box.sharedMaterial = null;
                Assert.IsNull(box.sharedMaterial);
            }
            finally
            {
                Object.DestroyImmediate(bouncy);
                Object.DestroyImmediate(plain);
            }
        }

        // A ball landing at (2, -3) on flat ground: each side hears one enter, with the normal from
        // the other party towards itself and its velocity relative to the other.
        [Test]
        public void EachSideOfACollisionSeesTheOtherPartyItsNormalAndItsRelativeVelocity()
        {
            BoxCollider2D ground = MakeBox("Ground", Vector3.zero, new Vector2(20f, 1f));
            Collision2DLog groundLog = ground.gameObject.AddComponent<Collision2DLog>();
            GameObject ballObject = Make("Ball", new Vector3(0f, 1f, 0f));
            Rigidbody2D ball = ballObject.AddComponent<Rigidbody2D>();
            CircleCollider2D circle = ballObject.AddComponent<CircleCollider2D>();
            circle.radius = 0.5f;
            Collision2DLog ballLog = ballObject.AddComponent<Collision2DLog>();
            ball.velocity = new Vector2(2f, -3f);
            NativePhysics.Step2D(1);

            Assert.AreEqual(1, ballLog.entered.Count);
            Assert.AreEqual(1, groundLog.entered.Count);
            Collision2D seenByBall = ballLog.entered[0];
            Assert.AreSame(ground, seenByBall.collider);
            Assert.IsNull(seenByBall.rigidbody);
            Assert.AreSame(ground.gameObject, seenByBall.gameObject);
            Assert.AreEqual(1, seenByBall.contacts.Length);
            Assert.AreEqual(0f, seenByBall.contacts[0].normal.x, 1e-5f);
            Assert.AreEqual(1f, seenByBall.contacts[0].normal.y, 1e-5f);
            Assert.AreEqual(0.5f, seenByBall.contacts[0].point.y, 0.02f);
            Assert.AreSame(ground, seenByBall.contacts[0].collider);
            Assert.AreSame(circle, seenByBall.contacts[0].otherCollider);
            Assert.AreEqual(2f, seenByBall.relativeVelocity.x, 1e-4f);
            Assert.AreEqual(-3f, seenByBall.relativeVelocity.y, 1e-4f);

            Collision2D seenByGround = groundLog.entered[0];
            Assert.AreSame(ball, seenByGround.rigidbody);
            Assert.AreSame(circle, seenByGround.collider);
            Assert.AreEqual(-1f, seenByGround.contacts[0].normal.y, 1e-5f);
            Assert.AreEqual(-2f, seenByGround.relativeVelocity.x, 1e-4f);
            Assert.AreEqual(3f, seenByGround.relativeVelocity.y, 1e-4f);
        }
    }
}
