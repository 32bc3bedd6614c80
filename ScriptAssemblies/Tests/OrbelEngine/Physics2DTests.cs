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
